// Charts of tens of thousands of points: on the screen the chart draws only the
// points that change its pixels. Each drawing here is compared with the same
// chart drawn with every point; a pixel may differ only where rounding moves an
// edge by a pixel (its colour stands within one pixel of it in the other
// drawing), never where a line or a symbol is missing or added.
#include "platform/ui/chart2d.h"
#include "platform/ui/chart2d_screen.h"
#include "support/ui/chart_layout.h"
#include "support/ui/timeless_pdf.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <vector>

using namespace plat;

// Every thread this test program starts, counted on its way to the system's
// pthread_create (AddressSanitizer keeps that call to itself: not counted there).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kThreadsCounted = false;
static std::atomic<int> threadsStarted{0};
#else
constexpr bool kThreadsCounted = true;
static std::atomic<int> threadsStarted{0};
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*run)(void*), void* arg) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    threadsStarted.fetch_add(1);
    return create(thread, attr, run, arg);
}
#endif

namespace {

/** Whether `colour` is found in `image` within one pixel of (x, y). */
bool nearby(const QImage& image, int x, int y, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int u = x + dx, v = y + dy;
            if (u >= 0 && v >= 0 && u < image.width() && v < image.height() && image.pixel(u, v) == colour) return true;
        }
    return false;
}

/** The pixels of `a` whose colour `b` has not within one pixel and that start
 *  a square of 2 x 2 or a run of three such pixels (across or down), with the
 *  first one's place. Where symbols overlap, an edge moved by rounding can leave
 *  a pixel or two of a colour not found next to them; a missing or added line
 *  or symbol leaves a run or a patch of them. */
int unmatched(const QImage& a, const QImage& b, QPoint* first) {
    const int w = a.width(), h = a.height();
    std::vector<char> alone(std::size_t(w) * std::size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alone[std::size_t(y) * std::size_t(w) + std::size_t(x)] = la[x] != lb[x] && !nearby(b, x, y, la[x]);
    }
    auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && alone[std::size_t(y) * std::size_t(w) + std::size_t(x)]; };
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y) && ((at(x + 1, y) && at(x, y + 1) && at(x + 1, y + 1)) || (at(x + 1, y) && at(x + 2, y)) ||
                             (at(x, y + 1) && at(x, y + 2))))
                if (count++ == 0) *first = QPoint(x, y);
    return count;
}

struct LargeChart {
    const char* what;
    std::function<void(Chart2D&, std::mt19937&)> fill;
};

void series(Chart2D& chart, int g, int s, const std::vector<double>& xs, const std::vector<double>& ys, SeriesStyle st) {
    chart.setStyle(g, s, st);
    chart.setData(g, s, xs, ys);
    chart.setDisplay(g, s, SeriesDisplay::Shown);
}

/** `n` points with x rising through the plot and y at random: dozens to each pixel column. */
void scattered(int n, std::mt19937& rng, std::vector<double>& xs, std::vector<double>& ys) {
    std::uniform_real_distribution<double> unit(0, 1);
    xs.resize(std::size_t(n));
    ys.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        xs[std::size_t(i)] = 10.0 * (i + 0.5 * unit(rng)) / n;
        ys[std::size_t(i)] = 0.3 + 9.4 * unit(rng);
    }
}

SeriesStyle lineStyle(QColor c, int width) {
    SeriesStyle st;
    st.lineColor = c;
    st.lineWidth = width;
    return st;
}

SeriesStyle symbolStyle(SymbolShape shape, int size, QColor c) {
    SeriesStyle st;
    st.pattern = LinePattern::None;
    st.shape = shape;
    st.symbolSize = size;
    st.symbolColor = c;
    return st;
}

