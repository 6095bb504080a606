// The conversion search of the batch and the tube window, and the conversion
// of A a run shows: both read how far A has reacted in the species that
// carry that amount to the most digits.
#include "reactors/conversion_search.h"
#include "reactors/reactor_calc.h"
#include "reactors/rounding_reach.h"

#include "engine/batch_closed_form.h"
#include "engine/batch_reactor.h"
#include "engine/mass_action.h"
#include "engine/numerical_models.h"
#include "engine/packed_course.h"
#include "engine/ratelaws.h"
#include "engine/reacted_amount.h"
#include "platform/run_error.h"
#include "shared/numerics.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace vel {

namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();

/** A linear form sum a(i) c(i) + sum d(i) (c(i) - c(i,0)) + e x + g r + b of
 *  the concentrations c, their changes (the course keeps those with their
 *  own digits), the amount x of A that has reacted (by the law of a
 *  closed-form model, or summed step by step along the engine's course)
 *  and the amount r of A still to react to an equilibrium's rest,
 *  that is 0 where c(A) = c(A,0)(1 - U): its sign is that of c(A) - c(A,0)(1 - U) in
 *  every form, its rate that of A. Its rounding error is about eps times the
 *  magnitudes of its terms (Scale), which decides which form a search uses. */
struct Measure {
    std::array<double, 6> a{};
    std::array<double, 6> d{};
    double e = 0;
    double g = 0;
    double b = 0;
    double bScale = 0;

    double Value(const SpeciesArray& c, const SpeciesArray& change, double x, double r) const {
        double s = b;
        for (std::size_t i = 1; i <= 5; ++i) {
            if (a[i] != 0) s += a[i] * c[i];
            if (d[i] != 0) s += d[i] * change[i];
        }
        if (g != 0) s += g * r;
        return e != 0 ? s + e * x : s;
    }
};

/** The species that follow from the amount of A reacted, D, alone: c = c0
 *  + per D. NaN for a species that a second step moves as well (C of A (+
 *  B) <=> C => P, the enzyme's substrate and complex, B and C of model 7,
 *  Q of A => P; A => Q). */
SpeciesArray sharesOfReacted(const Workspace& ws) {
    SpeciesArray per;
    per.fill(std::numeric_limits<double>::quiet_NaN());
    const int model = ws.ModelNr;
    per[1] = -1;
    switch (model) {
    case 20: per[4] = 1; return per;  // A => P whatever the order
    case 6: case 9: case 13: case 14: case 15: case 18:
        if (ReactedSharesOf(model).partnerB) per[2] = -1;
        return per;
    case 7: case 10: case 11: return per;
    default: break;
    }
    if (ReactedSharesOf(model).partnerB) per[2] = -1;
    if (IsClosedFormModel(model) && ws.StoichMatrix[1][1] != 0) {
        const double a = ws.StoichMatrix[1][1];
        for (std::size_t i = 2; i <= 5; ++i)
            if (ws.StoichMatrix[i][1] != 0) per[i] = ws.StoichMatrix[i][1] / -a;
    }
    return per;
}

/** x + y as s, its rounding in `low` (x + y = s + low exactly). */
double twoSum(double x, double y, double& low) {
    const double s = x + y, part = s - x;
    low = (x - (s - part)) + (y - part);
    return s;
}

/** Whether v is a power of 2 (of either sign): products with it are exact. */
bool powerOfTwo(double v) {
    int power = 0;
    return std::frexp(v, &power) == std::copysign(0.5, v);
}

/** c0 + per (A0 - A0 rest), a species' share per of the amount reacted
 *  near U = 1, with the product's and both sums' roundings carried: rounded
 *  once in all where per is a power of 2. */
double shareNearOne(double c0, double per, double A0, double rest) {
    const double whole = per * A0, product = whole * rest, productLow = std::fma(whole, rest, -product);
    double low1 = 0, low2 = 0;
    const double sum = twoSum(twoSum(c0, whole, low1), -product, low2);
    return sum + ((low1 + low2) - productLow);
}

/** D, the amount of A reacted at the conversion, from the side of U that keeps its digits. */
double reactedAt(double A0, double U, double rest) { return U > 0.5 ? A0 - A0 * rest : A0 * U; }

/** The extent at an equilibrium's rest in long double, or what is left of
 *  A there, and a bound of its error (infinite where Newton's steps do not
 *  settle it). */
struct LongRest {
    long double x = 0;
    long double error = std::numeric_limits<long double>::infinity();
};

/** The species of the law's reaction nearly used up at its rest: the one
 *  whose rest value is the least share of its start value and the change
 *  that leads there (what is left of it keeps its own digits there, the
 *  extent only those of its start value). 0 where the law has none. */
std::size_t leastAtRest(const Workspace& ws, const MassActionBalance& eq) {
    const MassActionReaction r = ModelReaction(ws.ModelNr, ws.kConst[1], ws.kConst[2]);
    const double x = eq.RestExtent();
    std::size_t least = 0;
    double share = std::numeric_limits<double>::infinity();
    for (std::size_t j = 1; j <= 5; ++j) {
        if (r.nu[j] == 0) continue;
        const double whole = std::fabs(ws.c0[j]) + std::fabs(r.nu[j] * x);
        const double s = whole > 0 ? std::fabs(ws.c0[j] + r.nu[j] * x) / whole : share;
        if (s < share) {
            least = j;
            share = s;
        }
    }
    return least;
}

/** Newton's steps on the law's balance G(x) = kf F(x) - kb B(x) in long
 *  double from the Double rest. Each factor c0 + nu x is rounded once by
 *  its sum, so G holds to a few roundings of its two terms and the rest to
 *  those over G' (and to the spacing of long doubles there). Two roots
 *  closer than that (G' near 0) leave it to the Double rest. The steps run
 *  on what is left of species `left` (1..5; 0: on the extent itself), v =
 *  c0 + nu x, which keeps its own digits where little of it is left (the
 *  extent keeps only those of its start value); out.x is then that v. */
