#include "platform/ui/chart2d_vector_device.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QTextItem>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace plat {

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

/** A run of a polyline inside a clip: within a safe rectangle or near its
 *  edge, and how far along the whole polyline it begins. */
struct Run {
    QPolygonF points;
    bool within = true;
    double start = 0;
};

/** The parts of a polyline inside `clip`, in runs within `safe` (a rectangle
 *  inside the clip) and runs outside it; every run where the polyline is cut. */
std::vector<Run> runsOf(const QPolygonF& line, const QRectF& clip, const std::optional<QRectF>& safe) {
    std::vector<Run> runs;
    auto add = [&runs](QPointF from, QPointF to, bool within, double start) {
        if (from == to) return;
        if (runs.empty() || runs.back().within != within || runs.back().points.back() != from)
            runs.push_back(Run{QPolygonF() << from, within, start});
        runs.back().points << to;
    };
    double length = 0; // along the polyline to the start of the segment
    for (int i = 0; i + 1 < line.size(); ++i) {
        const QPointF a = line[i], b = line[i + 1];
        QPointF c = a, d = b;
        if (clipSegment(c, d, clip)) {
            auto at = [&](QPointF p) { return length + std::hypot(p.x() - a.x(), p.y() - a.y()); };
            QPointF e = c, f = d;
            if (!safe) {
                add(c, d, true, at(c));
            } else if (clipSegment(e, f, *safe)) {
                add(c, e, false, at(c));
                add(e, f, true, at(e));
                add(f, d, false, at(f));
            } else {
                add(c, d, false, at(c));
            }
        }
        length += std::hypot(b.x() - a.x(), b.y() - a.y());
    }
    return runs;
}

double cross(QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); }

} // namespace

// Each run from a kept point (the anchor) goes on while a segment from the
// anchor can still pass within the tolerance of every point of the run: the
// directions it may take form a cone, narrowed by each point farther away
// than the tolerance to those passing within it, and the run's end must lie
// no nearer to the anchor than the points it passes (so that they lie within
// the segment, not beyond its end). Points within the tolerance of the anchor
// need no direction.
std::vector<int> keptPoints(const QPointF* points, int count, double tolerance) {
    std::vector<int> keep;
    if (count <= 0) return keep;
    bool finite = true;
    for (int i = 0; i < count && finite; ++i) finite = std::isfinite(points[i].x()) && std::isfinite(points[i].y());
    if (!(tolerance > 0) || !finite) {
        keep.resize(std::size_t(count));
        for (int i = 0; i < count; ++i) keep[std::size_t(i)] = i;
        return keep;
    }
    keep.push_back(0);
    int anchor = 0;
    while (anchor < count - 1) {
        const QPointF a = points[anchor];
        bool cone = false;
        QPointF lo, hi; // the cone's edges, unit directions, hi counterclockwise of lo
        double reach = 0;
        int last = anchor, j = anchor + 1;
        for (; j < count; ++j) {
            const QPointF d = points[j] - a;
            const double r = std::hypot(d.x(), d.y());
            if (r <= tolerance) {
                if (!cone) last = j;
                continue;
            }
            const QPointF u = d / r;
            if (cone && (cross(lo, u) < 0 || cross(u, hi) < 0 || r < reach)) break;
            // The directions that pass within the tolerance of this point: u turned either way.
            const double sine = tolerance / r, cosine = std::sqrt(1 - sine * sine);
            const QPointF cw(u.x() * cosine + u.y() * sine, u.y() * cosine - u.x() * sine);
            const QPointF ccw(u.x() * cosine - u.y() * sine, u.y() * cosine + u.x() * sine);
            if (!cone || cross(lo, cw) > 0) lo = cw;
            if (!cone || cross(ccw, hi) > 0) hi = ccw;
            cone = true;
            reach = r;
            last = j;
        }
        // The run ends at its farthest point, the next anchor (the last point ends the last run).
        anchor = last;
        keep.push_back(anchor);
    }
    return keep;
}

