#include "evaluation/ui/frm_vfitting.h"

#include "chart/catalogue.h"
#include "chart/ui/grafik.h"
#include "engine/time_course.h"
#include "evaluation/fitting.h"
#include "evaluation/marquardt_nash.h"
#include "evaluation/temperature_law.h"
#include "evaluation/ui/frm_arrhenius_rechner.h"
#include "platform/recorded_messages.h"
#include "platform/twips.h"
#include "platform/ui/locale_numbers.h"
#include "platform/ui/screen.h"
#include "shared/axis_ranges.h"
#include "shared/model_setup.h"
#include "platform/numtext.h"
#include "reactors/ui/background_calc.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <optional>
#include <utility>

using plat::kNoIndex;
using plat::Prop;

namespace {

constexpr const char* kNotPossible = " Ausführung nicht möglich ";
constexpr const char* kYellow = "background-color: rgb(255, 255, 192);";
// the entropy caption while the Eyring factor gives none
constexpr const char* kNoEntropy = " s# /J/(mol K) ";

QString q(const std::string& s) { return QString::fromStdString(s); }
// The labels beside the boxes write the boxes' point: one separator per window.
constexpr char kShownSep = '.';
bool maskHas(const std::string& m, int k) { return static_cast<int>(m.size()) >= k && m[static_cast<std::size_t>(k - 1)] == '1'; }

} // namespace

/** One automatic fit on a copy of the workspace, so that the window can
 *  repaint while it runs; only the parameters and errors come back. */
struct frmVFitting::FitJob {
    vel::Workspace ws;
    int n = 0;
    vel::FitVector start{}, p{}, se{};
    int16_t fehler = 0;
    vel::SpeciesChoice species{};
    vel::FitSettings settings;
    plat::RecordedMessages msgs; // the boxes the fit asked for, shown when it has ended
    vel::FitRun run;
    std::optional<vel::FitVector> betterStart; // when the fit found no result and kept nothing
};

frmVFitting::frmVFitting(SimContext& ctx) : SimWindowBase(ctx, kName, ctx.app.ws.VFittingTop, ctx.app.ws.VFittingLeft) {
    setWindowTitle(" k-Fitting manuell / automatisch");
    build();
    wireFamily();
    Form_Load();
}

frmVFitting::~frmVFitting() = default; // a running fit ends first: its evaluations are limited

bool frmVFitting::fitRunning() const { return calc_ && calc_->running(); }

bool frmVFitting::eventFilter(QObject* obj, QEvent* ev) {
    // Enter in a parameter box presses the default button "Input bestätigen
    // Zeichne Kurve" (shown in the manual mode only) instead of moving on.
    if (ev->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(ev)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            for (int i = 10; i <= 12; ++i)
                if (obj == inp(i)) {
                    if (!cmdDrawNewCurve->isHidden()) cmdDrawNewCurve->click();
                    return true;
                }
    }
    return SimWindowBase::eventFilter(obj, ev);
}

// ---------------------------------------------------------------- controls

