// Akima spline of a simulated curve: one build over 300 points, then 1000
// evaluations across the range as the chart's sampling does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "shared/akima_spline.h"

namespace {

constexpr int kPoints = 300;
constexpr int kSamples = 1000;

struct Tables {
    std::vector<double> x = std::vector<double>(kPoints + 6);
    vel::Array2D<double> y{5, kPoints + 5}, k1{5, kPoints + 5}, k2{5, kPoints + 5},
        k3{5, kPoints + 5}, k4{5, kPoints + 5};
    void fill() {
        for (int i = 1; i <= kPoints; ++i) {
            x[i] = 0.5 * (i - 1);
            y(1, i) = std::exp(-0.02 * x[i]);
        }
    }
};

void BM_AkimaBuildAndSample(benchmark::State& state) {
    const float smoothing = static_cast<float>(state.range(0)) / 200.0f;
    Tables t;
    for (auto _ : state) {
        t.fill();
        vel::BuildAkimaSpline(1, kPoints, smoothing, t.x, t.y, t.k1, t.k2, t.k3, t.k4);
        const double step = t.x[kPoints] / kSamples;
        double sum = 0.0;
        for (int s = 0; s < kSamples; ++s)
            sum += vel::EvalAkimaSpline(0, 1, s * step, kPoints, t.x, t.k1, t.k2, t.k3, t.k4);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AkimaBuildAndSample)->Arg(0)->Arg(50);

} // namespace