namespace {

/** The points of `count` a painter hands on in `mode`: of a polyline those
 *  keptPoints() keeps, judged in the pixels `toPixels` maps them to. */
QPolygonF pointsToDraw(const QPointF* points, int count, QPaintEngine::PolygonDrawMode mode, const QTransform& toPixels,
                       double tolerance) {
    QPolygonF polygon;
    if (mode == QPaintEngine::PolylineMode && count > 2 && tolerance > 0) {
        std::vector<QPointF> pixels;
        if (!toPixels.isIdentity()) { // the identity maps each point onto itself
            pixels.resize(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) pixels[std::size_t(i)] = toPixels.map(points[i]);
        }
        const std::vector<int> kept = keptPoints(pixels.empty() ? points : pixels.data(), count, tolerance);
        polygon.reserve(int(kept.size()));
        for (int i : kept) polygon << points[i];
    } else {
        polygon.resize(count);
        std::copy(points, points + count, polygon.begin());
    }
    return polygon;
}

bool sameTransform(const QTransform& a, const QTransform& b) {
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21() && a.m22() == b.m22() &&
           a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32() && a.m33() == b.m33();
}

/** A change of a painter's state, as its engine is told it. */
struct StateChange {
    QPaintEngine::DirtyFlags flags;
    QTransform transform;
    QPen pen;
    QBrush brush, background;
    QPointF brushOrigin;
    Qt::BGMode backgroundMode = Qt::TransparentMode;
    QPainter::RenderHints hints;
    QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
    qreal opacity = 1;
    QPainterPath clipPath;
    QRegion clipRegion;
    Qt::ClipOperation clipOperation = Qt::NoClip;
    bool clipEnabled = false;

    static StateChange of(const QPaintEngineState& s) {
        StateChange c;
        c.flags = s.state();
        const QPaintEngine::DirtyFlags f = c.flags;
        if (f & QPaintEngine::DirtyTransform) c.transform = s.transform();
        if (f & QPaintEngine::DirtyPen) c.pen = s.pen();
        if (f & QPaintEngine::DirtyBrush) c.brush = s.brush();
        if (f & QPaintEngine::DirtyBrushOrigin) c.brushOrigin = s.brushOrigin();
        if (f & QPaintEngine::DirtyBackground) c.background = s.backgroundBrush();
        if (f & QPaintEngine::DirtyBackgroundMode) c.backgroundMode = s.backgroundMode();
        if (f & QPaintEngine::DirtyHints) c.hints = s.renderHints();
        if (f & QPaintEngine::DirtyCompositionMode) c.composition = s.compositionMode();
        if (f & QPaintEngine::DirtyOpacity) c.opacity = s.opacity();
        if (f & (QPaintEngine::DirtyClipPath | QPaintEngine::DirtyClipRegion)) c.clipOperation = s.clipOperation();
        if (f & QPaintEngine::DirtyClipPath) c.clipPath = s.clipPath();
        else if (f & QPaintEngine::DirtyClipRegion) c.clipRegion = s.clipRegion();
        if (f & QPaintEngine::DirtyClipEnabled) c.clipEnabled = s.isClipEnabled();
        return c;
    }
};

} // namespace

class ForwardingEngine : public QPaintEngine {
public:
    ForwardingEngine(QPainter* target, int dpi, double lineTolerance)
        : QPaintEngine(QPaintEngine::AllFeatures), target_(target), dpi_(dpi), lineTolerance_(lineTolerance),
          base_(target->transform()) {}

