#pragma once
// What the conversion-search properties draw and how they judge an outcome:
// a model with feeds, constants and a typed conversion drawn over all that
// the batch and tube boxes accept, and the verdict on what the search gave
// by the test's own solution of the course (stiff_reference.h).
#include "engine/model_setup.h"
#include "mainwindow/model_choice.h"
#include "reactors/reactor_calc.h"
#include "reactors/model_family.h"
#include "reactors/rest_reference.h"
#include "reactors/shown_digits.h"
#include "reactors/stiff_reference.h"
#include "platform/numtext.h"
#include "support/property.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace reactor_test {

/** One drawn run: the workspace as the window reads it, the conversion as typed. */
struct ConversionCase {
    vel::Workspace ws;
    vel::ReactorInputsShown shown;
    TypedConversion U;
    Run run;
    /** The U box takes the typed text, and the window's checks of
     *  "Berechnen" let the inputs pass. */
    bool Checked() const {
        vel::Workspace w = ws;
        bool reset = false;
        return num::fitsSingle(num::val(U.text)) && vel::CheckBatchInputs(w, vel::kBatchConversionGiven, shown, reset).empty() &&
               vel::CheckEquilibrium(w, vel::ReactorKind::Batch, true).refusal.empty();
    }
    std::string Describe() const {
        std::ostringstream o;
        o.precision(17);
        o << "model " << run.model << ", c0";
        for (int i = 1; i <= 5; ++i) o << " " << static_cast<double>(run.c0[static_cast<std::size_t>(i)]);
        o << ", k";
        for (int i = 1; i <= 3; ++i) o << " " << static_cast<double>(run.k[static_cast<std::size_t>(i)]);
        if (run.model == 20) o << ", n " << static_cast<double>(run.order);
        o << ", U " << U.text;
        return o.str();
    }
};

inline bool showsSpecies(const vel::Workspace& ws, int slot) {
    return ws.SpeziesMaske.size() >= static_cast<std::size_t>(slot) && ws.SpeziesMaske[static_cast<std::size_t>(slot - 1)] != '0';
}

/** A decimal text of v as short as reads back to v. */
inline std::string shortest(double v) {
    char text[40];
    return {text, std::to_chars(text, text + sizeof text, v).ptr};
}

/** How far the amount of A reacted at the conversion U (1 - U: rest)
 *  lies beyond where the course ends (below 0: short of it): an
 *  equilibrium's rest or a species used up (SingleReactionTime::ToGo), in
 *  the numerically integrated models what the partners let react of A
 *  (c(B,0), 2 c(B,0) + c(C,0) for A + B => C, A + C => P) where that is
 *  less than c(A,0), and for the enzyme, which rises by no more than the
 *  ES fed sets free, the way down to that. NaN where the course ends only
 *  with A used up, or the test knows no end. */
inline LD beyondEnd(const Run& run, LD U, LD rest) {
    const LD A0 = run.c0[1], D = U > 0.5L ? A0 - A0 * rest : A0 * U;
    const LD none = std::numeric_limits<LD>::quiet_NaN();
    switch (run.model) {
    case 7: return 2 * run.c0[2] + run.c0[3] < A0 ? D - (2 * run.c0[2] + run.c0[3]) : none;
    case 9: case 13: case 18: return run.c0[2] < A0 ? D - run.c0[2] : none;
    case 10: return -(D + run.c0[3]);
    default: break;
    }
    if (!SingleReactionTime::Applies(run.model)) return none;
    return -SingleReactionTime(run).ToGo(U, rest);
}

/** U where the course ends, to more digits than a Double holds: the
 *  limit the window's check gives (a Double) moved by the way from it to
 *  the end the test's own reference gives, in the direction the course
 *  runs; NaN where the test knows no end. */
inline long double endOf(const Run& run, double limit) {
    const long double beyond = beyondEnd(run, limit, 1 - static_cast<long double>(limit));
    return std::isfinite(beyond) ? limit - std::copysign(1.0L, limit) * beyond / run.c0[1] : std::nan("");
}

/** A conversion typed to 34 decimals close to the end of the course
 *  `end` (endOf): 1E-19..1E-12 of U (of 1 - U, the smaller) short of it or
 *  beyond, where the rounding of the inputs may move the end across it;
 *  beyond it mostly where the window's check of U's Double against the
 *  limit's Double lets it pass: up to half a spacing of the Doubles short
 *  of the limit, where that lies beyond the end. */
inline rc::Gen<std::string> aroundTheEnd(double limit, long double end) {
    return rc::gen::map(rc::gen::pair(testing_support::logUniform(1e-19, 1e-12), rc::gen::weightedElement<int>({{1, -1}, {1, 1}, {2, 2}})),
                        [end, limit](std::pair<double, int> p) {
                            const long double least = std::min(std::fabs(end), std::fabs(1 - end)), way = end < 0 ? -1 : 1;
                            const long double room = way * (limit - end) - halfSpacing(limit);
                            const long double by = p.second == 2 && room > 0 ? room * p.first * 1e12 : least * p.first;
                            return quadText(static_cast<__float128>(end) + static_cast<__float128>(way * (p.second == -1 ? -by : by)));
                        });
}

/** A conversion drawn as a user types it: tiny, ordinary, close to 1 (1 - U
 *  down to 1e-12, as "0.999..."), close to a limit `limit` (the equilibrium,
 *  or the B that is fed), and below 0 where the model may form A; where the
 *  test knows U at the course's end to more digits (`end`, NaN where not),
 *  around it (aroundTheEnd). */
