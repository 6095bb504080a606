// Akima spline of a simulated curve: one build, then evaluations across the
// range as the chart's sampling does. The largest spline (397 points) with
// 10,000 evaluations should take well under half a millisecond.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "shared/akima_spline.h"

namespace {

struct Tables {
    int n;
    std::vector<double> x;
    vel::Array2D<double> y, k1, k2, k3, k4;
    explicit Tables(int points)
        : n(points), x(points + 6), y(5, points + 5), k1(5, points + 5), k2(5, points + 5),
          k3(5, points + 5), k4(5, points + 5) {}
    void fill() {
        for (int i = 1; i <= n; ++i) {
            x[i] = 0.5 * (i - 1);
            y(1, i) = std::exp(-0.02 * x[i]);
        }
    }
};

// Arguments: points, evaluations, smoothing in 1/200.
void BM_AkimaBuildAndSample(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    const int samples = static_cast<int>(state.range(1));
    const float smoothing = static_cast<float>(state.range(2)) / 200.0f;
    Tables t(points);
    for (auto _ : state) {
        t.fill();
        vel::BuildAkimaSpline(1, points, smoothing, t.x, t.y, t.k1, t.k2, t.k3, t.k4);
        const double step = t.x[points] / samples;
        double sum = 0.0;
        for (int s = 0; s < samples; ++s)
            sum += vel::EvalAkimaSpline(0, 1, s * step, points, t.x, t.k1, t.k2, t.k3, t.k4);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AkimaBuildAndSample)
    ->Args({300, 1000, 0})
    ->Args({300, 1000, 50})
    ->Args({vel::kAkimaMaxPoints, 10000, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace
