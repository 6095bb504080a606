#pragma once
// What the property tests of the stirred tank and the cascade share: inputs
// drawn as a user types them into the boxes (as texts), the steady state the
// tests compute for them themselves (steady_reference.h), and the comparison
// of a shown text with a reference value.
#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/model_setup.h"
#include "mainwindow/model_choice.h"
#include "platform/numtext.h"
#include "reactors/conti_calc.h"
#include "reactors/model_family.h"
#include "reactors/shown_digits.h"
#include "reactors/steady_reference.h"
#include "support/property.h"
#include "support/scripted_messages.h"

namespace reactor_test {

/** The models of the stirred tank and the cascade: every one (the windows
 *  refuse the enzyme model 10, at the menu and at "Start"; the engine's
 *  balances of it are tried here all the same). */
inline const std::vector<int>& contiModels() {
    static const std::vector<int> models = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    return models;
}

using engine_test::speciesOf;
inline bool shows(int model, int slot) { return speciesOf(model)[static_cast<std::size_t>(slot - 1)] == '1'; }
/** Whether the model has a second reaction whose extent the window shows. */
inline bool twoReactions(int model) {
    switch (model) {
    case 6: case 7: case 9: case 10: case 11: case 13: case 14: case 15: case 18: return true;
    default: return false;
    }
}
/** Models in which B goes with A, mole for mole, in every reaction (the
 *  tanks balance model 10 without E given back): c(A) - c(B) stays as fed,
 *  and B fed short of A limits the conversion to c(B,0) / c(A,0). */
inline bool bGoesWithA(int model) {
    switch (model) {
    case 4: case 9: case 10: case 12: case 13: case 17: case 18: case 19: return true;
    default: return false;
    }
}
inline bool reversibleModel(int model) {
    switch (model) {
    case 8: case 10: case 12: case 15: case 17: case 18: case 19: return true;
    default: return false;
    }
}
/** Which rate constants a model's window shows (k1 always). */
inline int constantsOf(int model) {
    switch (model) {
    case 10: case 13: case 14: case 15: case 18: return 3;
    case 6: case 7: case 8: case 9: case 11: case 12: case 17: case 19: return 2;
    default: return 1;
    }
}

/** A number as a user types it: `digits` significant digits, exponent form
 *  ("1.234567E-05") as the boxes take it. */
inline std::string typed(double v, int digits) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    return std::string(buf, r.ptr);
}

/** The value a typed text means, in long double. */
inline R meant(const std::string& text) { return testing_support::readNumber<R>(text); }

/** A value drawn by `draw` (which may call *gen as often as it likes) at
 *  RapidCheck's full size whatever the case's size: gen::inRange, elementOf
 *  and weightedOneOf narrow their range for the first, small cases, so a
 *  model, a mode or a branch would only come up late, or with the fixed
 *  seed's count never. */
template <class Draw>
auto sizeFree(Draw&& draw) {
    return *rc::gen::resize(rc::kNominalSize, rc::gen::exec(std::forward<Draw>(draw)));
}

/** A case drawn by `draw` at full size (see sizeFree) from randomness of
 *  its own: the case's split `salt` times further. Properties that draw
 *  alike under the run's one seed thus draw cases of their own. */
template <class Draw>
auto ownDraw(std::uint64_t salt, Draw&& draw) {
    using T = std::invoke_result_t<Draw&>;
    const rc::Gen<T> gen = rc::gen::resize(rc::kNominalSize, rc::gen::exec(std::forward<Draw>(draw)));
    return *rc::Gen<T>([salt, gen](const rc::Random& random, int size) {
        rc::Random own = random;
        for (std::uint64_t i = 0; i < salt; ++i) own.split();
        return gen(own.split(), size);
    });
}

/** A drawn number as typed, with 3, 7 or 15 significant digits. */
inline rc::Gen<std::string> typedNumber(double lo, double hi) {
    return rc::gen::apply([](double v, int d) { return typed(v, d); }, testing_support::logUniform(lo, hi),
                          rc::gen::element(3, 7, 15));
}

/** A volume, flow or residence time as typed: mostly within 1e-12..1e12,
 *  now and then anywhere a Single box takes (to 3.4E+38). */
inline rc::Gen<std::string> typedQuantity() {
    return rc::gen::weightedOneOf<std::string>({{3, typedNumber(1e-12, 1e12)}, {1, typedNumber(1e-37, 3.4e38)}});
}

/** The text a Single box shows for a value, as the windows write it. */
inline std::string singleShown(R v) {
    const double d = static_cast<double>(v);
    if (!num::fitsSingle(d)) return "beyond";
    return num::singleText(static_cast<float>(d));
}

/** True when `shown` is what a Single box shows for the reference value
 *  `ref` known to the relative accuracy `tol`: the text of a value within
 *  tol of ref (the texts rise with the value: any text from that of the
 *  lower end to that of the upper). */
inline bool showsValue(const std::string& shown, R ref, R tol) {
    const std::string lo = singleShown(ref * (1 - tol)), hi = singleShown(ref * (1 + tol));
    if (shown == singleShown(ref) || shown == lo || shown == hi) return true;
    if (lo == "beyond" || hi == "beyond" || shown == "beyond") return false;
    const R v = meant(shown), a = meant(lo), b = meant(hi);
    return v >= std::min(a, b) && v <= std::max(a, b);
}

/** showsValue for a volume, flow or residence time a run computed: one
 *  that is not 0 is never shown as 0 (a tank in which nothing stays), even
 *  where its interval reaches below the Single range. */
inline bool showsAnswer(const std::string& shown, R ref, R tol) {
    return (ref == 0 || shown == "beyond" || meant(shown) != 0) && showsValue(shown, ref, tol);
}

/** The decimal text of 1 - w for a complement w = m 10^-e (m < 10^e), as
 *  a user types a conversion close to 1: "0.99999999876544". */
inline std::string conversionCloseToOne(long long m, int e) {
    std::string digits = std::to_string(m);
    digits.insert(0, static_cast<std::size_t>(e) - digits.size(), '0');
    // 10^e - m = (99..9 - m) + 1
    for (char& d : digits) d = static_cast<char>('9' - (d - '0'));
    std::size_t i = digits.size();
    while (digits[i - 1] == '9') digits[--i] = '0';
    ++digits[i - 1];
    return "0." + digits;
}


