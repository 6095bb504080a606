// Every closed form of the engine where a difference in it can vanish, over
// the whole class: coinciding constants (k2 = k1 in A => C => P and in
// A + B <=> P + Q, k1 = 4 k2 in A + B <=> 2P, k1 = 2 k2 in the tank of
// A + B => C; A + C => P), coinciding concentrations (c(B,0) = c(A,0), a
// conversion that takes just the feed's B), each at the coincidence and at
// 1 +- 1e-12, 1e-9, 1e-6, 1e-3 of it; concentrations far below their start;
// and ratios of the constants (and of k tau) from 1e-30 to 1e30.
//
// Batch course, concentrations at one time, batch reactor, half-lives,
// stirred tank both ways and cascade stage are compared with a solution in
// long double computed here from the rate laws written as mass-action steps:
// the rate equations integrated by fourth-order Runge-Kutta steps sized to
// the local rates, and the tank balances, in the form c (1 + tau loss) =
// c_in + tau production that keeps the digits of every concentration however
// small, together with the sums no step changes, solved by Newton's method in
// the least-squares sense, reached from a residence time at which nothing
// reacts. Seven significant digits must agree.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "engine/batch_closed_form.h"
#include "engine/half_life.h"
#include "model_setup.h"
#include "support/fuzzy.h"
#include "support/reactor_windows_fake.h"
#include "support/scripted_messages.h"

