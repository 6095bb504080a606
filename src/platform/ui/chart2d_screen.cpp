#include "platform/ui/chart2d_screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <QImage>

namespace plat {

namespace {

bool isGap(const QPointF& p) { return std::isnan(p.x()) || std::isnan(p.y()); }

// The pixel a point falls on; points far off the device share one key per
// side, which is harmless: the plot clips them anyway.
long long pixelColumn(double x) { return (long long)std::floor(std::clamp(x, -1e9, 1e9)); }

} // namespace

QVector<QPointF> screenPolyline(const QVector<QPointF>& line) {
    const int n = int(line.size());
    QVector<QPointF> out;
    out.reserve(std::min(n, 4096));
    int i = 0;
    while (i < n) {
        if (isGap(line[i])) {
            out.append(line[i++]);
            continue;
        }
        // The run of points in the column of point i.
        const long long column = pixelColumn(line[i].x());
        int end = i + 1, low = i, high = i;
        while (end < n && !isGap(line[end]) && pixelColumn(line[end].x()) == column) {
            if (line[end].y() < line[low].y()) low = end;
            if (line[end].y() > line[high].y()) high = end;
            ++end;
        }
        const int last = end - 1;
        int kept[4] = {i, std::min(low, high), std::max(low, high), last};
        int previous = -1;
        for (int k : kept) {
            if (k == previous) continue;
            out.append(line[k]);
            previous = k;
        }
        i = end;
    }
    return out;
}

// Vector painters (pictures, prints) scale the drawing, so a pixel of the chart
// is no pixel of theirs: they get every point.
bool ScreenCurve::thinned(const QCPPainter* painter) const {
    return !everyPoint_ && !painter->modes().testFlag(QCPPainter::pmVectorized);
}

void ScreenCurve::drawCurveLine(QCPPainter* painter, const QVector<QPointF>& lines) const {
    // A dashed line's dashes run along its length, which the points left out
    // would shorten: it keeps them.
    if (thinned(painter) && pen().style() == Qt::SolidLine)
        QCPCurve::drawCurveLine(painter, screenPolyline(lines));
    else
        QCPCurve::drawCurveLine(painter, lines);
}

// Symbols by the ten thousand: each drawn through the painter costs microseconds
// (a path filled and stroked). The symbol is drawn once for each of 16 x 16
// places within a pixel, and its pixels are copied from there into a layer of
// the plot's size, which goes to the screen in one piece. A place rounded to a
// sixteenth of a pixel moves an edge by a pixel only where it passes that close
// to a pixel's centre.
namespace {

constexpr int kPhases = 16;
constexpr int kStampedFrom = 2000; // fewer symbols are drawn one by one

// The pixels of one drawn symbol, as runs along its rows, all in one array.
struct Stamp {
    struct Run {
        int row, column, first, count; // pixels[first .. first + count)
    };
    std::vector<Run> runs;
    std::vector<QRgb> pixels;
    int top = 0, bottom = -1; // rows covered, relative to the symbol's pixel
    bool made = false;
};

} // namespace

void ScreenCurve::stampScatters(QCPPainter* painter, const QVector<QPointF>& points,
                                const QCPScatterStyle& style) const {
    // The symbols reach as far as the painter's clip lets them.
    const QRect device(0, 0, painter->device()->width(), painter->device()->height());
    const QRect area = painter->hasClipping()
                           ? painter->clipBoundingRect().toAlignedRect() & painter->transform().inverted().mapRect(device)
                           : painter->transform().inverted().mapRect(device);
    if (area.isEmpty()) return;
    const int reach = int(std::ceil(style.size() / 2 + std::max(1.0, style.pen().widthF()))) + 2;
    const int side = 2 * reach + 2;
    std::vector<Stamp> stamps(kPhases * kPhases);
    auto make = [&](Stamp& stamp, int px, int py) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QCPPainter sp(&image);
            sp.setRenderHints(painter->renderHints());
            sp.setAntialiasing(painter->antialiasing());
            style.applyTo(&sp, pen());
            style.drawShape(&sp, QPointF(reach + double(px) / kPhases, reach + double(py) / kPhases));
        }
        for (int r = 0; r < side; ++r) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(r));
            for (int c = 0; c < side;) {
                if (qAlpha(line[c]) == 0) {
                    ++c;
                    continue;
                }
                Stamp::Run run{r - reach, c - reach, int(stamp.pixels.size()), 0};
                for (; c < side && qAlpha(line[c]) != 0; ++c) stamp.pixels.push_back(line[c]);
                run.count = int(stamp.pixels.size()) - run.first;
                if (stamp.runs.empty()) stamp.top = run.row;
                stamp.bottom = run.row;
                stamp.runs.push_back(run);
            }
        }
        stamp.made = true;
    };
    // One layer for every curve (all draw on the GUI thread): a fresh one each
    // time would cost its memory's first touch.
    static thread_local QImage layer;
    if (layer.size() != area.size()) layer = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    const int width = layer.width(), height = layer.height();
    uchar* const bits = layer.bits(); // once: each scanLine() would check for a shared copy
    const qsizetype stride = layer.bytesPerLine();
    const double lo = -reach - 1.0, hiX = width + reach + 1.0, hiY = height + reach + 1.0;
    // Each symbol copied where it goes, in the symbols' order, so that a later
    // symbol covers an earlier one as drawn one by one. (Bands of rows copied on
    // threads of their own cost more than they save as soon as the machine is busy.)
    std::memset(bits, 0, std::size_t(height) * std::size_t(stride)); // transparent
    for (const QPointF& p : points) {
        if (isGap(p)) continue;
        const double x = p.x() - area.left(), y = p.y() - area.top();
        if (!(x > lo && x < hiX && y > lo && y < hiY)) continue;
        const auto qx = (long long)std::floor(x * kPhases + 0.5), qy = (long long)std::floor(y * kPhases + 0.5);
        const int cx = int(std::floor(double(qx) / kPhases)), cy = int(std::floor(double(qy) / kPhases));
        const int px = int(qx - (long long)cx * kPhases), py = int(qy - (long long)cy * kPhases);
        Stamp& stamp = stamps[std::size_t(py * kPhases + px)];
        if (!stamp.made) make(stamp, px, py);
        if (cy + stamp.bottom < 0 || cy + stamp.top >= height) continue;
        const QRgb* const pixels = stamp.pixels.data();
        for (const Stamp::Run& run : stamp.runs) {
            const int row = cy + run.row;
            if (row < 0 || row >= height) continue;
            const int left = cx + run.column;
            const int c0 = std::max(0, -left), c1 = std::min(run.count, width - left);
            if (c0 >= c1) continue;
            QRgb* const dst = reinterpret_cast<QRgb*>(bits + row * stride) + left;
            const QRgb* const src = pixels + run.first;
            for (int c = c0; c < c1; ++c) dst[c] = src[c]; // a few pixels: no call for them
        }
    }
    painter->drawImage(area.topLeft(), layer);
}

void ScreenCurve::drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& points,
                                  const QCPScatterStyle& style) const {
    // The layer needs the painter's pixels to be the plot's (no scaling, whole-pixel moves).
    const QTransform& t = painter->transform();
    const bool wholePixels = t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) &&
                             t.dy() == std::round(t.dy());
    // Copied pixels stand for the drawn ones only where they cover what lies below
    // (no colour seen through, no smoothed edges).
    applyScattersAntialiasingHint(painter);
    const bool opaque = style.pen().color().alpha() == 255 &&
                        (style.brush().style() == Qt::NoBrush || style.brush().color().alpha() == 255) &&
                        !painter->testRenderHint(QPainter::Antialiasing);
    if (thinned(painter) && wholePixels && opaque && points.size() >= kStampedFrom && !style.isNone())
        stampScatters(painter, points, style);
    else
        QCPCurve::drawScatterPlot(painter, points, style);
}

} // namespace plat
