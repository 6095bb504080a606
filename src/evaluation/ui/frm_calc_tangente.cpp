/*
 * Reads a concentration and its rate of change off a spline at a time the user types, in a window
 * that works together with the 2D chart. The constructor builds the controls and takes unit and
 * species captions from the workspace. A calculation checks the time against Graf.xmax, asks
 * vel::SplineRateAt for both values and shows each of them or "Err". Moving the slider stores a
 * new SplineGlaettung in the workspace and makes an open chart redraw, and the close button takes
 * the chart down as well.
 */
#include "evaluation/ui/frm_calc_tangente.h"

#include "chart/ui/frm_vgraph2d.h"
#include "evaluation/calculators.h"
#include "platform/numtext.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

frmCalcTangente::frmCalcTangente(SimContext& ctx)
    : CalcWindowBase(ctx, kName, ctx.app.ws.CalcTangenteTop, ctx.app.ws.CalcTangenteLeft) {
    const auto& ws = ws_;
    setWindowTitle("Reakt.-geschwindigkeit r(i) berechnen");
    auto* top = new QVBoxLayout(this);
    auto* l1 = new QLabel("Einzelwert-Berechnung");
    QFont bold = l1->font();
    bold.setBold(true);
    l1->setFont(bold);
    top->addWidget(l1);
    auto* how = new QLabel("durch Differentiation einer kubischen Spline-Funktion (AKIMA-Variante) ");
    how->setWordWrap(true);
    top->addWidget(how);

    auto* fra = new QGroupBox("Zeit-Vorgabe");
    fra->setObjectName("fraTangente");
    auto* gt = new QHBoxLayout(fra);
    txtX = new QLineEdit(" 0");
    txtX->setObjectName("txtX");
    lblZeit = new QLabel(q(ws.ZeitEinheit));
    lblZeit->setObjectName("lblZeit");
    gt->addWidget(new QLabel(" t = "));
    gt->addWidget(txtX, 1);
    gt->addWidget(lblZeit);
    top->addWidget(fra);

    auto* g = new QGridLayout;
    txtyResult = new QLineEdit(" 0");
    txtyResult->setObjectName("txtyResult");
    txtyStrichResult = new QLineEdit(" 0");
    txtyStrichResult->setObjectName("txtyStrichResult");
    for (QLineEdit* e : {txtyResult, txtyStrichResult}) e->setReadOnly(true);
    // Species and unit captions are read from the workspace once, at construction; the methods
    // below do not rewrite them.
    lblr = new QLabel(q(vel::SplineRateCaption(ws.SplineSpezies)));
    lblr->setObjectName("lblr");
    Label4 = new QLabel(q("mol/(L " + ws.ZeitEinheit + ")"));
    Label4->setObjectName("Label4");
    g->addWidget(new QLabel("Funktionswert c(i) = "), 0, 0);
    g->addWidget(txtyResult, 0, 1);
    g->addWidget(new QLabel("mol/l"), 0, 2);
    g->addWidget(lblr, 1, 0);
    g->addWidget(txtyStrichResult, 1, 1);
    g->addWidget(Label4, 1, 2);
    top->addLayout(g);

    top->addWidget(new QLabel("Glättung =>           (0 = ohne Glättung)"));
    auto* sl = new QHBoxLayout;
    SliderGlaettung = new QSlider(Qt::Horizontal);
    SliderGlaettung->setObjectName("SliderGlaettung");
    SliderGlaettung->setRange(0, 100);
    SliderGlaettung->setSingleStep(1);
    SliderGlaettung->setPageStep(5);
    SliderGlaettung->setTickInterval(2);
    SliderGlaettung->setTickPosition(QSlider::TicksBelow);
    sl->addWidget(new QLabel("0"));
    sl->addWidget(SliderGlaettung, 1);
    sl->addWidget(new QLabel("100"));
    top->addLayout(sl);

    auto* buttons = new QHBoxLayout;
    cmdCalc = new QPushButton("Berechnen");
    cmdCalc->setObjectName("cmdCalc");
    cmdCalc->setDefault(true);
    cmdClose = new QPushButton("Schließen <Esc>");
    cmdClose->setObjectName("cmdClose");
    cmdClose->setToolTip(" schließt diese Fenster und das Diagramm ");
    cmdHelp = new QPushButton("Hilfe");
    cmdHelp->setObjectName("cmdHelp");
    buttons->addWidget(cmdCalc);
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);
    top->addLayout(buttons);

    numericBox(txtX, [this] { cmdCalc_Click(); });
    cancelButton(cmdClose);
    connect(cmdCalc, &QPushButton::clicked, this, [this] { cmdCalc_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ctx_.app.help.showTopic(8510); });
    // The smoothing follows the released slider (or a key or page step), not every drag position.
    connect(SliderGlaettung, &QSlider::valueChanged, this, [this] {
        if (!SliderGlaettung->isSliderDown()) SliderGlaettung_Change();
    });
    // While the slider is held down the handler above skips each change, so the release has to
    // deliver the final position.
    connect(SliderGlaettung, &QSlider::sliderReleased, this, [this] { SliderGlaettung_Change(); });
}

void frmCalcTangente::cmdCalc_Click() {
    auto& ws = ws_;
    const double t = num::val(txtX->text().toStdString());
    // A refused time only beeps and returns, so the results of the last accepted time stay in the
    // boxes.
    if (!vel::SplineTimeAccepted(t, ws.Graf.xmax)) {
        ctx_.app.msgs.beep();
        return;
    }
    // A value that cannot be read off the spline shows as "Err", never as the last result.
    const vel::SplinePoint p = vel::SplineRateAt(ws, t);
    // as every box writes a number: a digit before the point
    txtyResult->setText(p.cOk ? q(num::systemText(static_cast<float>(p.c), '.', 7)) : "Err");
    txtyStrichResult->setText(p.rOk ? q(num::systemText(static_cast<float>(p.r), '.', 7)) : "Err");
    activate();
    txtX->setFocus();
}

void frmCalcTangente::SliderGlaettung_Change() {
    auto& ws = ws_;
    // Slider steps 0 to 100 become a smoothing of 0 to 0.5: position 50 gives 0.25 and position
    // 100 gives 0.5.
    const float s = static_cast<float>(SliderGlaettung->value()) / 200.0f;
    // A release at the position already in use would otherwise delete and redraw the curves for
    // nothing. The comparison is exact because equal slider steps give the same float.
    if (s == ws.SplineGlaettung) return;
    ws.SplineGlaettung = s;
    auto* chart = ctx_.app.registry.formAs<frmVGraph2D>(frmVGraph2D::kName);
    // The smoothing is stored before this point, so it is kept even when no chart is open to
    // redraw.
    if (!chart) return;
    ws.KurvenZuZeichnen = 1;
    // The drawn curves are removed first, so that the old spline does not stay on the chart beside
    // the newly smoothed one.
    chart->DeleteCurves(0);
    chart->cmdDraw_Click();
}

void frmCalcTangente::cmdClose_Click() {
    // The chart is unloaded first and this window last, so nothing here touches the object after
    // unloadSelf.
    ctx_.unloadForm(frmVGraph2D::kName);
    unloadSelf();
}
