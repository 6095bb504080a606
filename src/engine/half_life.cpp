#include "engine/half_life.h"

#include <cmath>
#include <numbers>

#include "engine/batch_closed_form.h"
#include "engine/checked_math.h"
#include "engine/mass_action.h"
#include "platform/run_error.h"

namespace vel {

namespace {

constexpr const char* kNichtMoeglich = " Ausführung nicht möglich ";

enum class Species { A, B };

/** log(1 + v)/v, 1 at v = 0: a logarithm near 1 and its divisor together. */
double log1pFraction(double v) { return v == 0 ? 1 : checkedLog1p(v) / v; }

/** Half-life of A or B in the reversible models 12 and 17 (kind already
 *  mapped to the model); -1 after the not-reachable message. */
double reversibleHalfLife(plat::Messages& msgs, int model, Species sp, double A0, double B0,
                          double P0, double k1, double k2) {
    const int slot = sp == Species::A ? 1 : 2;
    const double Y0 = sp == Species::A ? A0 : B0;
    const BatchClosedForm form(model, {0, A0, B0, 0, P0, 0}, {0, k1, k2, 0}, ClosedFormUse::ConcAtTime);
    const MassActionBalance& eq = *form.Equilibrium();
    // what is left of the species at the equilibrium, from its own quadratic
    const double beyond = Y0 / 2 - eq.RestConc(slot);
    if (!(beyond > 0)) {
        msgs.msgBox(sp == Species::A ? "c(A) = c(A,0)/2 kann bei dieser Gleichgewichtslage nicht erreicht werden"
                                     : "c(B) = c(B,0)/2 kann bei dieser Gleichgewichtslage nicht erreicht werden",
                    plat::Critical, kNichtMoeglich);
        return -1;
    }
    // The course inverted: with y = Y0/2 - c(Y, eq) still to go at the
    // half-value, e^(-sqrt(D) t) = y speed / (sqrt(D) Y0/2 + y speed), so
    // t = r log(1 + sqrt(D) r)/(sqrt(D) r), r = (Y0/2)/(y speed): exact where
    // an iteration on the course stops one step early, and finite where the
    // discriminant vanishes.
    const double r = checkedDiv(Y0 / 2, fin(beyond * eq.Speed()));
    return fin(r * log1pFraction(fin(std::sqrt(eq.Disc()) * r)));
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
        // ln(B0 / (2 B0 - A0)) / (k1 (A0 - B0)) with v = (A0 - B0)/B0: the
        // quotient keeps its digits as A0 and B0 meet
        if (2 * B0 - A0 > 0) return checkedDiv(log1pFraction(-checkedDiv(A0 - B0, B0)), k1 * B0);
        msgs.beep();
        return 0;
    case 5: case 16: case 55: case 66:
        return checkedDiv(checkedLog1p(checkedDiv(A0 + P0, P0)), k1 * (A0 + P0));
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
            return checkedDiv(log1pFraction(checkedDiv(A0 - B0, A0)), k1 * A0);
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
