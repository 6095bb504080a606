#include "platform/ui/painting_thread_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace plat {

namespace {

/** Paints `draw` once per strip of `area`, side by side (columns) or one
 *  below the other (rows). The strips leave nothing out: the first and the
 *  last reach on without end, and each reaches without end crosswise. */
template <typename Draw>
void inStrips(QPainter* painter, const QRect& area, Qt::Orientation along, Draw&& draw) {
    const bool columns = along == Qt::Horizontal;
    const int start = columns ? area.left() : area.top();
    const int length = columns ? area.width() : area.height();
    if (length <= PaintingThreadStyle::kStrip) {
        draw();
        return;
    }
    constexpr int kFar = 1 << 24; // beyond any device
    for (int from = 0; from < length; from += PaintingThreadStyle::kStrip) {
        const int low = from == 0 ? -kFar : start + from;
        const int high = from + PaintingThreadStyle::kStrip >= length ? kFar : start + from + PaintingThreadStyle::kStrip;
        const QRect strip = columns ? QRect(QPoint(low, -kFar), QPoint(high - 1, kFar))
                                    : QRect(QPoint(-kFar, low), QPoint(kFar, high - 1));
        painter->save();
        painter->setClipRect(strip, Qt::IntersectClip);
        draw();
        painter->restore();
    }
}

} // namespace

PaintingThreadStyle::PaintingThreadStyle(QStyle* base) : QProxyStyle(base) {}

void PaintingThreadStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const {
    // a toolbar's light and dark lines run across its whole width
    if (element == CE_ToolBar && option && painter) {
        const auto* bar = qstyleoption_cast<const QStyleOptionToolBar*>(option);
        const Qt::Orientation along = bar && !(bar->state & State_Horizontal) ? Qt::Vertical : Qt::Horizontal;
        inStrips(painter, option->rect, along,
                 [&] { QProxyStyle::drawControl(element, option, painter, widget); });
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void PaintingThreadStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                        const QWidget* widget) const {
    // a group box's frame is a small picture stretched down its whole height
    if (element == PE_FrameGroupBox && option && painter) {
        inStrips(painter, option->rect, Qt::Vertical,
                 [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void paintOnThePaintingThread() { QApplication::setStyle(new PaintingThreadStyle(QApplication::style())); }

} // namespace plat
