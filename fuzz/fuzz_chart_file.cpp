// libFuzzer target of the chart-file reader and of the chart window that loads
// it (offscreen). Any bytes as a chart file must be read or refused with a
// message, never crash. A chart that was read is saved; loading that file and
// saving again must give the same bytes. The file then goes through the chart
// window's "importieren (*.OC2)" (which refuses, once and keeping its chart, a
// range it cannot show), and the everyday commands run on what it loaded: "Alles" and "Markierungen" deleted, the half-life and residence-time
// markers, the x-y editor's points into every point set and as a curve, a
// computed curve drawn, the chart redrawn, saved and loaded again.
// The inputs grow past the seeds (up to kMaxInput, see LLVMFuzzerCustomMutator):
// the reader's limits lie far beyond them.
#include "chart/catalogue.h"
#include "chart/ui/frm_vgraph2d.h"
#include "engine/time_course.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/ui/chart2d.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_registry.h"
#include "shared/workspace.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

/** Message boxes: counted, answered with their first button; the last text is kept for a finding. */
struct CountedMessages : plat::Messages {
    int shown = 0;
    std::string last;
    int msgBox(const std::string& text, int, const std::string& title) override {
        ++shown;
        last = title + ": " + text;
        return plat::AnsOk;
    }
    void beep() override {}
};

/** Ends the run as a finding, with the message the window showed. */
[[noreturn]] void finding(const CountedMessages& msg) {
    std::fprintf(stderr, "message: %s\n", msg.last.c_str());
    std::abort();
}

/** File dialogs that choose the file they were given. */
struct GivenFile : plat::FileDialogs {
    std::string path;
    std::optional<plat::FileChoice> saveFile(const plat::FileDialogRequest&) override { return choice(); }
    std::optional<plat::FileChoice> openFile(const plat::FileDialogRequest&) override { return choice(); }
    std::optional<plat::FileChoice> choice() const { return plat::FileChoice{path, "x"}; }
};

struct Program {
    QTemporaryDir folder;
    vel::Workspace ws;
    CountedMessages msg;
    plat::WindowRegistry registry;
    GivenFile files;
    QMainWindow main;
    QMdiArea* mdi = new QMdiArea(&main);
    ChartContext ctx{ws, msg, registry, mdi, nullptr, 1280, 1024, {}, {}, &files};
    frmVGraph2D* window = nullptr;
    plat::Chart2D* first = nullptr;
    plat::Chart2D* second = nullptr;

    // Files on a RAM disk where there is one: the replacing writer's flush to
    // the disk would cost more than the rest of a run.
    static QString folderTemplate() {
        return QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/veloran_fuzz_XXXXXX") : QString();
    }
    Program() : folder(folderTemplate().isEmpty() ? QDir::tempPath() + "/veloran_fuzz_XXXXXX" : folderTemplate()) {
        main.setCentralWidget(mdi);
        main.resize(1200, 900);
        main.show();
        ws.setScreenPlaces(plat::pixelsToTwipsX(1280), plat::pixelsToTwipsY(1024));
        ws.GraphLeftA = 0, ws.GraphTopA = 0, ws.GraphWidthA = 9000, ws.GraphHeightA = 6000;
        ws.Graf.xmin = 0, ws.Graf.xmax = 10, ws.Graf.ymin = 0, ws.Graf.ymax = 1;
        // The curve of model 2 that every run draws.
        ws.ModelNr = 2;
        vel::SetCurveMask(2, ws);
        ws.c0[1] = 1, ws.kConst[1] = 0.3, ws.tMax = 10, ws.AnzIntervalle = 50, ws.tReaktor = 4;
        int16_t err = 0;
        vel::CalcZeitverlauf(ws, 2, ws.tMax, err);
        if (err) std::abort();
        window = ShowChartWindow(ctx);
        first = new plat::Chart2D;
        second = new plat::Chart2D;
    }
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
};

Program* program = nullptr;

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    return f.readAll();
}

/** The chart layer: read or refuse with a reason; what it read saves and reads back to the same bytes. */
bool readAndSave(const QString& input) {
    Program& p = *program;
    QString error;
    if (!p.first->loadFile(input, &error)) {
        if (error.isEmpty()) std::abort();  // a refusal always says why
        return false;
    }
    if (!p.first->saveFile(p.path("once.vch"))) std::abort();
    if (!p.second->loadFile(p.path("once.vch"), &error)) std::abort();  // the program cannot read what it wrote
    if (!p.second->saveFile(p.path("twice.vch"))) std::abort();
    if (bytesOf(p.path("once.vch")) != bytesOf(p.path("twice.vch"))) std::abort();
    return true;
}

