// The chart's axis scaling: spacings of grid, ticks and numbers each of their
// own, the automatic step read back, logarithmic axes, crossing axes, and the
// placement of a printed chart.
#include "platform/ui/chart2d.h"
#include "support/ui/chart_layout.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace plat;

namespace {

// Checks how a chart turns axis ranges and spacing settings into grid lines, tick and number
// steps, pixel positions and saved records. GoogleTest builds a new fixture for each test, so
// every test starts from the same laid-out chart, x over 0..50 and y over 0..1, and a setting
// changed in one cannot reach the next. Some tests read results back through the chart's getters;
// others grab its picture and look at pixels, or edit a saved file and load it into a second
// chart.
class ChartScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::layOutLikeChartWindow(chart);
        chart.setAxisRange(ChartAxis::X, 0, 50);
        chart.setAxisRange(ChartAxis::Y, 0, 1);
        chart.replotNow();
    }
    Chart2D chart;
};

// Gaps between neighbours, one fewer than the values; an empty or single-value list gives an empty
// result, because the loop starts at 1.
std::vector<double> steps(const std::vector<double>& v) {
    std::vector<double> d;
    for (size_t i = 1; i < v.size(); ++i) d.push_back(v[i] - v[i - 1]);
    return d;
}

TEST_F(ChartScaleTest, AutomaticStepsAreReadBackAndFollowTheRange) {
    EXPECT_EQ(chart.automaticStep(ChartAxis::X), 10);
    EXPECT_EQ(chart.currentGridStep(ChartAxis::X), 10);
    EXPECT_EQ(chart.currentNumberStep(ChartAxis::Y), 0.2);
    EXPECT_EQ(chart.gridLines(ChartAxis::X), (std::vector<double>{0, 10, 20, 30, 40, 50}));
    // No replotNow() follows the new range, so the step read next must already fit it: 0..5 gives
    // 1 where 0..50 gave 10.
    chart.setAxisRange(ChartAxis::X, 0, 5);
    EXPECT_EQ(chart.currentTickStep(ChartAxis::X), 1);
}

TEST_F(ChartScaleTest, GridTicksAndNumbersHaveSpacingsOfTheirOwn) {
    chart.setGridStep(ChartAxis::X, 2.5);
    chart.setTickStep(ChartAxis::X, 5);
    chart.setNumberStep(ChartAxis::X, 25);
    chart.replotNow();
    const std::vector<double> grid = chart.gridLines(ChartAxis::X);
    // 50 / 2.5 is 20 gaps, hence 21 lines counting both ends.
    ASSERT_EQ(grid.size(), 21u);
    for (double d : steps(grid)) EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_EQ(chart.currentTickStep(ChartAxis::X), 5);
    EXPECT_EQ(chart.currentNumberStep(ChartAxis::X), 25);
    EXPECT_EQ(chart.currentGridStep(ChartAxis::Y), 0.2) << "the other axis stays automatic";
    // A grid of 0.1 on 0..1 hits 0.3 and 0.7 exactly, as k * step, not as sums.
    chart.setGridStep(ChartAxis::Y, 0.1);
    const std::vector<double> y = chart.gridLines(ChartAxis::Y);
    ASSERT_EQ(y.size(), 11u);
    EXPECT_EQ(y[3], 3 * 0.1);
    // Adding 0.1 ten times in doubles ends at 0.9999999999999999, while 10 * 0.1 is exactly 1.0,
    // so this exact comparison catches a running sum.
    EXPECT_EQ(y.back(), 1.0);
}

// Whatever a spacing box held, the chart draws a bounded number of lines.
TEST_F(ChartScaleTest, UnusableSpacingsFallBackToTheChartsChoice) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The last two are positive and finite but far too fine: 1e-9 would ask for about 5e10 lines
    // on 0..50, and 1e-300 for a count that fits no integer type.
    for (double bad : {0.0, -2.0, nan, inf, 1e-300, 1e-9}) {
        SCOPED_TRACE(bad);
        chart.setGridStep(ChartAxis::X, bad);
        chart.setTickStep(ChartAxis::X, bad);
        chart.setNumberStep(ChartAxis::X, bad);
        chart.replotNow();
        EXPECT_EQ(chart.currentGridStep(ChartAxis::X), 10);
        EXPECT_EQ(chart.currentTickStep(ChartAxis::X), 10);
        EXPECT_LE(int(chart.gridLines(ChartAxis::X).size()), Chart2D::kMaxAxisLines);
        EXPECT_FALSE(chart.grab().isNull());
    }
    chart.setGridStep(ChartAxis::X, 0.05); // 1001 lines: one too many
    EXPECT_EQ(chart.currentGridStep(ChartAxis::X), 10);
    // 50 / 0.25 gives 201 lines, within the limit, so it is taken as set; the step refused just
    // before leaves no lasting fallback.
    chart.setGridStep(ChartAxis::X, 0.25);
    EXPECT_EQ(chart.currentGridStep(ChartAxis::X), 0.25);
}