LongRest restInLong(const Workspace& ws, const MassActionBalance& eq, std::size_t left) {
    constexpr long double epsL = std::numeric_limits<long double>::epsilon();
    const MassActionReaction r = ModelReaction(ws.ModelNr, ws.kConst[1], ws.kConst[2]);
    const long double start = eq.RestExtent();
    // x = origin + sense v: the extent itself, or (v - c0) / nu of the species left
    const long double nuLeft = left ? static_cast<long double>(r.nu[left]) : 1;
    const long double sense = 1 / nuLeft;
    const long double origin = left ? -static_cast<long double>(ws.c0[left]) / nuLeft : 0;
    long double v = left ? ws.c0[left] + nuLeft * start : start;
    // what is left lies above 0, and the Double rest may leave it anywhere
    // within the rounding of its sum: from above that, where the balance
    // is convex in it, Newton's steps fall onto it
    if (left && !(v > 8 * epsL * (std::fabs(ws.c0[left]) + std::fabs(nuLeft * start))))
        v = 8 * epsL * (std::fabs(ws.c0[left]) + std::fabs(nuLeft * start));
    // the product of one side's factors at v and its derivative in v
    auto side = [&](const std::array<int, 2>& slots, long double& value, long double& slope) {
        value = slots[0] == 0 ? 0 : 1;
        slope = 0;
        for (int slot : slots) {
            if (slot == 0 || slots[0] == 0) continue;
            const auto j = static_cast<std::size_t>(slot);
            const long double nu = static_cast<long double>(r.nu[j]) * sense;
            // the species left itself is v exactly
            const long double factor = j == left ? v : (ws.c0[j] + static_cast<long double>(r.nu[j]) * origin) + nu * v;
            slope = slope * factor + value * nu;
            value *= factor;
        }
    };
    LongRest out;
    for (int i = 0; i < 64; ++i) {
        long double f = 0, df = 0, b = 0, db = 0;
        side(r.forward, f, df);
        side(r.backward, b, db);
        const long double forward = r.kf * f, back = r.kb * b;
        const long double g = forward - back, slope = r.kf * df - r.kb * db;
        if (!(slope != 0) || !std::isfinite(g) || !std::isfinite(slope)) return out;
        // (a factor taken from another start value less what is left rounds twice)
        const long double rounding = (left ? 5 : 3) * epsL * (std::fabs(forward) + std::fabs(back)) / std::fabs(slope);
        const long double step = g / slope;
        v -= step;
        // a step below the spacing of long doubles at v leaves it where it is
        if (std::fabs(step) <= rounding + epsL * std::fabs(v)) {
            // still the root the Double rest stands for
            if (!(std::fabs(origin + sense * v - start) <= 1e-9L * std::fabs(start))) return out;
            out.x = v;
            out.error = rounding + std::fabs(step) + epsL * std::fabs(v);
            return out;
        }
    }
    return out;
}

/** D - x at an equilibrium's rest: how far the amount of A reacted at the
 *  conversion, D, lies beyond the extent x at which the course comes to
 *  rest (of the sign of x where the course never gets there), and the
 *  magnitude of the terms it keeps the rounding of (Measure::bScale). */
struct RestGap {
    double gap = 0;
    double scale = 0;
};

RestGap restGap(const Workspace& ws, const MassActionBalance& eq, double U, double rest, const TypedConversion& typedU) {
    // The part from the typed digits and the rest is rounded once;
    // the rest keeps the rounding of the start rate it is taken from,
    // many roundings of itself where the forward and back terms nearly
    // cancel there (as does a law's amount reacted).
    const double A0 = ws.c0[1], D = reactedAt(A0, U, rest);
    RestGap best{D - eq.RestExtent(), std::fabs(D) + std::fabs(eq.RestExtent()) * eq.StartTerms()};
    // Where both lie within far fewer digits of each other than a
    // Double holds, their difference keeps only the roundings of the
    // two: taken in long double it keeps theirs at that precision
    // (the scale then stands for them: 2 eps scale, four times their
    // bound). Where the typed digits are known to a
    // long double, U (1 - U) is taken from them: close to the rest its
    // Double alone may move t by half a unit of its last shown digit,
    // and t for the Double is not t for the digits.
    // Above U = 0.5 both are taken as what is left of A: D - x there is
    // (c(A,0) - x) - c(A,0)(1 - U), with none of c(A,0)'s rounding.
    // Where another species is nearly used up at the rest (P run back
    // to 1E-29 of its feed of 1E-09), as what is left of it, v = c0 + nu
    // x: D - x = (c0 + nu D - v) / nu, with c0 + nu D from the typed
    // digits in long double and none of c0's rounding in v.
    constexpr long double epsL = std::numeric_limits<long double>::epsilon();
    const long double A0L = A0;
    const long double UL = std::isfinite(typedU.U) ? typedU.U : U;
    const long double restOfL = std::isfinite(typedU.restLong) ? typedU.restLong : rest;
    const MassActionReaction reaction = ModelReaction(ws.ModelNr, ws.kConst[1], ws.kConst[2]);
    auto fromRest = [&](std::size_t left) {
        const LongRest restL = restInLong(ws, eq, left);
        if (!std::isfinite(restL.error)) return;
        long double diff = 0, terms = 0, nu = 1;
        if (left == 0) {
            diff = A0L * UL - restL.x;
            terms = std::fabs(A0L * UL) + std::fabs(diff);
        } else {
            nu = reaction.nu[left];
            const long double c0 = ws.c0[left];
            // c0 + nu D, D from the side of U that keeps its digits (for A: c(A,0)(1 - U))
            const long double atTarget = left == 1 ? A0L * restOfL : U > 0.5 ? (c0 + nu * A0L) - nu * A0L * restOfL : c0 + nu * A0L * UL;
            diff = (atTarget - restL.x) / nu;
            terms = (left == 1 ? A0L * restOfL : std::fabs(c0) + std::fabs(nu * A0L)) + std::fabs(restL.x) + std::fabs(nu * diff);
        }
        const double scale = static_cast<double>(2 * (restL.error + epsL * terms) / std::fabs(nu) / kEps);
        if (scale < best.scale) best = {static_cast<double>(diff), scale};
    };
    fromRest(U > 0.5 ? 1 : 0);
    if (const std::size_t least = leastAtRest(ws, eq); least != 0 && least != (U > 0.5 ? 1u : 0u)) fromRest(least);
    return best;
}

/** The form that holds c(A) - c(A,0)(1 - U) to the most digits: what is left
 *  of A when little of it is left; when little has reacted the law's own
 *  amount of it, or the products; what is left of B when B is nearly used up. */
