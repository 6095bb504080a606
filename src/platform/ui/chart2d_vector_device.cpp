#include "platform/ui/chart2d_vector_device.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QTextItem>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

namespace plat {

namespace {

/** The rectangle a path outlines, when it is an axis-parallel rectangle. */
std::optional<QRectF> asRect(const QPainterPath& p) {
    const int n = p.elementCount();
    if (n < 4 || n > 5) return std::nullopt;
    const QRectF b = p.boundingRect();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = p.elementAt(i);
        if (e.isCurveTo() || (e.x != b.left() && e.x != b.right()) || (e.y != b.top() && e.y != b.bottom()))
            return std::nullopt;
    }
    return b;
}

/** The part of the segment a-b inside r (Liang-Barsky); false when none. */
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const QPointF start = a;
    if (t1 < 1) b = start + t1 * QPointF(dx, dy);
    if (t0 > 0) a = start + t0 * QPointF(dx, dy);
    return true;
}

/** The pieces of a polyline inside r. */
std::vector<QPolygonF> clipPolyline(const QPolygonF& line, const QRectF& r) {
    std::vector<QPolygonF> pieces;
    bool joined = false; // the last piece ends where the next segment starts
    for (int i = 0; i + 1 < line.size(); ++i) {
        QPointF a = line[i], b = line[i + 1];
        if (!clipSegment(a, b, r)) {
            joined = false;
            continue;
        }
        if (!joined || a != line[i]) pieces.emplace_back() << a;
        pieces.back() << b;
        joined = b == line[i + 1];
    }
    return pieces;
}

} // namespace

class ForwardingEngine : public QPaintEngine {
public:
    ForwardingEngine(QPainter* target, int dpi)
        : QPaintEngine(QPaintEngine::AllFeatures), target_(target), dpi_(dpi), base_(target->transform()) {}

    bool begin(QPaintDevice*) override { return target_->isActive(); }
    bool end() override {
        target_->setTransform(base_);
        return true;
    }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& s) override {
        const DirtyFlags f = s.state();
        if (f & DirtyTransform) {
            matrix_ = s.transform();
            target_->setTransform(matrix_ * base_);
        }
        if (f & DirtyPen) target_->setPen(s.pen());
        if (f & DirtyBrush) target_->setBrush(s.brush());
        if (f & DirtyBrushOrigin) target_->setBrushOrigin(s.brushOrigin());
        if (f & DirtyBackground) target_->setBackground(s.backgroundBrush());
        if (f & DirtyBackgroundMode) target_->setBackgroundMode(s.backgroundMode());
        if (f & DirtyHints) {
            target_->setRenderHints(target_->renderHints(), false);
            target_->setRenderHints(s.renderHints(), true);
        }
        if (f & DirtyCompositionMode) target_->setCompositionMode(s.compositionMode());
        if (f & DirtyOpacity) target_->setOpacity(s.opacity());
        // The clip is kept in device coordinates, as the painter hands it over
        // in the coordinates of the transformation in force.
        if (f & DirtyClipPath) {
            clipTo(s.clipPath(), s.clipOperation());
        } else if (f & DirtyClipRegion) {
            QPainterPath path;
            path.addRegion(s.clipRegion());
            clipTo(path, s.clipOperation());
        } else if (f & DirtyClipEnabled) {
            clipEnabled_ = s.isClipEnabled();
        }
    }

    void drawPath(const QPainterPath& path) override {
        switch (placeOf(path)) {
        case Place::Inside: target_->drawPath(path); break;
        case Place::Outside: break;
        case Place::Across: drawClipped(path, true); break;
        }
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (count <= 0) return;
        QPolygonF polygon(count);
        std::copy(points, points + count, polygon.begin());
        QPainterPath path;
        path.addPolygon(polygon);
        if (mode != PolylineMode) path.closeSubpath();
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        switch (placeOf(path)) {
        case Place::Inside:
            if (mode == PolylineMode) target_->drawPolyline(polygon);
            else target_->drawPolygon(polygon, path.fillRule());
            break;
        case Place::Outside: break;
        case Place::Across: drawClipped(path, mode != PolylineMode); break;
        }
    }

    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        QRectF to = r, from = sr;
        if (clipToRect(to, from)) target_->drawPixmap(to, pm, from);
    }

    void drawImage(const QRectF& r, const QImage& img, const QRectF& sr, Qt::ImageConversionFlags flags) override {
        QRectF to = r, from = sr;
        if (clipToRect(to, from)) target_->drawImage(to, img, from, flags);
    }

    // Texts go on as texts (an SVG keeps them editable), at the pixel size
    // they have on this device.
    void drawTextItem(const QPointF& p, const QTextItem& ti) override {
        if (clipEnabled_) {
            const QRectF box = QFontMetricsF(ti.font()).boundingRect(ti.text()).translated(p);
            if (!logicalClip().intersects(box)) return;
        }
        QFont font = ti.font();
        const int targetDpi = target_->device() ? target_->device()->logicalDpiY() : dpi_;
        if (font.pointSizeF() > 0 && targetDpi > 0) font.setPointSizeF(font.pointSizeF() * dpi_ / targetDpi);
        target_->setFont(font);
        target_->drawText(p, ti.text());
    }

