#include "evaluation/fit_course.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/numerical_models.h"
#include "evaluation/lanes.h"
#include "platform/run_error.h"

namespace vel {

namespace {

constexpr int kOrder = 20;         // terms of the series per step
constexpr double kStepError = 1e-16; // the last terms of a step, relative to the total concentration

/** One mass-action step of a model on its packed state: rate k·y(i) or
 *  k·y(i)·y(j), changing the state by nu times the rate. */
struct Reaction {
    int k = 1;      // which rate constant, 1..3
    int i = 1, j = 0; // j = 0: first order
    std::array<int, 5> nu{};
};

struct Scheme {
    int size = 0;
    std::array<Reaction, 3> reactions{};
    int count = 0;
};

/** The reactions of the numerical models 7..18 on their packed slots
 *  (numerical_models.h): the rate laws the engine integrates, as steps. */
constexpr Scheme schemeOf(int model) {
    switch (model) {
    case 7: // A + B => C; A + C => P
        return {4, {{{1, 1, 2, {0, -1, -1, 1, 0}}, {2, 1, 3, {0, -1, 0, -1, 1}}}}, 2};
    case 9: // A + B => C => P
        return {4, {{{1, 1, 2, {0, -1, -1, 1, 0}}, {2, 3, 0, {0, 0, 0, -1, 1}}}}, 2};
    case 10: // E + S <=> ES => P + E
        return {4, {{{1, 1, 2, {0, -1, -1, 1, 0}}, {2, 3, 0, {0, 1, 1, -1, 0}}, {3, 3, 0, {0, 1, 0, -1, 1}}}}, 3};
    case 13: // A + B => C <=> P
        return {4, {{{1, 1, 2, {0, -1, -1, 1, 0}}, {2, 3, 0, {0, 0, 0, -1, 1}}, {3, 4, 0, {0, 0, 0, 1, -1}}}}, 3};
    case 14: // A => C <=> P
        return {3, {{{1, 1, 0, {0, -1, 1, 0, 0}}, {2, 2, 0, {0, 0, -1, 1, 0}}, {3, 3, 0, {0, 0, 1, -1, 0}}}}, 3};
    case 15: // A <=> C => P
        return {3, {{{1, 1, 0, {0, -1, 1, 0, 0}}, {2, 2, 0, {0, 1, -1, 0, 0}}, {3, 2, 0, {0, 0, -1, 1, 0}}}}, 3};
    case 18: // A + B <=> C => P
        return {4, {{{1, 1, 2, {0, -1, -1, 1, 0}}, {2, 3, 0, {0, 1, 1, -1, 0}}, {3, 3, 0, {0, 0, 0, -1, 1}}}}, 3};
    default:
        return {};
    }
}

template <class T>
using Series = std::array<std::array<T, kOrder + 1>, 5>; // [slot][term]
template <class T>
using State = std::array<T, 5>;

/** The rate of reaction R of `Model` in term n of the series, without its
 *  constant: y(i), or the product y(i)·y(j) term by term. */
template <int Model, std::size_t R, class T>
[[gnu::always_inline]] inline T rateOf(const Series<T>& a, std::size_t n) {
    constexpr Reaction x = schemeOf(Model).reactions[R];
    constexpr auto i = static_cast<std::size_t>(x.i), j = static_cast<std::size_t>(x.j);
    if constexpr (j == 0) {
        return a[i][n];
    } else {
        T rate = 0;
        for (std::size_t m = 0; m <= n; ++m) rate += a[i][m] * a[j][n - m];
        return rate;
    }
}

/** The change of slot Q by the rates v: each reaction's rate added or
 *  taken away (its stoichiometric numbers are 1 or -1), in the reactions'
 *  order, from 0. */
template <int Model, std::size_t Q, class T, std::size_t... R>
[[gnu::always_inline]] inline T slotChange(const std::array<T, 3>& v, std::index_sequence<R...>) {
    T next = 0;
    auto add = [&next, &v]<std::size_t r>(std::integral_constant<std::size_t, r>) {
        constexpr Scheme s = schemeOf(Model);
        constexpr int sign = r < static_cast<std::size_t>(s.count) ? s.reactions[r].nu[Q] : 0;
        if constexpr (sign > 0) next += v[r];
        else if constexpr (sign < 0) next -= v[r];
    };
    (add(std::integral_constant<std::size_t, R>{}), ...);
    return next;
}

/** The Taylor coefficients of the state y at the current point, for the
 *  scheme of `Model` known to the compiler: the rates and the sums of each
 *  slot without a loop over the reactions or a test of their numbers, so
 *  that only the chain from one term to the next is left. */
template <int Model, class T>
[[gnu::always_inline]] inline void coefficientsOf(const std::array<T, 4>& k, const State<T>& y, Series<T>& a) {
    constexpr Scheme s = schemeOf(Model);
    constexpr auto count = static_cast<std::size_t>(s.count);
    using Reactions = std::make_index_sequence<3>;
    const std::array<T, 3> rateConstant{k[static_cast<std::size_t>(s.reactions[0].k)], k[static_cast<std::size_t>(s.reactions[1].k)],
                                        k[static_cast<std::size_t>(s.reactions[2].k)]};
    [&]<std::size_t... Q>(std::index_sequence<Q...>) {
        ((a[Q + 1][0] = y[Q + 1]), ...);
        for (std::size_t n = 0; n < kOrder; ++n) {
            std::array<T, 3> v{};
            [&]<std::size_t... R>(std::index_sequence<R...>) {
                ((v[R] = rateOf<Model, R>(a, n) * rateConstant[R]), ...);
            }(std::make_index_sequence<count>{});
            const auto order = static_cast<T>(static_cast<int>(n) + 1);
            ((a[Q + 1][n + 1] = slotChange<Model, Q + 1>(v, Reactions{}) / order), ...);
        }
    }(std::make_index_sequence<static_cast<std::size_t>(s.size)>{});
}

/** The Taylor coefficients of the state y at the current point (the models
 *  schemeOf knows). */
template <class T>
void coefficients(int model, const std::array<T, 4>& k, const State<T>& y, Series<T>& a) {
    switch (model) {
    case 7: return coefficientsOf<7>(k, y, a);
    case 9: return coefficientsOf<9>(k, y, a);
    case 10: return coefficientsOf<10>(k, y, a);
    case 13: return coefficientsOf<13>(k, y, a);
    case 14: return coefficientsOf<14>(k, y, a);
    case 15: return coefficientsOf<15>(k, y, a);
    case 18: return coefficientsOf<18>(k, y, a);
    default: return;
    }
}

/** The longest step whose last two terms stay below kStepError of the total:
 *  for each of the two the root of the slot whose term is largest, since
 *  (E/c)^(1/n) falls as c grows (a root per slot would only repeat it), and
 *  of the two roots only the lower where their binary exponents already
 *  tell which it is. */
template <class T>
double stepSize(const Scheme& s, const Series<T>& a, double total) {
    constexpr std::array<int, 2> orders{kOrder - 1, kOrder};
    std::array<double, 2> radicand{}; // E/c of the largest term c of each order
    std::array<bool, 2> has{};         // whether a term of the order has a root
    for (std::size_t o = 0; o < orders.size(); ++o) {
        double largest = 0; // a term of 0 (or NaN) has no root
        for (int q = 1; q <= s.size; ++q) {
            const double c = std::fabs(static_cast<double>(a[static_cast<std::size_t>(q)][static_cast<std::size_t>(orders[o])]));
            if (c > largest) largest = c;
        }
        has[o] = largest > 0;
        if (has[o]) radicand[o] = kStepError * total / largest;
    }
    auto root = [&](std::size_t o) { return std::pow(radicand[o], 1.0 / orders[o]); };
    if (has[0] && has[1] && std::isnormal(radicand[0]) && std::isnormal(radicand[1])) {
        // x = m·2^e, 0.5 <= m < 1: log2 of the root of order n lies in
        // [(e - 1)/n, e/n); where one such range ends below the other's
        // start the roots lie a factor 2^(1/380) apart at least, far beyond
        // the rounding of std::pow, and the lower is the step
        std::array<int, 2> e{};
        std::frexp(radicand[0], &e[0]);
        std::frexp(radicand[1], &e[1]);
        if (orders[1] * e[0] < orders[0] * (e[1] - 1)) return root(0);
        if (orders[0] * e[1] < orders[1] * (e[0] - 1)) return root(1);
    }
    double h = HUGE_VAL;
    for (std::size_t o = 0; o < orders.size(); ++o)
        if (has[o]) h = std::min(h, root(o));
    return h;
}

/** Whether every root stepSize takes the least of lies beyond x, and by
 *  more than any rounding of its own: then stepSize(s, a, total) >= x,
 *  without a root taken. Each root (E/c)^(1/n), E = kStepError·total,
 *  lies beyond x where c·x^n <= E·(1 - kSureMargin): beyond x by more than
 *  kSureMargin/(2·kOrder) of x, while x^n here carries at most 2·kOrder
 *  roundings and std::pow its last place. Else (and where x^n leaves the
 *  normal doubles) false: the roots decide. */
template <class T>
bool reachesBeyond(const Scheme& s, const Series<T>& a, double total, double x) {
    constexpr double kSureMargin = 1e-10;
    double below = x; // x^(kOrder - 1)
    for (int n = 1; n < kOrder - 1; ++n) below *= x;
    const double at = below * x; // x^kOrder
    if (!std::isnormal(below) || !std::isnormal(at)) return false;
    const double bound = kStepError * total * (1 - kSureMargin);
    for (int q = 1; q <= s.size; ++q) {
        const auto& terms = a[static_cast<std::size_t>(q)];
        const double beforeLast = std::fabs(static_cast<double>(terms[kOrder - 1]));
        const double lastTerm = std::fabs(static_cast<double>(terms[kOrder]));
        // a term of 0 (or NaN) has no root, as in stepSize
        if (beforeLast > 0 && !(beforeLast * below <= bound)) return false;
        if (lastTerm > 0 && !(lastTerm * at <= bound)) return false;
    }
    return true;
}

/** The series of a step, summed at `tau` from its start into v (the slots
 *  1..size); false where a value leaves the double range. Every slot by
 *  Horner's scheme, the slots side by side: each sum is a chain of
 *  dependent operations, and three or four at once keep the processor busy.
 *  Q, the model's slots, known to the compiler: no chain for a slot the
 *  model does not have. */
template <std::size_t Q, class T>
[[gnu::always_inline]] inline bool sumSeriesOf(const Series<T>& a, double tau, State<T>& v) {
    // in four variables, not an array, so that they stay in registers
    T x1 = a[1][kOrder], x2 = a[2][kOrder], x3 = a[3][kOrder], x4 = Q > 3 ? a[4][kOrder] : T(0);
    for (std::size_t m = kOrder; m-- > 0;) {
        x1 = x1 * tau + a[1][m];
        x2 = x2 * tau + a[2][m];
        x3 = x3 * tau + a[3][m];
        if constexpr (Q > 3) x4 = x4 * tau + a[4][m];
    }
    const State<T> x{0, x1, x2, x3, x4};
    for (std::size_t q = 1; q <= Q; ++q) {
        if (!std::isfinite(static_cast<double>(x[q]))) return false;
        v[q] = x[q];
    }
    return true;
}

template <class T>
bool sumSeries(const Scheme& s, const Series<T>& a, double tau, State<T>& v) {
    return s.size == 3 ? sumSeriesOf<3>(a, tau, v) : sumSeriesOf<4>(a, tau, v);
}

/** The sums of one slot's series at W times side by side, G groups of
 *  them at once: G·W chains of dependent operations, each lane with the
 *  operations of sumSeries. */
template <std::size_t W, std::size_t G>
struct SlotSums {
    std::array<Lanes<W>, G> x;
    [[gnu::always_inline]] inline void start(const std::array<double, kOrder + 1>& terms) {
        for (std::size_t g = 0; g < G; ++g) Splat<W>(terms[kOrder], x[g]);
    }
    [[gnu::always_inline]] inline void step(const std::array<Lanes<W>, G>& tau, double term) {
        for (std::size_t g = 0; g < G; ++g) x[g] = x[g] * tau[g] + term;
    }
};

/** sumSeries at G·W values of tau side by side (see SlotSums) into the
 *  states `to` names; a lane without one (nullptr) is left. */
template <std::size_t W, std::size_t G, std::size_t Q>
[[gnu::always_inline]] inline bool sumSeriesPass(const Series<double>& a, const double* tau, State<double>* const* to) {
    std::array<Lanes<W>, G> lanes;
    for (std::size_t g = 0; g < G; ++g) LoadLanes<W>(tau + g * W, lanes[g]);
    SlotSums<W, G> x1, x2, x3, x4;
    x1.start(a[1]);
    x2.start(a[2]);
    x3.start(a[3]);
    if constexpr (Q > 3) x4.start(a[4]);
    for (std::size_t m = kOrder; m-- > 0;) {
        x1.step(lanes, a[1][m]);
        x2.step(lanes, a[2][m]);
        x3.step(lanes, a[3][m]);
        if constexpr (Q > 3) x4.step(lanes, a[4][m]);
    }
    for (std::size_t g = 0; g < G; ++g) {
        for (std::size_t l = 0; l < W; ++l) {
            State<double>* into = to[g * W + l];
            if (into == nullptr) continue;
            const State<double> x{0, x1.x[g][l], x2.x[g][l], x3.x[g][l], Q > 3 ? x4.x[g][l] : 0.0};
            for (std::size_t q = 1; q <= Q; ++q) {
                if (!std::isfinite(x[q])) return false;
                (*into)[q] = x[q];
            }
        }
    }
    return true;
}

/** The sums of a step of Q slots: sumSeries at times[j] - t into out[j]
 *  for each j, and where `end` is given at h into it, W values side by
 *  side, each in a lane of its own with the operations of sumSeries, so
 *  that more chains keep the processor busy and every value keeps its bits.
 *  Up to three sets of W at once where the model has three slots, two where
 *  it has four (the chains that fit the registers); the last pass fills its
 *  lanes beyond the values asked for with the last of them, and leaves
 *  them. */
template <std::size_t W, std::size_t Q>
[[gnu::always_inline]] inline bool sumStepOf(const Series<double>& a, std::span<const double> times, double t,
                                             State<double>* out, double h, State<double>* end) {
    constexpr std::size_t most = Q > 3 ? 2 : 3;
    const std::size_t count = times.size() + (end != nullptr ? 1 : 0);
    for (std::size_t j = 0; j < count;) {
        const std::size_t groups = std::min(most, (count - j + W - 1) / W);
        double tau[most * W];
        State<double>* to[most * W];
        for (std::size_t l = 0; l < groups * W; ++l) {
            const std::size_t at = j + l;
            if (at < times.size()) {
                tau[l] = times[at] - t;
                to[l] = out + at;
            } else if (at == times.size() && end != nullptr) {
                tau[l] = h;
                to[l] = end;
            } else { // (l > 0: the pass starts at a value asked for)
                tau[l] = tau[l - 1];
                to[l] = nullptr;
            }
        }
        bool summed = false;
        if (groups == 1) summed = sumSeriesPass<W, 1, Q>(a, tau, to);
        else if (groups == 2) summed = sumSeriesPass<W, 2, Q>(a, tau, to);
        else if constexpr (most > 2) summed = sumSeriesPass<W, 3, Q>(a, tau, to);
        if (!summed) return false;
        j += groups * W;
    }
    return true;
}

bool sumStepNarrow(const Scheme& s, const Series<double>& a, std::span<const double> times, double t, State<double>* out,
                   double h, State<double>* end) {
    return s.size == 3 ? sumStepOf<2, 3>(a, times, t, out, h, end) : sumStepOf<2, 4>(a, times, t, out, h, end);
}

VEL_WIDE_LANES bool sumStepWide(const Scheme& s, const Series<double>& a, std::span<const double> times, double t,
                                State<double>* out, double h, State<double>* end) {
    return s.size == 3 ? sumStepOf<4, 3>(a, times, t, out, h, end) : sumStepOf<4, 4>(a, times, t, out, h, end);
}

/** The sums of a step from t: sumSeries at times[j] - t into out[j] for
 *  each j, and where `end` is given at h, the step's end, into it; in
 *  doubles several side by side (sumStepOf). */
template <class T>
bool sumStep(const Scheme& s, const Series<T>& a, std::span<const double> times, double t, State<T>* out, double h,
             State<T>* end) {
    if constexpr (std::is_same_v<T, double>) {
        return (WideLanes() ? sumStepWide : sumStepNarrow)(s, a, times, t, out, h, end);
    } else {
        for (std::size_t j = 0; j < times.size(); ++j)
            if (!sumSeries(s, a, times[j] - t, out[j])) return false;
        return end == nullptr || sumSeries(s, a, h, *end);
    }
}

/** The course of ws.ModelNr from ws.c0 with the constants k at `times` by
 *  the series in T: its steps as the series reaches, written to `chosen`
 *  where given, or the steps `taken` gives. A step goes on past the
 *  measured times within it, whose values its series gives, so that the
 *  steps do not depend on how many points there are (only the last one
 *  ends, at the last time). */
template <class T>
bool seriesCourse(const Workspace& ws, const std::array<T, 4>& k, std::span<const double> times, std::span<State<T>> out,
                  int maxSteps, std::vector<double>* chosen = nullptr, const std::vector<double>* given = nullptr) {
    const Scheme s = schemeOf(ws.ModelNr);
    if (s.size == 0) return false;
    const auto slots = PackedSlots(ws.ModelNr);
    State<T> y{};
    double total = 0;
    for (int q = 1; q <= s.size; ++q) {
        y[static_cast<std::size_t>(q)] = ws.c0[static_cast<std::size_t>(slots[static_cast<std::size_t>(q - 1)])];
        total += std::fabs(static_cast<double>(y[static_cast<std::size_t>(q)]));
    }
    Series<T> a; // each step writes the terms of the model's slots before any is read
    double t = 0;
    int taken = 0;
    const std::size_t n = std::min(times.size(), out.size());
    std::size_t i = 0;
    while (i < n) {
        if (!(t < times[i])) { // at the start of the step
            out[i++] = y;
            continue;
        }
        if (++taken > maxSteps) return false;
        coefficients(ws.ModelNr, k, y, a);
        const double end = times[n - 1];
        double h = 0;
        bool last = false;
        if (given != nullptr) {
            if (static_cast<std::size_t>(taken) > given->size()) return false;
            h = (*given)[static_cast<std::size_t>(taken - 1)];
            last = end - t <= h;
        } else if (reachesBeyond(s, a, total, end - t)) { // the series reaches past the last time
            last = true;
        } else {
            h = stepSize(s, a, total);
            // a step per fast lifetime over the whole course: stiff, and known at once
            if (!(h > 0) || (end - t) / h > maxSteps) return false;
            last = end - t <= h;
        }
        if (last) h = end - t;
        if (chosen != nullptr) chosen->push_back(h);
        // the measured times the step passes, from its series, and the
        // state the next step starts from, summed beside them
        std::size_t past = i;
        while (past < n && times[past] - t <= h) ++past;
        if (!sumStep(s, a, times.subspan(i, past - i), t, out.data() + i, h, last ? nullptr : &y)) return false;
        i = past;
        if (last) break;
        t += h;
    }
    return true;
}

/** A => P of order n from A0 after t with the constant k: what is left of A
 *  and what has reacted, A0 (1 + u)^(-1/(n-1)) with u = (n-1) k A0^(n-1) t,
 *  taken through logarithms so that no order within the range (up to 2e5)
 *  and no time leaves the double range, and what has reacted from the
 *  exponent itself so that it keeps its digits early on. Below the first
 *  order A is used up where u reaches -1. */
void orderNCourse(double A0, double k, double n, double t, double& left, double& reacted) {
    left = A0;
    reacted = 0;
    if (!(A0 > 0) || !(t > 0) || !(k > 0)) return;
    double exponent = 0; // A = A0 e^-exponent
    if (n == 1) {
        exponent = k * t;
    } else {
        const double logU = std::log(std::fabs(n - 1) * k * t) + (n - 1) * std::log(A0); // log |u|
        if (n > 1) {
            const double log1pU = logU > 40 ? logU + std::log1p(std::exp(-logU)) : std::log1p(std::exp(logU));
            exponent = log1pU / (n - 1);
        } else if (logU >= 0) {
            left = 0;
            reacted = A0;
            return;
        } else {
            exponent = -std::log1p(-std::exp(logU)) / (1 - n);
        }
    }
    left = A0 * std::exp(-exponent);
    reacted = -A0 * std::expm1(-exponent);
}

} // namespace

bool TaylorCourseAt(const Workspace& ws, std::span<const double> times, std::span<PackedState> out, int maxSteps) {
    // the steps go on past the measured times, whose values their series
    // give: a course through thousands of points costs the steps of its
    // constants, not a step per point, and its values differ from those of
    // steps that end at each point by the rounding of a double alone
    return seriesCourse<double>(ws, ws.kConst, times, out, maxSteps);
}

namespace {

std::array<long double, 4> longConstants(const RateConstArray& k) {
    std::array<long double, 4> l{};
    for (std::size_t j = 0; j < 4; ++j) l[j] = k[j];
    return l;
}

} // namespace

TaylorChanges::TaylorChanges(const Workspace& ws, std::span<const double> times, int maxSteps)
    : ws_(ws), times_(times), maxSteps_(maxSteps), base_(times.size()), there_(times.size()) {
    taken_ = seriesCourse<long double>(ws, longConstants(ws.kConst), times, std::span(base_), maxSteps, &steps_);
}

bool TaylorChanges::At(const RateConstArray& moved, std::span<PackedState> change) const {
    if (!taken_) return false;
    if (!seriesCourse<long double>(ws_, longConstants(moved), times_, std::span(there_), maxSteps_, nullptr, &steps_))
        return false;
    const std::size_t n = std::min(base_.size(), change.size());
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t q = 0; q < 5; ++q) change[i][q] = static_cast<double>(there_[i][q] - base_[i][q]);
    return true;
}

void FitCourseAt(const Workspace& ws, std::span<const double> times, std::span<PackedState> out) {
    if (ws.ModelNr == 20) {
        const double A0 = ws.c0[1], P0 = ws.c0[4];
        for (std::size_t i = 0; i < times.size() && i < out.size(); ++i) {
            double left = 0, reacted = 0;
            orderNCourse(A0, ws.kConst[1], static_cast<double>(ws.nOrdnung), times[i], left, reacted);
            if (!std::isfinite(left) || !std::isfinite(reacted)) raise(RunErrorCode::Overflow);
            out[i] = {0, left, P0 + reacted, 0, 0};
        }
        return;
    }
    if (TaylorCourseAt(ws, times, out)) return;
    // stiff constants need the steps of the engine's integrator
    const auto slots = PackedSlots(ws.ModelNr);
    PackedState y0{};
    for (std::size_t q = 0; q < slots.size(); ++q) y0[q + 1] = ws.c0[static_cast<std::size_t>(slots[q])];
    IntegratePackedState(ws, y0, 0, times, out);
}

} // namespace vel
