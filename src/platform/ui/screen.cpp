#include "platform/ui/screen.h"

#include "platform/twips.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCoreApplication>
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

} // namespace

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