/** Agreement asked of every shown value: the reference's own error lies far
 *  below it, the double arithmetic of a well-posed result within it. */
constexpr R kTol = 1e-9L;

/** Half a unit of the seventh significant digit of v (what a Single box
 *  shows), absolute; below the normal Singles, where a box holds fewer
 *  digits, half the spacing of the Singles there. */
inline R halfUnitOfSeventh(R v) {
    return std::max(0.5L * std::pow(10.0L, std::floor(std::log10(std::fabs(v))) - 6), R(FLT_TRUE_MIN) / 2);
}


/** What a user typed into the boxes of the stirred tank or the cascade. */
struct Typed {
    int model = 2;
    int mode = 3;
    int N = 3;  // the cascade's stages
    std::array<std::string, 6> feed{"", "0", "0", "0", "0", "0"};
    std::array<std::string, 4> k{"", "0", "0", "0"};
    std::string order = "1.5";
    std::string U = "0", V = "0", VStrom = "0", tau = "0";

    std::string describe() const {
        std::ostringstream s;
        s << "model " << model << " mode " << mode << " N " << N << " c0";
        for (int i = 1; i <= 5; ++i) s << ' ' << feed[i];
        s << " k " << k[1] << ' ' << k[2] << ' ' << k[3] << " n " << order << " U " << U << " V " << V << " V* " << VStrom
          << " t " << tau;
        return s.str();
    }
};

/** A concentration or rate constant as typed: mostly within `lo`..`hi`,
 *  now and then anywhere a box takes (1E-37 to 3.4E+38). */
inline rc::Gen<std::string> typedAnywhere(double lo, double hi) {
    return rc::gen::weightedOneOf<std::string>({{4, typedNumber(lo, hi)}, {1, typedNumber(1e-37, 3.4e38)}});
}

/** A feed 1E-6..1E-14 short of an equilibrium of the model, or past it
 *  (its products fed at K times its reactants, within that share), or B fed
 *  as much as A within that share where the two go mole for mole: what
 *  reacts is then a small difference of large rates, and the typed digits'
 *  rounding moves it that many times over. Typed to 17 digits. */
inline void drawCloseToTheEdge(Typed& t) {
    const R g = R(*testing_support::logUniform(1e-14, 1e-6)) * (*rc::gen::inRange(0, 2) == 0 ? 1 : -1);
    const auto c = [&t](int s) { return meant(t.feed[s]); };
    const auto k = [&t](int i) { return meant(t.k[i]); };
    const auto set = [&t, g](int s, R v) {
        const R at = v * (1 + g);
        if (at >= 1e-37L && at <= 3.4e38L) t.feed[s] = typed(static_cast<double>(at), 17);
    };
    switch (t.model) {
    case 8: set(4, k(1) / k(2) * c(1)); break;                          // A <=> P
    case 15: set(3, k(1) / k(2) * c(1)); break;                         // A <=> C
    case 17: set(4, k(1) / k(2) * c(1) * c(2)); break;                  // A + B <=> P
    case 10: case 18: set(3, k(1) / k(2) * c(1) * c(2)); break;         // A + B <=> C
    case 12: set(4, std::sqrt(k(1) / k(2) * c(1) * c(2))); break;       // A + B <=> 2 P
    case 19:                                                            // A + B <=> P + Q
        set(4, std::sqrt(k(1) / k(2) * c(1) * c(2)));
        t.feed[5] = t.feed[4];
        break;
    case 13:                                                            // C <=> P
        if (c(3) > 0) set(4, k(2) / k(3) * c(3));
        break;
    default:
        if (bGoesWithA(t.model)) set(2, c(1));
        break;
    }
}

/** Feeds and constants of a model as a user types them, with the
 *  coincidences the formulas single out (c(A,0) = c(B,0), c(A,0) = 2 c(B,0),
 *  k1 = k2, k1 = 2 k2, k1 = 4 k2), and feeds up to 1e12 apart. */
inline void drawFeedsAndConstants(Typed& t) {
    const int m = t.model;
    t.feed[1] = *typedAnywhere(1e-12, 1e3);
    // another feed beside c(A,0): anywhere, or within a factor 1e12 of it
    auto beside = [&t] {
        const double a = static_cast<double>(meant(t.feed[1]));
        return *rc::gen::weightedOneOf<std::string>(
            {{2, typedAnywhere(1e-12, 1e3)},
             {1, rc::gen::map(rc::gen::pair(testing_support::uniform(-12, 12), rc::gen::element(3, 7, 15)),
                              [a](const std::pair<double, int>& p) {
                                  const double v = a * std::pow(10.0, p.first);
                                  return typed(std::clamp(v, 1e-37, 3.4e38), p.second);
                              })}});
    };
    if (shows(m, 2)) {
        switch (*rc::gen::inRange(0, 8)) {
        case 0: t.feed[2] = t.feed[1]; break;
        case 1:
            t.feed[2] = typed(static_cast<double>(meant(t.feed[1])), 7);
            t.feed[1] = typed(std::min(2 * static_cast<double>(meant(t.feed[2])), 3.4e38), 8);
            break;
        default: t.feed[2] = beside();
        }
    }
    for (int s : {3, 4, 5})
        if (shows(m, s)) t.feed[s] = *rc::gen::inRange(0, 2) == 0 ? std::string("0") : beside();
    if ((m == 5 || m == 16) && t.feed[4] == "0") t.feed[4] = beside();
    t.k[1] = *typedAnywhere(1e-12, 1e12);
    if (constantsOf(m) >= 2) {
        switch (*rc::gen::inRange(0, 10)) {
        case 0: t.k[2] = t.k[1]; break;
        case 1: t.k[2] = typed(static_cast<double>(meant(t.k[1])) / (m == 12 ? 4 : 2), 17); break;
        default: t.k[2] = *typedAnywhere(1e-12, 1e12);
        }
    }
    if (constantsOf(m) >= 3) t.k[3] = *typedAnywhere(1e-12, 1e12);
    if (m == 20) t.order = typed(*testing_support::uniform(0.25, 3.0), 3);
    if (*rc::gen::inRange(0, 3) == 0) drawCloseToTheEdge(t);
}

