#include "labcalc/ui/dosmo_look.h"

#include "platform/ui/screen.h"

#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

namespace dosmo::ui {

int px(double twips, const QWidget* w) { return plat::twipsToPixelsX(twips, w); }
int pxY(double twips, const QWidget* w) { return plat::twipsToPixelsY(twips, w); }

void platziere(QWidget* w, double left, double top, double width, double height) {
    const int h = height < 0 ? w->sizeHint().height() : plat::twipsToPixelsY(height, w);
    int b = plat::twipsToPixelsX(width, w);
    // A button's caption is never cut, whatever the font's width.
    if (qobject_cast<QPushButton*>(w)) b = std::max(b, w->sizeHint().width());
    w->setGeometry(plat::twipsToPixelsX(left, w), plat::twipsToPixelsY(top, w), b, h);
}

void verschiebe(QWidget* w, double left, double top) {
    w->move(plat::twipsToPixelsX(left, w), plat::twipsToPixelsY(top, w));
}

void setzeFarben(QWidget* w, const QColor& hg, const QColor& text) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, hg);
    p.setColor(QPalette::Window, hg);
    p.setColor(QPalette::Button, hg);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QColor hintergrund(const QWidget* w) { return w->palette().color(QPalette::Base); }
QColor textfarbe(const QWidget* w) { return w->palette().color(QPalette::Text); }

void gruenerKnopf(QWidget* button) {
    QPalette p = button->palette();
    p.setColor(QPalette::Button, kHellgruen);
    button->setPalette(p);
}

QFont dosmoSchrift(double points, bool fett) {
    QFont f;
    f.setFamilies({"Microsoft Sans Serif", "Arial", "Liberation Sans", "DejaVu Sans Condensed"});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(fett);
    return f;
}

QFont festeSchrift(double points) {
    QFont f;
    f.setFamilies({"Courier New", "Courier", "Liberation Mono", "DejaVu Sans Mono"});
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(points);
    return f;
}

void escDrueckt(QAbstractButton* button, QWidget* window) {
    auto* sc = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    sc->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(sc, &QShortcut::activated, button, &QAbstractButton::click);
}

QString qtText(const std::string& crlf) { return QString::fromStdString(crlf).replace("\r\n", "\n"); }

namespace {

class FokusAuswahl : public QObject {
public:
    explicit FokusAuswahl(QLineEdit* box) : QObject(box), box_(box) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            QPointer<QLineEdit> b = box_;
            QTimer::singleShot(0, box_, [b] {
                if (b) b->selectAll();
            });
        }
        return false;
    }

private:
    QLineEdit* box_;
};

} // namespace

void waehleAllesBeimFokus(QLineEdit* box) { box->installEventFilter(new FokusAuswahl(box)); }

} // namespace dosmo::ui