void frmVFitting::build() {
    auto* top = new QVBoxLayout(this);
    top->setSpacing(4);
    top->setContentsMargins(5, 5, 5, 5);
    Label7 = new QLabel;
    Label7->setAlignment(Qt::AlignCenter);
    Label7->setFrameShape(QFrame::Box);
    Label7->setStyleSheet(kYellow);
    Label7->setWordWrap(true);
    Label7->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    Label7->setMinimumHeight(Label7->fontMetrics().height() * 2);
    QFont bold = Label7->font();
    bold.setBold(true);
    Label7->setFont(bold);
    registerControl("Label7", kNoIndex, Label7);
    top->addWidget(Label7);

    auto* law = new QHBoxLayout;
    optkTFunktion_[1] = new QRadioButton("Arrhenius");
    optkTFunktion_[2] = new QRadioButton("Eyring");
    for (int i = 1; i <= 2; ++i) {
        registerControl("optkTFunktion", i, optkTFunktion_[i]);
        law->addWidget(optkTFunktion_[i]);
        connect(optkTFunktion_[i], &QRadioButton::clicked, this, [this, i] { optkTFunktion_Click(i); });
    }
    law->addStretch();
    top->addLayout(law);

    auto* rahmen4 = new QGroupBox("Anfangskonzentrationen  [c0(i)] = mol/L");
    registerControl("Rahmen4", kNoIndex, rahmen4);
    auto* g4 = new QGridLayout(rahmen4);
    static const char* const kSpecies[] = {"A", "B", "C", "P", "Q"};
    for (int i = 0; i <= 4; ++i) {
        auto* l = new QLabel(kSpecies[i]);
        l->setAlignment(Qt::AlignCenter);
        registerControl("lblStoff", i, l);
        QLineEdit* e = makeInp(i);
        e->setStyleSheet(kYellow);
        e->setReadOnly(true);
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance("-8.888888E-08") + 8);
        e->setMaximumWidth(e->minimumWidth() + 20);
        g4->addWidget(l, i / 3, 2 * (i % 3));
        g4->addWidget(e, i / 3, 2 * (i % 3) + 1);
    }
    auto* label22 = new QLabel("aus experimemtellen Daten");
    registerControl("Label22", kNoIndex, label22);
    g4->addWidget(label22, 2, 0, 1, 6);
    top->addWidget(rahmen4);

    auto* frame1 = new QGroupBox;
    registerControl("Frame1", kNoIndex, frame1);
    auto* g1 = new QHBoxLayout(frame1);
    auto* opts = new QVBoxLayout;
    optManuAuto_[0] = new QRadioButton("manuell");
    optManuAuto_[1] = new QRadioButton("automat.");
    for (int i = 0; i <= 1; ++i) {
        registerControl("optManuAuto", i, optManuAuto_[i]);
        opts->addWidget(optManuAuto_[i]);
        connect(optManuAuto_[i], &QRadioButton::clicked, this, [this, i] { optManuAuto_Click(i); });
    }
    g1->addLayout(opts);
    cmdDrawNewCurve = new QPushButton("Input bestätigen\nZeichne Kurve");
    cmdDrawNewCurve->setToolTip(" ... nur notwendig nach Zahleneingabe für k; alternativ <Enter>-Taste  ");
    cmdDrawNewCurve->setDefault(true);
    cmdDrawNewCurve->setAutoDefault(true);
    registerControl("cmdDrawNewCurve", kNoIndex, cmdDrawNewCurve);
    cmdAutoFitting = new QPushButton("Start\nAuto-Fitting");
    registerControl("cmdAutoFitting", kNoIndex, cmdAutoFitting);
    for (QPushButton* b : {cmdDrawNewCurve, cmdAutoFitting}) {
        b->setStyleSheet("background-color: #c0ffc0;");
        b->setMinimumHeight(40);
        g1->addWidget(b, 1);
    }
    top->addWidget(frame1);

    // The three parameter frames: input, fixed flag, standard deviation and
    // the coarse (percent) and fine (per mille) sliders with their scales.
    static const char* const kScale[4][6] = {
        {},
        {"Label6", "Label4", "Label5", "Label2", "Label1", "Label3"},
        {"Label12", "Label11", "Label13", "Label9", "Label8", "Label10"},
        {"Label19", "Label17", "Label18", "Label15", "Label14", "Label16"}};
    static const char* const kScaleText[6] = {"-90", "0         Prozent", "+900", "-10         Prozent       0", "0", "+10"};
    for (int j = 1; j <= 3; ++j) {
        auto* fr = new QGroupBox(QString("Geschwindigleitskonstante k%1").arg(j));
        frak_[j] = fr;
        registerControl("frak" + std::to_string(j), kNoIndex, fr);
        auto* g = new QGridLayout(fr);
        g->setVerticalSpacing(1);
        auto* bz = new QLabel(QString("k%1").arg(j));
        registerControl("Bz", 4 + j, bz);
        // An emptied label measures nothing, one that never held text a
        // character: the unit starts emptied, as the order fit leaves it.
        auto* unit = new QLabel(" ");
        unit->setText(QString());
        registerControl("unit" + std::to_string(j), kNoIndex, unit);
        QLineEdit* e = makeInp(9 + j);
        chkFixed_[j] = new QCheckBox(QString("k%1-Wert fixiert").arg(j));
        chkFixed_[j]->setToolTip(" den angegebenen Parameter nicht verändern ");
        registerControl("chkFixed", j, chkFixed_[j]);
        connect(chkFixed_[j], &QCheckBox::toggled, this, [this, j] { chkFixed_Click(j); });
        lblPlusMinus_[j] = new QLabel(QString::fromUtf8("±"));
        lblPlusMinus_[j]->hide();
        registerControl("lblPlusMinus", j, lblPlusMinus_[j]);
        lblStdDev_[j] = new QLabel;
        lblStdDev_[j]->hide();
        registerControl("lblStdDev", j, lblStdDev_[j]);

        // The name and its unit (empty for the order n) as one item: the box
        // keeps its gap of about a character to them whether the unit shows,
        // is empty or hidden (the frame's grid leaves its rows no spacing of their own).
        auto* name = new QHBoxLayout;
        name->setSpacing(0);
        name->addWidget(bz);
        name->addWidget(unit);
        auto* row = new QHBoxLayout;
        row->setSpacing(fontMetrics().averageCharWidth());
        row->addLayout(name);
        row->addWidget(e, 1);
        row->addWidget(lblPlusMinus_[j]);
        row->addWidget(lblStdDev_[j]);
        g->addLayout(row, 0, 0, 1, 2);
        auto* row2 = new QHBoxLayout;
        row2->addWidget(chkFixed_[j]);
        if (j == 1) {
            lblAktEntropie = new QLabel(kNoEntropy);
            lblAktEntropie->hide();
            registerControl("lblAktEntropie", kNoIndex, lblAktEntropie);
            row2->addWidget(lblAktEntropie);
        }
        row2->addStretch();
        g->addLayout(row2, 1, 0, 1, 2);

        for (int fine = 0; fine <= 1; ++fine) {
            auto* s = new QSlider(Qt::Horizontal);
            s->setObjectName(QString(fine ? "Sliderk%1_fein" : "Sliderk%1_grob").arg(j));
            if (fine) {
                s->setRange(-100, 100);
                s->setSingleStep(1);
                s->setPageStep(10);
                s->setTickInterval(5);
            } else {
                s->setRange(-90, 900);
                s->setSingleStep(5);
                s->setPageStep(50);
                s->setTickInterval(45);
            }
            s->setTickPosition(QSlider::TicksBelow);
            s->setValue(0);
            (fine ? fein_ : grob_)[static_cast<std::size_t>(j)] = s;
            registerControl(s->objectName().toStdString(), kNoIndex, s);
            g->addWidget(s, 2 + 2 * fine, 0, 1, 2);
            // coarse: -90 at the left end, 0 a tenth in, +900 at the right end;
            // fine: -10 ... 0 across the left half, +10 at the right end
            auto* scale = new QHBoxLayout;
            scale->setSpacing(0);
            for (int k = 0; k < 3; ++k) {
                auto* l = new QLabel(kScaleText[fine * 3 + k]);
                QFont f = l->font();
                f.setPointSizeF(f.pointSizeF() * 0.85);
                l->setFont(f);
                registerControl(kScale[j][fine * 3 + k], kNoIndex, l);
                scaleLabels_[j].push_back(l);
                if (fine && k == 1) {
                    l->hide(); // the centre's 0 ends the left label already
                    continue;
                }
                if (k == 1) scale->addSpacing(l->fontMetrics().horizontalAdvance("0"));
                if (k == 2) scale->addStretch();
                scale->addWidget(l);
            }
            g->addLayout(scale, 3 + 2 * fine, 0, 1, 2);
            scaleLabels_[j].push_back(s);
            connect(s, &QSlider::valueChanged, this, [this, s, j, fine] {
                if (!s->isSliderDown()) Slider_Change(j, fine != 0);
            });
            connect(s, &QSlider::sliderReleased, this, [this, j, fine] { Slider_Change(j, fine != 0); });
        }
        top->addWidget(fr);
    }

    auto* fraFQS = new QGroupBox("mittlerer quadrat. Fehler (RMS) des Fittings");
    registerControl("fraFQS", kNoIndex, fraFQS);
    auto* gq = new QGridLayout(fraFQS);
    auto* label20 = new QLabel("Berücksichtigung folgender experimenteller Daten:");
    registerControl("Label20", kNoIndex, label20);
    gq->addWidget(label20, 0, 0, 1, 5);
    for (int j = 1; j <= 5; ++j) {
        chkConcFQS_[j] = new QCheckBox(QString("c(%1)").arg(kSpecies[j - 1]));
        registerControl("chkConcFQS", j, chkConcFQS_[j]);
        gq->addWidget(chkConcFQS_[j], 1, j - 1);
        connect(chkConcFQS_[j], &QCheckBox::toggled, this, [this] { chkConcFQS_Click(); });
    }
    auto* label21 = new QLabel("RMS = ");
    registerControl("Label21", kNoIndex, label21);
    lblFQS = new QLabel;
    lblFQS->setFrameShape(QFrame::Panel);
    lblFQS->setFrameShadow(QFrame::Sunken);
    registerControl("lblFQS", kNoIndex, lblFQS);
    gq->addWidget(label21, 2, 0);
    gq->addWidget(lblFQS, 2, 1, 1, 4);
    top->addWidget(fraFQS);

    auto* bottom = new QHBoxLayout;
    cmdClose = new QPushButton("Schließen <Esc>");
    registerControl("cmdClose", kNoIndex, cmdClose);
    cmdHelp = new QPushButton("Hilfe");
    registerControl("cmdHelp", kNoIndex, cmdHelp);
    bottom->addWidget(cmdClose);
    bottom->addWidget(cmdHelp);
    top->addLayout(bottom);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, cmdClose, &QPushButton::click);

    // names the outside routines address on every simulation window
    for (int i = 5; i <= 9; ++i) addPlaceholder("Inp", i);
    addPlaceholder("Inp", 13);
    addPlaceholder("Inp", 14);
    for (int i = 5; i <= 9; ++i) addPlaceholder("lblStoff", i, "c0(A) =");
    for (const char* n : {"lblZeitEinheit", "lblVPunktInput", "unit4", "lblTextKsi_1", "lblTextKsi_2", "chkDelDiagram"})
        addPlaceholder(n);
    addPlaceholder("fraKsi", kNoIndex, "fraKsi = dummy");
    addPlaceholder("cmdShowKsi", kNoIndex, "Zeige Ksi (hier unsichtbar)");
    addPlaceholder("cmdDiagram", kNoIndex, "Diagramm (unsichtbar)");

    connect(cmdDrawNewCurve, &QPushButton::clicked, this, [this] { cmdDrawNewCurve_Click(); });
    connect(cmdAutoFitting, &QPushButton::clicked, this, [this] { cmdAutoFitting_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { showHelp(8501); });
}