TEST_F(ChartScaleTest, LogarithmicAxesDrawDecades) {
    // The range is made positive before the axis turns logarithmic, since the fixture's lower end
    // of 0 has no logarithm.
    chart.setAxisRange(ChartAxis::Y, 0.01, 1000);
    chart.setLogarithmic(ChartAxis::Y, true);
    chart.replotNow();
    EXPECT_TRUE(chart.logarithmic(ChartAxis::Y));
    EXPECT_FALSE(chart.logarithmic(ChartAxis::Y2));
    EXPECT_EQ(chart.gridLines(ChartAxis::Y), (std::vector<double>{0.01, 0.1, 1, 10, 100, 1000}));
    EXPECT_EQ(chart.currentGridStep(ChartAxis::Y), 1) << "one decade";
    // Equal decades lie equally far apart.
    const double a = chart.toPixel(0, 0.1).y(), b = chart.toPixel(0, 1).y(), c = chart.toPixel(0, 10).y();
    EXPECT_NEAR(a - b, b - c, 1.0);
    chart.setLogarithmic(ChartAxis::Y, false);
    // Back on a linear axis, 500 lies almost midway between 0.01 and 1000; on the logarithmic one
    // it would stand about 94% of the way up.
    EXPECT_NEAR(chart.toPixel(0, 500).y(), (chart.toPixel(0, 0.01).y() + chart.toPixel(0, 1000).y()) / 2, 1.0);
}

TEST_F(ChartScaleTest, AnAxisCrossingAtZeroIsDrawnThere) {
    chart.setAxisRange(ChartAxis::Y, -1, 1);
    // With the grid off, no grid line can cover the pixels probed for the axis colour.
    chart.setGridShown(ChartAxis::X, false);
    chart.setGridShown(ChartAxis::Y, false);
    chart.setAxisColor(QColor(255, 0, 0));
    chart.setPlotBackground(Qt::white);
    const QPoint mid = chart.toPixel(25, 0).toPoint();
    // Grabs the chart anew on each call, so a probe sees the settings made just before it; the
    // colour must match exactly.
    auto redAt = [&](QPoint p) { return QColor(chart.grab().toImage().pixel(p)) == QColor(255, 0, 0); };
    EXPECT_FALSE(redAt(mid)) << "at the minimum the x axis stands at the bottom";
    chart.setOrigin(ChartAxis::Y, Origin::AtZero);
    EXPECT_EQ(chart.originValue(ChartAxis::Y), 0);
    EXPECT_TRUE(redAt(mid));
    chart.setOrigin(ChartAxis::Y, Origin::AtValue);
    chart.setOriginValue(ChartAxis::Y, 0.5);
    EXPECT_FALSE(redAt(mid));
    EXPECT_TRUE(redAt(chart.toPixel(25, 0.5).toPoint()));
    // A crossing outside the range stays on the plot's edge.
    chart.setOriginValue(ChartAxis::Y, 7);
    // 7 lies above the range -1..1, so the edge meant is the top one, at y = 1.
    EXPECT_TRUE(redAt(chart.toPixel(25, 1).toPoint() + QPoint(0, 0)));
}

TEST_F(ChartScaleTest, NumbersAtTheAxisOrAtTheMaximumMoveOffTheBottomEdge) {
    chart.setAxisRange(ChartAxis::Y, -1, 1);
    chart.setOrigin(ChartAxis::Y, Origin::AtZero);
    const QRect r = chart.plotRect();
    // Strips 14 pixels high that start 4 pixels outside the plot, to catch the numbers without the
    // frame line.
    const QRect below(r.left(), r.bottom() + 4, r.width(), 14), above(r.left(), r.top() - 18, r.width(), 14);
    // Counts the dark pixels (grey below 128) of an area in a fresh picture of the chart.
    auto inked = [&](const QRect& area) {
        const QImage img = chart.grab().toImage();
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(img.pixel(x, y)) < 128) ++n;
        return n;
    };
    const int numbersBelow = inked(below);
    EXPECT_GT(numbersBelow, 20);
    chart.setNumberPlacement(ChartAxis::X, NumbersAtMaximum);
    EXPECT_LT(inked(below), numbersBelow / 4);
    EXPECT_GT(inked(above), 20);
    chart.setNumberPlacement(ChartAxis::X, NumbersAtAxis);
    const QPoint zero = chart.toPixel(25, 0).toPoint();
    // The same kind of strip, now just under the pixel row of y = 0, where the x axis crosses.
    EXPECT_GT(inked(QRect(r.left(), zero.y() + 4, r.width(), 14)), 20);
}

