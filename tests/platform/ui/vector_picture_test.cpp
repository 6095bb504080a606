// The points a vector picture keeps of a polyline: the polyline through them
// passes within the tolerance of every point left out; and the shapes a
// picture takes down in runs are handed on as a painter's engine draws them.
#include "platform/ui/chart2d_vector_device.h"
#include "support/property.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

/** The distance of p from the segment a-b, computed in long double. */
long double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const long double dx = (long double)b.x() - a.x(), dy = (long double)b.y() - a.y();
    const long double px = (long double)p.x() - a.x(), py = (long double)p.y() - a.y();
    const long double len2 = dx * dx + dy * dy;
    long double t = len2 > 0 ? (px * dx + py * dy) / len2 : 0;
    t = std::clamp<long double>(t, 0, 1);
    return std::hypot(px - t * dx, py - t * dy);
}

/** A polyline of a kind curves take: a smooth wave, a random walk, points
 *  back and forth on one line, runs on one pixel, a spike, with coordinates
 *  of chart pixels. */
rc::Gen<std::vector<QPointF>> polylines() {
    return rc::gen::exec([] {
        using testing_support::anyOf;
        const int n = *anyOf(0, 400);
        const int kind = *anyOf(0, 5);
        const double scale = *testing_support::logUniform(1e-3, 1e3);
        std::vector<QPointF> p;
        // mostly on the page, now and then far off it (a curve drawn zoomed in)
        const auto origin = [&] {
            if (*anyOf(0, 4) != 0) return double(*anyOf(-500, 500));
            return *testing_support::logUniform(1, 1e7) * (*anyOf(0, 2) == 0 ? 1 : -1);
        };
        double x = origin(), y = origin();
        for (int i = 0; i < n; ++i) {
            switch (kind) {
            case 0: p.emplace_back(x + scale * i, y + 40 * std::sin(scale * i * 0.05)); break;
            case 1:
                x += scale * *anyOf(-100, 101) / 100.0;
                y += scale * *anyOf(-100, 101) / 100.0;
                p.emplace_back(x, y);
                break;
            case 2: p.emplace_back(x + scale * *anyOf(-50, 51), y + 0.5 * scale * *anyOf(-50, 51)); break;
            case 3: p.emplace_back(x + scale * (i / 10) + 1e-3 * *anyOf(0, 10), y); break;
            default: p.emplace_back(x + scale * i, y + (i == n / 2 ? 10 * scale : 0)); break;
            }
        }
        return p;
    });
}

} // namespace

// Drawn over tolerances from a thousandth of a pixel to ten pixels: the first
// and the last point are kept, the kept points stand in their order, and each
// point left out lies within the tolerance of the segment between the kept
// points around it (measured here in long double).
VELORAN_PROP(VectorPictureProperty, EveryPointLeftOutLiesWithinTheToleranceOfItsSegment, 300, [] {
    const std::vector<QPointF> p = *polylines();
    const double tolerance = *testing_support::logUniform(1e-3, 10);
    const std::vector<int> kept = plat::keptPoints(p.data(), int(p.size()), tolerance);
    if (p.empty()) {
        RC_ASSERT(kept.empty());
        return;
    }
    RC_ASSERT(kept.front() == 0);
    RC_ASSERT(kept.back() == int(p.size()) - 1);
    for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
        RC_ASSERT(kept[k] < kept[k + 1]);
        const QPointF a = p[std::size_t(kept[k])], b = p[std::size_t(kept[k + 1])];
        for (int j = kept[k] + 1; j < kept[k + 1]; ++j)
            RC_ASSERT(distanceToSegment(p[std::size_t(j)], a, b) <= tolerance * (1 + 1e-12L) + 1e-9L);
    }
});

// What may go: runs on one straight line shrink to their ends, points on one
// pixel to the first and the last; a spike, a turn back and a tolerance of 0 keep theirs.
TEST(VectorPicture, RunsOnOneLineOrPixelShrinkToTheirEnds) {
    std::vector<QPointF> line, pixel, spike, back;
    for (int i = 0; i < 100; ++i) {
        line.emplace_back(3 * i, 2 * i + 1);
        pixel.emplace_back(10 + 0.001 * (i % 7), 10 + 0.001 * (i % 5));
        spike.emplace_back(i, i == 50 ? 5 : 0);
        back.emplace_back(i <= 50 ? i : 100 - i, 0);
    }
    const struct {
        const char* what;
        const std::vector<QPointF>& points;
        double tolerance;
        std::vector<int> kept;
    } cases[] = {
        {"line", line, 0.1, {0, 99}},
        {"pixel", pixel, 0.1, {0, 99}},
        {"spike", spike, 0.1, {0, 49, 50, 51, 99}},
        {"back", back, 0.1, {0, 50, 99}},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::keptPoints(c.points.data(), int(c.points.size()), c.tolerance), c.kept) << c.what;
    EXPECT_EQ(plat::keptPoints(line.data(), int(line.size()), 0).size(), line.size());
}