private:
    enum class Place { Inside, Outside, Across };

    void clipTo(const QPainterPath& path, Qt::ClipOperation op) {
        const QPainterPath device = matrix_.map(path);
        if (op == Qt::NoClip) {
            clipEnabled_ = false;
            clip_ = QPainterPath();
            return;
        }
        clip_ = (op == Qt::IntersectClip && clipEnabled_) ? clip_.intersected(device) : device;
        clipEnabled_ = true;
    }

    QPainterPath logicalClip() const {
        bool invertible = false;
        const QTransform back = matrix_.inverted(&invertible);
        return invertible ? back.map(clip_) : QPainterPath();
    }

    /** How far a stroke reaches beyond the path's outline, in logical units. */
    double penReach() const {
        const QPen& pen = state->pen();
        if (pen.style() == Qt::NoPen) return 0;
        const double scale = std::sqrt(std::abs(matrix_.determinant()));
        const double width = pen.isCosmetic() ? std::max(1.0, pen.widthF()) / (scale > 0 ? scale : 1) : pen.widthF();
        return width * pen.miterLimit() / 2 + width;
    }

    Place placeOf(const QPainterPath& path) const {
        if (!clipEnabled_) return Place::Inside;
        const QPainterPath clip = logicalClip();
        const double m = penReach();
        const QRectF reach = path.controlPointRect().adjusted(-m, -m, m, m);
        if (clip.isEmpty() || !clip.intersects(reach)) return Place::Outside;
        if (const std::optional<QRectF> r = asRect(clip); r && r->contains(reach)) return Place::Inside;
        return Place::Across;
    }

    // Areas are intersected with the clip. Lines are cut where they leave a
    // rectangular clip and stay lines; where a wide line is cut, its last piece
    // is drawn as its outline within the clip, so that its width does not reach
    // out. Against any other clip the whole outline is intersected.
    void drawClipped(const QPainterPath& path, bool fill) {
        const QPainterPath clip = logicalClip();
        if (fill && state->brush().style() != Qt::NoBrush) target_->fillPath(path.intersected(clip), state->brush());
        const QPen pen = state->pen();
        if (pen.style() == Qt::NoPen) return;
        const std::optional<QRectF> rect = asRect(clip);
        target_->save();
        target_->setBrush(Qt::NoBrush);
        if (!rect) {
            strokeWithin(path, clip);
        } else {
            const bool thin = pen.isCosmetic() || pen.widthF() * std::sqrt(std::abs(matrix_.determinant())) <= 1;
            auto onEdge = [&](QPointF p) {
                return p.x() == rect->left() || p.x() == rect->right() || p.y() == rect->top() || p.y() == rect->bottom();
            };
            auto segment = [](QPointF a, QPointF b) {
                QPainterPath seg(a);
                seg.lineTo(b);
                return seg;
            };
            for (const QPolygonF& line : path.toSubpathPolygons()) {
                for (const QPolygonF& piece : clipPolyline(line, *rect)) {
                    const int n = int(piece.size());
                    const bool cutStart = !thin && onEdge(piece.front()), cutEnd = !thin && onEdge(piece.back());
                    const int from = cutStart ? 1 : 0, to = cutEnd ? n - 2 : n - 1;
                    if (to > from) target_->drawPolyline(piece.mid(from, to - from + 1));
                    if (cutStart) strokeWithin(segment(piece[0], piece[1]), clip);
                    if (cutEnd && (n > 2 || !cutStart)) strokeWithin(segment(piece[n - 2], piece[n - 1]), clip);
                }
            }
        }
        target_->restore();
    }

    /** The outline of the current pen along a path, within the clip. */
    void strokeWithin(const QPainterPath& path, const QPainterPath& clip) {
        const QPen pen = state->pen();
        QPainterPathStroker stroker(pen);
        if (pen.widthF() <= 0) stroker.setWidth(1);
        target_->save();
        target_->setPen(Qt::NoPen);
        target_->fillPath(stroker.createStroke(path).intersected(clip), pen.brush());
        target_->restore();
    }

    /** Cuts an image's place (and its source part with it) to a rectangular clip; false when nothing is left. */
    bool clipToRect(QRectF& to, QRectF& from) const {
        if (!clipEnabled_) return true;
        const std::optional<QRectF> r = asRect(logicalClip());
        if (!r) return !clip_.isEmpty();
        const QRectF part = to & *r;
        if (part.isEmpty()) return false;
        if (part != to && to.width() > 0 && to.height() > 0) {
            const double sx = from.width() / to.width(), sy = from.height() / to.height();
            from = QRectF(from.left() + (part.left() - to.left()) * sx, from.top() + (part.top() - to.top()) * sy,
                          part.width() * sx, part.height() * sy);
            to = part;
        }
        return true;
    }

    QPainter* target_;
    int dpi_;
    QTransform base_, matrix_;
    bool clipEnabled_ = false;
    QPainterPath clip_;
};

ForwardingDevice::ForwardingDevice(QPainter* target, QSize size, int dpi)
    : engine_(std::make_unique<ForwardingEngine>(target, dpi)), size_(size), dpi_(dpi) {}

ForwardingDevice::~ForwardingDevice() = default;

QPaintEngine* ForwardingDevice::paintEngine() const { return engine_.get(); }

int ForwardingDevice::layoutDpi() { return QImage(1, 1, QImage::Format_RGB32).logicalDpiY(); }

int ForwardingDevice::metric(PaintDeviceMetric m) const {
    switch (m) {
    case PdmWidth: return size_.width();
    case PdmHeight: return size_.height();
    case PdmWidthMM: return int(std::lround(size_.width() * 25.4 / dpi_));
    case PdmHeightMM: return int(std::lround(size_.height() * 25.4 / dpi_));
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return dpi_;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    }
    return 0;
}

} // namespace plat