/** The model a case draws: any of contiModels(), or the one
 *  VELORAN_PROP_MODEL names (a sweep of one model). */
inline int sweptModel() {
    if (const char* m = std::getenv("VELORAN_PROP_MODEL"); m && *m) return std::atoi(m);
    return *rc::gen::elementOf(contiModels());
}

/** A case as typed: a model, a mode from `modes`, the feeds and constants,
 *  and the three quantities (the cascade: 2 to 7 tanks too); every model,
 *  mode and stage count alike likely from the first case on. */
inline Typed drawTyped(std::initializer_list<int> modes, bool cascade) {
    const std::vector<int> modeList(modes);
    return sizeFree([modeList, cascade] {
        Typed t;
        t.model = sweptModel();
        t.mode = *rc::gen::elementOf(modeList);
        if (cascade) t.N = *rc::gen::inRange(2, 8);
        drawFeedsAndConstants(t);
        t.V = *typedQuantity();
        t.VStrom = *typedQuantity();
        t.tau = *typedQuantity();
        return t;
    });
}

inline TankInputs referenceInputs(const Typed& t) {
    TankInputs in;
    in.model = t.model;
    for (int s = 1; s <= 5; ++s) in.in[s] = meant(t.feed[s]);
    for (int i = 1; i <= 3; ++i) in.k[i] = meant(t.k[i]);
    // the order is a Single in the program: the order it computes with
    in.order = static_cast<float>(num::val(t.order));
    return in;
}

/** The workspace a "Start" fills from these boxes. */
inline vel::Workspace workspaceOf(const Typed& t) {
    vel::Workspace ws;
    ws.nOrdnung = static_cast<float>(num::val(t.order));
    engine_test::chooseModel(ws, t.model);
    vel::SetModelFlags(ws);
    for (int s = 1; s <= 5; ++s) ws.c0[s] = num::val(t.feed[s]);
    for (int i = 1; i <= 3; ++i) ws.kConst[i] = num::val(t.k[i]);
    ws.UA = num::val(t.U);
    ws.VStrom = num::val(t.VStrom);
    ws.tReaktor = num::val(t.tau);
    ws.ContiModus = static_cast<int16_t>(t.mode);
    ws.NKaskade = static_cast<int16_t>(t.N);
    return ws;
}

inline vel::ReactorInputsShown inputsShown(int model) {
    return {shows(model, 2), constantsOf(model) >= 2, constantsOf(model) >= 3};
}

inline bool beyondSingle(R v) { return std::fabs(v) > R(FLT_MAX) * (1 + 1e-6L); }
/** At the edge of the Single range, where a box may or may not hold it. */
inline bool nearSingleLimit(R v) { return std::fabs(v) >= R(FLT_MAX) * (1 - 1e-6L) && !beyondSingle(v); }

/** The typed numbers as the reference reads them. */
struct Meant {
    TankInputs in;
    R U = 0, rest = 0, V = 0, VStrom = 0, tau = 0;
};

inline Meant meantOf(const Typed& t) {
    return {referenceInputs(t), meant(t.U), restOfTyped(t.U), meant(t.V), meant(t.VStrom), meant(t.tau)};
}

/** How far the typed digits decide the shown values: `relative`, the
 *  largest of each value's move relative to itself; `open`, the largest of
 *  each value's move over half a unit of its seventh digit (above 1: the
 *  typed digits leave that digit open); `openOf`, that of each steady state
 *  alone. Infinite where a move changes how many steady states there are. */
struct Reach {
    R relative = 0, open = 0;
    std::vector<R> openOf;
};

/** The band around the line (a move of half a unit of the seventh digit)
 *  in which a shown value and a refusal are both accepted: from 1 / kBand to
 *  kBand half units. The program and this test measure the same first-order
 *  move of each value, summed over the typed numbers, each with its own
 *  steady state (Doubles there, long double here) and its own probes: within
 *  a tenth of the line either way the two agreed to 0.2 % over a sweep of
 *  four times the CI draws, and this test's measure agrees with a closed
 *  form in quadruple precision to 1E-4 (TankSpread). The band is a hundred
 *  times the disagreement. */
constexpr R kBand = 1.25L;

/** The typed numbers of the tank's inputs as the program holds them, each
 *  a Double off by up to half the spacing of the Doubles there. Numbers
 *  whose Doubles share a mantissa (one typed twice, c(A,0) = 2 c(B,0),
 *  equal rate constants) are off by the same share of themselves: they move
 *  as one, by the largest rounding among them. The conversion moves with
 *  its rest, by as much as the smaller of the two is off. `lean`: the way
 *  the group moves towards more B left over (c(B,0) up, c(A,0) and U down),
 *  2 where its members pull both ways, 0 where none leans. `off`: the
 *  rounding where a number held exactly (0.5) counts as not off at all. */
