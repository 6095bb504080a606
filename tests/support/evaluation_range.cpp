#include "support/evaluation_range.h"

#include "platform/numtext.h"
#include "support/property.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace testing_support {

namespace {

/** Lower and upper end of one plotted quantity, each value taken as a Single. */
struct Ends {
    float lo, hi;
    void max(double v) {
        if (static_cast<float>(v) > hi) hi = static_cast<float>(v);
    }
    void min(double v) {
        if (static_cast<float>(v) < lo) lo = static_cast<float>(v);
    }
    void both(double v) {
        min(v);
        max(v);
    }
    /** Both ends apart by `part` of the span (a Single). */
    void widen(float part) {
        const float d = (hi - lo) / part;
        lo -= d;
        hi += d;
    }
};

} // namespace

bool EvalRange::drawable() const {
    const auto apart = [](float lo, float hi) {
        return std::isfinite(lo) && std::isfinite(hi) && double(hi) - double(lo) > 1e-5 * std::max(std::fabs(lo), std::fabs(hi));
    };
    return apart(xmin, xmax) && apart(ymin, ymax);
}

EvalRange EvalRange::asShown() const {
    const auto shown = [](float v) { return static_cast<float>(num::val(num::singleText(v))); };
    return {shown(xmin), shown(xmax), shown(ymin), shown(ymax)};
}

EvalRange computedEvalRange(const vel::Workspace& ws, int kind) {
    const int n = std::min<int>(ws.AnzMesspunkte, static_cast<int>(ws.ExpData.size()) - 1);
    const bool enzyme = ws.ModelNr == 10;
    const double cA0 = ws.c0Exp[1], lInf = ws.LambdaInf, l0 = ws.Lambda0;
    Ends time{0, 0}, conc{0, 0}, rate{0, 0}, invT{100000, 0}, lnk{100000, -100000}, lnkT{1000000, -1000000},
        lncA{100000, -100000}, invc{100000, 0}, lnAB{100000, -100000}, invr{1000000000, 0}, cSr{0, 0}, rcS{0, 0},
        lam1{10000, -10000}, lam2{10000, -10000};
    double lam2y = 0;
    for (int i = 1; i <= n; ++i) {
        const vel::MessPunkt& p = ws.ExpData[static_cast<std::size_t>(i)];
        const double t = p.t, T = p.T, k = p.k, c1 = p.c[1], c2 = p.c[2];
        time.max(t);
        for (int s = 1; s <= 5; ++s) conc.max(p.c[static_cast<std::size_t>(s)]);
        if (T > 1e-8) invT.both(1 / T);
        if (k > 1e-8) {
            lnk.both(std::log(k));
            if (T > 1e-8) lnkT.both(std::log(k / T));
        }
        if (c1 > 1e-8) {
            lncA.both(std::log(c1));
            invc.both(1 / c1);
        }
        if (c1 > 1e-8 && c2 > 1e-8) lnAB.both(std::log(c1 / c2));
        if (enzyme) {
            rate.max(t);
            if (c2 > 0) invc.both(1 / c2);
            if (t > 0) {
                invr.both(1 / t);
                cSr.both(c2 / t);
            }
            if (c2 > 0) rcS.both(t / c2);
        }
        // the conductivity ranges (a point without a defined ordinate left out)
        const double arg = l0 != 0 ? (lInf - p.lambda) / (lInf - l0) : lInf - p.lambda;
        if (arg > 0 && std::isfinite(arg)) lam1.both(std::log(arg));
        if (l0 == 0 || cA0 > 0) {
            const double den = lInf - p.lambda;
            const double y = l0 == 0 ? lInf / den : (lInf - l0) / den / cA0;
            if (den != 0 && std::isfinite(y)) lam2y = y;
            else continue;
        }
        lam2.both(lam2y);
    }
    time.hi += (time.hi - time.lo) / 20;
    conc.hi += (conc.hi - conc.lo) / 20;
    rate.hi += (rate.hi - rate.lo) / 20;
    lncA.widen(20);
    invc.widen(20);
    const float e = (invT.hi - invT.lo) / 20;
    invT.lo -= e;
    if (invT.lo < 0) invT.lo = 0;
    invT.hi += e;
    lnk.widen(20);
    lnkT.widen(20);
    lnAB.widen(20);
    invr.widen(20);
    cSr.widen(20);
    rcS.widen(20);
    for (Ends* lam : {&lam1, &lam2}) {
        const float d = (lam->hi - lam->lo) / 5;
        lam->hi += d;
        lam->lo = static_cast<float>(double(lam->lo) - 0.3 * double(d));
    }
    const auto range = [](const Ends& x, const Ends& y) { return EvalRange{x.lo, x.hi, y.lo, y.hi}; };
    switch (kind) {
    case -3: return range(invT, lnk);
    case -4: return {invT.lo, invT.hi, lnkT.lo - 1, lnkT.hi + 1};
    case -5: return range(time, lncA);
    case -6: return range(time, invc);
    case -8: return range(time, lnAB);
    case -10: return range(time, lam1);
    case -11: return range(time, lam2);
    case -12: return range(invc, invr);
    case -13: return range(conc, cSr);
    case -14: return range(rcS, rate);
    default: throw std::invalid_argument("no straight-line evaluation kind");
    }
}

EvalData drawOrdinaryEvalData(int kind, bool noisy) {
    const int n = *anyOf(3, 12);
    const double dt = *logUniform(0.1, 100), decades = *uniform(0.3, 3), ln10 = std::log(10.0);
    const double c0 = *logUniform(1e-3, 10), k = decades * ln10 / (dt * (n - 1));  // falls by `decades`
    const double lInf = *logUniform(1e-3, 1e3), cB0 = c0 * *uniform(1.5, 4);  // B in excess
    const double EA = *uniform(2e4, 1.5e5), rmax = *logUniform(1e-4, 10);
    EvalData d;
    d.lambdaInf = kind == -10 || kind == -11 ? lInf : 0;
    for (int i = 0; i < n; ++i) {
        const double noise = noisy && i > 0 ? 1 + 0.01 * *uniform(-1, 1) : 1, t = dt * i, u = double(i) / (n - 1);
        vel::MessPunkt p;
        p.t = t;
        switch (kind) {
        case -5: p.c[1] = c0 * std::exp(-k * t) * noise; break;
        case -6: p.c[1] = c0 / (1 + (std::pow(10, decades) - 1) * u) * noise; break;
        case -8: {
            const double ratio = std::exp(-k * t);     // ln(c(A)/c(B)) falls
            p.c[1] = c0 * ratio * noise;
            p.c[2] = cB0 - c0 + p.c[1];
            break;
        }
        case -10: case -11: {
            const double l0 = 0.2 * lInf, part = kind == -10 ? std::exp(-k * t) : 1 / (1 + (std::pow(10, decades) - 1) * u);
            p.lambda = static_cast<float>(lInf - (lInf - l0) * part * noise);
            if (i == 0) p.c[1] = c0;  // c(A,0) of the second order
            break;
        }
        case -3: case -4: {
            const double T = 250 + 200 * u;
            p.T = T;
            p.k = 1e6 * std::exp(-EA / 8.3145 * (1 / T - 1 / 450.0)) * noise;
            p.t = 0;
            break;
        }
        default: {  // enzyme data: t holds r(P), c(2) holds c(S)
            const double km = c0, cS = km * std::pow(10, decades * (u - 0.5));
            p.t = rmax * cS / (km + cS) * noise;
            p.c[2] = cS;
            break;
        }
        }
        d.points.push_back(p);
    }
    return d;
}

} // namespace testing_support