Measure bestMeasure(const Workspace& ws, double U, double rest, const TypedConversion& typedU, double heading,
                    const MassActionBalance* eq) {
    const SpeciesArray& c0 = ws.c0;
    const double A0 = c0[1];
    Measure best;
    best.a[1] = 1;
    best.b = -A0 * rest;
    best.bScale = A0 * rest;
    // the rounding a form keeps at the target, in units of 8 eps: a few roundings of the typed digits' part b
    // (b itself where it is larger), eps of the terms the course gives, and
    // the engine's tolerance of those and of the swing of the amount
    // reacted. The engine holds every concentration to its tolerance of
    // itself; an equilibrium's integrated law may keep one near its
    // equilibrium value only to the rounding of its feed, so there the
    // terms a form adds count as all of b's.
    const bool numerical = IntegratedNumerically(ws.ModelNr);
    const double tolerance = numerical ? kCourseTolerance / (8 * kEps) : 0;
    double bestScale = A0 * rest * (2 + tolerance);
    auto consider = [&](const Measure& m, double terms, double swing = 0) {
        const double scale = numerical ? std::max(std::fabs(m.b), m.bScale / 4) + (1 + tolerance) * terms + tolerance * swing
                                       : m.bScale + terms;
        if (scale < bestScale) {
            best = m;
            bestScale = scale;
        }
    };
    const ReactedShares r = ReactedSharesOf(ws.ModelNr);
    const double D = reactedAt(A0, U, rest);
    Measure p;
    p.b = D;
    p.bScale = std::fabs(D);
    for (std::size_t i = 2; i <= 5; ++i) {
        p.a[i] = -r.w[i];
        p.b += r.w[i] * c0[i];
        p.bScale += std::fabs(r.w[i] * c0[i]);
    }
    // the products at the target add up to b where each counts with a
    // positive weight (B, used by model 7's first step, counts against)
    bool oneSign = true;
    for (std::size_t i = 2; i <= 5; ++i) oneSign = oneSign && r.w[i] >= 0;
    if (p.a != Measure{}.a) consider(p, oneSign && numerical ? std::fabs(p.b) : std::fabs(p.b - D) + std::fabs(D));
    {
        // The amount reacted itself, however little (every model has it).
        // Where A (the enzyme) is formed from a feed of C (ES) first, away
        // from a conversion above zero, the amount summed along the course
        // swings below zero and keeps its rounding (the search checks the
        // swing it saw): by up to that feed, and in models 15 and 18, where
        // C also goes on to P at k3 C, by no more than k2 times the most C
        // can hold over time, (A0 + C0) / k3. Towards a conversion below
        // zero it is no swing: the course meets the target on its way there.
        // The other way round, A reacts first and comes back to a
        // conversion below zero from what it formed: by up to what it can
        // react, A0, and at most B0 where it takes one B each.
        const int model = ws.ModelNr;
        const bool formedBack = model == 10 || model == 15 || model == 18;
        double swing = heading > 0 && U > 0 && formedBack ? c0[3] : 0;
        if (heading < 0 && U < 0 && formedBack) swing = model == 15 ? A0 : std::min(A0, c0[2]);
        if (heading > 0 && swing > 0 && model != 10 && ws.kConst[3] > 0) {
            const double formed = static_cast<double>(ws.kConst[2]) * (A0 + c0[3]) / ws.kConst[3];
            if (formed < swing) swing = formed;
        }
        Measure x;
        x.e = -1;
        // (a law's extent keeps the rounding of its start rate)
        const double xDigits = eq && eq->Reacts() ? eq->StartTerms() : 1;
        x.b = D;
        x.bScale = std::fabs(D) + swing;
        consider(x, std::fabs(D) * xDigits, swing);
    }
    // One species that follows from the amount reacted alone, c = c0 + per
    // D (B used one to one): D - (c - c0) / per. Where it is nearly used up at the
    // conversion, its own digits and c0 / per + A0 U, rounded once (per is
    // a power of 2), hold the form, where the amount reacted or the
    // products beside it keep only those of the feed. Near U = 1 that is
    // c0 / per + A0 - A0 (1 - U), its product and sums carried to the one
    // rounding of the whole: each rounded on its own would keep that of
    // c(A,0), and the time found would move by it (and with it a species
    // such as C that follows B nearly used up, k1 c(A) c(B) / k2).
    const SpeciesArray shares = sharesOfReacted(ws);
    for (std::size_t i = 2; i <= 5; ++i) {
        const double per = shares[i];
        if (std::isnan(per) || per == 0) continue;
        const bool exact = powerOfTwo(per);
        Measure m;
        m.a[i] = -1 / per;
        const double start = c0[i] / per;
        if (U <= 0.5 && exact && numerical) {
            m.b = std::fma(A0, U, start);
            m.bScale = std::fabs(m.b);
        } else if (exact && numerical) {
            m.b = shareNearOne(c0[i], per, A0, rest) / per;
            // the carried parts keep their own roundings, eps of eps of the terms
            m.bScale = std::fabs(m.b) + kEps * (std::fabs(start) + A0);
        } else {
            // the difference taken where it is exact: c0 / per + A0 - A0 (1 - U) near U = 1
            m.b = U > 0.5 ? (start + A0) - A0 * rest : start + A0 * U;
            m.bScale = numerical ? std::fabs(start) + A0 + A0 * std::fabs(rest) + A0 * std::fabs(U) : std::fabs(start) + A0 * std::fabs(U);
        }
        // only B, used one to one, in the integrated laws (see above)
        if (!numerical && (i != 2 || !r.partnerB)) continue;
        consider(m, std::fabs(m.b));
    }
    if (eq && eq->Reacts()) {
        // Towards an equilibrium: D - x = (D - x at rest) + what is left to
        // react there, which the law keeps with its own digits, where x,
        // the rest less that, keeps only those of the rest (restGap).
        Measure m;
        m.g = 1;
        const RestGap gap = restGap(ws, *eq, U, rest, typedU);
        m.b = gap.gap;
        m.bScale = gap.scale;
        const double terms = std::fabs(m.b);
        const double scale = std::max(std::fabs(m.b), m.bScale / 4) + terms;
        if (scale < bestScale) {
            best = m;
            bestScale = scale;
        }
    }
    if (ws.ModelNr == 10) {
        // The enzyme binds S one to one and is set free without it, so
        // E - S - P keeps its start value: c(E) - c(E,0)(1 - U) = c(S) + (P
        // - P0) - (S0 - E0 U). Where the substrate is nearly all bound at the
        // conversion, c(S) and P's gain keep their own digits, the amount
        // bound those of S0; P's gain is at most what S had left there.
        // S0 - E0 U is taken with its product exact and rounded once (near
        // U = 1 as S0 - E0 + E0 (1 - U), the first difference with its
        // rounding carried): a product rounded on its own keeps the
        // rounding of the amount bound, far more than what is left of S.
        Measure m;
        m.a[2] = 1;
        m.d[4] = 1;
        if (U > 0.5) {
            const double s = c0[2] - A0;
            const double partA = s - c0[2];
            const double lost = (c0[2] - (s - partA)) + (-A0 - partA);  // c0[2] - A0 - s, exactly
            m.b = -(std::fma(A0, rest, s) + lost);
            m.bScale = std::fabs(m.b) + kEps * std::fabs(s);
        } else {
            m.b = -std::fma(-A0, U, c0[2]);
            m.bScale = std::fabs(m.b);
        }
        consider(m, 2 * std::fabs(m.b));
    }
    return best;
}