const LargeChart kCharts[] = {
    {"a curve of 32,768 points at random heights, thin and wide",
     [](Chart2D& chart, std::mt19937& rng) {
         std::vector<double> xs, ys;
         scattered(32768, rng, xs, ys);
         series(chart, 1, 1, xs, ys, lineStyle(Qt::blue, 1));
         scattered(3000, rng, xs, ys);
         series(chart, 1, 2, xs, ys, lineStyle(Qt::red, 3));
     }},
    {"smooth curves with gaps, and one running back and forth (a loop)",
     [](Chart2D& chart, std::mt19937&) {
         std::vector<double> xs(30000), ys(30000), cx(30000), cy(30000);
         for (int i = 0; i < 30000; ++i) {
             xs[std::size_t(i)] = 10.0 * i / 29999;
             ys[std::size_t(i)] = i % 5000 < 50 ? kChartHole : 5 + 4 * std::sin(xs[std::size_t(i)] * 3) * std::exp(-0.1 * xs[std::size_t(i)]);
             const double t = 40 * M_PI * i / 29999;
             cx[std::size_t(i)] = 5 + 3 * std::cos(t) + 0.5 * std::cos(7.3 * t);
             cy[std::size_t(i)] = 5 + 3 * std::sin(1.01 * t);
         }
         series(chart, 1, 3, xs, ys, lineStyle(Qt::darkGreen, 2));
         series(chart, 1, 4, cx, cy, lineStyle(Qt::black, 1));
     }},
    {"point sets of every kind of symbol, some sizes, one colour seen through",
     [](Chart2D& chart, std::mt19937& rng) {
         const struct {
             SymbolShape shape;
             int size;
             QColor colour;
         } sets[] = {{SymbolShape::Dot, 5, Qt::red},          {SymbolShape::Box, 7, Qt::blue},
                     {SymbolShape::Cross, 9, Qt::black},      {SymbolShape::Circle, 6, Qt::darkGreen},
                     {SymbolShape::Star, 11, Qt::magenta},    {SymbolShape::OpenTriangle, 8, Qt::darkCyan},
                     {SymbolShape::InvertedTriangle, 4, Qt::darkYellow},
                     {SymbolShape::OpenDiamond, 10, QColor(0, 0, 255, 110)},
                     {SymbolShape::Dot, 1, Qt::darkRed}};
         int s = 1;
         for (const auto& set : sets) {
             std::vector<double> xs, ys;
             scattered(3000, rng, xs, ys);
             series(chart, 2, s++, xs, ys, symbolStyle(set.shape, set.size, set.colour));
         }
     }},
    {"symbols on a line, and symbols on top of each other",
     [](Chart2D& chart, std::mt19937& rng) {
         std::vector<double> xs, ys;
         scattered(25000, rng, xs, ys);
         SeriesStyle st = symbolStyle(SymbolShape::Box, 5, Qt::blue);
         st.lineColor = Qt::gray;
         series(chart, 2, 1, xs, ys, st);
         std::vector<double> same(4000, 5.0), rising(4000);
         for (int i = 0; i < 4000; ++i) rising[std::size_t(i)] = 2 + i * 1e-4;
         series(chart, 2, 2, rising, same, symbolStyle(SymbolShape::Dot, 9, Qt::red));
     }},
};

/** The chart drawn the fast way, then with every point. */
struct Drawings {
    QImage fast, every;
};

Drawings drawnBothWays(Chart2D& chart) {
    chart.replotNow();
    Drawings d;
    d.fast = chart.grab().toImage();
    chart.setEveryPointOnScreen(true);
    chart.replotNow();
    d.every = chart.grab().toImage();
    return d;
}

/** The chart drawn the fast way, then with every point: the two agree up to
 *  edges that rounding moves. */
void expectDrawnAsWithEveryPoint(Chart2D& chart) {
    const auto [fast, every] = drawnBothWays(chart);
    ASSERT_EQ(fast.size(), every.size());
    // Something is drawn at all: the plot is not left blank in either.
    ASSERT_NE(every, QImage(every.size(), every.format()));
    QPoint where;
    // Symbols drawn by the ten thousand over each other: a few such spots
    // where their edges cross; a missing set or curve leaves thousands.
    const int spots = fast.width() * fast.height() / 2000;
    EXPECT_LE(unmatched(fast, every, &where), spots) << "fast drawing, first at " << where.x() << "," << where.y();
    EXPECT_LE(unmatched(every, fast, &where), spots) << "every point, first at " << where.x() << "," << where.y();
}

/** A change of the chart, named for the failure's report. */
struct Step {
    const char* what;
    std::function<void()> change;
};

/** After each step in turn, the fast drawing agrees with that of every point. */
void expectEachDrawnAsWithEveryPoint(Chart2D& chart, std::initializer_list<Step> steps) {
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        chart.setEveryPointOnScreen(false);
        step.change();
        expectDrawnAsWithEveryPoint(chart);
    }
}

} // namespace

