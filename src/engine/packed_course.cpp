#include "engine/packed_course.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/numerical_models.h"
#include "platform/run_error.h"

namespace vel {

namespace {

/** Columns of the extrapolation tableau at most, and the steps of the
 *  linearly implicit Euler method each column takes (Deuflhard's sequence,
 *  as in SEULEX): growing faster than 1, 2, 3, ... it keeps the weights of
 *  the extrapolation small, so that the rounding of the columns stays about
 *  a hundred times that of one (the harmonic sequence would multiply it by
 *  some 40000 at ten columns, more than the tolerance). */
constexpr int kMaxColumns = 12;
constexpr std::array<int, kMaxColumns + 1> kSteps{0, 1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64};
/** A concentration below this (mol/L) is far below anything a Single shows
 *  (1.4e-45 at the least): there only its size is kept, not its digits.
 *  A course lowers it by its fastest rate constant (times the feeds for a
 *  reaction of two): a rate shown in the value table, k c(A) or k c(A)
 *  c(B), has its digits from concentrations that far below. */
constexpr double kFloor = 1e-47;
/** No course in the accepted ranges (constants up to 1e12, feeds up to 1e3)
 *  needs a fraction of this many steps; one that would is refused. */
constexpr long kMostSteps = 400000;

struct Kinetics {
    int model = 0, m = 0;
    double k1 = 0, k2 = 0, k3 = 0;
    /** Model 7: A - 2 B - C, which both reactions keep; models 9, 13 and
     *  18: A - B, which A + B <=> C keeps; model 10: E - S at the start. */
    double excessOfA = 0;
    /** Below this a concentration keeps only its size (see kFloor). */
    double floor = kFloor;
    /** Model 7: c(C) - c(A) at the start. */
    double apartOfC = 0;
    /** The state at the start of the course (see pairNet). */
    PackedState feed{};
    /** The reversible pair's net rate at the feeds in long double, and the
     *  size of its terms, in the forms pairNet takes it (fedForms). */
    std::array<long double, 2> fedNet{}, fedSize{};
};

// Model 7 (A + B => C; A + C => P) is stepped in the state (s, u, C, P)
// with u = c(B) - c(A) and s the smaller of the two: A + B => C takes both
// alike, so u moves only by A + C => P, at its own rate and with its own
// digits. Its tails (after a fast first reaction, B or A left by what the
// slow second one made of u) come from u itself, never from the difference
// of two concentrations that each carry the rounding of their start. Fed
// with no less A than 2 B + C, A - 2 B - C = w >= 0 stays as it was, and
// u = -(B + C + w) is a sum of one sign: where w is small, A, B and C run
// out together, and u from its increments (from the feeds' size to theirs)
// would carry the rounding of the start into them. Slot 0 of the state
// says which of A and B is s (1: A); it holds for a whole step, so that
// the step's course stays smooth where u crosses zero, and turns after it.

/** A column of the extrapolation tableau: the increments of the packed
 *  slots 1..4 over a step and, in slot 5, model 7's change of B (see
 *  extrapolatedStep). */
using Column = std::array<double, 6>;

/** c(A) and c(B) of model 7's state. */
double model7A(const PackedState& y) { return y[0] > 0 ? y[1] : y[1] - y[2]; }
double model7B(const PackedState& y) { return y[0] > 0 ? y[1] + y[2] : y[1]; }

/** The state the steps take from the packed state, and back. */
PackedState inward(int model, const PackedState& y) {
    if (model != 7) return y;
    const double u = y[2] - y[1];
    return {u > 0 ? 1.0 : 0.0, u > 0 ? y[1] : y[2], u, y[3], y[4]};
}
PackedState outward(int model, const PackedState& y) {
    if (model != 7) return y;
    return {0, model7A(y), model7B(y), y[3], y[4]};
}

/** The net rate of the reversible pair of models 10, 13, 14, 15 and 18
 *  (forward less back), and into `terms` the sum of the magnitudes of the
 *  terms it is formed of. y: the state; gains: what each slot has gained
 *  since the start of the course (summed from the steps' increments, with
 *  its own digits), or none: the concentrations' form alone. A gain carries
 *  the rounding of the largest it has been on the way (C formed up to 0.21
 *  and gone again to 6E-12 holds the rounding of 0.21), so each counts in
 *  a form's terms by that peak. Where the pair sits near its equilibrium with both
 *  sides far above what moves them (C and P of 1E+03 each while 1E-25
 *  passes between them), the roundings of the concentrations exceed the
 *  net rate the whole course long. The same rate is also the feeds' net
 *  rate (in long double, rounded once) plus what the gains add to it;
 *  for C <=> P, too, with C from A and P's gain, as A + C + P stays as
 *  fed (A gone to C beside a feed of P that C matches). The form of the
 *  smallest terms is taken. */
double pairNet(const Kinetics& q, const PackedState& y, const PackedReacted* gains, double& terms) {
    using L = long double;
    const PackedState& y0 = q.feed;
    const PackedState& gained = gains ? gains->sum : y0;
    const PackedState& peak = gains ? gains->peak : y0;
    double net = 0;
    terms = std::numeric_limits<double>::infinity();
    auto take = [&](L value, L size) {
        const auto v = static_cast<double>(value), z = static_cast<double>(size);
        if (z < terms && std::isfinite(v) && std::isfinite(z)) {
            net = v;
            terms = z;
        }
    };
    const std::array<long double, 2>& fed = q.fedNet;
    const std::array<long double, 2>& size = q.fedSize;
    switch (q.model) {
    case 13: case 14: {  // C <=> P by k2 and k3
        const std::size_t a = 1, c = q.model == 13 ? 3 : 2, p = c + 1;
        const L k2 = q.k2, k3 = q.k3;
        take(q.k2 * y[c] - q.k3 * y[p], std::fabs(q.k2 * y[c]) + std::fabs(q.k3 * y[p]));
        if (!gains) break;
        take(fed[0] + k2 * gained[c] - k3 * gained[p], size[0] + std::fabs(k2 * peak[c]) + std::fabs(k3 * peak[p]));
        take(fed[1] - k2 * y[a] - (k2 + k3) * gained[p], size[1] + std::fabs(k2 * y[a]) + std::fabs((k2 + k3) * peak[p]));
        break;
    }
    case 15: {  // A <=> C by k1 and k2
        const L k1 = q.k1, k2 = q.k2;
        take(q.k1 * y[1] - q.k2 * y[2], std::fabs(q.k1 * y[1]) + std::fabs(q.k2 * y[2]));
        if (!gains) break;
        take(fed[0] + k1 * gained[1] - k2 * gained[2], size[0] + std::fabs(k1 * peak[1]) + std::fabs(k2 * peak[2]));
        break;
    }
    case 10: case 18: {  // A + B <=> C (E + S <=> ES) by k1 and k2
        const L k1 = q.k1, k2 = q.k2;
        take(q.k1 * y[1] * y[2] - q.k2 * y[3], std::fabs(q.k1 * y[1] * y[2]) + std::fabs(q.k2 * y[3]));
        if (!gains) break;
        // A B less A0 B0 is gA B + A0 gB
        const L first = k1 * gained[1] * y[2], second = k1 * y0[1] * gained[2], back = k2 * gained[3];
        take(fed[0] + first + second - back,
             size[0] + std::fabs(k1 * peak[1] * y[2]) + std::fabs(k1 * y0[1] * peak[2]) + std::fabs(k2 * peak[3]));
        break;
    }
    default:
        terms = 0;
        break;
    }
    return net;
}

/** The kinetics of a course, with its pair's net rate at the feeds in the
 *  forms pairNet takes it: the feeds' part of each form, forward less back
 *  in long double, and the size of its terms with that rounding; for
 *  C <=> P also from A + C as fed (see pairNet). */
Kinetics kineticsOf(int model, int m, double k1, double k2, double k3, double excessOfA, double floor, double apartOfC,
                    const PackedState& feed) {
    using L = long double;
    // the long double rounding of the feeds' part, in units of a double's
    constexpr L kLong = std::numeric_limits<L>::epsilon() / std::numeric_limits<double>::epsilon();
    Kinetics q{model, m, k1, k2, k3, excessOfA, floor, apartOfC, feed};
    auto fedForm = [&q](std::size_t form, L forward, L back) {
        q.fedSize[form] = std::fabs(forward - back) + kLong * (std::fabs(forward) + std::fabs(back));
        q.fedNet[form] = forward - back;
    };
    const PackedState& y0 = feed;
    const L K1 = k1, K2 = k2, K3 = k3;
    switch (model) {
    case 13: case 14: {
        const std::size_t a = 1, c = model == 13 ? 3 : 2, p = c + 1;
        fedForm(0, K2 * y0[c], K3 * y0[p]);
        fedForm(1, K2 * (static_cast<L>(y0[a]) + y0[c]), K3 * y0[p]);
        break;
    }
    case 15: fedForm(0, K1 * y0[1], K2 * y0[2]); break;
    case 10: case 18: fedForm(0, K1 * y0[1] * y0[2], K2 * y0[3]); break;
    default: break;
    }
    return q;
}

/** Models whose reversible pair rates() can give apart from the rest. */
bool hasPair(int model) { return model == 10 || model == 13 || model == 14 || model == 15 || model == 18; }

/** dy/dt of the packed state. Each reversible pair is taken as its net rate,
 *  and species that change together get the very same number, so that the
 *  rounding of a fast reaction stays along that reaction: a fast
 *  equilibrium then moves no slower species by its rounding.
 *  With `rest` (a model of hasPair), f holds the pair's part alone and rest
 *  the other reaction's: a settled pair's net rate is the rounding of terms
 *  of k c (4e21 at k 1e38), and a slow rate added to it (k3 c(C) of 0.05)
 *  would keep none of its digits; each part is solved for on its own. */
void rates(const Kinetics& q, const PackedState& y, const PackedReacted* gained, PackedState& f, PackedState* rest = nullptr) {
    const double k1 = q.k1, k2 = q.k2, k3 = q.k3;
    switch (q.model) {
    case 7: {  // A + B => C; A + C => P, state s, u, C, P
        const double A = model7A(y), B = model7B(y);
        const double r1 = k1 * A * B, r2 = k2 * A * y[3];
        f[1] = y[0] > 0 ? -(r1 + r2) : -r1;
        f[2] = r2;
        f[3] = r1 - r2;
        f[4] = r2;
        break;
    }
    case 9: {  // A + B => C => P
        const double r1 = k1 * y[1] * y[2], r2 = k2 * y[3];
        f[1] = f[2] = -r1;
        f[3] = r1 - r2;
        f[4] = r2;
        break;
    }
    case 10: {  // E + S <=> ES => P + E
        double terms = 0;
        const double bound = pairNet(q, y, gained, terms), r3 = k3 * y[3];
        if (rest) {
            f = {0, -bound, -bound, bound, 0};
            *rest = {0, r3, 0, -r3, r3};
            break;
        }
        const double es = bound - r3;
        f[1] = -es;
        f[2] = -bound;
        f[3] = es;
        f[4] = r3;
        break;
    }
    case 13: {  // A + B => C <=> P
        double terms = 0;
        const double r1 = k1 * y[1] * y[2], net = pairNet(q, y, gained, terms);
        if (rest) {
            f = {0, 0, 0, -net, net};
            *rest = {0, -r1, -r1, r1, 0};
            break;
        }
        f[1] = f[2] = -r1;
        f[3] = r1 - net;
        f[4] = net;
        break;
    }
    case 14: {  // A => C <=> P; state A, C, P
        double terms = 0;
        const double r1 = k1 * y[1], net = pairNet(q, y, gained, terms);
        if (rest) {
            f = {0, 0, -net, net, 0};
            *rest = {0, -r1, r1, 0, 0};
            break;
        }
        f[1] = -r1;
        f[2] = r1 - net;
        f[3] = net;
        break;
    }
    case 15: {  // A <=> C => P; state A, C, P
        double terms = 0;
        const double net = pairNet(q, y, gained, terms), r3 = k3 * y[2];
        if (rest) {
            f = {0, -net, net, 0, 0};
            *rest = {0, 0, -r3, r3, 0};
            break;
        }
        f[1] = -net;
        f[2] = net - r3;
        f[3] = r3;
        break;
    }
    case 18: {  // A + B <=> C => P
        double terms = 0;
        const double net = pairNet(q, y, gained, terms), r3 = k3 * y[3];
        if (rest) {
            f = {0, -net, -net, net, 0};
            *rest = {0, 0, 0, -r3, r3};
            break;
        }
        f[1] = f[2] = -net;
        f[3] = net - r3;
        f[4] = r3;
        break;
    }
    default:
        break;
    }
}

/** The sum of the magnitudes of the terms of each slot's rate (slot 5:
 *  model 7's first reaction, the change of B). The increment of a slot whose
 *  rate is the difference of large terms (a fast equilibrium) has no digits
 *  beyond their rounding: the error control asks no more of it. With
 *  `gained`, a reversible pair's terms are those of the form its net rate
 *  is taken from (pairNet), for a step that solves for the pair together
 *  with the rest: that elimination keeps every number a sum of terms of
 *  one sign, while the pair's part solved apart carries the rounding of
 *  the pair's terms, of the concentrations' size. */
Column grossRates(const Kinetics& q, const PackedState& y, const PackedReacted* gained = nullptr) {
    const double k1 = q.k1, k2 = q.k2, k3 = q.k3;
    Column g{};
    // a pair's terms as its net rate was taken (see pairNet)
    double carried = 0;
    if (gained) pairNet(q, y, gained, carried);
    switch (q.model) {
    case 7: {
        const double r1 = std::fabs(k1 * model7A(y) * model7B(y)), r2 = std::fabs(k2 * model7A(y) * y[3]);
        g = {0, y[0] > 0 ? r1 + r2 : r1, r2, r1 + r2, r2, r1};
        break;
    }
    case 9: {
        const double r1 = std::fabs(k1 * y[1] * y[2]), r2 = std::fabs(k2 * y[3]);
        g = {0, r1, r1, r1 + r2, r2, 0};
        break;
    }
    case 10: {
        const double on = std::fabs(k1 * y[1] * y[2]), off = std::fabs(k2 * y[3]), r3 = std::fabs(k3 * y[3]);
        const double pair = gained ? carried : on + off;
        g = {0, pair + r3, pair, pair + r3, r3, 0};
        break;
    }
    case 13: {
        const double r1 = std::fabs(k1 * y[1] * y[2]), pair = gained ? carried : std::fabs(k2 * y[3]) + std::fabs(k3 * y[4]);
        g = {0, r1, r1, r1 + pair, pair, 0};
        break;
    }
    case 14: {
        const double r1 = std::fabs(k1 * y[1]), pair = gained ? carried : std::fabs(k2 * y[2]) + std::fabs(k3 * y[3]);
        g = {0, r1, r1 + pair, pair, 0, 0};
        break;
    }
    case 15: {
        const double pair = gained ? carried : std::fabs(k1 * y[1]) + std::fabs(k2 * y[2]), r3 = std::fabs(k3 * y[2]);
        g = {0, pair, pair + r3, r3, 0, 0};
        break;
    }
    case 18: {
        const double pair = gained ? carried : std::fabs(k1 * y[1] * y[2]) + std::fabs(k2 * y[3]), r3 = std::fabs(k3 * y[3]);
        g = {0, pair, pair, pair + r3, r3, 0};
        break;
    }
    default:
        break;
    }
    return g;
}

/** The matrix I - h J of one step, J the Jacobian at the step's start, and
 *  its solution of (I - h J) x = b.
 *
 *  With a fast reversible reaction, h J holds entries near 1e20 whose
 *  balance is of order 1: an elimination that subtracts them keeps no digit
 *  of the slow motion. All models but 7 have a form without such
 *  subtraction. Where two species change together (A and B in 9, 13 and
 *  18; E against ES in 10) the increments of the pair are equal (opposite),
 *  since their rates are the same number, and the system shrinks to three
 *  unknowns whose Jacobian has no negative entry off its diagonal and whose
 *  columns each sum to zero (mass is conserved). I - h J is then an
 *  M-matrix whose columns sum to 1, and Gaussian elimination can take each
 *  pivot as 1 plus the magnitudes below it instead of by subtraction
 *  (Grassmann, Taksar and Heyman): every number stays a sum of terms of one
 *  sign. Model 7 (A takes part in both reactions) has no such form and no
 *  fast pair either; it is eliminated with partial pivoting. */
class StepMatrix {
public:
    /** y, f: the state and its rates at the step's start; H: the step. */
    StepMatrix(const Kinetics& q, const PackedState& y, const PackedState& f, double H) : q_(q) {
        const double k1 = q.k1, k2 = q.k2, k3 = q.k3;
        auto pos = [](double v) { return v > 0 ? v : 0.0; };  // a Jacobian off zero by rounding
        switch (q.model) {
        case 7: {  // unknowns s, u, C; P moves as u does (see Solve)
            full_ = true;
            const double A = model7A(y), B = model7B(y), C = y[3];
            if (y[0] > 0) {  // s = A, B = s + u
                j_[0][0] = -k1 * (A + B) - k2 * C;
                j_[0][1] = -k1 * A;
                j_[0][2] = -k2 * A;
                j_[1][0] = k2 * C;
                j_[1][2] = k2 * A;
                j_[2][0] = k1 * (A + B) - k2 * C;
                j_[2][1] = k1 * A;
                j_[2][2] = -k2 * A;
            } else {  // s = B, A = s - u
                j_[0][0] = -k1 * (A + B);
                j_[0][1] = k1 * B;
                j_[1][0] = k2 * C;
                j_[1][1] = -k2 * C;
                j_[1][2] = k2 * A;
                j_[2][0] = k1 * (A + B) - k2 * C;
                j_[2][1] = -k1 * B + k2 * C;
                j_[2][2] = -k2 * A;
            }
            break;
        }
        case 9:  // unknowns A (= B), C, P
            j_[1][0] = k1 * pos(y[1] + y[2]);
            j_[2][1] = k2;
            break;
        case 13:
            j_[1][0] = k1 * pos(y[1] + y[2]);
            j_[2][1] = k2;
            j_[1][2] = k3;
            break;
        case 18:
            j_[1][0] = k1 * pos(y[1] + y[2]);
            j_[0][1] = k2;
            j_[2][1] = k3;
            break;
        case 10:  // unknowns S, ES (= -E), P
            j_[1][0] = k1 * pos(y[1]);
            j_[0][1] = k2 + k1 * pos(y[2]);
            j_[2][1] = k3;
            break;
        case 14:  // A, C, P
            j_[1][0] = k1;
            j_[2][1] = k2;
            j_[1][2] = k3;
            break;
        case 15:
            j_[1][0] = k1;
            j_[0][1] = k2;
            j_[2][1] = k3;
            break;
        default:
            break;
        }
        if (!full_) {
            // The unknown that takes up what the three conserve (see Solve):
            // one whose digits the rounding of the others cannot reach, in
            // its concentration nor in its increment over the step (a
            // conversion summed from increments of 1e-12 beside an exchange
            // of 0.5 would lose its fourth digit); the one whose smaller of
            // the two is largest. It holds for the whole step, so that every
            // column of the step is the same function of its step length.
            // An unknown that moves two species is as small as the smaller.
            auto least = [](double a, double b) { return std::min(std::fabs(a), std::fabs(b)); };
            const std::array<double, 3> size = q.model == 10 ? std::array<double, 3>{y[2], least(y[3], y[1]), y[4]}
                                               : q.m == 4    ? std::array<double, 3>{least(y[1], y[2]), y[3], y[4]}
                                                             : std::array<double, 3>{y[1], y[2], y[3]};
            const std::array<double, 3> rate = q.model == 10 ? std::array<double, 3>{f[2], f[3], f[4]}
                                               : q.m == 4    ? std::array<double, 3>{f[1], f[3], f[4]}
                                                             : std::array<double, 3>{f[1], f[2], f[3]};
            double best = -1;
            for (int i = 0; i < 3; ++i) {
                const auto u = static_cast<std::size_t>(i);
                const double reach = std::min(std::fabs(size[u]), std::fabs(rate[u]) * H);
                if (reach > best) {
                    best = reach;
                    keep_ = i;
                }
            }
        }
    }