/** c(A) (model 10: c(E)) once the course has come to its end, for the
 *  numerically integrated models, whose courses the search follows to it:
 *  A used up, or B where it runs out first (model 7 uses one B and one C per
 *  A; C formed from B); the enzyme all free again. */
std::optional<double> finalA(const Workspace& ws) {
    const SpeciesArray& c = ws.c0;
    switch (ws.ModelNr) {
    case 7: return std::max(0.0, c[1] - 2 * c[2] - c[3]);
    case 9: case 13: case 18: return std::max(0.0, c[1] - c[2]);
    case 14: case 15: case 20: return 0.0;
    case 10: return c[1] + c[3];
    default: return std::nullopt;
    }
}

/** c(A) at the end (finalA) less c(A,0)(1 - U), with its digits: where
 *  the end is c(A,0) less what the partners take, c(A,0) cancels, and the
 *  difference is the amount reacted at U, D, less what they take (B that is
 *  fed within far less than a unit of c(A,0)'s last bit of D still decides
 *  on which side the course ends). */
double finalBeyond(const Workspace& ws, double fin, double U, double rest) {
    const SpeciesArray& c = ws.c0;
    const double A0 = c[1], D = reactedAt(A0, U, rest);
    double take = -1;  // what the partners leave A short of its start
    switch (ws.ModelNr) {
    case 7: take = 2 * c[2] + c[3]; break;
    case 9: case 13: case 18: take = c[2]; break;
    case 10: return c[3] + D;
    default: break;
    }
    if (take >= 0 && take < A0 && fin > 0) return D - take;
    return fin - A0 * rest;
}

/** How often c(A) may turn on its way to the end: once where A is formed
 *  from C first (models 15, 18), once for the enzyme that binds and is set
 *  free, twice when ES is fed too (it falls apart first). */
int mostTurns(const Workspace& ws) {
    switch (ws.ModelNr) {
    case 15: case 18: return 1;
    case 10: return ws.c0[3] > 0 ? 2 : 1;
    default: return 0;
    }
}

// A numerical model whose course, extrapolated from where it is, would
// reach the conversion only this many times beyond the work bound is
// refused at once: the decay of c(A) slows as it goes in every numerical
// model but the order n < 1 of model 20 and the second step of model 7,
// which speed it up by far less than this. Where A is formed back from C
// (ES) that falls faster than A itself, its decay is held back by what C
// still gives and speeds up once C is gone: there the extrapolation takes
// the fastest decay A can have from where it is.
constexpr double kFarBeyond = 100;
constexpr int kMostTrials = 800;
// A's rate within this many roundings of its largest terms is taken as unknown.
constexpr double kRateRounding = 1e3;

/** True where a Single box shows a and b alike. */
bool sameShown(double a, double b) {
    return std::isfinite(a) && std::isfinite(b) && num::singleText(static_cast<float>(a)) == num::singleText(static_cast<float>(b));
}

/** One trial: the time, the concentrations there, the measure and the rates. */
struct Trial {
    double t = 0;
    SpeciesArray c{};
    SpeciesArray change{};  // c - c0 with its own digits
    SpeciesArray rate{};
    double reacted = 0;  // c(A,0) - c(A) with its own digits
    double toRest = 0;   // what is left of A to react to an equilibrium's rest
    double f = 0;
    // where c(A) heads (its sign): A's rate, or where that is all rounding
    // the way c(A) went since the trial before, 0 where neither tells
    double heading = 0;
};

class Search {
public:
    Search(Workspace& ws, plat::Messages& msgs, BatchRun& run, double U, const TypedConversion& typed, double tMax, double velocity)
        : ws_(ws), msgs_(msgs), run_(run), U_(U), rest_(typed.rest), tMax_(tMax), typed_(typed), velocity_(velocity),
          numerical_(IntegratedNumerically(ws.ModelNr)), bounded_(WorkBounded(ws.ModelNr)) {
        if (IsClosedFormModel(ws.ModelNr)) law_.emplace(ws.ModelNr, ws.c0, ws.kConst, ClosedFormUse::BatchKessel);
    }

    CalcOutcome Run(Trial& found);

private:
    CalcOutcome at(double t, Trial& r);
    void rates(Trial& r) const;
    bool crossed(double f) const { return f == 0 || (f > 0) != start_; }
    CalcOutcome march(Trial& before, Trial& past);
    CalcOutcome turn(const Trial& a, const Trial& b, Trial& e);
    std::optional<CalcOutcome> end(const Trial& r) const;
    void refine(Trial& before, Trial& past);
    bool bracketMoves(const Trial& before, const Trial& past) const;
    void onOwnClock(Trial& found, const Trial& before, const Trial& past);
    void pin(Trial& found) const;
    /** What the amount reacted at the conversion for the digits typed
     *  exceeds the one for U's Double, c(A,0) U (c(A,0) - c(A,0)(1 - U)
     *  near U = 1); 0 where only the Double is known. */
    double shiftToTyped() const;
    /** Whether the digits of U as typed are known (U near 0, 1 - U near
     *  1), beyond the Double the search holds it in. */
    bool typedDigitsKnown() const { return std::isfinite(U_ > 0.5 ? typed_.restLong : typed_.U); }

    Workspace& ws_;
    plat::Messages& msgs_;
    BatchRun& run_;
    double U_, rest_, tMax_;
    TypedConversion typed_;  // U and 1 - U to the digits typed
    double velocity_;  // the tube's, whose length t v is shown beside t (0: the batch)
    bool numerical_;
    bool bounded_;  // the engine steps the course: the work bound holds
    std::optional<BatchClosedForm> law_;
    Measure m_;
    bool start_ = true; // the sign of the measure at t = 0
    int trials_ = 0;
    int turns_ = 0;
    std::optional<double> final_;
};

