#pragma once
// The achieved error of a benchmark's answer, against the tests' independent
// reference (tests/reactors/stiff_reference.h: the long double Radau IIA
// course and its conversion search, the closed forms of models 1 and 20):
// the counter "error" is the largest relative error of any value of the
// answer whose exact size is at least kErrorFloor. With VELORAN_BENCH_EXACT
// naming a folder, the exact answer is also written there (one value a
// line, in the file named after the benchmark, '/' as '_'), so that the
// peers' error is measured against the same numbers (bench/peers/compare.py).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <span>
#include <map>
#include <string>
#include <vector>

#include "../tests/reactors/stiff_reference.h"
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

/** The exact state at t. */
inline reactor_test::State exactState(const vel::Workspace& ws, reactor_test::LD t) {
    if (ws.ModelNr == 1 || ws.ModelNr == 20) return reactor_test::stateAt(runOf(ws), t);
    reactor_test::StiffCourse course = courseOf(ws);
    while (course.Time() < t && !course.Lost()) course.Step(t);
    return course.Now();
}

/** The exact time of the conversion U(A) in units of 1e-4. */
inline reactor_test::LD exactSearch(const vel::Workspace& ws, long U, reactor_test::LD limit) {
    const reactor_test::LD u = static_cast<reactor_test::LD>(U) * 1e-4L;
    return reactor_test::conversionTime(runOf(ws), u, 1 - u, limit).t;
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
