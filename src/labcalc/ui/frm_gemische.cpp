#include "labcalc/ui/frm_gemische.h"

#include "platform/ui/number_box.h"

#include "labcalc/mixture.h"
#include "labcalc/ui/dosmo_look.h"
#include "shared/general.h"
#include "platform/numtext.h"
#include "shared/ui/single_box.h"

#include "platform/ui/key_codes.h"
#include "platform/ui/numeric_keys.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

using namespace dosmo;
using namespace dosmo::ui;

namespace {

constexpr double kBreite = 7800;    // window width in twips
constexpr double kFeldHoehe = 288;  // height of every field
constexpr double kZeilenAbstand = 290;
constexpr double kErsteZeile = 1000; // first component row inside the frame

std::string std8(const QString& t) { return t.toStdString(); }
QString qt(const std::string& t) { return QString::fromStdString(t); }

void fett(QWidget* w, bool an) {
    QFont f = w->font();
    f.setBold(an);
    w->setFont(f);
}

QLabel* label(QWidget* parent, const QString& text, double left, double top) {
    auto* l = new QLabel(text, parent);
    verschiebe(l, left, top);
    l->adjustSize();
    return l;
}

} // namespace

frmGemische::frmGemische(DosmoState& state, plat::Messages& msg, QWidget* parent)
    : QWidget(parent), s_(state), msg_(msg) {
    setFont(dosmoSchrift());
    setFixedWidth(px(kBreite, this));

    // Step 1 and 2 and the heading.
    ueberschrift_ = new QLabel(this);
    ueberschrift_->setFont(dosmoSchrift(10, true));
    platziere(ueberschrift_, 120, 60, kBreite - 240, 330);
    for (int i = 1; i <= 6; ++i) lblLineNo_[static_cast<size_t>(i)] = new QLabel(this);
    lblLineNo_[1]->setText("1.)");
    lblLineNo_[2]->setText("2.)");
    lblLineNo_[3]->setText("3.)");
    verschiebe(lblLineNo_[1], 60, 480);
    verschiebe(lblLineNo_[2], 60, 900);
    verschiebe(lblLineNo_[3], 60, 1300);
    label(this, "Wieviel Komponenten hat die Mischung (2...6)?", 480, 480);
    txtKompzahl_ = feld(this, 4680, 450, 480);
    txtKompzahl_->setText("2");
    hoch_ = new QToolButton(this);
    hoch_->setArrowType(Qt::UpArrow);
    platziere(hoch_, 5180, 450, 260, 144);
    runter_ = new QToolButton(this);
    runter_->setArrowType(Qt::DownArrow);
    platziere(runter_, 5180, 594, 260, 144);
    // the arrows stand beside the number, also where the box grew to hold a whole value
    for (QToolButton* b : {hoch_, runter_}) b->move(std::max(b->x(), txtKompzahl_->x() + txtKompzahl_->width() + 1), b->y());
    connect(hoch_, &QToolButton::clicked, this, [this] { kompzahlSchritt(1); });
    connect(runter_, &QToolButton::clicked, this, [this] { kompzahlSchritt(-1); });

    label(this, "Rechnen mit", 480, 900);
    optProzent_[0] = new QRadioButton("Prozenten (0...100)", this);
    optProzent_[1] = new QRadioButton("Massen-/Stoffmengenanteilen (0...1)", this);
    platziere(optProzent_[0], 1680, 870, 2100, 300);
    platziere(optProzent_[1], 3840, 870, 3400, 300);
    for (int i = 0; i < 2; ++i) {
        optProzent_[static_cast<size_t>(i)]->setAutoExclusive(false);
        connect(optProzent_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { optProzent_Click(i); });
    }

    // Step 3: the component table.
    frame1_ = new QGroupBox(this);
    label2_ = new QLabel(frame1_);
    label2_->setWordWrap(true);
    label2_->setToolTip(" Daraus werden die Molmassen berechnet ");
    platziere(label2_, 360, 200, 6600, 300);
    auto* label13 = label(frame1_, "Formel", 840, 520);
    auto* label10 = label(frame1_, "Molmasse", 3720, 520);
    label9_ = label(frame1_, "Dichte", 5640, 520);
    for (QLabel* l : {label13, label10, label9_}) {
        fett(l, true);
        l->adjustSize();
    }
    label(frame1_, " der Mischungskomponente", 840, 740);
    label(frame1_, " M/ (kg/kmol)    ", 3720, 740);
    label11_ = label(frame1_, " rho /(kg/ m^3)  ", 5640, 740);
    for (int i = 1; i <= 6; ++i) {
        const size_t k = static_cast<size_t>(i);
        const double top = kErsteZeile + kZeilenAbstand * (i - 1);
        lblNr_[k] = label(frame1_, QString("Stoff (%1)").arg(i), 60, top + 30);
        txtFormel_[k] = feld(frame1_, 840, top, 2652);
        txtMolmasse_[k] = feld(frame1_, 3720, top, 1692);
        txtDichte_[k] = feld(frame1_, 5640, top, 1332);
    }
    cmdCalcMM_ = new QPushButton("Molmassen aus Formeln  berechnen", frame1_);
    gruenerKnopf(cmdCalcMM_);
    connect(cmdCalcMM_, &QPushButton::clicked, this, &frmGemische::cmdCalcMM_Click);

    // Step 4 (recipes): the sample volume.
    lblVolumen_ = new QLabel("gewünschtes Probe-Volumen V/ cm^3 =", this);
    lblVolumen_->adjustSize();
    txtVolumen_ = feld(this, 3480, 0, 1188);
    label4_ = new QLabel("(V = 100 => Volumen-% der Mischung)", this);
    label4_->adjustSize();

    // The lower block: one column per component.
    lblText4_ = new QLabel(this);
    lblText5_ = new QLabel(this);
    lblText6_ = new QLabel(this);
    for (QLabel* l : {lblText4_, lblText5_, lblText6_}) fett(l, true); // sized by their captions
    for (int i = 1; i <= 6; ++i) {
        const size_t k = static_cast<size_t>(i);
        const double left = 480 + 1200 * (i - 1);
        label8_[k] = label(this, QString("Stoff (%1)").arg(i), left, 0);
        txtVorgabe_[k] = feld(this, left, 0, 1188);
        txtResult_[k] = feld(this, left, 0, 1188);
        txtResult2_[k] = feld(this, left, 0, 1188);
        for (QLineEdit* f : {txtVorgabe_[k], txtResult_[k], txtResult2_[k]}) f->setText(" 0");
        for (QLineEdit* r : {txtResult_[k], txtResult2_[k]}) {
            r->setReadOnly(true);
            r->setFocusPolicy(Qt::ClickFocus);
            setzeFarben(r, kHellgelb, Qt::black);
        }
    }

    cmdClose_ = new QPushButton("Schließen <Esc>", this);
    cmdDruckblatt_ = new QPushButton("Protokoll zeigen", this);
    cmdDruckblatt_->setToolTip(" ... editieren, drucken, als Textfile speichern, unformatiert oder Excel-formatiert "
                               "in Zwischenablege kopieren ");
    cmdCalc_ = new QPushButton("Berechnen", this);
    cmdCalc_->setToolTip(" ... und Protokoll schreiben ");
    gruenerKnopf(cmdCalc_);
    escDrueckt(cmdClose_, this);
    connect(cmdClose_, &QPushButton::clicked, this, &frmGemische::schliessen);
    connect(cmdDruckblatt_, &QPushButton::clicked, this, &frmGemische::zeigeProtokoll);
    connect(cmdCalc_, &QPushButton::clicked, this, &frmGemische::cmdCalc_Click);

    verbindeFelder();

    // Load.
    setWindowTitle("Umrechnungen, Einwaage-Rezepturen");
    txtKompzahl_->setText(QString::number(s_.AnzKomponenten)); // lays out when it differs from 2
    if (s_.AnzKomponenten < 2 || s_.AnzKomponenten > 6) s_.AnzKomponenten = 2; // only from a damaged file
    s_.MischEingabeGeaendert = -1;
    ProtKopfNoetig_ = -1;
    const int modus = s_.MischModus;
    label2_->setText(modus >= 4 ? "Geben Sie die Summenformeln und Dichten für alle Mischungskomponenten an."
                                : "Geben Sie die Summenformeln für alle Mischungskomponenten an.");
    if (modus >= 4) {
        lblLineNo_[4]->setText("4.)");
        lblLineNo_[5]->setText("5.)");
        lblLineNo_[6]->setText("6.)");
    } else {
        lblLineNo_[5]->setText("4.)");
        lblLineNo_[6]->setText("5.)");
    }
    // Sized to their numbers: an early layout may already have shown them empty.
    for (int i = 4; i <= 6; ++i) lblLineNo_[static_cast<size_t>(i)]->adjustSize();
    const int index = s_.ProzentAnzeige ? 0 : 1;
    QRadioButton* gewaehlt = optProzent_[static_cast<size_t>(index)];
    fett(gewaehlt, true);
    gewaehlt->resize(std::max(gewaehlt->width(), gewaehlt->sizeHint().width()), gewaehlt->height()); // bold is wider
    optProzent_Click(index);
    ZeigeKomponentenZeilen();
}