inline rc::Gen<std::string> typedConversionText(double limit, bool negative, long double end = std::nan("")) {
    using testing_support::logUniform;
    auto decimal = [](double u) {
        // seven significant digits, written out without an exponent
        const int lead = static_cast<int>(std::floor(std::log10(u)));
        const long long m = std::llround(u * std::pow(10.0, 6 - lead));
        std::string digits = std::to_string(m);
        const int places = 6 - lead;
        if (places <= 0) return digits;
        if (static_cast<int>(digits.size()) <= places) digits.insert(0, static_cast<std::size_t>(places) - digits.size() + 1, '0');
        digits.insert(digits.size() - static_cast<std::size_t>(places), ".");
        return digits;
    };
    return rc::gen::weightedOneOf<std::string>({
        {4, rc::gen::map(logUniform(1e-12, 0.5), decimal)},
        {3, rc::gen::map(rc::gen::pair(testing_support::anyOf(1, 10000), testing_support::anyOf(1, 16)),
                         [](std::pair<int, int> p) {
                             // 1 - U = r 10^-e (1e-12..1), typed as the e decimals of U
                             const std::string r = std::to_string(p.first);
                             const int e = std::clamp(p.second, static_cast<int>(r.size()), 11 + static_cast<int>(r.size()));
                             unsigned long long ten = 1;
                             for (int i = 0; i < e; ++i) ten *= 10;
                             std::string v = std::to_string(ten - static_cast<unsigned long long>(p.first));
                             v.insert(0, static_cast<std::size_t>(e) - v.size(), '0');
                             return "0." + v;
                         })},
        // the U box takes no number beyond the Single range: a limit beyond
        // it (A run back beside a far larger feed of P) is approached up to
        // the box's end
        {3, rc::gen::map(logUniform(1e-12, 1),
                         [reach = std::clamp(limit, -num::kSingleMax, num::kSingleMax)](double d) { return shortest(reach * (1 - d)); })},
        // 1E-06..1E-14 short of it, where the rounding of the inputs moves
        // the shown digits by about half a unit of the last
        {limit != 1 ? 3 : 0, rc::gen::map(logUniform(1e-14, 1e-6),
                                          [reach = std::clamp(limit, -num::kSingleMax, num::kSingleMax)](double d) {
                                              return shortest(reach * (1 - d));
                                          })},
        {negative ? 2 : 0, rc::gen::map(logUniform(1e-12, 10), [decimal](double u) { return "-" + decimal(u); })},
        {std::fabs(end) < 1e20L ? 4 : 0, aroundTheEnd(limit, end)},
    });
}

/** A feed or a constant as typed: mostly from 1e-12 up to `usual`, now and
 *  then anywhere a box accepts (up to the Single's 3.4e38). */
inline rc::Gen<double> boxValue(double usual) {
    using testing_support::logUniform;
    return rc::gen::weightedOneOf<double>({{7, logUniform(1e-12, usual)},
                                           {1, logUniform(1e-12, static_cast<double>(std::numeric_limits<float>::max()))}});
}

/** The model a property draws: any of the 20, or the one VELORAN_PROP_MODEL
 *  names (a sweep of one model). */
inline int drawnModel() {
    if (const char* m = std::getenv("VELORAN_PROP_MODEL"); m && *m) return std::atoi(m);
    return *testing_support::anyOf(1, 21);
}

/** Draws a case of `model` (Checked() says whether the window's checks let it
 *  pass); k2 log-uniformly from `k2From` up to the Single's top where that
 *  is given (a back reaction far faster than the rest). */
inline rc::Gen<ConversionCase> conversionCase(int model, double k2From = 0) {
    using testing_support::logUniform;
    return rc::gen::exec([model, k2From] {
        ConversionCase c;
        vel::Workspace& ws = c.ws;
        engine_test::chooseModel(ws, model);
        vel::SetModelFlags(ws);
        ws.nOrdnung = static_cast<float>(*testing_support::uniform(0.25, 3));
        engine_test::chooseModel(ws, model);  // the matrix with the order drawn
        c.shown = {showsSpecies(ws, 2), ws.ParMaske.size() > 1 && ws.ParMaske[1] != '0',
                   ws.ParMaske.size() > 2 && ws.ParMaske[2] != '0'};
        ws.c0 = {};
        for (int i = 1; i <= 5; ++i) {
            if (!showsSpecies(ws, i)) continue;
            // A is fed; the others now and then not at all
            const bool fed = i == 1 || *rc::gen::weightedElement<bool>({{3, true}, {1, false}});
            if (fed) ws.c0[static_cast<std::size_t>(i)] = *boxValue(1e3);
        }
        ws.kConst = {0, *boxValue(1e12), c.shown.k2 ? *boxValue(1e12) : 0, c.shown.k3 ? *boxValue(1e12) : 0};
        if (k2From > 0 && c.shown.k2) ws.kConst[2] = *logUniform(k2From, static_cast<double>(std::numeric_limits<float>::max()));
        // the limit of U the checks know: the equilibrium, or the B that is fed
        double limit = 1;
        const bool partner = model == 4 || model == 9 || model == 10 || model == 13 || model == 18;
        if (partner && *rc::gen::weightedElement<bool>({{1, true}, {2, false}}))
            limit = std::min(1.0, ws.c0[2] / ws.c0[1]);
        if (ws.GleichgewichtsModell != 0) {
            vel::Workspace probe = ws;
            probe.UA = 0.01;
            const double l = vel::CheckEquilibrium(probe, vel::ReactorKind::Batch, true).limit;
            if (std::isfinite(l) && l != 0) limit = l;
        }
        const bool negative = ws.Umkehrbar != 0 && (limit < 0 || ws.GleichgewichtsModell == 0);
        c.run.model = model;
        for (std::size_t i = 1; i <= 5; ++i) c.run.c0[i] = ws.c0[i];
        for (std::size_t i = 1; i <= 3; ++i) c.run.k[i] = ws.kConst[i];
        c.run.order = ws.nOrdnung;
        c.U = typedConversion(*typedConversionText(limit, negative, limit != 1 ? endOf(c.run, limit) : std::nan("")));
        ws.UA = num::val(c.U.text);
        return c;
    });
}

