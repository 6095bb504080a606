// The chart control: addressing, holes, exact ranges, legend, labels, hit test,
// nearest point and batched repaints, checked on an offscreen chart.
#include "platform/ui/chart2d.h"
#include "support/ui/chart_layout.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace plat;

namespace {

// Runs a chart control without showing a window and checks it through its public calls alone. Each
// test starts from a fresh chart that SetUp lays out with series and groups already in place, so
// the tests share no state. A test sets data, styles or texts, then reads values back or takes an
// image and looks at pixels. Geometry such as the plot area, pixel positions and margins depends
// on the last replot, so tests render or replot before they rely on it.
class ChartTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::layOutLikeChartWindow(chart); }
    // The replot runs at once, so the image and the pixel positions asked for afterwards belong to
    // the same layout. Tests index the image with widget coordinates, which needs a device pixel
    // ratio of 1.
    QImage render() {
        chart.replotNow();
        return chart.grab().toImage();
    }
    Chart2D chart;
};

// Truncation gives the pixel that contains the point, 12.9 becoming 12; this equals the floor only
// for coordinates that are not negative.
QPoint floorPx(QPointF p) { return QPoint(int(p.x()), int(p.y())); }

// Exact match on red, green and blue, with alpha ignored. A pixel blended by antialiasing does not
// count, so callers probe the middle of a line or symbol.
bool isColour(QRgb px, QColor c) { return qRed(px) == c.red() && qGreen(px) == c.green() && qBlue(px) == c.blue(); }

} // namespace

TEST_F(ChartTest, SeriesAreAddressedFromOneAndKeepInsertionOrder) {
    // These counts come from the layout in SetUp; the range checks at the end of this test depend
    // on them.
    EXPECT_EQ(chart.seriesCount(1), 39);
    EXPECT_EQ(chart.seriesCount(2), 12);
    // x runs backwards: a sorting plot would reorder these.
    chart.setData(1, 24, {5, 3, 1, 4}, {1, 2, 3, 4});
    ASSERT_EQ(chart.pointCount(1, 24), 4);
    EXPECT_EQ(chart.x(1, 24, 1), 5);
    EXPECT_EQ(chart.x(1, 24, 2), 3);
    EXPECT_EQ(chart.y(1, 24, 4), 4);
    // The points must exist before setX and setY can address them.
    chart.setPointCount(2, 12, 2);
    EXPECT_EQ(chart.y(2, 12, 2), kChartHole) << "new points are holes";
    chart.setX(2, 12, 2, 7.5);
    chart.setY(2, 12, 2, 2.5);
    EXPECT_EQ(chart.x(2, 12, 2), 7.5);
    // Removal moves later points down by one: x goes from 5, 3, 1, 4 to 3, 1, 4, so point 1 is now
    // 3.
    chart.removePoint(1, 24, 1);
    EXPECT_EQ(chart.x(1, 24, 1), 3);
    chart.setPointCount(1, 24, 0);
    EXPECT_EQ(chart.pointCount(1, 24), 0);

    // One past the 39 series, then a group that does not exist, then a point in a series without
    // points (setY does not grow it), then series 0, which is invalid because counting starts at
    // one.
    EXPECT_THROW(chart.x(1, 40, 1), std::out_of_range);
    EXPECT_THROW(chart.x(3, 1, 1), std::out_of_range);
    EXPECT_THROW(chart.setY(2, 1, 1, 0), std::out_of_range);
    EXPECT_THROW(chart.x(1, 0, 1), std::out_of_range);
}

TEST_F(ChartTest, HolesAreNeverDrawnPickedOrAnchored) {
    SeriesStyle red;
    red.lineColor = QColor(255, 0, 0);
    chart.setStyle(1, 1, red);
    // A horizontal line at y = 5 with a hole in its middle.
    chart.setData(1, 1, {1, 3, 5, 7, 9}, {5, 5, kChartHole, 5, 5});
    QImage img = render();
    // x = 2 lies on the segment between the points at 1 and 3, while x = 5 is the place of the
    // hole itself.
    QPointF left = chart.toPixel(2, 5), gap = chart.toPixel(5, 5);
    EXPECT_TRUE(isColour(img.pixel(floorPx(left)), QColor(255, 0, 0)));
    EXPECT_FALSE(isColour(img.pixel(floorPx(gap)), QColor(255, 0, 0))) << "the line must break at the hole";

    // The query sits exactly where the hole would be. The closest real points are at x = 3 and x =
    // 7, so a distance above 10 pixels shows that one of them was measured.
    NearestPoint np = chart.nearestPoint(1, chart.toPixel(5, 5).toPoint());
    EXPECT_NE(np.point, 3) << "a hole is never picked";
    EXPECT_GT(np.distance, 10);

    ChartLabel lab;
    lab.text = "1";
    lab.shown = true;
    lab.attach = ChartLabel::Attach::DataIndex;
    // Point 3 is the hole, so the label has nowhere to sit and its rectangle is empty; moving it
    // to point 2 gives it a place again.
    lab.group = 1, lab.series = 1, lab.point = 3;
    int n = chart.addLabel();
    chart.setLabel(n, lab);
    EXPECT_TRUE(chart.labelRect(n).isEmpty());
    lab.point = 2;
    chart.setLabel(n, lab);
    EXPECT_FALSE(chart.labelRect(n).isEmpty());
}

