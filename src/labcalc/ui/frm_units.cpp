#include "labcalc/ui/frm_units.h"

#include "platform/ui/number_box.h"

#include "labcalc/ui/dosmo_look.h"
#include "labcalc/units.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/numeric_keys.h"
#include "shared/general.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace dosmo;
using namespace dosmo::ui;

namespace {

const char* const kHinweis = "Klick auf die umzurechnende Einheit oder die Pfeiltasten Hoch/Runter verwenden";

// The widest value text of a row: the exponent form of values beyond single precision.
const QString kBreitesterWert = "-8.888888 E+100";

double zeilenTop(int i) { return i == 1 ? 940 : 960 + 240.0 * (i - 1); }

QString q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

Frmunits::Frmunits(DosmoState& state, QWidget* parent) : QWidget(parent), s_(state) {
    setWindowTitle(" Einheitenumrechnung ");
    setFont(dosmoSchrift());
    setFixedSize(px(8052, this), pxY(7548, this));

    cmbEinheiten_ = new QComboBox(this);
    cmbEinheiten_->setFont(dosmoSchrift(8, true));
    setzeFarben(cmbEinheiten_, kHellgelb, Qt::blue);
    platziere(cmbEinheiten_, 720, 120, 6588, 330);
    connect(cmbEinheiten_, &QComboBox::activated, this, [this](int pos) { eintragWahl(pos); });

    label2_ = new QLabel(this);
    label2_->setAlignment(Qt::AlignCenter);
    setzeFarben(label2_, QColor(255, 224, 192), QColor(0, 0, 128));
    platziere(label2_, 0, 600, 8052, 255);

    gruppe_ = new QButtonGroup(this);
    for (int i = 1; i <= kMaxEinheiten; ++i) {
        auto* o = new QRadioButton(this);
        platziere(o, 1560, zeilenTop(i), 2412, 240);
        gruppe_->addButton(o, i);
        optQuant_[static_cast<size_t>(i)] = o;
        auto* w = new QLineEdit(this);
        w->setReadOnly(true);
        w->setFocusPolicy(Qt::NoFocus);
        setzeFarben(w, kHellgelb, Qt::black);
        w->setTextMargins(0, -2, 0, -2);
        platziere(w, 3960, zeilenTop(i), 1452, 240);
        plat::fitNumberBox(w, kBreitesterWert);
        txtWert_[static_cast<size_t>(i)] = w;
        auto* l = new QLabel(this);
        platziere(l, 5520, zeilenTop(i), 2172, 240);
        // the unit's caption begins after a widened value box
        if (l->x() < w->geometry().right() + px(60, this)) l->move(w->geometry().right() + px(60, this), l->y());
        lblQuant_[static_cast<size_t>(i)] = l;
    }
    connect(gruppe_, &QButtonGroup::idClicked, this, [this](int i) { einheitWahl(i); });

    txtQuantInput_ = new QLineEdit(" 0", this);
    setzeFarben(txtQuantInput_, Qt::white, Qt::black);
    txtQuantInput_->setTextMargins(0, -2, 0, -2);
    platziere(txtQuantInput_, 240, zeilenTop(1), 1272, 240);
    plat::fitNumberBox(txtQuantInput_);
    txtQuantInput_->installEventFilter(this);
    waehleAllesBeimFokus(txtQuantInput_);
    label1_ = new QLabel("Vorgabewert", this);
    platziere(label1_, 240, zeilenTop(1) + 300, 972, 240);
    label1_->setMinimumWidth(label1_->sizeHint().width());

    cmdClose_ = new QPushButton("Schließen", this);
    platziere(cmdClose_, 1440, 6840, 1692, 512);
    escDrueckt(cmdClose_, this);
    connect(cmdClose_, &QPushButton::clicked, this, &Frmunits::schliessen);
    cmdUmrechnen_ = new QPushButton("Umrechnen <Enter>", this);
    gruenerKnopf(cmdUmrechnen_);
    platziere(cmdUmrechnen_, 4440, 6840, 1692, 512);
    connect(cmdUmrechnen_, &QPushButton::clicked, this, &Frmunits::umrechnen);

    frame1_ = new QGroupBox(this);
    lblR_ = new QLabel(frame1_);
    lblR_->setFont(festeSchrift(9));
    lblR_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    platziere(lblR_, 240, 240, 6372, 2772);
    fraTdiff_ = new QGroupBox("Temperatur-Differenzen", this);
    textTdiff_ = new QPlainTextEdit(fraTdiff_);
    textTdiff_->setTabChangesFocus(true); // Tab goes on to the next control, as in every box
    textTdiff_->setReadOnly(true);
    textTdiff_->document()->setDocumentMargin(2);
    textTdiff_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    platziere(textTdiff_, 120, 360, 4092, 1812);

    // Load: the frames, the input box and its label start hidden.
    platziere(frame1_, 240, 960, 7572, 3252);
    frame1_->hide();
    platziere(fraTdiff_, 2040, 2800, 4332, 2292);
    fraTdiff_->hide();
    txtQuantInput_->hide();
    label1_->hide();
    label2_->setText(kHinweis);
    textTdiff_->setPlainText(qtText(temperaturDifferenzText()));

    // The window sees the arrow keys before its controls do.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != txtQuantInput_) w->installEventFilter(this);
}

void Frmunits::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!aufgebaut_) {
        aufgebaut_ = true;
        aufbauen();
    }
}

