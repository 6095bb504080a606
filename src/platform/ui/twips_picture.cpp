#include "platform/ui/twips_picture.h"

#include "platform/twips.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace plat {

int floodFill(QImage& image, QPoint seed, QRgb border, QRgb fill) {
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    if (!image.rect().contains(seed)) return 0;
    border |= 0xff000000u;
    auto at = [&](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(image.scanLine(y))[x]; };
    if ((at(seed.x(), seed.y()) | 0xff000000u) == border) return 0;
    // Scan-line fill with a visited map, so a region already in the fill
    // colour is still walked to its border as the system's fill does. The map
    // is kept from fill to fill (the animations fill many times a second) and
    // only the spans marked are cleared again.
    thread_local std::vector<char> seen;
    thread_local std::vector<std::array<int, 3>> spans; // y, first x, last x + 1
    const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (seen.size() < pixels) seen.assign(pixels, 0);
    spans.clear();
    auto open = [&](int x, int y) {
        return !seen[static_cast<std::size_t>(y) * w + x] && (at(x, y) | 0xff000000u) != border;
    };
    std::vector<QPoint> stack{seed};
    int filled = 0;
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        int y = p.y(), x = p.x();
        if (!open(x, y)) continue;
        while (x > 0 && open(x - 1, y)) --x;
        const int first = x;
        bool above = false, below = false;
        for (; x < w && open(x, y); ++x) {
            seen[static_cast<std::size_t>(y) * w + x] = 1;
            at(x, y) = fill | 0xff000000u;
            ++filled;
            if (y > 0) {
                const bool o = open(x, y - 1);
                if (o && !above) stack.emplace_back(x, y - 1);
                above = o;
            }
            if (y + 1 < h) {
                const bool o = open(x, y + 1);
                if (o && !below) stack.emplace_back(x, y + 1);
                below = o;
            }
        }
        spans.push_back({y, first, x});
    }
    for (const auto& [y, x0, x1] : spans)
        std::fill_n(seen.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * w + x0), x1 - x0, 0);
    return filled;
}

TwipsPicture::TwipsPicture(int leftTwips, int topTwips, int widthTwips, int heightTwips, QWidget* parent)
    : QWidget(parent), left_(leftTwips), top_(topTwips), back_(palette().color(QPalette::Window)) {
    const QPoint size = toPixel(leftTwips + widthTwips, topTwips + heightTwips);
    image_ = QImage(size.x(), size.y(), QImage::Format_RGB32);
    setFixedSize(image_.size());
    clear();
}

double TwipsPicture::toPixelF(double twips, bool vertical) const {
    const double dpi = vertical ? logicalDpiY() : logicalDpiX();
    return twips * dpi / TwipsPerInch;
}

QPoint TwipsPicture::toPixel(double x, double y) const {
    // window twips to pixels, rounded half to even, then relative to the picture's corner
    auto px = [this](double t, bool v) { return static_cast<int>(std::nearbyint(toPixelF(t, v))); };
    return {px(x, false) - px(left_, false), px(y, true) - px(top_, true)};
}

void TwipsPicture::clear() {
    image_.fill(back_);
    update();
}

void TwipsPicture::line(double x1, double y1, double x2, double y2) {
    QPainter p(&image_);
    if (notXor_) p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.setPen(QPen(fore_, penWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawLine(toPixel(x1, y1), toPixel(x2, y2));
    update();
}

void TwipsPicture::arc(double cx, double cy, double r, double a1, double a2) {
    QPainter p(&image_);
    p.setPen(QPen(fore_, penWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const QPoint c = toPixel(cx, cy);
    const int rx = static_cast<int>(std::nearbyint(toPixelF(r, false)));
    const int ry = static_cast<int>(std::nearbyint(toPixelF(r, true)));
    const double deg = 180.0 / std::numbers::pi;
    p.drawArc(QRect(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry), static_cast<int>(std::lround(a1 * deg * 16)),
              static_cast<int>(std::lround((a2 - a1) * deg * 16)));
    update();
}

void TwipsPicture::filledCircle(double cx, double cy, double r) {
    QPainter p(&image_);
    p.setPen(QPen(fore_, penWidth_));
    p.setBrush(fill_);
    const QPoint c = toPixel(cx, cy);
    const int rx = static_cast<int>(std::nearbyint(toPixelF(r, false)));
    const int ry = static_cast<int>(std::nearbyint(toPixelF(r, true)));
    p.drawEllipse(c, rx, ry);
    update();
}

int TwipsPicture::floodFill(double x, double y) {
    const int n = plat::floodFill(image_, toPixel(x, y), fore_.rgb(), fill_.rgb());
    update();
    return n;
}

QColor TwipsPicture::pixelAt(double x, double y) const {
    const QPoint p = toPixel(x, y);
    return image_.rect().contains(p) ? QColor(image_.pixel(p)) : QColor();
}

void TwipsPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

} // namespace plat