namespace {

/** `drawing` handed on to an SVG drawing of its size. */
QByteArray svgOf(const plat::VectorDrawing& drawing, QSize size) {
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&bytes);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    QPainter painter(&svg);
    drawing.playOn(&painter);
    painter.end();
    return bytes.data();
}

} // namespace

// A point set's symbols reach a drawing as rectangles, ellipses and lines, by
// the ten thousand: they are taken down as their coordinates, and handed on as
// the paths and polylines a painter's engine makes of them by default. The
// same shapes drawn as those paths and polylines make the same SVG: inside the
// clip and across it, of no size, lines of no length with and without a cap,
// a pen whose gradient follows each shape's bounds, and the pen, brush and
// clip changing between one shape and the next.
// (A rectangle handed on as an ellipse, an empty one drawn, a line of no length
// drawn as a line, or a shape moved across a change of the pen, fail this test.)
TEST(VectorPicture, ShapesAreHandedOnAsTheEngineDrawsThemByDefault) {
    const QSize size(300, 200);
    QLinearGradient bounded(0, 0, 1, 1);
    bounded.setCoordinateMode(QGradient::ObjectBoundingMode);
    bounded.setColorAt(0, Qt::red);
    bounded.setColorAt(1, Qt::blue);
    const QPen plain(Qt::darkGreen, 1.5), capped(QBrush(Qt::black), 3, Qt::SolidLine, Qt::RoundCap),
        flat(QBrush(Qt::black), 3, Qt::SolidLine, Qt::FlatCap), following(QBrush(bounded), 2);
    const QRectF rects[] = {{10, 10, 6, 6}, {290, 100, 20, 8}, {40, 40, 0, 0}, {50, 60, 0, 5}};
    const QLineF lines[] = {{5, 5, 25, 18}, {280, 150, 320, 160}, {70, 70, 70, 70}};
    // the shapes as drawn (`asShapes`) or as what the engine makes of them
    const auto draw = [&](QPainter& p, bool asShapes) {
        const auto rect = [&](const QRectF& r) {
            if (asShapes) return p.drawRect(r);
            QPainterPath path;
            path.addRect(r);
            if (!path.isEmpty()) p.drawPath(path);
        };
        const auto ellipse = [&](const QRectF& r) {
            if (asShapes) return p.drawEllipse(r);
            QPainterPath path;
            path.addEllipse(r);
            p.drawPath(path);
        };
        const auto line = [&](const QLineF& l) {
            if (asShapes) return p.drawLine(l);
            if (l.p1() != l.p2()) {
                const QPointF ends[2] = {l.p1(), l.p2()};
                p.drawPolyline(ends, 2);
            } else if (p.pen().capStyle() != Qt::FlatCap) {
                p.drawPoint(l.p1());
            }
        };
        p.setClipRect(QRectF(0, 0, 295, 190));
        for (const QPen& pen : {plain, capped, flat}) {
            p.setPen(pen);
            p.setBrush(Qt::yellow);
            for (const QRectF& r : rects) rect(r);
            for (const QRectF& r : rects) ellipse(r);
            for (const QLineF& l : lines) line(l);
            p.setBrush(Qt::NoBrush);
            rect(rects[0]);
            p.setClipRect(QRectF(20, 0, 200, 190), Qt::IntersectClip);
            ellipse(rects[1]);
        }
        p.setPen(following);
        for (const QRectF& r : rects) {
            if (asShapes) {
                p.drawRect(r);
                continue;
            }
            const QPointF corners[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
            p.drawConvexPolygon(corners, 4);
        }
    };
    QByteArray made[2];
    for (const bool asShapes : {true, false}) {
        plat::VectorDrawing drawing(size, 96);
        QPainter p(drawing.device());
        draw(p, asShapes);
        p.end();
        made[asShapes ? 0 : 1] = svgOf(drawing, size);
    }
    EXPECT_GT(made[0].count("<path"), 20);
    EXPECT_TRUE(made[0] == made[1]);
}

// A drawing made after another is taken down (a point set's symbols, drawn in
// a thread beside) is handed on in the place it was taken down at, in the
// state it finds there: the pen, brush and clip of that place, whatever it was
// itself begun with, and the changes it makes after its first shape. The same
// shapes drawn there at once make the same SVG.
// (A drawing handed on with the state it began with, or at the end, fails this test.)
TEST(VectorPicture, ADrawingMadeLaterIsDrawnInThePlaceAndStateItWasTakenDownIn) {
    const QSize size(200, 120);
    const QRectF boxes[] = {{10, 10, 8, 8}, {185, 50, 30, 10}};
    // the later drawing's own: begun with a pen and clip of its own, its shapes, a brush changed between them
    const auto shapes = [&](QPainter& p) {
        p.drawRect(boxes[0]);
        p.setBrush(Qt::green);
        p.drawEllipse(boxes[1]);
    };
    const auto around = [&](QPainter& p, const std::function<void()>& inPlace) {
        p.setClipRect(QRectF(0, 0, 190, 100));
        p.setPen(QPen(Qt::blue, 2));
        p.setBrush(Qt::yellow);
        inPlace();
        p.setPen(QPen(Qt::red, 1));
        p.drawLine(QLineF(0, 0, 200, 120));
    };
    plat::VectorDrawing atOnce(size, 96);
    {
        QPainter p(atOnce.device());
        around(p, [&] { shapes(p); });
    }
    plat::VectorDrawing taken(size, 96);
    auto later = std::make_shared<plat::VectorDrawing>(size, 96);
    {
        QPainter p(taken.device());
        around(p, [&] { ASSERT_TRUE(plat::VectorDrawing::drawLater(&p, later)); });
    }
    taken.workOutFirst([later, shapes](const plat::VectorDrawing::LineWorkedOut&) {
        QPainter p(later->device());
        p.setPen(QPen(Qt::black, 5));
        p.setClipRect(QRectF(0, 0, 20, 20));
        shapes(p);
    });
    EXPECT_TRUE(svgOf(taken, size) == svgOf(atOnce, size));
}

// A line drawn later is handed on with the points it keeps drawn at once,
// judged in the pixels of the transformation it was drawn in (scaled unevenly,
// turned), in the runs between its breaks (two breaks side by side, a run of a
// single point): where it is told of as worked out, in a thread of its own,
// and where it is not; and so is one in a drawing drawn in another's place,
// judged in the pixels there, not in those it was first handed on in.
// (Points judged without the transformation, or the points of a line found
// for one place drawn in another, fail this test.)
TEST(VectorPicture, ALineDrawnLaterKeepsThePointsItKeepsDrawnAtOnce) {
    const QSize size(300, 200);
    constexpr double kTolerance = 0.3;
    auto line = std::make_shared<plat::LaterLine>();
    for (int i = 0; i < 3000; ++i) line->points << QPointF(0.02 * i, 40 + 30 * std::sin(0.004 * i) + 0.2 * std::sin(0.9 * i));
    line->breaks = {900, 901, 1500, 1502};
    const auto untold = std::make_shared<plat::LaterLine>(*line);
    const auto atOnce = [&](QPainter& p) {
        int start = 0;
        for (const int at : line->breaks) {
            if (at - start >= 2) p.drawPolyline(line->points.constData() + start, at - start);
            start = at + 1;
        }
        p.drawPolyline(line->points.constData() + start, int(line->points.size()) - start);
    };
    const QTransform placed[] = {QTransform(), QTransform::fromScale(4, 0.5), QTransform().translate(20, 10).rotate(25)};
    for (const QTransform& t : placed) {
        SCOPED_TRACE(t.m11());
        plat::VectorDrawing once(size, 96, kTolerance);
        {
            QPainter p(once.device());
            p.setTransform(t);
            atOnce(p);
        }
        plat::VectorDrawing later(size, 96, kTolerance);
        {
            QPainter p(later.device());
            p.setTransform(t);
            ASSERT_TRUE(plat::VectorDrawing::drawLater(&p, line));
            ASSERT_TRUE(plat::VectorDrawing::drawLater(&p, untold));
        }
        later.workOutFirst([line](const plat::VectorDrawing::LineWorkedOut& worked) {
            std::thread([&] { worked(*line); }).join();
        });
        plat::VectorDrawing twice(size, 96, kTolerance);
        {
            QPainter p(twice.device());
            p.setTransform(t);
            atOnce(p);
            atOnce(p);
        }
        EXPECT_TRUE(svgOf(later, size) == svgOf(twice, size));
        // in the place of a drawing drawn under this transformation, after it was handed on on its own:
        // the points found in its own pixels do not count there
        auto inner = std::make_shared<plat::VectorDrawing>(size, 96, kTolerance);
        {
            QPainter p(inner->device());
            ASSERT_TRUE(plat::VectorDrawing::drawLater(&p, line));
        }
        EXPECT_FALSE(svgOf(*inner, size).isEmpty());
        plat::VectorDrawing outer(size, 96, kTolerance);
        {
            QPainter p(outer.device());
            p.setTransform(t);
            ASSERT_TRUE(plat::VectorDrawing::drawLater(&p, std::shared_ptr<const plat::VectorDrawing>(inner)));
        }
        EXPECT_TRUE(svgOf(outer, size) == svgOf(once, size));
    }
}
