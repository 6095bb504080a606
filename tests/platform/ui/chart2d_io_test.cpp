// The chart control's action map (drag zoom and its undo), its mouse events in
// twips, chart files, pictures, clipboard and printing, on an offscreen chart.
#include "platform/ui/chart2d.h"
#include "support/ui/chart_layout.h"
#include "platform/ui/screen.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <thread>
#include <vector>

using namespace plat;

namespace {

/** Bytes the calling thread has asked of operator new so far. */
thread_local std::size_t bytesAskedHere = 0;

} // namespace

// Counted per thread, so that a test sees what the GUI thread itself copies.
// Every form of plain and array new and delete is replaced together, so that
// no block is freed by another allocator than the one that gave it (a
// sanitizer's runtime brings its own of each form left out).
namespace {
void* countedBlock(std::size_t n) noexcept {
    bytesAskedHere += n;
    return std::malloc(n ? n : 1);
}
void* countedOrThrow(std::size_t n) {
    if (void* p = countedBlock(n)) return p;
    throw std::bad_alloc();
}
} // namespace
void* operator new(std::size_t n) { return countedOrThrow(n); }
void* operator new[](std::size_t n) { return countedOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return countedBlock(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return countedBlock(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

class ChartIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        testing_support::layOutLikeChartWindow(chart);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QByteArray readAll(const QString& p) const {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeAll(const QString& p, const QByteArray& bytes) const {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    /** The chart window's zoom bindings. */
    void armZoom() {
        chart.removeAllActions();
        chart.addAction(MsgLeftDown, 0, 0, ActionZoomStart);
        chart.addAction(MsgMouseMove, ModLeftButton, 0, ActionZoomExtend);
        chart.addAction(MsgLeftUp, 0, 0, ActionZoomEnd);
        chart.addAction(MsgKeyDown, ModLeftButton, 27, ActionZoomCancel);
    }
    QWidget* surface() { return chart.childAt(chart.plotRect().center()); }
    void mouse(QEvent::Type type, QPoint px, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent ev(type, QPointF(px), QPointF(surface()->mapToGlobal(px)), button, held, Qt::NoModifier);
        QApplication::sendEvent(surface(), &ev);
    }
    void drag(QPointF from, QPointF to) {
        mouse(QEvent::MouseButtonPress, from.toPoint(), Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, ((from + to) / 2).toPoint(), Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, to.toPoint(), Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to.toPoint(), Qt::LeftButton, Qt::NoButton);
    }
    /** Tolerance of a range taken from pixels: one pixel of the axis. */
    double pixelX() const { return (chart.axisMax(ChartAxis::X) - chart.axisMin(ChartAxis::X)) / chart.plotRect().width(); }

    QTemporaryDir dir;
    Chart2D chart;
};

/** A chart with something of every kind the file holds, none of it at its default. */
void fillEverything(Chart2D& c) {
    c.setData(1, 1, {0.1, 0.2, 1.0 / 3.0, 7}, {1e-300, kChartHole, -2.5e17, 4});
    c.setData(1, 24, {5, 3, 1}, {1, std::numeric_limits<double>::quiet_NaN(), 3});
    c.setData(2, 12, {8.125}, {9.5});
    SeriesStyle st;
    st.pattern = LinePattern::DashDot;
    st.lineWidth = 3;
    st.lineColor = QColor(10, 20, 30);
    st.shape = SymbolShape::OpenInvertedTriangle;
    st.symbolSize = 11;
    st.symbolColor = QColor(200, 100, 50, 128);
    c.setStyle(1, 24, st);
    c.setDisplay(1, 25, SeriesDisplay::Hidden);
    c.setDisplay(1, 3, SeriesDisplay::Excluded);
    c.addSeriesLabel(1, "c(A) \"roh\"");
    c.addSeriesLabel(1, "");
    c.addSeriesLabel(2, "P.1  ä\tö\\ü");
    c.setAxisTitle(ChartAxis::X, "Zeit t / min");
    c.setAxisTitle(ChartAxis::Y, "c / mol/L");
    c.setAxisTitleVertical(ChartAxis::Y, false); // laid horizontally above the plot
    c.setAxisNumbersVertical(ChartAxis::Y, true);
    c.setAxisRange(ChartAxis::X, -0.5, 123.456);
    c.setAxisRange(ChartAxis::Y, 1e-5, 2.75);
    c.setOrigin(ChartAxis::X, Origin::AtMaximum);
    c.setNumberPlacement(ChartAxis::Y, 3);
    c.setGridShown(ChartAxis::X, false);
    c.setGridColor(ChartAxis::Y, QColor(1, 2, 3));
    c.setGridPattern(ChartAxis::Y, LinePattern::LongDash);
    c.setTickSpacing(ChartAxis::X, 12.5);
    c.setGridStep(ChartAxis::Y, 0.25);
    c.setNumberStep(ChartAxis::Y, 0.5);
    c.setLogarithmic(ChartAxis::Y2, true);
    c.setOrigin(ChartAxis::Y, Origin::AtValue);
    c.setOriginValue(ChartAxis::Y, 0.75);
    c.setAxisTitleFont(ChartAxis::X, QFont("DejaVu Sans", 13, QFont::Bold));
    c.setAxisNumberFont(ChartAxis::Y, QFont("DejaVu Serif", 7));
    c.setAxisColor(QColor(0, 0, 128));
    ChartText h;
    h.text = "Rührkessel\r\nzwei Zeilen";
    h.location = QPoint(40, 3);
    h.textColor = Qt::red;
    h.background = QColor(255, 255, 192);
    h.framed = true;
    h.font = QFont("DejaVu Sans", 15, QFont::Normal, true);
    c.setHeader(h);
    ChartText f;
    f.text = "Fuß";
    f.shown = false;
    f.location = QPoint(5, 380);
    c.setFooter(f);
    LegendStyle l;
    l.location = QPoint(450, 60);
    l.vertical = false;
    l.framed = false;
    l.transparent = true;
    l.background = QColor(0, 255, 0);
    l.textColor = QColor(0, 0, 255);
    l.font = QFont("DejaVu Sans", 8);
    c.setLegend(l);
    int n = c.addLabel();
    ChartLabel lab = c.label(n);
    lab.text = "Maximum";
    lab.shown = true;
    lab.attach = ChartLabel::Attach::DataIndex;
    lab.group = 1, lab.series = 24, lab.point = 3;
    lab.connected = true;
    lab.offset = -7;
    c.setLabel(n, lab);
    n = c.addLabel();
    lab = c.label(n);
    lab.text = "frei";
    lab.x = 2.5, lab.y = 0.125;
    lab.framed = true;
    c.setLabel(n, lab);
    c.setChartBackground(QColor(250, 240, 230));
    c.setChartFramed(true);
    c.setChartArea(QRect(5, 20, 560, 360));
    c.setChartAreaBackground(QColor(240, 240, 240));
    c.setChartAreaFramed(true);
    c.setPlotMargins(QMargins(60, -1, 20, 40));
    c.setPlotBackground(QColor(255, 255, 224));
    c.setPlotFramed(false);
}

} // namespace

TEST_F(ChartIoTest, DraggedRectangleZoomsAndResetUndoesIt) {
    armZoom();
    std::vector<bool> done;
    QObject::connect(&chart, &Chart2D::zoomDone, [&](bool ok) { done.push_back(ok); });
    drag(chart.toPixel(2, 8), chart.toPixel(6, 3));
    ASSERT_EQ(int(done.size()), 1);
    EXPECT_TRUE(done.at(0));
    EXPECT_NEAR(chart.axisMin(ChartAxis::X), 2, 2 * pixelX());
    EXPECT_NEAR(chart.axisMax(ChartAxis::X), 6, 2 * pixelX());
    EXPECT_NEAR(chart.axisMin(ChartAxis::Y), 3, 0.1);
    EXPECT_NEAR(chart.axisMax(ChartAxis::Y), 8, 0.1);
    EXPECT_DOUBLE_EQ(chart.axisMin(ChartAxis::Y2), chart.axisMin(ChartAxis::Y));
    EXPECT_TRUE(chart.zoomed());

    // The bindings stay: a second drag zooms further in; one reset undoes both.
    drag(chart.toPixel(3, 7), chart.toPixel(5, 4));
    EXPECT_EQ(int(done.size()), 2);
    EXPECT_NEAR(chart.axisMin(ChartAxis::X), 3, 2 * pixelX());
    chart.callAction(ActionZoomReset, QPoint(0, 0));
    EXPECT_FALSE(chart.zoomed());
    EXPECT_DOUBLE_EQ(chart.axisMin(ChartAxis::X), 0);
    EXPECT_DOUBLE_EQ(chart.axisMax(ChartAxis::X), 10);
    EXPECT_DOUBLE_EQ(chart.axisMin(ChartAxis::Y), 0);
    EXPECT_DOUBLE_EQ(chart.axisMax(ChartAxis::Y), 10);
    EXPECT_EQ(chart.actions().size(), 4u) << "reset leaves the map to its owner";
}

TEST_F(ChartIoTest, EscapeTinyDragsAndAnEmptyMapLeaveTheRange) {
    armZoom();
    std::vector<bool> done;
    QObject::connect(&chart, &Chart2D::zoomDone, [&](bool ok) { done.push_back(ok); });
    // Esc while the button is held cancels the drag.
    QPoint a = chart.toPixel(2, 8).toPoint(), b = chart.toPixel(6, 3).toPoint();
    mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(chart.zoomDragging());
    EXPECT_EQ(chart.zoomRect(), QRect(a, b).normalized());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(surface(), &esc);
    EXPECT_FALSE(chart.zoomDragging());
    mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(int(done.size()), 1);
    EXPECT_FALSE(done.at(0));

    // A click is no zoom; a drag starting outside the plot area neither.
    drag(a, a + QPoint(1, 1));
    drag(QPoint(2, 2), b);
    EXPECT_EQ(int(done.size()), 2);
    EXPECT_FALSE(done.at(1));
    EXPECT_DOUBLE_EQ(chart.axisMax(ChartAxis::X), 10);

    chart.removeAllActions();
    EXPECT_TRUE(chart.actions().empty());
    drag(a, b);
    EXPECT_EQ(int(done.size()), 2);
    EXPECT_DOUBLE_EQ(chart.axisMax(ChartAxis::X), 10);
}

TEST_F(ChartIoTest, ActionsRunByCallZoomLikeTheMouse) {
    std::vector<bool> done;
    QObject::connect(&chart, &Chart2D::zoomDone, [&](bool ok) { done.push_back(ok); });
    QRect plot = chart.plotRect();
    chart.callAction(ActionZoomStart, plot.topLeft());
    // Beyond the plot area the rectangle stops at its edge.
    chart.callAction(ActionZoomExtend, plot.center() + QPoint(0, 1000));
    chart.callAction(ActionZoomEnd, plot.center() + QPoint(0, 1000));
    ASSERT_EQ(int(done.size()), 1);
    EXPECT_NEAR(chart.axisMin(ChartAxis::X), 0, 1e-9);
    EXPECT_NEAR(chart.axisMax(ChartAxis::X), 5, 2 * pixelX());
    EXPECT_NEAR(chart.axisMin(ChartAxis::Y), 0, 1e-9);
    EXPECT_NEAR(chart.axisMax(ChartAxis::Y), 10, 1e-9);
    chart.callAction(ActionZoomReset, QPoint(0, 0));
    EXPECT_DOUBLE_EQ(chart.axisMax(ChartAxis::X), 10);
    chart.callAction(ActionZoomReset, QPoint(0, 0)); // nothing left to undo
    EXPECT_DOUBLE_EQ(chart.axisMax(ChartAxis::X), 10);
}

TEST_F(ChartIoTest, MouseEventsArriveInTwipsWithButtonAndShiftBits) {
    struct Args {
        int button, shift;
        float x, y;
    };
    std::vector<Args> moves, clicks;
    QObject::connect(&chart, &Chart2D::mouseMoveTwips, [&](int b, int s, float x, float y) { moves.push_back({b, s, x, y}); });
    QObject::connect(&chart, &Chart2D::mouseClickTwips, [&](int b, int s, float x, float y) { clicks.push_back({b, s, x, y}); });
    QPoint px(120, 90);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(px), QPointF(px), Qt::RightButton, Qt::RightButton,
                      Qt::ShiftModifier | Qt::ControlModifier);
    QApplication::sendEvent(surface(), &press);
    mouse(QEvent::MouseMove, px, Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(int(clicks.size()), 1);
    EXPECT_EQ(clicks[0].button, 2);
    EXPECT_EQ(clicks[0].shift, 3);
    EXPECT_FLOAT_EQ(clicks[0].x, float(pixelsToTwipsX(120, &chart)));
    EXPECT_FLOAT_EQ(clicks[0].y, float(pixelsToTwipsY(90, &chart)));
    ASSERT_EQ(int(moves.size()), 1);
    EXPECT_EQ(moves[0].button, 1);
    EXPECT_EQ(moves[0].shift, 0);
}

TEST_F(ChartIoTest, ChartFileRoundTripsEverything) {
    fillEverything(chart);
    chart.setDataSaved(1, true);
    chart.setDataSaved(2, true);
    QString error;
    ASSERT_TRUE(chart.saveFile(path("a.oc2"), &error)) << error.toStdString();
    QByteArray bytes = readAll(path("a.oc2"));
    EXPECT_TRUE(bytes.startsWith("VeloranChart 3\r\n"));

    Chart2D copy;
    copy.resize(600, 400);
    ASSERT_TRUE(copy.loadFile(path("a.oc2"), &error)) << error.toStdString();
    // Whatever the chart holds comes back: saving the copy gives the same bytes.
    ASSERT_TRUE(copy.saveFile(path("b.oc2")));
    EXPECT_EQ(readAll(path("b.oc2")), bytes);

    // And it is the chart's state, not only the file's.
    EXPECT_EQ(copy.seriesCount(1), 39);
    EXPECT_EQ(copy.seriesCount(2), 12);
    ASSERT_EQ(copy.pointCount(1, 1), 4);
    EXPECT_EQ(copy.x(1, 1, 3), 1.0 / 3.0);
    EXPECT_EQ(copy.y(1, 1, 1), 1e-300);
    EXPECT_EQ(copy.y(1, 1, 2), kChartHole);
    EXPECT_EQ(copy.y(1, 24, 2), kChartHole);  // a point without a finite value is a hole
    EXPECT_EQ(copy.x(2, 12, 1), 8.125);
    EXPECT_EQ(copy.style(1, 24), chart.style(1, 24));
    EXPECT_EQ(copy.display(1, 3), SeriesDisplay::Excluded);
    EXPECT_EQ(copy.display(1, 25), SeriesDisplay::Hidden);
    EXPECT_EQ(copy.legendEntries(), chart.legendEntries());
    EXPECT_EQ(copy.seriesLabelCount(1), 2);
    EXPECT_EQ(copy.axisTitle(ChartAxis::X), "Zeit t / min");
    EXPECT_EQ(copy.axisTitle(ChartAxis::Y), "c / mol/L");
    EXPECT_FALSE(copy.axisTitleVertical(ChartAxis::Y));
    EXPECT_TRUE(copy.axisNumbersVertical(ChartAxis::Y));
    EXPECT_FALSE(copy.axisNumbersVertical(ChartAxis::X));
    EXPECT_EQ(copy.axisMax(ChartAxis::X), 123.456);
    EXPECT_EQ(copy.axisMin(ChartAxis::Y2), 1e-5);
    EXPECT_EQ(copy.origin(ChartAxis::X), Origin::AtMaximum);
    EXPECT_EQ(copy.gridPattern(ChartAxis::Y), LinePattern::LongDash);
    EXPECT_EQ(copy.tickSpacing(ChartAxis::X), 12.5);
    EXPECT_EQ(copy.gridStep(ChartAxis::Y), 0.25);
    EXPECT_EQ(copy.numberStep(ChartAxis::Y), 0.5);
    EXPECT_TRUE(copy.logarithmic(ChartAxis::Y2));
    EXPECT_FALSE(copy.logarithmic(ChartAxis::Y));
    EXPECT_EQ(copy.origin(ChartAxis::Y), Origin::AtValue);
    EXPECT_EQ(copy.originValue(ChartAxis::Y), 0.75);
    EXPECT_EQ(copy.axisTitleFont(ChartAxis::X), chart.axisTitleFont(ChartAxis::X));
    EXPECT_EQ(copy.header().text, "Rührkessel\r\nzwei Zeilen");
    EXPECT_EQ(copy.header().background, QColor(255, 255, 192));
    EXPECT_FALSE(copy.footer().shown);
    EXPECT_EQ(copy.legend().location, QPoint(450, 60));
    EXPECT_TRUE(copy.legend().transparent);
    ASSERT_EQ(copy.labelCount(), 2);
    EXPECT_EQ(copy.label(1).series, 24);
    EXPECT_EQ(copy.label(1).offset, -7);
    EXPECT_EQ(copy.label(2).y, 0.125);
    EXPECT_EQ(copy.plotMargins(), QMargins(60, -1, 20, 40));
    EXPECT_EQ(copy.chartArea(), QRect(5, 20, 560, 360));
    EXPECT_FALSE(copy.plotFramed());
    EXPECT_EQ(copy.grab().toImage(), chart.grab().toImage()) << "the copy looks the same";
}

// A chart file read beside the event loop goes into the chart without a copy
// of its points on the GUI thread: taking a file of many points asks that
// thread for a small part of the bytes they hold. The chart is then the file's.
TEST_F(ChartIoTest, AFileReadInAThreadOfItsOwnIsTakenWithoutCopyingItsPoints) {
    const std::size_t n = 32768;
    const int series = 4;
    std::vector<double> xs(n), ys(n);
    for (std::size_t i = 0; i < n; ++i) xs[i] = double(i), ys[i] = std::sin(0.001 * double(i));
    for (int s = 1; s <= series; ++s) chart.setData(1, s, xs, ys);
    chart.setData(2, 1, xs, ys);
    chart.setDataSaved(1, true);
    chart.setDataSaved(2, true);
    ASSERT_TRUE(chart.saveFile(path("gross.oc2")));

    Chart2D other;
    other.setSeriesCount(1, 2);
    other.setData(1, 1, {1, 2}, {3, 4});
    std::shared_ptr<ChartFileContents> read;
    QString error;
    std::thread([&] { read = Chart2D::readFile(path("gross.oc2"), &error, {}, Chart2D::FileLimits{}); }).join();
    ASSERT_TRUE(read) << error.toStdString();
    const std::size_t before = bytesAskedHere;
    other.applyFile(std::move(*read));
    const std::size_t asked = bytesAskedHere - before;
    EXPECT_LT(asked, (series + 1) * n * 2 * sizeof(double) / 8) << "bytes asked for on the GUI thread";
    read.reset();
    ASSERT_TRUE(other.saveFile(path("wieder.oc2")));
    EXPECT_EQ(readAll(path("wieder.oc2")), readAll(path("gross.oc2")));
}

TEST_F(ChartIoTest, WithoutItsDataSwitchAGroupLoadsStylesAndKeepsThePoints) {
    chart.setData(2, 1, {1, 2}, {3, 4});
    chart.setData(1, 1, {5}, {6});
    chart.setDataSaved(2, false);
    ASSERT_TRUE(chart.saveFile(path("t.oc2")));

    Chart2D other;
    other.setSeriesCount(1, 5);
    other.setSeriesCount(2, 12);
    other.setData(2, 1, {7}, {8});
    ASSERT_TRUE(other.loadFile(path("t.oc2")));
    EXPECT_EQ(other.seriesCount(1), 39);
    EXPECT_EQ(other.x(1, 1, 1), 5);
    ASSERT_EQ(other.pointCount(2, 1), 1);
    EXPECT_EQ(other.x(2, 1, 1), 7);
}

TEST_F(ChartIoTest, DamagedChartFilesAreRefusedAndChangeNothing) {
    fillEverything(chart);
    ASSERT_TRUE(chart.saveFile(path("good.oc2")));
    const QByteArray good = readAll(path("good.oc2"));

    Chart2D target;
    target.resize(600, 400);
    target.setSeriesCount(1, 3);
    target.setData(1, 2, {1, 2}, {2, 1});
    target.setAxisTitle(ChartAxis::X, "vorher");
    ASSERT_TRUE(target.saveFile(path("before.oc2")));
    const QByteArray before = readAll(path("before.oc2"));

    auto replaced = [&](const char* from, const char* to) {
        QByteArray b = good;
        int at = b.indexOf(from);
        EXPECT_GE(at, 0) << from;
        return b.replace(at, int(qstrlen(from)), to);
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    std::vector<Case> cases = {
        {"empty", QByteArray()},
        {"not a chart", "Hallo Welt\r\n"},
        {"binary", QByteArray("\x00\xff\x13\"\\", 5).repeated(40)},
        {"newer version", replaced("VeloranChart 3", "VeloranChart 4")},
        {"crossing value in a first-version file", replaced("VeloranChart 3", "VeloranChart 1")},
        {"numbers flag in a second-version file", replaced("VeloranChart 3", "VeloranChart 2")},
        {"bad number", replaced("0.1 1e-300", "0.1 1e-30x")},
        {"bad colour", replaced("#fffaf0e6", "#fffaf0")},
        {"shape out of range", replaced(" 13 11 ", " 14 11 ")},
        {"open quote", replaced("\"Zeit t / min\"", "\"Zeit t / min")},
        {"bad escape", replaced("Zeit t", "Zeit\\q t")},
        {"bad font", replaced("\"DejaVu Serif,7", "\"DejaVu Serif,sieben")},
        {"points missing", replaced("series 1 1 2 1 #ff000000 1 5 #ff000000 4", "series 1 1 2 1 #ff000000 1 5 #ff000000 2147483647")},
        {"series out of order", replaced("series 2 ", "series 3 ")},
        {"extra field", replaced("axiscolor #ff000080", "axiscolor #ff000080 1")},
        {"trailing garbage", good + "noch was\r\n"},
        {"not a number", replaced("0.1 1e-300", "0.1 nan")},
        {"infinite range", replaced(" 123.456 ", " inf ")},
        {"infinite tick", replaced(" 12.5 ", " -inf ")},
    };
    // Every cut at a line end is a truncated file.
    for (int at = good.indexOf('\n'); at >= 0 && at + 1 < good.size(); at = good.indexOf('\n', at + 1))
        cases.push_back({"truncated", good.left(at + 1)});
    cases.push_back({"cut mid-line", good.left(good.size() / 2)});

    for (const Case& c : cases) {
        writeAll(path("bad.oc2"), c.bytes);
        QString error;
        EXPECT_FALSE(target.loadFile(path("bad.oc2"), &error)) << c.name;
        EXPECT_TRUE(error.contains("bad.oc2")) << c.name << ": " << error.toStdString();
        ASSERT_EQ(target.seriesCount(1), 3) << c.name << " changed the chart";
        ASSERT_EQ(target.axisTitle(ChartAxis::X), "vorher") << c.name << " changed the chart";
    }
    ASSERT_TRUE(target.saveFile(path("after.oc2")));
    EXPECT_EQ(readAll(path("after.oc2")), before) << "a refused file changed the chart";
    QString error;
    EXPECT_FALSE(target.loadFile(path("missing.oc2"), &error));
    EXPECT_TRUE(error.contains("missing.oc2"));
    EXPECT_FALSE(target.saveFile(path("no/such/folder/x.oc2"), &error));
    EXPECT_TRUE(error.contains("x.oc2"));
}

// The bound on a file's size follows what the writer can write: a chart with
// every count at its limit, every text at its longest (three bytes a
// character) and every number at its longest fits it and loads; one more
// series, label, point or character is refused before the chart is touched,
// and so is a file one byte beyond the bound.
TEST_F(ChartIoTest, AChartAtEveryLimitFitsTheBoundAndOneMoreIsRefused) {
    Chart2D::FileLimits limits;
    limits.series = {3, 2};
    limits.labels = 2;
    limits.seriesPoints = 4;
    limits.points = 10;
    const QString longest(Chart2D::kMaxTextChars, QChar(0x20AC)); // "€": 3 bytes in UTF-8
    const double wide = -2.2250738585072014e-308;                  // 24 characters, the longest
    const std::vector<double> four(4, wide), two(2, wide);
    Chart2D full;
    full.setSeriesCount(1, 3);
    full.setSeriesCount(2, 2);
    full.setData(1, 1, four, four);
    full.setData(1, 2, four, four);
    full.setData(2, 2, two, two);
    for (int g = 1; g <= 2; ++g)
        for (int i = 1; i <= limits.series[size_t(g - 1)]; ++i) full.addSeriesLabel(g, longest);
    full.setAxisRange(ChartAxis::X, wide, -wide);
    full.setTickSpacing(ChartAxis::Y, wide);
    for (ChartAxis a : {ChartAxis::X, ChartAxis::Y, ChartAxis::Y2}) full.setAxisTitle(a, longest);
    ChartText t;
    t.text = longest;
    t.location = QPoint(-100000, -100000);
    full.setHeader(t);
    full.setFooter(t);
    full.setChartArea(QRect(-100000, -100000, -100000, -100000));
    for (int n = 1; n <= limits.labels; ++n) {
        ChartLabel l = full.label(full.addLabel());
        l.text = longest;
        l.group = l.series = 1000000;
        l.point = std::numeric_limits<int>::max();
        l.x = l.y = wide;
        l.offset = -100000;
        full.setLabel(n, l);
    }
    ASSERT_TRUE(full.saveFile(path("voll.oc2")));
    const QByteArray bytes = readAll(path("voll.oc2"));
    EXPECT_LE(std::uintmax_t(bytes.size()), Chart2D::fileBytesBound(limits));
    QString error;
    Chart2D copy;
    ASSERT_TRUE(copy.loadFile(path("voll.oc2"), &error, {}, limits)) << error.toStdString();
    EXPECT_EQ(copy.header().text, longest);

    auto replaced = [&](const QByteArray& from, const QByteArray& to) {
        QByteArray b = bytes;
        const int at = b.indexOf(from);
        EXPECT_GE(at, 0) << from.toStdString();
        return b.replace(at, from.size(), to);
    };
    const QByteArray text = "\"" + longest.toUtf8() + "\"";
    const QByteArray point = "-2.2250738585072014e-308 -2.2250738585072014e-308\r\n";
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"a fourth series", replaced("group 1 3 1 3", "group 1 4 1 3"), "4 Reihen in Gruppe 1, höchstens 3"},
        {"a third label", replaced("labels 2", "labels 3"), "3 Beschriftungen, höchstens 2"},
        {"a fourth legend text", replaced("group 1 3 1 3", "group 1 3 1 4"), "4 Legendentexte in Gruppe 1, höchstens 3"},
        {"a fifth point in a series", replaced(" 4\r\n" + point, " 5\r\n" + point + point), "5 Punkte in Reihe 1, höchstens 4"},
        {"an eleventh point in all", replaced(" 0\r\nseries 2 ", " 1\r\n" + point + "series 2 "), "mehr als 10 Punkte"},
        {"a text one character longer", replaced(text, "\"" + (longest + "x").toUtf8() + "\""), "Text länger als 4096 Zeichen"},
    };
    for (const auto& c : cases) {
        writeAll(path("mehr.oc2"), c.bytes);
        EXPECT_FALSE(copy.loadFile(path("mehr.oc2"), &error, {}, limits)) << c.name;
        EXPECT_TRUE(error.contains("mehr.oc2")) << c.name;
        EXPECT_TRUE(error.contains("Zeile ")) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << c.name << ": " << error.toStdString();
        EXPECT_EQ(copy.header().text, longest) << c.name << " changed the chart";
    }
    // One byte beyond the bound: refused by its size, unread.
    writeAll(path("gross.oc2"), QByteArray());
    QFile(path("gross.oc2")).resize(qint64(Chart2D::fileBytesBound(limits)) + 1);
    EXPECT_FALSE(copy.loadFile(path("gross.oc2"), &error, {}, limits));
    EXPECT_TRUE(error.contains("gross.oc2") && error.contains("zu groß")) << error.toStdString();

    // A longer text is not written, so every file written reads back.
    t.text = longest + "x";
    full.setFooter(t);
    EXPECT_FALSE(full.saveFile(path("voll.oc2"), &error));
    EXPECT_TRUE(error.contains("voll.oc2") && error.contains("länger als 4096 Zeichen")) << error.toStdString();
    EXPECT_EQ(readAll(path("voll.oc2")), bytes) << "the file stays as it was";
}

TEST_F(ChartIoTest, TinyTickStepsDrawABoundedNumberOfTicks) {
    // A 1 KB file may ask for a tick every 0.001 on an axis up to 1E+06: the
    // step is kept, the drawing makes no more ticks than fit (no 32 GB, no minutes).
    chart.setAxisRange(ChartAxis::X, 0, 1e6);
    chart.setTickSpacing(ChartAxis::X, 1e-3);
    chart.setAxisRange(ChartAxis::Y, 0, 1);
    chart.setTickSpacing(ChartAxis::Y, 1e-7);
    chart.setGridShown(ChartAxis::X, true);
    ASSERT_TRUE(chart.saveFile(path("fein.oc2")));
    Chart2D copy;
    copy.resize(600, 400);
    ASSERT_TRUE(copy.loadFile(path("fein.oc2")));
    EXPECT_EQ(copy.tickSpacing(ChartAxis::X), 1e-3);
    const QImage picture = copy.grab().toImage();
    EXPECT_FALSE(picture.isNull());
}

// Bytes flipped, dropped or doubled anywhere: the reader either takes the file or
// says why not, and never crashes or hangs.
TEST_F(ChartIoTest, RandomlyDamagedFilesAreReadOrRefusedNeverCrash) {
    fillEverything(chart);
    ASSERT_TRUE(chart.saveFile(path("good.oc2")));
    const QByteArray good = readAll(path("good.oc2"));
    std::mt19937 rng(20241214);
    Chart2D target;
    for (int run = 0; run < 60; ++run) {
        QByteArray b = good;
        for (int k = 0; k < 3; ++k) {
            int at = int(rng() % unsigned(b.size()));
            switch (rng() % 3) {
            case 0: b[at] = char(rng() % 256); break;
            case 1: b.remove(at, 1 + int(rng() % 8)); break;
            default: b.insert(at, b.mid(at, 1 + int(rng() % 8))); break;
            }
        }
        writeAll(path("m.oc2"), b);
        QString error;
        if (!target.loadFile(path("m.oc2"), &error)) {
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

TEST_F(ChartIoTest, PicturesGoToFilesAndTheClipboard) {
    chart.setData(1, 1, {0, 10}, {0, 10});
    chart.setPlotBackground(QColor(255, 255, 192));

    QString error;
    ASSERT_TRUE(chart.savePicture(path("bild.bmp"), PictureBitmap, &error)) << error.toStdString();
    EXPECT_TRUE(readAll(path("bild.bmp")).startsWith("BM"));
    QImage bmp(path("bild.bmp"), "BMP");
    ASSERT_FALSE(bmp.isNull());
    EXPECT_EQ(bmp.size(), chart.size() * chart.devicePixelRatio());
    QPoint inside = chart.toPixel(2, 8).toPoint();
    EXPECT_EQ(QColor(bmp.pixel(inside)), QColor(255, 255, 192));

    for (int format : {PictureMetafile, PictureVector, PictureStandardMetafile}) {
        ASSERT_TRUE(chart.savePicture(path("bild.wmf"), format, &error)) << format;
        QByteArray pdf = readAll(path("bild.wmf"));
        EXPECT_TRUE(pdf.startsWith("%PDF-")) << format;
        EXPECT_TRUE(pdf.contains("%%EOF"));
    }
    EXPECT_FALSE(chart.savePicture(path("no/such/folder/b.bmp"), PictureBitmap, &error));
    EXPECT_TRUE(error.contains("b.bmp"));

    QClipboard* cb = QGuiApplication::clipboard();
    cb->clear();
    ASSERT_TRUE(chart.copyPicture(PictureBitmap));
    EXPECT_EQ(cb->image().size(), chart.size() * chart.devicePixelRatio());
    cb->clear();
    ASSERT_TRUE(chart.copyPicture(PictureVector));
    const QMimeData* mime = cb->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->data(kChartVectorMime).startsWith("%PDF-"));
    EXPECT_TRUE(mime->hasImage());
}

TEST_F(ChartIoTest, PrintingWritesAPageWithTheChart) {
    chart.setData(1, 1, {0, 10}, {0, 10});
    for (int format : {PictureBitmap, PictureVector}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString file = path(QString("druck%1.pdf").arg(format));
        printer.setOutputFileName(file);
        const double perCm = printer.resolution() / 2.54;
        ASSERT_TRUE(chart.print(printer, format, PrintGivenWidth, int(std::lround(3 * perCm)), int(std::lround(2.5 * perCm)),
                                int(std::lround(15 * perCm)), int(std::lround(10 * perCm))))
            << format;
        QByteArray pdf = readAll(file);
        EXPECT_TRUE(pdf.startsWith("%PDF-")) << format;
        EXPECT_GT(pdf.size(), 1000) << format;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path("leer.pdf"));
    EXPECT_FALSE(chart.print(printer, PictureVector, PrintGivenHeight, 0, 0, 100, 0)) << "no size, no page";
}
