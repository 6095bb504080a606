// The batch and tube windows' runs: every numerically integrated model at
// the window's default reaction time (60 s) and at the largest it accepts,
// and the conversion searches of model 7 (c0 2/1, k 0.15/0.05) up to
// U = 0.9999, which needs t = 99982.64, nearly that largest time. Each
// reports its achieved error (exact_answers.h), a search that of the time
// and of the concentrations there.
#include <benchmark/benchmark.h>

#include "../tests/engine/model_setup.h"
#include "engine/numerical_models.h"
#include "exact_answers.h"
#include "mainwindow/model_choice.h"
#include "reactors/reactor_calc.h"

namespace {

using bench_exact::exactOf;

struct Silent : plat::Messages {
    int msgBox(const std::string&, int, const std::string&) override { return plat::AnsOk; }
    void beep() override {}
};

/** The batch run of the benchmark's model at its standard values to time
 *  t, with its achieved error (the model's species in the order of its
 *  packed state). */
void batchRun(benchmark::State& state, const char* function, double t) {
    const int model = static_cast<int>(state.range(0));
    vel::Workspace ws;
    engine_test::standardValues(ws, model);
    Silent msgs;
    for (auto _ : state) {
        if (vel::ReactorAtTime(ws, msgs, t) != vel::CalcOutcome::Ok) state.SkipWithError("run failed");
        benchmark::DoNotOptimize(ws.cEnd.data());
    }
    const std::string name = bench_exact::nameOf(function, state, 1);
    std::vector<long double>& exact = exactOf(name);
    const auto slots = vel::PackedSlots(model);
    if (exact.empty()) {
        const reactor_test::State c = bench_exact::exactState(ws, t);
        for (int s : slots) exact.push_back(c[static_cast<std::size_t>(s)]);
    }
    std::vector<double> got;
    for (int s : slots) got.push_back(ws.cEnd[static_cast<std::size_t>(s)]);
    bench_exact::report(state, name, got, exact);
}

void BM_LongestBatchRun(benchmark::State& state) { batchRun(state, "BM_LongestBatchRun", vel::kMaxNumericalTime); }
BENCHMARK(BM_LongestBatchRun)->Arg(7)->Arg(9)->Arg(10)->Arg(13)->Arg(14)->Arg(15)->Arg(18)->Arg(20)
    ->Unit(benchmark::kMillisecond);

/** At the batch window's defaults: the standard values and a reaction time
 *  of 60 s. */
void BM_BatchRun(benchmark::State& state) { batchRun(state, "BM_BatchRun", 60); }
BENCHMARK(BM_BatchRun)->Arg(7)->Arg(9)->Arg(10)->Arg(13)->Arg(14)->Arg(15)->Arg(18)->Arg(20)
    ->Unit(benchmark::kMicrosecond);

/** Argument: U(A) in units of 1e-4 (the batch and the tube share the search). */
void BM_ConversionSearch(benchmark::State& state) {
    vel::Workspace ws;
    engine_test::standardValues(ws, 7);
    vel::SetModelFlags(ws);
    Silent msgs;
    vel::SearchEffort effort;
    for (auto _ : state) {
        ws.UA = static_cast<double>(state.range(0)) * 1e-4;
        const vel::CalcOutcome r = vel::ConversionSearch(ws, msgs, static_cast<double>(10000 - state.range(0)) * 1e-4, &effort);
        if (r != vel::CalcOutcome::Ok) state.SkipWithError("search failed");
    }
    state.counters["t"] = ws.tReaktor;
    state.counters["integrated"] = effort.integrated;
    const std::string name = bench_exact::nameOf("BM_ConversionSearch", state, 1);
    std::vector<long double>& exact = exactOf(name);
    if (exact.empty()) exact = bench_exact::exactSearch(ws, state.range(0), vel::kMaxNumericalTime);
    bench_exact::report(state, name, bench_exact::searchAnswer(ws), exact);
}
BENCHMARK(BM_ConversionSearch)->Arg(5000)->Arg(9990)->Arg(9999)->Unit(benchmark::kMillisecond);

} // namespace
