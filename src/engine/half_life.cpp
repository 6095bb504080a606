#include "engine/half_life.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/batch_closed_form.h"
#include "engine/checked_math.h"
#include "shared/run_error.h"

namespace vel {

namespace {

constexpr const char* kNichtMoeglich = " Ausführung nicht möglich ";

struct NewtonSettings {
    double t0, dt;
    int limit;
};

enum class Species { A, B };

/** Half-life of A or B in the reversible models 12 and 17 (kind already
 *  mapped to the model); -1 after the not-reachable message. */
double reversibleHalfLife(plat::Messages& msgs, int model, Species sp, double A0, double B0,
                          double P0, double k1, double k2) {
    const double Y0 = sp == Species::A ? A0 : B0;

    // Equilibrium extent: the root of the equilibrium condition at which no
    // concentration is negative.
    double K = checkedDiv(k1, k2);
    double p, q, lo, hi = std::min(A0, B0);
    if (model == 12) {
        if (K == 4) K = sp == Species::A ? 3.999999999 : 3.99999999;
        p = checkedDiv(K * A0 + 4 * P0 + K * B0, 4 - K);
        q = checkedDiv(P0 * P0 - K * A0 * B0, 4 - K);
        lo = -P0 / 2;
    } else {
        p = -A0 - B0 - checkedDiv(1, K);
        q = A0 * B0 - checkedDiv(P0, K);
        lo = -P0;
    }
    const double s = checkedSqrt(fin(p * p / 4 - q));
    const double xe1 = -p / 2 + s, xe2 = -p / 2 - s;
    const double xe = xe1 >= lo && xe1 <= hi ? xe1 : xe2;
    if (Y0 / 2 <= Y0 - xe) {
        msgs.msgBox(sp == Species::A ? "c(A) = c(A,0)/2 kann bei dieser Gleichgewichtslage nicht erreicht werden"
                                     : "c(B) = c(B,0)/2 kann bei dieser Gleichgewichtslage nicht erreicht werden",
                    plat::Critical, kNichtMoeglich);
        return -1;
    }

    const BatchClosedForm form(model, {0, A0, B0, 0, P0, 0}, {0, k1, k2, 0}, ClosedFormUse::ConcAtTime);
    const NewtonSettings ns = model == 12 ? (sp == Species::A ? NewtonSettings{0.5, 1e-7, 100}
                                                              : NewtonSettings{0.5, 1e-8, 200})
                                          : NewtonSettings{0.1, 1e-6, 100};
    // Newton on the rising, flattening extent converges from below the
    // half-value; from above it can land where the extent has settled to the
    // last bit (a slope of 0) or overshoot to negative times. So a start
    // already past the half-value is moved back first.
    double t = ns.t0, step = 0;
    for (int i = 0; i < 1100 && form.ReversibleExtent(t) > Y0 / 2; ++i) t /= 2;
    int passes = 0;
    do {
        ++passes;
        t += step;
        const double x = form.ReversibleExtent(t);
        step = checkedDiv(fin((x - Y0 / 2) * ns.dt), fin(x - form.ReversibleExtent(t + ns.dt)));
        if (std::fabs(checkedDiv(step, t)) < 1e-6) return t;
    } while (passes <= ns.limit);
    return t;
}

double halfLifeA(int kind, plat::Messages& msgs, double A0, double B0, double P0, double k1, double k2) {
    switch (kind) {
    case 1: case 51:
        return checkedDiv(A0 / 2, k1);
    case 2: case 52: case -5:
        return checkedDiv(std::numbers::ln2, k1);
    case 3: case 53: case -6:
        return checkedDiv(1, 2 * k1 * A0);
    case 4: case 9: case 54: case 59: case -8:
        if (A0 == B0) return checkedDiv(1, k1 * A0);
        if (2 * B0 - A0 > 0) return checkedDiv(checkedLog(checkedDiv(B0, 2 * B0 - A0)), k1 * (A0 - B0));
        msgs.beep();
        return 0;
    case 5: case 16: case 55: case 66:
        return checkedDiv(checkedLog(checkedDiv(A0 + 2 * P0, P0)), k1 * (A0 + P0));
    case 6: case 56:
        return checkedDiv(std::numbers::ln2, k1);
    case 8: case 58: {
        const double K = checkedDiv(k1, k2);
        const double xe = checkedDiv(K * A0 - P0, K + 1);
        if (A0 / 2 <= A0 - xe) {
            msgs.msgBox("c(A,0)/2 kann bei dieser Gleichgewichtslage nicht erreicht werden",
                        plat::Critical, kNichtMoeglich);
            return -1;
        }
        return checkedDiv(checkedLog(checkedDiv(P0 * k2 - A0 * k1, (k2 - k1) * A0 / 2 + P0 * k2)), k1 + k2);
    }
    case 11: case 61:
        return checkedDiv(std::numbers::ln2, k1 + k2);
    case 12: case 62:
        return reversibleHalfLife(msgs, 12, Species::A, A0, B0, P0, k1, k2);
    case 17: case 67:
        return reversibleHalfLife(msgs, 17, Species::A, A0, B0, P0, k1, k2);
    default:
        return 0;
    }
}

double halfLifeB(Workspace& ws, plat::Messages& msgs, double A0, double B0, double P0, double k1,
                 double k2) {
    switch (ws.DiagrammTyp) {
    case 4: case 9: case 54: case 59: case -8:
        if (A0 == B0) return checkedDiv(1, k1 * A0);
        if (checkedDiv(2 * A0 - B0, A0) > 0)
            return checkedDiv(checkedLog(checkedDiv(2 * A0 - B0, A0)), k1 * (A0 - B0));
        msgs.beep();
        return 0;
    case 12: case 62:
        return reversibleHalfLife(msgs, 12, Species::B, A0, B0, P0, k1, k2);
    case 17: case 67:
        return reversibleHalfLife(msgs, 17, Species::B, A0, B0, P0, k1, k2);
    case 19: case 69:
        return 0;
    default:
        msgs.beep();
        return 0;
    }
}

template <class F>
float reported(plat::Messages& msgs, const char* title, F compute) {
    try {
        return toSingle(compute());
    } catch (const RunError& e) {
        msgs.msgBox(e.what(), plat::Critical, title);
        return -1;
    }
}

} // namespace

float FuHalbwertszeitA(Workspace& ws, plat::Messages& msgs, double A0, double B0, double P0,
                       double k1, double k2) {
    return HalfLifeOfA(ws.DiagrammTyp, msgs, A0, B0, P0, k1, k2);
}

float HalfLifeOfA(int kind, plat::Messages& msgs, double A0, double B0, double P0, double k1, double k2) {
    return reported(msgs, "Meldung von FuHalbwertszeitA",
                    [&] { return halfLifeA(kind, msgs, A0, B0, P0, k1, k2); });
}

float FuHalbwertszeitB(Workspace& ws, plat::Messages& msgs, double A0, double B0, double P0,
                       double k1, double k2) {
    return reported(msgs, "Meldung von FuHalbwertszeitB",
                    [&] { return halfLifeB(ws, msgs, A0, B0, P0, k1, k2); });
}

} // namespace vel