struct MovedAsOne {
    R rounding = 0, off = 0;
    int lean = 0;
    std::vector<std::function<void(Meant&, R)>> moves;
    void apply(Meant& m, R f) const {
        for (const auto& move : moves) move(m, f);
    }
};
inline std::vector<MovedAsOne> typedNumbersOf(const Meant& base, int mode) {
    struct Number {
        R value, rounding;
        std::function<void(Meant&, R)> move;
        int lean = 0;
        R held = value;  // the number the program holds (U's or its rest's)
    };
    std::vector<Number> numbers;
    for (int s = 1; s <= 5; ++s)
        numbers.push_back({base.in.in[s], heldAsDouble(base.in.in[s]), [s](Meant& m, R f) { m.in.in[s] *= f; },
                           s == 1 ? -1 : s == 2 ? 1 : 0});
    for (int i = 1; i <= 3; ++i)
        numbers.push_back({base.in.k[i], heldAsDouble(base.in.k[i]), [i](Meant& m, R f) { m.in.k[i] *= f; }});
    if (mode == 0 || mode == 2 || mode == 3)
        numbers.push_back({base.V, heldAsDouble(base.V), [](Meant& m, R f) { m.V *= f; }});
    if (mode == 1 || mode == 2 || mode == 4)
        numbers.push_back({base.VStrom, heldAsDouble(base.VStrom), [](Meant& m, R f) { m.VStrom *= f; }});
    if (mode >= 3) numbers.push_back({base.tau, heldAsDouble(base.tau), [](Meant& m, R f) { m.tau *= f; }});
    if (mode <= 1 && base.U != 0) {
        const R scale = std::min(std::fabs(base.U), std::fabs(base.rest)) / std::fabs(base.U);
        numbers.push_back({base.U, heldAsDouble(std::fabs(base.U) < std::fabs(base.rest) ? base.U : base.rest),
                           [scale](Meant& m, R f) {
                               const R by = m.U * (f - 1) * scale;
                               m.rest -= by;
                               m.U += by;
                           },
                           -1, std::fabs(base.U) < std::fabs(base.rest) ? base.U : base.rest});
    }
    std::map<double, MovedAsOne> groups;
    for (Number& n : numbers) {
        if (n.value == 0) continue;
        int e = 0;
        MovedAsOne& g = groups[std::frexp(std::fabs(static_cast<double>(n.value)), &e)];
        g.rounding = std::max(g.rounding, n.rounding);
        if (!typedExactly(static_cast<double>(n.held))) g.off = std::max(g.off, n.rounding);
        if (n.lean != 0) g.lean = g.lean == 0 || g.lean == n.lean ? n.lean : 2;
        g.moves.push_back(std::move(n.move));
    }
    std::vector<MovedAsOne> all;
    for (auto& [mantissa, group] : groups) all.push_back(std::move(group));
    return all;
}

/** Each typed number moved within the rounding of the type the program
 *  holds it in (the windows read every box, rate constants included, into
 *  a Double; numbers held alike as one, see typedNumbersOf), every value's
 *  response summed over the numbers. Measured with a small probe and scaled
 *  down to that rounding; a probe that moves a value by more than 1e-6 of
 *  itself (close to where B runs out) is taken again a thousand times
 *  smaller, where the response is in proportion. `shownOf` gives the values
 *  of each steady state of the inputs. */
template <class Shown>
Reach digitsReach(const Typed& t, Shown&& shownOf) {
    constexpr R probes[] = {1e-12L, 1e-15L};
    const Meant base = meantOf(t);
    const std::vector<std::vector<R>> at = shownOf(base);
    const std::size_t n = at.empty() ? 0 : at[0].size();
    std::vector<R> moved(n * at.size(), 0);  // each value's move, relative to itself
    auto farMoved = [&at](const std::vector<std::vector<R>>& again) {
        for (std::size_t r = 0; r < at.size(); ++r)
            for (std::size_t j = 0; j < at[r].size(); ++j)
                if (at[r][j] != 0 && std::fabs((again[r][j] - at[r][j]) / at[r][j]) > 1e-6L) return true;
        return false;
    };
    for (const MovedAsOne& group : typedNumbersOf(base, t.mode)) {
        R probe = 0;
        std::vector<std::vector<R>> again;
        for (const R p : probes) {
            Meant m = base;
            group.apply(m, 1 + p);
            std::vector<std::vector<R>> shown = shownOf(m);
            if (shown.size() != at.size()) continue;
            again = std::move(shown);
            probe = p;
            if (!farMoved(again)) break;
        }
        if (again.size() != at.size()) {
            const R inf = std::numeric_limits<R>::infinity();
            return {inf, inf, std::vector<R>(at.size(), inf)};
        }
        for (std::size_t r = 0; r < at.size(); ++r)
            for (std::size_t j = 0; j < n; ++j) {
                const R v = at[r][j], w = again[r][j];
                if (v != w)
                    moved[r * n + j] += v == 0 ? std::numeric_limits<R>::infinity()
                                               : std::fabs((w - v) / v) * (group.rounding / probe);
            }
    }
    Reach reach;
    reach.openOf.assign(at.size(), 0);
    for (std::size_t r = 0; r < at.size(); ++r)
        for (std::size_t j = 0; j < n; ++j) {
            const R rel = moved[r * n + j], v = at[r][j];
            if (std::fabs(v) * (1 + rel) < R(FLT_TRUE_MIN) / 2) continue;  // a box shows 0 however it moves
            reach.relative = std::max(reach.relative, rel);
            if (rel > 0)
                reach.openOf[r] = std::max(reach.openOf[r], v == 0 ? rel : rel * std::fabs(v) / halfUnitOfSeventh(v));
        }
    for (R o : reach.openOf) reach.open = std::max(reach.open, o);
    return reach;
}

// ---- the stirred tank

/** The shown values of one steady state of the tank as the reference has them. */
struct Expected {
    R U = 0, V = 0, VStrom = 0, tau = 0;
    TankOutlet out;
};

/** Every steady state that shows these inputs' boxes: one where tau is
 *  given, one for each residence time that reaches a given conversion. */
inline std::vector<Expected> expectedOf(const Meant& m, int mode, const std::vector<R>* near = nullptr) {
    std::vector<Expected> all;
    if (mode >= 2) {
        Expected e;
        e.tau = mode == 2 ? m.V / m.VStrom : m.tau;
        e.V = mode == 4 ? m.VStrom * e.tau : m.V;
        e.VStrom = mode == 3 ? m.V / e.tau : m.VStrom;
        e.out = tankAtTau(m.in, e.tau);
        e.U = conversionOf(m.in, e.out);
        all.push_back(e);
        return all;
    }
    for (R tau : tausForConversion(m.in, m.U, m.rest, near)) {
        Expected e;
        e.tau = tau;
        e.U = m.U;
        e.V = mode == 1 ? m.VStrom * tau : m.V;
        e.VStrom = mode == 0 ? m.V / tau : m.VStrom;
        e.out = tankAtTau(m.in, tau);
        // what the conversion fixes, as it fixes it: with one reaction the
        // whole outlet (the residence time may hardly decide it)
        Conc fixed{};
        if (outletOfConversion(m.in, m.U, m.rest, fixed)) e.out.c = fixed;
        e.out.c[1] = m.in.in[1] * m.rest;
        e.out.reacted = m.in.in[1] * m.U;
        if (!(m.in.model == 7 || m.in.model == 11)) e.out.ksi[1] = m.in.model == 3 ? e.out.reacted / 2 : e.out.reacted;
        all.push_back(e);
    }
    return all;
}