/** checkProperty with draws of the property's own (the batch and the
 *  tube, which draw alike, never draw the same cases). */
template <typename Testable>
void checkOwnProperty(int cases, Testable&& testable) {
    testing_support::checkProperty(cases, std::forward<Testable>(testable), true);
}

/** A draw as the property prints it: the model, feeds, constants and U typed. */
struct TypedDraw {
    int model;
    std::array<double, 6> c0;
    std::array<double, 4> k;
    const char* U;
};

/** The case of a printed draw, as conversionCase() would have drawn it. */
inline ConversionCase typedCase(const TypedDraw& d) {
    ConversionCase c;
    vel::Workspace& ws = c.ws;
    engine_test::chooseModel(ws, d.model);
    vel::SetModelFlags(ws);
    c.shown = {showsSpecies(ws, 2), ws.ParMaske.size() > 1 && ws.ParMaske[1] != '0',
               ws.ParMaske.size() > 2 && ws.ParMaske[2] != '0'};
    ws.c0 = d.c0;
    ws.kConst = d.k;
    c.U = typedConversion(d.U);
    ws.UA = num::val(c.U.text);
    c.run.model = d.model;
    for (std::size_t i = 1; i <= 5; ++i) c.run.c0[i] = d.c0[i];
    for (std::size_t i = 1; i <= 3; ++i) c.run.k[i] = d.k[i];
    return c;
}

/** Half a unit of the 7th significant digit of v (0 for 0). */
inline long double halfSeventhDigit(long double v) {
    const long double a = std::fabs(v);
    return a == 0 ? 0 : powerOfTen(static_cast<int>(std::floor(std::log10(a))) - 6) / 2;
}

/** An outcome's name, for the tags that count them. */
inline const char* outcomeName(vel::CalcOutcome out) {
    switch (out) {
    case vel::CalcOutcome::Ok: return "result";
    case vel::CalcOutcome::Failed: return "failed";
    case vel::CalcOutcome::TooMuchWork: return "zu aufwendig";
    case vel::CalcOutcome::Inaccurate: return "nicht genau genug";
    case vel::CalcOutcome::TimeOutOfRange: return "t out of range";
    case vel::CalcOutcome::ResultOutOfRange: return "results out of range";
    case vel::CalcOutcome::TimeBelowRange: return "t below range";
    case vel::CalcOutcome::NotReachable: return "nicht erreichbar";
    }
    return "?";
}

/** How the runs of a window ended (result, "nicht genau genug", other
 *  refusal) by model family, and the wrong outcomes. With
 *  VELORAN_PROP_TALLY set a property goes on past a wrong outcome (each is
 *  printed, and the test fails at its end on their count), and the table
 *  is printed as the test binary ends. */
struct ConversionTally {
    std::map<std::string, std::array<long, 3>> counts;
    std::map<std::string, long> wrong;
    // the justified "nicht genau genug" nearest to the line: how far the
    // typed inputs move a shown value (in half units of its 7th digit), and
    // the run; `spread` holds the last judged refusal's
    std::map<std::string, std::pair<long double, std::string>> closest;
    // the result nearest to the line from below, likewise
    std::map<std::string, std::pair<long double, std::string>> closestShown;
    long double spread = 0;
    static bool On() { return std::getenv("VELORAN_PROP_TALLY") != nullptr; }
    /** The runs of `window` over its model families: with a result, and all. */
    std::pair<long, long> ShownOf(const std::string& window) const {
        long shown = 0, all = 0;
        for (const auto& [key, c] : counts)
            if (key.rfind(window + ", ", 0) == 0) {
                shown += c[0];
                all += c[0] + c[1] + c[2];
            }
        return {shown, all};
    }
    void Add(const std::string& window, int model, vel::CalcOutcome out) {
        auto& c = counts[window + ", " + familyOf(model)];
        ++c[out == vel::CalcOutcome::Ok ? 0 : out == vel::CalcOutcome::Inaccurate ? 1 : 2];
    }
    ~ConversionTally() {
        if (!On()) return;
        for (const auto& [key, c] : counts) {
            const long all = c[0] + c[1] + c[2];
            std::fprintf(stderr, "tally %s: %ld runs, %ld shown, %ld not exact (%.2f %%), %ld other refusals\n", key.c_str(),
                         all, c[0], c[1], all ? 100.0 * static_cast<double>(c[1]) / static_cast<double>(all) : 0.0, c[2]);
        }
        for (const auto& [key, c] : closest)
            std::fprintf(stderr, "closest justified refusal %s: inputs move a shown value by %.3Lg half units of its 7th digit: %s\n",
                         key.c_str(), c.first, c.second.c_str());
        for (const auto& [key, c] : closestShown)
            std::fprintf(stderr, "closest result %s: inputs move a shown value by %.3Lg half units of its 7th digit: %s\n",
                         key.c_str(), c.first, c.second.c_str());
        for (const auto& [window, n] : wrong) std::fprintf(stderr, "wrong outcomes %s: %ld\n", window.c_str(), n);
    }
};
inline ConversionTally& conversionTally() {
    static ConversionTally tally;
    return tally;
}

/** Counts a run of `window`; a wrong one (verdict not "") fails the case,
 *  or with the tally on is printed and counted. With
 *  VELORAN_PROP_JUSTIFIED set every "nicht genau genug" judged right is
 *  printed with its inputs and how far they move a shown value. */