// Drawn the fast way and with every point, at the chart window's size and at
// a larger one (only the symbols, the slowest to draw with every point): the
// two drawings agree up to edges that rounding moves.
// (Leaving out one set of symbols in the fast drawing fails this test.)
TEST(ChartScreenTest, LargeChartsLookAsDrawnWithEveryPoint) {
    for (const LargeChart& c : kCharts) {
        const bool symbolSets = &c == &kCharts[2];
        for (const QSize size : {QSize(600, 400), QSize(1000, 700)}) {
            if (size.width() > 600 && !symbolSets) continue;
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(size.width());
            Chart2D chart;
            testing_support::layOutLikeChartWindow(chart);
            chart.resize(size);
            std::mt19937 rng(7);
            c.fill(chart, rng);
            expectDrawnAsWithEveryPoint(chart);
        }
    }
}

// The symbols copied at a redraw are those of the set's look now: after a
// resize, and after the set takes another colour, shape or size (also one far
// larger than the chart), the fast drawing agrees with the one of every point.
// (Symbols kept from the first look fail this test.)
TEST(ChartScreenTest, RedrawsAfterAResizeOrANewLookLookAsDrawnWithEveryPoint) {
    Chart2D chart;
    testing_support::layOutLikeChartWindow(chart);
    std::mt19937 rng(3);
    std::vector<double> xs, ys;
    scattered(4000, rng, xs, ys);
    series(chart, 2, 1, xs, ys, symbolStyle(SymbolShape::Dot, 5, Qt::red));
    chart.replotNow();
    expectEachDrawnAsWithEveryPoint(chart, {
        {"resized", [&] { chart.resize(650, 430); }},
        {"another colour", [&] { chart.setStyle(2, 1, symbolStyle(SymbolShape::Dot, 5, Qt::blue)); }},
        {"another shape", [&] { chart.setStyle(2, 1, symbolStyle(SymbolShape::OpenDiamond, 5, Qt::blue)); }},
        {"another size", [&] { chart.setStyle(2, 1, symbolStyle(SymbolShape::OpenDiamond, 9, Qt::blue)); }},
        {"a size a chart file may ask for", [&] { chart.setStyle(2, 1, symbolStyle(SymbolShape::OpenDiamond, 600, Qt::blue)); }},
    });
}

// Curves of many points are worked out side by side before each redraw: what
// each draws is its own line at the axes and size of that redraw, after a
// resize, new points and a new range.
// (Lines kept from an earlier redraw fail this test.)
TEST(ChartScreenTest, CurvesWorkedOutSideBySideFollowEachResizeNewPointsAndRange) {
    Chart2D chart;
    testing_support::layOutLikeChartWindow(chart);
    std::mt19937 rng(5);
    const QColor colours[] = {Qt::red, Qt::blue, Qt::darkGreen};
    for (int s = 1; s <= 3; ++s) {
        std::vector<double> xs, ys;
        scattered(6000, rng, xs, ys);
        series(chart, 1, s, xs, ys, lineStyle(colours[s - 1], 1));
    }
    chart.replotNow();
    expectEachDrawnAsWithEveryPoint(chart, {
        {"resized", [&] { chart.resize(650, 430); }},
        {"new points",
         [&] {
             std::vector<double> xs, ys;
             scattered(9000, rng, xs, ys);
             for (double& y : ys) y = 0.5 + 0.3 * y;
             chart.setData(1, 2, xs, ys);
         }},
        {"another range", [&] { chart.setAxisRange(ChartAxis::X, 2, 7); }},
    });
}

// The curves worked out side by side are worked out by threads kept from one
// redraw to the next: after the first, redraws and resizes start no thread
// (a thread started inside a redraw waits for a busy core to start).
// (Threads started and joined in each redraw fail this test.)
TEST(ChartScreenTest, RedrawsStartNoThread) {
    if (!kThreadsCounted) GTEST_SKIP() << "threads are not counted under AddressSanitizer";
    Chart2D chart;
    testing_support::layOutLikeChartWindow(chart);
    std::mt19937 rng(11);
    for (int s = 1; s <= 4; ++s) {
        std::vector<double> xs, ys;
        scattered(6000, rng, xs, ys);
        series(chart, 1, s, xs, ys, lineStyle(Qt::blue, s));
    }
    chart.replotNow();
    const int before = threadsStarted.load();
    for (int i = 0; i < 5; ++i) {
        chart.resize(600 + 10 * (i % 2), 400);
        chart.replotNow();
        chart.setAxisRange(ChartAxis::X, 0, 10 - i);
        chart.replotNow();
    }
    EXPECT_EQ(threadsStarted.load(), before);
}