    bool begin(QPaintDevice*) override { return target_->isActive(); }
    bool end() override {
        target_->setTransform(base_);
        return true;
    }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& s) override { apply(StateChange::of(s)); }

    void apply(const StateChange& s) {
        const DirtyFlags f = s.flags;
        if (f & DirtyTransform) {
            matrix_ = s.transform;
            target_->setTransform(matrix_ * base_);
        }
        if (f & DirtyPen) target_->setPen(pen_ = s.pen);
        if (f & DirtyBrush) target_->setBrush(brush_ = s.brush);
        if (f & DirtyBrushOrigin) target_->setBrushOrigin(s.brushOrigin);
        if (f & DirtyBackground) target_->setBackground(s.background);
        if (f & DirtyBackgroundMode) target_->setBackgroundMode(s.backgroundMode);
        if (f & DirtyHints) {
            target_->setRenderHints(target_->renderHints(), false);
            target_->setRenderHints(s.hints, true);
        }
        if (f & DirtyCompositionMode) target_->setCompositionMode(s.composition);
        if (f & DirtyOpacity) target_->setOpacity(s.opacity);
        // The clip is kept in device coordinates, as the painter hands it over
        // in the coordinates of the transformation in force.
        if (f & DirtyClipPath) {
            clipTo(s.clipPath, s.clipOperation);
        } else if (f & DirtyClipRegion) {
            QPainterPath path;
            path.addRegion(s.clipRegion);
            clipTo(path, s.clipOperation);
        } else if (f & DirtyClipEnabled) {
            clipEnabled_ = s.clipEnabled;
        }
    }

    void drawPath(const QPainterPath& path) override {
        switch (placeOf(path)) {
        case Place::Inside: target_->drawPath(path); break;
        case Place::Outside: break;
        case Place::Across: drawClipped(path, true); break;
        }
    }

    // A polyline's points are judged in this device's pixels, whatever the painter's transformation.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (count <= 0) return;
        drawKept(pointsToDraw(points, count, mode, matrix_, lineTolerance_), mode);
    }

    /** Whether a polyline's points kept under `toPixels` with `tolerance` are those drawPolygon() keeps. */
    bool keepsAs(const QTransform& toPixels, double tolerance) const {
        return tolerance == lineTolerance_ && sameTransform(toPixels, matrix_);
    }

    /** `polygon` as drawPolygon() draws the points it keeps. */
    void drawKept(const QPolygonF& polygon, PolygonDrawMode mode) {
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
    void drawTextItem(const QPointF& p, const QTextItem& ti) override { drawText(p, ti.font(), ti.text()); }

    void drawText(const QPointF& p, QFont font, const QString& text) {
        if (clipEnabled_) {
            const QRectF box = QFontMetricsF(font).boundingRect(text).translated(p);
            if (!logicalClip().intersects(box)) return;
        }
        const int targetDpi = target_->device() ? target_->device()->logicalDpiY() : dpi_;
        if (font.pointSizeF() > 0 && targetDpi > 0) font.setPointSizeF(font.pointSizeF() * dpi_ / targetDpi);
        target_->setFont(font);
        target_->drawText(p, text);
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
        const QPen& pen = pen_;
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
        if (fill && brush_.style() != Qt::NoBrush) target_->fillPath(path.intersected(clip), brush_);
        const QPen pen = pen_;
        if (pen.style() == Qt::NoPen) return;
        const std::optional<QRectF> rect = asRect(clip);
        target_->save();
        target_->setBrush(Qt::NoBrush);
        if (!rect) {
            strokeWithin(path, clip, pen);
        } else {
            const bool thin = pen.isCosmetic() || pen.widthF() * std::sqrt(std::abs(matrix_.determinant())) <= 1;
            // Where a wide line comes nearer to the clip's edge than its pen
            // reaches, it is drawn as its outline within the clip. Each run
            // goes on with the dashes where the run before it left them.
            const double reach = thin ? 0 : penReach();
            const std::optional<QRectF> safe =
                thin ? std::nullopt : std::optional<QRectF>(rect->adjusted(reach, reach, -reach, -reach));
            const double dashUnit = pen.widthF() > 0 ? pen.widthF() : 1;
            for (const QPolygonF& line : path.toSubpathPolygons()) {
                for (const Run& run : runsOf(line, *rect, safe)) {
                    QPen runPen = pen;
                    if (pen.style() != Qt::SolidLine) runPen.setDashOffset(pen.dashOffset() + run.start / dashUnit);
                    if (run.within) {
                        target_->setPen(runPen);
                        target_->drawPolyline(run.points);
                    } else {
                        QPainterPath near;
                        near.addPolygon(run.points);
                        strokeWithin(near, clip, runPen);
                    }
                }
            }
        }
        target_->restore();
    }

    /** The outline of a pen along a path, within the clip. */
    void strokeWithin(const QPainterPath& path, const QPainterPath& clip, const QPen& pen) {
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
    double lineTolerance_;
    QTransform base_, matrix_;
    QPen pen_;
    QBrush brush_;
    bool clipEnabled_ = false;
    QPainterPath clip_;
};

namespace {

/** One drawing call as the engine is given it. */
struct Polygon {
    QVector<QPointF> points; // of which count from first, shared where they were drawn so
    int first, count;
    QPaintEngine::PolygonDrawMode mode;
};
struct Image {
    QRectF to;
    QImage image;
    QRectF from;
    Qt::ImageConversionFlags flags;
};
struct Text {
    QPointF at;
    QFont font;
    QString text;
};
struct Later {
    std::shared_ptr<const LaterLine> line;
    QTransform toPixels; // the painter's transformation where it was taken down
    // The points each of its runs keeps under toPixels with the tolerance
    // `keptWith`, found before the drawing is first handed on (see workOutLaterLines).
    mutable std::vector<QPolygonF> kept;
    mutable std::optional<double> keptWith;
};
struct LaterDrawing {
    std::shared_ptr<const VectorDrawing> drawing;
};
/** Rectangles, ellipses or lines drawn one after the other in one state (a
 *  point set's symbols): handed on as the engine's defaults hand each on. */
template <class Item, int Kind>
struct Shapes {
    std::vector<Item> items;
};
using Rects = Shapes<QRectF, 0>;
using Ellipses = Shapes<QRectF, 1>;
using Lines = Shapes<QLineF, 2>;

} // namespace

// A drawing of tens of thousands of symbols takes down as many calls: the
// large ones are held apart, so that a step is a few words long, and the
// symbols' shapes go into runs, so that a symbol costs its coordinates.
struct VectorDrawing::Step {
    std::variant<std::unique_ptr<const StateChange>, QPainterPath, Polygon, std::unique_ptr<const Image>,
                 std::unique_ptr<const Text>, Later, LaterDrawing, Rects, Ellipses, Lines>
        what;
};

/** Takes down every call, in order, with its own copy of what it draws. */
class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(std::vector<VectorDrawing::Step>& steps) : QPaintEngine(QPaintEngine::AllFeatures), steps_(steps) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& s) override {
        steps_.push_back({std::make_unique<const StateChange>(StateChange::of(s))});
        if (s.state() & DirtyTransform) transform_ = s.transform();
        if (s.state() & (DirtyPen | DirtyBrush)) resolving_.reset();
    }
    void drawPath(const QPainterPath& path) override { steps_.push_back({path}); }
    // Each as the defaults draw it, the path or polyline made where it is handed on.
    void drawRects(const QRectF* rects, int count) override {
        if (!resolving_) resolving_ = state->penNeedsResolving() || state->brushNeedsResolving();
        if (*resolving_) {
            QPaintEngine::drawRects(rects, count); // as polygons, which it hands to drawPolygon()
            return;
        }
        for (int i = 0; i < count; ++i) add<Rects>(rects[i]);
    }
    void drawEllipse(const QRectF& rect) override { add<Ellipses>(rect); }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i) {
            if (lines[i].p1() == lines[i].p2()) QPaintEngine::drawLines(lines + i, 1); // a point, or nothing
            else add<Lines>(lines[i]);
        }
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (later_) {
            if (auto* line = std::get_if<Later>(&later_->what)) line->toPixels = transform_;
            steps_.push_back(std::move(*later_));
            later_.reset();
            return;
        }
        const QPointF* const offered = offered_.constData();
        if (!offered_.isEmpty() && points >= offered && points + count <= offered + offered_.size())
            steps_.push_back({Polygon{offered_, int(points - offered), count, mode}});
        else
            steps_.push_back({Polygon{QVector<QPointF>(points, points + std::max(count, 0)), 0, std::max(count, 0), mode}});
    }
    /** Points the next calls may draw from: those are kept shared instead of copied. */
    void offer(const QVector<QPointF>& points) { offered_ = points; }
    /** The next polyline drawn stands for `step`, worked out later. */
    void later(std::optional<VectorDrawing::Step> step) { later_ = std::move(step); }
    // a pixmap belongs to the GUI thread: it goes on as an image
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        steps_.push_back({std::make_unique<const Image>(Image{r, pm.toImage(), sr, Qt::AutoColor})});
    }
    void drawImage(const QRectF& r, const QImage& img, const QRectF& sr, Qt::ImageConversionFlags flags) override {
        steps_.push_back({std::make_unique<const Image>(Image{r, img, sr, flags})});
    }
    void drawTextItem(const QPointF& p, const QTextItem& ti) override { steps_.push_back({std::make_unique<const Text>(Text{p, ti.font(), ti.text()})}); }

