#include "platform/ui/text_printer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QStringList>

namespace plat {

bool printPlainText(const QString& text, const QString& family, int pointSize) {
    QPrinter printer;
    QPainter p;
    if (!p.begin(&printer)) return false;
    QFont f(family, pointSize);
    f.setStyleHint(QFont::Monospace);
    p.setFont(f);
    const QFontMetrics fm(f, &printer);
    const int lineHeight = fm.lineSpacing();
    const int pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    QString t = text;
    t.replace("\r\n", "\n");
    int y = fm.ascent();
    for (const QString& line : t.split('\n')) {
        if (y > pageHeight) {
            printer.newPage();
            y = fm.ascent();
        }
        QString expanded = line;
        expanded.replace('\t', "        ");
        p.drawText(0, y, expanded);
        y += lineHeight;
    }
    return p.end();
}

} // namespace plat