namespace {

void randomWalk(int n, std::mt19937& rng, std::vector<double>& xs, std::vector<double>& ys);

/** The pixels of a colour in an image, as a picture of their own (white elsewhere). */
QImage pixelsOf(const QImage& image, QRgb colour) {
    QImage only(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) only.setPixel(x, y, image.pixel(x, y) == colour ? colour : qRgb(255, 255, 255));
    return only;
}

/** Runs the event loop until the chart has drawn everything it waits for. */
bool settle(Chart2D& chart) {
    for (int i = 0; i < 10000 && chart.replotPending(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return !chart.replotPending();
}

/** The threads beside the event loop held for the life of the object. */
struct HeldWork {
    HeldWork() { holdScreenWork(true); }
    ~HeldWork() { holdScreenWork(false); }
};

} // namespace

// A redraw from the event loop (a resize, a new range, new points) does not
// wait for the lines of the curves of many points: it draws those finished
// last, and once the new ones are worked out the chart draws again, ending at
// exactly the picture a redraw that waits draws, whatever came in between.
// (A redraw that waits, or one that never comes back for the new lines, fails.)
TEST(ChartScreenTest, RedrawsFromTheEventLoopShowTheLastFinishedLinesThenTheNewOnes) {
    Chart2D chart;
    testing_support::layOutLikeChartWindow(chart);
    std::mt19937 rng(21);
    std::vector<double> xs, ys;
    randomWalk(20000, rng, xs, ys);
    series(chart, 1, 1, xs, ys, lineStyle(Qt::blue, 1));
    scattered(6000, rng, xs, ys);
    series(chart, 2, 1, xs, ys, symbolStyle(SymbolShape::Box, 5, Qt::red));
    chart.show(); // a hidden chart gets its resizes only when shown
    chart.replotNow();
    ASSERT_TRUE(settle(chart));
    const QImage before = chart.grab().toImage();

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"another range", [&] { chart.setAxisRange(ChartAxis::X, 1, 9); }},
        {"new points", [&] { randomWalk(20000, rng, xs, ys); chart.setData(1, 1, xs, ys); }},
        {"three resizes", [&] {
             for (int grow : {20, 40, 60}) {
                 chart.resize(chart.size() + QSize(grow, grow / 2));
                 QCoreApplication::processEvents();
             }
         }},
    };
    QImage shown = before;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        const QRect inner = chart.plotRect().adjusted(10, 10, -10, -10); // within the tick marks
        {
            HeldWork held;
            c.change();
            QCoreApplication::processEvents(); // the queued redraw
            EXPECT_TRUE(chart.replotPending()) << "the new lines are still on their way";
            // The last finished lines and symbols, where they were drawn, within
            // the plot as it was (a larger chart moves the frame and the ticks over them).
            const QImage meanwhile = chart.grab().toImage().copy(inner), then = shown.copy(inner);
            EXPECT_EQ(pixelsOf(meanwhile, qRgb(0, 0, 255)), pixelsOf(then, qRgb(0, 0, 255)));
            EXPECT_EQ(pixelsOf(meanwhile, qRgb(255, 0, 0)), pixelsOf(then, qRgb(255, 0, 0)));
        }
        ASSERT_TRUE(settle(chart));
        shown = chart.grab().toImage();
        chart.replotNow();
        EXPECT_EQ(shown, chart.grab().toImage()) << "the new lines drawn once they are there";
        EXPECT_NE(pixelsOf(shown, qRgb(0, 0, 255)), pixelsOf(before, qRgb(0, 0, 255)));
    }
}

