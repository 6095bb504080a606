// Marquardt-Nash fits: the minimiser alone on a first-order decay, and the
// fitting window's problem on the kinetics engine.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "evaluation/marquardt_nash.h"

namespace {

class SilentMessages : public plat::Messages {
public:
    int msgBox(const std::string&, int, const std::string&) override { return plat::AnsOk; }
    void beep() override {}
};

constexpr std::array<double, 6> kT{0, 10, 20, 30, 40, 50};
constexpr std::array<double, 6> kC{1.0, 0.6105, 0.3649, 0.2251, 0.1333, 0.0831};

struct DecayProblem : vel::FitProblem {
    int pointCount() const override { return 6; }
    int activePointCount() const override { return 6; }
    double residual(int i, vel::FitVector& p) override { return std::exp(-p[1] * kT[i - 1]) - kC[i - 1]; }
};

void BM_FitPlainDecay(benchmark::State& state) {
    SilentMessages msgs;
    DecayProblem prob;
    for (auto _ : state) {
        vel::FitVector p{0, 0.15, 0, 0}, se{};
        int16_t fehler = 0;
        auto run = vel::MarquardtNashFitting(1, p, se, fehler, prob, vel::FitSettings{}, msgs);
        benchmark::DoNotOptimize(run);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_FitPlainDecay)->Unit(benchmark::kMicrosecond);

} // namespace
