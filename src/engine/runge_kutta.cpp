#include "engine/runge_kutta.h"

#include <cmath>
#include <limits>

#include "platform/run_error.h"

namespace vel {

bool IsNumericalModel(int model) { return PackedStateSize(model) > 0; }

int PackedStateSize(int model) {
    switch (model) {
    case 7: case 9: case 10: case 13: case 18: return 4;
    case 14: case 15: return 3;
    case 20: return 2;
    default: return 0;
    }
}

std::span<const int> PackedSlots(int model) {
    static constexpr int four[] = {1, 2, 3, 4}, three[] = {1, 3, 4}, two[] = {1, 4};
    switch (PackedStateSize(model)) {
    case 4: return four;
    case 3: return three;
    case 2: return two;
    default: return {};
    }
}

void CalcAbleitungenRK(const Workspace& ws, std::span<const double> y, std::span<double> f) {
    const double k1 = ws.kConst[1], k2 = ws.kConst[2], k3 = ws.kConst[3];
    int m = 0;
    switch (ws.ModelNr) {
    case 7: {  // A + B => C; A + C => P
        const double r1 = k1 * y[1] * y[2], r2 = k2 * y[1] * y[3];
        f[1] = -r1 - r2;
        f[2] = -r1;
        f[3] = r1 - r2;
        f[4] = r2;
        m = 4;
        break;
    }
    case 9: {  // A + B => C => P
        const double r1 = k1 * y[1] * y[2];
        f[1] = -r1;
        f[2] = -r1;
        f[3] = r1 - k2 * y[3];
        f[4] = k2 * y[3];
        m = 4;
        break;
    }
    case 10: {  // E + S <=> ES => P + E
        const double r1 = k1 * y[1] * y[2];
        f[1] = -r1 + k2 * y[3] + k3 * y[3];
        f[2] = -r1 + k2 * y[3];
        f[3] = r1 - k2 * y[3] - k3 * y[3];
        f[4] = k3 * y[3];
        m = 4;
        break;
    }
    case 13: {  // A + B => C <=> P
        const double r1 = k1 * y[1] * y[2];
        f[1] = -r1;
        f[2] = -r1;
        f[3] = r1 - k2 * y[3] + k3 * y[4];
        f[4] = k2 * y[3] - k3 * y[4];
        m = 4;
        break;
    }
    case 14:  // A => C <=> P; state A, C, P
        f[1] = -k1 * y[1];
        f[2] = k1 * y[1] - k2 * y[2] + k3 * y[3];
        f[3] = k2 * y[2] - k3 * y[3];
        m = 3;
        break;
    case 15:  // A <=> C => P; state A, C, P
        f[1] = -k1 * y[1] + k2 * y[2];
        f[2] = k1 * y[1] - k2 * y[2] - k3 * y[2];
        f[3] = k3 * y[2];
        m = 3;
        break;
    case 18: {  // A + B <=> C => P
        const double r1 = k1 * y[1] * y[2];
        f[1] = -r1 + k2 * y[3];
        f[2] = -r1 + k2 * y[3];
        f[3] = r1 - k2 * y[3] - k3 * y[3];
        f[4] = k3 * y[3];
        m = 4;
        break;
    }
    case 20:  // A => P of order n; state A, P. No power of a negative concentration.
        if (y[1] < 0) {
            f[1] = 0;
            f[2] = 0;
        } else {
            const double r = k1 * std::pow(y[1], static_cast<double>(ws.nOrdnung));
            f[1] = -r;
            f[2] = r;
        }
        m = 2;
        break;
    default:
        return;
    }
    for (int i = 1; i <= m; ++i)
        if (!std::isfinite(f[i])) raise(RunErrorCode::Overflow);
}

void RungeKutta4(const Workspace& ws, int m, std::span<const double> y0, std::span<double> y, int n,
                 double t0, double h, double& t, double& tStage, std::span<double> yStage,
                 std::span<double> f, std::span<double> k1, std::span<double> k2,
                 std::span<double> k3, std::span<double> k4) {
    for (int j = 1; j <= m; ++j)
        y[j] = y0[j];
    // Below the first order, A runs out at a finite time; a step across it
    // would carry A below zero (and as much too far into P). It ends at zero
    // instead, as the reaction does, so the step is right to the last digit.
    const bool runsOut = ws.ModelNr == 20 && ws.nOrdnung < 1;
    for (int i = 0; i < n; ++i) {
        t = static_cast<double>(i) * h + t0;
        tStage = t;
        for (int j = 1; j <= m; ++j) yStage[j] = y[j];
        CalcAbleitungenRK(ws, yStage, f);
        for (int j = 1; j <= m; ++j) k1[j] = f[j] * h;

        tStage = h / 2 + t;
        for (int j = 1; j <= m; ++j) yStage[j] = k1[j] / 2 + y[j];
        CalcAbleitungenRK(ws, yStage, f);
        for (int j = 1; j <= m; ++j) k2[j] = f[j] * h;

        tStage = h / 2 + t;
        for (int j = 1; j <= m; ++j) yStage[j] = k2[j] / 2 + y[j];
        CalcAbleitungenRK(ws, yStage, f);
        for (int j = 1; j <= m; ++j) k3[j] = f[j] * h;

        tStage = h + t;
        for (int j = 1; j <= m; ++j) yStage[j] = y[j] + k3[j];
        CalcAbleitungenRK(ws, yStage, f);
        for (int j = 1; j <= m; ++j) k4[j] = f[j] * h;

        const double before = y[1];
        for (int j = 1; j <= m; ++j)
            y[j] = fin((2 * k2[j] + k1[j] + 2 * k3[j] + k4[j]) / 6 + y[j]);
        if (runsOut && before >= 0 && y[1] < 0) {
            y[2] += y[1];
            y[1] = 0;
        }
    }
}

namespace {

/** A value below the smallest normal double counts as 0: a species that has
 *  died away would otherwise creep on in subnormal steps, never reaching 0,
 *  and every operation on it costs many times a normal one. */
double normalOrZero(double v) { return std::fabs(v) < std::numeric_limits<double>::min() ? 0.0 : v; }

/** Error bound of an interval, relative to each slot's value: the doubling
 *  aims at kAim, so that seven digits stay right after hundreds of intervals
 *  and in rates that are differences of terms; at the largest count it may
 *  make, an interval still within kNeed is kept, anything worse ends the
 *  computation rather than showing digits that are not right. A slot under
 *  kFloor of the interval's total concentration, far below anything a Single
 *  shows, only has to stay that small. */
constexpr double kAim = 1e-12;
constexpr double kNeed = 1e-10;
constexpr double kFloor = 1e-50;

/** Richardson's estimate of the error of the newer run (fourth order: n
 *  times more steps leave 1/n^4 of the error) is within tol of every slot. */
bool settled(int m, const std::array<double, 5>& oldY, const std::array<double, 5>& newY, double ratio,
             double tol, double floor) {
    const double richardson = ratio * ratio * ratio * ratio - 1;
    for (int i = 1; i <= m; ++i) {
        const double o = normalOrZero(oldY[i]), n = normalOrZero(newY[i]);
        if (!(std::fabs(o - n) / richardson <= tol * std::fabs(n) + floor)) return false;
    }
    return true;
}

/** The doubling of one interval from y: true with the accepted run in
 *  w.yNew and its count in n, false when the largest count gave no run whose
 *  error is within what seven digits need. */
bool doubleUntilSettled(const Workspace& ws, int m, std::span<const double> y, double dt, int& n,
                        DoublingLimit limit, RKWork& w) {
    // Concentrations cannot go below zero; a little below it is rounding.
    double scale = 0;
    for (int i = 1; i <= m; ++i) scale += std::fabs(y[i]);
    const double floor = normalOrZero(-1e-12 * scale);
    const double negligible = kFloor * scale;
    // A trial that overflows or leaves the possible range has not converged:
    // the doubling goes on, and only its limit ends it.
    auto trial = [&]() {
        double t = 0, tStage = 0;
        try {
            RungeKutta4(ws, m, y, w.yNew, n, 0.0, dt / n, t, tStage, w.yStage, w.f, w.k1, w.k2, w.k3, w.k4);
        } catch (const RunError&) {
            return false;
        }
        for (int i = 1; i <= m; ++i)
            if (!(normalOrZero(w.yNew[i]) >= floor)) return false;
        return true;
    };
    bool okNew = trial();
    for (;;) {
        w.yOld = w.yNew;
        const bool okOld = okNew;
        const int nOld = n;
        bool largest = false;  // no more doubling after this run
        if (limit == DoublingLimit::Cap16000) {
            n = 2 * (n < 16000 ? n : 16000);  // stops at twice 16000
            largest = n >= 32000;
        } else {
            if (n > 16383) return false;  // 16-bit count
            n *= 2;
            largest = n > 16383;
        }
        okNew = trial();
        if (!(okOld && okNew)) {
            if (largest) return false;
            continue;
        }
        const double ratio = static_cast<double>(n) / nOld;
        if (settled(m, w.yOld, w.yNew, ratio, kAim, negligible)) return true;
        if (largest) return settled(m, w.yOld, w.yNew, ratio, kNeed, negligible);
    }
}

} // namespace

void IntegrateIntervalDoubling(const Workspace& ws, int m, std::span<double> y, double dt, int& n,
                               DoublingLimit limit, RKWork& w) {
    const int start = n;
    if (!doubleUntilSettled(ws, m, y, dt, n, limit, w)) {
        // A species that falls by dozens of powers of ten inside the interval
        // needs more steps than the count allows: the two halves, each with
        // its own doubling. The budget of halvings ends a reaction that stays
        // that fast throughout with the overflow error, as the count would.
        if (w.halvings <= 0) raise(RunErrorCode::Overflow);
        --w.halvings;
        n = NextStartCount(start);
        IntegrateIntervalDoubling(ws, m, y, dt / 2, n, limit, w);
        n = NextStartCount(n);
        IntegrateIntervalDoubling(ws, m, y, dt / 2, n, limit, w);
        return;
    }
    for (int i = 1; i <= m; ++i)
        y[i] = w.yNew[i] < 0 ? 0.0 : normalOrZero(w.yNew[i]);  // a rounding below zero is zero
}

} // namespace vel