// ---------------------------------------------------------------- load and layout

void frmVFitting::showEvent(QShowEvent* e) {
    const bool first = !sized_;
    sized_ = true;
    SimWindowBase::showEvent(e);
    if (!first) return;
    // Another window made active may have changed the data, the model or the
    // time unit: what no longer belongs to the parameters goes at once.
    if (QMdiSubWindow* sub = subWindow(); sub && sub->mdiArea())
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
            if (active && active != sub) dropStaleResults();
        });
    // The designed size, or the least that shows every control: the chart
    // window opens beside it.
    QWidget* f = frame();
    f->resize(std::max(plat::twipsToPixelsX(4990, this), f->minimumSizeHint().width()),
              std::max(plat::twipsToPixelsY(8880, this), f->minimumSizeHint().height()));
}

void frmVFitting::Form_Load() {
    auto& ws = ws_;
    takeOwnMode();
    ws.AnzIntervalle = 80;
    hideStdDevs();
    ws.c0[1] = ws.c0Exp[1];
    ws.c0[2] = ws.c0Exp[2];
    inp(0)->setText(q(vel::boxText(ws_, ws.c0[1])));
    inp(1)->setText(q(vel::boxText(ws_, ws.c0[2])));
    takenPoints_ = vel::FitBasisOf(ws, {}).data;
    SliderReset = false;
    vel::SetCurveMask(ws.ModelNr, ws);
    static const char* const kEnzyme[] = {"", "c(E)", "c(S)", "c(ES)", "c(P)", "c(Q)"};
    static const char* const kPlain[] = {"", "c(A)", "c(B)", "c(C)", "c(P)", "c(Q)"};
    for (int j = 1; j <= 5; ++j) chkConcFQS(j)->setText(ws.ModelNr == 10 ? kEnzyme[j] : kPlain[j]);
    showSpecies();
    if (ws.AuswModus < 6) {
        if (ws.AuswModus == 2) {
            ws.FitPar[1] = ws.kConst[1];
            ws.FitPar[2] = ws.nOrdnung;
        } else {
            for (int i = 1; i <= 3; ++i) ws.FitPar[static_cast<std::size_t>(i)] = ws.kConst[static_cast<std::size_t>(i)];
        }
    } else {
        inp(10)->setText(" 100");
        inp(11)->setText(" 100");
        const bool ey = eyringMode();
        ws.FitPar[1] = ey ? ws.EyringFaktor : ws.ArrhA;
        ws.FitPar[2] = ey ? ws.hAkt : ws.EA;
    }
    cmdAutoFitting->setText("Start\nAuto-Fitting");
    // A mode stored in a project other than manual (0) or automatic (1) opens manually.
    if (ws.FitAutomatik != 0 && ws.FitAutomatik != 1) ws.FitAutomatik = 0;
    optManuAuto(ws.FitAutomatik)->setChecked(true);
    optManuAuto_Click(ws.FitAutomatik);
    loaded_ = true;
}