    /** The sum of the reversible pair's rates per concentration, forward
     *  and back. */
    double PairStiffness() const {
        const int from = q_.model == 13 || q_.model == 14 ? 1 : 0;
        return j_[from + 1][from] + j_[from][from + 1];
    }

    /** Factors I - h J. */
    void Factor(double h) { full_ ? factorPivoting(h) : factorBalanced(h); }

    /** b (slots 1..m) becomes the solution x; with `pair`, of b plus the
     *  reversible pair's part of the rates (see rates), c (e_to - e_from)
     *  in the unknowns, to = from + 1. Its elimination would take c (1 + l)
     *  with l = -h k / (1 + h k), which keeps no digit of 1 / (1 + h k) once
     *  h k passes 1e16; 1 + l is taken from the column's sums instead. */
    void Solve(PackedState& b, const PackedState* pair = nullptr) const {
        std::array<double, 4> x = unknowns(b);
        for (int i = 1; i < n_; ++i)
            for (int k = 0; k < i; ++k) x[i] -= l_[i][k] * x[k];
        if (pair && !full_) {
            const std::array<double, 4> p = unknowns(*pair);
            const int from = q_.model == 13 || q_.model == 14 ? 1 : 0;
            std::array<double, 4> y{};  // its rows above from are zero
            y[from] = p[from];
            y[from + 1] = p[from + 1] * onePlusL_[from];
            for (int i = from + 2; i < n_; ++i)
                for (int k = from; k < i; ++k) y[i] -= l_[i][k] * y[k];
            for (int i = 0; i < n_; ++i) x[i] += y[i];
        }
        for (int k = n_ - 1; k >= 0; --k) {
            for (int j = k + 1; j < n_; ++j) x[k] -= u_[k][j] * x[j];
            x[k] /= d_[k];
        }
        // The increments conserve the sum of the three unknowns. A rate near
        // a fast equilibrium is the difference of large terms, and the
        // rounding of its difference with a slow rate (1e-16 of the large
        // ones) would otherwise move that sum step by step: one unknown,
        // whose digits that rounding cannot reach, takes the rest.
        if (!full_) {
            double rest = 0;
            for (int i = 0; i < 3; ++i)
                if (i != keep_) rest += x[static_cast<std::size_t>(i)];
            x[static_cast<std::size_t>(keep_)] = -rest;
        }
        switch (q_.model) {
        // P's row is u's but for its diagonal, 1 where u's is 1 + h k2 C:
        // eliminated beside it, P's increment would be the difference of
        // the two rows, which keeps nothing of that 1 once h k2 C passes
        // 1e16 (a feed of C of 1e38 left P at 0 while A went to it)
        case 7: b = {b[0], x[0], x[1], x[2], x[1]}; break;
        case 9: case 13: case 18: b = {0, x[0], x[0], x[1], x[2]}; break;
        case 10: b = {0, -x[1], x[0], x[1], x[2]}; break;
        default: b = {0, x[0], x[1], x[2], 0}; break;
        }
    }

private:
    /** The unknowns' slots of b. */
    std::array<double, 4> unknowns(const PackedState& b) const {
        switch (q_.model) {
        case 7: return {b[perm_[0] + 1], b[perm_[1] + 1], b[perm_[2] + 1], 0};
        case 9: case 13: case 18: return {b[1], b[3], b[4], 0};
        case 10: return {b[2], b[3], b[4], 0};
        default: return {b[1], b[2], b[3], 0};
        }
    }