private:
    /** `item` at the end of a run of its kind: the last step's where it is one. */
    template <class R, class Item>
    void add(const Item& item) {
        R* run = steps_.empty() ? nullptr : std::get_if<R>(&steps_.back().what);
        if (!run) run = &std::get<R>(steps_.emplace_back(VectorDrawing::Step{R{}}).what);
        run->items.push_back(item);
    }

    std::vector<VectorDrawing::Step>& steps_;
    std::optional<bool> resolving_; // the pen or brush needs the shape's bounds, as far as known since they changed
    QVector<QPointF> offered_;
    std::optional<VectorDrawing::Step> later_;
    QTransform transform_; // as the last state change set it
};

class VectorDrawing::Device : public QPaintDevice {
public:
    Device(VectorDrawing& d) : engine_(d.steps_), drawing_(d) {}
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override {
        const QSize size = drawing_.size_;
        const int dpi = drawing_.dpi_;
        switch (m) {
        case PdmWidth: return size.width();
        case PdmHeight: return size.height();
        case PdmWidthMM: return int(std::lround(size.width() * 25.4 / dpi));
        case PdmHeightMM: return int(std::lround(size.height() * 25.4 / dpi));
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return dpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable RecordingEngine engine_;
    const VectorDrawing& drawing_;
};

namespace {

/** `run(first, count)` for each run of `line` between its breaks that a
 *  painter hands on as a polyline (one of fewer than two points draws nothing). */
template <class Run>
void eachRun(const LaterLine& line, Run run) {
    int start = 0;
    const auto from = [&](int end) {
        if (end - start >= 2) run(start, end - start);
    };
    for (const int at : line.breaks) {
        from(at);
        start = at + 1;
    }
    from(int(line.points.size()));
}

/** A line's runs as the painter hands each polyline on, of the points found
 *  kept before where they were found for the engine's pixels. */
void drawRuns(ForwardingEngine& engine, const Later& later) {
    const LaterLine& line = *later.line;
    if (later.keptWith && engine.keepsAs(later.toPixels, *later.keptWith)) {
        for (const QPolygonF& run : later.kept) engine.drawKept(run, QPaintEngine::PolylineMode);
        return;
    }
    eachRun(line, [&](int first, int count) {
        engine.drawPolygon(line.points.constData() + first, count, QPaintEngine::PolylineMode);
    });
}

void drawShapes(ForwardingEngine& engine, const Rects& run) {
    for (const QRectF& r : run.items) {
        QPainterPath path;
        path.addRect(r);
        if (!path.isEmpty()) engine.drawPath(path);
    }
}

void drawShapes(ForwardingEngine& engine, const Ellipses& run) {
    for (const QRectF& r : run.items) {
        QPainterPath path;
        path.addEllipse(r);
        engine.drawPath(path);
    }
}

void drawShapes(ForwardingEngine& engine, const Lines& run) {
    for (const QLineF& l : run.items) {
        const QPointF ends[2] = {l.p1(), l.p2()};
        engine.drawPolygon(ends, 2, QPaintEngine::PolylineMode);
    }
}

} // namespace

VectorDrawing::VectorDrawing(QSize size, int dpi, double lineTolerance)
    : size_(size), dpi_(dpi), lineTolerance_(lineTolerance), device_(std::make_unique<Device>(*this)) {}

VectorDrawing::~VectorDrawing() = default;

QPaintDevice* VectorDrawing::device() { return device_.get(); }

void VectorDrawing::playOn(QPainter* target) const {
    if (!target->isActive()) return;
    std::call_once(workedOut_, [this] { workOutLaterLines(); });
    ForwardingEngine engine(target, dpi_, lineTolerance_);
    playSteps(engine, false);
    engine.end();
}

namespace {

/** The points each run of `later` keeps with `tolerance`, judged as drawPolygon() judges them. */
void keepPoints(const Later& later, double tolerance) {
    const LaterLine& line = *later.line;
    eachRun(line, [&](int first, int count) {
        later.kept.push_back(
            pointsToDraw(line.points.constData() + first, count, QPaintEngine::PolylineMode, later.toPixels, tolerance));
    });
    later.keptWith = tolerance;
}

} // namespace

// Each line's points are judged in the pixels of the transformation it was
// taken down in, as soon as it is worked out, in the thread that worked it out;
// a line handed on in another transformation (in a drawing drawn in another's
// place) is judged there as it is drawn.
void VectorDrawing::workOutLaterLines() const {
    auto lines = std::make_shared<std::vector<const Later*>>();
    for (const Step& step : steps_)
        if (const auto* line = std::get_if<Later>(&step.what)) lines->push_back(line);
    if (workFirst_)
        workFirst_([lines, tolerance = lineTolerance_](const LaterLine& worked) {
            for (const Later* later : *lines)
                if (later->line.get() == &worked && !later->keptWith) keepPoints(*later, tolerance);
        });
    workFirst_ = nullptr;
    for (const Later* later : *lines)
        if (!later->keptWith) keepPoints(*later, lineTolerance_);
}

void VectorDrawing::playSteps(ForwardingEngine& engine, bool inPlace) const {
    auto step = steps_.begin();
    // a drawing in another's place leaves out the state it began with: it stands for the state there
    if (inPlace)
        while (step != steps_.end() && std::holds_alternative<std::unique_ptr<const StateChange>>(step->what)) ++step;
    for (; step != steps_.end(); ++step) {
        std::visit(
            [&engine](const auto& s) {
                using S = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<S, std::unique_ptr<const StateChange>>) engine.apply(*s);
                else if constexpr (std::is_same_v<S, QPainterPath>) engine.drawPath(s);
                else if constexpr (std::is_same_v<S, Polygon>) engine.drawPolygon(s.points.constData() + s.first, s.count, s.mode);
                else if constexpr (std::is_same_v<S, std::unique_ptr<const Image>>) engine.drawImage(s->to, s->image, s->from, s->flags);
                else if constexpr (std::is_same_v<S, std::unique_ptr<const Text>>) engine.drawText(s->at, s->font, s->text);
                else if constexpr (std::is_same_v<S, Later>) drawRuns(engine, s);
                else if constexpr (std::is_same_v<S, LaterDrawing>) s.drawing->playSteps(engine, true);
                else drawShapes(engine, s);
            },
            step->what);
    }
}

bool VectorDrawing::takeDownLater(QPainter* painter, Step step) {
    if (!dynamic_cast<Device*>(painter->device())) return false;
    // A polyline in its place brings the painter's state to the engine, as the first shape drawn there would.
    auto* recording = static_cast<RecordingEngine*>(painter->paintEngine());
    recording->later(std::move(step));
    const QPointF place[2];
    painter->drawPolyline(place, 2);
    recording->later(std::nullopt);
    return true;
}

bool VectorDrawing::drawLater(QPainter* painter, std::shared_ptr<const LaterLine> line) {
    Later later;
    later.line = std::move(line);
    return takeDownLater(painter, Step{std::move(later)});
}

bool VectorDrawing::drawLater(QPainter* painter, std::shared_ptr<const VectorDrawing> drawing) {
    return takeDownLater(painter, Step{LaterDrawing{std::move(drawing)}});
}

void VectorDrawing::drawPolyline(QPainter* painter, const QVector<QPointF>& points, int first, int count) {
    auto* recording = dynamic_cast<Device*>(painter->device()) ? static_cast<RecordingEngine*>(painter->paintEngine()) : nullptr;
    if (recording) recording->offer(points);
    painter->drawPolyline(points.constData() + first, count);
    if (recording) recording->offer({});
}

int VectorDrawing::layoutDpi() { return QImage(1, 1, QImage::Format_RGB32).logicalDpiY(); }

} // namespace plat
