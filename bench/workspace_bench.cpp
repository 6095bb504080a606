// Setting up a workspace: the main window does it at start, and the readers'
// fuzz targets and the data editor's checks for every input.
#include "shared/workspace.h"

#include <benchmark/benchmark.h>

static void BM_NewWorkspace(benchmark::State& state) {
    for (auto _ : state) {
        vel::Workspace ws;
        benchmark::DoNotOptimize(ws);
    }
}
BENCHMARK(BM_NewWorkspace)->Unit(benchmark::kMicrosecond);