inline std::vector<R> valuesOf(const Expected& e) {
    std::vector<R> v = {e.U, e.V, e.VStrom, e.tau, e.out.ksi[1], e.out.ksi[2]};
    for (int s = 1; s <= 5; ++s) v.push_back(e.out.c[s]);
    return v;
}

/** What the tank's boxes show of a result (decimal point). */
struct TankTexts {
    std::string U, V, VStrom, tau, ksi1, ksi2;
    std::array<std::string, 6> c;
};

/** How a run of the tank or the cascade ended, as the user sees it. */
struct Outcome {
    bool result = false;
    std::string said;        // the boxes titled " Ausführung nicht möglich " (refusals)
    bool calcError = false;  // "Berechnungsfehler aufgetreten"
};

/** "" when `shown` is what the boxes show for e, else what differs. */
inline std::string differences(const Typed& t, const TankTexts& shown, const Expected& e, R tol) {
    std::string bad;
    auto check = [&](const char* name, const std::string& text, R ref, bool answer = false) {
        if (answer ? showsAnswer(text, ref, tol) : showsValue(text, ref, tol)) return;
        std::ostringstream s;
        s.precision(19);
        s << name << " shows" << text << ", reference " << ref << " (" << singleShown(ref) << "); ";
        bad += s.str();
    };
    for (int box : vel::ContiModeBoxesOf(t.mode).computed) {
        switch (box) {
        case 13: check("U(A)", shown.U, e.U); break;
        case 14: check("V", shown.V, e.V, true); break;
        case 15: check("V*", shown.VStrom, e.VStrom, true); break;
        default: check("t", shown.tau, e.tau, true); break;
        }
    }
    static const char* const names[] = {"", "c(A)", "c(B)", "c(C)", "c(P)", "c(Q)"};
    for (int s = 1; s <= 5; ++s)
        if (shows(t.model, s)) check(names[s], shown.c[static_cast<std::size_t>(s)], e.out.c[s]);
    check("ksi(1)", shown.ksi1, e.out.ksi[1]);
    if (twoReactions(t.model)) check("ksi(2)", shown.ksi2, e.out.ksi[2]);
    return bad;
}

/** Whether a refusal "außerhalb des Zahlenbereichs" holds: a value of the
 *  result lies beyond what a Single box holds (or at its edge), or one of
 *  the computed volumes, flows and times (`answers`: their places among the
 *  values) is not 0 yet shown as 0 by a Single box (below half the
 *  smallest Single, or at that edge). */
inline bool beyondBoxes(const std::vector<R>& values, const std::vector<std::size_t>& answers = {}) {
    for (R v : values)
        if (beyondSingle(v) || nearSingleLimit(v)) return true;
    for (std::size_t i : answers)
        if (i < values.size() && values[i] != 0 && std::fabs(values[i]) < R(FLT_TRUE_MIN) / 2 * (1 + 1e-6L)) return true;
    return false;
}

/** The closest to the line of the refusals judged right (the smallest move
 *  of a seventh digit, in half units, that justified one) and of the
 *  results shown (the largest), with their inputs; printed with the tally
 *  (VELORAN_PROP_TALLY). */
struct ClosestToLine {
    const char* what;
    bool refusal;
    R open;
    std::string inputs;
    R last = 0;  // the move of the refusal judged last
    ClosestToLine(const char* w, bool r) : what(w), refusal(r), open(r ? std::numeric_limits<R>::infinity() : -1) {}
    ~ClosestToLine() {
        if (std::getenv("VELORAN_PROP_TALLY") && !inputs.empty())
            std::fprintf(stderr, "%s: %.3g half units of the seventh digit: %s\n", what, static_cast<double>(open),
                         inputs.c_str());
    }
    void judged(const std::string& in, R moved) {
        if (refusal ? moved < open : moved > open) {
            open = moved;
            inputs = in;
        }
    }
    void judged(const std::string& in) { judged(in, last); }
};
inline ClosestToLine& closestRefusal() {
    static ClosestToLine closest("closest justified refusal", true);
    return closest;
}
inline ClosestToLine& closestShown() {
    static ClosestToLine closest("closest shown result", false);
    return closest;
}

/** "" when a result whose values the typed digits move by `open` half
 *  units of a seventh digit may be shown. */
inline std::string shownDecided(R open) {
    if (open <= kBand) return {};
    std::ostringstream s;
    s << "shown although the typed digits move a seventh digit by " << static_cast<double>(open) << " half units; ";
    return s.str();
}

/** The refusal of digits the typed numbers do not decide. */
inline bool saysNotExact(const Outcome& o) { return o.said.find("nicht genau genug") != std::string::npos; }

/** Judges a refusal: "" when it names a reason that holds for the inputs
 *  (`exists`: they have a result; `values`: its values; `reach`: how far
 *  the typed digits decide them). "Nicht genau genug" holds only where the
 *  typed numbers, each moved within the rounding of its type, move a value
 *  by more than half a unit of its seventh digit; where the test finds no
 *  steady state at all, only where such a move gives one (`existsMoved`:
 *  the typed digits leave open whether there is a result). */