void frmVFitting::optManuAuto_Click(int index) {
    auto& ws = ws_;
    const bool automatic = index == 1;
    ws.FitAutomatik = automatic ? 1 : 0;
    for (int i = 0; i <= 1; ++i) {
        QFont f = optManuAuto(i)->font();
        f.setBold(i == index);
        optManuAuto(i)->setFont(f);
    }
    cmdAutoFitting->setVisible(automatic);
    cmdDrawNewCurve->setVisible(!automatic);
    // the default button answers Enter only while it is shown
    cmdDrawNewCurve->setDefault(!automatic);
    for (int j = 1; j <= 3; ++j) {
        chkFixed(j)->setEnabled(automatic);
        for (QWidget* w : scaleLabels_[j]) w->setEnabled(!automatic);
    }
}

void frmVFitting::Form_Activate() {
    auto& ws = ws_;
    // The window's own mode while it writes its boxes; an evaluation's chart
    // beside it keeps the mode it was drawn under.
    const uint8_t workspaceMode = ws.AuswModus;
    takeOwnMode();
    // The shared time-unit routine writes k1..k3 into the parameter boxes; in
    // the temperature fits the boxes hold A (or the Eyring factor) and EA (or
    // h#), which an activation keeps.
    const vel::FitVector par = ws.FitPar;
    const double a = ws.ArrhA, ea = ws.EA, ef = ws.EyringFaktor, h = ws.hAkt, s = ws.sAkt;
    ctx_.app.services.UpdateTimeUnitLabels();
    if (ws.AuswModus > 5) {
        ws.FitPar = par;
        ws.ArrhA = a;
        ws.EA = ea;
        ws.EyringFaktor = ef;
        ws.hAkt = h;
        ws.sAkt = s;
        for (int i = 10; i <= 11; ++i) {
            QSignalBlocker block(inp(i));
            inp(i)->setText(q(vel::boxText(ws_, par[static_cast<std::size_t>(i - 9)])));
            // the boxes' values are the law's parameters, whatever another window wrote meanwhile
            vel::ApplyFitParameter(ws, i - 9);
        }
    }
    vel::SetTimeIndexFromUnit(ws);
    setVisible("Inp", 14, false);
    if (ws.ModelNr == 20)
        Label7->setText(q("kinet. Modell:  " + ws.ModelText[20] + " (n = " +
                          num::formatSingle(ws.nOrdnung, "0.00", kShownSep) + ")"));
    for (int j = 2; j <= 3; ++j) {
        const bool on = maskHas(ws.ParMaske, j);
        frak(j)->setEnabled(on);
        inp(9 + j)->setVisible(on);
        if (j == 2) setVisible("Bz", 6, on);
    }
    optkTFunktion(1)->setVisible(ws.AuswModus > 5);
    optkTFunktion(2)->setVisible(ws.AuswModus > 5);
    lblAktEntropie->hide();
    Label7->setAlignment(Qt::AlignCenter);

    const vel::FitCaptions c = vel::FitModeCaptions(ws);
    chkFixed(2)->setText(q(c.fixed2));
    if (c.set) {
        Label7->setText(q(c.label7));
        if (c.label7Left) Label7->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (c.setFrak1) {
            frak(1)->setTitle(q(c.frak1));
            setCaption("Bz", 5, c.bz5);
            setCaption("unit1", kNoIndex, c.unit1);
        }
        frak(2)->setTitle(q(c.frak2));
        setCaption("Bz", 6, c.bz6);
        setCaption("unit2", kNoIndex, c.unit2);
    }
    if (ws.AuswModus > 5) {
        // the box and FitPar(2) follow the law's second parameter
        inp(11)->setText(q(vel::boxText(ws_, eyringMode() ? ws.hAkt : ws.EA)));
        const int law = ws.kTGesetz == 2 ? 2 : 1;
        QSignalBlocker b2(optkTFunktion(law));
        optkTFunktion(law)->setChecked(true);
    }
    if (eyringMode()) {
        lblAktEntropie->show();
        showEntropy(); // of the factor in its box, in the time unit now chosen
    }
    if (ws.AuswModus < 6) {
        cmdAutoFitting->setToolTip(" ein mehrmaliges Fitting kann u. U. das Ergebnis noch verbessern ");
    } else {
        for (int i = 10; i <= 11; ++i) inp(i)->setToolTip(" nur niedrige Startwerte führen zum Erfolg (teste 0|1|10|100) ");
    }
    for (int j = 1; j <= 3; ++j) lblStdDev(j)->setToolTip(QString(" Standardabweichung des Parameters %1").arg(j));
    dropStaleResults();
    if (workspaceMode == 0) ws.AuswModus = 0;
}