QLineEdit* frmGemische::feld(QWidget* parent, double left, double top, double width) {
    auto* f = new QLineEdit(parent);
    platziere(f, left, top, width, kFeldHoehe);
    plat::fitNumberBox(f);
    return f;
}

bool frmGemische::ausserhalbSingle(QLineEdit* box, const std::string& eingabe) {
    return vel::RefuseBeyondSingle(box, gehalten_[box], eingabe, msg_, "Ausführung nicht möglich");
}

void frmGemische::verbindeFelder() {
    for (int i = 1; i <= 6; ++i) {
        const size_t k = static_cast<size_t>(i);
        const std::string komponente = " von Komponente " + std::to_string(i);
        connect(txtFormel_[k], &QLineEdit::textChanged, this, [this, k](const QString& t) {
            s_.KompFormel[k] = std8(t);
            ProtKopfNoetig_ = -1;
            s_.MischEingabeGeaendert = -1;
        });
        connect(txtMolmasse_[k], &QLineEdit::textChanged, this, [this, k, komponente](const QString& t) {
            if (ausserhalbSingle(txtMolmasse_[k], "die Molmasse" + komponente)) return;
            s_.KompMolmasse[k] = static_cast<float>(num::val(std8(t)));
            ProtKopfNoetig_ = -1;
            s_.MischEingabeGeaendert = -1;
        });
        connect(txtDichte_[k], &QLineEdit::textChanged, this, [this, k, komponente](const QString& t) {
            if (ausserhalbSingle(txtDichte_[k], "die Dichte" + komponente)) return;
            s_.KompDichte[k] = static_cast<float>(num::val(std8(t)) / 1000);
        });
        connect(txtVorgabe_[k], &QLineEdit::textChanged, this, [this, i, k, komponente] {
            if (ausserhalbSingle(txtVorgabe_[k], "die Vorgabe" + komponente)) return;
            const int n = s_.AnzKomponenten;
            if (letzteVorgabeZuruecksetzen(s_.MischModus, i, n)) txtVorgabe_[static_cast<size_t>(n)]->setText(" 0");
        });
        for (QLineEdit* f : {txtFormel_[k], txtMolmasse_[k], txtDichte_[k], txtVorgabe_[k]}) {
            f->installEventFilter(this);
            waehleAllesBeimFokus(f);
        }
        for (QLineEdit* f : {txtMolmasse_[k], txtDichte_[k], txtVorgabe_[k]}) gehalten_[f] = f->text();
    }
    gehalten_[txtVolumen_] = txtVolumen_->text();
    connect(txtVolumen_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (ausserhalbSingle(txtVolumen_, "das Probenvolumen")) return;
        s_.ProbeVolumen = num::val(std8(t));
        ProtKopfNoetig_ = -1;
    });
    txtVolumen_->installEventFilter(this);
    waehleAllesBeimFokus(txtVolumen_);
    connect(txtKompzahl_, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Counts outside 2..6 are refused: the rows stay as they are.
        const auto n = komponentenZahl(std8(t));
        if (!n) return;
        s_.AnzKomponenten = *n;
        ProtKopfNoetig_ = -1;
        s_.MischEingabeGeaendert = -1;
        ZeigeKomponentenZeilen();
    });
}