TEST_F(ChartScaleTest, FirstVersionChartFilesTakeTheTickSpacingForAll) {
    QTemporaryDir dir;
    chart.setTickSpacing(ChartAxis::X, 12.5);
    ASSERT_TRUE(chart.saveFile(dir.filePath("v2.oc2")));
    QFile f(dir.filePath("v2.oc2"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // The same chart as the first version wrote it: no scale records.
    bytes.replace("VeloranChart 3", "VeloranChart 1");
    QList<QByteArray> lines = bytes.split('\n');
    // Without these records the file holds only the tick spacing, so the grid and number steps of
    // 12.5 checked below must come from it.
    lines.removeIf([](const QByteArray& l) { return l.startsWith("scale "); });
    QFile v1(dir.filePath("v1.oc2"));
    ASSERT_TRUE(v1.open(QIODevice::WriteOnly));
    v1.write(lines.join('\n'));
    // Closing flushes QFile's buffer, so that loadFile() finds the whole file at that path.
    v1.close();
    Chart2D copy;
    QString error;
    ASSERT_TRUE(copy.loadFile(dir.filePath("v1.oc2"), &error)) << error.toStdString();
    EXPECT_EQ(copy.tickSpacing(ChartAxis::X), 12.5);
    EXPECT_EQ(copy.gridStep(ChartAxis::X), 12.5);
    EXPECT_EQ(copy.numberStep(ChartAxis::X), 12.5);
    EXPECT_FALSE(copy.logarithmic(ChartAxis::Y));
}

TEST_F(ChartScaleTest, SecondVersionChartFilesWriteTheNumbersAcross) {
    QTemporaryDir dir;
    chart.setAxisNumbersVertical(ChartAxis::Y, true);
    ASSERT_TRUE(chart.saveFile(dir.filePath("v3.oc2")));
    QFile f(dir.filePath("v3.oc2"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = f.readAll().split('\n');
    f.close();
    // The same chart as the second version wrote it: no numbers flag on the scale records.
    lines[0].replace("VeloranChart 3", "VeloranChart 2");
    // Taken by reference to edit the list itself: cutting two bytes from the last space removes
    // that space and the one-digit flag after it.
    for (QByteArray& l : lines)
        if (l.startsWith("scale ")) l.remove(l.lastIndexOf(' '), 2);
    QFile v2(dir.filePath("v2.oc2"));
    ASSERT_TRUE(v2.open(QIODevice::WriteOnly));
    v2.write(lines.join('\n'));
    v2.close();
    Chart2D copy;
    // Set to true beforehand, so that false after loading shows the load reset it, not that a new
    // chart starts that way.
    copy.setAxisNumbersVertical(ChartAxis::Y, true);
    QString error;
    ASSERT_TRUE(copy.loadFile(dir.filePath("v2.oc2"), &error)) << error.toStdString();
    EXPECT_FALSE(copy.axisNumbersVertical(ChartAxis::Y));
}

// The page as the printer sees it: the chart fills the given place.
TEST_F(ChartScaleTest, APrintedChartFillsItsPlaceOnThePage) {
    // Plot and surround share one colour that is not the page's white, so the chart's whole area
    // can be told from the paper.
    chart.setPlotBackground(QColor(0, 0, 255));
    chart.setChartBackground(QColor(0, 0, 255));
    QImage page(600, 850, QImage::Format_RGB32);
    page.fill(Qt::white);
    ASSERT_TRUE(chart.printOn(page, PictureVector, 0, 120, 100, 300, 200));
    // Grows to the bounding box of all pixels that are no longer white, so ink outside the given
    // place would widen it.
    QRect inked;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255)) inked |= QRect(x, y, 1, 1);
    EXPECT_EQ(inked, QRect(120, 100, 300, 200));
    page.fill(Qt::white);
    // The height of 1 passed here does not bind: the width is given and the height follows the
    // chart's proportions. A 600 by 400 chart would come out 200 high, and the last check would
    // probe row 198, just inside its lower edge.
    ASSERT_TRUE(chart.printOn(page, PictureBitmap, PrintGivenWidth, 0, 0, 300, 1));
    EXPECT_EQ(QColor(page.pixel(299, 0)), QColor(0, 0, 255));
    // A width of 300 from column 0 covers columns 0 to 299, so column 300 is the first left white.
    EXPECT_EQ(QColor(page.pixel(300, 0)), QColor(Qt::white));
    EXPECT_EQ(QColor(page.pixel(0, int(300.0 * chart.height() / chart.width()) - 2)), QColor(0, 0, 255));
}

} // namespace