void Frmunits::aufbauen() {
    // Saved choices may come from a file: bring them into range first.
    pruefeAuswahl(s_);
    cmbEinheiten_->clear();
    for (int g = 1; g <= kAnzGroessen; ++g) cmbEinheiten_->addItem(q(s_.EinheitName[g][0]));
    cmbEinheiten_->setCurrentIndex(s_.GewaehlteGroesse - 1);
    eintragWahl(s_.GewaehlteGroesse - 1);
    ZeigeGroesse(s_.GewaehlteGroesse);
}

void Frmunits::eintragWahl(int pos) {
    if (pos < 0 || pos >= kAnzGroessen) return;
    if (cmbEinheiten_->currentIndex() != pos) cmbEinheiten_->setCurrentIndex(pos);
    s_.GewaehlteGroesse = static_cast<int16_t>(pos + 1);
    for (int row = 1; row <= kMaxEinheiten; ++row)
        optQuant(row)->setToolTip(q(einheitNotiz(s_, s_.GewaehlteGroesse, row)));
    ZeigeGroesse(s_.GewaehlteGroesse);
    txtQuantInput_->setText("0");
}

void Frmunits::zeigeZeilen(int g, int bis) {
    for (int h = 1; h <= bis && !s_.EinheitName[g][h].empty(); ++h) {
        optQuant(h)->show();
        lblQuant(h)->show();
        txtWert(h)->show();
        txtWert(h)->setText(" 0");
        optQuant(h)->setText(q(s_.EinheitName[g][h]));
        lblQuant(h)->setText(q(s_.EinheitName[g][h]));
    }
}

void Frmunits::ZeigeGroesse(int g) {
    for (int i = 1; i <= kMaxEinheiten; ++i) {
        optQuant(i)->hide();
        lblQuant(i)->hide();
        txtWert(i)->hide();
    }
    const bool gas = g == kGaskonstante;
    frame1_->setVisible(gas);
    fraTdiff_->setVisible(g == kTemperatur);
    cmdUmrechnen_->setEnabled(!gas);
    txtQuantInput_->setVisible(!gas);
    label1_->setVisible(!gas);
    label2_->setVisible(!gas);
    if (gas) {
        lblR_->setText(qtText(gaskonstantenText()));
        lblR_->resize(lblR_->width(), std::max(lblR_->height(), lblR_->sizeHint().height()));
        cmdClose_->setFocus();
        return;
    }
    zeigeZeilen(g, kMaxEinheiten - 1);
    if (s_.GewaehlteEinheit[g] == 0) s_.GewaehlteEinheit[g] = 1;
    const int i = s_.GewaehlteEinheit[g];
    einheitWahl(i);
    txtWert(i)->hide();
    lblQuant(i)->hide();
}