void frmGemische::kompzahlSchritt(int schritt) {
    const int n = std::clamp(s_.AnzKomponenten + schritt, 2, 6);
    txtKompzahl_->setText(QString::number(n));
}

void frmGemische::ZeigeKomponentenZeilen() {
    const int n = std::clamp<int>(s_.AnzKomponenten, 2, 6);
    const int modus = s_.MischModus;
    const MischLayout l = mischLayout(n, modus);
    platziere(frame1_, 120, kFrame1Top, kBreite - 240, l.frameHoehe);

    for (int i = n + 1; i <= 6; ++i) {
        const size_t k = static_cast<size_t>(i);
        for (QWidget* w : std::initializer_list<QWidget*>{txtFormel_[k], lblNr_[k], txtMolmasse_[k], label8_[k],
                                                           txtVorgabe_[k], txtResult_[k], txtResult2_[k], txtDichte_[k]})
            w->hide();
    }
    for (int i = 1; i <= n; ++i) {
        const size_t k = static_cast<size_t>(i);
        // A molar mass typed into a row without formula is kept (the field is
        // not emptied first), so a re-layout cannot lose it.
        txtFormel_[k]->show();
        txtFormel_[k]->setText(qt(s_.KompFormel[k]));
        lblNr_[k]->show();
        txtMolmasse_[k]->show();
        txtMolmasse_[k]->setText(qt(num::singleText(s_.KompMolmasse[k])));
        label8_[k]->show();
        fett(label8_[k], true);
        label8_[k]->adjustSize();
        txtVorgabe_[k]->show();
        txtVorgabe_[k]->setReadOnly(false);
        txtVorgabe_[k]->setFocusPolicy(Qt::StrongFocus);
        setzeFarben(txtVorgabe_[k], Qt::white, Qt::black);
        txtResult_[k]->show();
        txtResult2_[k]->setVisible(l.zweiteErgebniszeile);
        txtDichte_[k]->show();
        if (s_.KompDichte[k] > 0)
            txtDichte_[k]->setText(
                qt(num::singleText(static_cast<float>(static_cast<double>(s_.KompDichte[k]) * 1000))));
        txtDichte_[k]->setEnabled(l.dichteAktiv);
        setzeFarben(txtDichte_[k], l.dichteAktiv ? QColor(Qt::white) : palette().color(QPalette::Button), Qt::black);
    }
    label9_->setVisible(l.dichteAktiv);
    label11_->setVisible(l.dichteAktiv);
    lblText6_->setVisible(l.zweiteErgebniszeile);

    platziere(cmdCalcMM_, 840, l.calcMMTop, 3000, 400);
    verschiebe(lblLineNo_[5], 60, l.text4Top);
    verschiebe(lblText4_, 480, l.text4Top);
    for (int i = 1; i <= n; ++i) {
        const size_t k = static_cast<size_t>(i);
        const double left = 480 + 1200 * (i - 1);
        verschiebe(label8_[k], left, l.kopfTop);
        verschiebe(txtVorgabe_[k], left, l.vorgabeTop);
        verschiebe(txtResult_[k], left, l.ergebnisTop);
        verschiebe(txtResult2_[k], left, l.ergebnis2Top);
    }
    verschiebe(lblLineNo_[6], 60, l.text5Top);
    verschiebe(lblText5_, 480, l.text5Top);
    verschiebe(lblText6_, 480, l.text6Top);

    fensterHoehe_ = l.fensterHoehe;
    for (auto [knopf, left] : {std::pair{cmdClose_, 840}, {cmdDruckblatt_, 3000}, {cmdCalc_, 5160}})
        platziere(knopf, left, l.knopfTop, 1452, 422);
    passeFensterAn();

    if (l.letzteBerechnet) {
        const size_t k = static_cast<size_t>(n);
        setzeFarben(txtVorgabe_[k], kHellgelb, Qt::black);
        txtVorgabe_[k]->setReadOnly(true);
        txtVorgabe_[k]->setFocusPolicy(Qt::ClickFocus);
        fett(label8_[k], false);
    }

    for (QWidget* w : std::initializer_list<QWidget*>{lblLineNo_[4], lblVolumen_, txtVolumen_, label4_})
        w->setVisible(l.volumenSichtbar);
    if (l.volumenSichtbar) {
        txtVolumen_->setText(qt(num::singleText(static_cast<float>(s_.ProbeVolumen))));
        const int top = kFrame1Top + l.frameHoehe + 60;
        verschiebe(lblVolumen_, 480, top);
        verschiebe(txtVolumen_, 3480, top);
        verschiebe(label4_, 4800, top);
        verschiebe(lblLineNo_[4], 60, top);
    }
}

