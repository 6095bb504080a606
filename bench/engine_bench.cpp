// Batch time course of every model at its standard constants (t(max) = 100 s),
// the numerically integrated ones also over t(max) = 1000 s, and a stiff case:
// model 14 with k1/k2 = 1e4. The long ones report their achieved error
// (exact_answers.h).
#include <benchmark/benchmark.h>

#include "../tests/engine/model_setup.h"
#include "engine/numerical_models.h"
#include "engine/time_course.h"
#include "exact_answers.h"

namespace {

/** The course of a model at its standard values, over tEnd (t(max) = 100 s
 *  when 0). */
void runCourse(benchmark::State& state, double tEnd) {
    const int model = static_cast<int>(state.range(0));
    vel::Workspace ws;
    engine_test::standardValues(ws, model);
    if (tEnd == 0) tEnd = ws.tMax;
    int16_t err = 0;
    for (auto _ : state) {
        vel::CalcZeitverlauf(ws, model, tEnd, err);
        benchmark::DoNotOptimize(ws.cSimA.data());
    }
    if (err != 0) state.SkipWithError("time course failed");
}

/** The achieved error of the course of a numerically integrated model (or
 *  of model 20) at the values of ws over tEnd: the table row by row, the
 *  model's species in the order of its packed state; name: the
 *  benchmark's. */
void reportCourse(benchmark::State& state, const std::string& name, vel::Workspace ws, double tEnd) {
    const int model = ws.ModelNr;
    if (!vel::IsNumericalModel(model)) return;
    int16_t err = 0;
    vel::CalcZeitverlauf(ws, model, tEnd, err);
    if (err != 0) return;
    const std::array<const std::vector<double>*, 6> conc{nullptr, &ws.cSimA, &ws.cSimB, &ws.cSimC, &ws.cSimP, &ws.cSimQ};
    const auto slots = vel::PackedSlots(model);
    std::vector<long double>& exact = bench_exact::exactOf(name);
    std::vector<double> got;
    bench_exact::ExactCourse course(ws, 1.01L * tEnd);  // the table goes a step past tEnd
    for (std::size_t i = 0; i <= static_cast<std::size_t>(ws.AnzIntervalle) + 1 && i < ws.tSim.size(); ++i) {
        if (exact.size() < got.size() + slots.size()) {
            const reactor_test::State c = course.At(ws.tSim[i]);
            for (int s : slots) exact.push_back(c[static_cast<std::size_t>(s)]);
        }
        for (int s : slots) got.push_back((*conc[static_cast<std::size_t>(s)])[i]);
    }
    bench_exact::report(state, name, got, exact);
}

/** The same at the standard values of the benchmark's model. */
void reportCourse(benchmark::State& state, const char* function, double tEnd) {
    vel::Workspace ws;
    engine_test::standardValues(ws, static_cast<int>(state.range(0)));
    reportCourse(state, bench_exact::nameOf(function, state, 1), ws, tEnd);
}

void BM_TimeCourse(benchmark::State& state) {
    runCourse(state, 0);
    reportCourse(state, "BM_TimeCourse", 100);
}
BENCHMARK(BM_TimeCourse)->DenseRange(1, 20)->Unit(benchmark::kMicrosecond);

void BM_TimeCourseLong(benchmark::State& state) {
    runCourse(state, 1000);
    reportCourse(state, "BM_TimeCourseLong", 1000);
}
BENCHMARK(BM_TimeCourseLong)->Arg(7)->Arg(9)->Arg(10)->Arg(13)->Arg(14)->Arg(15)->Arg(18)->Arg(20)
    ->Unit(benchmark::kMicrosecond);

void BM_TimeCourseStiff(benchmark::State& state) {
    vel::Workspace ws;
    engine_test::standardValues(ws, 14);
    ws.kConst = {0, 1000, 0.1, 0.005};  // k1/k2 = 1e4
    int16_t err = 0;
    for (auto _ : state) {
        vel::CalcZeitverlauf(ws, 14, ws.tMax, err);
        benchmark::DoNotOptimize(ws.cSimA.data());
    }
    if (err != 0) state.SkipWithError("time course failed");
    reportCourse(state, "BM_TimeCourseStiff", ws, ws.tMax);
}
BENCHMARK(BM_TimeCourseStiff)->Unit(benchmark::kMillisecond);

} // namespace