    /** Off-diagonal entries -h J (none positive) with the columns' excess of
     *  1: the pivots are sums, never differences. */
    void factorBalanced(double h) {
        std::array<std::array<double, 4>, 4> o{};
        std::array<double, 4> e{1, 1, 1, 1};
        for (int i = 0; i < n_; ++i)
            for (int j = 0; j < n_; ++j)
                if (i != j) o[i][j] = -h * j_[i][j];
        for (int k = 0; k < n_; ++k) {
            double d = e[k];
            for (int i = k + 1; i < n_; ++i) d -= o[i][k];
            d_[k] = d;
            for (int i = k + 1; i < n_; ++i) l_[i][k] = o[i][k] / d;
            // 1 + l of the row below: the column's excess and its other
            // entries, all of one sign
            double next = e[k];
            for (int i = k + 2; i < n_; ++i) next -= o[i][k];
            onePlusL_[k] = next / d;
            for (int j = k + 1; j < n_; ++j) {
                u_[k][j] = o[k][j];
                e[j] -= e[k] * o[k][j] / d;
                for (int i = k + 1; i < n_; ++i)
                    if (i != j) o[i][j] -= l_[i][k] * o[k][j];
            }
        }
    }

    void factorPivoting(double h) {
        std::array<std::array<double, 4>, 4> a{};
        for (int i = 0; i < n_; ++i) {
            for (int j = 0; j < n_; ++j) a[i][j] = -h * j_[i][j];
            a[i][i] += 1;
            perm_[i] = i;
        }
        for (int k = 0; k < n_; ++k) {
            int p = k;
            for (int i = k + 1; i < n_; ++i)
                if (std::fabs(a[i][k]) > std::fabs(a[p][k])) p = i;
            std::swap(a[k], a[p]);
            std::swap(perm_[k], perm_[p]);
            for (int i = 0; i < k; ++i) std::swap(l_[k][i], l_[p][i]);
            d_[k] = a[k][k];
            for (int j = k + 1; j < n_; ++j) u_[k][j] = a[k][j];
            for (int i = k + 1; i < n_; ++i) {
                l_[i][k] = a[i][k] / a[k][k];
                for (int j = k + 1; j < n_; ++j) a[i][j] -= l_[i][k] * a[k][j];
            }
        }
    }

