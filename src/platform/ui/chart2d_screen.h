// The chart's curves on the screen: a chart file holds up to 32,768 points in
// each of its series, far more than a chart has pixels. On the screen a solid
// line is drawn as its segments from pixel to pixel and keeps only the points
// that change its pixels, and tens of thousands of symbols are copied from one
// drawn symbol. Both are worked out beside the event loop, and so are the
// solid lines themselves, drawn into pictures that a redraw copies. Pictures
// and prints (vector painters) still get every point drawn.
#pragma once

#include <QLine>
#include <QPointer>
#include <QPointF>
#include <QSharedPointer>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

#include <qcustomplot.h>

namespace plat {

struct LaterLine;

/** The segments a pixel screen draws of the polyline `line`: from each point
 *  to the next, each end at the pixel the point lies in; a gap (a point with a
 *  NaN coordinate) breaks the line. Each segment is drawn on its own with
 *  its caps, so what it lights depends on its two pixels alone. */
QVector<QLine> screenSegments(const QVector<QPointF>& line);

/** The polyline whose screenSegments() light the same pixels as those of
 *  `line`: of each run of consecutive points drawn in one pixel column, the
 *  first, the highest, the lowest and the last, in their order (the segments
 *  between them are upright and cover the same pixels as the run's; those
 *  joining two columns are kept). Gaps stay where they are. */
QVector<QPointF> screenPolyline(const QVector<QPointF>& line);

/** The points of a series as the plot draws them (holes as gaps): made
 *  where the series is read, so that a chart file's many points cost the
 *  screen's thread nothing more. */
QSharedPointer<QCPCurveDataContainer> curvePoints(const std::vector<double>& xs, const std::vector<double>& ys);

/** How the plot's axes turn data into pixels, taken at a redraw so that a
 *  curve's screen drawing can be worked out beside the GUI thread while the
 *  axes change. */
struct ScreenAxis {
    bool horizontal = true, logarithmic = false, reversed = false;
    double lower = 0, upper = 1;
    int left = 0, bottom = 0, width = 0, height = 0; // the axis rectangle
    double pixel(double v) const;
    bool operator==(const ScreenAxis&) const = default;
};

/** What a curve's screen drawing depends on besides its points. */
struct ScreenLook {
    ScreenAxis key, value;
    QRectF plot;             // the axis rectangle the painter clips to
    double penWidth = 1;     // lines are cut this far and a little more outside it
    bool line = false;       // a line is drawn
    bool thinned = false;    // of it only the points that change its pixels
    double symbolSize = 0;   // symbols are drawn (0: none)
    bool operator==(const ScreenLook&) const = default;
};

/** A curve as a screen draws it, in pixels: its line cut to a little more than
 *  the plot (a NaN point where it leaves it and at holes), thinned as
 *  screenPolyline() when asked, and the places of its symbols near the plot. */
struct ScreenShape {
    QVector<QPointF> line, symbols;
};
ScreenShape screenShape(const QCPCurveDataContainer& points, const ScreenLook& look);

/** How a redraw gets the screen shapes of the curves of many points. */
enum class ScreenWait {
    Finished, // each curve draws the shape of this redraw, worked out side by side (pictures, tests)
    Never,    // each curve draws the last one finished; those of this redraw are worked out beside the
              // event loop, and `ready` runs on the GUI thread when one is there to draw
};

/** Before the curves of `plot` are drawn: their screen shapes as `wait` says. */
void prepareScreenLines(QCustomPlot& plot, ScreenWait wait, const std::function<void()>& ready = {});

/** Before a vector drawing (a picture, a print) of `plot` is taken down: the
 *  lines and symbols of its curves of many points are taken down as drawn
 *  later, and the returned work (none where there are none) works them out,
 *  in any thread, on curves of their own placed as the chart's are now,
 *  whatever the chart does meanwhile, and tells `worked` of each line as it
 *  is worked out (VectorDrawing::workOutFirst). */
std::function<void(const std::function<void(const LaterLine&)>& worked)> vectorCurvesLater(QCustomPlot& plot);

/** Runs `hook` as each curve's line or symbols for a vector painter begin to
 *  be worked out, in the thread that works them out (a test holds that work
 *  so); an empty one: nothing. Set while no such work runs. */
void onVectorCurveWork(std::function<void()> hook);

/** While held, the threads beside the event loop take no new work (a test
 *  sees what a redraw draws before they are done). */
void holdScreenWork(bool held);

/** Whether a curve of `plot` waits for its shape or its lines' picture (worked out beside the event loop). */
bool screenLinesPending(QCustomPlot& plot);

/** Whether curves of many points are worked out apart from their drawing (the
 *  default): their solid lines drawn into pictures beside the event loop and
 *  copied to the screen, their lines for vector painters worked out side by
 *  side before; or all on the GUI thread as it draws (to compare the two). */
void workCurvesApart(bool on);

/** Whether the last redraw of `plot` copied the lines of every curve that can
 *  be drawn apart from their pictures, and how many such curves there are. */
struct ApartLines {
    int curves = 0, copied = 0;
};
ApartLines screenLinesCopied(QCustomPlot& plot);

struct ScreenBatch;
class VectorDrawing;

/** A chart curve that draws its many points on the screen in little time. */
class ScreenCurve : public QCPCurve {
public:
    using QCPCurve::QCPCurve;
    ~ScreenCurve() override;