void frmGemische::passeFensterAn() {
    const int hoehe = pxY(fensterHoehe_, this);
    if (auto* sw = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        const int deko = sw->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sw) +
                         2 * sw->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sw);
        setFixedHeight(hoehe - deko);
        sw->resize(sw->width(), hoehe);
    } else {
        setFixedHeight(hoehe);
    }
}

void frmGemische::optProzent_Click(int index) {
    s_.ProzentAnzeige = index == 0 ? -1 : 0;
    optProzent_[0]->setChecked(index == 0);
    optProzent_[1]->setChecked(index == 1);
    for (int i = 1; i <= s_.AnzKomponenten && i <= 6; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (s_.MischModus != 3) txtVorgabe_[k]->setText(" 0");
        txtResult_[k]->setText(" 0");
        txtResult2_[k]->setText(" 0");
    }
    const MischBeschriftung b = mischBeschriftung(s_.MischModus, index == 0);
    ueberschrift_->setText(qt(b.ueberschrift));
    lblText4_->setText(qt(b.text4));
    lblText5_->setText(qt(b.text5));
    lblText6_->setText(qt(b.text6));
    for (QLabel* l : {lblText4_, lblText5_, lblText6_}) l->adjustSize();
}

void frmGemische::cmdCalcMM_Click() {
    std::array<bool, 7> leer{};
    for (size_t k = 1; k <= 6; ++k) leer[k] = txtFormel_[k]->text().isEmpty();
    const auto felder = MolmassenAusFormeln(s_, leer);
    for (size_t k = 1; k <= static_cast<size_t>(s_.AnzKomponenten); ++k) {
        if (!felder[k].geschrieben) continue;
        if (felder[k].fehler) setzeFarben(txtMolmasse_[k], kRot, Qt::white);
        else setzeFarben(txtMolmasse_[k], Qt::white, Qt::black);
        txtMolmasse_[k]->setText(qt(felder[k].text));
    }
}

