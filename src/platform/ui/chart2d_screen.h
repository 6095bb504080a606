// The chart's curves on the screen: a chart file holds up to 32,768 points in
// each of its series, far more than a chart has pixels. On the screen a solid
// line is drawn as its segments from pixel to pixel and keeps only the points
// that change its pixels, and tens of thousands of symbols are copied from one
// drawn symbol; pictures and prints (vector painters) still get every point
// drawn.
#pragma once

#include <QLine>
#include <QPointF>
#include <QSharedPointer>
#include <QVector>

#include <memory>
#include <vector>

#include <qcustomplot.h>

namespace plat {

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

/** Works out, side by side on the machine's cores, the screen lines of every
 *  curve of `plot` that the coming redraw draws thinned; each curve draws its
 *  prepared lines once, in the redraw that follows. */
void prepareScreenLines(QCustomPlot& plot);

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
    friend void prepareScreenLines(QCustomPlot& plot);
    bool thinned(const QCPPainter* painter) const;
    /** Whether its pen draws segments on a screen (solid and opaque). */
    bool segmentPen() const;
    /** Whether the line goes to `painter` as screenSegments(). */
    bool drawnBySegments(const QCPPainter* painter) const;
    void drawSegments(QCPPainter* painter, const QVector<QPointF>& points) const;
    /** The points of its line as drawn on a screen, thinned. */
    QVector<QPointF> screenLines() const;
    void stampScatters(QCPPainter* painter, const QVector<QPointF>& points, const QCPScatterStyle& style) const;
    bool everyPoint_ = false;
    // screenLines() of the coming redraw, worked out beside the others
    QVector<QPointF> prepared_;
    bool isPrepared_ = false;
    struct Stamps;
    mutable std::shared_ptr<Stamps> stamps_; // the symbols as last drawn
};

} // namespace plat
