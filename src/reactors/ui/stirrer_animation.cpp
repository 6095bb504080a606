#include "reactors/ui/stirrer_animation.h"

#include "platform/ui/twips_picture.h"

StirrerAnimation::StirrerAnimation(plat::TwipsPicture& picture, double y1, double y2, QObject* parent)
    : QObject(parent), picture_(picture), y1_(y1), y2_(y2) {
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &StirrerAnimation::tick);
}

void StirrerAnimation::drawBlade(double x0, double width) {
    const double w = width * kUnit;
    picture_.line(x0 - w, y1_, x0 + w, y2_);
    picture_.line(x0 + w, y2_, x0 + w, y1_);
    picture_.line(x0 + w, y1_, x0 - w, y2_);
    picture_.line(x0 - w, y2_, x0 - w, y1_);
}

void StirrerAnimation::start(double x0) {
    picture_.setPenWidth(1);
    picture_.setForeColor(Qt::black);
    picture_.setNotXorPen(false);
    drawBlade(x0, kWide);
    bool known = false;
    for (Blade& b : blades_)
        if (b.x0 == x0) {
            b.width = kWide;
            known = true;
        }
    if (!known) blades_.push_back({x0, kWide});
    timer_.start();
}

void StirrerAnimation::stop() {
    timer_.stop();
    blades_.clear();
}

void StirrerAnimation::tick() {
    picture_.setForeColor(Qt::black);
    picture_.setPenWidth(1);
    picture_.setNotXorPen(true);
    for (Blade& b : blades_) {
        drawBlade(b.x0, b.width);  // removes the figure drawn last
        b.width = b.width == kNarrow ? kWide : kNarrow;
        drawBlade(b.x0, b.width);
    }
    picture_.setNotXorPen(false);
}

double StirrerAnimation::widthOf(double x0) const {
    for (const Blade& b : blades_)
        if (b.x0 == x0) return b.width;
    return 0;
}
