#pragma once
// Frames of MDI children.
#include <QLayout>
#include <QMdiSubWindow>
#include <QWidget>

namespace plat {

/** A child window of fixed size: a title with the close box only, no minimise or maximise. */
inline constexpr Qt::WindowFlags kFixedChildFrame =
    Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

/** A child window that may be maximised but not minimised. */
inline constexpr Qt::WindowFlags kNoMinimizeChildFrame = kFixedChildFrame | Qt::WindowMaximizeButtonHint;

/** Marks a window so that the main window adds it with kFixedChildFrame. */
inline void requestFixedChildFrame(QWidget* w) { w->setProperty("plat.fixedChildFrame", true); }

/** Marks a window so that the main window adds it with kNoMinimizeChildFrame. */
inline void requestNoMinimizeChildFrame(QWidget* w) { w->setProperty("plat.noMinimizeChildFrame", true); }

/** The frame a window asked for: kFixedChildFrame, kNoMinimizeChildFrame, or the MDI area's standard frame. */
inline Qt::WindowFlags childFrameOf(const QWidget* w) {
    if (w->property("plat.noMinimizeChildFrame").toBool()) return kNoMinimizeChildFrame;
    return w->property("plat.fixedChildFrame").toBool() ? kFixedChildFrame : Qt::WindowFlags();
}

/** Grows a window (with its frame) to the size its controls need, where the
 *  system's fonts need more than its design size; it never shrinks. */
inline void growToHoldControls(QWidget* frame) {
    QWidget* inside = frame;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->widget()) inside = sub->widget();
    if (inside->layout()) inside->layout()->activate();  // the hint of the captions as they are now
    if (inside != frame && frame->layout()) frame->layout()->activate();
    // the controls' own need counts also where a least width was set by hand
    const QSize decoration = frame->size() - inside->size();
    frame->resize(frame->size().expandedTo(frame->minimumSizeHint()).expandedTo(inside->minimumSizeHint() + decoration));
}

} // namespace plat
