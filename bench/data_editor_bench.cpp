// The data editor at the program's point limit: pasting 32767 lines, sorting
// 32767 points, and the cell texts of one screen of the grid.
#include "evaluation/data_editor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

// Each line holds eight tab-separated cells, three of them empty, with decimal commas beside
// decimal points. The times fall from lines * 0.5 to 0.5, so 40 lines run from 20 down to 0.5 and
// a sort by time meets them in reverse.
std::string clipboardText(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += std::to_string((lines - i) * 0.5) + "\t" + std::to_string(std::exp(-0.001 * i)) + "\t0,25\t\t\t\t1,5\t298.15\r\n";
    return text;
}

void BM_PasteAtTheLimit(benchmark::State& state) {
    const std::string text = clipboardText(vel::kMaxMesspunkte);
    for (auto _ : state) {
        // A new workspace per pass keeps a paste from meeting the previous one's points; its
        // construction counts in the time.
        vel::Workspace ws;
        const vel::PasteResult r = vel::PasteIntoExpData(ws, text, 0, vel::kFirstValueColumn);
        benchmark::DoNotOptimize(r.lines);
    }
}
BENCHMARK(BM_PasteAtTheLimit)->Unit(benchmark::kMillisecond);

void BM_SortAtTheLimit(benchmark::State& state) {
    vel::Workspace filled;
    vel::PasteIntoExpData(filled, clipboardText(vel::kMaxMesspunkte), 0, vel::kFirstValueColumn);
    for (auto _ : state) {
        // Sorting reorders the workspace itself, so without this copy later passes would sort
        // ordered points. The copy is timed too.
        vel::Workspace ws = filled;
        vel::SortExpData(ws, vel::SortKey::Time);
        benchmark::DoNotOptimize(ws.ExpData[1].t);
    }
}
BENCHMARK(BM_SortAtTheLimit)->Unit(benchmark::kMillisecond);

void BM_CellTextsOfOneScreen(benchmark::State& state) {
    vel::Workspace ws;
    vel::PasteIntoExpData(ws, clipboardText(40), 0, vel::kFirstValueColumn);
    // One pass is the whole screen, 40 rows by every value column, with rows counted from 1.
    for (auto _ : state)
        for (int r = 1; r <= 40; ++r)
            for (int c = vel::kFirstValueColumn; c <= vel::kLastValueColumn; ++c)
                benchmark::DoNotOptimize(vel::cellText(ws.ExpData[static_cast<std::size_t>(r)], c, ','));
}
BENCHMARK(BM_CellTextsOfOneScreen)->Unit(benchmark::kMicrosecond);

} // namespace