void Search::rates(Trial& r) const {
    r.rate = {};
    CalcReaktionsgeschw(ws_.ModelNr, r.rate, ws_.kConst, r.c, ws_.nOrdnung);
    // Beside a fast equilibrium A's rate is the difference of its forward
    // and back terms, far above it, and may be all rounding: neither its
    // sign nor its size then tells where the course heads. The search takes
    // such a rate as unknown (0) and reads the slope from the course itself.
    double terms = 0;
    for (std::size_t j = 1; j <= 3; ++j) {
        if (ws_.kConst[j] == 0) continue;
        RateConstArray k{};
        k[j] = ws_.kConst[j];
        SpeciesArray part{};
        CalcReaktionsgeschw(ws_.ModelNr, part, k, r.c, ws_.nOrdnung);
        terms += std::fabs(part[1]);
    }
    // the engine's concentrations hold their own digits to its tolerance,
    // the laws' terms beside them no more
    const double digits = kEps + (numerical_ ? kCourseTolerance : 0);
    if (std::fabs(r.rate[1]) <= kRateRounding * digits * terms) r.rate[1] = 0;
}

CalcOutcome Search::at(double t, Trial& r) {
    ++trials_;
    r.t = t;
    r.c = ws_.cEnd;
    r.change = {};
    if (!std::isfinite(t)) return CalcOutcome::Failed;
    int16_t err = 0;
    run_.At(ws_, msgs_, t, r.c, err, r.change);
    if (err != 0) return CalcOutcome::Failed;
    r.reacted = law_ ? law_->ReactedA(t) : -r.change[1];
    if (const MassActionBalance* eq = law_ ? law_->Equilibrium() : nullptr; eq && eq->Reacts()) {
        double x = 0;
        eq->Course(t, x, r.toRest);
    }
    r.f = m_.Value(r.c, r.change, r.reacted, r.toRest);
    if (std::isnan(r.f)) return CalcOutcome::Failed;
    rates(r);
    r.heading = r.rate[1];
    return CalcOutcome::Ok;
}

/** Whether the course can still reach the conversion from trial r: not when
 *  it heads for its end, where c(A) lies on this side of the concentration
 *  sought, and has too few turns left to come back (a way there and back
 *  takes two). */
std::optional<CalcOutcome> Search::end(const Trial& r) const {
    if (!final_) return std::nullopt;
    const double a = r.c[1], fin = *final_;
    const double beyond = finalBeyond(ws_, fin, U_, rest_);
    const bool heads = (r.heading > 0 && fin > a) || (r.heading < 0 && fin < a);
    if ((r.f > 0) == (beyond > 0) && beyond != 0 && heads && mostTurns(ws_) - turns_ < 2) return CalcOutcome::NotReachable;
    return std::nullopt;
}

CalcOutcome Search::turn(const Trial& a, const Trial& b, Trial& e) {
    // c(A) turns between two trials: where its rate changes sign, by
    // bisection down to a few digits of t beyond what its value needs there
    double lo = a.t, hi = b.t;
    const bool rising = a.rate[1] > 0;
    e = std::fabs(a.f) < std::fabs(b.f) ? a : b;
    while (hi - lo > 1e-10 * hi && trials_ < kMostTrials) {
        Trial mid;
        if (const CalcOutcome o = at(lo + (hi - lo) / 2, mid); o != CalcOutcome::Ok) return o;
        if (crossed(mid.f)) {
            e = mid;
            return CalcOutcome::Ok;
        }
        if (std::fabs(mid.f) < std::fabs(e.f)) e = mid;
        ((mid.rate[1] > 0) == rising ? lo : hi) = mid.t;
    }
    return CalcOutcome::Ok;
}

CalcOutcome Search::march(Trial& before, Trial& past) {
    // the fastest relative change of any species fed: well below it nothing
    // has moved by more than a thousandth
    double lambda = 0;
    for (std::size_t i = 1; i <= 5; ++i)
        if (before.c[i] > 0) lambda = std::max(lambda, std::fabs(before.rate[i]) / before.c[i]);
    if (!(lambda > 0)) return CalcOutcome::NotReachable; // nothing moves: the feed stays as it is
    double t = std::max(1e-3 / lambda, std::numeric_limits<double>::min());
    const double bound = bounded_ ? std::min(kMaxNumericalTime, tMax_) : tMax_;
    while (trials_ < kMostTrials) {
        t = std::min(t, bound);
        Trial r;
        if (const CalcOutcome o = at(t, r); o != CalcOutcome::Ok) return o;
        if (crossed(r.f)) {
            past = r;
            return CalcOutcome::Ok;
        }
        if (before.rate[1] != 0 && r.rate[1] != 0 && (before.rate[1] > 0) != (r.rate[1] > 0)) {
            Trial e;
            if (const CalcOutcome o = turn(before, r, e); o != CalcOutcome::Ok) return o;
            ++turns_;
            if (crossed(e.f)) {
                past = e;
                return CalcOutcome::Ok;
            }
        }
        if (r.heading == 0 && std::fabs(r.c[1] - before.c[1]) > 1e-9 * std::fabs(r.c[1])) r.heading = r.c[1] - before.c[1];
        before = r;
        if (const auto o = end(r)) return *o;
        if (r.t >= bound) {
            if (bounded_ && bound == kMaxNumericalTime) return CalcOutcome::TooMuchWork;
            return CalcOutcome::TimeOutOfRange;
        }
        // heading for the concentration sought: Newton's step a fifth beyond,
        // so that a trial soon falls past it; otherwise (or farther) four times
        // the time, so that no turn of the course is stepped over
        double next = 4 * r.t;
        if (r.rate[1] != 0 && (r.rate[1] > 0) != (r.f > 0)) {
            next = std::min(next, r.t - 1.2 * r.f / r.rate[1]);
            const double a = r.c[1], target = ws_.c0[1] * rest_;
            // A falling, C faster than A, of itself, while it forms A back
            const bool heldBack = mostTurns(ws_) > 0 && r.rate[1] < 0 && r.c[3] > 0 && r.rate[3] < 0 &&
                                  std::fabs(r.rate[3]) * a > std::fabs(r.rate[1]) * r.c[3];
            if (bounded_ && a > 0 && target > 0) {
                // the decay of c(A) as it goes now, an exponential one; the
                // way left from the measure, which keeps its digits where
                // c(A) itself no longer tells it from the target (B nearly
                // used up beside far more A)
                // A falls at k1 A at most, and at k1 A B (k1 E S) where B
                // (S) and C (ES) only fall together (C gives back one B each)
                const double fall = heldBack ? ws_.kConst[1] * a * (ws_.ModelNr == 15 ? 1 : r.c[2] + r.c[3]) : std::fabs(r.rate[1]);
                const double ahead = std::fabs(std::log1p(r.f / target)) * a / fall;
                if (r.t + ahead > kFarBeyond * kMaxNumericalTime) return CalcOutcome::TooMuchWork;
            }
        }
        t = std::max(next, std::nextafter(r.t, std::numeric_limits<double>::infinity()));
    }
    return CalcOutcome::Failed;
}