// ---------------------------------------------------------------- small handlers

bool frmVFitting::eyringMode() const { return ws_.AuswModus > 5 && ws_.kTGesetz == 2; }

void frmVFitting::notPossible(const std::string& text) { ctx_.app.msgs.msgBox(text, plat::Critical, kNotPossible); }

void frmVFitting::hideStdDevs() {
    for (int j = 1; j <= 3; ++j) {
        lblPlusMinus(j)->hide();
        lblStdDev(j)->hide();
    }
    fittedFor_.reset();
}

vel::FitBasis frmVFitting::basis() const { return vel::FitBasisOf(ws_, speciesChoice()); }

void frmVFitting::dropStaleResults() {
    if (!fittedFor_ && !drawnFor_) return;
    const vel::FitBasis now = basis();
    if (fittedFor_ && !(*fittedFor_ == now)) hideStdDevs();
    if (drawnFor_ && !(*drawnFor_ == now)) clearQuality();
}

void frmVFitting::clearQuality() {
    drawnFor_.reset();
    lblFQS->clear();
    if (auto* chart = ctx_.app.registry.formAs<frmVGraph2D>(frmVGraph2D::kName)) chart->setFitSubtitle({});
}

void frmVFitting::showSpecies() {
    for (int j = 1; j <= 5; ++j) {
        QCheckBox* c = chkConcFQS(j);
        c->setVisible(maskHas(ws_.SpeziesMaske, j));
        // a species without points is not taken (nor was it at the opening)
        const bool on = ws_.ExpSpezies[static_cast<std::size_t>(j)] != 0;
        c->setEnabled(on);
        c->setChecked(on);
    }
}

void frmVFitting::measuredDataChanged() {
    dropStaleResults();
    // a load closes the chart before the points are taken up (as a model
    // choice does): it opens again on them
    chartWanted_ = chartWanted_ || ctx_.app.registry.formAs<frmVGraph2D>(frmVGraph2D::kName) != nullptr;
    // One change of the editor may tell several times, and it tells before
    // it has ended: the points are taken up once, when it has.
    if (dataPending_) return;
    dataPending_ = true;
    QTimer::singleShot(0, this, [this] { takeMeasuredData(); });
}

void frmVFitting::reinit() {
    if (ws_.AuswModus > 5) {
        // a model choice wrote the chosen model's boxes: the fit's own come back
        takeOwnMode();
        Form_Activate();
    }
    showDataConcentrations();
    dropStaleResults();
}

void frmVFitting::showDataConcentrations() {
    auto& ws = ws_;
    ws.c0[1] = ws.c0Exp[1];
    ws.c0[2] = ws.c0Exp[2];
    // as the model window writes them when the window opens
    inp(0)->setText(q(vel::boxText(ws, ws.c0[1])));
    inp(1)->setText(q(vel::boxText(ws, ws.c0[2])));
}

std::string frmVFitting::missingPoints() const {
    const auto& ws = ws_;
    if (ws.AuswModus > 5)
        return ws.NichtIsotherm == 0 ? "zuwenig experimentelle T-t-c-Daten!"
                                     : "Für diesen Fall muss die Anfangskonzentration c(A,0) gegeben sein.";
    if (ws.Anzct < 2) return ws.AuswModus == 2 ? "zuwenig experimentelle Daten!" : "zuwenig experimentelle c-t-Daten!";
    return "keine Anfangskonzentration c(A,0) gefunden";
}

void frmVFitting::takeMeasuredData() {
    dataPending_ = false;
    const bool chartWanted = std::exchange(chartWanted_, false);
    auto& ws = ws_;
    // the points and the chart of the fit's own mode, also where an
    // evaluation beside it has left its own
    takeOwnMode();
    // the editor also tells when it only showed the points (at its opening)
    std::vector<vel::FitBasis::Point> points = vel::FitBasisOf(ws, {}).data;
    if (points == takenPoints_) return;
    takenPoints_ = std::move(points);
    ctx_.app.services.AnalyseExpData();
    ctx_.app.services.SetC0FromExpData();
    showDataConcentrations();
    showSpecies();
    hideStdDevs();
    vel::CalcAxisRanges(ws, -9);
    vel::RestoreAxisRange(-9, ws.Bereiche, ws.Graf, ws);
    clearQuality();
    // Without a chart (the user had closed it) the next drawing opens it on these ranges.
    if (!chartWanted || !ctx_.unloadForm) return;
    QMdiArea* area = subWindow() ? subWindow()->mdiArea() : nullptr;
    const QPointer<QMdiSubWindow> active = area ? area->activeSubWindow() : nullptr;
    const QPointer<QWidget> focus = QApplication::focusWidget();
    ctx_.unloadForm(frmVGraph2D::kName);
    if (!vel::FitPointsCarryAChart(ws)) {
        // Too few points yet (the editor's list emptied for new ones): no
        // chart of the old ones stays, and the new ones open it when they can.
        chartWanted_ = true;
        return;
    }
    // The chart opens anew on the points and their ranges, as at the fit's
    // opening, and comes to the front; the window that had the input (the
    // editor, while the user types) keeps it.
    ws.DiagrammTyp = -9;
    GrafZentrale(ctx_.chart, ws.DiagrammTyp);
    drawCurves(false);
    if (area && active && area->activeSubWindow() != active) area->setActiveSubWindow(active);
    if (focus) focus->setFocus();
}

