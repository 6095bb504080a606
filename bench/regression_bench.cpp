// Straight-line fit of a linearised plot, as the chart redraws it, and a
// quartic fit for the heaviest basis.
#include <benchmark/benchmark.h>

#include <vector>

#include "shared/regression.h"

namespace {

void BM_PolyRegression(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    const int m = static_cast<int>(state.range(1));
    std::vector<float> x(points + 1), y(points + 1), w(points + 1, 1.0f);
    for (int i = 1; i <= points; ++i) {
        x[i] = 0.1f * i;
        y[i] = 2.0f + 0.5f * x[i] + 0.01f * static_cast<float>(i % 7);
    }
    vel::Array2D<double> A(6, 7);
    std::vector<double> regKoeff(6);
    float stdError = 0, relRMS = 0, rSquared = 0;
    bool singular = false;
    for (auto _ : state) {
        vel::PolyRegression(x, y, w, m, m, 0, A, regKoeff, stdError, relRMS, rSquared, singular);
        benchmark::DoNotOptimize(rSquared);
    }
}
BENCHMARK(BM_PolyRegression)->Args({50, 2})->Args({400, 2})->Args({400, 5});

} // namespace