template <class ReachOf>
std::string judgeRefusal(const Outcome& o, bool exists, const std::vector<std::vector<R>>& values, ReachOf&& reach,
                         const std::function<bool()>& existsMoved = {}, const std::vector<std::size_t>& answers = {}) {
    // a refusal judged without its sensitivity (no steady state) is no
    // closest one: none of an earlier case's stays behind
    closestRefusal().last = std::numeric_limits<R>::infinity();
    if (o.calcError) return "\"Berechnungsfehler aufgetreten\" names no reason";
    if (o.said.empty()) return "no result and no reason";
    if (!exists) {
        // not reachable: the equilibrium limit, or the engine's own box
        if (saysNotExact(o) && !(existsMoved && existsMoved()))
            return "refused as not exact enough where the reference finds no steady state: " + o.said;
        // where the typed numbers, moved within their rounding, reach one,
        // they do not decide whether there is one
        if (o.said.find("nicht erreichbar") != std::string::npos && existsMoved && existsMoved())
            return "refused as never reached where the typed numbers within their rounding reach a steady state: " + o.said;
        return {};
    }
    // a refusal that names two reasons holds where one of them does
    if (o.said.find("außerhalb des Zahlenbereichs") != std::string::npos) {
        for (const auto& v : values)
            if (beyondBoxes(v, answers)) return {};
        if (!saysNotExact(o)) return "refused as beyond the boxes: " + o.said;
    }
    const Reach r = reach();
    closestRefusal().last = r.open;
    if (r.open > 1 / kBand) return {};
    std::ostringstream s;
    s << "refused a result that exists (the typed digits move its values by " << static_cast<double>(r.open)
      << " of half a unit of their seventh digit): " << o.said;
    return s.str();
}

/** Whether the tank has a steady state for the typed numbers moved within
 *  the Double each is held in (numbers held alike as one, see
 *  typedNumbersOf; one held exactly not at all): each by one rounding up or down, and all at once
 *  towards more B left over and towards less (a group whose members pull
 *  both ways either way). A conversion typed at what B fed short of A
 *  allows (c(B,0) = 1E-12 c(A,0), U = 1E-12) is reached in the program's
 *  Doubles or not by their last bit; one typed at it where c(A,0) =
 *  2 c(B,0) (U = 0.5) never is. */
inline bool existsWithinRounding(const Typed& t) {
    const Meant base = meantOf(t);
    const std::vector<MovedAsOne> groups = typedNumbersOf(base, t.mode);
    auto exists = [&t](const Meant& m) { return !expectedOf(m, t.mode).empty(); };
    const int torn = static_cast<int>(std::count_if(groups.begin(), groups.end(), [](const MovedAsOne& g) { return g.lean == 2; }));
    for (const R d : {1, -1}) {
        for (unsigned ways = 0; ways < 1u << torn; ++ways) {
            Meant m = base;
            int k = 0;
            for (const MovedAsOne& g : groups) {
                const int lean = g.lean != 2 ? g.lean : (ways >> k++ & 1u) != 0 ? 1 : -1;
                if (lean != 0) g.apply(m, 1 + d * lean * g.off);
            }
            if (exists(m)) return true;
        }
        for (const MovedAsOne& g : groups) {
            Meant m = base;
            if (g.off == 0) continue;
            g.apply(m, 1 + d * g.off);
            if (exists(m)) return true;
        }
    }
    return false;
}

/** How far the typed digits decide the values of the tank's steady states
 *  for t (`taus`: their residence times, where the moved inputs' are looked
 *  for first). */
inline Reach tankReach(const Typed& t, const std::vector<R>& taus) {
    return digitsReach(t, [&t, &taus](const Meant& moved) {
        std::vector<std::vector<R>> all;
        for (const Expected& e : expectedOf(moved, t.mode, &taus)) all.push_back(valuesOf(e));
        return all;
    });
}
inline Reach tankReach(const Typed& t) {
    std::vector<R> taus;
    for (const Expected& e : expectedOf(meantOf(t), t.mode)) taus.push_back(e.tau);
    return tankReach(t, taus);
}

/** "" when the tank's run (its result shown, or its refusal) is right for
 *  the typed inputs, else what is wrong. */
inline std::string judgeTank(const Typed& t, const Outcome& o, const TankTexts& shown) {
    const Meant m = meantOf(t);
    const std::vector<Expected> expected = expectedOf(m, t.mode);
    // the reference checks itself: every steady state it found meets the
    // balances of the model's rate laws
    for (const Expected& e : expected)
        if (!(balanceDefect(m.in, e.out, e.tau) < 1e-13L)) return "the reference misses its own balance";
    // the moved inputs' steady states looked for next to these
    std::vector<R> taus;
    for (const Expected& e : expected) taus.push_back(e.tau);
    auto reach = [&t, &taus] { return tankReach(t, taus); };
    if (!o.result) {
        std::vector<std::vector<R>> values;
        for (const Expected& e : expected) values.push_back(valuesOf(e));
        // V, V* and tau among the values where the mode computes them
        std::vector<std::size_t> answers;
        for (int box : vel::ContiModeBoxesOf(t.mode).computed)
            if (box != 13) answers.push_back(static_cast<std::size_t>(box - 13));
        std::string wrong =
            judgeRefusal(o, !expected.empty(), values, reach, [&t] { return existsWithinRounding(t); }, answers);
        if (wrong.empty() && saysNotExact(o)) closestRefusal().judged("tank " + t.describe());
        return wrong;
    }
    if (expected.empty()) return "a steady state shown where none exists";
    // the steady state shown: its values to what the typed digits decide
    // (the Doubles' inputs lie within that of the typed ones) and to as much
    // again (the arithmetic keeps the shown values closer than the typed
    // digits decide them)
    const Reach r = reach();
    std::string why;
    for (const R tol : {kTol, kTol + 2 * r.relative}) {
        why.clear();
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const std::string bad = differences(t, shown, expected[i], tol);
            if (!bad.empty()) {
                why += bad;
                continue;
            }
            closestShown().judged("tank " + t.describe(), r.openOf[i]);
            return shownDecided(r.openOf[i]);
        }
    }
    std::ostringstream s;
    s << why << " (the typed digits decide the values to " << static_cast<double>(r.relative) << ")";
    return s.str();
}

// ---- the cascade

/** What the cascade shows for a run, by the reference. */
struct CascadeExpected {
    R quantity = 0;            // the computed box of the mode: t (mode 2), V* (3), V (4)
    std::vector<Conc> stage;   // outlets, stages 1..N (index 0 unused)
    std::vector<R> U;          // overall conversion after each stage
};

