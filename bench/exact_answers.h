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
#include <string>
#include <vector>

namespace bench_exact {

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
