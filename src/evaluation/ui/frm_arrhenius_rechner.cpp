/*
 * Builds a small calculator window that turns two kinetic parameters and a temperature into a rate
 * constant, by the Arrhenius or the Eyring law. The constructor creates the widgets once;
 * Form_Activate then gives them the captions, units and start values of the law held in the
 * workspace field kTGesetz, so it has to run before the window is used. A calculation reads boxes
 * 0 to 2, checks them, passes them with a time factor to the vel functions and shows the one
 * result in two units. Both laws share boxes 0 and 1, whose meaning depends on kTGesetz.
 */
#include "evaluation/ui/frm_arrhenius_rechner.h"

#include "evaluation/calculators.h"
#include "evaluation/fitting.h"
#include "shared/general.h"
#include "platform/numtext.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
// as every box writes a number: a digit before the point
std::string single(double v) { return num::systemText(static_cast<float>(v), '.', 7); }

} // namespace

frmArrheniusRechner::frmArrheniusRechner(SimContext& ctx)
    : CalcWindowBase(ctx, kName, ctx.app.ws.ArrheniusRechnerTop, ctx.app.ws.ArrheniusRechnerLeft) {
    setWindowTitle("Arrhenius-Rechner");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    auto* g = new QGridLayout(this);
    auto label = [](const char* name) {
        auto* l = new QLabel;
        l->setObjectName(name);
        return l;
    };
    lblFormel = label("lblFormel");
    QFont bold = lblFormel->font();
    bold.setBold(true);
    lblFormel->setFont(bold);
    lblUnitEA = label("lblUnitEA");
    lblUnitk0 = label("lblUnitk0");
    lblRO = label("lblRO");
    g->addWidget(lblFormel, 0, 0, 1, 3);
    g->addWidget(lblUnitEA, 1, 0, 1, 3);
    g->addWidget(lblUnitk0, 2, 0, 1, 3);
    g->addWidget(lblRO, 3, 0, 1, 3);
    lblk0Eyring = label("lblk0Eyring");
    lblk0 = label("lblk0");
    lblEA = label("lblEA");
    lblTK = label("lblTK");
    lblTK->setText("T/K =");
    // Both arrays are indexed by box number: rows[i] is the caption of txtInpArrh(i) and rowOf[i]
    // its grid row. Box 3 takes row 4, so kB/h stands above box 0 in row 5.
    QLabel* rows[] = {lblk0, lblEA, lblTK, lblk0Eyring};
    const int rowOf[] = {5, 6, 7, 4};
    for (int i = 0; i <= 3; ++i) {
        auto* e = new QLineEdit(" 0");
        e->setObjectName(QString("txtInpArrh(%1)").arg(i));
        txtInpArrh_[static_cast<std::size_t>(i)] = e;
        rows[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(rows[i], rowOf[i], 0);
        g->addWidget(e, rowOf[i], 1);
        // Box 3 only displays kB/h, so it gets neither the numeric key handling nor the calculate
        // callback.
        if (i < 3) numericBox(e, [this] { cmdCalc_Click(); });
    }
    txtInpArrh(3)->setReadOnly(true);
    txtInpArrh(3)->setStyleSheet("background-color: rgb(255, 255, 192);");

    auto* fraResult = new QGroupBox;
    fraResult->setObjectName("fraResult");
    auto* gr = new QGridLayout(fraResult);
    auto result = [](const char* name) {
        auto* e = new QLineEdit;
        e->setObjectName(name);
        e->setReadOnly(true);
        e->setMinimumWidth(110);
        return e;
    };
    auto* label1 = label("Label1");
    label1->setText("k =");
    txtksecResult = result("txtksecResult");
    lblkEinheitsec = label("lblkEinheitsec");
    auto* label2 = label("Label2");
    label2->setText("k in eingestellter Zeiteinheit:");
    auto* label3 = label("Label3");
    label3->setText("k = ");
    txtkResult = result("txtkResult");
    lblkEinheit = label("lblkEinheit");
    gr->addWidget(label1, 0, 0);
    gr->addWidget(txtksecResult, 0, 1);
    gr->addWidget(lblkEinheitsec, 0, 2);
    gr->addWidget(label2, 1, 0, 1, 3);
    gr->addWidget(label3, 2, 0);
    gr->addWidget(txtkResult, 2, 1);
    gr->addWidget(lblkEinheit, 2, 2);
    g->addWidget(fraResult, 8, 0, 1, 3);

    cmdCalc = new QPushButton("Berechnen");
    cmdCalc->setObjectName("cmdCalc");
    cmdCalc->setDefault(true);
    cmdClose = new QPushButton("Schließen  <Esc>");
    cmdClose->setObjectName("cmdClose");
    g->addWidget(cmdCalc, 9, 0);
    g->addWidget(cmdClose, 9, 1, 1, 2);
    cancelButton(cmdClose);
    connect(cmdCalc, &QPushButton::clicked, this, [this] { cmdCalc_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { unloadSelf(); });
}

void frmArrheniusRechner::Form_Activate() {
    auto& ws = ws_;
    // The temperature goes back to 298.15 and the results are emptied on each activation, because
    // law, unit or parameters may have changed since the last calculation.
    txtInpArrh(2)->setText("298.15");
    txtkResult->clear();
    txtksecResult->clear();
    const std::string u = ws.ZeitEinheit;
    lblkEinheit->setText(q(vel::RateUnit(ws.AuswModus, u, false)));
    lblkEinheitsec->setText(q(vel::RateUnit(ws.AuswModus, u, true)));
    if (ws.kTGesetz == 1) {
        setWindowTitle("Arrhenius-Rechner");
        lblFormel->setText("berechnet k = A exp(-EA / (R T))");
        // Law 1 has no kB/h term, so box 3 and its caption are hidden; the branch for law 2 has to
        // show them again, since one window serves both laws.
        lblk0Eyring->hide();
        txtInpArrh(3)->hide();
        lblUnitEA->setText("EA   = mol. Aktivierungsenergie");
        lblUnitk0->setText(q("[A]   = ((mol/L)^(1-n))/" + u + "     (Präexponentialfaktor)"));
        lblRO->setText("            (n = Reaktionsordnung)");
        lblk0->setText("A =");
        lblEA->setText("EA /J/mol =");
        txtInpArrh(0)->setText(q(single(ws.ArrhA)));
        txtInpArrh(1)->setText(q(single(ws.EA)));
    } else if (ws.kTGesetz == 2) {
        setWindowTitle("Eyring-Rechner");
        // With H# and S# both 0 the two exponentials are 1 and the formula reduces to kB/h times
        // T: about 2.08e10 * 298.15 = 6.2e12 per second.
        lblFormel->setText("berechnet k = kB/h T exp(-H#/(R T)) exp(S#/R)");
        lblk0Eyring->show();
        txtInpArrh(3)->show();
        lblRO->setText("   n = Reaktionsordnung");
        lblk0Eyring->setText("kB/h /(1/(K s)) =");
        lblUnitEA->setText("h# = mol. Aktivierungsenthalpie");
        lblUnitk0->setText("s# = mol. Aktivierungsentropie");
        lblk0->setText("s# /J/(mol K) =");
        lblEA->setText("h# /J/mol  =");
        txtInpArrh(0)->setText(q(single(ws.sAkt)));
        txtInpArrh(1)->setText(q(single(ws.hAkt)));
        txtInpArrh(3)->setText(q(single(vel::BoltzmannOverPlanck())));
    }
}

void frmArrheniusRechner::cmdCalc_Click() {
    auto& ws = ws_;
    // ZeitIndex has to agree with the unit before it picks the factor in the next line. The clamp
    // there keeps the column within 0 to 4, so an index of 7 would read column 4.
    vel::SetTimeIndexFromUnit(ws);
    const double f = ws.ZeitFaktor[0][static_cast<std::size_t>(std::clamp<int>(ws.ZeitIndex, 0, 4))];
    auto value = [this](int i) { return num::val(txtInpArrh(i)->text().toStdString()); };
    // The boxes hold Singles: a number beyond them is no input to compute from.
    const bool eyring = ws.kTGesetz == 2;
    const char* names[] = {eyring ? "s#" : "A", eyring ? "h#" : "EA", "T"};
    // All three boxes are checked before a parameter is stored or k is computed. The first one out
    // of range puts "Err" in both result boxes, so no earlier k stays beside the rejected input,
    // and the message names the quantity as the current law does: box 1 is "h#" for Eyring and
    // "EA" otherwise.
    for (int i = 0; i <= 2; ++i)
        if (!num::fitsSingle(value(i))) {
            txtkResult->setText("Err");
            txtksecResult->setText("Err");
            ctx_.app.msgs.msgBox(vel::OutOfRangeText(txtInpArrh(i)->text().toStdString(), names[i]), plat::Critical,
                                 " Ausführung nicht möglich ");
            return;
        }
    vel::RateConstantResult r;
    // The Eyring inputs are kept in the workspace, from which the next activation fills boxes 0
    // and 1. The Arrhenius inputs go straight into the calculation and are not written back.
    if (ws.kTGesetz == 2) {
        ws.sAkt = value(0);
        ws.hAkt = value(1);
        r = vel::EyringRate(ws.sAkt, ws.hAkt, value(2), f);
    } else {
        r = vel::ArrheniusRate(value(0), value(1), value(2), f);
    }
    // Both texts come from the same r. The flag selects the per-second form and has to match the
    // one given to RateUnit for the label beside each box.
    txtkResult->setText(q(vel::RateResultText(r, false)));
    txtksecResult->setText(q(vel::RateResultText(r, true)));
}