    const Kinetics& q_;
    int n_ = 3;
    bool full_ = false;
    int keep_ = 0;
    std::array<std::array<double, 4>, 4> j_{}, l_{}, u_{};
    std::array<double, 4> d_{}, onePlusL_{};
    std::array<int, 4> perm_{0, 1, 2, 3};
};

/** A value below the smallest normal double counts as 0: a species that has
 *  died away would otherwise creep on in subnormal steps, and every
 *  operation on a subnormal costs many times a normal one. */
double normalOrZero(double v) { return std::fabs(v) < std::numeric_limits<double>::min() ? 0.0 : v; }

/** Work of the tableau up to column j: the Jacobian, and per column its
 *  factorisation and its steps. */
double workOf(int j) {
    double w = 1;
    for (int i = 1; i <= j; ++i) w += kSteps[static_cast<std::size_t>(i)] + 1;
    return w;
}

/** The column count a tolerance asks for (Hairer and Wanner's rule for
 *  SEULEX): the count a course starts with, and the fewest it goes on with.
 *  Near a fast equilibrium the errors of the lower columns no longer fall
 *  with the power of the step the order control assumes but about in
 *  proportion to it; judged by them, the control would settle at a column
 *  below this and at steps a thousand times shorter than the higher columns
 *  take (a fast reaction of 1e4 beside a slow one: thousands of steps for a
 *  course that takes a hundred). */
int leastColumns(double tolerance) {
    return std::clamp(static_cast<int>(-std::log10(tolerance) * 0.6 + 1.5), 3, kMaxColumns - 1);
}

/** The slot of what has reacted that a tableau slot moves: model 7's s is A
 *  or B as slot 0 says, u moves as P does (both by the second reaction
 *  alone), slot 5 is B's change. */
std::size_t reactedSlot(const Kinetics& q, const PackedState& y0, int i) {
    if (q.model != 7) return static_cast<std::size_t>(i);
    switch (i) {
    case 1: return y0[0] > 0 ? 1 : 2;
    case 2: return 4;
    case 5: return 2;
    default: return static_cast<std::size_t>(i);
    }
}

/** How far the extrapolated columns' rounding reaches, relative to the
 *  terms of a slot's rate over the step: a change judged against itself is
 *  asked for no more digits than those terms leave it. */
constexpr double kColumnRounding = 512 * std::numeric_limits<double>::epsilon();

/** The one switch of a fast reversible pair: a step this many times the
 *  pair's time scale solves for the pair's net rate as a right-hand side of
 *  its own, apart from the other reactions' (see rates and
 *  StepMatrix::Solve). The one elimination keeps no digit of 1 / (1 + h k)
 *  from about 1e16 on, and a slow rate beside the settled pair's net one
 *  loses its digits to the size of the pair's terms. Below 1e10 the one
 *  right-hand side keeps the digits the courses and searches need, also
 *  where the step's increments outgrow the concentrations (a partner 1e15
 *  times the other, a product fed at 0), and the pair's net rate there
 *  keeps those of what each side has gained (pairNet), which the part
 *  solved apart, from the concentrations, does not. */
constexpr double kStiffPair = 1e10;

/** Model 7: B's change over one linearly implicit substep of length h from
 *  (A, B, C), the Jacobian at y0 and x the substep's increments, as
 *  -h k1 B A' with A' (about A at the substep's end) the sum r of its terms.
 *  Where A goes nearly all at once (A + C => P at k2 C = 3e33), A' is far
 *  below the rounding of A and of its increment, and that sum keeps none of
 *  its digits: A' then comes from A's own row of the linear system, solved
 *  for it together with B's, as a quotient of terms of one sign. */
double model7BChange(const Kinetics& q, const PackedState& y0, double A, double B, double C, const PackedState& x,
                     double h, double r) {
    const double A0 = model7A(y0), B0 = model7B(y0), C0 = y0[3], k1 = q.k1, k2 = q.k2;
    const double lifted = h * k2 * A * (B * C0 - C * B0), taken = -h * k2 * A0 * B0 * x[3];
    const double den = 1 + h * k1 * (A0 + B0) + h * k2 * C0 * (1 + h * k1 * A0);
    const double quotient = -h * k1 * ((A * B + lifted) + taken) / den;
    if (A > 0 && B > 0 && lifted >= 0 && taken >= 0 && std::isfinite(quotient)) return quotient;
    return -h * r;
}

/** Terms of the Taylor series of a course kept at each end of a step. */
constexpr int kTaylorTerms = 9;
using Taylor = std::array<PackedState, kTaylorTerms + 1>;

/** A Taylor coefficient and the sum of the magnitudes of the terms it was
 *  formed of, which bounds its rounding. */
struct Bounded {
    double v = 0, m = 0;
    friend Bounded operator+(Bounded a, Bounded b) { return {a.v + b.v, a.m + b.m}; }
    friend Bounded operator-(Bounded a, Bounded b) { return {a.v - b.v, a.m + b.m}; }
    friend Bounded operator*(double k, Bounded a) { return {k * a.v, std::fabs(k) * a.m}; }
};

/** The Taylor coefficients y^(l) / l! (l = 0..kTaylorTerms) of the course
 *  through the concentrations c (the packed slots, not the state the steps
 *  take), from the rate law by the recursion of Taylor arithmetic: each
 *  rate is a sum of constants times a concentration or a product of two,
 *  and the coefficient k of a product is the Cauchy sum of the factors'.
 *  size: the magnitudes of the terms each coefficient was formed of. */
Taylor taylorOf(const Kinetics& q, const PackedState& c, Taylor& size) {
    Taylor x{};
    x[0] = c;
    size = {};
    for (std::size_t i = 1; i <= 4; ++i) size[0][i] = std::fabs(c[i]);
    const double k1 = q.k1, k2 = q.k2, k3 = q.k3;
    for (int k = 0; k < kTaylorTerms; ++k) {
        const auto K = static_cast<std::size_t>(k);
        auto y = [&](std::size_t i) { return Bounded{x[K][i], size[K][i]}; };
        auto product = [&](std::size_t i, std::size_t j) {
            Bounded sum;
            for (std::size_t r = 0; r <= K; ++r) {
                sum.v += x[r][i] * x[K - r][j];
                sum.m += size[r][i] * size[K - r][j];
            }
            return sum;
        };
        std::array<Bounded, 5> f{};
        switch (q.model) {
        case 7: {  // A + B => C; A + C => P
            const Bounded r1 = k1 * product(1, 2), r2 = k2 * product(1, 3);
            f = {Bounded{}, Bounded{} - r1 - r2, Bounded{} - r1, r1 - r2, r2};
            break;
        }
        case 9: {  // A + B => C => P
            const Bounded r1 = k1 * product(1, 2), r2 = k2 * y(3);
            f = {Bounded{}, Bounded{} - r1, Bounded{} - r1, r1 - r2, r2};
            break;
        }
        case 10: {  // E + S <=> ES => P + E
            const Bounded bound = k1 * product(1, 2) - k2 * y(3), r3 = k3 * y(3);
            f = {Bounded{}, r3 - bound, Bounded{} - bound, bound - r3, r3};
            break;
        }
        case 13: {  // A + B => C <=> P
            const Bounded r1 = k1 * product(1, 2), net = k2 * y(3) - k3 * y(4);
            f = {Bounded{}, Bounded{} - r1, Bounded{} - r1, r1 - net, net};
            break;
        }
        case 14: {  // A => C <=> P
            const Bounded r1 = k1 * y(1), net = k2 * y(2) - k3 * y(3);
            f = {Bounded{}, Bounded{} - r1, r1 - net, net, Bounded{}};
            break;
        }
        case 15: {  // A <=> C => P
            const Bounded net = k1 * y(1) - k2 * y(2), r3 = k3 * y(2);
            f = {Bounded{}, Bounded{} - net, net - r3, r3, Bounded{}};
            break;
        }
        case 18: {  // A + B <=> C => P
            const Bounded net = k1 * product(1, 2) - k2 * y(3), r3 = k3 * y(3);
            f = {Bounded{}, Bounded{} - net, Bounded{} - net, net - r3, r3};
            break;
        }
        default:
            break;
        }
        for (std::size_t i = 1; i <= 4; ++i) {
            x[K + 1][i] = f[i].v / (k + 1);
            size[K + 1][i] = f[i].m / (k + 1);
        }
    }
    return x;
}

/** The rounding of a sum, relative to the magnitudes of its terms, as far
 *  as the Taylor coefficients and the polynomial of a step carry it. */
constexpr double kTermRounding = 4 * std::numeric_limits<double>::epsilon();

/** The share of the tolerance a step of a course through given times may
 *  make where it goes on past them. */
constexpr double kPastTimes = 0.1;

/** x to the power n >= 0, by products. */
double powerOf(double x, int n) {
    double p = 1;
    for (int k = 0; k < n; ++k) p *= x;
    return p;
}

/** The fractions of a step at which the rounding of its polynomial is
 *  foreseen before the step is taken (StepExtension::Reach). */
constexpr std::array<double, 3> kReadFractions{0.25, 0.5, 0.75};

/** The course inside a step: the polynomial of the step's fraction theta
 *  that has the Taylor coefficients of the course at both ends (Hermite's
 *  interpolation at two points), the change from the step's start. One
 *  with a term less at each end tells its error; a time where that is more
 *  than a concentration may have is reached by a step of its own.
 *
 *  The polynomial is taken as a weighted mean of the Taylor polynomials of
 *  the two ends (two-point Taylor interpolation): with x = theta, y = 1 - x,
 *    p(x) = y^(n+1) sum_k C(n+k, k) x^k S_(n-k)(x)
 *         + x^(n+1) sum_k C(n+k, k) y^k E_(n-k)(x - 1),
 *  S_j and E_j the Taylor polynomials of the start and the end cut at
 *  degree j. The weights are positive and add up to 1 inside the step, so
 *  the value keeps the rounding of the Taylor terms themselves; the power
 *  form of the same polynomial adds and subtracts its coefficients with
 *  weights up to C(2n, n). Gathered by Taylor term, p(x) = sum_l s_l u_l(x)
 *  + e_l v_l(x): the weights u, v of a fraction serve every species. */
class StepExtension {
public:
    /** The step of length H from the concentrations at its start (their
     *  Taylor coefficients `start`) to those at its end (`end`). */
    StepExtension(const Taylor& start, const Taylor& startSize, const Taylor& end, const Taylor& endSize, double H, int m)
        : m_(m), start_(start[0]), end_(end[0]) {
        double scale = 1;
        for (std::size_t l = 1; l <= kTaylorTerms; ++l) {
            scale *= H;
            for (std::size_t i = 1; i <= 4; ++i) {
                s_[l][i] = start[l][i] * scale;
                e_[l][i] = end[l][i] * scale;
                sizeS_[l][i] = startSize[l][i] * scale;
                sizeE_[l][i] = endSize[l][i] * scale;
            }
        }
        for (std::size_t i = 1; i <= 4; ++i) {
            e_[0][i] = end[0][i] - start[0][i];
            sizeE_[0][i] = std::fabs(end[0][i]) + std::fabs(start[0][i]);
        }
    }

    /** How long a step from the concentrations c may be (at most `longest`)
     *  for the times inside it to keep their digits through its polynomial,
     *  as far as a step whose end is like its start tells, with a factor 2
     *  for an end whose terms are larger: the polynomial carries the
     *  rounding of the terms of the course's Taylor series at the ends
     *  (`size`: their magnitudes at c) and, by the end's terms, the error of
     *  the step's end state, which the steps past the times hold to
     *  kPastTimes of the tolerance; the start's terms are those of the
     *  course through the very state the times are read from, and carry
     *  their rounding alone. Where the course moves far faster than over the
     *  step (a settled fast pair, a stiff decay), the terms grow as the
     *  power of the step times the fast rate while the concentrations stay:
     *  the end's Taylor series, read back towards the start, multiplies its
     *  error by about e to the power of that product, and the step's
     *  polynomial keeps none of the digits. 0 where not even `shortest` is
     *  left. The length is the root of that bound's polynomial in it, to its
     *  last bits: it moves as smoothly as the course with the constants, and
     *  so do the steps it shortens (a fit's columns, differences of two
     *  courses a derivative's step apart, carry no jump of the steps). */
    static double Reach(const Taylor& size, const PackedState& c, int m, double shortest, double longest, double tolerance,
                        double floor) {
        // the bound at the fractions of the step as a polynomial in its
        // length: the weights of the start's terms and of the end's
        static const auto weights = [] {
            std::array<std::array<std::array<double, 2>, kTaylorTerms + 1>, kReadFractions.size()> w{};
            for (std::size_t k = 0; k < kReadFractions.size(); ++k) {
                const Weights u = weightsAt(kTaylorTerms, kReadFractions[k]);
                for (std::size_t l = 0; l <= kTaylorTerms; ++l) {
                    w[k][l][0] = l > 0 ? u.start[l] : 0;
                    w[k][l][1] = std::fabs(u.end[l]);
                }
            }
            return w;
        }();
        const double spread = spreadOf(tolerance);
        double reach = longest;
        for (const auto& w : weights) {
            for (std::size_t i = 1; i <= static_cast<std::size_t>(m); ++i) {
                // bound(x) - allowed: increasing and convex in x >= 0
                std::array<double, kTaylorTerms + 1> a{};
                a[0] = 2 * spread * w[0][1] * 2 * std::fabs(c[i]) - (floor + tolerance * std::fabs(c[i]));
                for (std::size_t l = 1; l <= kTaylorTerms; ++l)
                    a[l] = 2 * (kTermRounding * w[l][0] + spread * w[l][1]) * size[l][i];
                auto at = [&a](double x, double& slope) {
                    double v = 0;
                    slope = 0;
                    for (int l = kTaylorTerms; l >= 0; --l) {
                        slope = slope * x + v;
                        v = v * x + a[static_cast<std::size_t>(l)];
                    }
                    return v;
                };
                double slope = 0;
                if (!(at(shortest, slope) <= 0)) return 0;
                if (!(at(reach, slope) > 0)) continue;
                // Newton's steps from above, each a bound of the root, until
                // they move no more; from within a factor 2 of it
                while (at(reach / 2, slope) > 0) reach /= 2;
                for (int k = 0; k < 200; ++k) {
                    const double v = at(reach, slope), x = reach - v / slope;
                    if (!(x < reach) || !(v > 0)) break;
                    reach = x;
                }
            }
        }
        return reach;
    }