bool frmVFitting::updateEntropy(bool wholeNumber) {
    auto& ws = ws_;
    ws.EyringFaktor = ws.FitPar[1];
    double s = 0;
    if (!vel::EyringEntropy(ws, ws.EyringFaktor, s)) {
        lblAktEntropie->setText(kNoEntropy); // the last one belonged to another factor
        notPossible("ungültige Werte für Eyring-Berechnung");
        return false;
    }
    ws.sAkt = s;
    ws.hAkt = ws.FitPar[2];
    lblAktEntropie->setText(q(vel::EntropyCaption(s, wholeNumber, kShownSep)));
    return true;
}

void frmVFitting::showEntropy() {
    double s = 0;
    if (vel::EyringEntropy(ws_, ws_.FitPar[1], s)) {
        ws_.sAkt = s;
        lblAktEntropie->setText(q(vel::EntropyCaption(s, false, kShownSep)));
    } else {
        lblAktEntropie->setText(kNoEntropy);
    }
}

void frmVFitting::optkTFunktion_Click(int index) {
    auto& ws = ws_;
    ws.kTGesetz = static_cast<uint8_t>(index);
    if (index == 2) {
        inp(10)->setText("1");
        inp(11)->setText("1");
    }
    Form_Activate();
    activateCalculator();
    focusWindow();
}

void frmVFitting::activateCalculator() {
    // its activation shows the parameters, law and units of this fit
    if (auto* calc = ctx_.app.registry.formAs<frmArrheniusRechner>(frmArrheniusRechner::kName)) calc->activate();
}

void frmVFitting::chkFixed_Click(int index) { ParFixiert[static_cast<std::size_t>(index)] = chkFixed(index)->isChecked() ? -1 : 0; }

void frmVFitting::chkConcFQS_Click() {
    if (!loaded_) return;
    // The RMS of the curves drawn, over the species now taken; the ± of the
    // fit over the species taken before goes.
    if (drawnFor_) {
        vel::FitBasis drawn = *drawnFor_;
        drawn.species = speciesChoice();
        if (drawn == basis()) ShowFQSAndHeader();
    }
    dropStaleResults();
}

vel::SpeciesChoice frmVFitting::speciesChoice() const {
    vel::SpeciesChoice s{};
    for (int j = 1; j <= 5; ++j) s[static_cast<std::size_t>(j)] = !chkConcFQS(j)->isHidden() && chkConcFQS(j)->isChecked();
    return s;
}

std::string frmVFitting::inputName(int index) const {
    if (index >= 10 && index <= 12) return vel::FitParameterInput(ws_, index - 9);
    return index == 14 ? "die Endzeit t" : SimWindowBase::inputName(index);
}

void frmVFitting::Inp_Change(int index) {
    takeInputTyped(); // every change counts here, the program's own writes too
    if (index >= 10 && index <= 12) {
        auto& ws = ws_;
        const int j = index - 9;
        ws.FitPar[static_cast<std::size_t>(j)] = vel::FitInputValue(inp(index)->text().toStdString());
        vel::ApplyFitParameter(ws, j);
        if (j == 1 && eyringMode() && !sliding_) updateEntropy(false);
    }
    dropStaleResults();
}

void frmVFitting::Slider_Change(int j, bool fine) {
    auto& ws = ws_;
    QSlider* s = slider(j, fine);
    if (SliderReset) {
        SliderReset = false;
        return;
    }
    ws.tMax = ws.Graf.xmax;
    const auto jj = static_cast<std::size_t>(j);
    ws.FitPar[jj] = vel::SliderStep(ws.FitPar[jj], s->value(), fine);
    sliding_ = true; // the entropy follows below, with the slider's format
    inp(9 + j)->setText(q(vel::boxText(ws_, ws.FitPar[jj])));
    sliding_ = false;
    vel::ApplyFitParameter(ws, j);
    if (j == 1 && eyringMode() && !updateEntropy(!fine)) return;
    // The fit's curves follow once its chart is set up (-9 until then), also
    // where an evaluation beside it has left the kind of its own chart.
    if (ws.DiagrammTyp != -9) cmdDrawNewCurve_Click();
    if (!(j == 1 && fine)) hideStdDevs();
    // Springing back runs this handler once more, which the flag ends; a
    // slider already at 0 springs nowhere and must not swallow the next move.
    if (s->value() != 0) {
        SliderReset = true;
        s->setValue(0);
    }
}

// ---------------------------------------------------------------- drawing

void frmVFitting::cmdDrawNewCurve_Click() { drawCurves(true); }

void frmVFitting::takeOwnMode() {
    auto& ws = ws_;
    if (ws.AuswModus != 0) mode_ = ws.AuswModus;
    else ws.AuswModus = mode_;
    if (ws.AuswModus < 6) {
        chosenModel_ = 0;
        return;
    }
    // The temperature fits fit c(A) of first (2) or second order (3) and
    // draw one curve of it per temperature: a model chosen beside them
    // becomes the program's when the fit is closed.
    const int16_t own = ws.AuswModus == 6 ? 2 : 3;
    if (ws.ModelNr == own) return;
    chosenModel_ = ws.ModelNr;
    ws.ModelNr = own;
    vel::SetCurveMask(own, ws);
}

void frmVFitting::takeShownParameters() {
    for (int j = 1; j <= 3; ++j)
        if (j == 1 || maskHas(ws_.ParMaske, j)) vel::ApplyFitParameter(ws_, j);
}