inline CascadeExpected expectedCascade(const Meant& m, int mode, int N) {
    CascadeExpected e;
    const R total = mode == 2 ? N * m.V / m.VStrom : m.tau;
    const R tau = total / N;
    e.quantity = mode == 2 ? total : mode == 3 ? m.V / tau : m.VStrom * tau;
    e.stage.resize(static_cast<std::size_t>(N) + 1);
    e.U.resize(static_cast<std::size_t>(N) + 1);
    TankInputs in = m.in;
    in.conserved7 = detail::exactSum(m.in.in[1], -2 * m.in.in[2], -m.in.in[3]);  // the feed's, at every stage
    if (bGoesWithA(m.in.model)) in.excessB = detail::exactSum(m.in.in[2], -m.in.in[1], 0);  // likewise
    // model 7's A - B and model 15's k1 A - k2 C from the feed, each stage's
    // change added: the inlets, each rounded to a long double, would lose
    // a difference far below them. Each taken where the changes summed into
    // it lie below the inlets (its rounding below theirs).
    R diff7 = detail::exactSum(m.in.in[1], -m.in.in[2], 0), diff7Size = 0;
    R drive15 = (detail::wideOf(m.in.k[1]) * detail::wideOf(m.in.in[1]) -
                 detail::wideOf(m.in.k[2]) * detail::wideOf(m.in.in[3])).value(),
      drive15Size = 0;
    const R none = std::numeric_limits<R>::quiet_NaN();
    // the overall conversion from what the stages left of A where that is
    // less than half the feed, else from what they took (each stage's own,
    // summed): neither loses the digits of its end. Where the stages took
    // and gave back more A than the feed and the outlet hold (A formed in
    // one stage, taken in the next), the sum of their shares is known less
    // closely than the feed less the outlet. Where B goes with A, what
    // reacted is also what B lost, c(B,0) - c(B): from B where B is the
    // smaller (A formed from a large C feed and taken back, B fed at 1E-15).
    const R cA0 = m.in.in[1], cB0 = m.in.in[2];
    R reacted = 0, moved = 0;
    for (int k = 1; k <= N; ++k) {
        if (m.in.model == 7) in.diff7 = diff7Size < std::fabs(in.in[1]) + std::fabs(in.in[2]) ? diff7 : none;
        if (m.in.model == 15)
            in.drive15 = drive15Size < m.in.k[1] * std::fabs(in.in[1]) + m.in.k[2] * std::fabs(in.in[3]) ? drive15 : none;
        const TankOutlet o = tankAtTau(in, tau);
        e.stage[static_cast<std::size_t>(k)] = o.c;
        reacted += o.reacted;
        moved += std::fabs(o.reacted);
        const bool direct = o.c[1] < cA0 / 2 || cA0 + std::fabs(o.c[1]) < moved;
        R U = direct ? (cA0 - o.c[1]) / cA0 : reacted / cA0;
        const R sizeA = direct ? (o.c[1] < cA0 / 2 ? 0 : cA0 + std::fabs(o.c[1])) : moved;
        if (bGoesWithA(m.in.model) && cB0 + std::fabs(o.c[2]) < sizeA) U = (cB0 - o.c[2]) / cA0;
        e.U[static_cast<std::size_t>(k)] = U;
        in.in = o.c;
        diff7 -= o.ksi[2];
        diff7Size += std::fabs(o.ksi[2]);
        const R change15 = m.in.k[1] * o.ksi[1] + m.in.k[2] * (o.ksi[1] - o.ksi[2]);
        drive15 -= change15;
        drive15Size += std::fabs(m.in.k[1] * o.ksi[1]) + std::fabs(m.in.k[2] * (o.ksi[1] - o.ksi[2]));
    }
    return e;
}

inline std::vector<R> valuesOf(const CascadeExpected& e) {
    std::vector<R> v = {e.quantity};
    for (std::size_t k = 1; k < e.stage.size(); ++k) {
        for (int s = 1; s <= 5; ++s) v.push_back(e.stage[k][s]);
        v.push_back(e.U[k]);
    }
    return v;
}

/** What the cascade's boxes and labels show of a result (decimal point). */
struct CascadeTexts {
    std::string quantity, U;
    std::vector<std::array<std::string, 6>> stage;  // stages 1..N
    std::vector<std::string> label;                 // "U(A) = ..." of stages 1..N
};

/** "U(A) = 0.00##" of a stage label for a reference value known to tol:
 *  the label's number within half its last place (1e-4; fewer decimals are
 *  zeros left off) of the reference's interval. */
inline bool labelShows(const std::string& shown, R ref, R tol) {
    const std::string prefix = "U(A) = ";
    if (shown.rfind(prefix, 0) != 0) return false;
    const R v = meant(shown.substr(prefix.size()));
    return std::fabs(v - ref) <= 0.5e-4L * (1 + 1e-9L) + tol * std::fabs(ref);
}

inline std::string differences(const Typed& t, const CascadeTexts& shown, const CascadeExpected& e, R tol) {
    std::string bad;
    auto check = [&](const std::string& name, const std::string& text, R ref, bool answer = false) {
        if (answer ? showsAnswer(text, ref, tol) : showsValue(text, ref, tol)) return;
        std::ostringstream s;
        s.precision(19);
        s << name << " shows" << text << ", reference " << ref << " (" << singleShown(ref) << "); ";
        bad += s.str();
    };
    check(t.mode == 2 ? "t" : t.mode == 3 ? "V*" : "V", shown.quantity, e.quantity, true);
    const auto N = static_cast<std::size_t>(t.N);
    check("U(A)", shown.U, e.U[N]);
    for (std::size_t k = 1; k <= N; ++k) {
        for (int s = 1; s <= 5; ++s)
            if (shows(t.model, s))
                check("stage " + std::to_string(k) + " slot " + std::to_string(s), shown.stage[k][static_cast<std::size_t>(s)],
                      e.stage[k][s]);
        if (!labelShows(shown.label[k], e.U[k], tol)) {
            std::ostringstream s;
            s.precision(19);
            s << "stage " << k << " label " << shown.label[k] << ", reference " << e.U[k] << "; ";
            bad += s.str();
        }
    }
    return bad;
}

/** The cascade's shown values for the typed numbers m, by the reference. */
inline std::vector<std::vector<R>> cascadeValues(const Typed& t, const Meant& m) {
    return {valuesOf(expectedCascade(m, t.mode, t.N))};
}

