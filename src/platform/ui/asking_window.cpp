/*
 * Finds the parent for a box: askingWindow passes over hidden candidates down to the fallback,
 * taken unchecked, then prefers a shown topmost window unless the choice or a parent already stays
 * on top.
 */
#include "platform/ui/asking_window.h"

#include <QApplication>
#include <QWidget>

namespace plat {

namespace {

bool shown(const QWidget* w) { return w && w->isVisible(); }

/** The window itself or one it belongs to stays on top, so its boxes do too. */
bool staysOnTop(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->isWindow() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) return true;
    return false;
}

QWidget* shownTopmostWindow() {
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !(w->windowFlags() & Qt::WindowStaysOnTopHint)) continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) continue;
        // The active window wins over one found earlier in the list.
        if (w == QApplication::activeWindow()) return w;
        if (!found) found = w;
    }
    return found;
}

} // namespace

QWidget* askingWindow(QWidget* fallback) {
    QWidget* asking = QApplication::activeModalWidget();
    if (!shown(asking)) asking = QApplication::activeWindow();
    if (!shown(asking)) asking = fallback;
    // With no window to ask from, staysOnTop gives false, so a topmost one can still serve.
    if (!staysOnTop(asking))
        if (QWidget* top = shownTopmostWindow()) asking = top;
    return asking;
}

} // namespace plat