TEST_F(ChartTest, AxisRangeStaysExactWhateverTheData) {
    chart.setData(1, 26, {-100, 100}, {-50, 500}); // a marker far outside
    chart.setData(1, 25, {0, 10}, {0, 10});
    chart.setDisplay(1, 25, SeriesDisplay::Hidden);
    chart.setAxisRange(ChartAxis::X, 0.5, 7.25);
    chart.setAxisRange(ChartAxis::Y, -0.01, 1.05);
    // A replot is where automatic scaling would widen the ranges to -100..100 or -50..500, so the
    // limits are read only after it.
    chart.replotNow();
    EXPECT_DOUBLE_EQ(chart.axisMin(ChartAxis::X), 0.5);
    EXPECT_DOUBLE_EQ(chart.axisMax(ChartAxis::X), 7.25);
    EXPECT_DOUBLE_EQ(chart.axisMin(ChartAxis::Y), -0.01);
    EXPECT_DOUBLE_EQ(chart.axisMax(ChartAxis::Y), 1.05);
    // The hidden y2 axis follows y.
    EXPECT_DOUBLE_EQ(chart.axisMin(ChartAxis::Y2), -0.01);
    EXPECT_DOUBLE_EQ(chart.axisMax(ChartAxis::Y2), 1.05);
    EXPECT_FALSE(chart.axisShown(ChartAxis::Y2));
    chart.setOrigin(ChartAxis::X, Origin::AtMinimum);
    EXPECT_DOUBLE_EQ(chart.originValue(ChartAxis::X), 0.5);
}

TEST_F(ChartTest, LegendShowsOnlyLabelledShownSeries) {
    // Label i belongs to series i of its group. With empty text the label exists but gives no
    // legend line.
    for (int i = 1; i <= 24; ++i) chart.addSeriesLabel(1, "");
    for (int j = 1; j <= 12; ++j) chart.addSeriesLabel(2, "");
    EXPECT_TRUE(chart.legendEntries().isEmpty());
    EXPECT_TRUE(chart.legendRect().isEmpty());

    chart.setSeriesLabel(1, 2, "c(A) ");
    chart.setSeriesLabel(1, 5, "c(B) ");
    chart.setSeriesLabel(2, 1, "P.1  c(A)");
    chart.setSeriesLabel(2, 2, "P.2  c(B)");
    chart.setData(1, 2, {0, 1}, {1, 0.5});
    chart.setData(1, 5, {0, 1}, {0, 0.5});
    chart.setData(2, 1, {0.5}, {0.7});
    // P.2 has no points: nothing for a legend line to stand for
    EXPECT_EQ(chart.legendEntries(), QStringList({"c(A) ", "c(B) ", "P.1  c(A)"}));
    chart.setDisplay(1, 5, SeriesDisplay::Hidden);
    chart.setSeriesLabel(1, 2, ""); // empty text removes the line
    EXPECT_EQ(chart.legendEntries(), QStringList({"P.1  c(A)"}));
    // Blank and hidden lines keep their slots, so the numbering of the other labels does not
    // shift.
    EXPECT_EQ(chart.seriesLabelCount(1), 24);

    LegendStyle l = chart.legend();
    l.location = QPoint(450, 80);
    chart.setLegend(l);
    QRect r = chart.legendRect();
    EXPECT_EQ(r.topLeft(), QPoint(450, 80));
    chart.replotNow();
    EXPECT_EQ(chart.hitTest(r.center()), RegionLegend);

    // A horizontal legend is wider than high.
    chart.setData(2, 2, {0.5}, {0.2});
    l.vertical = false;
    chart.setLegend(l);
    // Two entries remain, P.1 and P.2, and they now stand side by side.
    EXPECT_GT(chart.legendRect().width(), 2 * chart.legendRect().height());
    l.shown = false;
    chart.setLegend(l);
    EXPECT_TRUE(chart.legendRect().isEmpty());
    chart.removeAllSeriesLabels(2);
    EXPECT_EQ(chart.seriesLabelCount(2), 0);
}

