#include "engine/time_course.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/batch_closed_form.h"
#include "engine/blood_alcohol.h"
#include "engine/packed_course.h"
#include "engine/ratelaws.h"
#include "engine/numerical_models.h"
#include "shared/akima_spline.h"
#include "platform/numtext.h"
#include "platform/run_error.h"

namespace vel {

namespace {

constexpr int kCurveUpper = 450;  // curve arrays 0..450
constexpr int kBAKUpper = 999;    // blood-alcohol minutes 0..999

std::array<std::vector<double>*, 6> concCurves(Workspace& ws) {
    return {nullptr, &ws.cSimA, &ws.cSimB, &ws.cSimC, &ws.cSimP, &ws.cSimQ};
}
std::array<std::vector<float>*, 6> rateCurves(Workspace& ws) {
    return {nullptr, &ws.rSimA, &ws.rSimB, &ws.rSimC, &ws.rSimP, &ws.rSimQ};
}

bool inMask(const std::string& mask, int slot) {
    return static_cast<int>(mask.size()) >= slot && mask[slot - 1] == '1';
}

void redimCurves(Workspace& ws, int tUpper, int upper) {
    redim(ws.tSim, tUpper);
    for (auto* c : {&ws.cSimA, &ws.cSimB, &ws.cSimC, &ws.cSimP, &ws.cSimQ}) redim(*c, upper);
    for (auto* r : {&ws.rSimA, &ws.rSimB, &ws.rSimC, &ws.rSimP, &ws.rSimQ}) redim(*r, upper);
}

/** Rates of cEnd into point i of the rate curves, for the given slots. */
void storeRates(Workspace& ws, int model, int i, std::span<const int> slots) {
    SpeciesArray r{};
    CalcReaktionsgeschw(model, r, ws.kConst, ws.cEnd, ws.nOrdnung);
    auto rs = rateCurves(ws);
    for (int s : slots) (*rs[s])[i] = toSingle(r[s]);
}

constexpr int kAllSlots[] = {1, 2, 3, 4, 5};

/** Model 18 (A + B <=> C => P) on its equilibrium: there the net rate of the
 *  pair is a difference of terms far larger than itself (4E+10 for a rate of
 *  6E-21 at k2 6.9E+29), beyond what any double state can carry. Once the
 *  pair has settled (t past fifty of its relaxation times, the drain and
 *  the drift of A and B a billionth of its rate or less), it holds C at
 *  c(C) = kappa c(A) c(B): the pair passes on what P takes, k3 c(C), less
 *  the drift of c(C), g = kappa (c(A) + c(B)) times the rate of A. The pair
 *  itself then runs at what it passes on, k1 c(A) c(B) - k2 c(C) = k3 c(C) /
 *  (1 + g), so kappa = k1 / (k2 + k3 / (1 + g)): k1 / (k2 + k3) where C is
 *  the fast one (g small), k1 / k2 where A and B are (B fed at 2E+33, k3
 *  4E+6 beside k2 2E-3). Taken where the state's own rate agrees with it
 *  to within the digits the terms leave, and where what is left of the
 *  pair's approach from its feed, relax c(0) e^(-relax t), lies below
 *  1e-12 of the terms: fifty relaxation times after a start far from the
 *  equilibrium (c(A,0) 17, k1 c(A) 5.9E+26, terms 0.042) the approach may
 *  still be 1e-8 of them, and that is the rate the state carries. */
void settledPairRates(const Workspace& ws, double t, SpeciesArray& r) {
    const long double k1 = ws.kConst[1], k2 = ws.kConst[2], k3 = ws.kConst[3];
    const long double a = ws.cEnd[1], b = ws.cEnd[2], c = ws.cEnd[3];
    if (!(a > 0 && b > 0 && c > 0 && k2 > 0 && k1 > 0)) return;
    const long double relax = k1 * (a + b) + k2 + k3;
    // kappa from k2 s kappa^2 + (k2 + k3 - k1 s) kappa - k1 = 0, s = c(A) + c(B),
    // its positive root in the form that adds terms of one sign
    const long double s = a + b, beta = k2 + k3 - k1 * s;
    const long double root = std::sqrt(beta * beta + 4 * k1 * k2 * s);
    const long double kappa = beta > 0 ? 2 * k1 / (beta + root) : (root - beta) / (2 * k2 * s);
    const long double g = kappa * s;
    const long double rateA = -k3 * c / (1 + g);
    const long double slow = k3 + std::fabs(rateA) * (1 / a + 1 / b);
    if (!(relax * t >= 50 && slow <= 1e-9L * relax) || !std::isfinite(g)) return;
    const long double terms = k1 * a * b + k2 * c;
    const long double fed = ws.c0[1] + ws.c0[2] + ws.c0[3];
    if (!(relax * fed * std::exp(-relax * t) <= 1e-12L * terms)) return;
    if (!(std::fabs(static_cast<long double>(r[1]) - rateA) <= 1e-8L * terms)) return;
    r[1] = r[2] = static_cast<double>(rateA);
    r[3] = static_cast<double>(g * rateA);
    r[4] = static_cast<double>(k3 * c);
}

/** Returns false on a failure of model 19. */
bool closedFormCourse(Workspace& ws, int model, double dt) {
    const BatchClosedForm form(model, ws.c0, ws.kConst, ClosedFormUse::TimeCourse);
    const auto slots = ClosedFormSlots(model);
    auto cs = concCurves(ws);
    for (int i = 0; i <= ws.AnzIntervalle; ++i) {
        ws.tSim[i] = i * dt;
        if (form.At(ws.tSim[i], ws.cEnd) == ClosedFormResult::Failed) return false;
        for (int s : slots) (*cs[s])[i] = ws.cEnd[s];
        storeRates(ws, model, i, slots);
    }
    return true;
}

void michaelisMentenDiagram(Workspace& ws) {
    const float delta = ws.MMNormiert != 0 ? 20.0f / ws.AnzIntervalle : ws.cSMax / ws.AnzIntervalle;
    const double KM = MichaelisConstant(ws);
    for (int i = 0; i <= ws.AnzIntervalle; ++i) {
        const float x = static_cast<float>(i) * delta;
        ws.tSim[i] = x;
        const double s = ws.MMNormiert == 0 && KM > 0 ? x / KM : x;
        ws.rSimP[i] = toSingle(checkedDiv(s, s + 1));
    }
}

void numericalCourse(Workspace& ws, int model, double tEnd, double dt) {
    const double A0 = ws.c0[1], B0 = ws.c0[2], C0 = ws.c0[3], P0 = ws.c0[4];
    const int m = PackedStateSize(model);
    // slots beyond the packed state keep their start values
    PackedState y{0, A0, B0, C0, P0};
    if (m == 3) y = {0, A0, C0, P0, P0};
    if (m == 2) y = {0, A0, P0, C0, P0};
    // the grid: t grows by repeated addition of dt up to tEnd + dt
    std::vector<double> times;
    for (double t = 0; t <= tEnd + dt && static_cast<int>(times.size()) <= kCurveUpper; t += dt) times.push_back(t);
    std::vector<PackedState> states(times.size());
    // A => P of order n: A's rate k A^n from A and A^(n-1), which the exact
    // course gives without a power per time
    std::vector<double> powers(model == 20 ? times.size() : 0);
    PackedCourse(ws, y).Follow(times, states, powers);

    bool foundA = false, foundB = false;
    int j = 0;
    for (; j < static_cast<int>(times.size()); ++j) {
        const PackedState& reached = states[static_cast<std::size_t>(j)];
        for (int i = 1; i <= m; ++i) y[static_cast<std::size_t>(i)] = reached[static_cast<std::size_t>(i)];
        ws.tSim[j] = times[static_cast<std::size_t>(j)];
        ws.cSimA[j] = y[1];
        ws.cSimB[j] = y[2];
        ws.cSimC[j] = y[3];
        ws.cSimP[j] = y[4];
        if (!foundA && j > 0 && A0 / 2 > ws.cSimA[j]) {
            foundA = true;
            ws.tHalbA = FuLinInterpol(A0 / 2, ws.tSim[j], ws.cSimA[j], ws.tSim[j - 1], ws.cSimA[j - 1]);
        }
        // slot 2 of a packed state of three or fewer species is C or P, not B
        // (a feed of B left from an earlier model is no half of it)
        if (!foundB && m >= 4 && j > 0 && B0 / 2 > ws.cSimB[j]) {
            foundB = true;
            ws.tHalbB = FuLinInterpol(B0 / 2, ws.tSim[j], ws.cSimB[j], ws.tSim[j - 1], ws.cSimB[j - 1]);
        }
    }
    const int J = j;

    // Species into their slots; slots outside the model hold copies.
    ws.cSimQ = ws.cSimC;
    if (model == 14 || model == 15) {
        ws.cSimC = ws.cSimB;
        ws.cSimP = ws.cSimQ;
    } else if (model == 20) {
        ws.cSimP = ws.cSimB;
    }

    redim(ws.SplineX, J + 5);
    for (auto* a : {&ws.SplineY, &ws.AkimaKoeff1, &ws.AkimaKoeff2, &ws.AkimaKoeff3, &ws.AkimaKoeff4})
        a->redim(5, J + 5);
    ws.SplineX[0] = J;
    auto cs = concCurves(ws);
    for (int k = 0; k < J; ++k) {
        ws.SplineX[k + 1] = ws.tSim[k];
        for (int s = 1; s <= 5; ++s) {
            ws.SplineY(s, k + 1) = (*cs[s])[k];
            ws.cEnd[s] = (*cs[s])[k];
        }
        SpeciesArray r{};
        if (const double A = ws.cEnd[1]; model == 20 && A > 0 && powers[static_cast<std::size_t>(k)] > 0) {
            r[1] = -ws.kConst[1] * (A * powers[static_cast<std::size_t>(k)]);
            r[4] = -r[1];
        } else {
            CalcReaktionsgeschw(model, r, ws.kConst, ws.cEnd, ws.nOrdnung);
        }
        if (model == 18) settledPairRates(ws, ws.tSim[k], r);
        auto rs = rateCurves(ws);
        for (int s : kAllSlots) (*rs[s])[k] = toSingle(r[s]);
    }
    for (int s = 1; s <= 5; ++s)
        if (inMask(ws.SpeziesMaske, s))
            BuildAkimaSpline(s, J, ws.SplineGlaettung, ws.SplineX, ws.SplineY, ws.AkimaKoeff1,
                             ws.AkimaKoeff2, ws.AkimaKoeff3, ws.AkimaKoeff4);
}

/** Returns false when the minute count lies outside 0..999. */
bool bloodAlcoholCurve(Workspace& ws) {
    redimCurves(ws, kCurveUpper, kBAKUpper);
    const double span = std::nearbyint(static_cast<double>(ws.Graf.xmax));  // halves to even
    if (!(span >= 0 && span <= kBAKUpper)) return false;
    const int n = static_cast<int>(span);
    ws.AnzIntervalle = static_cast<int16_t>(n);
    CalcBAKCurve(ws, n);
    redim(ws.tSim, n);
    redim(ws.cSimA, n);
    for (int i = 0; i <= n; ++i) {
        ws.tSim[i] = i;
        ws.cSimA[i] = ws.BAKKurve[i];
    }
    return true;
}

/** An axis end with its margin, no farther than the Single range: a curve
 *  that reaches the top of that range (a feed of 3.4E+38) is drawn, not
 *  refused for the margin above it. */
float withMargin(float value, float other, float sign) {
    const double v = value + sign * 0.02 * std::fabs(static_cast<double>(value) - other);
    return toSingle(std::clamp(v, -num::kSingleMax, num::kSingleMax));
}

void axisRangesOfRun(Workspace& ws, double tEnd);

void axisRanges(Workspace& ws, double tEnd) {
    // A fit keeps the range of its points (except on the tube's length axis,
    // which is not the time they were measured at), widened where the run's
    // curves reach beyond it: a run longer than the measurements is not cut off.
    const bool fitRange = ws.AuswModus != 0 && !ws.RohrAktiv;
    const AchsenBereiche kept = ws.Bereiche;
    axisRangesOfRun(ws, tEnd);
    if (fitRange) HoldCourseRanges(ws.Bereiche, kept);
}

void axisRangesOfRun(Workspace& ws, double tEnd) {
    auto& b = ws.Bereiche;
    b.ZeitMin = 0;
    b.ZeitMax = toSingle(tEnd);
    b.KonzMax = -10000;
    b.RateMax = -10000;
    b.RateMin = 10000;
    auto cs = concCurves(ws);
    auto rs = rateCurves(ws);
    auto scan = [&](int s, bool lowerToo) {
        const std::vector<double>& conc = *cs[s];
        const std::vector<float>& rate = *rs[s];
        const auto n = static_cast<std::size_t>(ws.AnzIntervalle) + 1;
        static_cast<void>(conc.at(n - 1)), static_cast<void>(rate.at(n - 1));  // as short as the range
        float konzMax = b.KonzMax, konzMin = b.KonzMin, rateMax = b.RateMax, rateMin = b.RateMin;
        for (std::size_t i = 0; i < n; ++i) {
            const float c = toSingle(conc[i]);
            const float r = rate[i];
            konzMax = std::max(konzMax, c);
            if (lowerToo) konzMin = std::min(konzMin, c);
            rateMax = std::max(rateMax, r);
            rateMin = std::min(rateMin, r);
        }
        b.KonzMax = konzMax, b.KonzMin = konzMin, b.RateMax = rateMax, b.RateMin = rateMin;
    };
    if (ws.SpecialScaling == 0) {
        b.KonzMin = 0;
        for (int s = 1; s <= 5; ++s) scan(s, false);
    } else {
        b.KonzMin = 10000;
        if (ws.SpecialScalingNr < 1 || ws.SpecialScalingNr > 5) raise(RunErrorCode::Subscript);
        scan(ws.SpecialScalingNr, true);
    }
    b.KonzMax = withMargin(b.KonzMax, b.KonzMin, 1);
    b.KonzMin = withMargin(b.KonzMin, b.KonzMax, -1);
    b.RateMax = withMargin(b.RateMax, b.RateMin, 1);
    b.RateMin = withMargin(b.RateMin, b.RateMax, -1);
    if (b.KonzMax <= b.KonzMin) {
        if (b.KonzMax == 0) {
            b.KonzMax = 1;
            b.KonzMin = 0;
        } else {
            b.KonzMax = toSingle(std::min(1.01 * b.KonzMax, num::kSingleMax));
            b.KonzMin = toSingle(b.KonzMin - std::fabs(0.01 * b.KonzMax));
        }
    }
}

} // namespace

float FuLinInterpol(double yStar, double x1, double y1, double x2, double y2) {
    if (!(std::fabs(y2 - y1) > 0)) return 0;
    return toSingle(x1 + (yStar - y1) * (x2 - x1) / (y2 - y1));
}

void CalcZeitverlauf(Workspace& ws, int model, double tEnd, int16_t& err) {
    err = 0;
    try {
        redimCurves(ws, kCurveUpper, kCurveUpper);
        ws.AnzIntervalle = 200;
        const double dt = tEnd / 200;
        ws.tSim[0] = 0;
        auto cs = concCurves(ws);
        for (int s = 1; s <= 5; ++s)
            if (inMask(ws.SpeziesMaske, s)) (*cs[s])[0] = ws.c0[s];
        ws.tHalbA = 0;
        ws.tHalbB = 0;

        const bool michaelis = model == 10 && ws.MMDiagramm != 0;
        const bool timeBranch = IsClosedFormModel(model) || (IsNumericalModel(model) && !michaelis);
        // An end time not above 0 gives no grid (and would never end the
        // numerical interval loop).
        if (timeBranch && !(tEnd > 0 && std::isfinite(tEnd))) {
            err = -1;
            return;
        }
        if (IsClosedFormModel(model)) {
            if (!closedFormCourse(ws, model, dt)) {
                err = -1;
                return;
            }
        } else if (michaelis) {
            michaelisMentenDiagram(ws);
        } else if (IsNumericalModel(model)) {
            numericalCourse(ws, model, tEnd, dt);
        } else if (model == 500) {
            if (!bloodAlcoholCurve(ws)) {
                err = -1;
                return;
            }
        }
        axisRanges(ws, tEnd);
    } catch (const RunError&) {
        err = -1;
    }
}

void HoldCourseRanges(AchsenBereiche& b, const AchsenBereiche& other) {
    b.ZeitMin = std::min(b.ZeitMin, other.ZeitMin), b.ZeitMax = std::max(b.ZeitMax, other.ZeitMax);
    b.KonzMin = std::min(b.KonzMin, other.KonzMin), b.KonzMax = std::max(b.KonzMax, other.KonzMax);
    b.RateMin = std::min(b.RateMin, other.RateMin), b.RateMax = std::max(b.RateMax, other.RateMax);
}

} // namespace vel