// A chart closed while the lines of its next redraw are worked out: the work
// ends without touching it, and other charts draw on.
// (A hand-back to the closed chart's curves crashes here.)
TEST(ChartScreenTest, AChartGoneWhileItsLinesAreWorkedOutIsLeftAlone) {
    auto gone = std::make_unique<Chart2D>();
    Chart2D stays;
    std::mt19937 rng(8);
    for (Chart2D* chart : {gone.get(), &stays}) {
        testing_support::layOutLikeChartWindow(*chart);
        chart->show();
        std::vector<double> xs, ys;
        randomWalk(20000, rng, xs, ys);
        series(*chart, 1, 1, xs, ys, lineStyle(Qt::blue, 1));
        chart->replotNow();
    }
    {
        HeldWork held;
        gone->setAxisRange(ChartAxis::X, 2, 8);
        stays.setAxisRange(ChartAxis::X, 2, 8);
        QCoreApplication::processEvents(); // both redraw and hand their lines to the workers
        ASSERT_TRUE(gone->replotPending());
        gone.reset();
    }
    ASSERT_TRUE(settle(stays));
    const QImage shown = stays.grab().toImage();
    stays.replotNow();
    EXPECT_EQ(shown, stays.grab().toImage());
}

namespace {

/** A random walk of `n` steps, scaled into the plot (x 0.2 .. 9.8, y 0.5 .. 9.5). */
void randomWalk(int n, std::mt19937& rng, std::vector<double>& xs, std::vector<double>& ys) {
    std::normal_distribution<double> step(0, 1);
    xs.resize(std::size_t(n));
    ys.resize(std::size_t(n));
    double y = 0;
    for (int i = 0; i < n; ++i) {
        xs[std::size_t(i)] = 0.2 + 9.6 * i / (n - 1);
        ys[std::size_t(i)] = y += step(rng);
    }
    const auto [lo, hi] = std::minmax_element(ys.begin(), ys.end());
    const double bottom = *lo, span = std::max(*hi - *lo, 1e-300);
    for (double& v : ys) v = 0.5 + 9.0 * (v - bottom) / span;
}

/** A dense line of the chart: what it is, how it is drawn, which series. */
struct DenseLine {
    std::string what;
    int group, width;
    std::function<void(std::vector<double>&, std::vector<double>&)> points;
};

std::vector<DenseLine> denseLines() {
    std::vector<DenseLine> lines;
    // random walks, as curves and as point sets drawn as lines, at each width
    for (int seed = 1; seed <= 20; ++seed) {
        const int group = seed % 2 ? 1 : 2, width = 1 + seed % 3;
        lines.push_back({"random walk " + std::to_string(seed), group, width, [seed](auto& xs, auto& ys) {
                             std::mt19937 rng{unsigned(seed)};
                             randomWalk(32768, rng, xs, ys);
                         }});
    }
    // steep curves: nearly upright lines across many pixels, in every column
    // or at one place, and a sawtooth that falls back at each tooth
    auto curve = [](double (*f)(double)) {
        return [f](std::vector<double>& xs, std::vector<double>& ys) {
            xs.resize(32768);
            ys.resize(32768);
            for (std::size_t i = 0; i < xs.size(); ++i) {
                xs[i] = 0.2 + 9.6 * double(i) / 32767;
                ys[i] = f(xs[i]);
            }
        };
    };
    for (int width : {1, 3}) {
        lines.push_back({"sine of 700 periods", 1 + width % 2, width, curve([](double x) { return 5 + 4.5 * std::sin(440 * x); })});
        lines.push_back({"step", 1, width, curve([](double x) { return 5 + 4.4 * std::tanh((x - 5.03) * 300); })});
        lines.push_back({"exponential rise", 2, width, curve([](double x) { return 0.5 + 9 * std::exp((x - 9.8) * 9); })});
        lines.push_back({"sawtooth", 1, width, curve([](double x) { return 0.5 + 9 * (x * 37 - std::floor(x * 37)); })});
    }
    return lines;
}

/** Pixels of `colour` in `every` that `fast` has not (missing), and the other way round (added). */
struct Lit {
    int missing = 0, added = 0;
    QPoint firstMissing, firstAdded;
};

Lit compareLit(const QImage& fast, const QImage& every, QRgb colour) {
    Lit lit;
    for (int y = 0; y < every.height(); ++y)
        for (int x = 0; x < every.width(); ++x) {
            const bool inEvery = every.pixel(x, y) == colour, inFast = fast.pixel(x, y) == colour;
            if (inEvery && !inFast && lit.missing++ == 0) lit.firstMissing = QPoint(x, y);
            if (inFast && !inEvery && lit.added++ == 0) lit.firstAdded = QPoint(x, y);
        }
    return lit;
}

} // namespace

