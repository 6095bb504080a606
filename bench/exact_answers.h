#pragma once
// The achieved error of a benchmark's answer, against the tests' independent
// references (the exact course of tests/engine/exact_course.h, the
// conversion search of tests/reactors/stiff_reference.h): the counter "error" is the largest relative error of any value of the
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

#include "../tests/engine/exact_course.h"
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

/** The exact course of the run ws describes, at ascending times up to
 *  tEnd: the tests' reference that reaches the case (tests/engine/
 *  exact_course.h: closed forms, exp(K t) c0 in quadruple precision for the
 *  models of first-order reactions, the long double Taylor series where its
 *  steps cover the time, else the implicit extrapolation). Slot 0: the
 *  amount of A reacted, with its own digits. */
class ExactCourse {
public:
    ExactCourse(const vel::Workspace& ws, reactor_test::LD tEnd)
        : course_(ws.ModelNr, {0, ws.kConst[1], ws.kConst[2], ws.kConst[3]},
                  {0, ws.c0[1], ws.c0[2], ws.c0[3], ws.c0[4], ws.c0[5]}, ws.nOrdnung, tEnd) {}
    reactor_test::State At(reactor_test::LD t) {
        const engine_test::LongSpecies c = course_.At(t);
        reactor_test::State state{};
        for (std::size_t s = 1; s <= 5; ++s) state[s] = c[s];
        state[0] = -course_.Change()[1];
        return state;
    }

private:
    engine_test::ExactCourse course_;
};

/** The exact state at t. */
inline reactor_test::State exactState(const vel::Workspace& ws, reactor_test::LD t) { return ExactCourse(ws, t).At(t); }

/** The exact answer of the search for the conversion U(A) in units of
 *  1e-4, as the window shows it: the time, then the concentrations there
 *  of the model's species in the order of its packed state. The reference
 *  search's time and state carry its tolerance, a hundred times the exact
 *  course's (t of A + B => C => P at U = 0.7999 5.6E-13 of itself off, B
 *  of A + B => C; A + C => P at U = 0.999 1.8E-11), far more than the
 *  exact course's: Newton's steps on the amount of A reacted along that
 *  course take the time on from there, and the state is that course's. */
inline std::vector<long double> exactSearch(const vel::Workspace& ws, long U, reactor_test::LD limit) {
    using reactor_test::LD;
    const LD u = static_cast<LD>(U) * 1e-4L;
    const reactor_test::Run run = runOf(ws);
    const reactor_test::ConversionTruth truth = reactor_test::conversionTime(run, u, 1 - u, limit);
    LD t = truth.t;
    for (int step = 0; step < 2; ++step) {
        const reactor_test::State c = exactState(ws, t);
        // A above the conversion sought (slot 0: the amount reacted)
        const LD above = run.c0[1] * u - c[0], rate = -reactor_test::Kinetics(run).Rates(c)[1];
        if (rate > 0) t += above / rate;
    }
    reactor_test::State c = exactState(ws, t);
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