inline void countConversion(const std::string& window, int model, vel::CalcOutcome out, const std::string& verdict,
                            const std::string& inputs) {
    ConversionTally& tally = conversionTally();
    tally.Add(window, model, out);
    if (out == vel::CalcOutcome::Ok && verdict.empty()) {
        auto& c = tally.closestShown[window + ", " + familyOf(model)];
        if (c.second.empty() || tally.spread > c.first) c = {tally.spread, inputs};
    }
    if (out == vel::CalcOutcome::Inaccurate && verdict.empty()) {
        auto& c = tally.closest[window + ", " + familyOf(model)];
        if (c.second.empty() || tally.spread < c.first) c = {tally.spread, inputs};
        if (std::getenv("VELORAN_PROP_JUSTIFIED"))
            std::fprintf(stderr, "justified %s: %s: %.6Lg half units\n", window.c_str(), inputs.c_str(), tally.spread);
    }
    if (verdict.empty()) return;
    if (!ConversionTally::On()) RC_FAIL(inputs + ": " + outcomeName(out) + ": " + verdict);
    ++conversionTally().wrong[window];
    std::fprintf(stderr, "wrong %s: %s: %s: %s\n", window.c_str(), inputs.c_str(), outcomeName(out), verdict.c_str());
}

/** A Double as a Single box shows it, read back. */
inline double shownSingle(double v) { return num::val(num::singleText(static_cast<float>(v))); }

/** Models 15 and 18 (A (+ B) <=> C => P): the most c(A) can reach. C goes
 *  on to P at k3 C, and no more P forms than A and C hold together, so the
 *  integral of C over all time is at most (A0 + C0) / k3, and A formed back
 *  from it at most k2 times that: c(A) <= A0 + k2 (A0 + C0) / k3; the
 *  bound's excess over A0. */
inline LD formedBack(const Run& run) {
    const LD A0 = run.c0[1], C0 = run.c0[3];
    return run.k[3] > 0 ? run.k[2] * (A0 + C0) / run.k[3] : std::numeric_limits<LD>::infinity();
}

/** Models 15 and 18: the most c(A) can reach, from C's share. Of what
 *  leaves C, the part k2 / (k2 + k3) goes back to A, so A + k2 / (k2 + k3) C
 *  never rises (its rate is -k3 / (k2 + k3) times the forward one): c(A) <=
 *  A0 + k2 / (k2 + k3) C0, however fast the pair turns over; the bound's
 *  excess over A0. */
inline LD sharedBack(const Run& run) {
    const LD k2 = run.k[2], k3 = run.k[3];
    return (k2 + k3 > 0 ? k2 / (k2 + k3) : 1) * run.c0[3];
}

/** True where the test's own bounds on c(A) (model 10: c(E)) show that the
 *  course never reaches c(A,0)(1 - U): A that no reaction forms never rises
 *  and never falls below what its partners leave of it; the enzyme's
 *  complex never exceeds what the most substrate could bind; A formed back
 *  from C (models 15, 18) rises only while the back reaction outruns the
 *  forward one, and A + k2 / (k2 + k3) C only falls (from the start, and
 *  from the end of the reference's course); the enzyme, bound with S one to one
 *  and set free without it, never falls below c(E,0) - c(S,0). Beyond
 *  those, a course that has come to rest short of the concentration
 *  (`settled`: by the end of the reference, no concentration would move by a
 *  millionth of itself in as long again, nor c(A) by a thousandth of its
 *  distance from the target). */