    /** The change from the step's start at the fraction theta of the step,
     *  or false where its error is above `tolerance` of the concentration
     *  (floor: below it a concentration keeps only its size). */
    bool Change(double theta, double tolerance, double floor, PackedState& d) const {
        const Weights full = weightsAt(kTaylorTerms, theta), lower = weightsAt(kTaylorTerms - 1, theta);
        const double spread = spreadOf(tolerance);
        d = {};
        for (std::size_t i = 1; i <= static_cast<std::size_t>(m_); ++i) {
            double low = 0, started = 0, ended = 0;
            for (std::size_t l = 0; l <= kTaylorTerms; ++l) {
                d[i] += full.start[l] * s_[l][i] + full.end[l] * e_[l][i];
                low += lower.start[l] * s_[l][i] + lower.end[l] * e_[l][i];
                started += full.start[l] * sizeS_[l][i];
                ended += std::fabs(full.end[l]) * sizeE_[l][i];
            }
            // judged by the value, or by the larger end where that is less:
            // a polynomial far off may be far off in its own size, too
            const double v = start_[i] + d[i], size = std::min(v, std::max(start_[i], end_[i]));
            // what the terms each Taylor coefficient and the polynomial are
            // formed of carry into it, too: their rounding, and the error of
            // the end state the end's terms are taken at. Those of a step far
            // longer than the course's time scales cancel to nothing (A + B
            // => C => P with k2 2E-05 over a step of 1E+08 s), and those of a
            // fast pair beside a small concentration leave it few digits (E
            // of the enzyme at 1E-03 beside its complex at 0.5)
            const double error = std::fabs(d[i] - low) + kTermRounding * started + spread * ended;
            if (!(v >= 0 && error <= floor + tolerance * size)) return false;
        }
        return true;
    }

private:
    /** What a Taylor term of a step's end carries into the polynomial,
     *  relative to the magnitudes it is formed of: its rounding, and the
     *  error of the end state, which a step past the times holds to
     *  kPastTimes of the tolerance (a term of the start carries its
     *  rounding alone: the times are read from that very state). */
    static double spreadOf(double tolerance) { return kTermRounding + kPastTimes * tolerance; }

    /** The weights u (start) and v (end) of the Taylor terms of the two
     *  ends at the fraction x, for terms up to degree n (the higher ones
     *  0): u_l = y^(n+1) x^l B_(n-l)(x), v_l = x^(n+1) (-y)^l B_(n-l)(y),
     *  B_j(z) = sum_(k <= j) C(n+k, k) z^k. */
    struct Weights {
        std::array<double, kTaylorTerms + 1> start{}, end{};
    };
    static Weights weightsAt(int n, double x) {
        const double y = 1 - x;
        std::array<double, kTaylorTerms + 1> bx{}, by{};
        double binomial = 1, xk = 1, yk = 1, sumX = 0, sumY = 0;
        for (int k = 0; k <= n; ++k) {
            sumX += binomial * xk;
            sumY += binomial * yk;
            bx[static_cast<std::size_t>(k)] = sumX;
            by[static_cast<std::size_t>(k)] = sumY;
            binomial = binomial * (n + k + 1) / (k + 1);
            xk *= x;
            yk *= y;
        }
        Weights w;
        double fromStart = powerOf(y, n + 1), fromEnd = powerOf(x, n + 1);
        for (int l = 0; l <= n; ++l) {
            const auto j = static_cast<std::size_t>(n - l);
            w.start[static_cast<std::size_t>(l)] = fromStart * bx[j];
            w.end[static_cast<std::size_t>(l)] = fromEnd * by[j];
            fromStart *= x;
            fromEnd *= -y;
        }
        return w;
    }

