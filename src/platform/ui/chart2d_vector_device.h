#pragma once
// A paint device for vector pictures that hands every drawing on to another
// painter. Two things make it necessary: an SVG drawing keeps no clip, so the
// clipping is done on the geometry itself (lines cut where they leave the clip,
// areas intersected with it); and a font's point size means more pixels on a
// 600 dpi page than on the screen, so texts are handed on at the size they have
// at this device's resolution, whatever the resolution behind.
#include <QPaintDevice>
#include <QSize>

#include <memory>

class QPainter;

namespace plat {

class ForwardingEngine;

class ForwardingDevice : public QPaintDevice {
public:
    /** Draws onto the active painter `target`, whose current transformation
     *  maps this device's `size` pixels (at `dpi` dots per inch) onto its place. */
    ForwardingDevice(QPainter* target, QSize size, int dpi);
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