inline bool neverReached(const Run& run, LD U, LD rest, const ConversionTruth& settled) {
    {
        const State& c = settled.c;
        bool still = std::fabs(settled.rate[1]) * settled.t <= 1e-3L * std::fabs(c[1] - run.c0[1] * rest);
        for (std::size_t i = 1; i <= 5; ++i) still = still && std::fabs(settled.rate[i]) * settled.t <= 1e-6L * std::fabs(c[i]);
        if (settled.kind == ConversionTruth::NotBy && still) return true;
    }
    const State& c = run.c0;
    const LD A0 = c[1];
    const LD k1 = run.k[1], k2 = run.k[2], k3 = run.k[3];
    // Each bound is compared as its own excess over c(A,0) with the rise
    // the conversion asks of A (-c(A,0) U, below 0 a fall), never as c(A,0)
    // plus a share of a large feed: that sum rounds by more than a
    // conversion of 1e-12 moves A. `beyond(x, bound, terms)`: x exceeds the
    // bound by more than the rounding of the terms it was formed from;
    // `beyondShare(x, excess, terms)`: x exceeds the larger of 0 and an
    // excess formed as a difference, which is 0 exactly where the
    // difference lies below 0 by more than its rounding.
    const LD rise = -A0 * U;
    auto beyond = [](LD x, LD bound, LD terms) { return x > bound + 1e-15L * std::fabs(terms); };
    auto beyondShare = [](LD x, LD excess, LD terms) {
        const LD r = 1e-15L * std::fabs(terms);
        return excess + r < 0 ? x > 0 : x > std::max<LD>(0, excess) + r;
    };
    // A + k2 / (k2 + k3) C never rises (models 15, 18): beyond the end of
    // the reference's course, which did not reach the target on its way, A
    // stays below A(end) + k2 / (k2 + k3) C(end), its excess over c(A,0)
    // taken from the amount reacted there (slot 0) with its own digits
    if ((run.model == 15 || run.model == 18) && settled.kind == ConversionTruth::NotBy) {
        const LD w = k2 + k3 > 0 ? k2 / (k2 + k3) : 1;
        const LD x = settled.c[0], back = w * settled.c[3];
        if (beyond(rise, back - x, back + std::fabs(x))) return true;
    }
    switch (run.model) {
    case 1: case 2: case 3: case 5: case 6: case 11: case 14: case 16: case 20:
        return U < 0;
    // below what the partners leave of A: c(A,0)(1 - U) < c(A,0) - c(B,0)
    // taken as A0 U > c(B,0), whose digits the rounding of A0 does not cover
    case 4: case 9: case 13:
        return U < 0 || A0 * U > c[2];
    case 7:
        return U < 0 || A0 * U > 2 * c[2] + c[3];
    case 10: {
        // E + ES keeps its start value, so E rises by at most c(ES,0), and
        // falls by no more than ES can rise above c(ES,0): ES grows only
        // while k1 (total - ES)(substrate - ES) > (k2 + k3) ES, so it stays
        // below the larger of c(ES,0) and the smaller root of (total -
        // x)(substrate - x) = Km x (in the form without cancellation); its
        // excess over c(ES,0) from q(c(ES,0)) = c(E,0) c(S,0) - Km c(ES,0)
        // (q(a) - q(b) = (a - b)(a + b - sum), both roots' sum)
        const LD substrate = c[2] + c[3], km = (k2 + k3) / k1, total = A0 + c[3];
        // (total + substrate + Km)^2 - 4 total substrate as a sum of terms not below 0
        const LD disc = (A0 - c[2]) * (A0 - c[2]) + km * (2 * (total + substrate) + km);
        // substrate - bound = (c(S,0) - c(E,0) - Km + sqrt(disc)) / 2 from the
        // feeds, not as the difference of two amounts near a feed of ES of
        // 8E+33 (whose rounding is 1e15): where c(S,0) - c(E,0) - Km < 0,
        // as (disc - its square) / (2 (sqrt(disc) - it)), that difference
        // being 2 Km (c(ES,0) + substrate + c(S,0)), no term below 0
        const LD gap = c[2] - A0 - km, root = std::sqrt(disc);
        const LD left = gap >= 0 ? (gap + root) / 2 : km * (c[3] + substrate + c[2]) / (root - gap);
        const LD apart = A0 + left + km;
        const LD grows = (A0 * c[2] - km * c[3]) / apart;
        // E - S - P keeps its start value too, so E >= c(E,0) - c(S,0) + P -
        // c(P,0), and P only grows: beyond the end of the reference's
        // course, which did not reach the target on its way, E stays above
        // c(E,0) - c(S,0) + P(end) - c(P,0) = E(end) - S(end): E falls by no
        // more than S(end) below E(end), the amount bound there (slot 0) taken
        // with its own digits (P's gain beside a large feed of P has none)
        const bool past = settled.kind == ConversionTruth::NotBy &&
                          beyond(A0 * U, settled.c[2] + settled.c[0], 1e3L * (settled.c[2] + std::fabs(settled.c[0])));
        return beyond(rise, c[3], c[3]) || beyondShare(A0 * U, grows, (A0 * c[2] + km * c[3]) / apart) ||
               A0 * U > c[2] || past;
    }
    case 15: {
        // A formed back: up to the pair's equilibrium share of A + C
        // (excess (k2 C0 - k1 A0) / (k1 + k2)), k2 (A0 + C0) / k3, and
        // k2 / (k2 + k3) C0 above c(A,0)
        const LD pair = (k2 * c[3] - k1 * A0) / (k1 + k2);
        return beyondShare(rise, pair, (k2 * c[3] + k1 * A0) / (k1 + k2)) ||
               beyond(rise, formedBack(run), formedBack(run)) || beyond(rise, sharedBack(run), sharedBack(run));
    }
    case 18: {
        // A rises only while k1 A (A - d) < k2 (A0 + C0 - A), d = A0 - B0
        const LD d = A0 - c[2], b = k2 - k1 * d, s = k2 * (A0 + c[3]);
        // the positive root of k1 A^2 + b A - s, in the form without a
        // difference of nearly equal terms (b < 0: B far below A), and its
        // excess over A0 from q(A0) = k1 A0 B0 - k2 C0 (q(root) - q(A0) =
        // (root - A0)(k1 (root + A0) + b))
        const LD w = std::sqrt(b * b + 4 * k1 * s);
        const LD root = b >= 0 ? 2 * s / (b + w) : (w - b) / (2 * k1);
        const LD below = k1 * (root + c[2]) + k2;
        const LD pair = (k2 * c[3] - k1 * A0 * c[2]) / below;
        return beyondShare(rise, pair, (k2 * c[3] + k1 * A0 * c[2]) / below) ||
               beyond(rise, formedBack(run), formedBack(run)) || beyond(rise, sharedBack(run), sharedBack(run)) ||
               A0 * U > c[2];
    }
    default:
        return false;
    }
}

/** The extents of reaction the window shows for the reference's
 *  concentrations x (slot 0: the amount of A reacted), where the reference
 *  holds them to its digits (-1: not judged). */
inline std::array<long double, 3> referenceExtents(const Run& run, const State& x) {
    const State& c0 = run.c0;
    auto gain = [&](std::size_t s) -> long double {
        const long double d = x[s] - c0[s];
        return std::fabs(d) >= 1e-3L * (std::fabs(x[s]) + c0[s]) ? d : -1;
    };
    const int model = run.model;
    std::array<long double, 3> k{0, -1, 0};
    if (model == 7) {
        const long double b = c0[2] - x[2];
        k[1] = std::fabs(b) >= 1e-3L * c0[2] ? b : -1;
        k[2] = gain(4);
    } else if (model == 11) {
        k[1] = gain(4);
        k[2] = gain(5);
    } else {
        // what reacted of A over its coefficient in the first step
        k[1] = x[0] / (model == 3 ? 2 : 1);
        if (model == 6 || model == 9 || model == 10 || model == 13 || model == 14 || model == 15 || model == 18) k[2] = gain(4);
    }
    return k;
}