// A legend with many long lines stays inside the chart and right of the
// y axis's numbers, wherever its place says it begins, whatever font the
// system gives: too tall or too wide for the chart, it is drawn smaller.
TEST_F(ChartTest, LongLegendStaysInsideTheChart) {
    struct Case {
        const char* what;
        bool vertical;
        double points;
        int lines;
    };
    // The second and third do not fit at their size with any font.
    for (const Case& c : {Case{"24 long lines", true, 10, 24}, Case{"tall font", true, 40, 12},
                          Case{"wide row", false, 20, 6}}) {
        SCOPED_TRACE(c.what);
        // The chart is shared by the three cases; without this, new labels would be appended after
        // the old ones and no longer match series 1 to 24.
        chart.removeAllSeriesLabels(1);
        for (int i = 1; i <= 24; ++i) {
            chart.addSeriesLabel(1, QString("Kurve %1 mit einer recht langen Beschriftung c(A) ").arg(i));
            chart.setData(1, i, {0, 1}, {0, 1});
            if (i > c.lines) chart.setPointCount(1, i, 0);
        }
        LegendStyle l = chart.legend();
        l.shown = true;
        l.vertical = c.vertical;
        l.font.setPointSizeF(c.points);
        // Only 200 pixels are left to the right of this place, so a long line must make the legend
        // move or shrink.
        l.location = QPoint(chart.width() - 200, chart.height() / 4);
        chart.setLegend(l);
        const QImage img = render();
        const QRect r = chart.legendRect();
        // QRect::right() is the last column inside the rectangle, hence width - 1 as the limit.
        EXPECT_LE(r.right(), chart.width() - 1);
        EXPECT_LE(r.bottom(), chart.height() - 1);
        EXPECT_GE(r.top(), 0);
        EXPECT_GT(r.left(), chart.plotRect().left());
        // Every line is drawn: the last one's text reaches into the legend's bottom (or right) part.
        int inked = 0;
        // The strip holding the last line: a legend 240 high with 24 lines gives the bottom 10
        // rows. The first 30 columns are skipped so that only text is counted; in a row, the last
        // sixth of the width is taken.
        const QRect last = c.vertical ? QRect(r.left() + 30, r.bottom() - r.height() / c.lines, r.width() - 30, r.height() / c.lines)
                                      : QRect(r.right() - r.width() / c.lines, r.top(), r.width() / c.lines, r.height());
        // The strip's outer pixels are left out so that an edge cannot pass for text. A grey limit
        // is used because small letters are blended and seldom reach the full text colour.
        for (int y = last.top() + 1; y < last.bottom(); ++y)
            for (int x = last.left() + 1; x < last.right(); ++x) inked += qGray(img.pixel(x, y)) < 160;
        EXPECT_GT(inked, 0);
        // When the variable is set, its value is the start of the file name and the line count is
        // added, as in _24.png; otherwise nothing is written.
        if (const char* keep = std::getenv("VELORAN_KEEP_LEGEND_PNG"))
            img.save(QString::fromLocal8Bit(keep) + "_" + QString::number(c.lines) + ".png");
    }
}

TEST_F(ChartTest, HitTestFindsEachRegion) {
    ChartText h;
    h.text = "Titel";
    h.location = QPoint(200, 2);
    chart.setHeader(h);
    ChartText f;
    f.text = "Fuss";
    f.location = QPoint(5, 370);
    chart.setFooter(f);
    chart.setChartArea(QRect(5, 16, 500, 350));
    // A margin of -1 is left to the chart to work out; only the top is fixed, so the plot begins
    // 30 pixels below the chart area's top at 16.
    chart.setPlotMargins(QMargins(-1, 30, -1, -1));
    chart.replotNow();
    QRect plot = chart.plotRect();
    EXPECT_EQ(plot.top(), 16 + 30);
    EXPECT_EQ(chart.hitTest(QPoint(203, 5)), RegionHeader);
    EXPECT_EQ(chart.hitTest(QPoint(8, 373)), RegionFooter);
    EXPECT_EQ(chart.hitTest(plot.center()), RegionPlotArea);
    // The chart area ends at x = 504 and y = 365, so this point is beyond it and away from both
    // texts.
    EXPECT_EQ(chart.hitTest(QPoint(590, 390)), RegionNone);
    EXPECT_EQ(chart.hitTest(QPoint(plot.left() - 3, plot.center().y())), RegionChartArea);
}

