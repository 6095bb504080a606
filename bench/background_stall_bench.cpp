// The event loop while a window hands a long calculation to the background:
// the batch window's conversion search of model 7 up to U = 0.9999 (about a
// tenth of a second of integration) and the fitting window's automatic fit,
// each pressed through the window's own button, offscreen, with a timer of
// 1 ms beside it; and the chart of 24 curves of 32,768 points copied to the
// clipboard and printed (to a PDF printer) from the design dialog's
// "Ausführen", as a bitmap and as vectors; and a picture file of 12 point sets
// of 32,768 symbols. The counter stall_ms is the longest
// the loop went without turning, from the press to the shown result (the
// clipboard filled, the page written), over all runs; the time per run is the
// press until the result is there. Beside it in the chart's rows, stall_cpu_ms
// and stall_queued_ms: of the longest stall, the GUI thread's own work and its
// time ready to run while the cores ran other threads.
#include "evaluation/ui/evaluation_windows.h"
#include "evaluation/ui/frm_vfitting.h"
#include "mainwindow/model_choice.h"
#include "mainwindow/ui/evaluation_menu.h"
#include "mainwindow/ui/fitting_menu.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "mainwindow/ui/mdi_vel.h"
#include "reactors/ui/frm_batch.h"
#include "reactors/ui/sim_windows.h"

#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"

#include "file_fixtures.h"
#include "offscreen_app.h"
#include "window_app.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QPrinter>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

/** VELORAN's main window with the simulation and evaluation windows. */
struct Program : bench::WindowApp {
    QTemporaryDir dir;
    MDIVEL main{ctx};

    Program() {
        main.resize(1600, 1000);
        main.show();
        InstallSimulationWindows(main, sim);
        InstallEvaluationCommands(main, chartCtx);
        InstallEvaluationWindows(main, sim);
        InstallFittingCommands(main, chartCtx);
        main.startUp(dir.path().toStdString(), {});
        QApplication::processEvents();
    }
    ~Program() { QDir::setCurrent(QDir::tempPath()); }
    void chooseModel(int model) {
        main.modelWindow()->optTyp(vel::OptionIndexOf(model))->click();
        QApplication::processEvents();
    }
    /** The window the menu item opens; none (and the benchmark skipped) when it opens none. */
    template <class W>
    W* open(benchmark::State& state, const char* item) {
        main.item(item)->trigger();
        QApplication::processEvents();
        W* w = registry.formAs<W>(W::kName);
        if (!w) state.SkipWithError("the menu item opened no window");
        return w;
    }
};

/** Presses `button` and runs the event loop until `ended` says so (checked
 *  at each tick); returns the longest time in ms the loop did not turn
 *  meanwhile, as a timer of 1 ms sees it. */
double longestStall(QPushButton* button, const std::function<bool()>& ended) {
    QElapsedTimer clock;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QEventLoop loop;
    qint64 last = 0, longest = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (ended()) loop.quit();
    });
    tick.start();
    clock.start();
    button->click();
    loop.exec(); // the first tick after the result ends it
    tick.stop();
    longest = std::max(longest, clock.nsecsElapsed() - last);
    return static_cast<double>(longest) / 1e6;
}

/** Each run of the benchmark: `prepare` (not timed), then a press of `button`
 *  until `window` has shown the calculation's results. */
void pressEach(benchmark::State& state, SimWindowBase* window, QPushButton* button, const std::function<void()>& prepare) {
    bool finished = false;
    QObject::connect(window, &SimWindowBase::calculationFinished, window, [&finished] { finished = true; });
    double stall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        finished = false;
        state.ResumeTiming();
        stall = std::max(stall, longestStall(button, [&finished] { return finished; }));
    }
    state.counters["stall_ms"] = stall;
}

void BM_BatchSearchPressStall(benchmark::State& state) {
    bench::offscreenApp();
    Program p;
    auto* w = p.open<frmBatch>(state, "mnuBatchR");
    if (!w) return;
    p.chooseModel(7);
    w->optInpSelect[1]->click();
    const std::pair<int, const char*> inputs[] = {{0, "2"}, {1, "1"}, {10, "0.15"}, {11, "0.05"}, {13, "0.9999"}};
    for (const auto& [box, text] : inputs) w->inp(box)->setText(text);
    pressEach(state, w, w->cmdCalcBatch, [] {});
    if (w->inp(14)->text().trimmed() != "99982.64") state.SkipWithError("the search found no result");
}
BENCHMARK(BM_BatchSearchPressStall)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FitPressStall(benchmark::State& state) {
    bench::offscreenApp();
    Program p;
    // first-order points of k = 0.05, fitted from k1 = 0.15
    const int n = 30;
    vel::redim(p.ws.ExpData, n);
    p.ws.AnzMesspunkte = n;
    for (int i = 1; i <= n; ++i) {
        p.ws.ExpData[static_cast<std::size_t>(i)].t = 2.0 * (i - 1);
        p.ws.ExpData[static_cast<std::size_t>(i)].c[1] = std::exp(-0.05 * 2.0 * (i - 1));
    }
    p.services.AnalyseExpData();
    p.services.SetC0FromExpData();
    p.chooseModel(2);
    auto* w = p.open<frmVFitting>(state, "mnuctFitting");
    if (!w) return;
    w->optManuAuto(1)->click();
    pressEach(state, w, w->cmdAutoFitting, [w] { w->inp(10)->setText("0.15"); });
    if (std::fabs(p.ws.kConst[1] - 0.05) > 1e-6) state.SkipWithError("not fitted");
}
BENCHMARK(BM_FitPressStall)->Unit(benchmark::kMillisecond)->Iterations(20);