void Search::refine(Trial& before, Trial& past) {
    // Brent's method between a time short of the concentration sought and
    // one past it: interpolation where it shrinks the interval, bisection
    // where it does not. `before` and `past` stay on their sides.
    double a = before.t, fa = before.f, b = past.t, fb = past.f;
    double c = a, fc = fa, d = b - a, e = d;
    while (trials_ < kMostTrials && fb != 0) {
        if (crossed(fb) == crossed(fc)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol = 2 * kEps * std::fabs(b) + std::numeric_limits<double>::denorm_min();
        const double xm = (c - b) / 2;
        if (std::fabs(xm) <= tol) return;
        if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
            const double s = fb / fa;
            double p, q;
            if (a == c) {
                p = 2 * xm * s;
                q = 1 - s;
            } else {
                const double qa = fa / fc, r = fb / fc;
                p = s * (2 * xm * qa * (qa - r) - (b - a) * (r - 1));
                q = (qa - 1) * (r - 1) * (s - 1);
            }
            if (p > 0) q = -q;
            p = std::fabs(p);
            if (2 * p < std::min(3 * xm * q - std::fabs(tol * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = xm;
                e = d;
            }
        } else {
            d = xm;
            e = d;
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tol ? d : std::copysign(tol, xm);
        Trial r;
        if (at(b, r) != CalcOutcome::Ok) return; // inside the interval of two good trials: keep them
        fb = r.f;
        (crossed(r.f) ? past : before) = r;
    }
}

/** c0 + per D, a species' start value with its share of the amount reacted
 *  D = c(A,0) U: below U = 0.5, where per c(A,0) is exact, rounded once,
 *  since the product rounded on its own keeps its rounding in a c far
 *  below c0 (P0 - A0 |U| where little P is left). */
double withShare(double c0, double per, double A0, double U, double D) {
    const double perA0 = per * A0;
    return U <= 0.5 && std::fma(per, A0, -perA0) == 0 ? std::fma(perA0, U, c0) : c0 + per * D;
}

double Search::shiftToTyped() const {
    if (!typedDigitsKnown()) return 0;
    const long double A0 = ws_.c0[1];
    return static_cast<double>(U_ > 0.5 ? -A0 * (typed_.restLong - rest_) : A0 * (typed_.U - U_));
}

void Search::pin(Trial& found) const {
    // At the conversion c(A) is c(A,0)(1 - U) by definition, and the species
    // that follow from the amount reacted alone have changed by their share
    // of it: from the typed digits, each from the side where they are exact
    // (1 - U as typed near U = 1; B0 - A0 + A0 (1 - U) where B is nearly
    // used up). The time's last bit would move them where little of them
    // is left (zero order close to U = 1: c(A) = c(A,0) - k t). The others
    // are the course's at the conversion.
    const SpeciesArray& c0 = ws_.c0;
    const double A0 = c0[1];
    const double reacted = reactedAt(A0, U_, rest_);
    // The sums below take U (1 - U near U = 1) as the Double it is held in;
    // where the amount reacted nearly uses up a species (B left at 1e-9 of
    // its feed), half a unit of U's last bit moves what is left by up to a
    // quarter unit of its 7th digit. Each gets the amount's share of the
    // digits typed beyond that Double.
    const double typedShift = shiftToTyped();
    const SpeciesArray per = sharesOfReacted(ws_);
    SpeciesArray c = found.c, change = found.change;
    c[1] = A0 * rest_;
    change[1] = -reacted;
    for (std::size_t i = 2; i <= 5; ++i) {
        if (std::isnan(per[i])) continue;
        const double whole = c0[i] + per[i] * A0;  // once all A had reacted
        const bool fromEnd = std::fabs(whole) + std::fabs(per[i] * A0 * rest_) < std::fabs(c0[i]) + std::fabs(per[i] * reacted);
        if (U_ > 0.5 && powerOfTwo(per[i])) c[i] = shareNearOne(c0[i], per[i], A0, rest_);
        else c[i] = fromEnd ? whole - per[i] * A0 * rest_ : withShare(c0[i], per[i], A0, U_, reacted);
        c[i] += per[i] * typedShift;
        change[i] = per[i] * reacted + per[i] * typedShift;
    }
    found.c = c;
    found.change = change;
}

bool Search::bracketMoves(const Trial& before, const Trial& past) const {
    // the boxes show other digits of the course on the two sides, apart by
    // more than the course holds a concentration to
    for (std::size_t i = 1; i <= 5; ++i) {
        const double a = before.c[i], b = past.c[i];
        if (!sameShown(a, b) && std::fabs(a - b) > kCourseTolerance * std::max(std::fabs(a), std::fabs(b))) return true;
    }
    return false;
}

/** How often the search restarts the course on a finer clock of its own. */
constexpr int kClockRestarts = 4;

void Search::onOwnClock(Trial& found, const Trial& before, const Trial& past) {
    // Where the last bits of t move what the course shows (E set free as
    // the substrate runs out may rise by much of itself within one), the
    // state at the conversion comes from the course restarted at the last
    // trial short of it (a few bits of t before), on a clock of its own
    // that starts there: its bits are as fine as that distance, and the
    // conversion is located on it to its last one. Where a bit of that
    // clock still moves the boxes (S bound at 1E+25 per unit time moves by
    // 6E-06 of itself within a bit of a clock that spans 4E-15), the course
    // is restarted again at the last state short of the conversion, on a
    // clock spanning that bit, until the two sides show the same digits.
    // t itself stays the one found.
    if (!numerical_ || !crossed(past.f) || crossed(before.f) || !bracketMoves(before, past)) return;
    const auto slots = PackedSlots(ws_.ModelNr);
    Trial start = before;
    double span = past.t - before.t;
    for (int restart = 0; restart < kClockRestarts; ++restart) {
        try {
            PackedState y{};
            for (std::size_t s = 0; s < slots.size(); ++s) y[s + 1] = start.c[static_cast<std::size_t>(slots[s])];
            PackedCourse course(ws_, y);
            // the state tau after the restart, its change since t = 0 that
            // since the restart added to the one there
            auto state = [&](double tau, Trial& r) {
                PackedState d{};
                const PackedState v = course.At(tau, &d);
                r = start;
                for (std::size_t s = 0; s < slots.size(); ++s) {
                    const auto i = static_cast<std::size_t>(slots[s]);
                    r.c[i] = v[s + 1];
                    r.change[i] = start.change[i] + d[s + 1];
                }
                r.reacted = -r.change[1];
                r.f = m_.Value(r.c, r.change, r.reacted, r.toRest);
                return std::isfinite(r.f);
            };
            double lo = 0, hi = span;
            Trial low = start, high;
            if (!state(hi, high)) return;
            for (int i = 0; !crossed(high.f); ++i) {
                if (i == 64) return;  // the restarted course does not get there
                lo = hi;
                low = high;
                hi *= 2;
                if (!state(hi, high)) return;
            }
            while (true) {
                const double mid = lo + (hi - lo) / 2;
                if (!(mid > lo && mid < hi)) break;
                Trial r;
                if (!state(mid, r)) return;
                (crossed(r.f) ? hi : lo) = mid;
                (crossed(r.f) ? high : low) = r;
            }
            const Trial& near = std::fabs(low.f) < std::fabs(high.f) ? low : high;
            found.c = near.c;
            found.change = near.change;
            found.reacted = near.reacted;
            found.f = near.f;
            if (!bracketMoves(low, high)) return;
            start = low;
            span = hi - lo;
        } catch (const RunError&) {
            // the restarted course failed: the state found so far stands
            return;
        }
    }
}

CalcOutcome Search::Run(Trial& found) {
    const double A0 = ws_.c0[1];
    if (!(A0 > 0) || !(rest_ > 0) || !std::isfinite(rest_) || !std::isfinite(U_)) return CalcOutcome::Failed;
    Trial before;
    before.c = ws_.cEnd;
    for (std::size_t i = 1; i <= 5; ++i) before.c[i] = ws_.c0[i];
    rates(before);
    const MassActionBalance* eq = law_ ? law_->Equilibrium() : nullptr;
    if (eq) before.toRest = eq->RestExtent();
    m_ = bestMeasure(ws_, U_, rest_, typed_, numerical_ ? before.rate[1] : 0, eq);
    before.f = m_.Value(before.c, before.change, 0, before.toRest);
    // a conversion too small for c(A,0) (its amount below the Double range)
    if (before.f == 0) return CalcOutcome::Inaccurate;
    start_ = before.f > 0;
    final_ = numerical_ ? finalA(ws_) : std::nullopt;
    if (const auto o = end(before)) return *o;
    Trial past;
    if (const CalcOutcome o = march(before, past); o != CalcOutcome::Ok) return o;
    if (past.f != 0) refine(before, past);
    found = std::fabs(before.f) < std::fabs(past.f) ? before : past;
    if (found.t == 0) found = past;
    if (bounded_ && found.t > kMaxNumericalTime) return CalcOutcome::TooMuchWork;
    if (found.t > tMax_) return CalcOutcome::TimeOutOfRange;
    onOwnClock(found, before, past);
    pin(found);
    return CalcOutcome::Ok;
}

} // namespace

namespace {

class Quiet : public plat::Messages {
public:
    int msgBox(const std::string&, int, const std::string&) override { return 0; }
    void beep() override {}
};

/** What a conversion search reads as typed: the workspace and U. */
struct SearchInputs {
    Workspace ws;
    TypedConversion typed;
};

/** Whether x is held without rounding: the Double (the Single) is exactly
 *  the shortest decimal that reads back to it (1, 0.5, 1E+20), as a user
 *  types it. */
template <class Real>
bool exactlyTyped(Real x) {
    if (x == 0 || !std::isfinite(x)) return true;
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, std::fabs(x), std::chars_format::scientific).ptr;
    unsigned long long m = 0;
    int digits = 0, power = 0;
    const char* p = text;
    for (; p < end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') {
            m = m * 10 + static_cast<unsigned>(*p - '0');
            ++digits;
        }
    if (p < end) std::from_chars(p + 1 + (p[1] == '+'), end, power);
    power -= digits - 1;  // |x| = m 10^power
    // m 10^power = |x| exactly: |x| 10^-power, each step by 5 exact, is m
    double y = std::fabs(static_cast<double>(x));
    for (; power > 0; --power) {
        const double q = y / 5;
        if (std::fma(q, 5, -y) != 0) return false;
        y = q / 2;
    }
    for (; power < 0; ++power) {
        const double q = y * 5;
        if (std::fma(y, 5, -q) != 0 || !std::isfinite(q)) return false;
        y = q * 2;
    }
    return y < 0x1p64 && y == std::floor(y) && static_cast<unsigned long long>(y) == m;
}

/** A number's relative move by a share p: the share it really moved. */
double scaled(double& v, double p) {
    const double was = v;
    v *= 1 + p;
    return (v - was) / was;
}

/** Each number typed for a conversion search as a move of the inputs: the
 *  feeds and rate constants (Doubles), the order of model 20 (a Single),
 *  and U, whose rest moves with it by as much as the smaller of the two is
 *  off (the search takes U where U is the smaller, 1 - U where that is).
 *  A number held without rounding moves nothing; numbers in a ratio of a
 *  power of two carry the same rounding and move as one (a coincidence the
 *  user typed stays one). */
std::vector<RoundedMove<SearchInputs>> typedNumbers(const SearchInputs& at) {
    using Move = std::function<double(SearchInputs&, double)>;
    struct Number {
        double value;
        Move move;
    };
    std::vector<Number> numbers;
    const Workspace& ws = at.ws;
    for (std::size_t i = 1; i <= 5; ++i)
        numbers.push_back({ws.c0[i], [i](SearchInputs& in, double p) { return scaled(in.ws.c0[i], p); }});
    for (std::size_t i = 1; i <= 3; ++i)
        numbers.push_back({ws.kConst[i], [i](SearchInputs& in, double p) { return scaled(in.ws.kConst[i], p); }});
    const double U = ws.UA, rest = at.typed.rest;
    const double least = std::fabs(U) < std::fabs(rest) ? U : rest;
    numbers.push_back({least, [least](SearchInputs& in, double p) {
                           const double by = std::fabs(least) * p;
                           in.ws.UA += by;
                           in.typed.rest -= by;
                           in.typed.U += by;
                           in.typed.restLong -= by;
                           return by / std::fabs(least);
                       }});
    struct Group {
        double mantissa, rounding;
        std::vector<Move> members;
    };
    std::vector<Group> groups;
    for (Number& n : numbers) {
        if (exactlyTyped(n.value)) continue;
        int e = 0;
        const double mantissa = std::frexp(std::fabs(n.value), &e);
        auto g = std::find_if(groups.begin(), groups.end(), [mantissa](const Group& x) { return x.mantissa == mantissa; });
        if (g == groups.end()) g = groups.insert(groups.end(), {mantissa, HeldRounding(n.value), {}});
        g->members.push_back(std::move(n.move));
    }
    std::vector<RoundedMove<SearchInputs>> moves;
    for (auto& g : groups)
        moves.push_back({g.rounding, [members = std::move(g.members)](SearchInputs& in, double p) {
                             double moved = 0;
                             for (const auto& m : members) moved = m(in, p);
                             return moved;
                         }});
    if (ws.ModelNr == 20 && !exactlyTyped(ws.nOrdnung)) {
        // the order, kept as a Single: a whole step of the Singles, half of it its rounding
        const float n = ws.nOrdnung;
        const double step = (static_cast<double>(std::nextafter(n, std::numeric_limits<float>::infinity())) - n) / n;
        moves.push_back({step / 2, [](SearchInputs& in, double) {
                             const float was = in.ws.nOrdnung;
                             in.ws.nOrdnung = std::nextafter(was, std::numeric_limits<float>::infinity());
                             return (static_cast<double>(in.ws.nOrdnung) - was) / was;
                         }});
    }
    return moves;
}

/** The values the batch or the tube window shows of a conversion: t, the
 *  tube's length t v (moved by v's rounding too), and every concentration. */
std::vector<double> shownValues(double t, const SpeciesArray& c, double velocity) {
    std::vector<double> v{t, t * velocity};
    for (std::size_t i = 1; i <= 5; ++i) v.push_back(c[i]);
    return v;
}

/** Whether the rounding of the typed numbers leaves a shown value of the
 *  search's answer (t, c) open: it moves it beyond half a unit of its last
 *  digit. The search for moved inputs gives its answer as it finds it. */
bool typedDigitsOpen(const Workspace& ws, const TypedConversion& typed, double tMax, double velocity, double t, const SpeciesArray& c) {
    const std::vector<double> shown = shownValues(t, c, velocity);
    Quiet quiet;
    std::vector<double> reach = RoundingReach(SearchInputs{ws, typed}, typedNumbers(SearchInputs{ws, typed}), shown,
                                              [&](const SearchInputs& moved) -> std::optional<std::vector<double>> {
                                                  Workspace again = moved.ws;
                                                  BatchRun run(again.ModelNr);
                                                  Trial found;
                                                  const CalcOutcome o = Search(again, quiet, run, again.UA, moved.typed, tMax, velocity).Run(found);
                                                  if (o != CalcOutcome::Ok) return std::nullopt;
                                                  return shownValues(found.t, found.c, velocity);
                                              });
    if (velocity > 0 && !exactlyTyped(velocity)) reach[1] += HeldRounding(velocity);
    for (std::size_t j = 0; j < shown.size(); ++j) {
        // below the Single range a box shows no digits of its own
        if (j >= 2 && std::fabs(shown[j]) < std::numeric_limits<float>::min()) continue;
        if ((j != 1 || velocity > 0) && DigitOpen(shown[j], reach[j], 1)) return true;
    }
    return false;
}

/** How far the conversion typed lies beyond where the course ends:
 *  beyond an equilibrium's rest (restGap), or beyond the end of a
 *  numerically integrated course (A or its partner used up, the enzyme
 *  all free: finalBeyond); none where the course has no such end short of
 *  c(A) = 0. */
std::optional<double> beyondTheEnd(const Workspace& ws, const TypedConversion& typed) {
    const double U = ws.UA;
    if (IntegratedNumerically(ws.ModelNr)) {
        const std::optional<double> fin = finalA(ws);
        if (!fin) return std::nullopt;
        return finalBeyond(ws, *fin, U, typed.rest);
    }
    if (!IsClosedFormModel(ws.ModelNr)) return std::nullopt;
    try {
        const BatchClosedForm law(ws.ModelNr, ws.c0, ws.kConst, ClosedFormUse::BatchKessel);
        const MassActionBalance* eq = law.Equilibrium();
        if (!eq || !eq->Reacts()) return std::nullopt;
        return restGap(ws, *eq, U, typed.rest, typed).gap;
    } catch (const RunError&) {
        return std::nullopt;
    }
}

} // namespace

bool ConversionEndOpen(const Workspace& ws, const TypedConversion& typed) {
    // the gap's reach as that of every shown value, relative to the gap
    const std::optional<double> gap = beyondTheEnd(ws, typed);
    if (!gap) return false;
    const std::vector<double> reach = RoundingReach(SearchInputs{ws, typed}, typedNumbers(SearchInputs{ws, typed}), {*gap},
                                                    [](const SearchInputs& moved) -> std::optional<std::vector<double>> {
                                                        const std::optional<double> again = beyondTheEnd(moved.ws, moved.typed);
                                                        if (!again) return std::nullopt;
                                                        return std::vector<double>{*again};
                                                    });
    return !(reach[0] < 1);
}

CalcOutcome ConversionSearch(Workspace& ws, plat::Messages& msgs, const TypedConversion& rest, SearchEffort* effort, double tMax,
                             SpeciesArray* change, double velocity) {
    BatchRun run(ws.ModelNr);
    Trial found;
    const CalcOutcome r = Search(ws, msgs, run, ws.UA, rest, tMax, velocity).Run(found);
    if (effort) effort->integrated = run.Integrated();
    // a conversion beyond the course's reach, or one it reaches only after
    // long, that the inputs may place on either side of the course's end
    const bool unreached = r == CalcOutcome::TimeOutOfRange || r == CalcOutcome::NotReachable || r == CalcOutcome::TooMuchWork;
    if (unreached && ConversionEndOpen(ws, rest)) return CalcOutcome::Inaccurate;
    if (r != CalcOutcome::Ok) return r;
    if (typedDigitsOpen(ws, rest, tMax, velocity, found.t, found.c)) return CalcOutcome::Inaccurate;
    ws.tReaktor = found.t;
    ws.cEnd = found.c;
    if (change) *change = found.change;
    return r;
}

double ReactedAOfRun(const Workspace& ws) {
    if (IsClosedFormModel(ws.ModelNr)) {
        const double x = BatchClosedForm(ws.ModelNr, ws.c0, ws.kConst, ClosedFormUse::BatchKessel).ReactedA(ws.tReaktor);
        if (std::isfinite(x)) return x;
    }
    return ReactedA(ws.ModelNr, ws.c0, ws.cEnd);
}

double ConversionOfA(const Workspace& ws) {
    if (ws.c0[1] == 0) return std::nan("");
    return ReactedAOfRun(ws) / ws.c0[1];
}

} // namespace vel