TEST_F(ChartTest, NearestPointSkipsHiddenSeriesAndMeasuresPixels) {
    chart.setData(1, 3, {2, 4}, {2, 4});
    chart.setData(1, 7, {2.05}, {2.05});
    chart.setData(2, 4, {8}, {8});
    QPointF p = chart.toPixel(4, 4);
    // The cursor is about 3 pixels right of and 4 below the second point of series 3.
    NearestPoint np = chart.nearestPoint(1, QPoint(int(p.x()) + 3, int(p.y()) + 4));
    EXPECT_EQ(np.series, 3);
    EXPECT_EQ(np.point, 2);
    // Distance runs from the cursor to the point's rounded pixel. With p at (100.7, 50.2) the
    // cursor is (103, 54) and the point (101, 50), giving hypot(2, 4), about 4.47.
    EXPECT_NEAR(np.distance, std::hypot(int(p.x()) + 3 - std::round(p.x()), int(p.y()) + 4 - std::round(p.y())), 1e-9);

    QPoint at2 = chart.toPixel(2.05, 2.05).toPoint();
    EXPECT_EQ(chart.nearestPoint(1, at2).series, 7);
    chart.setDisplay(1, 7, SeriesDisplay::Hidden);
    EXPECT_EQ(chart.nearestPoint(1, at2).series, 3);

    // The corner is far from the point at (8, 8), yet it is found: the search has no distance
    // limit.
    NearestPoint none = chart.nearestPoint(2, QPoint(0, 0));
    EXPECT_EQ(none.series, 4) << "groups are searched separately";
    chart.setPointCount(2, 4, 0);
    none = chart.nearestPoint(2, QPoint(0, 0));
    // Series 0 and point -1 mean that nothing was found; neither is a valid address.
    EXPECT_EQ(none.series, 0);
    EXPECT_EQ(none.point, -1);
}

TEST_F(ChartTest, SuspendedRepaintDrawsOnceWhenResumed) {
    // Replots still queued from the setup are worked off first, or they would be counted below.
    QApplication::processEvents();
    int before = chart.replotCount();
    chart.setRepaint(false);
    chart.setBatch(1, true);
    for (int s = 1; s <= 24; ++s) chart.setData(1, s, {0, 1, 2}, {1, 2, 3});
    // Ending the batch must not replot while repainting as a whole is off.
    chart.setBatch(1, false);
    chart.setAxisRange(ChartAxis::X, 0, 3);
    QApplication::processEvents();
    EXPECT_EQ(chart.replotCount(), before);
    chart.setRepaint(true);
    // Turning repaint on replots at once, before events run, and the 24 data changes and the new
    // range share that single replot. The later event loop finds nothing left to do.
    EXPECT_EQ(chart.replotCount(), before + 1);
    QApplication::processEvents();
    EXPECT_EQ(chart.replotCount(), before + 1);
}

TEST_F(ChartTest, StylesDrawSymbolsAndLabelsFollowTheirPoint) {
    SeriesStyle pts;
    // Without a line, the single point is drawn as its symbol alone, and a box of size 9 covers
    // the pixel at its centre.
    pts.pattern = LinePattern::None;
    pts.shape = SymbolShape::Box;
    pts.symbolSize = 9;
    pts.symbolColor = QColor(0, 160, 0);
    chart.setStyle(2, 1, pts);
    EXPECT_EQ(chart.style(2, 1), pts);
    chart.setData(2, 1, {3}, {3});
    QImage img = render();
    EXPECT_TRUE(isColour(img.pixel(floorPx(chart.toPixel(3, 3))), QColor(0, 160, 0)));

    int n = chart.addLabel();
    ChartLabel lab = chart.label(n);
    lab.text = "3";
    lab.shown = true;
    lab.attach = ChartLabel::Attach::DataIndex;
    lab.group = 2, lab.series = 1, lab.point = 1;
    chart.setLabel(n, lab);
    QRect before = chart.labelRect(n);
    // The label is not set again: being tied to the point's index, it moves right with x going
    // from 3 to 6.
    chart.setX(2, 1, 1, 6);
    chart.replotNow();
    EXPECT_GT(chart.labelRect(n).left(), before.left());
    lab.attach = ChartLabel::Attach::DataCoord;
    lab.x = 1, lab.y = 9;
    chart.setLabel(n, lab);
    QPointF a = chart.toPixel(1, 9);
    // The label's lower left corner sits 10 pixels right of and 10 above the rounded anchor:
    // (120.4, 80.6) gives (130, 71).
    EXPECT_EQ(chart.labelRect(n).bottomLeft(), QPoint(int(std::lround(a.x())) + 10, int(std::lround(a.y())) - 10));
}

