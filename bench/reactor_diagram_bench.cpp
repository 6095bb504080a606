// Continuous-reactor diagrams as the windows ask for them: the stirred-tank
// sweep (201 steady states) and the cascade time sweep (201 x N stages), for a
// closed-form model and for the two models that search.
#include <benchmark/benchmark.h>

#include "engine/reactor_diagram.h"

namespace {

void setModel(vel::Workspace& ws, int model) {
    ws.ModelNr = static_cast<int16_t>(model);
    ws.kConst = {0, 1, 0.3, 0.05};
    ws.c0 = {0, 1, 1, 0, 0, 0};
    ws.nOrdnung = 1.5f;
}

void BM_StirredTankSweep(benchmark::State& state) {
    vel::Workspace ws;
    const int model = static_cast<int>(state.range(0));
    setModel(ws, model);
    int16_t flag = 0;
    for (auto _ : state) {
        vel::CalcRKcontiDiagram(ws, static_cast<int16_t>(model), 10, flag);
        benchmark::DoNotOptimize(ws.cSimA[200]);
    }
}
BENCHMARK(BM_StirredTankSweep)->Arg(2)->Arg(7)->Arg(20);

void BM_CascadeTimeSweep(benchmark::State& state) {
    vel::Workspace ws;
    const int model = static_cast<int>(state.range(0));
    setModel(ws, model);
    ws.NKaskade = 7;
    vel::Array2D<double> stage;
    int16_t flag = 0;
    for (auto _ : state) {
        vel::CalcCascadeTimeDiagram(ws, static_cast<int16_t>(model), 10, stage, flag);
        benchmark::DoNotOptimize(ws.cSimA[200]);
    }
}
BENCHMARK(BM_CascadeTimeSweep)->Arg(2)->Arg(7)->Arg(20);

} // namespace