// A dense line (32,768 points, dozens to each pixel column: random walks,
// steep curves, point sets drawn as lines) drawn the fast way lights exactly
// the pixels that the drawing with every point lights, at every width, alone
// and beside another such line (then both are worked out side by side).
// (Points kept by the column in which they lie rather than the one in which
// the screen draws them leave gaps and add pixels.)
TEST(ChartScreenTest, DenseLinesLightThePixelsOfTheDrawingWithEveryPoint) {
    const std::vector<DenseLine> lines = denseLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (bool beside : {false, true}) {
            if (beside && (i % 4 != 0 || i >= 20)) continue; // a steep curve covers the other line
            const DenseLine& line = lines[i];
            SCOPED_TRACE(line.what + ", width " + std::to_string(line.width) + (line.group == 1 ? ", curve" : ", point set") +
                         (beside ? ", beside another" : ""));
            Chart2D chart;
            testing_support::layOutLikeChartWindow(chart);
            std::vector<double> xs, ys;
            line.points(xs, ys);
            series(chart, line.group, 1, xs, ys, lineStyle(Qt::blue, line.width));
            if (beside) {
                std::mt19937 rng(99);
                randomWalk(20000, rng, xs, ys);
                series(chart, 1, 2, xs, ys, lineStyle(Qt::red, 1));
            }
            const auto [fast, every] = drawnBothWays(chart);
            ASSERT_EQ(fast.size(), every.size());
            for (QColor colour : {QColor(Qt::blue), QColor(Qt::red)}) {
                if (colour == Qt::red && !beside) continue;
                const Lit lit = compareLit(fast, every, colour.rgb());
                // drawn at all (the other line may lie mostly below a dense one)
                ASSERT_GT(compareLit(QImage(every.size(), every.format()), every, colour.rgb()).missing, 10);
                EXPECT_EQ(lit.missing, 0) << colour.name().toStdString() << " missing first at " << lit.firstMissing.x()
                                          << "," << lit.firstMissing.y();
                EXPECT_EQ(lit.added, 0) << colour.name().toStdString() << " added first at " << lit.firstAdded.x() << ","
                                        << lit.firstAdded.y();
            }
        }
    }
}

