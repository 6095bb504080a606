#pragma once
// The achieved error of a benchmark's answer, against the tests' independent
// reference (tests/reactors/stiff_reference.h: the long double Radau IIA
// course and its conversion search, the closed forms of models 1 and 20),
// and for the models of first-order reactions alone their exact course
// exp(J t) c0 in quad precision (linearState):
// the counter "error" is the largest relative error of any value of the
// answer whose exact size is at least kErrorFloor. With VELORAN_BENCH_EXACT
// naming a folder, the exact answer is also written there (one value a
// line, in the file named after the benchmark, '/' as '_'), so that the
// peers' error is measured against the same numbers (bench/peers/compare.py).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <span>
#include <map>
#include <string>
#include <vector>

#include "../tests/reactors/stiff_reference.h"
#include "engine/numerical_models.h"
#include "shared/workspace.h"

namespace bench_exact {

/** The reference's statement of the run ws describes. */
inline reactor_test::Run runOf(const vel::Workspace& ws) {
    reactor_test::Run run;
    run.model = ws.ModelNr;
    run.order = ws.nOrdnung;
    for (std::size_t i = 1; i <= 3; ++i) run.k[i] = ws.kConst[i];
    for (std::size_t s = 1; s <= 5; ++s) run.c0[s] = ws.c0[s];
    return run;
}

/** The reference's course, its integration tightened below its default so
 *  that its own error stays below the engine's. */
inline reactor_test::StiffCourse courseOf(const vel::Workspace& ws) { return reactor_test::StiffCourse(runOf(ws), 1e-15L); }

/** Whether every reaction of the model is of the first order (k c(i)): its
 *  course is then exp(J t) c0, J the constant matrix of the rates. */
inline bool isLinear(int model) {
    const std::vector<engine_test::Reaction> reactions = engine_test::reactionsOf(model);
    return !reactions.empty() && std::all_of(reactions.begin(), reactions.end(), [](const engine_test::Reaction& x) {
        return x.i != 0 && x.j == 0 && !x.power;
    });
}

/** The course of a model of first-order reactions, exp(J t) c0, in quad
 *  precision: J's entries off the diagonal (what one species makes of
 *  another) are none negative, so exp(J h) over a step h of at most half
 *  J's time scale is a Taylor series whose every entry is led by a term of
 *  its own sign, and its squarings up to t, like the product with the
 *  feeds, add terms of one sign only: each halving of h doubles the
 *  relative rounding of 1e-34 at most (2e-29 at t = 1e5 times J's time
 *  scale), where an integration of the course carries its own
 *  tolerance from step to step. */
inline reactor_test::State linearState(const reactor_test::Run& run, reactor_test::LD t) {
    using Q = __float128;
    using Matrix = std::array<std::array<Q, 6>, 6>;
    Matrix J{};
    for (const engine_test::Reaction& x : engine_test::reactionsOf(run.model)) {
        const Q k = static_cast<Q>(run.k[static_cast<std::size_t>(x.k)]);
        for (std::size_t s = 1; s <= 5; ++s) J[s][static_cast<std::size_t>(x.i)] += x.nu[s] * k;
    }
    reactor_test::State c = run.c0;
    if (!(t > 0)) return c;
    // the step: t halved until each column of J h sums to at most 1/2
    Q norm = 0;
    for (std::size_t j = 1; j <= 5; ++j) {
        Q column = 0;
        for (std::size_t i = 1; i <= 5; ++i) column += J[i][j] < 0 ? -J[i][j] : J[i][j];
        norm = std::max(norm, column);
    }
    Q h = static_cast<Q>(t);
    int halvings = 0;
    while (2 * norm * h > 1) {
        h /= 2;
        ++halvings;
    }
    auto product = [](const Matrix& a, const Matrix& b) {
        Matrix p{};
        for (std::size_t i = 1; i <= 5; ++i)
            for (std::size_t j = 1; j <= 5; ++j)
                for (std::size_t k = 1; k <= 5; ++k) p[i][j] += a[i][k] * b[k][j];
        return p;
    };
    Matrix step{}, term{}, Jh{};
    for (std::size_t i = 1; i <= 5; ++i) {
        step[i][i] = term[i][i] = 1;
        for (std::size_t j = 1; j <= 5; ++j) Jh[i][j] = J[i][j] * h;
    }
    // 0.5^40 / 40! is far below the last digit
    for (int n = 1; n <= 40; ++n) {
        term = product(term, Jh);
        for (std::size_t i = 1; i <= 5; ++i)
            for (std::size_t j = 1; j <= 5; ++j) {
                term[i][j] /= n;
                step[i][j] += term[i][j];
            }
    }
    for (int k = 0; k < halvings; ++k) step = product(step, step);
    for (std::size_t i = 1; i <= 5; ++i) {
        Q sum = 0;
        for (std::size_t j = 1; j <= 5; ++j) sum += step[i][j] * static_cast<Q>(run.c0[j]);
        c[i] = static_cast<reactor_test::LD>(sum);
    }
    c[0] = run.c0[1] - c[1];
    return c;
}

/** The exact course of the run ws describes, at ascending times. */
class ExactCourse {
public:
    explicit ExactCourse(const vel::Workspace& ws) : run_(runOf(ws)), course_(courseOf(ws)) {}
    reactor_test::State At(reactor_test::LD t) {
        if (run_.model == 1 || run_.model == 20) return reactor_test::stateAt(run_, t);
        if (isLinear(run_.model)) return linearState(run_, t);
        while (course_.Time() < t && !course_.Lost()) course_.Step(t);
        return course_.Now();
    }

private:
    reactor_test::Run run_;
    reactor_test::StiffCourse course_;
};

/** The exact state at t. */
inline reactor_test::State exactState(const vel::Workspace& ws, reactor_test::LD t) { return ExactCourse(ws).At(t); }

/** The exact answer of the search for the conversion U(A) in units of
 *  1e-4, as the window shows it: the time, then the concentrations there
 *  of the model's species in the order of its packed state. The reference
 *  search's time and state carry its tolerance, a hundred times the exact
 *  course's (t of A + B => C => P at U = 0.7999 5.6E-13 of itself off, B
 *  of A + B => C; A + C => P at U = 0.999 1.8E-11): Newton's steps on the
 *  amount of A reacted along the exact course take the time on from there,
 *  and the state is the exact course's. */
inline std::vector<long double> exactSearch(const vel::Workspace& ws, long U, reactor_test::LD limit) {
    using reactor_test::LD;
    const LD u = static_cast<LD>(U) * 1e-4L;
    const reactor_test::Run run = runOf(ws);
    const reactor_test::ConversionTruth truth = reactor_test::conversionTime(run, u, 1 - u, limit);
    LD t = truth.t;
    for (int step = 0; step < 2; ++step) {
        const reactor_test::State c = ExactCourse(ws).At(t);
        // A above the conversion sought (slot 0: the amount reacted)
        const LD above = run.c0[1] * u - c[0], rate = -reactor_test::Kinetics(run).Rates(c)[1];
        if (rate > 0) t += above / rate;
    }
    reactor_test::State c = ExactCourse(ws).At(t);
    c[1] = run.c0[1] * (1 - u);  // what the conversion says
    std::vector<long double> exact{t};
    for (int s : vel::PackedSlots(ws.ModelNr)) exact.push_back(c[static_cast<std::size_t>(s)]);
    return exact;
}

/** Our search's answer in the order of exactSearch. */
inline std::vector<double> searchAnswer(const vel::Workspace& ws) {
    std::vector<double> got{ws.tReaktor};
    for (int s : vel::PackedSlots(ws.ModelNr)) got.push_back(ws.cEnd[static_cast<std::size_t>(s)]);
    return got;
}

/** The exact answers, computed once per benchmark (the reference takes a
 *  while). */
inline std::vector<long double>& exactOf(const std::string& name) {
    static std::map<std::string, std::vector<long double>> known;
    return known[name];
}

/** Values below this (mol/L, s) are left out of the error: the peers keep
 *  concentrations to an absolute 1e-40 only. */
inline constexpr long double kErrorFloor = 1e-30L;

inline double relativeError(std::span<const double> got, std::span<const long double> exact) {
    long double worst = 0;
    for (std::size_t i = 0; i < got.size() && i < exact.size(); ++i) {
        if (std::fabs(exact[i]) < kErrorFloor) continue;
        worst = std::max(worst, std::fabs(static_cast<long double>(got[i]) - exact[i]) / std::fabs(exact[i]));
    }
    return static_cast<double>(worst);
}

/** The name the benchmark reports: its function and arguments. */
inline std::string nameOf(const char* function, benchmark::State& state, int arguments) {
    std::string name = function;
    for (int i = 0; i < arguments; ++i) name += "/" + std::to_string(state.range(i));
    return name;
}

/** Sets the counter "error" of got against exact, and writes exact out
 *  when asked (see above); name: nameOf the benchmark. */
inline void report(benchmark::State& state, std::string name, std::span<const double> got,
                   std::span<const long double> exact) {
    state.counters["error"] = relativeError(got, exact);
    const char* folder = std::getenv("VELORAN_BENCH_EXACT");
    if (!folder || !*folder) return;
    std::replace(name.begin(), name.end(), '/', '_');
    std::ofstream out(std::string(folder) + "/" + name + ".txt");
    for (long double v : exact) {
        char text[32];
        const auto r = std::to_chars(text, text + sizeof text, static_cast<double>(v));
        out.write(text, r.ptr - text);
        out.put('\n');
    }
}

} // namespace bench_exact
