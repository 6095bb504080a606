// Chart files through the chart window's menu: a file with fewer series or
// labels than the window's slots loads, and every later command works on it;
// what the window cannot hold is refused; a file is read beside the event loop.
#include "chart/ui/frm_vgraph2d.h"
#include "engine/time_course.h"
#include "platform/ui/rgb_colour.h"
#include "shared/general.h"
#include "shared/workspace.h"
#include "support/gated_threads.h"
#include "support/held_threads.h"
#include "support/refused_threads.h"
#include "support/scripted_file_dialogs.h"
#include "support/ui/chart_window_fixture.h"
#include "support/ui/loop_until.h"
#include "support/ui/paint_counter.h"
#include "support/ui/takes_input.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include <sys/stat.h>

namespace {

using testing_support::ChartWindowFixture;

class ChartFileWindowTest : public ChartWindowFixture {
protected:
    void SetUp() override {
        ChartWindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        ctx.files = &files;
        ws.Graf.xmin = 0, ws.Graf.xmax = 10, ws.Graf.ymin = 0, ws.Graf.ymax = 1;
        w = ShowChartWindow(ctx);
        QApplication::processEvents();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void answer(const QString& p) { files.answers.push_back(plat::FileChoice{p.toStdString(), "x"}); }

    QString savedChart() {
        answer(path("ganz.oc2"));
        w->mnuSaveOC2_Click();
        QFile f(path("ganz.oc2"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }
    /** Writes `text` as a chart file and loads it through the menu. */
    void load(const QString& name, const QString& text) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        answer(path(name));
        w->mnuLoadOC2_Click();
        testing_support::awaitChartFile(*w);
    }
    /** A first-order course (k = 0.3) drawn through the chart's drawing entry in the current colour. */
    void drawFirstOrderCurve() {
        ws.ModelNr = 2;
        vel::SetCurveMask(2, ws);
        ws.c0[1] = 1, ws.kConst[1] = 0.3, ws.tMax = 10, ws.AnzIntervalle = 50;
        int16_t err = 0;
        vel::CalcZeitverlauf(ws, 2, ws.tMax, err);
        ws.DiagrammTyp = 2;
        ws.KurvenZuZeichnen = 1;
        w->cmdDraw->click();
    }
    void setExternPoints(std::vector<std::pair<float, float>> pts) {
        ws.ExternPunkte.assign(pts.size() + 1, vel::PunktXY{});
        ws.ExternPunkte[0].x = float(pts.size());
        for (std::size_t i = 0; i < pts.size(); ++i) ws.ExternPunkte[i + 1] = {pts[i].first, pts[i].second, 0};
    }

    QTemporaryDir dir;
    testing_support::ScriptedFileDialogs files;
    frmVGraph2D* w = nullptr;
};

/** The chart file with only the first `keep` series of group `g` (and their points). */
QString withSeries(const QString& text, int g, int keep) {
    QStringList out;
    int group = 0;
    bool dropping = false;
    const QRegularExpression groupLine("^group (\\d+) (\\d+) (.*)$");
    for (const QString& line : text.split("\r\n")) {
        const auto m = groupLine.match(line);
        if (m.hasMatch()) {
            group = m.captured(1).toInt();
            dropping = false;
            out << (group == g ? QString("group %1 %2 %3").arg(g).arg(keep).arg(m.captured(3)) : line);
            continue;
        }
        if (line.startsWith("series ")) dropping = group == g && line.section(' ', 1, 1).toInt() > keep;
        else if (!line.isEmpty() && !line.front().isDigit() && line.front() != '-') dropping = false;
        if (!dropping) out << line;
    }
    return out.join("\r\n");
}

/** The chart file without any chart label. */
QString withoutLabels(const QString& text) {
    QStringList out;
    for (const QString& line : text.split("\r\n")) {
        if (line.startsWith("label ")) continue;
        out << (line.startsWith("labels ") ? QString("labels 0") : line);
    }
    return out.join("\r\n");
}

} // namespace

// Files of other charts, or damaged ones, hold fewer point sets, curve series
// or labels than the window has slots: the missing ones are added as a fresh
// chart has them, and deleting, markers, hand-overs into every set, drawing and
// saving work afterwards.
TEST_F(ChartFileWindowTest, AFileWithFewerSeriesOrLabelsLoadsAndEveryCommandWorks) {
    const QString whole = savedChart();
    ASSERT_TRUE(whole.contains("\r\ngroup 2 12 "));
    ASSERT_TRUE(whole.contains("\r\nlabels 39\r\n"));
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"drei_punktsaetze.oc2", withSeries(whole, 2, 3)},
        {"zehn_kurven.oc2", withSeries(whole, 1, 10)},
        {"keine_etiketten.oc2", withoutLabels(whole)},
        {"leer.oc2", withoutLabels(withSeries(withSeries(whole, 1, 0), 2, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        msg.shown.clear();
        load(c.name, c.text);
        ASSERT_TRUE(msg.shown.empty()) << msg.last().text;
        plat::Chart2D& ch = *w->Chart2D1;
        EXPECT_EQ(ch.seriesCount(frmVGraph2D::kCurveGroup), frmVGraph2D::kCurveGroupSeries);
        EXPECT_EQ(ch.seriesCount(frmVGraph2D::kPointGroup), frmVGraph2D::kPointSets);
        EXPECT_GE(ch.labelCount(), 39);
        // An added slot looks like one of a fresh chart.
        EXPECT_EQ(ch.style(frmVGraph2D::kPointGroup, 12).symbolSize, 7);
        EXPECT_EQ(ch.display(frmVGraph2D::kCurveGroup, 30), plat::SeriesDisplay::Hidden);
        EXPECT_EQ(ch.label(24).text, "24");

        w->mnuDelAll->trigger();
        w->mnuDelMarks->trigger();
        // The x-y editor's points into every point set, then as a curve.
        ws.AnzExternSaetze = 0;
        setExternPoints({{1, 0.5f}, {2, 0.25f}});
        for (int set = 1; set <= frmVGraph2D::kPointSets; ++set) {
            w->cmdExternPoints->click();
            EXPECT_EQ(ch.pointCount(frmVGraph2D::kPointGroup, set), 2) << set;
        }
        w->cmdManuKurve->click();
        EXPECT_EQ(ch.pointCount(frmVGraph2D::kCurveGroup, 1), 2);
        EXPECT_TRUE(ch.label(1).shown);
        // A computed curve through the drawing entry.
        drawFirstOrderCurve();
        EXPECT_GT(ch.pointCount(frmVGraph2D::kCurveGroup, 2), 0);
        w->mnuHalbA_Click();
        EXPECT_EQ(ch.pointCount(frmVGraph2D::kCurveGroup, 26), 2) << "the half-life marker";
        w->mnuDelMarks->trigger();
        w->mnuDelAll->trigger();
        EXPECT_EQ(ch.pointCount(frmVGraph2D::kPointGroup, 3), 0);

        // What was loaded and changed is saved and loads again.
        answer(path("wieder.oc2"));
        w->mnuSaveOC2_Click();
        answer(path("wieder.oc2"));
        w->mnuLoadOC2_Click();
        testing_support::awaitChartFile(*w);
        EXPECT_TRUE(msg.shown.empty()) << msg.last().text;
    }
}

// A chart file is the whole chart: what the window showed of the content
// before it and the file does not hold goes, the fit's line above the plot
// (with the room it took), the result line of the status bar, the curves'
// texts; a curve's read-out colour is the one the file gives it.
TEST_F(ChartFileWindowTest, AnImportedChartShowsNothingOfThePreviousContentItsFileDoesNotHold) {
    plat::Chart2D& ch = *w->Chart2D1;
    auto drawCurve = [&](int32_t colour) {
        ws.AktFarbe = colour;
        drawFirstOrderCurve();
    };
    const int32_t fileColour = 0x00C000, laterColour = 0x0000C0;
    drawCurve(fileColour);
    ASSERT_GT(ch.pointCount(frmVGraph2D::kCurveGroup, 1), 0);
    const QMargins fileMargins = ch.plotMargins();
    const QString file = path("vorher.oc2");
    answer(file);
    w->mnuSaveOC2_Click();
    ASSERT_TRUE(QFile::exists(file));

    // The content before the import: a curve of another colour in the same
    // slot, its half-life in the status bar, a fit's line above the plot.
    w->mnuDelAll->trigger();
    drawCurve(laterColour);
    w->mnuHalbA_Click();
    w->setFitSubtitle("k1 = 0.3  1/s\nRMS = 0.001");
    ASSERT_FALSE(w->statusText().isEmpty());
    ASSERT_TRUE(ch.subtitle().shown);
    ASSERT_NE(ch.plotMargins(), fileMargins) << "the fit's line took room above the plot";
    ASSERT_FALSE(ws.KurvenText1[1].empty());
    ASSERT_EQ(ws.KurvenFarbe[1], laterColour);

    msg.shown.clear();
    answer(file);
    w->mnuLoadOC2_Click();
    testing_support::awaitChartFile(*w);
    ASSERT_TRUE(msg.shown.empty()) << msg.last().text;
    EXPECT_FALSE(ch.subtitle().shown);
    EXPECT_TRUE(ch.subtitle().text.isEmpty());
    EXPECT_EQ(ch.plotMargins(), fileMargins);
    EXPECT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();
    EXPECT_TRUE(w->StatusSimple->toolTip().isEmpty());
    EXPECT_TRUE(w->statusPanel(1).isEmpty()) << w->statusPanel(1).toStdString();
    EXPECT_TRUE(w->statusPanel(2).isEmpty());
    for (int i = 0; i <= frmVGraph2D::kCurves; ++i) {
        EXPECT_TRUE(ws.KurvenText1[std::size_t(i)].empty()) << i;
        EXPECT_TRUE(ws.KurvenText2[std::size_t(i)].empty()) << i;
    }
    EXPECT_EQ(plat::colorOfRgb(ws.KurvenFarbe[1]), ch.style(frmVGraph2D::kCurveGroup, 1).lineColor);
    EXPECT_EQ(ws.KurvenFarbe[1], fileColour);
    if (const char* d = std::getenv("VELORAN_GRAB_DIR")) w->parentWidget()->grab().save(QString("%1/chart_imported.png").arg(d));

    // The fit's line comes again and goes again with the file's room above the plot.
    w->setFitSubtitle("k1 = 0.3  1/s");
    EXPECT_TRUE(ch.subtitle().shown);
    w->setFitSubtitle({});
    EXPECT_FALSE(ch.subtitle().shown);
    EXPECT_EQ(ch.plotMargins(), fileMargins);
}

// What the layer can read but the window cannot show is refused at the load,
// with the file, the line and the reason, and the chart stays as it was: a
// range the window's Singles and range page cannot hold, a logarithmic axis
// through 0, a font that would take gigabytes to draw.
TEST_F(ChartFileWindowTest, AFileTheWindowCannotShowIsRefusedWithLineAndReason) {
    const QString whole = savedChart();
    const QString axisX = "axis X 1 0 0 10 ", axisY = "axis Y 1 1 0 1 ";
    ASSERT_TRUE(whole.contains("\r\n" + axisX) && whole.contains("\r\n" + axisY));
    const struct {
        const char* name;
        QString text;
        const char* line;
        const char* reason;
    } cases[] = {
        {"y_jenseits.oc2", QString(whole).replace(axisY, "axis Y 1 1 0 8e128 "), "Zeile 7", "Y-Achse"},
        {"x_ununterscheidbar.oc2", QString(whole).replace(axisX, "axis X 1 0 1 1.00000001 "), "Zeile 6",
         "Untere Grenze muss kleiner als obere Grenze sein"},
        {"y_log_durch_0.oc2", QString(whole).replace("scale Y 0 ", "scale Y 1 "), "Zeile 7", "logarithmische"},
        {"riesenschrift.oc2", QString(whole).replace("\"Arial,11,-1,5,400,", "\"Arial,1,5400,5,400,"), "Zeile 6",
         "Schrift"},
    };
    plat::Chart2D& ch = *w->Chart2D1;
    setExternPoints({{1, 0.5f}, {2, 0.25f}});
    w->cmdManuKurve->click();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        msg.shown.clear();
        load(c.name, c.text);
        ASSERT_EQ(msg.shown.size(), 1u);
        const std::string& text = msg.last().text;
        EXPECT_NE(text.find(c.name), std::string::npos) << text;
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(ch.pointCount(frmVGraph2D::kCurveGroup, 1), 2) << "the chart stays as it was";
        EXPECT_EQ(ch.axisMax(plat::ChartAxis::Y), 1);
        EXPECT_FALSE(ch.logarithmic(plat::ChartAxis::Y));
        EXPECT_EQ(ws.Graf.xmax, 10);
    }
}

// What the window cannot hold is refused before it is read or drawn, with the
// file and the reason (and the line, once reading began), and the chart stays
// as it was: each file one step beyond the window, the smallest that showed
// the slowness (a header text of one long line, more point sets, series or
// labels than the window has slots, more points than a curve holds, a size no
// chart of the window can need), and what is no file (a named pipe blocked the
// import for good, a device was read until the memory ran out).
TEST_F(ChartFileWindowTest, WhatTheWindowCannotHoldIsRefusedBeforeItIsRead) {
    const QString whole = savedChart();
    auto withLine = [&](const QString& start, const std::function<QString(QString)>& change) {
        const int at = whole.indexOf("\r\n" + start) + 2;
        const int end = whole.indexOf("\r\n", at);
        EXPECT_GT(at, 1) << start.toStdString();
        return QString(whole).replace(at, end - at, change(whole.mid(at, end - at)));
    };
    // The header's text, its last item, as one long line.
    const QString longHeader = withLine("header ", [](QString line) {
        return line.left(line.lastIndexOf(" \"") + 1) + "\"" + QString(plat::Chart2D::kMaxTextChars + 1, 'x') + "\"";
    });
    // One set, series or label more than the window has, each with its record.
    const QString sets = withLine("group 2 12 ", [](QString line) { return line.replace("group 2 12 1 12", "group 2 13 1 12"); })
                             .replace("\r\nlabels ", "\r\nseries 13 1 1 1 #ff000000 2 7 #ff000000 0\r\nlabels ");
    const QString series = withLine("group 1 39 ", [](QString line) { return line.replace("group 1 39 ", "group 1 40 "); })
                               .replace("\r\ngroup 2 ", "\r\nseries 40 2 2 1 #ff000000 1 1 #ff000000 0\r\ngroup 2 ");
    const QString labels = withLine("labels 39", [](QString) { return QString("labels 40"); })
                               .replace("\r\nend", "\r\nlabel 0 1 1 1 1 0 0 10 0 0 #ff000000 #ffffffff \"Arial,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\" \"40\"\r\nend");
    // A curve one point longer than any the window draws or takes from an editor.
    QString points;
    for (int i = 0; i < 32769; ++i) points += "0.5 0.25\r\n";
    const QString curve = withLine("series 1 ", [](QString line) { return line.left(line.lastIndexOf(' ')) + " 32769"; });
    const QString longCurve = QString(curve).insert(curve.indexOf("\r\nseries 2 ") + 2, points);
    ASSERT_GT(whole.size(), 0);

    const struct {
        const char* name;
        QString text;
        const char* reason;
        bool line;
    } cases[] = {
        {"langer_kopf.oc2", longHeader, "Text länger als 4096 Zeichen", true},
        {"13_punktsaetze.oc2", sets, "13 Reihen in Gruppe 2, höchstens 12", true},
        {"40_reihen.oc2", series, "40 Reihen in Gruppe 1, höchstens 39", true},
        {"40_etiketten.oc2", labels, "40 Beschriftungen, höchstens 39", true},
        {"lange_kurve.oc2", longCurve, "32769 Punkte in Reihe 1, höchstens 32768", true},
    };
    plat::Chart2D& ch = *w->Chart2D1;
    setExternPoints({{1, 0.5f}, {2, 0.25f}});
    w->cmdManuKurve->click();
    auto refused = [&](const char* name, const char* reason, bool line) {
        SCOPED_TRACE(name);
        ASSERT_EQ(msg.shown.size(), 1u);
        const std::string& text = msg.last().text;
        EXPECT_NE(text.find(name), std::string::npos) << text;
        EXPECT_NE(text.find(reason), std::string::npos) << text;
        EXPECT_EQ(text.find("Zeile ") != std::string::npos, line) << text;
        EXPECT_EQ(ch.pointCount(frmVGraph2D::kCurveGroup, 1), 2) << "the chart stays as it was";
        EXPECT_EQ(ch.seriesCount(frmVGraph2D::kPointGroup), frmVGraph2D::kPointSets);
        EXPECT_EQ(ch.labelCount(), frmVGraph2D::kSlotLabels);
    };
    for (const auto& c : cases) {
        msg.shown.clear();
        load(c.name, c.text);
        refused(c.name, c.reason, c.line);
    }

    // One byte beyond the size the window's slots can need, at their limits.
    plat::Chart2D::FileLimits held; // 39 series and 12 sets, 39 labels, 24 curves and 12 sets of 32,768 points
    held.series = {39, 12};
    held.labels = 39;
    held.seriesPoints = 32768;
    held.points = 36 * 32768 + 15 * 2;
    QFile big(path("zu_gross.oc2"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(qint64(plat::Chart2D::fileBytesBound(held)) + 1)); // a sparse file: nothing to write
    big.close();
    // No file at all: a named pipe, a folder.
    ASSERT_EQ(mkfifo(path("pipe.oc2").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("ordner.oc2"));
    const std::pair<const char*, const char*> unread[] = {
        {"zu_gross.oc2", "zu groß für eine Diagrammdatei"},
        {"pipe.oc2", "keine gewöhnliche Datei"},
        {"ordner.oc2", "keine gewöhnliche Datei"},
    };
    for (auto [name, reason] : unread) {
        msg.shown.clear();
        answer(path(name));
        w->mnuLoadOC2_Click();
        testing_support::awaitChartFile(*w);
        refused(name, reason, false);
    }
}

namespace {

/** The pointer the busy scopes set, as the screen would show it. */
struct ScreenPointer : plat::CursorControl {
    int pointer = plat::PtrDefault;
    int current() const override { return pointer; }
    void set(int p) override { pointer = p; }
};

/** Every series (points, style, display, legend text) and label of two charts alike. */
void expectSameContents(const plat::Chart2D& got, const plat::Chart2D& want) {
    for (int g = 1; g <= plat::Chart2D::kGroups; ++g) {
        ASSERT_EQ(got.seriesCount(g), want.seriesCount(g)) << "group " << g;
        for (int s = 1; s <= want.seriesCount(g); ++s) {
            SCOPED_TRACE(testing::Message() << "group " << g << ", series " << s);
            ASSERT_EQ(got.pointCount(g, s), want.pointCount(g, s));
            for (int p = 1; p <= want.pointCount(g, s); ++p) {
                ASSERT_EQ(got.x(g, s, p), want.x(g, s, p)) << "point " << p;
                ASSERT_EQ(got.y(g, s, p), want.y(g, s, p)) << "point " << p;
            }
            EXPECT_TRUE(got.style(g, s) == want.style(g, s));
            EXPECT_EQ(got.display(g, s), want.display(g, s));
            EXPECT_EQ(got.seriesLabel(g, s), want.seriesLabel(g, s));
        }
    }
    ASSERT_EQ(got.labelCount(), want.labelCount());
    for (int n = 1; n <= want.labelCount(); ++n) {
        EXPECT_EQ(got.label(n).text, want.label(n).text) << "label " << n;
        EXPECT_EQ(got.label(n).shown, want.label(n).shown) << "label " << n;
    }
    EXPECT_EQ(got.header().text, want.header().text);
}

} // namespace

// A chart file is read beside the event loop: while it is read, the menu's
// handler has long returned, the chart stays as it was, the windows keep
// painting (a timer of the window fires, the chart paints), the busy pointer
// shows and the program takes no input. Then the chart holds what the same
// file read at once gives, and the window takes input again.
TEST_F(ChartFileWindowTest, AChartFileIsReadBesideTheEventLoop) {
    ScreenPointer pointer;
    vel::Hourglass hourglass(pointer);
    ctx.hourglass = &hourglass;
    // the model's chart takes the place of the empty one the test opened
    w = drawModel(6, 0.4, 20, 1.1f);
    ASSERT_NE(w, nullptr);
    setExternPoints({{1, 0.5f}, {2, 0.25f}, {3, 0.125f}});
    w->cmdExternPoints->click();
    plat::ChartText h = w->Chart2D1->header();
    h.text = "Versuch 7";
    w->Chart2D1->setHeader(h);
    savedChart();
    plat::Chart2D atOnce;
    QString error;
    ASSERT_TRUE(atOnce.loadFile(path("ganz.oc2"), &error)) << error.toStdString();
    w->mnuDelAll->trigger();
    plat::Chart2D& ch = *w->Chart2D1;
    ASSERT_EQ(ch.pointCount(frmVGraph2D::kCurveGroup, 1), 0);

    testing_support::GatedThreads gate;
    std::optional<testing_support::PaintCounter> painted(std::in_place, w);
    answer(path("ganz.oc2"));
    w->mnuLoadOC2_Click();
    ASSERT_TRUE(w->chartFileLoading());
    EXPECT_FALSE(testing_support::takesClick(w->cmdExternPoints)) << "no input while the file is read";
    EXPECT_TRUE(w->window()->isEnabled()) << "nothing greyed: no window repaints for the load";
    EXPECT_EQ(pointer.current(), plat::PtrHourglass);
    ch.update();
    EXPECT_TRUE(testing_support::loopRunsAndPaints(*painted))
        << "the windows paint while the file is read";
    EXPECT_TRUE(w->chartFileLoading());
    EXPECT_EQ(ch.pointCount(frmVGraph2D::kCurveGroup, 1), 0) << "the chart stays as it was until the file is read";

    gate.open();
    testing_support::awaitChartFile(*w);
    painted.reset();
    EXPECT_TRUE(msg.shown.empty()) << msg.last().text;
    EXPECT_TRUE(w->window()->isEnabled());
    EXPECT_EQ(pointer.current(), plat::PtrDefault);
    expectSameContents(ch, atOnce);
    ctx.hourglass = nullptr;
}

// The thread that reads a chart file runs below the windows' priority (on a
// busy machine the window's own drawing goes first), and the chart takes the
// file as soon as it is read: the window never waits for that thread to end,
// neither then nor at the next load.
TEST_F(ChartFileWindowTest, AChartFileIsReadBelowTheWindowsPriorityAndTakenBeforeItsThreadEnds) {
    setExternPoints({{1, 0.5f}, {2, 0.25f}, {3, 0.125f}});
    w->cmdExternPoints->click();
    savedChart();
    w->mnuDelAll->trigger();
    plat::Chart2D& ch = *w->Chart2D1;
    ASSERT_EQ(ch.pointCount(frmVGraph2D::kPointGroup, 1), 0);

    testing_support::HeldThreads held(std::chrono::seconds(5));
    answer(path("ganz.oc2"));
    w->mnuLoadOC2_Click();
    ASSERT_TRUE(testing_support::loopUntil([this] { return !w->chartFileLoading(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(held.outwaited()) << "the window waited for the reading thread to end";
    EXPECT_TRUE(msg.shown.empty()) << msg.last().text;
    EXPECT_EQ(ch.pointCount(frmVGraph2D::kPointGroup, 1), 3);
    // the thread notes its niceness after its work, maybe after the chart took the file
    ASSERT_TRUE(testing_support::loopUntil([&held] { return !held.nices().empty(); }, std::chrono::seconds(30)));
    const std::vector<int> nices = held.nices();
    ASSERT_EQ(nices.size(), 1u);
#ifdef __linux__
    EXPECT_GT(nices[0], testing_support::niceOfThisThread());
#endif

    // nor does the next load wait for it
    w->mnuDelAll->trigger();
    answer(path("ganz.oc2"));
    w->mnuLoadOC2_Click();
    ASSERT_TRUE(testing_support::loopUntil([this] { return !w->chartFileLoading(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(held.outwaited()) << "the next load waited for the thread of the one before to end";
    EXPECT_EQ(ch.pointCount(frmVGraph2D::kPointGroup, 1), 3);
}

// When the system starts no thread to read the file, the load is refused with
// the file named and the reason, and the chart and the window are as they were.
TEST_F(ChartFileWindowTest, WithoutAThreadTheLoadIsRefusedAndTheChartStays) {
    savedChart();
    setExternPoints({{1, 0.5f}, {2, 0.25f}});
    w->cmdManuKurve->click();
    testing_support::RefusedThreads none;
    answer(path("ganz.oc2"));
    w->mnuLoadOC2_Click();
    testing_support::awaitChartFile(*w);
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_NE(msg.last().text.find("ganz.oc2"), std::string::npos) << msg.last().text;
    EXPECT_NE(msg.last().text.find("Thread"), std::string::npos) << msg.last().text;
    EXPECT_EQ(w->Chart2D1->pointCount(frmVGraph2D::kCurveGroup, 1), 2);
    EXPECT_TRUE(w->window()->isEnabled());
}

namespace {

/** Whether a pixel of `image` has the colour (drawn without smoothing, a
 *  line or symbol shows its colour exactly). */
bool shows(const QImage& image, const QColor& colour) {
    const QRgb want = colour.rgb() & 0xffffff;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xffffff) == want) return true;
    }
    return false;
}

} // namespace

// A chart of many points, every curve and point set full and in a colour of
// its own (sets of symbols that the chart copies rather than draws one by
// one), saved and loaded again: once the file is taken the chart is drawn
// once (and once more with the curves worked out beside the event loop), the
// plot holds each series' points once and in order, none left out,
// and every curve and set is seen in the picture; after resizes of the window
// too.
TEST_F(ChartFileWindowTest, AChartOfManyPointsShowsEverySetAfterLoadAndResize) {
    plat::Chart2D& ch = *w->Chart2D1;
    constexpr int kPoints = 2500;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0, 1);
    struct Drawn {
        int group, series;
        QColor colour;
        std::vector<QPointF> points;
    };
    std::vector<Drawn> drawn;
    ch.setRepaint(false);
    for (int g : {frmVGraph2D::kCurveGroup, frmVGraph2D::kPointGroup}) {
        const int count = g == frmVGraph2D::kCurveGroup ? frmVGraph2D::kCurves : frmVGraph2D::kPointSets;
        for (int s = 1; s <= count; ++s) {
            // curves as lines apart from each other above the point sets, each set in a band of its own
            Drawn d{g, s, QColor::fromHsv((g == frmVGraph2D::kCurveGroup ? 0 : 245) + 10 * (s - 1), 255, 190), {}};
            std::vector<double> xs(kPoints), ys(kPoints);
            for (int i = 0; i < kPoints; ++i) {
                xs[std::size_t(i)] = g == 1 ? 10.0 * i / (kPoints - 1) : 10.0 * (i + 0.5 * unit(rng)) / kPoints;
                ys[std::size_t(i)] = g == 1 ? 1.1 + 0.8 * s / count + 0.005 * std::sin(xs[std::size_t(i)])
                                            : (s - 1 + 0.1 + 0.8 * unit(rng)) / count;
                d.points.emplace_back(xs[std::size_t(i)], ys[std::size_t(i)]);
            }
            plat::SeriesStyle st = ch.style(g, s);
            if (g == frmVGraph2D::kCurveGroup) {
                st.pattern = plat::LinePattern::Solid;
                st.lineColor = d.colour;
            } else {
                st.shape = plat::SymbolShape::Dot;
                st.symbolSize = 3;
                st.symbolColor = d.colour;
            }
            ch.setStyle(g, s, st);
            ch.setData(g, s, xs, ys);
            ch.setDisplay(g, s, plat::SeriesDisplay::Shown);
            drawn.push_back(std::move(d));
        }
    }
    ch.setAxisRange(plat::ChartAxis::X, 0, 10);
    ch.setAxisRange(plat::ChartAxis::Y, 0, 2);
    ch.setRepaint(true);
    savedChart();
    w->mnuDelAll->trigger();
    ASSERT_TRUE(testing_support::loopUntil([&ch] { return !ch.replotPending(); }));
    ASSERT_EQ(ch.pointCount(frmVGraph2D::kPointGroup, 1), 0);

    auto expectEverySetShown = [&] {
        ASSERT_TRUE(testing_support::loopUntil([&ch] { return !ch.replotPending(); }));
        const QImage picture = ch.grab().toImage();
        for (const Drawn& d : drawn) {
            SCOPED_TRACE(testing::Message() << "group " << d.group << ", series " << d.series);
            EXPECT_EQ(ch.plottedPoints(d.group, d.series), d.points);
            EXPECT_TRUE(shows(picture, d.colour)) << "its colour is nowhere in the picture";
        }
    };
    const int replots = ch.replotCount();
    answer(path("ganz.oc2"));
    w->mnuLoadOC2_Click();
    testing_support::awaitChartFile(*w);
    EXPECT_TRUE(msg.shown.empty()) << msg.last().text;
    expectEverySetShown();
    EXPECT_EQ(ch.replotCount(), replots + 2)
        << "the loaded chart is drawn once, and once more when its curves are worked out beside the event loop";
    for (const QSize size : {QSize(900, 700), QSize(907, 640)}) {
        SCOPED_TRACE(size.width());
        w->parentWidget()->resize(size);
        expectEverySetShown();
    }
}