/** How far the typed numbers decide the cascade's values: what the program
 *  carries from stage to stage is its own arithmetic, which must keep the
 *  digits. */
inline Reach cascadeReach(const Typed& t) {
    return digitsReach(t, [&t](const Meant& m) { return cascadeValues(t, m); });
}

inline std::string judgeCascade(const Typed& t, const Outcome& o, const CascadeTexts& shown) {
    const CascadeExpected e = expectedCascade(meantOf(t), t.mode, t.N);
    auto reach = [&t] { return cascadeReach(t); };
    if (!o.result) {
        // every stage has its steady state; the computed V, V* or t comes first
        std::string wrong = judgeRefusal(o, true, {valuesOf(e)}, reach, {}, {0});
        if (wrong.empty() && saysNotExact(o)) closestRefusal().judged("cascade " + t.describe());
        return wrong;
    }
    // shown only where the typed numbers decide every digit
    const Reach r = reach();
    closestShown().judged("cascade " + t.describe(), r.open);
    if (std::string wrong = shownDecided(r.open); !wrong.empty()) return wrong;
    // its values to what the typed digits decide and as much again, as the
    // tank's: what the program carries from stage to stage keeps its digits
    const std::string bad = differences(t, shown, e, kTol + 2 * r.relative);
    if (bad.empty()) return {};
    std::ostringstream s;
    s << bad << " (the typed digits decide the values to " << static_cast<double>(r.relative) << ")";
    return s.str();
}

// ---- how often the runs end in which way

/** Counts of how the runs ended (result, "nicht genau genug", other
 *  refusal) by window, mode and model family; with VELORAN_PROP_TALLY set
 *  the table is printed as the test binary ends. */
struct OutcomeTally {
    std::map<std::string, std::array<long, 3>> counts;
    void add(const std::string& window, int mode, int model, const Outcome& o) {
        auto& c = counts[window + " mode " + std::to_string(mode) + ", " + familyOf(model)];
        ++c[o.result ? 0 : saysNotExact(o) ? 1 : 2];
    }
    ~OutcomeTally() {
        if (!std::getenv("VELORAN_PROP_TALLY")) return;
        for (const auto& [key, c] : counts) {
            const long all = c[0] + c[1] + c[2];
            std::fprintf(stderr, "tally %s: %ld runs, %ld shown, %ld not exact (%.2f %%), %ld other refusals\n", key.c_str(),
                         all, c[0], c[1], all ? 100.0 * static_cast<double>(c[1]) / static_cast<double>(all) : 0.0, c[2]);
        }
    }
};
inline OutcomeTally& outcomeTally() {
    static OutcomeTally tally;
    return tally;
}

// ---- the calculations as the windows' "Start" runs them

/** What a run of the stirred tank's or the cascade's calculation showed. */
template <class Texts>
struct RunShown {
    std::string checks;        // the input checks' refusal ("" where they pass)
    Outcome outcome;
    Texts texts;
    bool notReachable = false;  // the cascade's flag (it shows no box of its own)
};

inline std::string singleOf(double v) { return num::singleText(static_cast<float>(v)); }

/** The tank's "Start" after typing t: its checks, then RunTank with 1 - U
 *  from the typed digits; the boxes as Single texts. */
inline RunShown<TankTexts> runTankCore(const Typed& t) {
    RunShown<TankTexts> r;
    vel::Workspace ws = workspaceOf(t);
    bool reset = false;
    r.checks = vel::CheckContiInputs(ws, t.mode, num::val(t.V), inputsShown(t.model), reset);
    if (!r.checks.empty()) return r;
    testing_support::ScriptedMessages msgs;
    const vel::TankRun run = vel::RunTank(ws, msgs, t.mode, num::val(t.V), num::complement(t.U));
    r.outcome.result = run.ending == vel::TankRun::Ok;
    r.outcome.calcError = run.calcError;
    r.outcome.said = run.refusal;
    for (const auto& box : msgs.shown)
        if (box.title == " Ausführung nicht möglich ") r.outcome.said += box.text;
    r.texts.U = singleOf(run.q.U);
    r.texts.V = singleOf(run.q.V);
    r.texts.VStrom = singleOf(run.q.VStrom);
    r.texts.tau = singleOf(run.q.tau);
    for (std::size_t s = 1; s <= 5; ++s) r.texts.c[s] = singleOf(run.c[s]);
    r.texts.ksi1 = singleOf(run.ksi[1]);
    r.texts.ksi2 = singleOf(run.ksi[2]);
    return r;
}

/** The cascade's "Start" after typing t: its checks, then RunCascade; the
 *  boxes and stage labels as the window writes them. */
inline RunShown<CascadeTexts> runCascadeCore(const Typed& t) {
    RunShown<CascadeTexts> r;
    vel::Workspace ws = workspaceOf(t);
    double V = num::val(t.V), VStrom = num::val(t.VStrom);
    bool reset = false;
    r.checks = vel::CheckCascadeInputs(ws, t.mode, V, inputsShown(t.model), reset);
    if (!r.checks.empty()) return r;
    vel::Array2D<double> stage;
    std::vector<double> U;
    const vel::CascadeRun run = vel::RunCascade(ws, t.N, t.mode, V, VStrom, stage, U);
    r.outcome.result = !run.failed();
    r.outcome.calcError = run.error;
    r.outcome.said = run.beyond;
    r.notReachable = run.notReachable;
    r.texts.quantity = singleOf(t.mode == 2 ? ws.tReaktor : t.mode == 3 ? VStrom : V);
    r.texts.U = singleOf(U.back());
    r.texts.stage.resize(static_cast<std::size_t>(t.N) + 1);
    r.texts.label.resize(static_cast<std::size_t>(t.N) + 1);
    for (int k = 1; k <= t.N; ++k) {
        const auto at = static_cast<std::size_t>(k);
        for (int s = 1; s <= 5; ++s) r.texts.stage[at][static_cast<std::size_t>(s)] = singleOf(stage(k, s));
        r.texts.label[at] = vel::StageConversionText(U[at], '.');
    }
    return r;
}

} // namespace reactor_test
