#pragma once
// A paint device for vector pictures that hands every drawing on to another
// painter. Three things make it necessary: an SVG drawing keeps no clip, so the
// clipping is done on the geometry itself (lines cut where they leave the clip,
// areas intersected with it); a font's point size means more pixels on a
// 600 dpi page than on the screen, so texts are handed on at the size they have
// at this device's resolution, whatever the resolution behind; and a curve of
// thousands of points, most of them on one pixel or on one line with their
// neighbours, is handed on with only the points its look needs.
#include <QPaintDevice>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <memory>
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

class ForwardingDevice : public QPaintDevice {
public:
    /** Draws onto the active painter `target`, whose current transformation
     *  maps this device's `size` pixels (at `dpi` dots per inch) onto its place;
     *  a polyline passes within `lineTolerance` of this device's pixels of
     *  every point it leaves out (0 leaves none out; see keptPoints). */
    ForwardingDevice(QPainter* target, QSize size, int dpi, double lineTolerance = 0);
    ~ForwardingDevice() override;
    ForwardingDevice(const ForwardingDevice&) = delete;
    ForwardingDevice& operator=(const ForwardingDevice&) = delete;
    QPaintEngine* paintEngine() const override;

    /** The resolution fonts are measured at when no device is named (the
     *  chart's layout is computed so). */
    static int layoutDpi();

protected:
    int metric(PaintDeviceMetric m) const override;

private:
    std::unique_ptr<ForwardingEngine> engine_;
    QSize size_;
    int dpi_;
};

} // namespace plat
