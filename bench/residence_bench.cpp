// The residence-time calculator's curves at the largest cascade its box
// allows (N = 120) over its 150 points up to 6 tm: each point sums up to N
// Poisson terms.
#include <benchmark/benchmark.h>

#include "reactors/residence_calc.h"

namespace {

void BM_ResidenceCurve120Tanks(benchmark::State& state) {
    const auto kind = static_cast<int16_t>(state.range(0));
    for (auto _ : state) {
        const vel::ResidenceCurve c = vel::residenceCurve(kind, 120, 12.5, 0.0f);
        if (c.failed) state.SkipWithError("curve failed");
        benchmark::DoNotOptimize(c.points.data());
    }
}
BENCHMARK(BM_ResidenceCurve120Tanks)
    ->Arg(vel::kKindFoverTheta)
    ->Arg(vel::kKindFoverT)
    ->Arg(vel::kKindEtmOverTheta)
    ->Unit(benchmark::kMicrosecond);

} // namespace
