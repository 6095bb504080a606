#include "labcalc/ui/frm_atomtabelle.h"

#include "labcalc/sum_formula.h"
#include "labcalc/ui/dosmo_look.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QPushButton>

using namespace dosmo;
using namespace dosmo::ui;

frmAtomtabelle::frmAtomtabelle(const DosmoState& state, QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle("Molmassen der Atome in kg/kmol (IUPAC 2007)");
    setFont(dosmoSchrift());
    resize(px(17412, this), pxY(7440, this));

    text1_ = new QPlainTextEdit(this);
    text1_->setTabChangesFocus(true); // Tab goes on to the next control, as in every box
    text1_->setReadOnly(true);
    text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A vertical bar only where the fixed-pitch font is taller than planned, so
    // that no element is out of reach.
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setFont(festeSchrift(9.6));
    setzeFarben(text1_, kHellgelb, Qt::black);
    platziere(text1_, 5, 120, 17172, 6612);

    cmdClose_ = new QPushButton("Schließen", this);
    escDrueckt(cmdClose_, this);
    platziere(cmdClose_, 8040, 6840, 1812, 492);
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);

    text1_->setPlainText(qtText(atomListe(state.Atom)));

    // Wide enough for the listing's four columns in the fixed-pitch font
    // actually found here (the design width cut the fourth), within the screen.
    const QFontMetrics fm(text1_->font());
    int breiteste = 0;
    for (const QString& z : text1_->toPlainText().split('\n')) breiteste = std::max(breiteste, fm.horizontalAdvance(z));
    const int textBreite = breiteste + static_cast<int>(2 * text1_->document()->documentMargin()) +
                           2 * text1_->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                           fm.averageCharWidth();
    int b = std::max(width(), textBreite + px(100, this));
    if (const QScreen* sc = screen()) b = std::min(b, sc->availableGeometry().width() - 20); // room for the frame
    resize(b, height());
}

void frmAtomtabelle::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    cmdClose_->move(width() / 2 - cmdClose_->width() / 2, cmdClose_->y());
    text1_->resize(width() - px(100, this), text1_->height());
}