/** The spread (in half units of the 7th digit) beyond which a shown value
 *  must be refused, and below which a refusal is wrong: the line lies at
 *  one half unit. Either verdict is accepted within a tenth of it: the
 *  test's own measure agrees with a closed form in 113-bit arithmetic to
 *  a hundredth (ConversionInputSpread), and the program's, from moves of
 *  its own size, may differ from the test's by its own linearisation. */
constexpr long double kSpreadMargin = 1.1L;

/** The values a window shows of a reference's solution, as the spread
 *  weighs them: t (slot 0), every shown concentration the Single range
 *  holds (1..5, the base's as the guide) and the extents the reference
 *  holds to their digits (6, 7); NaN where a value is not weighed. */
using WeighedValues = std::array<LD, 8>;
inline WeighedValues weighedValues(const ConversionCase& c, const ConversionTruth& x, const ConversionTruth& base) {
    WeighedValues out;
    out.fill(std::numeric_limits<LD>::quiet_NaN());
    out[0] = x.t;
    for (std::size_t i = 1; i <= 5; ++i)
        if (showsSpecies(c.ws, static_cast<int>(i)) && std::fabs(base.c[i]) >= std::numeric_limits<float>::min()) out[i] = x.c[i];
    const auto ksi = referenceExtents(c.run, x.c), ksiBase = referenceExtents(c.run, base.c);
    for (std::size_t j = 1; j <= 2; ++j)
        if (ksiBase[j] != -1 && ksi[j] != -1 && std::fabs(ksiBase[j]) >= std::numeric_limits<float>::min()) out[5 + j] = ksi[j];
    return out;
}

/** One typed input as the spread moves it: how far its stored value may
 *  lie from what was typed (absolute; 0 where it is held exactly), and the
 *  move itself by a number of those roundings (of the run, and of U and
 *  1 - U together). */
struct RoundedInput {
    LD rounding;
    std::function<void(Run&, LD& U, LD& rest, LD units)> move;
};

/** The typed inputs of a case and their rounding: every feed and constant
 *  as a Double (half the spacing of the Doubles there, none where the
 *  Double is what was typed), the order as a Single (half the spacing of
 *  the Singles there), and U or 1 - U, whichever is smaller, as a Double.
 *  Doubles in a ratio of a power of two (one number typed twice, or 0.1
 *  and 0.2) are off from what was typed by the same share of themselves:
 *  they move as one. */
inline std::vector<RoundedInput> roundedInputs(const ConversionCase& c) {
    const Run& run = c.run;
    using Move = std::function<void(Run&, LD&, LD&, LD)>;
    struct Member {
        double value;
        LD rounding;
        Move move;
    };
    std::vector<Member> members;
    for (std::size_t i = 1; i <= 5; ++i)
        if (run.c0[i] != 0)
            members.push_back({static_cast<double>(run.c0[i]), typedRounding(run.c0[i]) * std::fabs(run.c0[i]),
                               [i](Run& r, LD&, LD&, LD by) { r.c0[i] += by; }});
    for (std::size_t i = 1; i <= 3; ++i)
        if (run.k[i] != 0)
            members.push_back({static_cast<double>(run.k[i]), typedRounding(run.k[i]) * std::fabs(run.k[i]),
                               [i](Run& r, LD&, LD&, LD by) { r.k[i] += by; }});
    const LD least = std::min(std::fabs(c.U.U), std::fabs(c.U.rest));
    members.push_back({static_cast<double>(least), typedRounding(least) * least, [](Run&, LD& U, LD& rest, LD by) {
                           U += by;
                           rest -= by;
                       }});
    std::vector<std::pair<double, std::vector<Member>>> groups;  // by the Double's mantissa
    for (Member& m : members) {
        if (m.rounding == 0) continue;  // typed exactly: held as it was typed
        int e = 0;
        const double mantissa = std::frexp(m.value, &e);
        auto g = std::find_if(groups.begin(), groups.end(), [mantissa](const auto& x) { return x.first == mantissa; });
        if (g == groups.end()) g = groups.insert(groups.end(), {mantissa, {}});
        g->second.push_back(std::move(m));
    }
    std::vector<RoundedInput> in;
    for (auto& [mantissa, ms] : groups)
        in.push_back({ms.front().rounding, [ms](Run& r, LD& U, LD& rest, LD units) {
                          for (const Member& m : ms) m.move(r, U, rest, units * m.rounding);
                      }});
    if (run.model == 20) {
        const float n = static_cast<float>(run.order);
        const LD halfSingle = (static_cast<LD>(std::nextafter(n, HUGE_VALF)) - n) / 2;
        in.push_back({typedExactly(n) ? 0.0L : halfSingle, [halfSingle](Run& r, LD&, LD&, LD units) { r.order += units * halfSingle; }});
    }
    return in;
}

/** The probes of inputSpread, in units of an input's rounding: about
 *  1e-12 of the input, where the reference's own error is far below the
 *  response; closer where the response is not yet in proportion to the
 *  move (1e-12 short of an equilibrium a move of 1e-12 takes the target
 *  past it); and the rounding itself, whose moves are the effect by
 *  definition. */
inline constexpr LD kSpreadProbes[] = {0x1p13L, 0x1p6L, 1};

/** How far the typed inputs leave the shown values open, in units of half
 *  their 7th digit, the most over the shown values: each input moved by
 *  its rounding up and down (roundedInputs), the larger move of each
 *  shown value counted, summed over the inputs; for the tube (velocity v)
 *  also its length t v, which the rounding of v moves as well. The moves
 *  are those of the test's own solution (conversionTime), found by
 *  probing it: each input moved up and down by a probe (kSpreadProbes),
 *  the responses scaled back to its rounding where the moves up and down
 *  mirror each other (to 2 % of the response, or to 1/500 of a half unit
 *  once scaled back), else by a closer probe; at the rounding itself the
 *  moves count as they are. Infinite where a move by the rounding leaves
 *  the conversion unreached; NaN where the reference loses a moved course. */
