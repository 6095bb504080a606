// The x-y editor window at its point limit, offscreen: loading a file of
// 32767 points, sorting them and pasting 32767 lines, each through the
// window's own button and until the window has drawn itself again.
#include "evaluation/ui/frm_xy_edit.h"
#include "evaluation/xy_file.h"
#include "platform/textfile.h"

#include "offscreen_app.h"
#include "window_app.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

QApplication& app() { return bench::offscreenApp(); }

/** 32767 points, x falling and y scattered, so that either sort has work to do. */
vel::xy::XYList limitList() {
    vel::xy::XYList list(static_cast<std::size_t>(vel::xy::kMaxPoints));
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = vel::PunktXY{static_cast<float>((list.size() - i) * 0.5), static_cast<float>(std::sin(0.7 * i)), 0};
    return list;
}

/** The editor shown on its own, with a file of 32767 points to load. */
struct Editor : bench::WindowApp {
    QTemporaryDir dir;
    frmXYEdit window{sim};

    Editor() {
        dialogs.path = QDir(dir.path()).filePath("limit.XY").toStdString();
        vel::writeFileReplacing(dialogs.path, vel::xy::xyFileBytes("32767 Punkte", limitList()));
        window.resize(700, 900);
        window.show();
        QApplication::processEvents();
    }
    /** Presses a button and lets the window draw what changed. */
    void press(QPushButton* b) {
        b->click();
        QApplication::processEvents();
    }
};

void BM_XYEditorLoadAtTheLimit(benchmark::State& state) {
    app();
    Editor e;
    for (auto _ : state) e.press(e.window.cmdLoad);
    if (e.window.points().size() != static_cast<std::size_t>(vel::xy::kMaxPoints)) state.SkipWithError("not loaded");
}
BENCHMARK(BM_XYEditorLoadAtTheLimit)->Unit(benchmark::kMillisecond);

void BM_XYEditorSortAtTheLimit(benchmark::State& state) {
    app();
    Editor e;
    e.press(e.window.cmdLoad);
    bool byX = true;
    for (auto _ : state) {
        e.press(byX ? e.window.XSort : e.window.YSort);  // each sort undoes the order of the other
        byX = !byX;
    }
}
BENCHMARK(BM_XYEditorSortAtTheLimit)->Unit(benchmark::kMillisecond);

void BM_XYEditorPasteAtTheLimit(benchmark::State& state) {
    app();
    Editor e;
    std::string text;
    for (const vel::PunktXY& p : limitList())
        text += std::to_string(p.x) + "\t" + std::to_string(p.y) + "\r\n";
    QApplication::clipboard()->setText(QString::fromStdString(text));
    for (auto _ : state) e.press(e.window.cmdClipEinfuegen);
    if (e.window.points().size() != static_cast<std::size_t>(vel::xy::kMaxPoints)) state.SkipWithError("not pasted");
}
BENCHMARK(BM_XYEditorPasteAtTheLimit)->Unit(benchmark::kMillisecond);

} // namespace