    int m_ = 0;
    PackedState start_{}, end_{};
    // the Taylor terms of the two ends in the step's fraction (the end's
    // term 0: the change over the step), and the magnitudes they are formed of
    Taylor s_{}, e_{}, sizeS_{}, sizeE_{};
};

/** How a step ended: accepted with the new state, or not; with the step and
 *  column count to try next. */
struct StepOutcome {
    bool accepted = false;
    PackedState y{};
    PackedState change{};  // y - y0 with its own digits
    double h = 0;
    int columns = 0;
};

/** One step of length H from y0 (f0 its rates) with `columns` columns in
 *  view: the tableau grows column by column until its error estimate meets
 *  the tolerance at one of columns - 1 .. columns + 1, or shows it will not;
 *  `fromBelow`: at the first column that meets it (a step shorter than the
 *  control asked for, to a time that was asked for, needs fewer).
 *  `twoBelow`: below `columns` only where two columns in a row meet it.
 *  The step and column count to go on with follow the work per unit of time
 *  of the columns computed (the order control of Deuflhard, as Hairer and
 *  Wanner's SEULEX has it). `grow`: false after a rejected step. */
StepOutcome extrapolatedStep(const Kinetics& q, const PackedState& y0, const PackedState& f0, double H,
                             int columns, double tolerance, bool grow, const PackedReacted& reacted, bool fromBelow = false,
                             bool twoBelow = false) {
    const int m = q.m;
    // model 7 carries B's change in slot 5 of the tableau: from s and u it
    // would be the difference of what A lost and u gained, which a fast
    // second reaction makes far larger than it
    const int slots = q.model == 7 ? 5 : m;
    StepMatrix matrix(q, y0, f0, H);
    // a reversible pair's part and the rest's, solved for apart (see rates)
    // where the step is that much longer than the pair's time scale that a
    // slow rate beside its net one, or 1 / (1 + h k) beside 1, loses digits
    const bool pair = hasPair(q.model) && H * matrix.PairStiffness() > kStiffPair;
    const Column gross = grossRates(q, y0, hasPair(q.model) && !pair ? &reacted : nullptr);
    // model 7: the first reaction's rate k1 A B by s and u, at the step's start
    double r1s = 0, r1u = 0;
    if (q.model == 7) {
        const double A = model7A(y0), B = model7B(y0);
        r1s = q.k1 * (A + B);
        r1u = y0[0] > 0 ? q.k1 * A : -q.k1 * B;
    }
    // (its net rate then from the concentrations: the part solved apart
    // carries the rounding of the pair's terms whatever form it takes, and
    // a form of the gains would only set it off the state the steps hold)
    PackedState pair0{}, rest0{};
    if (pair) rates(q, y0, nullptr, pair0, &rest0);
    // what has reacted up to a substep, where a pair's net rate is taken
    // from it (see pairNet); its peak counts the substep's own sum, as
    // PackedReacted::Add does. Past the peak before the step a gain has grown
    // by the step's own change alone, so that part of the peak only picks
    // between forms whose roundings differ by that change's: a matter of the
    // net rate's last places, which moves the steps but not the digits a
    // course keeps (over 3000 draws of the pairs, with feeds at their
    // equilibrium or not and courses up to 1000 times their slowest time
    // scale, the old peak alone left as many courses nearer the exact one as
    // farther from it)
    const bool gains = !pair && hasPair(q.model);
    PackedReacted gained = reacted;
    std::array<Column, kMaxColumns> row{}, previous{};
    std::array<double, kMaxColumns + 2> hOpt{}, work{};
    StepOutcome out;
    if (fromBelow) columns = 3;
    // a step that may end at its first column meeting the tolerance ends
    // only where the column before met it too: two columns of a stiff
    // species may agree by chance before they settle (c(S) of the enzyme
    // beside its bound complex, 6.8E-09 of itself off where columns 5 and
    // 6 agreed to 3E-12). So does a step of a course through given times
    // that ends below the column count asked for, free of them or at one
    // (`twoBelow`; free E of the enzyme, 1.6E-10 of itself off at a time of
    // its value table where S runs out): its end carries into the times read off its polynomial,
    // or into those of the steps after it (C of A + B <=> C => P at its
    // standard constants over a step of 14 s, 1.3E-12 of itself off where
    // the last two columns agreed to 1E-13 of it; c(E) of the enzyme at its
    // standard constants over 1000 s, 2.5E-12 of itself off at t = 360).
    double before = std::numeric_limits<double>::infinity();
    const int last = fromBelow ? kMaxColumns : std::min(columns + 1, kMaxColumns);
    int j = 1;
    auto reject = [&](double h, int c) {
        out.accepted = false;
        out.h = h;
        out.columns = std::clamp(c, 3, kMaxColumns - 1);
        return out;
    };
    for (; j <= last; ++j) {
        // the column's increment over the step, not its state: its rounding
        // then scales with what changes, and the extrapolation of a species
        // that hardly moves adds none of its own
        const int steps = kSteps[static_cast<std::size_t>(j)];
        const double h = H / steps;
        matrix.Factor(h);
        PackedState y = y0, f = pair ? pair0 : f0, g = rest0;
        Column d{};
        for (int s = 0; s < steps; ++s) {
            if (s > 0) {
                if (gains)
                    for (int i = 1; i <= m; ++i) {
                        gained.sum[i] = reacted.sum[i] + d[i];
                        gained.peak[i] = std::max(reacted.peak[i], std::fabs(gained.sum[i]));
                    }
                rates(q, y, gains ? &gained : nullptr, f, pair ? &g : nullptr);
            }
            const double A = q.model == 7 ? model7A(y) : 0, B = q.model == 7 ? model7B(y) : 0, C = y[3];
            const double r1 = q.k1 * A * B;
            if (pair) {
                for (int i = 1; i <= m; ++i) {
                    f[i] *= h;
                    g[i] *= h;
                }
                matrix.Solve(g, &f);
                f = g;
            } else {
                for (int i = 1; i <= m; ++i) f[i] *= h;
                matrix.Solve(f);
            }
            for (int i = 1; i <= m; ++i) {
                d[i] += f[i];
                y[i] = y0[i] + d[i];
            }
            // B's change as the linearly implicit step of B' = -k1 A B takes it
            if (q.model == 7) d[5] += model7BChange(q, y0, A, B, C, f, h, r1 + r1s * f[1] + r1u * f[2]);
        }
        bool finite = true;
        for (int i = 1; i <= slots; ++i) finite = finite && std::isfinite(d[i]);
        if (!finite) return reject(H / 4, columns);
        row[0] = d;
        for (int l = 1; l < j; ++l) {
            const double ratio = static_cast<double>(steps) / kSteps[static_cast<std::size_t>(j - l)] - 1;
            for (int i = 1; i <= slots; ++i) row[l][i] = row[l - 1][i] + (row[l - 1][i] - previous[l - 1][i]) / ratio;
        }
        if (j >= 2) {
            // the difference of the two last entries estimates the error of
            // the lower one; each slot is judged by its own value, or by what
            // has reacted of it where that is less, as far as the rounding of
            // the terms of its rate lets a step carry that
            double err = 0;
            for (int i = 1; i <= slots; ++i) {
                const double v = std::fabs(i == 5 ? model7B(y0) + row[j - 1][5] : y0[i] + row[j - 1][i]);
                const std::size_t r = reactedSlot(q, y0, i);
                const double carried = std::min(v, std::max(reacted.peak[r], std::fabs(reacted.sum[r] + row[j - 1][i])));
                const double scale =
                    q.floor + std::max(tolerance * carried, kColumnRounding * std::min(v, H * gross[static_cast<std::size_t>(i)]));
                const double e = std::fabs(row[j - 1][i] - row[j - 2][i]) / scale;
                err = std::isnan(e) ? std::numeric_limits<double>::infinity() : std::max(err, e);
            }
            double fac = std::pow(err / 0.65, 1.0 / j) / 0.94;
            fac = std::clamp(fac, grow ? 0.25 : 1.0, 50.0);
            hOpt[j] = H / fac;
            work[j] = workOf(j) / hOpt[j];
            if (j >= columns - 1) {
                if (err <= 1 && (before <= 1 || (!fromBelow && j >= (twoBelow ? columns : columns - 1)))) break;
                before = err;
                if (j == last) return reject(hOpt[j], j == 2 ? columns : std::min(columns, j - 1));
            }
        }
        previous = row;
    }
    // accepted at column j (its highest entry)
    out.accepted = true;
    for (int i = 1; i <= m; ++i) {
        const double v = y0[i] + row[j - 1][i];
        // a rounding below zero is zero (model 7's u may be of either sign)
        out.y[i] = v < 0 && !(q.model == 7 && i == 2) ? 0.0 : normalOrZero(v);
        out.change[i] = out.y[i] == 0 ? -y0[i] : row[j - 1][i];
    }
    if (q.model == 9 || q.model == 13 || q.model == 18) {
        // A and B change alike: the larger is the smaller plus the feeds'
        // difference, not a sum of increments that kept the rounding of a
        // peak far above both (a large feed of C splitting into A + B and
        // draining again would leave B - A with none of its digits)
        PackedState& y = out.y;
        if (y[1] <= y[2]) y[2] = y[1] - q.excessOfA;
        else y[1] = y[2] + q.excessOfA;
    }
    if (q.model == 10) {
        // E + S <=> ES takes E and S alike and ES => E + P gives E back:
        // E - S is the feeds' difference plus the product made. Fed alike
        // and bound at once (k1 c0 of 4E+24 per second), both fall to 1E-19
        // while the product made is 6E-23; the increments, of the feeds'
        // size, would round that difference away, and half of it is in E.
        // Not where the two terms nearly cancel (S used up by an enzyme
        // fed far below it): there each concentration's own steps are finer.
        PackedState& y = out.y;
        const double made = reacted.sum[4] + out.change[4], apart = q.excessOfA + made;
        if (std::fabs(apart) >= 0.5 * (std::fabs(q.excessOfA) + std::fabs(made))) {
            if (y[1] <= y[2]) y[2] = std::max(y[1] - apart, 0.0);
            else y[1] = std::max(y[2] + apart, 0.0);
        }
    }
    if (q.model == 7) {
        PackedState& y = out.y;
        PackedState& d = out.change;
        // s = B throughout where w >= 0; with a little more B (w < 0) while
        // s stays B, and where w takes at most half of B + C: then C
        // exceeds A by -w for good once B is gone, and u from its increments
        // would keep the rounding of the start in that small difference
        const bool sStaysB = y0[0] == 0 && y[2] < 0 && std::fabs(y[1] + y[3]) >= 2 * -q.excessOfA;
        if (q.excessOfA >= 0 || sStaysB) {
            y[2] = -(y[1] + y[3] + q.excessOfA);
            d[2] = -(d[1] + d[3]);
        }
        // A's change from those of s and u, as the step took them; B's from
        // its own column, also where s is B: the elimination's increment of
        // s keeps no loss of B below the rounding of what A gave to P
        const bool sWasA = y0[0] > 0;
        const double dA = sWasA ? d[1] : d[1] - d[2], dB = row[j - 1][5];
        d[1] = dA;
        d[2] = dB;
        // u crossed zero: s is now the other of A and B. Where that one has
        // fallen far below the old s, the difference keeps only its
        // rounding (A used up at once by C fed at 1.9E+31 beside B at 1E-12
        // came out as +-2E-28): none is left
        const bool sIsA = y[2] > 0;
        if (sIsA != sWasA) {
            const double s = normalOrZero(sIsA ? y[1] - y[2] : y[1] + y[2]);
            const double rounding = 4 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(y[1]), std::fabs(y[2]));
            y[1] = s <= rounding ? 0.0 : s;
        }
        y[0] = sIsA ? 1.0 : 0.0;
        // C - A is c(C,0) - c(A,0) plus twice what B lost, whatever the
        // second reaction does. Where A and C fall together far below their
        // feeds (fed alike at 1000, used up by A + C => P), C from its
        // increments keeps their rounding at the feeds' size in that small
        // difference, and A's decay at k2 C takes it up (t off by 8E-07 of
        // itself once 1E-09 of them is left): C is A plus that difference,
        // where neither sum cancels (A is s, or s - u with u below 0: a sum
        // of one sign either way) and u does not already hold it
        const double A = model7A(y);
        if (A > 0 && q.excessOfA < 0 && !sStaysB) {
            const double lostB = -(reacted.sum[2] + d[2]);
            const double apart = q.apartOfC + 2 * lostB;
            const double c = A + apart;
            if (std::fabs(apart) >= 0.5 * (std::fabs(q.apartOfC) + 2 * std::fabs(lostB)) &&
                c >= 0.5 * (A + std::fabs(apart)) && std::isfinite(c)) {
                d[3] += c - y[3];
                y[3] = c;
            }
        }
    }
    // the column count of least work per unit of time, one more where the
    // work still falls (its step from the last column's)
    int next = j;
    if (j <= columns) {
        if (j >= 3 && work[j - 1] < 0.8 * work[j]) next = j - 1;
        if (j >= 3 && work[j] < 0.9 * work[j - 1]) next = j + 1;
    } else {
        next = j - 1;
        if (j > 3 && work[j - 2] < 0.8 * work[j - 1]) next = j - 2;
        if (work[j] < 0.9 * work[next]) next = j;
    }
    next = std::clamp(next, leastColumns(tolerance), kMaxColumns - 1);
    const double h = next <= j ? hOpt[std::max(next, 2)] : hOpt[j] * workOf(next) / workOf(j);
    out.columns = next;
    out.h = grow ? h : std::min(h, H);
    return out;
}

/** The shortest step that still moves the time from t: a few units of its
 *  last place (a course far out in time, say at 1e16, steps by 2 at least). */
double leastStep(double t) {
    const double a = std::fabs(t);
    return 4 * (std::nextafter(a, std::numeric_limits<double>::infinity()) - a);
}

/** Model 20, A => P of order n: its exact course from (A, P) at the start.
 *  With z the time in units of A's own time scale, A = A0 (1 + (n - 1) z)^(-1/(n - 1)),
 *  and the converted part from expm1, so that neither loses digits when
 *  little has reacted or A is nearly gone; below the first order A is gone
 *  at z = 1 / (1 - n). The power of A0 is taken once for all times. */
class OrderNCourse {
public:
    OrderNCourse(double k, double n, const PackedState& y0) : k_(k), n_(n), y0_(y0) {
        if (n != 1 && y0[1] > 0) power_ = std::pow(y0[1], n - 1);
    }

