// Batch time course of every model at its standard constants (t(max) = 100 s),
// the numerically integrated ones also over t(max) = 1000 s, and a stiff case:
// model 14 with k1/k2 = 1e4.
#include <benchmark/benchmark.h>

#include "../tests/engine/model_setup.h"
#include "engine/time_course.h"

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

void BM_TimeCourse(benchmark::State& state) { runCourse(state, 0); }
BENCHMARK(BM_TimeCourse)->DenseRange(1, 20)->Unit(benchmark::kMicrosecond);

void BM_TimeCourseLong(benchmark::State& state) { runCourse(state, 1000); }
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
}
BENCHMARK(BM_TimeCourseStiff)->Unit(benchmark::kMillisecond);

} // namespace
