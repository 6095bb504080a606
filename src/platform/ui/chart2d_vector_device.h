#pragma once
// Vector pictures of the chart: its drawing taken down on the GUI thread and
// handed on to the picture's painter, in a thread of its own if need be.
#include <QPaintDevice>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QVector>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QPainter;

namespace plat {

class ForwardingEngine;

/** The part of the segment a-b inside r (Liang-Barsky); false when none. */
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r);

/** The points of a polyline that keep its look: the first and the last, and
 *  of the others so many that the polyline through the kept points passes
 *  within `tolerance` of each point left out (each within the segment between
 *  the kept points around it). Runs of points on one pixel, or on one straight
 *  line, shrink to their ends. Indices in order; every point for a tolerance of 0. */
std::vector<int> keptPoints(const QPointF* points, int count, double tolerance);

/** A polyline whose points are worked out after the drawing that draws it is
 *  taken down: it breaks at `breaks` (indices of `points`, in order; those
 *  points are not drawn). */
struct LaterLine {
    QVector<QPointF> points;
    std::vector<int> breaks;
};

/** A drawing on a device of `size` pixels at `dpi` dots per inch, taken down
 *  on the GUI thread and handed on later, in any thread, to another painter.
 *  Three things make the handing on necessary: an SVG drawing keeps no clip,
 *  so the clipping is done on the geometry itself (lines cut where they leave
 *  the clip, areas intersected with it); a font's point size means more pixels
 *  on a 600 dpi page than on the screen, so texts are handed on at the size
 *  they have at this device's resolution, whatever the resolution behind; and
 *  a curve of thousands of points, most of them on one pixel or on one line
 *  with their neighbours, is handed on with only the points its look needs
 *  (within `lineTolerance` pixels of this device; see keptPoints). Taking it
 *  down costs a copy of each call (but of the points drawPolyline() shares);
 *  the work on the points is done in playOn(). */
class VectorDrawing {
public:
    VectorDrawing(QSize size, int dpi, double lineTolerance = 0);
    ~VectorDrawing();
    VectorDrawing(const VectorDrawing&) = delete;
    VectorDrawing& operator=(const VectorDrawing&) = delete;

    /** The device to draw on (GUI thread). */
    QPaintDevice* device();
    /** Draws everything drawn on device() onto the active painter `target`, whose
     *  current transformation maps this drawing's size onto its place. Any thread,
     *  once the drawing on device() has ended; the first call works out the
     *  lines drawn later (see workOutFirst). */
    void playOn(QPainter* target) const;

    /** Told of each line drawn later here once it is worked out, in the thread that worked it out. */
    using LineWorkedOut = std::function<void(const LaterLine&)>;

    /** `work` fills the lines drawn later here (drawLater) and tells `worked`
     *  of each as it is filled: run once, in the thread that first hands the
     *  drawing on, and then let go. The points of each line that keep its
     *  look are found as it is told (those of a line not told of, after it). */
    void workOutFirst(std::function<void(const LineWorkedOut& worked)> work) { workFirst_ = std::move(work); }

    /** Takes `line` down in `painter`'s state as it is now, to be drawn as
     *  drawPolyline() draws each of its runs between breaks, once worked out.
     *  False where `painter` draws on no drawing's device (nothing is drawn). */
    static bool drawLater(QPainter* painter, std::shared_ptr<const LaterLine> line);
    /** Takes `drawing` down in `painter`'s state as it is now, to be handed on
     *  in its place once it is drawn (in any thread, before this drawing is
     *  handed on), without the state it begins with: it is drawn in the
     *  state it finds here. False as above. */
    static bool drawLater(QPainter* painter, std::shared_ptr<const VectorDrawing> drawing);

    /** The resolution fonts are measured at when no device is named (the
     *  chart's layout is computed so). */
    static int layoutDpi();

    /** As painter->drawPolyline(points.constData() + first, count); on a
     *  drawing's device the points are taken down shared, not copied (the
     *  lines of tens of thousands of points a curve worked out before). */
    static void drawPolyline(QPainter* painter, const QVector<QPointF>& points, int first, int count);

    struct Step;

private:
    class Device;
    static bool takeDownLater(QPainter* painter, Step step);
    /** Its steps to `engine`; `inPlace`: without the state it begins with. */
    void playSteps(ForwardingEngine& engine, bool inPlace) const;
    /** Works the lines drawn later out (workOutFirst) with the points each keeps (see keptPoints). */
    void workOutLaterLines() const;
    QSize size_;
    int dpi_;
    double lineTolerance_;
    std::vector<Step> steps_;
    std::unique_ptr<Device> device_;
    mutable std::function<void(const LineWorkedOut&)> workFirst_;
    mutable std::once_flag workedOut_;
};

} // namespace plat
