// Large files and pictures through the windows that load and write them,
// offscreen: chart files of 10 MB, 30 MB and at the chart window's limits, an
// x-y file and a protocol just under 16 MB, SVG and PDF of a chart of 24 curves
// of 8000 points. Each is timed from the command until the window shows the
// result; the BM_Stall... twins run the same command from the event loop with a
// timer firing every millisecond and report the longest time the loop stood
// still (counter stall_ms; of that, stall_cpu_ms the GUI thread's own work and
// stall_queued_ms its time ready to run while the cores ran others). Beside
// them, the readers of data files and of VELORAN's and Dosmo's project files
// at their size limits, on files they take and on files of the kinds that cost
// a reader most.
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "evaluation/ui/frm_xy_edit.h"
#include "evaluation/xy_list.h"
#include "labcalc/dosmo_project.h"
#include "labcalc/dosmo_state.h"
#include "platform/textfile.h"
#include "reactors/protocol_file.h"
#include "reactors/ui/frm_protokoll.h"
#include "shared/data_file.h"
#include "shared/project_file.h"

#include "file_fixtures.h"
#include "window_app.h"

#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

namespace {

using bench::ChartWindow;

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

std::string inFolder(const std::string& name) { return QDir(folder().path()).filePath(QString::fromStdString(name)).toStdString(); }

/** The chart file of about `mb` MB, made once. */
std::string chartFile(int mb) {
    static std::map<int, std::string> made;
    auto& path = made[mb];
    if (path.empty()) {
        path = inFolder("chart" + std::to_string(mb) + ".oc2");
        bench::writeChartFile(path, mb);
    }
    return path;
}

/** Whether the chart window has ended its load (it runs beside the event loop
 *  where the window can; before, the menu handler ended with it). */
bool chartLoadEnded(ChartWindow& w) { return !w.window->chartFileLoading(); }

void loadChartFile(ChartWindow& w) {
    w.window->mnuLoadOC2_Click();
    while (!chartLoadEnded(w)) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
}

void BM_ChartFileLoad(benchmark::State& state) {
    const int mb = int(state.range(0));
    ChartWindow w;
    w.files.path = chartFile(mb);
    for (auto _ : state) loadChartFile(w);
    if (w.msg.shown > 0) state.SkipWithError(w.msg.last.c_str());
    state.counters["MB"] = double(std::filesystem::file_size(w.files.path)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ChartFileLoad)->Arg(10)->Arg(30)->Arg(59)->Unit(benchmark::kMillisecond)->UseRealTime();

// Until the loaded chart is drawn: its first redraw stands in the event loop.
void BM_StallChartFileLoad(benchmark::State& state) {
    const int mb = int(state.range(0));
    ChartWindow w;
    w.files.path = chartFile(mb);
    double longest = 0;
    for (auto _ : state) {
        const int replots = w.chart().replotCount();
        longest = std::max(longest, bench::longestStallMs([&] { w.window->mnuLoadOC2_Click(); }, [&] {
            return chartLoadEnded(w) && w.chart().replotCount() > replots && !w.chart().replotPending();
        }));
    }
    if (w.msg.shown > 0) state.SkipWithError(w.msg.last.c_str());
    state.counters["stall_ms"] = longest;
    bench::countStallParts(state);
}
BENCHMARK(BM_StallChartFileLoad)->Arg(10)->Arg(30)->Arg(59)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/** How the loaded file's point sets are shown in the redraw rows. */
enum class PointSets { Hidden, Symbols, Lines };

/** The chart window with the file near the limit loaded, its point sets shown as
 *  `how` asks; `everyPoint` (1) draws every point on the screen, as the chart
 *  did before it left out the points that change no pixel. */
void showLargestChart(ChartWindow& w, PointSets how, bool everyPoint) {
    w.files.path = chartFile(59);
    loadChartFile(w);
    plat::Chart2D& ch = w.chart();
    ch.setEveryPointOnScreen(everyPoint);
    for (int s = 1; s <= ch.seriesCount(2); ++s) {
        plat::SeriesStyle st = ch.style(2, s);
        st.pattern = how == PointSets::Lines ? plat::LinePattern::Solid : plat::LinePattern::None;
        st.shape = how == PointSets::Symbols ? plat::SymbolShape::Dot : plat::SymbolShape::None;
        ch.setStyle(2, s, st);
        ch.setDisplay(2, s, how == PointSets::Hidden ? plat::SeriesDisplay::Hidden : plat::SeriesDisplay::Shown);
    }
    ch.replotNow();
}

// One redraw of the chart near the file limit (24 curves and 12 point sets of
// 32,768 points), as any resize or repaint runs it on the GUI thread.
void BM_ChartFileRedraw(benchmark::State& state) {
    ChartWindow w;
    showLargestChart(w, PointSets(state.range(0)), state.range(1) != 0);
    for (auto _ : state) w.chart().replotNow();
    if (w.msg.shown > 0) state.SkipWithError(w.msg.last.c_str());
    state.counters["points"] = double(w.chart().pointCount(1, 1));
}
BENCHMARK(BM_ChartFileRedraw)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

// The same redraw from the event loop, after a resize of the chart window, as
// the chart draws it (every point drawn, above, is only the comparison: no
// window draws that way).
void BM_StallChartFileRedraw(benchmark::State& state) {
    ChartWindow w;
    showLargestChart(w, PointSets(state.range(0)), false);
    QApplication::processEvents();
    double longest = 0;
    int step = 0;
    for (auto _ : state) {
        const int replots = w.chart().replotCount();
        const QSize size = w.window->size() + QSize(++step % 2 ? 7 : -7, 0);
        longest = std::max(longest, bench::longestStallMs([&] { w.window->resize(size); }, [&] {
            return w.chart().replotCount() > replots && !w.chart().replotPending();
        }));
    }
    state.counters["stall_ms"] = longest;
    bench::countStallParts(state);
}
BENCHMARK(BM_StallChartFileRedraw)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// --- the x-y editor -------------------------------------------------------------------

/** What the windows of the measured data and the reactors need of the program,
 *  every box counted. */
struct Program : bench::App,
                 testing_support::AppObjects<bench::QuietMessages, bench::ChosenFile, bench::NoOpen, bench::NoComment,
                                             bench::NoHelp> {
    SimContext sim{ctx, chartCtx, dialogs};
};

/** The x-y editor shown on its own. */
struct XYEditor : Program {
    frmXYEdit window{sim};

    XYEditor() {
        window.resize(700, 900);
        window.show();
        QApplication::processEvents();
    }
};

/** Just under 16 MB: 32,767 points whose lines carry further columns (as an
 *  *.LRG file does), or 1.1 million short points, far more than the editor holds. */
std::string xyFile(bool accepted) {
    static std::map<bool, std::string> made;
    auto& path = made[accepted];
    if (!path.empty()) return path;
    path = inFolder(accepted ? "voll.LRG" : "zuviel.XY");
    std::string text = "Punkte\r\n";
    const std::size_t target = (16u << 20) - 4096;
    if (accepted) {
        const std::string rest(target / vel::xy::kMaxPoints - 40, '7');
        for (int i = 0; i < vel::xy::kMaxPoints; ++i)
            text += std::to_string(i * 0.001) + ";" + std::to_string(std::sin(i * 0.01)) + ";" + rest + "\r\n";
    } else {
        for (int i = 0; text.size() + 32 < target; ++i) text += std::to_string(i) + ";0.25\r\n";
    }
    vel::writeFileReplacing(path, text);
    return path;
}

/** Whether the editor has ended its load (it reads beside the event loop;
 *  before, the button's handler ended with it). */
bool xyLoadEnded(XYEditor& e) { return !e.window.xyLoading(); }

void loadXY(XYEditor& e) {
    e.window.cmdLoad->click();
    while (!xyLoadEnded(e)) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
}

void BM_XYFileJustUnder16MB(benchmark::State& state) {
    const bool accepted = state.range(0) == 1;
    XYEditor e;
    e.dialogs.path = xyFile(accepted);
    for (auto _ : state) loadXY(e);
    state.SetLabel(accepted ? "32767 points, loaded" : "1.1 million points, refused");
    if (accepted != (e.msgs.shown == 0)) state.SkipWithError("loaded where it should be refused, or the reverse");
}
BENCHMARK(BM_XYFileJustUnder16MB)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StallXYFileJustUnder16MB(benchmark::State& state) {
    const bool accepted = state.range(0) == 1;
    XYEditor e;
    e.dialogs.path = xyFile(accepted);
    double longest = 0;
    for (auto _ : state)
        longest = std::max(longest, bench::longestStallMs([&] { e.window.cmdLoad->click(); }, [&] { return xyLoadEnded(e); }));
    state.SetLabel(accepted ? "32767 points, loaded" : "1.1 million points, refused");
    state.counters["stall_ms"] = longest;
    bench::countStallParts(state);
}
BENCHMARK(BM_StallXYFileJustUnder16MB)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// --- the protocol window's "File schließen / neues File öffnen" -------------------------------

/** A protocol file just under 16 MB: the preamble and rows of 22 numbers. */
std::string protocolFile() {
    static std::string path;
    if (!path.empty()) return path;
    path = inFolder("26010101.CSV");
    std::string text = "VELORAN: Kinetics of chemical reactions\r\nRecord from 01-01-2026\r\n\r\n";
    for (std::string_view n : vel::kProtColumnNames) text += std::string(n) + ";";
    text += "\r\n";
    const std::size_t target = (16u << 20) - 4096;
    for (int row = 0; text.size() + 400 < target; ++row) {
        for (int c = 0; c < 22; ++c) text += std::to_string(row * 0.5 + c) + "E-03;";
        text += "\r\n";
    }
    vel::writeFileReplacing(path, text);
    return path;
}

/** The protocol window, its file just written: the press copies it to the clipboard. */
struct ProtocolWindow : Program {
    std::unique_ptr<frmProtokoll> window;
    const std::string file = protocolFile();
    ProtocolWindow() {
        ws.ProgramFolder = folder().path().toStdString();
        window = std::make_unique<frmProtokoll>(sim);
        window->today = [] { return QDate(2026, 1, 1); };
        window->show();
        QApplication::processEvents();
    }
    void start() {
        ws.ProtFileName = file;
        ws.ProtOffen = 0;
        window->cmdOpenNew_Click();
    }
    void copy() {
        start();
        while (window->copying()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
    }
};

void BM_ProtocolJustUnder16MB(benchmark::State& state) {
    ProtocolWindow p;
    for (auto _ : state) p.copy();
    if (QApplication::clipboard()->text().size() < (15 << 20)) state.SkipWithError("not copied");
}
BENCHMARK(BM_ProtocolJustUnder16MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StallProtocolJustUnder16MB(benchmark::State& state) {
    ProtocolWindow p;
    double longest = 0;
    for (auto _ : state)
        longest = std::max(longest, bench::longestStallMs([&] { p.start(); }, [&] { return !p.window->copying(); }));
    state.counters["stall_ms"] = longest;
    bench::countStallParts(state);
}
BENCHMARK(BM_StallProtocolJustUnder16MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// --- the other readers at their limits ------------------------------------------------------------

/** A data file just under 16 MB: 32,767 points whose items are padded with blanks. */
std::string dataFileAtTheLimit() {
    static std::string path;
    if (!path.empty()) return path;
    path = inFolder("voll.VE3");
    std::string text = "Messreihe\r\ns\r\nt,c1,c2,c3,c4,c5,k,T,Lambda,LambdaInf,res3,res4,aus\r\n32767\r\n";
    const std::string pad((16u << 20) / 32767 / 13 - 22, ' ');
    for (int i = 0; i < 32767; ++i) {
        for (int c = 0; c < 12; ++c) text += std::to_string(i * 0.5 + c) + pad + ",";
        text += "0\r\n";
    }
    vel::writeFileReplacing(path, text);
    return path;
}

/** Text of `bytes` bytes that no reader takes, of the kinds that cost a reader
 *  most: one long line, blank lines, empty items, quoted items over CR. */
std::string unreadable(int kind, std::size_t bytes) {
    std::string t;
    const std::string_view unit[] = {"x", "\r\n", ",,", "\"a\"\r"};
    while (t.size() + unit[kind].size() < bytes) t += unit[kind];
    return t;
}
const char* unreadableLabel(int kind) {
    static const char* labels[] = {"one long line", "blank lines", "empty items", "quoted items over CR"};
    return labels[kind];
}

void BM_DataFileJustUnder16MB(benchmark::State& state) {
    const std::string path = dataFileAtTheLimit();
    bench::QuietMessages msgs;
    for (auto _ : state) {
        vel::Workspace ws;
        vel::LoadExpFile(ws, path, false, msgs);
    }
    if (msgs.shown > 0) state.SkipWithError(msgs.last.c_str());
}
BENCHMARK(BM_DataFileJustUnder16MB)->Unit(benchmark::kMillisecond);

/** A data file announcing 32,767 points followed by just under 16 MB it cannot read. */
void BM_DataFileUnreadable16MB(benchmark::State& state) {
    const int kind = int(state.range(0));
    const std::string path = inFolder("kaputt" + std::to_string(kind) + ".VE3");
    vel::writeFileReplacing(path, "k\r\ns\r\nh\r\n32767\r\n" + unreadable(kind, (16u << 20) - 64));
    bench::QuietMessages msgs;
    for (auto _ : state) {
        vel::Workspace ws;
        vel::LoadExpFile(ws, path, false, msgs);
    }
    state.SetLabel(unreadableLabel(kind));
}
BENCHMARK(BM_DataFileUnreadable16MB)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

/** VELORAN's project and Dosmo's project files of just under 1 MB that cannot be read. */
void BM_ProjectFileUnreadable1MB(benchmark::State& state) {
    const int kind = int(state.range(0));
    const bool dosmoFile = state.range(1) == 1;
    const std::string path = inFolder("kaputt" + std::to_string(kind) + (dosmoFile ? ".DS2" : ".VC3"));
    vel::writeFileReplacing(path, unreadable(kind, (1u << 20) - 16));
    bench::QuietMessages msgs;
    for (auto _ : state) {
        if (dosmoFile) {
            dosmo::DosmoState s;
            dosmo::ladeProjekt(s, path, msgs);
        } else {
            vel::Workspace ws;
            std::string dataName;
            vel::ReadProjectFile(ws, path, dataName, msgs);
        }
    }
    state.SetLabel(std::string(dosmoFile ? "Dosmo, " : "VELORAN, ") + unreadableLabel(kind));
}
BENCHMARK(BM_ProjectFileUnreadable1MB)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

// --- pictures of 24 curves of 8000 (and of 32,768) points through the design dialog -----------

struct PictureChart {
    ChartWindow w;
    explicit PictureChart(int points = 8000) { bench::fillCurves(w.chart(), 24, points); }
    /** "Ausführen" on the picture page with the list's entry `format`. */
    void write(const QString& format, const std::string& path) {
        w.files.path = path;
        w.window->mnuBild_Click(2);
        frmVGraph2D_Gestaltung& d = *w.window->objGestaltung;
        d.cmbGraphFormat->setCurrentIndex(d.cmbGraphFormat->findText(format));
        d.cmbGraphFormat_Click();
        d.cmdPrint->click();
    }
    /** Whether the picture is written (beside the event loop). */
    bool ended() const { return !w.window->objGestaltung->pictureWriting(); }
};

const char* pictureFormat(int i) { return i == 0 ? "Vektor-Grafik (.SVG)" : "Vektor-Grafik (.PDF)"; }

void BM_ChartPicture24x8000(benchmark::State& state) {
    PictureChart p;
    const std::string path = inFolder(state.range(0) == 0 ? "bild.svg" : "bild.pdf");
    for (auto _ : state) {
        p.write(pictureFormat(int(state.range(0))), path);
        while (!p.ended()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.SetLabel(state.range(0) == 0 ? "SVG" : "PDF");
    state.counters["KB"] = double(std::filesystem::file_size(path)) / 1024.0;
    if (p.w.msg.shown > 0) state.SkipWithError(p.w.msg.last.c_str());
}
BENCHMARK(BM_ChartPicture24x8000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

/** The stall of a picture of 24 curves of `points` points, SVG or PDF. */
void stallChartPicture(benchmark::State& state, int points) {
    PictureChart p(points);
    const std::string path = inFolder(state.range(0) == 0 ? "bild.svg" : "bild.pdf");
    double longest = 0;
    for (auto _ : state)
        longest = std::max(longest, bench::longestStallMs([&] { p.write(pictureFormat(int(state.range(0))), path); },
                                                          [&] { return p.ended(); }));
    state.SetLabel(state.range(0) == 0 ? "SVG" : "PDF");
    state.counters["stall_ms"] = longest;
    bench::countStallParts(state);
}

void BM_StallChartPicture24x8000(benchmark::State& state) { stallChartPicture(state, 8000); }
BENCHMARK(BM_StallChartPicture24x8000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/** The chart file's limit in each curve. */
void BM_StallChartPicture24x32768(benchmark::State& state) { stallChartPicture(state, 32768); }
BENCHMARK(BM_StallChartPicture24x32768)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