void frmGemische::cmdCalc_Click() {
    const int n = s_.AnzKomponenten;
    MischWerte vorgabe{};
    for (int i = 1; i <= n; ++i) vorgabe[static_cast<size_t>(i)] = num::val(std8(txtVorgabe_[static_cast<size_t>(i)]->text()));
    const MischAnzeige a = BerechneMischung(s_, vorgabe, ProtKopfNoetig_, msg_);
    for (int r : a.dichteStandard) txtDichte_[static_cast<size_t>(r)]->setText("1000");
    if (a.rest) txtVorgabe_[static_cast<size_t>(n)]->setText(qt(*a.rest));
    if (!a.angenommen) return;
    for (int i = 1; i <= n; ++i) {
        const size_t k = static_cast<size_t>(i);
        txtResult_[k]->setText(qt(a.ergebnis[k]));
        if (s_.MischModus >= 3) txtResult2_[k]->setText(qt(a.ergebnis2[k]));
    }
    emit protokollGeaendert();
}

void frmGemische::enterIn(QLineEdit* box) {
    const int n = s_.AnzKomponenten;
    for (int i = 1; i <= n; ++i) {
        const size_t k = static_cast<size_t>(i);
        const size_t naechste = static_cast<size_t>(i == n ? 1 : i + 1);
        for (const auto* spalte : {&txtFormel_, &txtMolmasse_, &txtDichte_}) {
            if ((*spalte)[k] == box) {
                (*spalte)[naechste]->setFocus();
                return;
            }
        }
        if (txtVorgabe_[k] == box) {
            const int letzte = s_.MischModus == 3 ? n : n - 1;
            if (i < letzte) txtVorgabe_[k + 1]->setFocus();
            else cmdCalc_Click();
            return;
        }
    }
}

bool frmGemische::zifferTaste(QLineEdit* box, QKeyEvent* k) {
    const std::optional<int> code = plat::judgedKeyCode(k);
    if (!code) return false; // Tab, shortcuts, cursor keys: the box's own
    int taste = *code;
    if (taste == 3) return false; // Ctrl+C
    if (taste == 22) { // Ctrl+V: a number pasted with a comma shows the point of every field
        plat::pasteNumber(box, '.');
        return true;
    }
    if (!vel::CheckNumKey(taste)) return true;
    if (taste == 13) {
        if (box != txtVolumen_) enterIn(box);
        return true;
    }
    if (taste == '.' && k->text() != ".") { // a typed comma arrives as a point
        box->insert(".");
        return true;
    }
    return false;
}

bool frmGemische::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    for (QLineEdit* f : txtFormel_) {
        if (f && f == box) {
            if (plat::judgedKeyCode(k) != 13) return false;
            enterIn(box);
            return true;
        }
    }
    return zifferTaste(box, k);
}