namespace {

using LD = long double;
using Conc = std::array<LD, 6>;
using KConst = std::array<LD, 4>;

// ---- the models as mass-action steps, written here apart from the engine

struct Step {
    int k;                                  // which rate constant
    std::array<int, 2> from;                // reactant slots (0: none; twice: squared)
    std::array<std::pair<int, int>, 2> to;  // product slots with their coefficients
};

enum Slot { A = 1, B = 2, C = 3, P = 4, Q = 5 };

/** The steps of a model; the tank of model 10 balances as model 18 does
 *  (the enzyme is not given back to slot 1). */
std::vector<Step> steps(int model) {
    switch (model) {
    case 2: return {{1, {A, 0}, {{{P, 1}, {0, 0}}}}};
    case 3: return {{1, {A, A}, {{{P, 1}, {0, 0}}}}};
    case 4: return {{1, {A, B}, {{{P, 1}, {0, 0}}}}};
    case 5: return {{1, {A, P}, {{{P, 2}, {0, 0}}}}};
    case 16: return {{1, {A, P}, {{{P, 2}, {Q, 1}}}}};
    case 6: return {{1, {A, 0}, {{{C, 1}, {0, 0}}}}, {2, {C, 0}, {{{P, 1}, {0, 0}}}}};
    case 7: return {{1, {A, B}, {{{C, 1}, {0, 0}}}}, {2, {A, C}, {{{P, 1}, {0, 0}}}}};
    case 8: return {{1, {A, 0}, {{{P, 1}, {0, 0}}}}, {2, {P, 0}, {{{A, 1}, {0, 0}}}}};
    case 9: return {{1, {A, B}, {{{C, 1}, {0, 0}}}}, {2, {C, 0}, {{{P, 1}, {0, 0}}}}};
    case 10:
    case 18:
        return {{1, {A, B}, {{{C, 1}, {0, 0}}}}, {2, {C, 0}, {{{A, 1}, {B, 1}}}}, {3, {C, 0}, {{{P, 1}, {0, 0}}}}};
    case 11: return {{1, {A, 0}, {{{P, 1}, {0, 0}}}}, {2, {A, 0}, {{{Q, 1}, {0, 0}}}}};
    case 12: return {{1, {A, B}, {{{P, 2}, {0, 0}}}}, {2, {P, P}, {{{A, 1}, {B, 1}}}}};
    case 13:
        return {{1, {A, B}, {{{C, 1}, {0, 0}}}}, {2, {C, 0}, {{{P, 1}, {0, 0}}}}, {3, {P, 0}, {{{C, 1}, {0, 0}}}}};
    case 14:
        return {{1, {A, 0}, {{{C, 1}, {0, 0}}}}, {2, {C, 0}, {{{P, 1}, {0, 0}}}}, {3, {P, 0}, {{{C, 1}, {0, 0}}}}};
    case 15:
        return {{1, {A, 0}, {{{C, 1}, {0, 0}}}}, {2, {C, 0}, {{{A, 1}, {0, 0}}}}, {3, {C, 0}, {{{P, 1}, {0, 0}}}}};
    case 17: return {{1, {A, B}, {{{P, 1}, {0, 0}}}}, {2, {P, 0}, {{{A, 1}, {B, 1}}}}};
    case 19: return {{1, {A, B}, {{{P, 1}, {Q, 1}}}}, {2, {P, Q}, {{{A, 1}, {B, 1}}}}};
    default: return {};
    }
}

LD rate(const Step& s, const KConst& k, const Conc& c) {
    LD r = k[static_cast<std::size_t>(s.k)];
    for (int f : s.from)
        if (f != 0) r *= c[static_cast<std::size_t>(f)];
    return r;
}

/** dc/dt = production - loss c for every slot; loss is what takes a slot
 *  away divided by that slot, so a falling slot keeps its own digits. */
void terms(const std::vector<Step>& model, const KConst& k, const Conc& c, Conc& production, Conc& loss) {
    production = {};
    loss = {};
    for (const Step& s : model) {
        const LD r = rate(s, k, c);
        for (auto [slot, n] : s.to)
            if (slot != 0) production[static_cast<std::size_t>(slot)] += n * r;
        for (int i = 0; i < 2; ++i) {
            const int f = s.from[static_cast<std::size_t>(i)];
            if (f == 0) continue;
            const int other = s.from[static_cast<std::size_t>(1 - i)];
            loss[static_cast<std::size_t>(f)] += k[static_cast<std::size_t>(s.k)] * (other != 0 ? c[static_cast<std::size_t>(other)] : 1);
        }
    }
}

/** The batch course to time T: Runge-Kutta steps of a 500th of the fastest
 *  local decay, so a concentration falling by 1e-33 keeps its digits. */
Conc integrate(const std::vector<Step>& model, const KConst& k, Conc c, LD T) {
    auto slope = [&](const Conc& x) {
        Conc p, l, d{};
        terms(model, k, x, p, l);
        for (std::size_t i = 1; i <= 5; ++i) d[i] = p[i] - l[i] * x[i];
        return d;
    };
    auto plus = [](const Conc& x, const Conc& d, LD h) {
        Conc y = x;
        for (std::size_t i = 1; i <= 5; ++i) y[i] += h * d[i];
        return y;
    };
    LD t = 0;
    for (long n = 0; t < T; ++n) {
        if (n > 50000000) {
            ADD_FAILURE() << "the reference takes too many steps";
            break;
        }
        Conc p, l;
        terms(model, k, c, p, l);
        LD fastest = 0;
        for (std::size_t i = 1; i <= 5; ++i) fastest += l[i];
        const LD h = fastest > 0 ? std::min(T - t, 2e-3L / fastest) : T - t;
        const Conc k1 = slope(c), k2 = slope(plus(c, k1, h / 2)), k3 = slope(plus(c, k2, h / 2)), k4 = slope(plus(c, k3, h));
        for (std::size_t i = 1; i <= 5; ++i) c[i] += h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
        t += h;
    }
    return c;
}

/** One equation of the tank: a slot's own balance c (1 + tau loss) = c_in +
 *  tau production, or a weighted sum of the slots that no step changes. */
struct Row {
    std::size_t slot;
    Conc weight{};
    bool lumped = false;
};

/** Every slot's balance (but one), and besides them the sums each model keeps: where a
 *  fast step and its reverse (or one fast step on two slots) leave the
 *  balances differing only in the last digits of their large terms, these
 *  still hold every digit. */
std::vector<Row> rows(int model, const std::vector<std::size_t>& slots) {
    std::vector<Row> r;
    // P that makes itself (A + P => 2P) loses and gains in proportion to
    // itself: its own balance turns from one sign to the other as the tank
    // starts to burn, so A + P stands in its place
    for (std::size_t i : slots)
        if (!(i == P && (model == 5 || model == 16))) r.push_back({i});
    auto keep = [&](std::initializer_list<std::pair<Slot, int>> sum) {
        Row row{0, {}, true};
        for (auto [slot, w] : sum) row.weight[slot] = w;
        r.push_back(row);
    };
    switch (model) {
    case 2: case 5: case 8: keep({{A, 1}, {P, 1}}); break;
    case 3: keep({{A, 1}, {P, 2}}); break;
    case 16: keep({{A, 1}, {P, 1}}); keep({{A, 1}, {Q, 1}}); break;
    case 6: case 14: case 15: keep({{A, 1}, {C, 1}, {P, 1}}); break;
    case 7:
        keep({{B, 1}, {C, 1}, {P, 1}});
        keep({{A, 1}, {C, 1}, {P, 2}});
        keep({{B, 1}, {A, -1}, {P, -1}});  // the two above without C: exact where B and P are small
        break;
    case 11: keep({{A, 1}, {P, 1}, {Q, 1}}); break;
    case 4: case 17: keep({{A, 1}, {P, 1}}); keep({{B, 1}, {P, 1}}); keep({{A, 1}, {B, -1}}); break;
    case 12: keep({{A, 2}, {P, 1}}); keep({{B, 2}, {P, 1}}); keep({{A, 1}, {B, -1}}); break;
    case 19:
        keep({{A, 1}, {P, 1}}); keep({{B, 1}, {P, 1}}); keep({{A, 1}, {B, -1}});
        keep({{A, 1}, {Q, 1}}); keep({{P, 1}, {Q, -1}});
        break;
    case 9: case 10: case 13: case 18:
        keep({{A, 1}, {C, 1}, {P, 1}}); keep({{B, 1}, {C, 1}, {P, 1}}); keep({{A, 1}, {B, -1}});
        break;
    default: break;
    }
    return r;
}

/** A sum kept without rounding error (Neumaier's compensation): a row's
 *  large terms that cancel leave what remains whole. */
struct ExactSum {
    LD sum = 0, lost = 0;
    void add(LD v) {
        const LD t = sum + v;
        lost += std::fabs(sum) >= std::fabs(v) ? (sum - t) + v : (v - t) + sum;
        sum = t;
    }
    LD value() const { return sum + lost; }
};

/** Least-squares solution of J x = b (J: rows >= columns) by Householder
 *  reflections; false when J has no full rank. */
bool leastSquares(std::vector<std::vector<LD>> J, std::vector<LD> b, std::vector<LD>& x) {
    const std::size_t m = J.size(), n = x.size();
    for (std::size_t col = 0; col < n; ++col) {
        LD norm = 0;
        for (std::size_t i = col; i < m; ++i) norm += J[i][col] * J[i][col];
        norm = std::sqrt(norm);
        if (norm == 0) return false;
        const LD alpha = J[col][col] > 0 ? -norm : norm;
        std::vector<LD> v(m, 0);
        for (std::size_t i = col; i < m; ++i) v[i] = J[i][col];
        v[col] -= alpha;
        LD vv = 0;
        for (std::size_t i = col; i < m; ++i) vv += v[i] * v[i];
        if (vv == 0) continue;
        for (std::size_t j = col; j < n; ++j) {
            LD d = 0;
            for (std::size_t i = col; i < m; ++i) d += v[i] * J[i][j];
            for (std::size_t i = col; i < m; ++i) J[i][j] -= 2 * d / vv * v[i];
        }
        LD d = 0;
        for (std::size_t i = col; i < m; ++i) d += v[i] * b[i];
        for (std::size_t i = col; i < m; ++i) b[i] -= 2 * d / vv * v[i];
    }
    for (std::size_t col = n; col-- > 0;) {
        LD s = b[col];
        for (std::size_t j = col + 1; j < n; ++j) s -= J[col][j] * x[j];
        if (J[col][col] == 0) return false;
        x[col] = s / J[col][col];
    }
    return true;
}

/** The weighted change of a step, exactly 0 where it moves nothing of the
 *  weighted sum. */
LD weightedChange(const Step& s, const Conc& w) {
    LD n = 0;
    for (int f : s.from)
        if (f != 0) n -= w[static_cast<std::size_t>(f)];
    for (auto [to, m] : s.to)
        if (to != 0) n += m * w[static_cast<std::size_t>(to)];
    return n;
}

/** Newton's method on the rows above, each scaled by the size of its terms,
 *  in the relative change of every unknown, from c (and tau), each step kept
 *  above 0. With the conversion U given (uGiven), c(A) is fixed, tau is the
 *  unknown in its place, and A's row is tau (loss c(A) - production) =
 *  c_in(A) U, which keeps the digits of a small conversion. */
bool newton(int number, const KConst& k, const Conc& in, bool uGiven, LD U, LD& tau, Conc& c) {
    const std::vector<Step> model = steps(number);
    std::vector<std::size_t> slots;
    for (std::size_t i = 1; i <= 5; ++i)
        for (const Step& s : model) {
            bool uses = s.from[0] == static_cast<int>(i) || s.from[1] == static_cast<int>(i);
            for (auto [slot, m] : s.to) uses = uses || slot == static_cast<int>(i);
            if (uses) {
                slots.push_back(i);
                break;
            }
        }
    const std::vector<Row> eq = rows(number, slots);
    const std::size_t n = slots.size(), rowCount = eq.size();
    if (uGiven) c[A] = in[A] * (1 - U);
    const bool tauUnknown = uGiven;

    // Each row is gain - feed - made: gain and made are products or sums of
    // one sign, so their changes can be differenced apart, where the change
    // of the whole row would vanish in its large terms; a lumped row's gain
    // is its weighted sum, made the weighted flow of its steps.
    struct Parts {
        LD gain = 0, feed = 0, made = 0, size = 0;
    };
    auto part = [&](const Row& row, const Conc& x, LD t) {
        Conc p, l;
        terms(model, k, x, p, l);
        const std::size_t i = row.slot;
        Parts q;
        if (uGiven && i == A && !row.lumped) {
            q = {t * l[A] * x[A], in[A] * U, t * p[A]};
        } else if (!row.lumped) {
            q = {x[i] * (1 + t * l[i]), in[i], t * p[i]};
        } else {
            // the weighted sum less its feed, summed without rounding (the
            // weights are small integers): the row is as precise as its
            // unknowns, and a fixed c(A) adds nothing to its size
            ExactSum sum;
            for (std::size_t m = 1; m <= 5; ++m) {
                sum.add(row.weight[m] * x[m]);
                sum.add(-row.weight[m] * in[m]);
                if (!(uGiven && m == A)) q.size += std::fabs(row.weight[m] * x[m]);
            }
            q.gain = sum.value();
            for (const Step& s : model) {
                const LD w = weightedChange(s, row.weight);
                if (w == 0) continue;
                q.made += t * w * rate(s, k, x);
                q.size += std::fabs(t * w * rate(s, k, x));
            }
            return q;
        }
        q.size = q.gain + q.feed + q.made;
        return q;
    };
    /** d(made)/dv of a lumped row, step by step */
    auto madeChange = [&](const Row& row, const Conc& hi, const Conc& lo, LD tHi, LD tLo) {
        LD d = 0;
        for (const Step& s : model) {
            const LD w = weightedChange(s, row.weight);
            if (w != 0) d += w * (tHi * rate(s, k, hi) - tLo * rate(s, k, lo));
        }
        return d;
    };

    int quiet = 0;
    for (int iteration = 0; iteration < 500; ++iteration) {
        std::vector<LD> r(rowCount), scale(rowCount);
        for (std::size_t j = 0; j < rowCount; ++j) {
            const Parts q = part(eq[j], c, tau);
            r[j] = -(q.gain - q.feed - q.made) / q.size;
            scale[j] = q.size;
        }
        // Jacobian per relative change of each unknown, by central
        // differences, exact but for rounding in these polynomials
        std::vector<std::vector<LD>> J(rowCount, std::vector<LD>(n));
        for (std::size_t m = 0; m < n; ++m) {
            const std::size_t cm = slots[m];
            const bool isTau = tauUnknown && cm == A;
            const LD v = isTau ? tau : c[cm];
            const LD h = 1e-7L * v;
            Conc hi = c, lo = c;
            LD tHi = tau, tLo = tau;
            if (isTau) {
                tHi += h;
                tLo -= h;
            } else {
                hi[cm] += h;
                lo[cm] -= h;
            }
            for (std::size_t j = 0; j < rowCount; ++j) {
                const Row& row = eq[j];
                LD d;
                if (row.lumped) {
                    d = (isTau ? 0 : row.weight[cm] * 2 * h) - madeChange(row, hi, lo, tHi, tLo);
                } else {
                    const Parts up = part(row, hi, tHi), down = part(row, lo, tLo);
                    d = (up.gain - down.gain) - (up.made - down.made);
                }
                J[j][m] = d / (2 * h) * v / scale[j];
            }
        }
        std::vector<LD> rel(n);
        if (!leastSquares(J, r, rel)) return false;
        // the whole step shortened so that nothing falls by more than 90 %
        LD largest = 0, fall = 0;
        for (std::size_t m = 0; m < n; ++m) {
            largest = std::max(largest, std::fabs(rel[m]));
            fall = std::max(fall, -rel[m]);
        }
        const LD share = fall > 0.9L ? 0.9L / fall : 1;
        for (std::size_t m = 0; m < n; ++m) {
            LD& v = tauUnknown && slots[m] == A ? tau : c[slots[m]];
            v *= 1 + share * rel[m];
        }
        quiet = largest < 1e-16L ? quiet + 1 : 0;
        if (quiet == 3) return true;
    }
    return false;
}

/** The tank's outlet at residence time tau (or, U given, the residence time
 *  too, tau its first guess): from the feed at a residence time too short
 *  for anything to react, each a quarter longer started from the last: an
 *  autocatalysis has a second root close by where it starts to burn. */
bool solveTank(int number, const KConst& k, const Conc& in, bool uGiven, LD U, LD& tau, Conc& c) {
    c = in;
    LD top = 0;
    for (LD v : in) top = std::max(top, v);
    for (LD& v : c)
        if (!(v > 0)) v = 1e-40L * top;  // a slot not fed: a start the relative steps can grow from
    const LD end = tau;
    Conc p, l;
    terms(steps(number), k, c, p, l);
    LD fastest = 0;
    for (LD v : l) fastest += v;
    for (LD t = std::min(end, 1e-6L / fastest); t < end; t *= 1.25L)
        if (!newton(number, k, in, false, 0, t, c)) return false;
    LD t = end;
    if (!newton(number, k, in, false, 0, t, c)) return false;
    return !uGiven || newton(number, k, in, true, U, tau, c);
}

// ---- the table

enum class Kind { Batch, Tank, TankU };
enum class Vary { None, K1, K2, B0, U };

struct Case {
    const char* what;
    Kind kind;
    int model;
    vel::SpeciesArray c0;
    vel::RateConstArray k;
    double given;  // t, tau or U
    Vary vary;
};

const Case kCases[] = {
    // batch: coinciding concentrations and constants
    {"A + B => P, c(B,0) at c(A,0)", Kind::Batch, 4, {0, 1, 1, 0, 0, 0}, {0, 0.3, 0, 0}, 5, Vary::B0},
    {"A + B => P, c(B,0) at c(A,0), long", Kind::Batch, 4, {0, 1, 1, 0, 0.1, 0}, {0, 0.3, 0, 0}, 1e6, Vary::B0},
    {"A => C => P, k2 at k1", Kind::Batch, 6, {0, 1, 0, 0.1, 0.05, 0}, {0, 0.15, 0.15, 0}, 10, Vary::K2},
    {"A + B <=> 2P, k1 at 4 k2", Kind::Batch, 12, {0, 1, 0.8, 0, 0.1, 0}, {0, 0.4, 0.1, 0}, 3, Vary::K1},
    {"A + B <=> 2P, k1 at 4 k2 without P", Kind::Batch, 12, {0, 1, 0.8, 0, 0, 0}, {0, 0.4, 0.1, 0}, 10, Vary::K1},
    {"A + B <=> 2P, c(B,0) at c(A,0), k2/k1 1e-30", Kind::Batch, 12, {0, 1, 1, 0, 0, 0}, {0, 0.4, 0.4e-30, 0}, 10, Vary::B0},
    {"A + B <=> P, c(B,0) at c(A,0), k2/k1 1e-30", Kind::Batch, 17, {0, 1, 1, 0, 0, 0}, {0, 0.3, 0.3e-30, 0}, 10, Vary::B0},
    {"A + B <=> P + Q, k2 at k1", Kind::Batch, 19, {0, 1, 0.8, 0, 0.1, 0.05}, {0, 0.15, 0.15, 0}, 10, Vary::K2},
    {"A + B <=> P + Q, c(B,0) at c(A,0), k2 = k1", Kind::Batch, 19, {0, 1, 1, 0, 0, 0}, {0, 0.15, 0.15, 0}, 10, Vary::B0},
    {"A + B <=> P + Q, c(B,0) at c(A,0), k2/k1 1e-30", Kind::Batch, 19, {0, 1, 1, 0, 0, 0}, {0, 0.15, 0.15e-30, 0}, 10, Vary::B0},
    // batch: concentrations far below their start, extreme ratios
    {"A => P, t = 250", Kind::Batch, 2, {0, 1, 0, 0, 0, 0}, {0, 0.15, 0, 0}, 250, Vary::None},
    {"A => P, t = 500", Kind::Batch, 2, {0, 1, 0, 0, 0, 0}, {0, 0.15, 0, 0}, 500, Vary::None},
    {"2A => P, t = 1e9", Kind::Batch, 3, {0, 1, 0, 0, 0, 0}, {0, 0.15, 0, 0}, 1e9, Vary::None},
    {"A + B => P, A runs out", Kind::Batch, 4, {0, 1, 1.5, 0, 0, 0}, {0, 0.3, 0, 0}, 200, Vary::None},
    {"autocatalysis A => P, t = 200", Kind::Batch, 5, {0, 1, 0, 0, 0.002, 0}, {0, 0.15, 0, 0}, 200, Vary::None},
    {"autocatalysis A => P + Q, t = 200", Kind::Batch, 16, {0, 1, 0, 0, 0.002, 0}, {0, 0.15, 0, 0}, 200, Vary::None},
    {"A => C => P, early c(P)", Kind::Batch, 6, {0, 1, 0, 0, 0, 0}, {0, 0.15, 0.1, 0}, 1e-4, Vary::None},
    {"A => C => P, k2/k1 1e-30", Kind::Batch, 6, {0, 1, 0, 0, 0, 0}, {0, 0.15, 0.15e-30, 0}, 10, Vary::None},
    {"A => C => P, k1/k2 1e-30", Kind::Batch, 6, {0, 1, 0, 0.5, 0, 0}, {0, 0.15e-30, 0.15, 0}, 10, Vary::None},
    {"A <=> P, k2/k1 1e-30", Kind::Batch, 8, {0, 1, 0, 0, 0, 0}, {0, 0.15, 0.15e-30, 0}, 1000, Vary::None},
    {"A <=> P from P, k1/k2 1e-30", Kind::Batch, 8, {0, 0, 0, 0, 1, 0}, {0, 0.15e-30, 0.15, 0}, 1000, Vary::None},
    {"A => P; A => Q, early", Kind::Batch, 11, {0, 1, 0, 0, 0, 0}, {0, 0.15, 0.05, 0}, 1e-9, Vary::None},
    {"A => P; A => Q, k2/k1 1e-30", Kind::Batch, 11, {0, 1, 0, 0, 0, 0}, {0, 0.15, 0.15e-30, 0}, 10, Vary::None},
    {"A + B <=> 2P, A runs out, k2/k1 1e-30", Kind::Batch, 12, {0, 1, 1.5, 0, 0, 0}, {0, 0.4, 0.4e-30, 0}, 200, Vary::None},
    {"A + B <=> P from P, k1/k2 1e-30", Kind::Batch, 17, {0, 0, 0, 0, 1, 0}, {0, 0.3e-30, 0.3, 0}, 500, Vary::None},
    // stirred tank, residence time given (and a cascade stage of the same)
    {"A => P, k1 tau 1e30", Kind::Tank, 2, {0, 1, 0, 0, 0, 0}, {0, 1e29, 0, 0}, 10, Vary::None},
    {"2A => P, k1 tau 1e30", Kind::Tank, 3, {0, 1, 0, 0, 0, 0}, {0, 1e29, 0, 0}, 10, Vary::None},
    {"A + B => P, c(B,0) at c(A,0)", Kind::Tank, 4, {0, 1, 1, 0, 0, 0}, {0, 0.3, 0, 0}, 5, Vary::B0},
    {"A + B => P, c(B,0) at c(A,0), k1 tau 1e30", Kind::Tank, 4, {0, 1, 1, 0, 0, 0}, {0, 1e29, 0, 0}, 10, Vary::B0},
    {"autocatalysis A => P, k1 tau 1e30", Kind::Tank, 5, {0, 1, 0, 0, 0.002, 0}, {0, 1e29, 0, 0}, 10, Vary::None},
    {"autocatalysis A => P + Q, k1 tau 1e-30", Kind::Tank, 16, {0, 1, 0, 0, 0.002, 0}, {0, 1e-31, 0, 0}, 10, Vary::None},
    {"A <=> P, k2/k1 1e-30", Kind::Tank, 8, {0, 1, 0, 0, 0, 0}, {0, 0.15, 0.15e-30, 0}, 1e35, Vary::None},
    {"A + B <=> 2P, k1 at 4 k2", Kind::Tank, 12, {0, 1, 0.8, 0, 0.1, 0}, {0, 0.4, 0.1, 0}, 3, Vary::K1},
    {"A + B <=> 2P, c(B,0) at c(A,0), k2/k1 1e-30", Kind::Tank, 12, {0, 1, 1, 0, 0, 0}, {0, 0.4, 0.4e-30, 0}, 1e10, Vary::B0},
    {"A + B <=> P, k2/k1 1e30", Kind::Tank, 17, {0, 1, 1, 0, 0, 0}, {0, 0.3e-30, 0.3, 0}, 100, Vary::None},
    {"A + B <=> P, c(B,0) at c(A,0), k2/k1 1e-30", Kind::Tank, 17, {0, 1, 1, 0, 0, 0}, {0, 0.3, 0.3e-30, 0}, 1e10, Vary::B0},
    {"A + B <=> P + Q, k2 at k1", Kind::Tank, 19, {0, 1, 0.8, 0, 0.1, 0.05}, {0, 1, 1, 0}, 0.75, Vary::K2},
    {"A + B <=> P + Q, c(B,0) at c(A,0), k2/k1 1e-30", Kind::Tank, 19, {0, 1, 1, 0, 0, 0}, {0, 0.15, 0.15e-30, 0}, 1e10, Vary::B0},
    {"A => C => P, k2 at k1", Kind::Tank, 6, {0, 1, 0, 0.1, 0, 0}, {0, 0.15, 0.15, 0}, 10, Vary::K2},
    {"A => C => P, k2/k1 1e-30", Kind::Tank, 6, {0, 1, 0, 0, 0, 0}, {0, 0.15, 0.15e-30, 0}, 10, Vary::None},
    {"A => C => P, k2/k1 1e30", Kind::Tank, 6, {0, 1, 0, 0, 0, 0}, {0, 0.15, 0.15e30, 0}, 10, Vary::None},
    {"A + B => C; A + C => P, k2/k1 1e-17", Kind::Tank, 7, {0, 2, 1, 0, 0, 0}, {0, 0.1, 1e-18, 0}, 100, Vary::None},
    {"A + B => C => P, c(B,0) at c(A,0), k2/k1 1e-30", Kind::Tank, 9, {0, 1, 1, 0, 0, 0}, {0, 0.3, 0.3e-30, 0}, 1e6, Vary::B0},
    {"A => P; A => Q, k2/k1 1e30", Kind::Tank, 11, {0, 1, 0, 0, 0, 0}, {0, 0.15e-30, 0.15, 0}, 10, Vary::None},
    {"A + B => C <=> P, k2/k1 1e-30", Kind::Tank, 13, {0, 1, 0.8, 0, 0, 0}, {0, 0.3, 0.3e-30, 0.1}, 10, Vary::None},
    {"A + B => C <=> P, c(B,0) at c(A,0), k1 tau 1e30", Kind::Tank, 13, {0, 1, 1, 0, 0, 0}, {0, 1e29, 0.1, 0.05}, 10, Vary::B0},
    {"A => C <=> P, k2/k1 1e-30", Kind::Tank, 14, {0, 1, 0, 0, 0, 0}, {0, 0.15, 0.15e-30, 0.1}, 10, Vary::None},
    {"A <=> C => P, k3/k2 1e-30", Kind::Tank, 15, {0, 1, 0, 0.2, 0, 0}, {0, 2, 1, 1e-30}, 2, Vary::None},
    {"A <=> C => P, k2/k1 1e30", Kind::Tank, 15, {0, 1, 0, 0.2, 0.1, 0}, {0, 2e-30, 1, 0.5}, 2, Vary::None},
    {"A + B <=> C => P, k2 against 1/tau + k3 1e30", Kind::Tank, 18, {0, 1, 2, 0.2, 0, 0}, {0, 2, 1, 1e-30}, 1e30, Vary::None},
    {"E + S <=> ES => P, k2 against 1/tau + k3 1e30", Kind::Tank, 10, {0, 0.5, 5, 0, 0, 0}, {0, 1.5, 0.01, 1e-30}, 1e30, Vary::None},
    {"A + B <=> C => P, c(B,0) at c(A,0), k1 tau 1e30", Kind::Tank, 18, {0, 1, 1, 0, 0, 0}, {0, 1e29, 1, 0.5}, 10, Vary::B0},
    // stirred tank, conversion given
    {"A + B => C; A + C => P, k1 at 2 k2", Kind::TankU, 7, {0, 1, 0.8, 0.1, 0.2, 0}, {0, 0.4, 0.2, 0}, 0.5, Vary::K2},
    {"A + B => C; A + C => P, U c(A,0) at c(B,0)", Kind::TankU, 7, {0, 2, 1, 0, 0, 0}, {0, 0.1, 0.05, 0}, 0.5, Vary::U},
    {"A + B => C; A + C => P, U c(A,0) at c(B,0), k2/k1 1e-30", Kind::TankU, 7, {0, 2, 1, 0, 0, 0}, {0, 0.1, 1e-31, 0}, 0.5, Vary::U},
    {"A + B => C; A + C => P, k2/k1 1e30", Kind::TankU, 7, {0, 2, 1, 0, 0, 0}, {0, 1e-16, 1e14, 0}, 0.2, Vary::None},
    {"A + B <=> 2P, k1 at 4 k2", Kind::TankU, 12, {0, 1, 0.8, 0, 0.1, 0}, {0, 0.4, 0.1, 0}, 0.3, Vary::K1},
    {"A => C => P, U = 1e-12", Kind::TankU, 6, {0, 1, 0, 0, 0, 0}, {0, 0.15, 0.1, 0}, 1e-12, Vary::None},
    {"A + B => C => P, U near 1", Kind::TankU, 9, {0, 1, 2, 0, 0, 0}, {0, 0.3, 0.1, 0}, 1 - 1e-12, Vary::None},
    {"A => C <=> P, k2/k1 1e-30", Kind::TankU, 14, {0, 1, 0, 0, 0, 0}, {0, 0.15, 0.15e-30, 0.1}, 0.5, Vary::None},
    {"A <=> C => P, k3/k2 1e-30", Kind::TankU, 15, {0, 1, 0, 0.2, 0, 0}, {0, 2, 1, 1e-30}, 0.5, Vary::None},
    {"A + B <=> C => P, k2 against k3 1e30", Kind::TankU, 18, {0, 1, 2, 0.2, 0, 0}, {0, 2, 1, 1e-30}, 0.5, Vary::None},
};

constexpr double kAround[] = {1, 1 + 1e-12, 1 - 1e-12, 1 + 1e-9, 1 - 1e-9, 1 + 1e-6, 1 - 1e-6, 1 + 1e-3, 1 - 1e-3};
// seven significant digits, with room to spare
constexpr double kDigits = 1e-8;

/** The slots a model shows. */
std::vector<std::size_t> shown(int model) {
    switch (model) {
    case 2: case 3: case 5: case 8: return {A, P};
    case 4: case 12: case 17: return {A, B, P};
    case 6: case 14: case 15: return {A, C, P};
    case 11: case 16: return {A, P, Q};
    case 19: return {A, B, P, Q};
    default: return {A, B, C, P};
    }
}

KConst widen(const vel::RateConstArray& k) { return {k[0], k[1], k[2], k[3]}; }
Conc widen(const vel::SpeciesArray& c) { return {c[0], c[1], c[2], c[3], c[4], c[5]}; }

/** Half-lives: at the time found the course stands at half the start, to
 *  what seven digits of that time allow. */
void checkHalfLives(const Case& c, const KConst& k, const Conc& c0) {
    vel::Workspace ws;
    testing_support::ScriptedMessages msgs;
    ws.DiagrammTyp = static_cast<int16_t>(c.model);
    for (std::size_t slot : {std::size_t{A}, std::size_t{B}}) {
        if (slot == B && c.model != 4 && c.model != 12 && c.model != 17) continue;
        const auto& fn = slot == A ? vel::FuHalbwertszeitA : vel::FuHalbwertszeitB;
        const float t = fn(ws, msgs, c.c0[1], c.c0[2], c.c0[4], c.k[1], c.k[2]);
        if (!(t > 0)) continue;  // not reached (or not defined); the message is tested elsewhere
        Conc p0, l0;
        terms(steps(c.model), k, c0, p0, l0);
        LD fastest = 0;
        for (LD v : l0) fastest += v;
        if (t * fastest > 1e4L) continue;  // beyond what the reference integrates in reasonable time
        const Conc at = integrate(steps(c.model), k, c0, t);
        Conc p, l;
        terms(steps(c.model), k, at, p, l);
        const LD speed = std::fabs(p[slot] - l[slot] * at[slot]);
        EXPECT_LE(std::fabs(at[slot] - c0[slot] / 2), speed * t * 1.5e-7L + 1e-15L * c0[slot])
            << "half-life of slot " << slot << " = " << t;
    }
}

/** One row of the table against the reference. */
void check(const Case& c) {
    const KConst k = widen(c.k);
    const Conc c0 = widen(c.c0);
    const auto slots = shown(c.model);

    if (c.kind == Kind::Batch) {
        const Conc want = integrate(steps(c.model), k, c0, c.given);
        for (vel::ClosedFormUse use : {vel::ClosedFormUse::TimeCourse, vel::ClosedFormUse::BatchKessel,
                                       vel::ClosedFormUse::ConcAtTime}) {
            vel::SpeciesArray got{};
            ASSERT_EQ(vel::BatchClosedForm(c.model, c.c0, c.k, use).At(c.given, got), vel::ClosedFormResult::Ok);
            for (std::size_t s : slots)
                EXPECT_FUZZY_ABS(static_cast<double>(want[s]), got[s], kDigits, 1e-300) << "slot " << s;
        }
        checkHalfLives(c, k, c0);
        return;
    }

    vel::Workspace ws;
    testing_support::ScriptedMessages msgs;
    engine_test::chooseModel(ws, c.model);
    ws.kConst = c.k;
    ws.c0 = c.c0;
    testing_support::FakeStirredTank tank;
    tank.volume = 1;
    LD tau = c.given;
    Conc want{};
    if (c.kind == Kind::TankU) {
        ws.UA = c.given;
        ASSERT_TRUE(tank.start(ws, msgs, static_cast<int16_t>(c.model), 0)) << msgs.last().text;
        tau = ws.tReaktor;  // only where the search starts
        ASSERT_TRUE(solveTank(c.model, k, c0, true, c.given, tau, want));
        EXPECT_FUZZY(static_cast<double>(tau), ws.tReaktor, kDigits) << "tau";
    } else {
        ASSERT_TRUE(solveTank(c.model, k, c0, false, 0, tau, want));
        ws.tReaktor = c.given;
        ASSERT_TRUE(tank.start(ws, msgs, static_cast<int16_t>(c.model), 3));
        // the conversion from what reacted: tau times the loss of A
        Conc p, l;
        terms(steps(c.model), k, want, p, l);
        const LD reacted = tau * (l[A] * want[A] - p[A]), gross = tau * (l[A] * want[A] + p[A]);
        EXPECT_FUZZY_ABS(static_cast<double>(reacted / c0[A]), ws.UA, 0, static_cast<double>(gross / c0[A]) * kDigits)
            << "U(A)";
    }
    for (std::size_t s : slots)
        EXPECT_FUZZY_ABS(static_cast<double>(want[s]), ws.cEnd[s], kDigits, 1e-300) << "tank, slot " << s;
    if (c.kind == Kind::TankU) return;

    // one cascade stage of the same residence time
    ws.NKaskade = 1;
    testing_support::FakeCascade cascade;
    cascade.volume = 1;
    ASSERT_TRUE(cascade.start(ws, static_cast<int16_t>(c.model), 3));
    for (std::size_t s : slots)
        EXPECT_FUZZY_ABS(static_cast<double>(want[s]), cascade.stages(1, static_cast<int>(s)), kDigits, 1e-300)
            << "stage, slot " << s;
}

} // namespace

TEST(CoincidingValues, EveryClosedFormAgainstTheRateEquationsInLongDouble) {
    for (const Case& base : kCases) {
        const bool around = base.vary != Vary::None;
        for (double f : around ? std::span<const double>(kAround) : std::span<const double>(kAround, 1)) {
            Case c = base;
            switch (c.vary) {
            case Vary::K1: c.k[1] *= f; break;
            case Vary::K2: c.k[2] *= f; break;
            case Vary::B0: c.c0[2] *= f; break;
            case Vary::U: c.given *= f; break;
            case Vary::None: break;
            }
            SCOPED_TRACE(testing::Message() << "model " << c.model << ": " << c.what << ", times 1 + " << f - 1);
            try {
                check(c);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "raised: " << e.what();
            }
        }
    }
}
