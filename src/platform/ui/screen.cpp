#include "platform/ui/screen.h"

#include "platform/twips.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace plat {

namespace {

const QScreen* screenOf(const QWidget* w) {
    if (w && w->screen()) return w->screen();
    return QGuiApplication::primaryScreen();
}

// Without a screen (no GUI at all) the usual 96 DPI keeps the numbers sane.
double dpiX(const QWidget* w) {
    const QScreen* s = screenOf(w);
    return s ? s->logicalDotsPerInchX() : 96.0;
}

double dpiY(const QWidget* w) {
    const QScreen* s = screenOf(w);
    return s ? s->logicalDotsPerInchY() : 96.0;
}

// The band at the top of each main window that another window must not
// cover: its menu bar and the tool bars along its top edge, in screen pixels.
QRect mainMenuBand(const QMainWindow* main) {
    QRect band;
    if (const QWidget* bar = main->menuWidget(); bar && bar->isVisible())
        band = QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    for (const QToolBar* t : main->findChildren<QToolBar*>())
        if (t->isVisible() && main->toolBarArea(const_cast<QToolBar*>(t)) == Qt::TopToolBarArea)
            band |= QRect(t->mapToGlobal(QPoint(0, 0)), t->size());
    return band;
}

// The height of the title bar the window manager puts above `w`, as far as
// it is known (before the window is framed, the style's measure).
int titleHeight(const QWidget* w) {
    const int framed = w->geometry().top() - w->frameGeometry().top();
    return framed > 0 ? framed : w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
}

void moveOffMainMenu(QWidget* w) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const auto* main = qobject_cast<const QMainWindow*>(top);
        if (!main || top == w || !main->isVisible()) continue;
        const QRect band = mainMenuBand(main);
        QRect frame = w->frameGeometry();
        frame.setTop(w->geometry().top() - titleHeight(w));
        if (band.isValid() && frame.intersects(band)) w->move(w->x(), w->y() + band.bottom() + 1 - frame.top());
    }
}

class OffMainMenu : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show) moveOffMainMenu(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

int topBelowMainMenu(const QWidget* w) {
    int top = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (const auto* main = qobject_cast<const QMainWindow*>(t); main && t != w && main->isVisible())
            if (const QRect band = mainMenuBand(main); band.isValid()) top = std::max(top, band.bottom() + 1);
    return top > 0 ? top + titleHeight(w) : 0;
}

void keepOffMainMenu(QWidget* w) {
    if (!w) return;
    w->installEventFilter(new OffMainMenu(w));
    if (w->isVisible()) moveOffMainMenu(w);
}

int twipsToPixelsX(double twips, const QWidget* w) { return twipsToPixels(twips, dpiX(w)); }
int twipsToPixelsY(double twips, const QWidget* w) { return twipsToPixels(twips, dpiY(w)); }
int pixelsToTwipsX(double pixels, const QWidget* w) { return pixelsToTwips(pixels, dpiX(w)); }
int pixelsToTwipsY(double pixels, const QWidget* w) { return pixelsToTwips(pixels, dpiY(w)); }
double twipsPerPixelX(const QWidget* w) { return twipsPerPixel(dpiX(w)); }
double twipsPerPixelY(const QWidget* w) { return twipsPerPixel(dpiY(w)); }

int screenWidthTwips() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? pixelsToTwipsX(s->geometry().width()) : 0;
}

int screenHeightTwips() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? pixelsToTwipsY(s->geometry().height()) : 0;
}

int captionWidth(const QAbstractButton* b) {
    const QStyle* st = b->style();
    QString caption = b->text();
    caption.remove('&');
    int text = 0;
    for (const QString& line : caption.split('\n')) text = std::max(text, b->fontMetrics().horizontalAdvance(line));
    const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    return text + icon + 2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b) +
           st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
}

std::string programFolder() { return QCoreApplication::applicationDirPath().toStdString(); }

} // namespace plat