inline long double inputSpread(const ConversionCase& c, const ConversionTruth& truth, long double tLimit, long double v = 0) {
    const WeighedValues base = weighedValues(c, truth, truth);
    WeighedValues spread{};
    for (const RoundedInput& input : roundedInputs(c)) {
        if (input.rounding == 0) continue;  // typed exactly: held as it was typed
        for (LD probe : kSpreadProbes) {
            std::array<WeighedValues, 2> moved;
            bool reached = true;
            for (int side = 0; side < 2; ++side) {
                Run r = c.run;
                LD U = c.U.U, rest = c.U.rest;
                input.move(r, U, rest, (side == 0 ? 1 : -1) * probe);
                const ConversionTruth x = conversionTime(r, U, rest, tLimit);
                if (x.kind == ConversionTruth::Lost && probe == 1) return std::nan("");
                reached = reached && x.kind == ConversionTruth::Reached;
                if (reached) moved[static_cast<std::size_t>(side)] = weighedValues(c, x, truth);
            }
            if (!reached && probe == 1) return std::numeric_limits<LD>::infinity();
            if (!reached) continue;
            bool mirrored = true;
            WeighedValues effect{};
            for (std::size_t j = 0; j < base.size(); ++j) {
                if (std::isnan(base[j])) continue;
                const LD up = moved[0][j] - base[j], down = moved[1][j] - base[j];
                if (std::isnan(up) || std::isnan(down)) {
                    mirrored = false;
                    continue;
                }
                const LD larger = std::max(std::fabs(up), std::fabs(down));
                mirrored = mirrored && std::fabs(up + down) <= 0.02L * larger + 0.002L * probe * halfSeventhDigit(base[j]);
                effect[j] = larger / probe;
            }
            if (!mirrored && probe != 1) continue;
            for (std::size_t j = 0; j < base.size(); ++j) spread[j] += effect[j];
            break;
        }
    }
    LD most = 0;
    for (std::size_t j = 0; j < base.size(); ++j)
        if (!std::isnan(base[j]) && base[j] != 0) most = std::max(most, spread[j] / halfSeventhDigit(base[j]));
    // the tube's length t v, its 7th digit a finer share of it than t's
    // may be, moved by t's spread and by the Double rounding of v
    if (v > 0 && truth.t > 0)
        most = std::max(most, (spread[0] + truth.t * typedRounding(v)) * v / halfSeventhDigit(truth.t * v));
    return most;
}

/** How far the typed inputs move the course's end (beyondEnd), as a share
 *  of the way from it to the conversion: each input moved by its rounding
 *  up and down (roundedInputs), the larger move counted, summed over the
 *  inputs. Above 1 they do not decide whether the course reaches the
 *  conversion at all. 0 where the test knows no end. */
inline long double endSpread(const ConversionCase& c) {
    const LD gap = beyondEnd(c.run, c.U.U, c.U.rest);
    if (!std::isfinite(gap)) return 0;
    LD moved = 0;
    for (const RoundedInput& input : roundedInputs(c)) {
        if (input.rounding == 0) continue;  // typed exactly: held as it was typed
        LD most = 0;
        for (int side : {1, -1}) {
            Run r = c.run;
            LD U = c.U.U, rest = c.U.rest;
            input.move(r, U, rest, side);
            most = std::max(most, std::fabs(beyondEnd(r, U, rest) - gap));
        }
        moved += most;
    }
    if (gap == 0) return moved > 0 ? std::numeric_limits<LD>::infinity() : 0;
    return moved / std::fabs(gap);
}

/** The outlet concentrations and extents of a run that do not show the
 *  reference's x, each with "; " after it ("" when all do). */
inline std::string shownOutletMisses(const ConversionCase& c, const vel::Workspace& after, const State& x) {
    std::ostringstream why;
    why.precision(10);
    for (int i = 1; i <= 5; ++i) {
        const auto s = static_cast<std::size_t>(i);
        if (showsSpecies(c.ws, i) && !showsValue(shownSingle(after.cEnd[s]), x[s]))
            why << "c(" << i << ") shown" << num::singleText(static_cast<float>(after.cEnd[s])) << ", reference "
                << static_cast<double>(x[s]) << "; ";
    }
    const auto ksi = referenceExtents(c.run, x);
    for (std::size_t i = 1; i <= 2; ++i)
        if (ksi[i] != -1 && !showsValue(shownSingle(after.ksi[i]), ksi[i]))
            why << "ksi(" << i << ") shown" << num::singleText(static_cast<float>(after.ksi[i])) << ", reference "
                << static_cast<double>(ksi[i]) << "; ";
    return why.str();
}

/** The verdict on what a conversion search of the batch (v = 0) or the tube
 *  (velocity v) gave: "" when it is right. `after` is the workspace after
 *  the run. */
