#include "reactors/ui/tank_picture.h"

#include "platform/ui/twips_picture.h"
#include "reactors/ui/stirrer_animation.h"

namespace reactors {

void drawArrow(plat::TwipsPicture& p, double x, double y) {
    p.line(x - 70, y + 200, x - 70, y);
    p.line(x - 70, y, x + 70, y);
    p.line(x + 70, y, x + 70, y + 200);
    p.line(x + 70, y + 200, x + 140, y + 200);
    p.line(x + 140, y + 200, x, y + 450);
    p.line(x, y + 450, x - 140, y + 200);
    p.line(x - 140, y + 200, x - 70, y + 200);
}

void drawTankBody(plat::TwipsPicture& p, const TankPlace& at, const QColor& liquid) {
    const double x = at.x;
    auto line = [&p, &at](double x1, double y1, double x2, double y2) { p.line(x1, y1 - at.up, x2, y2 - at.up); };
    p.setNotXorPen(false);
    p.setForeColor(Qt::black);
    p.setPenWidth(3);
    line(x, 3900, x, 2800 - at.shaft);
    p.setPenWidth(2);
    line(x - 700, 2800, x + 700, 2800);
    line(x - 70, 4400, x - 700, 4100);
    line(x - 700, 4100, x - 700, 3100);
    p.setPenWidth(1);
    line(x - 700, 3350, x + 700, 3350);
    p.setPenWidth(2);
    line(x + 700, 3100, x + 700, 4100);
    line(x + 700, 4100, x + 70, 4400);
    line(x + 70, 4400, x + 70, 4600);
    line(x - 70, 4600, x - 70, 4400);
    line(x - 70, 4600, x + 70, 4600);
    line(x - 700, 4100, x - 700, 2800);
    line(x + 700, 2800, x + 700, 4100);
    p.setFillColor(liquid);
    p.floodFill(x, 4300 - at.up);
    line(x, 3900, x, 3050);
    p.setPenWidth(1);
    const double w = StirrerAnimation::kWide * StirrerAnimation::kUnit;
    line(x - w, 3700, x + w, 3900);
    line(x + w, 3900, x + w, 3700);
    line(x + w, 3700, x - w, 3900);
    line(x - w, 3900, x - w, 3700);
}

void drawStirredTank(plat::TwipsPicture& p, int i, const QColor& liquid) {
    const double x = tankCentre(i);
    drawTankBody(p, {x}, liquid);
    drawArrow(p, x - 400, 2340);
    drawArrow(p, x - 10, 4610);
}

void fillStirredTank(plat::TwipsPicture& p, int i, const QColor& own, const QColor& inlet) {
    const double x = tankCentre(i);
    p.setNotXorPen(false);
    p.setForeColor(Qt::black);
    p.setFillColor(own);
    p.floodFill(x, 4300);
    if (i > 1) {
        p.setFillColor(inlet);
        p.floodFill(x - 400, 2370);
    }
    p.setFillColor(own);
    p.floodFill(x - 10, 4910);
    p.floodFill(x + 90, 3800);
    p.floodFill(x - 110, 3800);
}

void drawTankPipes(plat::TwipsPicture& p, int n) {
    // The floor pipe from the outflow of tank i - 1 (i = 2..7): start and end x.
    static constexpr double kFloor[8][2] = {{}, {}, {1236, 2136}, {3150, 4080}, {5070, 6000}, {6990, 7920}, {8910, 9840}, {10830, 11760}};
    p.setNotXorPen(false);
    p.setForeColor(QColor(0, 0, 192));
    p.setPenWidth(3);
    p.line(840, 2160, 840, 2310);
    for (int i = 2; i <= n && i <= 7; ++i) {
        const double riser = 2160 + 1920.0 * (i - 2);
        const double feed = 2760 + 1920.0 * (i - 2);
        p.line(kFloor[i][0], 5100, kFloor[i][1], 5100);
        p.line(riser, 2160, riser, 5100);
        p.line(feed, 2160, riser, 2160);
        p.line(feed, 2160, feed, 2310);
    }
    p.setForeColor(Qt::black);
}

} // namespace reactors