namespace {

/** What the chart shows, in device pixels at `ratio` device pixels to a chart pixel. */
QImage shownAt(Chart2D& chart, qreal ratio) {
    QImage image(chart.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    static_cast<QWidget&>(chart).render(&image);
    return image;
}

/** Whether every curve of `chart` whose line is drawn apart had it copied at the last redraw (and there is one). */
::testing::AssertionResult allCopied(Chart2D& chart) {
    const ApartLines a = screenLinesCopied(*chart.findChild<QCustomPlot*>());
    if (a.curves > 0 && a.copied == a.curves) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.copied << " of " << a.curves << " lines copied";
}

/** The threads' pictures switched off for the life of the object. */
struct LinesOnTheGuiThread {
    LinesOnTheGuiThread() { workCurvesApart(false); }
    ~LinesOnTheGuiThread() { workCurvesApart(true); }
};

} // namespace

// The solid lines and symbols of curves of many points are drawn into pictures
// beside the event loop, and the screen copies those: it shows exactly the
// pixels of the lines and symbols drawn on the GUI thread, from a redraw that
// waits and from the event loop after resizes, at 1 and 2 device pixels to a
// chart pixel. Lines over each other in the chart's order, wide ones, a line
// with symbols, a run broken by a dashed line and by a line seen through, point
// sets as lines and as symbols (many, few, one seen through).
// (Lines or symbols drawn in another order, or drawn on the GUI thread while
// the new pictures are worked out, fail this test.)
TEST(ChartScreenTest, LinesCopiedFromTheThreadsPicturesAreTheLinesDrawnOnTheScreen) {
    struct Line {
        int group, series;
        SeriesStyle style;
    };
    auto dashed = [](QColor c) {
        SeriesStyle st = lineStyle(c, 1);
        st.pattern = LinePattern::ShortDash;
        return st;
    };
    SeriesStyle withSymbols = lineStyle(Qt::darkMagenta, 1);
    withSymbols.shape = SymbolShape::Box;
    withSymbols.symbolSize = 5;
    withSymbols.symbolColor = Qt::darkCyan;
    const std::vector<Line> lines = {
        {1, 1, lineStyle(Qt::blue, 1)},  {1, 2, lineStyle(Qt::red, 3)},       {1, 3, dashed(Qt::darkGreen)},
        {1, 4, lineStyle(Qt::black, 2)}, {1, 5, withSymbols},                 {1, 6, lineStyle(Qt::darkYellow, 1)},
        {1, 7, lineStyle(QColor(0, 0, 255, 110), 2)},                         {1, 8, lineStyle(Qt::gray, 1)},
        {2, 1, lineStyle(Qt::darkRed, 1)}, {2, 2, lineStyle(Qt::green, 2)},
        {2, 3, symbolStyle(SymbolShape::Dot, 5, Qt::darkBlue)}, {2, 4, symbolStyle(SymbolShape::OpenDiamond, 9, Qt::magenta)},
        {2, 5, symbolStyle(SymbolShape::Star, 7, QColor(0, 128, 0, 110))}, {2, 6, symbolStyle(SymbolShape::Box, 4, Qt::darkGray)},
    };
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        Chart2D chart;
        testing_support::layOutLikeChartWindow(chart);
        chart.findChild<QCustomPlot*>()->setBufferDevicePixelRatio(ratio);
        std::mt19937 rng(31);
        for (const Line& l : lines) {
            std::vector<double> xs, ys;
            // the last set has fewer than 2000 symbols in the frame once it is cut (drawn one by one)
            if (l.group == 2 && l.series >= 3) scattered(l.series == 6 ? 2500 : 4000, rng, xs, ys);
            else randomWalk(l.group == 1 ? 12000 : 4000, rng, xs, ys);
            series(chart, l.group, l.series, xs, ys, l.style);
        }
        chart.show();
        chart.replotNow();
        const struct {
            const char* what;
            std::function<void()> change;
        } steps[] = {
            {"a redraw that waits", [&] { chart.replotNow(); }},
            {"resizes from the event loop", [&] {
                 {
                     // meanwhile the last finished pictures are copied: no line or symbol drawn here
                     HeldWork held;
                     chart.resize(chart.size() + QSize(9, 5));
                     QCoreApplication::processEvents();
                     ASSERT_TRUE(chart.replotPending());
                     EXPECT_TRUE(allCopied(chart)) << "while the new ones are worked out";
                 }
                 for (int grow : {30, -10, 25}) {
                     chart.resize(chart.size() + QSize(grow, grow / 2));
                     QCoreApplication::processEvents();
                 }
                 ASSERT_TRUE(settle(chart));
             }},
            {"lines across the frame, from the event loop", [&] {
                 chart.setAxisRange(ChartAxis::X, 2, 7);
                 chart.setAxisRange(ChartAxis::Y, 3, 6);
                 ASSERT_TRUE(settle(chart));
             }},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            step.change();
            EXPECT_TRUE(allCopied(chart));
            const QImage copied = shownAt(chart, ratio);
            LinesOnTheGuiThread direct;
            chart.replotNow();
            const QImage drawn = shownAt(chart, ratio);
            ASSERT_EQ(drawn.size(), chart.size() * ratio);
            EXPECT_EQ(copied, drawn);
        }
    }
}