    /** Whether screens, too, get every point (to compare the two drawings). */
    void setEveryPointOnScreen(bool on) { everyPoint_ = on; }

protected:
    void draw(QCPPainter* painter) override;
    void drawCurveLine(QCPPainter* painter, const QVector<QPointF>& lines) const override;
    void drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& points,
                         const QCPScatterStyle& style) const override;

private:
    friend void prepareScreenLines(QCustomPlot& plot, ScreenWait wait, const std::function<void()>& ready);
    friend bool screenLinesPending(QCustomPlot& plot);
    friend ApartLines screenLinesCopied(QCustomPlot& plot);
    friend std::function<void(const std::function<void(const LaterLine&)>& worked)> vectorCurvesLater(QCustomPlot& plot);
    friend struct ScreenBatch;
    friend struct LineRuns;
    bool thinned(const QCPPainter* painter) const;
    /** Whether its pen draws segments on a screen (solid and opaque). */
    bool segmentPen() const;
    /** Whether the line goes to `painter` as screenSegments(). */
    bool drawnBySegments(const QCPPainter* painter) const;
    void drawSegments(QCPPainter* painter, const QVector<QPointF>& points) const;
    /** What its screen drawing depends on now (after the plot's layout). */
    ScreenLook look() const;
    /** Whether its shape is worked out beside the others: enough points to matter. */
    bool preparedApart() const;
    void stampScatters(QCPPainter* painter, const QVector<QPointF>& points, const QCPScatterStyle& style) const;
    struct Stamps;
    /** `points`' symbols of `style` (drawn with `curvePen` where it names none) copied
     *  from the symbols drawn once into `stamps` (made anew where they are of another look). */
    static void stamp(QCPPainter* painter, const QVector<QPointF>& points, const QCPScatterStyle& style,
                      const QPen& curvePen, std::shared_ptr<Stamps>& stamps);
    /** Whether its symbols are copied where there are many (solid, of a drawn shape, unsmoothed). */
    bool stampedSymbols() const;
    bool everyPoint_ = false;
    // The shape drawn last, for the points and look it was worked out for: a
    // redraw that does not wait draws it until the next one is finished.
    struct Shown {
        QSharedPointer<QCPCurveDataContainer> points;
        ScreenLook look;
        ScreenShape shape;
        unsigned order = 0; // later work replaces earlier
    };
    std::shared_ptr<const Shown> shown_;
    unsigned ordered_ = 0;  // the last work given out
    bool working_ = false;  // work beside the event loop is on its way
    mutable std::shared_ptr<Stamps> stamps_; // the symbols as last drawn
    /** Its line as the plot draws it for a vector painter, in the runs between `line`'s breaks. */
    void drawVectorLine(QCPPainter* painter, const LaterLine& line) const;
    /** Its line as the plot works it out for a vector painter, with the breaks the plot draws it with. */
    void workOutLine(LaterLine& line) const;
    /** Its symbols as the plot draws them on a vector painter, onto `drawing`. */
    void drawSymbols(VectorDrawing& drawing) const;
    // Its line and symbols for the next vector drawing, worked out later, for the points and look they stand for.
    struct Later {
        QSharedPointer<QCPCurveDataContainer> points;
        ScreenLook look;
        std::shared_ptr<const LaterLine> line;
        std::shared_ptr<const VectorDrawing> symbols;
    };
    std::unique_ptr<Later> later_;

    // Curves of many points that follow each other on a layer (a run), with
    // solid lines and symbols as the screen copies them, are drawn, in their
    // order, into one picture beside the event loop; the first of the run
    // copies it to the screen, in place of all their lines and symbols.
    /** Whether its line and symbols are drawn into its run's picture (when one is there). */
    bool drawnApart() const;
    /** Its line and symbols as the screen shows them: from its run's picture, or drawn here. */
    void drawShown(QCPPainter* painter, const Shown& shown);
    /** The first of the run: whether its picture stands for the lines of this redraw (on canvas_). */
    bool runPictureFits();
    struct Canvas;   // the painter the lines go to, as the last redraw found it
    struct RunPicture;
    QPointer<ScreenCurve> runHead_;          // the first of its run (itself when first); none when drawn here
    std::vector<QPointer<ScreenCurve>> run_; // the first of a run: the run, in drawing order
    bool waits_ = false;                      // this redraw waits for what is worked out apart
    bool copied_ = false;                     // the first of a run: this redraw copied the run's picture
    std::shared_ptr<const Canvas> canvas_;    // the painter of its last screen redraw
    std::shared_ptr<const RunPicture> picture_; // the first of a run: the last one finished
    unsigned pictureOrdered_ = 0;
    bool picturing_ = false;                  // a picture of the run is on its way
    std::function<void()> ready_;             // the first of a run: asks for the next redraw
};

} // namespace plat
