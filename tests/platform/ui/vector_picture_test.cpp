// The points a vector picture keeps of a polyline: the polyline through them
// passes within the tolerance of every point left out.
#include "platform/ui/chart2d_vector_device.h"
#include "support/property.h"

#include <gtest/gtest.h>

#include <cmath>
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