// While the threads' pictures of the lines are on their way, a redraw from the
// event loop copies the last finished one only where it was drawn for the same
// curves, pens and symbols: a curve hidden, or a line or a set of symbols
// given another colour, shows so at once.
// (A picture copied for other curves or pens fails this test.)
TEST(ChartScreenTest, AHiddenOrRecolouredCurveShowsSoBeforeItsPictureIsThere) {
    Chart2D chart;
    testing_support::layOutLikeChartWindow(chart);
    std::mt19937 rng(17);
    for (int s = 1; s <= 3; ++s) {
        std::vector<double> xs, ys;
        randomWalk(12000, rng, xs, ys);
        series(chart, 1, s, xs, ys, lineStyle(s == 1 ? Qt::blue : s == 2 ? Qt::black : Qt::red, 1));
    }
    std::vector<double> xs, ys;
    scattered(5000, rng, xs, ys);
    series(chart, 2, 1, xs, ys, symbolStyle(SymbolShape::Box, 5, Qt::darkYellow));
    chart.show();
    chart.replotNow();
    ASSERT_TRUE(settle(chart));
    const auto colours = [&chart] {
        const QImage shown = chart.grab().toImage();
        std::set<QRgb> seen;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) seen.insert(shown.pixel(x, y));
        return seen;
    };
    const struct {
        const char* what;
        std::function<void()> change;
        QRgb gone, come;
    } changes[] = {
        {"recoloured", [&] { chart.setStyle(1, 1, lineStyle(Qt::darkGreen, 1)); }, qRgb(0, 0, 255), QColor(Qt::darkGreen).rgb()},
        {"hidden", [&] { chart.setDisplay(1, 3, SeriesDisplay::Hidden); }, qRgb(255, 0, 0), QColor(Qt::darkGreen).rgb()},
        {"symbols recoloured", [&] { chart.setStyle(2, 1, symbolStyle(SymbolShape::Box, 5, Qt::darkCyan)); },
         QColor(Qt::darkYellow).rgb(), QColor(Qt::darkCyan).rgb()},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(settle(chart));
        ASSERT_TRUE(colours().count(c.gone));
        HeldWork held;
        c.change();
        QCoreApplication::processEvents();
        const std::set<QRgb> seen = colours();
        EXPECT_FALSE(seen.count(c.gone));
        EXPECT_TRUE(seen.count(c.come));
    }
}

// Pictures (SVG, PDF) take every point of a curve as the plot works its pixels
// out. Worked out side by side after the picture is taken, they give the same
// bytes as worked out one by one as the plot draws: lines of two widths, dashed,
// with holes, crossing the frame, reaching far beyond it, symbols of lines,
// rectangles and ellipses, on a linear and a logarithmic axis.
// (A curve's lines worked out for another curve's look or points fail this test.)
TEST(ChartScreenTest, PicturesOfCurvesWorkedOutSideBySideAreTheSameBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Chart2D chart;
    testing_support::layOutLikeChartWindow(chart);
    std::mt19937 rng(41);
    const SeriesStyle styles[] = {lineStyle(Qt::blue, 1), lineStyle(Qt::red, 3), lineStyle(Qt::black, 1)};
    for (int s = 1; s <= 3; ++s) {
        std::vector<double> xs, ys;
        randomWalk(9000, rng, xs, ys);
        if (s == 3)
            for (std::size_t i = 0; i < ys.size(); i += 700) ys[i] = kChartHole;
        if (s == 2) ys[4500] = 1e308; // beyond any pixel a painter reaches
        SeriesStyle st = styles[s - 1];
        if (s == 3) st.pattern = LinePattern::ShortDash;
        series(chart, 1, s, xs, ys, st);
    }
    // symbols drawn as lines, rectangles and ellipses
    const SeriesStyle symbols[] = {symbolStyle(SymbolShape::OpenDiamond, 5, Qt::darkGreen),
                                   symbolStyle(SymbolShape::Box, 4, Qt::darkCyan), symbolStyle(SymbolShape::Dot, 6, Qt::magenta)};
    for (int s = 1; s <= 3; ++s) {
        std::vector<double> xs, ys;
        scattered(4000, rng, xs, ys);
        series(chart, 2, s, xs, ys, symbols[s - 1]);
    }
    chart.setAxisRange(ChartAxis::X, 0, 8); // the lines' ends within the frame and cut by it
    chart.setAxisRange(ChartAxis::Y, 0.3, 12);
    const auto picture = [&](int format) {
        const QString path = dir.filePath(QStringLiteral("bild"));
        QString error;
        EXPECT_TRUE(chart.savePicture(path, format, &error)) << error.toStdString();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return testing_support::timeless(f.readAll());
    };
    for (const bool logarithmic : {false, true}) {
        SCOPED_TRACE(logarithmic ? "logarithmic" : "linear");
        chart.setLogarithmic(ChartAxis::Y, logarithmic);
        for (const int format : {int(PictureSvg), int(PictureVector)}) {
            SCOPED_TRACE(format);
            const QByteArray sideBySide = picture(format);
            QByteArray oneByOne;
            {
                LinesOnTheGuiThread direct;
                oneByOne = picture(format);
            }
            EXPECT_GT(sideBySide.size(), 100000);
            EXPECT_TRUE(sideBySide == oneByOne);
        }
    }
}