/** "importieren (*.OC2)": the window reads the file beside the event loop; the run waits for it. */
void importChartFile(frmVGraph2D& w) {
    w.mnuLoadOC2_Click();
    while (w.chartFileLoading()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

/** The chart window's commands on the file it loads. */
void everydayCommands(const QString& input) {
    Program& p = *program;
    vel::Workspace& ws = p.ws;
    frmVGraph2D& w = *p.window;
    // The window takes what the layer takes, unless it cannot show it (an axis
    // range beyond its Singles): then it says so once and keeps its chart.
    p.files.path = p.path("before.vch").toStdString();
    w.mnuSaveOC2_Click();
    p.files.path = input.toStdString();
    p.msg.shown = 0;
    importChartFile(w);
    if (p.msg.shown != 0) {
        if (p.msg.shown != 1 || p.msg.last.find("input.vch") == std::string::npos) finding(p.msg);
        p.files.path = p.path("after.vch").toStdString();
        w.mnuSaveOC2_Click();
        if (bytesOf(p.path("before.vch")) != bytesOf(p.path("after.vch"))) finding(p.msg);
        return;
    }

    w.mnuDelAll->trigger();
    w.mnuHalbA_Click();
    w.cmdMarkConti_Click();
    w.mnuDelMarks->trigger();
    ws.ExternPunkte.assign(3, vel::PunktXY{});
    ws.ExternPunkte[0].x = 2;
    ws.ExternPunkte[1] = {1, 0.5f, 0};
    ws.ExternPunkte[2] = {2, 0.25f, 0};
    ws.AnzExternSaetze = 0;
    for (int set = 1; set <= frmVGraph2D::kPointSets + 1; ++set) w.cmdExternPoints_Click();
    w.cmdManuKurve_Click();
    ws.DiagrammTyp = 2;
    ws.KurvenZuZeichnen = 1;
    w.cmdDraw_Click();
    w.mnuHalbA_Click();
    w.Chart2D1->replotNow();

    p.files.path = p.path("window.vch").toStdString();
    w.mnuSaveOC2_Click();
    p.msg.shown = 0;
    importChartFile(w);
    if (p.msg.shown != 0) finding(p.msg);  // the window cannot read what it wrote
    w.mnuDelAll->trigger();
}

} // namespace

// The font library keeps what it loads once for the whole run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

// Every run frees the chart's repaint buffers, several MB. In the default
// quarantine of 256 MB they spread over the allocator until a 10-minute run
// holds some 900 MB; 64 MB still holds what the last few runs freed, so a use
// after free within a run is found all the same.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=64"; }

// The longest input tried: a text past the longest a chart shows, a point set,
// series or label past the window's slots and a series past the most points a
// curve holds all fit (32,769 points of "0 0" take 164 kB).
constexpr std::size_t kMaxInput = 1 << 20;

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// libFuzzer's own mutations change a few bytes at a time, and without
// -max_len no input grows past the longest seed. One mutation in four
// therefore repeats a line of the input, or one of its bytes, up to some
// 40,000 times: more point sets, labels, points or characters of a text than
// the window holds, and runs of one byte no seed has.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    std::minstd_rand rng(seed);
    if (size == 0 || size >= maxSize || rng() % 4 != 0) return LLVMFuzzerMutate(data, size, maxSize);
    const std::size_t at = rng() % size;
    std::size_t from = at, to = at + 1;
    if (rng() % 2 == 0) {
        while (from > 0 && data[from - 1] != '\n') --from;
        while (to < size && data[to - 1] != '\n') ++to;
    }
    const std::size_t piece = to - from;
    const std::size_t room = (maxSize - size) / piece;
    if (room == 0) return LLVMFuzzerMutate(data, size, maxSize);
    const std::size_t copies = 1 + rng() % std::min<std::size_t>(room, 40000);
    std::memmove(data + to + copies * piece, data + to, size - to);
    for (std::size_t k = 0; k < copies; ++k) std::memcpy(data + to + k * piece, data + from, piece);
    return size + copies * piece;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Inputs up to kMaxInput from the first run on (a custom mutator turns
    // libFuzzer's slow growth of the length off), unless the command line sets
    // its own: libFuzzer reads its flags after this function.
    static std::vector<char*> args(*argv, *argv + *argc);
    static std::string maxLen = "-max_len=" + std::to_string(kMaxInput);
    bool given = false;
    for (int i = 1; i < *argc; ++i) given = given || std::strncmp((*argv)[i], "-max_len=", 9) == 0;
    if (!given) {
        args.push_back(maxLen.data());
        args.push_back(nullptr);
        *argc = int(args.size()) - 1;
        *argv = args.data();
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    program = new Program;
    std::atexit([] { program->folder.remove(); });
    program->first->saveFile(program->path("warm.vch"));  // loads the fonts before the first input
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const QString input = program->path("input.vch");
    {
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    if (readAndSave(input)) everydayCommands(input);
    // What the commands posted (repaints, deferred deletions) and the timers
    // that empty Qt's font caches run here, as in the event loop: every font a
    // file names stays cached until they do.
    QCoreApplication::processEvents();
    return 0;
}