    /** The state a time tau after the start; change: less the start state;
     *  power (when given): A^(n-1) there, A0^(n-1) / (1 + z) (NaN where that
     *  form leaves the double range), so that A's rate k A^n costs no power
     *  per time. */
    PackedState At(double tau, PackedState& change, double* power = nullptr) const {
        PackedState y = y0_;
        change = {};
        const double A = y0_[1], k = k_, n = n_;
        if (power) *power = n == 1 ? 1.0 : std::isfinite(power_) && power_ > 0 ? power_ : kNaN;
        if (!(A > 0) || !(tau > 0)) return y;
        double exponent;  // ln(A / A0)
        if (n == 1) {
            exponent = -k * tau;
        } else {
            double z = (n - 1) * k * tau * power_;
            if (std::isnan(z))  // a product of an overflow and an underflow: by its logarithm
                z = std::copysign(std::exp(std::log(std::fabs(n - 1)) + std::log(k) + std::log(tau) + (n - 1) * std::log(A)),
                                  n - 1);
            if (n < 1 && !(z > -1)) {
                y[1] = 0;
                y[2] = y0_[2] + A;
                change = {0, -A, A, 0, 0};
                return y;
            }
            // log1p where 1 + z would round away digits of z; from z = 1 on
            // the rounding of 1 + z moves the logarithm by less than a unit
            // of its last place, and log costs a fraction of log1p
            exponent = -(z >= 1 ? std::log(1 + z) : std::log1p(z)) / (n - 1);
            if (power && !(std::isfinite(z) && *power / (1 + z) > 0 && std::isfinite(*power / (1 + z)))) *power = kNaN;
            else if (power) *power /= 1 + z;
        }
        if (std::isnan(exponent)) raise(RunErrorCode::Overflow);
        // the converted part A0 (1 - A / A0): by expm1 where little has
        // reacted; where half or more has, 1 - A / A0 is exact to a unit of
        // its last place, and expm1 costs many times exp
        const double left = std::exp(exponent);
        const double converted = left <= 0.5 ? A * (1 - left) : -A * std::expm1(exponent);
        y[1] = normalOrZero(A * left);
        y[2] = fin(y0_[2] + converted);
        change = {0, y[1] == 0 ? -A : -converted, converted, 0, 0};
        return y;
    }

private:
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    double k_, n_;
    PackedState y0_;
    double power_ = 1;
};

/** a + b + c with the roundings of both sums carried: A - 2 B - C of model 7
 *  with A and C fed alike and B far below them (1000 - 6.4E-12 - 1000) to
 *  its last digit, not to the 1 % that 1000 - 6.4E-12 keeps; A's decay at
 *  k2 (C - A) turns such a percent into a third of c(A) a thousand seconds
 *  on. */
double sumOfThree(double a, double b, double c) {
    auto twoSum = [](double x, double y, double& low) {
        const double s = x + y, part = s - x;
        low = (x - (s - part)) + (y - part);
        return s;
    };
    double low1 = 0, low2 = 0;
    const double s = twoSum(twoSum(a, b, low1), c, low2);
    return s + (low1 + low2);
}

} // namespace

void PackedReacted::Add(const PackedState& d, int m) {
    for (std::size_t i = 1; i <= static_cast<std::size_t>(m); ++i) {
        sum[i] += d[i];
        peak[i] = std::max(peak[i], std::fabs(sum[i]));
    }
}

PackedCourse::PackedCourse(const Workspace& ws, const PackedState& y0, double t0, double tolerance)
    : model_(ws.ModelNr), m_(PackedStateSize(ws.ModelNr)), k1_(ws.kConst[1]), k2_(ws.kConst[2]),
      k3_(ws.kConst[3]), order_(static_cast<double>(ws.nOrdnung)), tolerance_(tolerance) {
    Point p;
    p.t = t0;
    start_ = y0;
    for (int i = m_ + 1; i <= 4; ++i) start_[static_cast<std::size_t>(i)] = 0;
    p.y = inward(model_, start_);
    if (model_ == 7) {
        excessOfA_ = sumOfThree(start_[1], -2 * start_[2], -start_[3]);
        apartOfC_ = start_[3] - start_[1];
    }
    if (model_ == 9 || model_ == 10 || model_ == 13 || model_ == 18) excessOfA_ = start_[1] - start_[2];
    double fed = 0;
    for (double v : start_) fed += std::fabs(v);
    const double fastest = std::max({k1_, k2_, k3_}) * std::max(1.0, fed);
    if (fastest > 1 && std::isfinite(fastest)) floor_ = kFloor / fastest;
    p.columns = leastColumns(tolerance);
    if (m_ > 0 && model_ != 20) {
        // The first step from the fastest relative change of a species (one
        // at zero judged against a thousandth of the total). A species that
        // is fed is judged by itself, however large another feed: a step
        // that its fast decay beside that feed (k c(B) of 1e37) outruns by
        // 1e20 would take the step's increments from differences of that
        // size, which keep none of its digits.
        // A species whose net rate is no more than the rounding of its
        // terms sits at its equilibrium (a complex beside a pair 1e35 times
        // faster than the rest, as a course goes on from a settled state):
        // that rounding says nothing of the step.
        const Kinetics q = kineticsOf(model_, m_, k1_, k2_, k3_, excessOfA_, floor_, apartOfC_, start_);
        PackedState f{};
        rates(q, p.y, nullptr, f);
        const Column gross = grossRates(q, p.y);
        double total = 0, rate = 0;
        for (int i = 1; i <= m_; ++i) total += std::fabs(p.y[static_cast<std::size_t>(i)]);
        for (int i = 1; i <= m_; ++i) {
            const auto s = static_cast<std::size_t>(i);
            if (!std::isfinite(f[s])) raise(RunErrorCode::Overflow);
            if (std::fabs(f[s]) <= kColumnRounding * gross[s]) continue;
            rate = std::max(rate, std::fabs(f[s]) / ((p.y[s] != 0 ? std::fabs(p.y[s]) : 1e-3 * total) + floor_));
        }
        // nothing moving: any step is exact
        p.h = rate > 0 ? 0.01 / rate : std::max(1.0, std::fabs(t0));
        if (!std::isfinite(p.h)) p.h = 1e300;
    }
    asked_ = t0;
    points_.push_back(p);
}

namespace {
PackedState integrateTo(const Kinetics& q, PackedState y, double at, double t, double& h, int& columns,
                        double tolerance, PackedReacted& reacted, int depth = 0);
/** A step refused at the shortest one the time can take may still be taken
 *  by shorter ones: the rates do not depend on the time, so the step is
 *  followed from a clock of its own that starts at 0 (S used up by an
 *  enzyme at k3 E = 3e41 mol/(L s) at t = 4e-18, where the time moves by
 *  no less than 3e-33). Each such clock starts some 50 binary places
 *  finer; a course that needs more than a few is refused. */
constexpr int kDeepestClock = 3;
/** How often a step of the shortest length is refused, each time with the
 *  column count the control then asks for, before its own clock takes it. */
constexpr int kRetriesAtLeastStep = 3;
} // namespace

void PackedCourse::advance() {
    const Kinetics q = kineticsOf(model_, m_, k1_, k2_, k3_, excessOfA_, floor_, apartOfC_, start_);
    if (static_cast<long>(points_.size()) > kMostSteps) raise(RunErrorCode::Overflow);
    Point& p = points_.back();
    PackedState f{};
    rates(q, p.y, &p.reacted, f);
    for (int i = 1; i <= m_; ++i)
        if (!std::isfinite(f[static_cast<std::size_t>(i)])) raise(RunErrorCode::Overflow);
    double h = p.h;
    int columns = p.columns;
    bool grow = true;
    int atLeast = 0;  // refusals at the shortest step, in a row
    for (int attempt = 0;; ++attempt) {
        h = std::clamp(h, leastStep(p.t), 1e300);
        // a step that no longer moves the time, or endless rejection: no
        // course in range gets there
        if (attempt > 200) raise(RunErrorCode::Overflow);
        const StepOutcome s = extrapolatedStep(q, p.y, f, h, columns, tolerance_, grow, p.reacted);
        if (s.accepted) {
            Point next;
            next.t = p.t + h;
            next.y = s.y;
            next.reacted = p.reacted;
            next.reacted.Add(s.change, m_);
            next.h = s.h;
            next.columns = s.columns;
            p.taken = h;
            points_.push_back(next);  // p is not used after this
            return;
        }
        atLeast = h <= leastStep(p.t) ? atLeast + 1 : 0;
        if (atLeast > kRetriesAtLeastStep) {
            Point next;
            next.reacted = p.reacted;
            next.h = s.h;
            next.columns = s.columns;
            next.y = integrateTo(q, p.y, 0, h, next.h, next.columns, tolerance_, next.reacted, 1);
            next.t = p.t + h;
            p.taken = h;
            points_.push_back(next);  // p is not used after this
            return;
        }
        h = s.h;
        columns = s.columns;
        grow = false;
    }
}

namespace {

/** From state y at `at` to exactly t, by steps of the error control that
 *  start with h and `columns` (both carried on for the next call). */
PackedState integrateTo(const Kinetics& q, PackedState y, double at, double t, double& h, int& columns,
                        double tolerance, PackedReacted& reacted, int depth) {
    PackedState f{};
    bool grow = true;
    int rejected = 0;  // in a row
    for (long attempt = 0; at < t; ++attempt) {
        if (attempt > kMostSteps || rejected > 200) raise(RunErrorCode::Overflow);
        const double rest = t - at;
        const bool toEnd = h >= rest;
        const double step = toEnd ? rest : h;
        // a last step cut short at t: as many columns as it needs, and the
        // step and column count of the control carried on past t as they
        // were (what a shorter step needs says nothing of the next)
        const bool cut = toEnd && step < h;
        rates(q, y, &reacted, f);
        const StepOutcome s = extrapolatedStep(q, y, f, step, columns, tolerance, grow, reacted, cut);
        if (!s.accepted && step <= leastStep(at) && rejected >= kRetriesAtLeastStep && depth < kDeepestClock) {
            double hOwn = s.h;
            int columnsOwn = s.columns;
            y = integrateTo(q, y, 0, step, hOwn, columnsOwn, tolerance, reacted, depth + 1);
            at = toEnd ? t : at + step;
            grow = true;
            rejected = 0;
            continue;
        }
        if (!s.accepted) {
            h = std::max(s.h, leastStep(at));
            if (!cut) columns = s.columns;
            grow = false;
            ++rejected;
            continue;
        }
        y = s.y;
        reacted.Add(s.change, q.m);
        at = toEnd ? t : at + step;
        if (!cut) {
            columns = s.columns;
            h = std::max(s.h, leastStep(at));
        }
        grow = true;
        rejected = 0;
    }
    return y;
}

} // namespace