void Frmunits::einheitWahl(int i) {
    const int g = s_.GewaehlteGroesse;
    if (i < 1 || i > anzahlEinheiten(s_, g)) return;
    s_.GewaehlteEinheit[g] = static_cast<int16_t>(i);
    txtQuantInput_->move(txtQuantInput_->x(), optQuant(i)->y());
    label1_->move(label1_->x(), optQuant(i)->y() + pxY(300, this));
    optQuant(i)->setChecked(true);
    zeigeZeilen(g, kMaxEinheiten);
    txtWert(i)->hide();
    lblQuant(i)->hide();
    // A row's option ends where its value box begins; the chosen row, whose
    // box and label are hidden, shows its whole caption.
    for (int h = 1; h <= kMaxEinheiten; ++h) {
        QRadioButton* o = optQuant(h);
        const int breite = px(3960 - 1560, this);
        o->resize(h == i ? std::max(breite, o->sizeHint().width()) : breite, o->height());
    }
    if (g != kGaskonstante && txtQuantInput_->isVisibleTo(this)) {
        txtQuantInput_->setFocus();
        txtQuantInput_->selectAll();
    }
}

void Frmunits::pfeil(int schritt) {
    const int g = s_.GewaehlteGroesse;
    if (g == kGaskonstante) return;
    const int n = std::min(anzahlEinheiten(s_, g), kMaxEinheiten);
    const int i = std::clamp(s_.GewaehlteEinheit[g] + schritt, 1, std::max(n, 1));
    s_.GewaehlteEinheit[g] = static_cast<int16_t>(i);
    einheitWahl(i);
    txtQuantInput_->setFocus();
    txtQuantInput_->selectAll();
}

void Frmunits::normaleFarben() {
    setzeFarben(txtQuantInput_, palette().color(QPalette::Base), palette().color(QPalette::Text));
}

void Frmunits::umrechnen() {
    unterNullpunkt_ = false;
    normaleFarben();
    const int g = s_.GewaehlteGroesse;
    const Umrechnung u = dosmo::umrechnen(s_, g, txtQuantInput_->text().toStdString());
    for (size_t i = 1; i < u.texte.size() && i <= kMaxEinheiten; ++i)
        if (u.texte[i]) txtWert(static_cast<int>(i))->setText(q(*u.texte[i]));
    unterNullpunkt_ = u.unterNullpunkt;
    txtQuantInput_->setFocus();
    if (unterNullpunkt_) setzeFarben(txtQuantInput_, kHellrot, palette().color(QPalette::Text));
}

// Key press of the input box: the key filter of every numeric box; Enter converts.
bool Frmunits::eingabeTaste(QKeyEvent* k) {
    const std::optional<int> code = plat::judgedKeyCode(k);
    if (!code) return false; // Tab, shortcuts, cursor keys: the box's own
    normaleFarben();
    int taste = *code;
    if (taste == 3) return false; // Ctrl+C
    if (taste == 22) { // Ctrl+V: a number pasted with a comma shows the point of every field
        plat::pasteNumber(txtQuantInput_, '.');
        return true;
    }
    if (!vel::CheckNumKey(taste)) return true;
    if (taste == 13) {
        umrechnen();
        return true;
    }
    if (taste == '.' && k->text() != ".") { // a typed comma arrives as a point
        txtQuantInput_->insert(".");
        return true;
    }
    return false;
}

bool Frmunits::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
        pfeil(k->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    if (watched == txtQuantInput_) return eingabeTaste(k);
    return QWidget::eventFilter(watched, e);
}