/** The chart window with 24 curves of 32,768 points (the chart file's limit). */
struct LargeChart {
    bench::ChartWindow w;
    QTemporaryDir dir;
    LargeChart() {
        bench::fillCurves(w.chart(), 24, 32768);
        w.ctx.choosePrinter = [this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath("druck.pdf"));
            return true;
        };
    }
    /** "Ausführen" on the design dialog's page `page` (1 clipboard, 3 printer) in `format` (1 bitmap, 3 vectors). */
    void execute(int page, int format) {
        w.window->mnuBild_Click(page);
        frmVGraph2D_Gestaltung& d = *w.window->objGestaltung;
        if (page == 1) {
            d.cmbGraphFormat->setCurrentIndex(format == 1 ? 0 : 1);
            d.cmbGraphFormat_Click();
        }
        w.ws.BildFormat = int16_t(format);
        d.cmdPrint->click();
    }
    /** Whether the output has ended (beside the event loop where it runs there). */
    bool ended() const { return !w.window->objGestaltung->pictureWriting(); }
};

/** The stall of the chart's output to `page` (1 clipboard, 3 printer), bitmap (Arg 0) or vectors (Arg 1). */
void stallChartOutput(benchmark::State& state, int page) {
    bench::offscreenApp();
    LargeChart c;
    const int format = state.range(0) == 0 ? 1 : 3;
    double longest = 0;
    for (auto _ : state) {
        QApplication::clipboard()->clear();
        longest = std::max(longest, bench::longestStallMs([&] { c.execute(page, format); }, [&] { return c.ended(); }));
    }
    state.SetLabel(format == 1 ? "bitmap" : "vectors");
    state.counters["stall_ms"] = longest;
    bench::countStallParts(state);
    if (c.w.msg.shown > 0) state.SkipWithError(c.w.msg.last.c_str());
    if (page == 1 && QApplication::clipboard()->image().isNull()) state.SkipWithError("nothing on the clipboard");
}

void BM_StallChartClipboard24x32768(benchmark::State& state) { stallChartOutput(state, 1); }
BENCHMARK(BM_StallChartClipboard24x32768)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_StallChartPrint24x32768(benchmark::State& state) { stallChartOutput(state, 3); }
BENCHMARK(BM_StallChartPrint24x32768)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/** The stall of a picture file (SVG, Arg 0; PDF, Arg 1) of the chart's 12 point
 *  sets of 32,768 scattered points, each drawn as a box of 5 pixels. */
void BM_StallChartPictureSymbols12x32768(benchmark::State& state) {
    bench::offscreenApp();
    bench::ChartWindow w;
    QTemporaryDir dir;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    bench::fillSeries(
        w.chart(), 2, 12, 32768, [&](int, double) { return unit(rng); },
        [](plat::SeriesStyle& st, int) {
            st.pattern = plat::LinePattern::None;
            st.shape = plat::SymbolShape::Box;
            st.symbolSize = 5;
        });
    const bool svg = state.range(0) == 0;
    w.files.path = dir.filePath(svg ? "bild.svg" : "bild.pdf").toStdString();
    const auto write = [&] {
        w.window->mnuBild_Click(2);
        frmVGraph2D_Gestaltung& d = *w.window->objGestaltung;
        d.cmbGraphFormat->setCurrentIndex(d.cmbGraphFormat->findText(svg ? "Vektor-Grafik (.SVG)" : "Vektor-Grafik (.PDF)"));
        d.cmbGraphFormat_Click();
        d.cmdPrint->click();
    };
    double longest = 0;
    for (auto _ : state)
        longest = std::max(longest, bench::longestStallMs(write, [&] { return !w.window->objGestaltung->pictureWriting(); }));
    state.SetLabel(svg ? "SVG" : "PDF");
    state.counters["stall_ms"] = longest;
    bench::countStallParts(state);
    if (w.msg.shown > 0) state.SkipWithError(w.msg.last.c_str());
}
BENCHMARK(BM_StallChartPictureSymbols12x32768)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
