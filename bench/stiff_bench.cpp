// Stiff courses of the numerically integrated models: model 9 (A + B => C => P)
// with k 0.15 / 1e4 and model 18 (A + B <=> C => P) with k 1e4 / 1e4 / 0.1, at
// the standard feeds (1 / 0.8): the c-t course over t(max) 100 and 1000 on
// 200 intervals, the batch run to the largest time the window accepts, and
// the conversion searches at U(A) 0.5 and 0.7999 (0.8 is as far as B lets A go).
// Each reports its achieved error (exact_answers.h), a search that of the time
// and of the concentrations there, as the window shows them.
#include <benchmark/benchmark.h>

#include "../tests/engine/model_setup.h"
#include "engine/time_course.h"
#include "exact_answers.h"
#include "mainwindow/model_choice.h"
#include "reactors/reactor_calc.h"

namespace {


struct Silent : plat::Messages {
    int msgBox(const std::string&, int, const std::string&) override { return plat::AnsOk; }
    void beep() override {}
};

vel::Workspace stiffModel(int model) {
    vel::Workspace ws;
    engine_test::standardValues(ws, model);
    if (model == 9) ws.kConst = {0, 0.15, 1e4, 0};
    if (model == 18) ws.kConst = {0, 1e4, 1e4, 0.1};
    vel::SetModelFlags(ws);
    return ws;
}

using bench_exact::exactOf;

/** The times of the course's table, as the course steps them. */
std::vector<double> courseTimes(double tEnd) {
    std::vector<double> times;
    const double dt = tEnd / 200;
    for (double t = 0; t <= tEnd + dt && times.size() <= 201; t += dt) times.push_back(t);
    return times;
}

/** Arguments: the model, t(max). */
void BM_StiffCourse(benchmark::State& state) {
    const int model = static_cast<int>(state.range(0));
    vel::Workspace ws = stiffModel(model);
    ws.tMax = static_cast<double>(state.range(1));
    int16_t err = 0;
    for (auto _ : state) {
        vel::CalcZeitverlauf(ws, model, ws.tMax, err);
        benchmark::DoNotOptimize(ws.cSimA.data());
    }
    if (err != 0) {
        state.SkipWithError("time course failed");
        return;
    }
    // the table row by row: A, B, C, P
    const std::string name = bench_exact::nameOf("BM_StiffCourse", state, 2);
    const std::vector<double> times = courseTimes(ws.tMax);
    std::vector<long double>& exact = exactOf(name);
    if (exact.empty()) {
        bench_exact::ExactCourse course(ws, times.back());
        for (double t : times) {
            const reactor_test::State c = course.At(t);
            for (std::size_t s = 1; s <= 4; ++s) exact.push_back(c[s]);
        }
    }
    std::vector<double> got;
    for (std::size_t i = 0; i < times.size(); ++i)
        for (const std::vector<double>* c : {&ws.cSimA, &ws.cSimB, &ws.cSimC, &ws.cSimP}) got.push_back((*c)[i]);
    bench_exact::report(state, name, got, exact);
}
BENCHMARK(BM_StiffCourse)->Args({9, 100})->Args({9, 1000})->Args({18, 100})->Args({18, 1000})
    ->Unit(benchmark::kMillisecond);

void BM_StiffBatchRun(benchmark::State& state) {
    vel::Workspace ws = stiffModel(static_cast<int>(state.range(0)));
    Silent msgs;
    for (auto _ : state) {
        if (vel::ReactorAtTime(ws, msgs, vel::kMaxNumericalTime) != vel::CalcOutcome::Ok) state.SkipWithError("run failed");
        benchmark::DoNotOptimize(ws.cEnd.data());
    }
    const std::string name = bench_exact::nameOf("BM_StiffBatchRun", state, 1);
    std::vector<long double>& exact = exactOf(name);
    if (exact.empty()) {
        const reactor_test::State c = bench_exact::exactState(ws, vel::kMaxNumericalTime);
        exact.assign(c.begin() + 1, c.begin() + 5);
    }
    bench_exact::report(state, name, std::span<const double>(ws.cEnd).subspan(1, 4), exact);
}
BENCHMARK(BM_StiffBatchRun)->Arg(9)->Arg(18)->Unit(benchmark::kMillisecond);

/** Arguments: the model, U(A) in units of 1e-4. */
void BM_StiffSearch(benchmark::State& state) {
    vel::Workspace ws = stiffModel(static_cast<int>(state.range(0)));
    Silent msgs;
    const double rest = static_cast<double>(10000 - state.range(1)) * 1e-4;
    for (auto _ : state) {
        ws.UA = static_cast<double>(state.range(1)) * 1e-4;
        if (vel::ConversionSearch(ws, msgs, rest) != vel::CalcOutcome::Ok) state.SkipWithError("search failed");
    }
    const std::string name = bench_exact::nameOf("BM_StiffSearch", state, 2);
    std::vector<long double>& exact = exactOf(name);
    if (exact.empty()) exact = bench_exact::exactSearch(ws, state.range(1), vel::kMaxNumericalTime);
    bench_exact::report(state, name, bench_exact::searchAnswer(ws), exact);
}
BENCHMARK(BM_StiffSearch)->Args({9, 5000})->Args({9, 7999})->Args({18, 5000})->Args({18, 7999})
    ->Unit(benchmark::kMillisecond);

} // namespace
