// The batch and tube windows' longest runs: a numerically integrated model at
// the largest reaction time the windows accept, and a conversion search of the
// same models (their cost grows with t).
#include <benchmark/benchmark.h>

#include "../tests/engine/model_setup.h"
#include "mainwindow/model_choice.h"
#include "reactors/reactor_calc.h"

namespace {

struct Silent : plat::Messages {
    int msgBox(const std::string&, int, const std::string&) override { return plat::AnsOk; }
    void beep() override {}
};

void BM_LongestBatchRun(benchmark::State& state) {
    const int model = static_cast<int>(state.range(0));
    vel::Workspace ws;
    engine_test::standardValues(ws, model);
    Silent msgs;
    for (auto _ : state) {
        if (vel::ReactorAtTime(ws, msgs, vel::kMaxNumericalTime) != vel::CalcOutcome::Ok) state.SkipWithError("run failed");
        benchmark::DoNotOptimize(ws.cEnd.data());
    }
}
BENCHMARK(BM_LongestBatchRun)->Arg(7)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_ConversionSearch(benchmark::State& state) {
    const int model = static_cast<int>(state.range(0));
    vel::Workspace ws;
    engine_test::standardValues(ws, model);
    vel::SetModelFlags(ws);
    Silent msgs;
    for (auto _ : state) {
        ws.UA = 0.5;
        benchmark::DoNotOptimize(vel::BatchConversionSearch(ws, msgs));
    }
}
BENCHMARK(BM_ConversionSearch)->Arg(2)->Arg(7)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