// Header and footer break their lines at CR, CR LF or LF, measured and drawn;
// a framed one shows its frame.
TEST_F(ChartTest, HeaderBreaksLinesAtEachLineEndAndShowsItsFrame) {
    ChartText h = chart.header();
    h.text = "Kopf";
    const QSize one = chart.textSize(h);
    for (const char* twoLines : {"Kopf\rZeile", "Kopf\r\nZeile", "Kopf\nZeile"}) {
        h.text = twoLines;
        const QSize two = chart.textSize(h);
        EXPECT_GT(two.height(), one.height() + one.height() / 2) << twoLines;
        EXPECT_LT(two.height(), 3 * one.height()) << twoLines << ": CR LF is one break";
    }
    h.text = "Kopf\rZeile";
    h.location = QPoint(40, 20);
    h.framed = true;
    h.textColor = QColor(200, 0, 0);
    h.background = Qt::transparent;
    chart.setHeader(h);
    const QImage img = render();
    // The frame is drawn on the outermost pixels of this box, in the text colour.
    const QRect box(h.location, chart.textSize(h));
    EXPECT_TRUE(isColour(img.pixel(box.left(), box.center().y()), h.textColor)) << "left edge of the frame";
    EXPECT_TRUE(isColour(img.pixel(box.center().x(), box.bottom()), h.textColor)) << "bottom edge of the frame";
    // The second line is drawn below the first: text pixels in the lower half.
    bool lower = false;
    // The scan stays clear of the frame, which has the same colour as the text. Both loops stop at
    // the first hit, since the next pixel would overwrite the result.
    for (int y = box.center().y() + 1; y < box.bottom() - 1 && !lower; ++y)
        for (int x = box.left() + 2; x < box.right() - 1 && !lower; ++x) lower = isColour(img.pixel(x, y), h.textColor);
    EXPECT_TRUE(lower);
}

// The y title runs along its axis or lies horizontally above the plot area;
// the numbers of the y axis turn as well. The title reads back either way.
TEST_F(ChartTest, YTitleAndNumbersTurn) {
    chart.setPlotMargins(QMargins(-1, 30, -1, -1)); // room above the plot, as the chart window keeps
    // Long numbers make the left margin depend clearly on how they are turned.
    chart.setAxisRange(ChartAxis::Y, 0, 123456);
    chart.setAxisTitle(ChartAxis::Y, "Konzentration c / (mol/L)");
    EXPECT_TRUE(chart.axisTitleVertical(ChartAxis::Y)) << "a y title runs along the axis unless laid flat";
    // The image is not needed here, but the margins are current only after a replot.
    render();
    const int alongLeft = chart.currentPlotMargins().left();

    chart.setAxisTitleVertical(ChartAxis::Y, false);
    EXPECT_EQ(chart.axisTitle(ChartAxis::Y), "Konzentration c / (mol/L)");
    const QImage flat = render();
    EXPECT_LT(chart.currentPlotMargins().left(), alongLeft) << "no turned title beside the axis any more";
    // Drawn above the plot area, in the axis colour.
    const QRect plot = chart.plotRect();
    bool above = false;
    // Looks at up to 20 rows above the plot and leaves out the row touching it, where the black
    // plot edge could be mistaken for text. The lower bound of 0 keeps the scan inside the image.
    for (int y = std::max(0, plot.top() - 20); y < plot.top() - 1 && !above; ++y)
        for (int x = plot.left(); x < plot.left() + 100 && !above; ++x) above = isColour(flat.pixel(x, y), Qt::black);
    EXPECT_TRUE(above);

    // Measured with the title already flat, so the next comparison shows the effect of the numbers
    // alone.
    const int flatNumbers = chart.currentPlotMargins().left();
    chart.setAxisNumbersVertical(ChartAxis::Y, true);
    EXPECT_TRUE(chart.axisNumbersVertical(ChartAxis::Y));
    render();
    EXPECT_LT(chart.currentPlotMargins().left(), flatNumbers) << "turned numbers take less room beside the axis";
}