void frmVFitting::takeCurveTimeRange() {
    auto& ws = ws_;
    ws.tMax = ws.Graf.xmax;
    // A time-unit change converts the points but not the chart's stored
    // range: a range of the old unit may end before the points (or a user's
    // zoom may). The curves then span the points' time, and the ranges the
    // run's curves are held with take in the points.
    const vel::AchsenBereiche kept = ws.Bereiche;
    vel::CalcAxisRanges(ws, -9);
    const vel::AchsenBereiche points = ws.Bereiche;
    ws.Bereiche = kept;
    if (vel::FitPointsCarryAChart(ws)) {
        vel::HoldCourseRanges(ws.Bereiche, points);
        if (ws.tMax < points.ZeitMax) ws.tMax = points.ZeitMax;
    }
}

void frmVFitting::drawCurves(bool tell) {
    auto& ws = ws_;
    takeOwnMode();
    takeShownParameters();
    dropHiddenFeeds();
    try {
        ws.DiagrammTyp = ws.ModelNr;
        takeCurveTimeRange();
        setText("Inp", 14, Prop::Text, vel::boxText(ws_, ws.tMax));
        vel::SetCurveMask(ws.DiagrammTyp, ws);
        // Points the fit's opening would refuse (new ones loaded beside it)
        // give no curve to compare with: no RMS of no points.
        const std::string m = vel::FitPointsCarryAChart(ws) ? vel::CheckFitCurveInputs(ws) : missingPoints();
        if (!m.empty()) {
            if (tell) notPossible(m);
            else clearQuality();
            return;
        }
        hideStdDevs();
        ws.AnzKurven = 0;
        auto press = [this] {
            if (auto* chart = ctx_.app.registry.formAs<frmVGraph2D>(frmVGraph2D::kName)) chart->cmdDraw_Click();
        };
        auto setUpChart = [&] {
            vel::CalcAxisRanges(ws, ws.DiagrammTyp);
            GrafZentrale(ctx_.chart, ws.DiagrammTyp);
        };
        if (ws.AuswModus < 6) {
            int16_t err = 0;
            vel::CalcZeitverlauf(ws, ws.ModelNr, ws.tMax, err);
            if (err == 0) {
                setUpChart();
                press();
            }
        } else {
            for (int i = 1; i <= ws.AnzTemp && i < static_cast<int>(ws.TempListe.size()); ++i) {
                const double T = ws.TempListe[static_cast<std::size_t>(i)];
                int16_t err = 0;
                try {
                    const bool ey = eyringMode();
                    ws.kConst[1] = vel::RateAtTemperature(vel::TemperatureLawOf(ws.kTGesetz), ey ? ws.EyringFaktor : ws.ArrhA,
                                                          ey ? ws.hAkt : ws.EA, T);
                    vel::CalcZeitverlauf(ws, ws.ModelNr, ws.tMax, err);
                } catch (const vel::RunError&) {
                    err = -1; // no k at this temperature: no curve, as for a failed simulation
                }
                if (err == 0) {
                    if (i == 1) setUpChart();
                    press();
                }
                ws.KurvenZuZeichnen = 1;
            }
        }
        ShowFQSAndHeader();
        if (ws.AuswModus > 5) activateCalculator();
    } catch (const std::exception&) {
        const std::string& nl = ws.CrLf;
        notPossible("Das 2D-Graphikmodul ...\\olch2x8.ocx wurde bei der Installation nicht ordnungsgemäß registriert." + nl +
                    "Bitte versuchen Sie eine manuelle Registrierung (s. Installationshinweise).");
    }
}

void frmVFitting::ShowFQSAndHeader() {
    auto& ws = ws_;
    const vel::SpeciesChoice species = speciesChoice();
    const double S = vel::CalcFQS(ws, species, vel::kineticsEngine());
    // Only the points that enter S count, as in the fit's degrees of freedom.
    const float rms = vel::FitRms(S, vel::DisplayedFitPoints(ws, species));
    lblFQS->setText(q(vel::RmsText(rms, kShownSep)));
    if (auto* chart = ctx_.app.registry.formAs<frmVGraph2D>(frmVGraph2D::kName))
        chart->setFitSubtitle(q(vel::FitHeaderText(ws, plat::systemDecimalSeparator())).replace("\r\n", "\n"));
    drawnFor_ = basis();
}

// ---------------------------------------------------------------- automatic fit

