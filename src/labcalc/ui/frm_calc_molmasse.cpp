#include "labcalc/ui/frm_calc_molmasse.h"

#include "labcalc/dosmo_program.h"
#include "labcalc/ui/dosmo_look.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace dosmo;
using namespace dosmo::ui;

frmCalcMolmasse::frmCalcMolmasse(DosmoState& state, QWidget* parent) : QWidget(parent), s_(state) {
    setWindowTitle("Molmasse-Rechner");
    setFont(dosmoSchrift());
    setFixedSize(px(6264, this), pxY(3768, this));
    const QFont fett = dosmoSchrift(8, true);

    frame1_ = new QGroupBox(this);
    platziere(frame1_, 120, 120, 6012, 1452);
    label2_ = new QLabel(frame1_);
    label2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label2_->setWordWrap(true);
    platziere(label2_, 120, 160, 5772, 1092);

    auto* label1 = new QLabel("Formel-Eingabe", this);
    label1->setFont(fett);
    verschiebe(label1, 120, 1800);
    label1->adjustSize();
    cmbInputFormel_ = new QComboBox(this);
    cmbInputFormel_->setEditable(true);
    cmbInputFormel_->setInsertPolicy(QComboBox::NoInsert);
    cmbInputFormel_->setFont(fett);
    platziere(cmbInputFormel_, 1560, 1740, 4572, 330);
    // Keys reach the combo box first; it hands them to its line edit directly,
    // past any filter there, so Enter is judged on the combo box itself.
    cmbInputFormel_->installEventFilter(this);
    cmbInputFormel_->lineEdit()->installEventFilter(this);
    waehleAllesBeimFokus(cmbInputFormel_->lineEdit());
    // Any edit of the formula (typing, deleting, pasting, undoing) takes the
    // shown result away: no result stands next to an edited formula.
    connect(cmbInputFormel_->lineEdit(), &QLineEdit::textEdited, this, [this] { txtMolmasse_->setText("<>"); });

    auto* lblM = new QLabel("M /(kg/kmol) =", this);
    lblM->setFont(fett);
    verschiebe(lblM, 1560, 2280);
    lblM->adjustSize();
    txtMolmasse_ = new QLineEdit(this);
    txtMolmasse_->setReadOnly(true);
    txtMolmasse_->setFocusPolicy(Qt::NoFocus);
    txtMolmasse_->setFont(fett);
    setzeFarben(txtMolmasse_, kHellgelb, Qt::black);
    platziere(txtMolmasse_, 3000, 2230, 1932, 300);

    cmdClose_ = new QPushButton("Schließen <Esc>", this);
    platziere(cmdClose_, 480, 2880, 1572, 512);
    escDrueckt(cmdClose_, this);
    connect(cmdClose_, &QPushButton::clicked, this, &frmCalcMolmasse::schliessen);
    cmdAtomtabelle_ = new QPushButton("Zeige Atomtabelle", this);
    platziere(cmdAtomtabelle_, 2400, 2880, 1692, 512);
    connect(cmdAtomtabelle_, &QPushButton::clicked, this, &frmCalcMolmasse::zeigeAtomtabelle);
    cmdCalcMolmasse_ = new QPushButton("Berechne Molmasse", this);
    gruenerKnopf(cmdCalcMolmasse_);
    platziere(cmdCalcMolmasse_, 4320, 2880, 1452, 512);
    connect(cmdCalcMolmasse_, &QPushButton::clicked, this, &frmCalcMolmasse::cmdCalcMolmasse_Click);

    // Load.
    txtMolmasse_->setText("< >");
    cmbInputFormel_->setEditText(QString::fromStdString(s_.LetzteFormel));
    label2_->setText(qtText("Akzeptiert werden alle Atomsymbole des Periodensystems.\r\n"
                            "Groß- und Kleinschreibung strikt beachten! (z. B.: Br, Cl, H, nicht BR, CL oder h)\r\n"
                            "\r\n"
                            "Beispiel\r\n"
                            "mögliche Eingaben für Ethanol: C2H6O oder C2H5OH oder CH3-CH2-OH"));
    // Wrapped lines of a wide font still show in full.
    label2_->resize(label2_->width(), std::max(label2_->height(), label2_->heightForWidth(label2_->width())));
}

void frmCalcMolmasse::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    cmbInputFormel_->setFocus();
}

void frmCalcMolmasse::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    cmbInputFormel_->setFocus();
}

void frmCalcMolmasse::cmdCalcMolmasse_Click() {
    const QString eingabe = cmbInputFormel_->currentText();
    const MolmassenAnzeige a = berechneMolmasse(s_, eingabe.toStdString(), verlauf_);
    if (a.fehler) {
        setzeFarben(txtMolmasse_, kRot, Qt::white);
    } else {
        setzeFarben(txtMolmasse_, kHellgelb, Qt::black);
        cmbInputFormel_->blockSignals(true);
        cmbInputFormel_->clear();
        for (const std::string& f : verlauf_) cmbInputFormel_->addItem(QString::fromStdString(f));
        cmbInputFormel_->setEditText(eingabe); // the box keeps the formula as typed
        cmbInputFormel_->blockSignals(false);
    }
    txtMolmasse_->setText(QString::fromStdString(a.text));
    cmbInputFormel_->setFocus();
    cmbInputFormel_->lineEdit()->selectAll();
}

bool frmCalcMolmasse::eventFilter(QObject* watched, QEvent* e) {
    if ((watched == cmbInputFormel_ || watched == cmbInputFormel_->lineEdit()) && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            cmdCalcMolmasse_->setFocus();
            cmdCalcMolmasse_Click();
            return true;
        }
        return false;
    }
    return QWidget::eventFilter(watched, e);
}
