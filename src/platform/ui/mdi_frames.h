#pragma once
// Frames of MDI children.
#include <QWidget>

namespace plat {

/** A child window of fixed size: a title with the close box only, no minimise or maximise. */
inline constexpr Qt::WindowFlags kFixedChildFrame =
    Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

/** Marks a window so that the main window adds it with kFixedChildFrame. */
inline void requestFixedChildFrame(QWidget* w) { w->setProperty("plat.fixedChildFrame", true); }

/** The frame a window asked for: kFixedChildFrame, or the MDI area's standard frame. */
inline Qt::WindowFlags childFrameOf(const QWidget* w) {
    return w->property("plat.fixedChildFrame").toBool() ? kFixedChildFrame : Qt::WindowFlags();
}

} // namespace plat