void frmVFitting::cmdAutoFitting_Click() {
    auto& ws = ws_;
    if (fitRunning()) return;
    takeOwnMode();
    takeShownParameters();
    dropHiddenFeeds();
    // A start the laws cannot take becomes 100; a typed one stays, however
    // large (an activation energy is tens of kJ/mol, and its start decides
    // whether the model depends on the parameters at all)
    if (ws.AuswModus > 5)
        for (std::size_t i = 1; i <= 2; ++i)
            if (ws.FitPar[i] <= 0) ws.FitPar[i] = 100;
    const int n = vel::FitParameterCount(ws.ParMaske);
    if (n == 0) return;
    if (!vel::FitPointsCarryAChart(ws)) {
        notPossible(missingPoints());
        return;
    }
    if (const std::string m = vel::CheckFitParameterRange(ws); !m.empty()) {
        notPossible(m);
        return;
    }
    const vel::SpeciesChoice species = speciesChoice();
    // Excluded points (and, in the temperature fits, points without T) do not count.
    if (n >= vel::CountFitPoints(ws, species)) {
        notPossible("Die Zahl der Messpunkte muss größer als die Zahl der Parameter sein!" + ws.CrLf +
                    "Ergänzen Sie die Daten im Dateneditor.");
        return;
    }
    // The copy first: when it fails, nothing has changed yet.
    auto job = std::make_shared<FitJob>();
    job->ws = ws;
    job->n = n;
    job->start = job->p = ws.FitPar;
    job->species = species;
    job->settings = vel::FitSettings::forMode(ws.AuswModus, ParFixiert);
    if (adjustFitSettings) adjustFitSettings(job->settings);
    if (!calc_) {
        calc_ = std::make_unique<BackgroundCalc>(ctx_.app.hourglass);
        connect(calc_.get(), &BackgroundCalc::finished, this, &SimWindowBase::calculationFinished);
    }
    cmdAutoFitting->setText("warte...");
    calc_->run(
        [job] {
            vel::KineticFitProblem problem(job->ws, job->species);
            job->run = vel::MarquardtNashFitting(job->n, job->p, job->se, job->fehler, problem, job->settings, job->msgs);
            const vel::FitOutcome o = job->run.outcome;
            if (o != vel::FitOutcome::Fitted && o != vel::FitOutcome::RunError && !vel::FitKeepsReachedValues(job->run))
                job->betterStart = vel::SuggestFitStart(job->n, job->start, problem, job->settings);
        },
        [this, job](const BackgroundCalc::Ending& e) {
            if (!e.error.empty()) {
                // what the fit did not catch ended it, or it never began
                job->run.outcome = vel::FitOutcome::RunError;
                job->msgs.msgBox(e.started ? "Fehler aufgetreten: \r\n" + e.error
                                           : "Das Fitting konnte nicht gestartet werden: " + e.error,
                                 plat::Critical, "Parameter-Fitting");
            }
            finishFit(*job);
        });
}

void frmVFitting::finishFit(FitJob& job) {
    auto& ws = ws_;
    // first, so that it comes back also when showing the result fails
    cmdAutoFitting->setText("Start\nAuto-Fitting");
    const bool fitted = job.run.outcome == vel::FitOutcome::Fitted;
    if (fitted || vel::FitKeepsReachedValues(job.run)) applyFitParameters(job.p);
    if (!fitted) {
        // Nothing may read as a result: no ±, and no RMS or chart line, also
        // not those of the values a limit left (Start goes on from them). A
        // fit that kept nothing leaves the start values in the boxes.
        hideStdDevs();
        clearQuality();
        job.msgs.replay(ctx_.app.msgs);
        if (job.run.outcome != vel::FitOutcome::RunError)
            ctx_.app.msgs.msgBox(vel::FitFailureText(ws, job.run, job.betterStart, plat::systemDecimalSeparator()),
                                 plat::Exclamation, "Parameter-Fitting");
        emit fitFinished();
        return;
    }
    job.msgs.replay(ctx_.app.msgs);
    for (int i = 1; i <= 3; ++i) {
        if (i > 1 && !maskHas(ws.ParMaske, i)) continue;
        // a parameter without a standard error shows none
        const double se = job.se[static_cast<std::size_t>(i)];
        lblPlusMinus(i)->setVisible(se >= 0);
        lblStdDev(i)->setText(se >= 0 ? q(vel::StdDevText(se, kShownSep)) : QString());
        lblStdDev(i)->setVisible(se >= 0);
    }
    fittedFor_ = basis();
    emit fitFinished();
}

void frmVFitting::applyFitParameters(const vel::FitVector& reached) {
    auto& ws = ws_;
    ws.FitPar = reached;
    const vel::FitVector& p = ws.FitPar;
    if (ws.AuswModus < 6) {
        if (ws.AuswModus == 2) {
            ws.kConst[1] = p[1];
            ws.nOrdnung = static_cast<float>(p[2]);
            ws.kConst[2] = ws.nOrdnung;
        } else {
            for (std::size_t i = 1; i <= 3; ++i) ws.kConst[i] = p[i];
        }
    } else if (eyringMode()) {
        updateEntropy(false);
    } else {
        ws.ArrhA = p[1];
        ws.EA = p[2];
    }
    // each box's write takes its shown digits into FitPar
    const vel::FitVector shown = p;
    inp(10)->setText(q(vel::boxText(ws_, shown[1])));
    if (maskHas(ws.ParMaske, 2)) inp(11)->setText(q(vel::boxText(ws_, shown[2])));
    if (maskHas(ws.ParMaske, 3)) inp(12)->setText(q(vel::boxText(ws_, shown[3])));
    cmdDrawNewCurve_Click();
}

// ---------------------------------------------------------------- closing

void frmVFitting::closeEvent(QCloseEvent* e) {
    if (fitRunning()) {
        e->ignore(); // the fit's results come back to this window
        return;
    }
    SimWindowBase::closeEvent(e);
    ctx_.unloadForm(frmVGraph2D::kName);
    // Leaving a temperature fit returns the program to the isothermal model:
    // the reactor windows and charts name, show and draw its constants and
    // curves as after a model choice, and points measured at several
    // temperatures go onto no chart of one (a menu that opens another fit
    // has set its own mode already).
    auto& ws = ws_;
    if (ws.AuswModus > 5) {
        ws.AuswModus = 0;
        ws.MitExpPunkten = 0;
        if (chosenModel_ != 0) ws.ModelNr = chosenModel_;
        vel::SetCurveMask(ws.ModelNr, ws);
    }
    chosenModel_ = 0;
}

void frmVFitting::cmdClose_Click() {
    unloadSelf();
    ctx_.unloadForm(frmVGraph2D::kName);
}