PackedState PackedCourse::from(const Point& p, double t, PackedReacted& reacted) const {
    // From the kept state below t on, by the same steps (a last one ending
    // at t); the step taken from it went past t, so this one is shorter.
    double h = p.taken;
    int columns = p.columns;
    reacted = p.reacted;
    return integrateTo(kineticsOf(model_, m_, k1_, k2_, k3_, excessOfA_, floor_, apartOfC_, start_), p.y, p.t, t, h, columns, tolerance_, reacted);
}

PackedState PackedCourse::At(double t, PackedState* change, PackedState* bound) {
    PackedState ignored{}, ignoredBound{};
    PackedState& d = change ? *change : ignored;
    PackedState& e = bound ? *bound : ignoredBound;
    const Point& start = points_.front();
    d = {};
    e = {};
    if (m_ == 0 || !(t > start.t)) return start_;
    asked_ = std::max(asked_, t);
    if (model_ == 20) {
        // the exact course: the change is one expression, rounded once or twice
        const PackedState y = OrderNCourse(k1_, order_, start.y).At(t - start.t, d);
        for (std::size_t i = 1; i <= static_cast<std::size_t>(m_); ++i) e[i] = kColumnRounding * std::fabs(d[i]);
        return y;
    }
    if (!std::isfinite(t)) raise(RunErrorCode::Overflow);
    while (points_.back().t < t) advance();
    // the last kept state at or before t
    const auto above = std::upper_bound(points_.begin(), points_.end(), t,
                                        [](double v, const Point& p) { return v < p.t; });
    const Point& p = *(above - 1);
    PackedReacted reacted;
    PackedState y{};
    if (p.t == t) {
        reacted = p.reacted;
        y = p.y;
    } else {
        y = from(p, t, reacted);
    }
    y = outward(model_, y);
    // A change summed from increments carries the rounding of the largest it
    // has been: where a species rose far above both its start and its end (a
    // fast equilibrium's share of a large feed, drained again), the
    // difference of the two holds more of its digits.
    for (std::size_t i = 1; i <= static_cast<std::size_t>(m_); ++i) {
        const double ends = std::fabs(y[i]) + std::fabs(start_[i]);
        const double summed = kColumnRounding * reacted.peak[i], differed = tolerance_ * ends;
        d[i] = summed > differed ? y[i] - start_[i] : reacted.sum[i];
        e[i] = std::min(summed, differed);
    }
    return y;
}

void IntegratePackedState(const Workspace& ws, const PackedState& y0, double t0, std::span<const double> times,
                          std::span<PackedState> out, double tolerance) {
    PackedCourse course(ws, y0, t0, tolerance);
    course.Follow(times, out);
}

void PackedCourse::Follow(std::span<const double> times, std::span<PackedState> out, std::span<double> powers) {
    const Point& start = points_.front();
    if (m_ == 0) {
        for (std::size_t i = 0; i < times.size() && i < out.size(); ++i) out[i] = start_;
        return;
    }
    if (model_ == 20) {
        const OrderNCourse exact(k1_, order_, start.y);
        PackedState change{};
        for (std::size_t i = 0; i < times.size() && i < out.size(); ++i) {
            double power = 0;
            out[i] = times[i] > start.t ? exact.At(times[i] - start.t, change, &power) : (exact.At(0, change, &power), start_);
            if (i < powers.size()) powers[i] = power;
            asked_ = std::max(asked_, times[i]);
        }
        return;
    }
    const Kinetics q = kineticsOf(model_, m_, k1_, k2_, k3_, excessOfA_, floor_, apartOfC_, start_);
    const std::size_t n = std::min(times.size(), out.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isfinite(times[i])) raise(RunErrorCode::Overflow);
    PackedState y = start.y;
    PackedReacted reacted;
    double at = start.t, h = start.h;
    int columns = start.columns;
    std::size_t i = 0;
    while (i < n && !(times[i] > at)) out[i++] = outward(model_, y);
    if (i == n) return;
    const double end = times[n - 1];
    asked_ = std::max(asked_, end);
    // The steps go on as the error control has them, to the last time only;
    // a time inside a step is read off the course between the step's ends
    // (StepExtension), or, where that has not the digits, reached by a step
    // of its own from the step's start.
    Taylor here{}, hereSize{};  // at the step's start, once asked for
    bool haveHere = false;
    // Where the course moves faster than a polynomial between the steps'
    // ends can follow (a fast pair, a stiff decay), the steps end at the
    // times again, as many of them as the extension failed, or was foreseen
    // to fail (StepExtension::Reach), in a row before (1, 2, 4, ...), and
    // then try once more to go on past them.
    int atTimes = 0, failed = 0;
    auto inside = [&](const PackedState& y0, const PackedReacted& reacted0, const PackedState* y1, double from,
                      double step, int stepColumns, double below) {
        const bool any = i < n && times[i] < below;
        if (!any || !y1) haveHere = false;
        if (!any) return;
        const PackedState c0 = outward(model_, y0);
        std::optional<StepExtension> extension;
        if (y1) {
            if (!haveHere) here = taylorOf(q, c0, hereSize);
            Taylor thereSize{};
            const Taylor there = taylorOf(q, outward(model_, *y1), thereSize);
            extension.emplace(here, hereSize, there, thereSize, step, m_);
            here = there;
            hereSize = thereSize;
            haveHere = true;
        }
        // the steps of their own go on from one such time to the next
        PackedState yOwn = y0;
        PackedReacted reactedOwn = reacted0;
        double atOwn = from, hOwn = step;
        int columnsOwn = stepColumns;
        for (; i < n && times[i] < below; ++i) {
            PackedState d{};
            if (extension && extension->Change((times[i] - from) / step, tolerance_, floor_, d)) {
                PackedState& c = out[i];
                c = {};
                for (std::size_t k = 1; k <= static_cast<std::size_t>(m_); ++k) c[k] = c0[k] + d[k];
                if (model_ == 9 || model_ == 13 || model_ == 18) {
                    // A and B change alike: the larger is the smaller plus
                    // the feeds' difference, as at the steps' ends
                    if (c[1] <= c[2]) c[2] = c[1] - excessOfA_;
                    else c[1] = c[2] + excessOfA_;
                }
            } else {
                if (extension) {
                    failed = std::min(2 * failed + 1, 64);
                    atTimes = failed;
                    extension.reset();
                }
                yOwn = integrateTo(q, yOwn, atOwn, times[i], hOwn, columnsOwn, tolerance_, reactedOwn);
                atOwn = times[i];
                out[i] = outward(model_, yOwn);
            }
        }
        if (extension) failed = 0;
    };
    PackedState f{};
    bool grow = true;
    int rejected = 0;  // in a row
    for (long attempt = 0; at < end; ++attempt) {
        if (attempt > kMostSteps || rejected > 200) raise(RunErrorCode::Overflow);
        const bool free = !(atTimes > 0 && i < n);
        const double target = free ? end : times[i];
        const double rest = target - at;
        bool toEnd = h >= rest;
        double step = toEnd ? rest : h;
        // A step that passes a time keeps the digits one that ended at it
        // had: those were shorter than the error control asked for. One
        // short of the next time is such a step already.
        const bool past = free && times[i] < (toEnd ? target : at + step);
        bool readable = false;  // cut to what its polynomial keeps
        if (past) {
            // the times inside are read off the step's polynomial as far as
            // the rounding of the course's own Taylor terms leaves them their
            // digits: where not even the time after the next is, the steps
            // end at the times (a settled fast pair, a stiff decay), each at
            // the whole tolerance and without the polynomial; elsewhere the
            // step goes no farther than that
            if (!haveHere) {
                here = taylorOf(q, outward(model_, y), hereSize);
                haveHere = true;
            }
            const double second = times[std::min(i + 1, n - 1)] - at;
            const double reach = StepExtension::Reach(hereSize, here[0], m_, second, step, tolerance_, floor_);
            if (reach == 0) {
                failed = std::min(2 * failed + 1, 64);
                atTimes = failed;
                continue;
            }
            if (reach < step) {
                step = reach;
                toEnd = false;
                readable = true;
            }
        }
        // a step cut short, to a time or to what its polynomial keeps,
        // leaves the column count and the step the control asked for as
        // they were: its own error, far below the tolerance, would have them
        // grow to a step it may not take (10 columns where 9 did, and the
        // longer steps' errors added up to a few units of the tolerance)
        const bool atTime = toEnd && step < h, cut = atTime || readable;
        const double next = toEnd ? target : at + step;
        rates(q, y, &reacted, f);
        const StepOutcome s =
            extrapolatedStep(q, y, f, step, columns, past ? tolerance_ * kPastTimes : tolerance_, grow, reacted, atTime, true);
        if (!s.accepted && step <= leastStep(at) && rejected >= kRetriesAtLeastStep) {
            // on a clock of its own (see integrateTo)
            const PackedState y0 = y;
            const PackedReacted reacted0 = reacted;
            double hOwn = s.h;
            int columnsOwn = s.columns;
            y = integrateTo(q, y, 0, step, hOwn, columnsOwn, tolerance_, reacted, 1);
            inside(y0, reacted0, nullptr, at, step, columns, next);
            at = next;
            grow = true;
            rejected = 0;
        } else if (!s.accepted) {
            h = std::max(s.h, leastStep(at));
            if (!cut) columns = s.columns;
            grow = false;
            ++rejected;
            continue;
        } else {
            inside(y, reacted, &s.y, at, step, columns, next);
            y = s.y;
            reacted.Add(s.change, q.m);
            at = next;
            if (!cut) {
                columns = s.columns;
                h = std::max(s.h, leastStep(at));
            }
            grow = true;
            rejected = 0;
        }
        for (; i < n && times[i] <= at; ++i) {
            out[i] = outward(model_, y);
            if (atTimes > 0) --atTimes;
        }
    }
}

} // namespace vel