inline std::string judgeConversion(const ConversionCase& c, vel::CalcOutcome out, const vel::Workspace& after, double v) {
    // the engine steps every course without an integrated law but the exact
    // one of model 20 (A => P of order n), which has no work bound
    const bool numerical = vel::IntegratedNumerically(c.run.model) && c.run.model != 20;
    const long double most = std::numeric_limits<float>::max();
    const long double tMost = v > 0 ? std::min(most, most / v) : most;
    const long double limit = numerical ? std::min<long double>(vel::kMaxNumericalTime, tMost) : tMost;
    // where the bounds on c(A) alone show that the course never gets
    // there, without following it (a course the test's own integration
    // may not follow to its end, as beside a pair that turns over 1e35
    // times its contents per second)
    ConversionTruth unfollowed;
    unfollowed.kind = ConversionTruth::Lost;
    const bool never = neverReached(c.run, c.U.U, c.U.rest, unfollowed);
    // ... unless the inputs, moved within their rounding, move the course's
    // end across the conversion: then they do not decide whether it is reached
    if (never && (out == vel::CalcOutcome::NotReachable || out == vel::CalcOutcome::Inaccurate)) {
        const long double open = endSpread(c);
        conversionTally().spread = open;
        if (out == vel::CalcOutcome::Inaccurate && open > 1 / kSpreadMargin) return "";
        if (out == vel::CalcOutcome::NotReachable && !(open > kSpreadMargin)) return "";
    }
    ConversionTruth truth;
    truth.t = limit;
    if (!never) truth = conversionTime(c.run, c.U.U, c.U.rest, limit * (1 + 1e-6L));
    if (truth.kind == ConversionTruth::Lost) return "the test's own integration could not follow this course";
    const bool reached = truth.kind == ConversionTruth::Reached;
    std::ostringstream why;
    why.precision(10);
    // a conversion refused as never reached where the inputs, moved within
    // their rounding, move the course's end across it
    auto endOpen = [&c](std::ostringstream& o) {
        const long double open = endSpread(c);
        if (!(open > kSpreadMargin)) return false;
        o << "the inputs move the course's end by " << static_cast<double>(open)
          << " of the way to the conversion: \"nicht genau genug\", not never reached";
        return true;
    };
    if (reached) why << "reference t " << static_cast<double>(truth.t) << ": ";
    else why << "not reached by t = " << static_cast<double>(limit) << ": ";
    switch (out) {
    case vel::CalcOutcome::Ok: {
        if (!reached) return why.str() + "a time where the reference has none";
        if (!showsAnswer(shownSingle(after.tReaktor), truth.t))
            why << "t shown" << num::singleText(static_cast<float>(after.tReaktor)) << "; ";
        if (v > 0 && !showsAnswer(shownSingle(after.lRohr), truth.t * v))
            why << "l shown" << num::singleText(static_cast<float>(after.lRohr)) << ", reference " << static_cast<double>(truth.t * v) << "; ";
        why << shownOutletMisses(c, after, truth.c);
        if (why.str().find(';') != std::string::npos) return why.str();
        // and only where the typed inputs decide the digits shown
        const long double spread = inputSpread(c, truth, limit * (1 + 1e-6L), v);
        conversionTally().spread = spread;
        if (spread > kSpreadMargin)
            why << "inputs move the shown values by " << static_cast<double>(spread) << " of half their 7th digit; a result where they leave a digit open";
        return why.str().find(';') == std::string::npos ? "" : why.str();
    }
    case vel::CalcOutcome::Inaccurate: {
        // right only where the typed inputs leave a shown digit open, or
        // whether the course reaches the conversion at all
        if (!reached) {
            const long double open = endSpread(c);
            conversionTally().spread = open;
            if (open > 1 / kSpreadMargin) return "";
            why << "the inputs move the course's end by " << static_cast<double>(open) << " of the way to the conversion: ";
            return why.str() + "\"nicht genau genug\" where the reference has no time";
        }
        const long double spread = inputSpread(c, truth, limit * (1 + 1e-6L), v);
        conversionTally().spread = spread;
        // NaN: the reference loses a moved course, no verdict either way
        if (!(spread <= 1 / kSpreadMargin)) return "";
        why << "inputs move the shown values by " << static_cast<double>(spread) << " of half their 7th digit: ";
        return why.str() + "\"nicht genau genug\" where the typed digits decide them";
    }
    case vel::CalcOutcome::ResultOutOfRange: {
        // right where a shown value of the reference lies beyond a Single box
        if (!reached) return why.str() + "results out of range where the reference has no time";
        bool beyond = false;
        for (int i = 1; i <= 5; ++i)
            beyond = beyond || (showsSpecies(c.ws, i) && std::fabs(truth.c[static_cast<std::size_t>(i)]) > most * (1 - 1e-6L));
        const auto ksi = referenceExtents(c.run, truth.c);
        for (std::size_t i = 1; i <= 2; ++i) beyond = beyond || (ksi[i] != -1 && std::fabs(ksi[i]) > most * (1 - 1e-6L));
        if (beyond) return "";
        return why.str() + "results out of range where they fit";
    }
    case vel::CalcOutcome::TooMuchWork:
        if (!reached && endOpen(why)) return why.str();
        if (numerical && (!reached || truth.t >= vel::kMaxNumericalTime * (1 - 1e-6L))) return "";
        return why.str() + "\"zu aufwendig\" below the work bound";
    case vel::CalcOutcome::TimeOutOfRange:
        if (!reached && endOpen(why)) return why.str();
        if (!reached || truth.t >= tMost * (1 - 1e-6L)) return "";
        return why.str() + "a time beyond the box where it fits";
    case vel::CalcOutcome::TimeBelowRange: {
        // right where the time, or the tube's length, is not 0 yet a Single
        // box shows it as 0 (below half the smallest Single)
        const long double least = static_cast<long double>(std::numeric_limits<float>::denorm_min()) / 2 * (1 + 1e-6L);
        if (reached && truth.t > 0 && (truth.t < least || (v > 0 && truth.t * v < least))) return "";
        return why.str() + "a time below the box where it fits";
    }
    case vel::CalcOutcome::NotReachable:
        if (!reached && endOpen(why)) return why.str();
        if (!reached && (never || neverReached(c.run, c.U.U, c.U.rest, truth))) return "";
        return why.str() + "\"nicht erreichbar\" where the course may reach it";
    default:
        return why.str() + "outcome " + std::to_string(static_cast<int>(out));
    }
}

} // namespace reactor_test
