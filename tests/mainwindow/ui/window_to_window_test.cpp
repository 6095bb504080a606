// Going from window to window in the program with all its windows: the chart
// one window leaves behind (or its curve buffer) never reaches the chart of
// the next, and each chart holds only the curves of its own diagram.
#include "chart/ui/frm_vgraph2d.h"
#include "evaluation/ui/frm_vfitting.h"
#include "mainwindow/model_choice.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "platform/numtext.h"
#include "reactors/ui/frm_prepare_time_diagram.h"
#include "reactors/ui/frm_verweil_calc.h"
#include "reactors/ui/sim_windows.h"
#include "support/ui/auto_fit.h"
#include "support/ui/menu_choice.h"
#include "support/ui/whole_veloran.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using testing_support::chooseMenuItem;

class WindowToWindowTest : public ::testing::Test, protected testing_support::WholeVeloran {
protected:
    void SetUp() override { startVeloran(); }
    void TearDown() override { endVeloran(); }

    frmVGraph2D* chart() const { return registry.formAs<frmVGraph2D>(frmVGraph2D::kName); }
    frmVerweilCalc* residence() const { return registry.formAs<frmVerweilCalc>(frmVerweilCalc::kName); }
    frmPrepareTimeDiagram* concentrationTime() const {
        return registry.formAs<frmPrepareTimeDiagram>(frmPrepareTimeDiagram::kName);
    }
    void chooseModel(int model) {
        main->modelWindow()->optTyp(vel::OptionIndexOf(model))->click();
        QApplication::processEvents();
    }
    void press(QPushButton* b) {
        b->click();
        QApplication::processEvents();
    }
    /** Esc on the chart, as a user closes it. */
    void escapeChart() {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(chart(), &esc);
        QApplication::processEvents();
    }
    /** The curve slots of the chart that hold points. */
    std::vector<int> usedSlots() const {
        std::vector<int> s;
        for (int i = 1; i <= frmVGraph2D::kCurves; ++i)
            if (chart()->Chart2D1->pointCount(frmVGraph2D::kCurveGroup, i) > 0) s.push_back(i);
        return s;
    }
    /** No box of a program fault has come up. */
    void expectNoFaultBox() const {
        for (const auto& m : msgs.shown) {
            EXPECT_EQ(m.text.find("kritischer Fehler"), std::string::npos) << m.title << ": " << m.text;
            EXPECT_NE(m.title, "Programmfehler") << m.text;
        }
    }
    /** The chart holds exactly one density curve E(t) of one stirred tank
     *  (tm = 12.5), its points as the closed form exp(-t/tm)/tm gives them. */
    void expectOneTankDensityCurve() const {
        ASSERT_NE(chart(), nullptr);
        const plat::Chart2D& ch = *chart()->Chart2D1;
        EXPECT_EQ(ch.axisTitle(plat::ChartAxis::Y), "E / s^-1");
        ASSERT_EQ(usedSlots(), std::vector<int>{1}) << "one press, one curve";
        EXPECT_EQ(ch.seriesLabel(frmVGraph2D::kCurveGroup, 1), "K.1  N = 1") << "labelled with its own N";
        const int n = ch.pointCount(frmVGraph2D::kCurveGroup, 1);
        EXPECT_EQ(n, 150);
        for (int i = 1; i <= n; ++i) {
            const long double t = ch.x(frmVGraph2D::kCurveGroup, 1, i), tm = 12.5L;
            EXPECT_NEAR(ch.y(frmVGraph2D::kCurveGroup, 1, i), double(std::exp(-t / tm) / tm), 1e-8) << "t = " << double(t);
        }
    }
};

} // namespace

// The density curve leaves the curve buffer cut to its 150 points; the chart
// closed with Esc, the concentration-time chart of model 6 then draws its
// three curves of 201 points at the first press.
TEST_F(WindowToWindowTest, AResidenceCurveLeavesNoShortBufferForTheNextChart) {
    chooseMenuItem(*main, "mnuVerweilzeitVerteilung");
    ASSERT_NE(residence(), nullptr);
    press(residence()->cmdDiaE_RK);
    ASSERT_NE(chart(), nullptr);
    escapeChart();
    ASSERT_EQ(chart(), nullptr);

    chooseMenuItem(*main, "mnuctGraph");
    chooseModel(6);
    ASSERT_NE(concentrationTime(), nullptr);
    press(concentrationTime()->cmdDrawctDiagram);
    expectNoFaultBox();
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(usedSlots(), (std::vector<int>{1, 2, 3})) << "c(A), c(C) and c(P) at the first press";
    for (int s : usedSlots()) EXPECT_EQ(chart()->Chart2D1->pointCount(frmVGraph2D::kCurveGroup, s), 201) << s;
}

// With the concentration chart of model 6 open, the density curve opens a
// chart of its own diagram instead of joining the concentration curves.
TEST_F(WindowToWindowTest, TheDensityCurveNeverJoinsAnOpenConcentrationChart) {
    chooseModel(6);
    chooseMenuItem(*main, "mnuctGraph");
    press(concentrationTime()->cmdDrawctDiagram);
    ASSERT_NE(chart(), nullptr);
    ASSERT_EQ(usedSlots().size(), 3u);

    chooseMenuItem(*main, "mnuVerweilzeitVerteilung");
    press(residence()->cmdDiaE_RK);
    expectNoFaultBox();
    expectOneTankDensityCurve();
}

// After the fitting window has drawn its curves, a new density chart holds
// the one curve pressed for, not the fit's last curve from the buffer.
TEST_F(WindowToWindowTest, ANewDensityChartHoldsNoCurveOfTheFitBefore) {
    loadProject(firstOrderData());
    chooseModel(2);
    chooseMenuItem(*main, "mnuctFitting");
    auto* fit = registry.formAs<frmVFitting>(frmVFitting::kName);
    ASSERT_NE(fit, nullptr);
    frmVGraph2D* fitChart = chart();
    ASSERT_NE(fitChart, nullptr);
    press(fit->cmdDrawNewCurve);
    EXPECT_EQ(chart(), fitChart) << "the fit's chart of its measured points takes the model's curves";
    EXPECT_GT(chart()->Chart2D1->pointCount(frmVGraph2D::kPointGroup, 1), 0);
    ASSERT_GE(usedSlots().size(), 1u) << "the fit drew its curves";

    chooseMenuItem(*main, "mnuVerweilzeitVerteilung");
    ASSERT_EQ(chart(), nullptr) << "the fit's chart went with the fitting window";
    msgs.shown.clear();
    press(residence()->cmdDiaE_RK);
    expectNoFaultBox();
    expectOneTankDensityCurve();
}

// A density and a cumulative curve are two diagrams: the F curve opens its
// own chart, and further F curves for other N join that one.
TEST_F(WindowToWindowTest, DensityAndCumulativeCurvesKeepToTheirOwnCharts) {
    chooseMenuItem(*main, "mnuVerweilzeitVerteilung");
    frmVerweilCalc* w = residence();
    press(w->cmdDiaE_RK);
    frmVGraph2D* densityChart = chart();
    ASSERT_NE(densityChart, nullptr);
    press(w->cmdDiaF_RK);
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(chart()->Chart2D1->axisTitle(plat::ChartAxis::Y), "F");
    EXPECT_EQ(usedSlots(), std::vector<int>{1});
    w->txtNKask->setText("3");
    press(w->cmdDiaF_RK);
    EXPECT_EQ(usedSlots(), (std::vector<int>{1, 2}));
    EXPECT_EQ(chart()->Chart2D1->seriesLabel(frmVGraph2D::kCurveGroup, 2), "K.2  N = 3");
    expectNoFaultBox();
}

// A fitting command that refuses (too few data for it) leaves no fitting mode
// behind: the concentration-time window open beside it still draws its own
// curves, not the curves of a fit per temperature.
TEST_F(WindowToWindowTest, ARefusedFittingCommandLeavesNoFittingModeBehind) {
    for (const char* fitting : {"mnuNonIsothermFitting(1)", "mnuctFitting"}) {
        SCOPED_TRACE(fitting);
        chooseModel(2);
        chooseMenuItem(*main, "mnuctGraph");
        ASSERT_NE(concentrationTime(), nullptr);
        msgs.shown.clear();
        msgs.answers.push_back(plat::AnsNo);  // not to the data editor
        chooseMenuItem(*main, fitting);
        ASSERT_EQ(msgs.shown.size(), 1u) << "refused: no data";
        EXPECT_EQ(registry.form(frmVFitting::kName), nullptr);
        ASSERT_NE(concentrationTime(), nullptr) << "the window beside stays";
        press(concentrationTime()->cmdDrawctDiagram);
        expectNoFaultBox();
        ASSERT_NE(chart(), nullptr);
        EXPECT_EQ(usedSlots(), (std::vector<int>{1, 2}));
        EXPECT_EQ(chart()->Chart2D1->seriesLabel(frmVGraph2D::kCurveGroup, 1), "K.1  c(A) ");
        EXPECT_EQ(chart()->Chart2D1->seriesLabel(frmVGraph2D::kCurveGroup, 2), "K.2  c(P) ");
    }
}

// The tube reactor's window turns the times of its own curves into lengths;
// another window's diagram drawn while it is open keeps its times: the
// cumulative residence-time curve and the line of a first-order evaluation.
TEST_F(WindowToWindowTest, OnlyTheTubesOwnCurvesRunOverItsLength) {
    chooseMenuItem(*main, "mnuVerweilzeitVerteilung");
    chooseMenuItem(*main, "mnuRohrR");
    ASSERT_NE(registry.form("frmRohrreaktor"), nullptr);
    main->modelWindow()->optZeit(1)->click();  // min: the tube's velocity per minute
    QApplication::processEvents();
    ASSERT_EQ(ws.ZeitEinheit, "min");
    press(residence()->cmdDiaF_RK);
    expectNoFaultBox();
    ASSERT_NE(chart(), nullptr);
    ASSERT_EQ(usedSlots(), std::vector<int>{1});
    const plat::Chart2D& ch = *chart()->Chart2D1;
    const int n = ch.pointCount(frmVGraph2D::kCurveGroup, 1);
    EXPECT_FLOAT_EQ(float(ch.x(frmVGraph2D::kCurveGroup, 1, n)), 40.0f * 149 / 150) << "over t up to the chart's 40 min";
    for (int i = 1; i <= n; ++i) {
        const long double t = ch.x(frmVGraph2D::kCurveGroup, 1, i);
        EXPECT_NEAR(ch.y(frmVGraph2D::kCurveGroup, 1, i), double(1 - std::exp(-t / 12.5L)), 1e-7) << "t = " << double(t);
    }

    // The first-order line over the time of its points, with the tube's window still open.
    escapeChart();
    loadProject(firstOrderData());
    chooseMenuItem(*main, "mnuRohrR");
    chooseModel(2);
    msgs.shown.clear();
    chooseMenuItem(*main, "mnuctAusw(1)");
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    ASSERT_NE(chart(), nullptr);
    // the range of the points' times, a twentieth beyond the last
    double last = 0;
    for (int i = 1; i <= ws.AnzMesspunkte; ++i) last = std::max(last, ws.ExpData[std::size_t(i)].t);
    EXPECT_NEAR(ws.Graf.xmax, 1.05 * last, 1e-5 * last);
    const plat::Chart2D& line = *chart()->Chart2D1;
    const int m = line.pointCount(frmVGraph2D::kCurveGroup, 1);
    ASSERT_GT(m, 100);
    EXPECT_FLOAT_EQ(float(line.x(frmVGraph2D::kCurveGroup, 1, 1)), 0.0f);
    EXPECT_NEAR(line.x(frmVGraph2D::kCurveGroup, 1, m), 1.05 * last, 1.05 * last / 100) << "the line over the time";
}

// An evaluation refused beside an open non-isothermal fit (no k-T pairs in the
// fit's c-t-T data) leaves the fit in its mode: it still draws one curve per
// temperature.
TEST_F(WindowToWindowTest, ARefusedEvaluationLeavesTheFitBesideItInItsMode) {
    loadProject(temperatureData());
    chooseModel(2);
    chooseMenuItem(*main, "mnuNonIsothermFitting(1)");
    auto* fit = registry.formAs<frmVFitting>(frmVFitting::kName);
    ASSERT_NE(fit, nullptr);
    ASSERT_EQ(ws.AuswModus, 6);
    msgs.shown.clear();
    msgs.answers.push_back(plat::AnsNo);  // not to the data editor
    chooseMenuItem(*main, "mnukT(1)");
    ASSERT_EQ(msgs.shown.size(), 1u) << "refused: no k-T pairs";
    EXPECT_EQ(ws.AuswModus, 6) << "the fit keeps its mode";
    ASSERT_EQ(registry.formAs<frmVFitting>(frmVFitting::kName), fit);
    auto* sub = qobject_cast<QMdiSubWindow*>(fit->parentWidget());
    main->mdiArea()->setActiveSubWindow(sub);
    press(fit->cmdDrawNewCurve);
    expectNoFaultBox();
    ASSERT_NE(chart(), nullptr);
    ASSERT_EQ(usedSlots().size(), 3u) << "one curve per temperature";
    for (int s : usedSlots())
        EXPECT_TRUE(chart()->Chart2D1->seriesLabel(frmVGraph2D::kCurveGroup, s).contains("T/K = "))
            << chart()->Chart2D1->seriesLabel(frmVGraph2D::kCurveGroup, s).toStdString();
}

// The temperature fits fit c(A) of first or second order over the points of
// every temperature. A model chosen beside one leaves the fit its EA box, its
// one curve per temperature and both its parameters; the chosen model is the
// program's once the fit is closed.
TEST_F(WindowToWindowTest, AModelChosenBesideATemperatureFitWaitsUntilItCloses) {
    for (int model : {4, 7, 10}) {
        SCOPED_TRACE("model " + std::to_string(model));
        loadProject(temperatureData());
        chooseModel(2);
        chooseMenuItem(*main, "mnuNonIsothermFitting(1)");
        auto* fit = registry.formAs<frmVFitting>(frmVFitting::kName);
        ASSERT_NE(fit, nullptr);
        ASSERT_GE(ws.AuswModus, 6);
        chooseModel(model);
        ASSERT_EQ(registry.formAs<frmVFitting>(frmVFitting::kName), fit);
        EXPECT_FALSE(fit->inp(11)->isHidden()) << "the EA box";
        msgs.shown.clear();
        fit->optManuAuto(0)->click();
        press(fit->cmdDrawNewCurve);
        expectNoFaultBox();
        EXPECT_TRUE(msgs.shown.empty()) << msgs.last().text;
        ASSERT_NE(chart(), nullptr);
        EXPECT_EQ(usedSlots().size(), 3u) << "one curve for each of the three temperatures";
        for (int s : usedSlots())
            EXPECT_TRUE(chart()->Chart2D1->seriesLabel(frmVGraph2D::kCurveGroup, s).contains("T/K = "))
                << chart()->Chart2D1->seriesLabel(frmVGraph2D::kCurveGroup, s).toStdString();
        ASSERT_TRUE(testing_support::runAutoFit(*fit));
        EXPECT_FALSE(fit->lblStdDev(1)->isHidden()) << "A fitted";
        EXPECT_FALSE(fit->lblStdDev(2)->isHidden()) << "EA fitted as well";
        qobject_cast<QMdiSubWindow*>(fit->parentWidget())->close();
        QApplication::processEvents();
        EXPECT_EQ(registry.form(frmVFitting::kName), nullptr);
        EXPECT_EQ(ws.ModelNr, model);
        EXPECT_TRUE(main->modelWindow()->optTyp(vel::OptionIndexOf(model))->isChecked());
    }
}

// A time-unit change converts the measured times but leaves the chart's
// stored range in the old unit. The fit's curve drawn afterwards spans the
// time of its points (t = 0 .. 90 s), and the chart holds every point and
// every curve point it draws, with the chart open or closed meanwhile.
TEST_F(WindowToWindowTest, AFitCurveAfterATimeUnitChangeSpansItsPoints) {
    struct Case {
        int from, to;  // time-unit indexes: 0 s, 1 min, 2 h, 3 d
        bool chartOpen;
    };
    const long double seconds[] = {1, 60, 3600, 86400};
    for (const Case& c : {Case{1, 0, false}, Case{1, 0, true}, Case{2, 0, false}, Case{3, 1, false}, Case{0, 1, false},
                          Case{0, 3, true}}) {
        SCOPED_TRACE("unit " + std::to_string(c.from) + " to " + std::to_string(c.to) + (c.chartOpen ? ", chart open" : ""));
        loadProject(firstOrderData());
        chooseModel(2);
        main->modelWindow()->optZeit(c.from)->click();
        chooseMenuItem(*main, "mnuctFitting");
        QPointer<frmVFitting> fit = registry.formAs<frmVFitting>(frmVFitting::kName);
        ASSERT_NE(fit, nullptr);
        if (!c.chartOpen) chooseModel(2);  // a model choice closes the chart, the fit stays
        ASSERT_TRUE(fit);
        ASSERT_EQ(chart() != nullptr, c.chartOpen);
        main->modelWindow()->optZeit(c.to)->click();
        QApplication::processEvents();
        ASSERT_TRUE(fit);
        msgs.shown.clear();
        fit->optManuAuto(0)->click();
        press(fit->cmdDrawNewCurve);
        expectNoFaultBox();
        ASSERT_NE(chart(), nullptr);
        const plat::Chart2D& ch = *chart()->Chart2D1;
        const double x0 = ch.axisMin(plat::ChartAxis::X), x1 = ch.axisMax(plat::ChartAxis::X);
        const double y0 = ch.axisMin(plat::ChartAxis::Y), y1 = ch.axisMax(plat::ChartAxis::Y);
        const double lastT = double(90 / seconds[c.to]);
        ASSERT_FALSE(usedSlots().empty());
        for (int group : {int(frmVGraph2D::kCurveGroup), int(frmVGraph2D::kPointGroup)})
            for (int s = 1; s <= ch.seriesCount(group); ++s) {
                if (ch.display(group, s) != plat::SeriesDisplay::Shown) continue;
                for (int i = 1; i <= ch.pointCount(group, s); ++i) {
                    const double x = ch.x(group, s, i), y = ch.y(group, s, i);
                    if (y == plat::kChartHole) continue;
                    EXPECT_TRUE(x >= x0 && x <= x1 && y >= y0 && y <= y1)
                        << "group " << group << " set " << s << " (" << x << ", " << y << ") outside x " << x0 << ".." << x1
                        << ", y " << y0 << ".." << y1;
                }
            }
        for (int s : usedSlots()) {
            const int n = ch.pointCount(frmVGraph2D::kCurveGroup, s);
            EXPECT_GE(ch.x(frmVGraph2D::kCurveGroup, s, n), lastT * (1 - 1e-6)) << "curve " << s << " ends before the last point";
        }
        main->unloadForm(frmVFitting::kName);
        main->modelWindow()->optZeit(0)->click();
        QApplication::processEvents();
    }
}

// A fit opened after the rate window draws the model's concentrations beside
// its measured concentrations, not the rates the rate window showed.
TEST_F(WindowToWindowTest, AFitAfterTheRateWindowDrawsConcentrations) {
    struct Fit {
        const char* item;
        std::string data;
        QString label;  // how each of the fit's curves begins
    };
    for (const Fit& f : {Fit{"mnuctFitting", firstOrderData(), "c("}, Fit{"mnuNonIsothermFitting(1)", temperatureData(), "T/K = "}}) {
        SCOPED_TRACE(f.item);
        loadProject(f.data);
        chooseModel(2);
        chooseMenuItem(*main, "mnuvtGraph");
        ASSERT_EQ(ws.RateModus, vel::kTrue);
        msgs.shown.clear();
        chooseMenuItem(*main, f.item);
        ASSERT_NE(registry.form(frmVFitting::kName), nullptr);
        expectNoFaultBox();
        ASSERT_NE(chart(), nullptr);
        ASSERT_FALSE(usedSlots().empty());
        for (int s : usedSlots()) {
            const QString legend = chart()->Chart2D1->seriesLabel(frmVGraph2D::kCurveGroup, s);
            EXPECT_TRUE(legend.mid(QString("K.%1  ").arg(s).size()).startsWith(f.label)) << legend.toStdString();
        }
        main->unloadForm(frmVFitting::kName);
        QApplication::processEvents();
    }
}

// The fit's boxes of c(A,0) and c(B,0) show the data's, which no one types
// there: a model chosen beside an open fit keeps them, also when the data
// hold none, and points that carry no fit draw no curve and no RMS and fit
// nothing, but say why, as the fit's opening does.
TEST_F(WindowToWindowTest, AModelChosenBesideAnOpenFitKeepsTheDatasInitialConcentrations) {
    struct Case {
        const char* what;
        std::string data;
        const char* cA0;      // the data's c(A,0) as the box shows it
        const char* refusal;  // why the points carry no fit; nullptr: they do
    };
    std::string noC0 = "kT\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n5\r\n";
    for (int i = 0; i < 5; ++i) noC0 += "0,0,0,0,0,0,0.0" + std::to_string(i + 1) + "," + std::to_string(300 + 10 * i) + ",0,0,0,0,0\r\n";
    std::string halfMol = "Versuch\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n5\r\n";
    for (int i = 0; i < 5; ++i)
        halfMol += std::to_string(10 * i) + "," + QString::number(0.5 * std::exp(-0.05 * 10 * i), 'g', 9).toStdString() + ",0,0,0,0,0,0,0,0,0,0,0\r\n";
    std::string late = halfMol;  // the same points without the one at t = 0
    late.replace(late.find("\r\n5\r\n"), 5, "\r\n4\r\n");
    late.erase(late.find("\r\n0,") + 2, late.find("\r\n", late.find("\r\n0,") + 2) - late.find("\r\n0,"));
    for (const Case& c : {Case{"k-T pairs, no c-t points", noC0, "0", "zuwenig experimentelle c-t-Daten!"},
                          Case{"c-t points from t = 10", late, "0", "keine Anfangskonzentration c(A,0) gefunden"},
                          Case{"c(A,0) = 0.5", halfMol, "0.5", nullptr}}) {
        for (int model : {1, 10, 4}) {
            SCOPED_TRACE(std::string(c.what) + ", model " + std::to_string(model));
            loadProject(firstOrderData());
            chooseModel(2);
            chooseMenuItem(*main, "mnuctFitting");
            auto* f = registry.formAs<frmVFitting>(frmVFitting::kName);
            ASSERT_NE(f, nullptr);
            loadProject(c.data);
            QApplication::processEvents();
            chooseModel(model);
            ASSERT_EQ(registry.formAs<frmVFitting>(frmVFitting::kName), f);
            EXPECT_EQ(f->inp(0)->text().replace(',', '.').trimmed().toStdString(), c.cA0);
            EXPECT_EQ(f->inp(1)->text().replace(',', '.').trimmed().toStdString(), "0") << "the data hold no c(B,0)";
            EXPECT_EQ(float(ws.c0[1]), float(num::val(c.cA0)));
            EXPECT_EQ(ws.c0[2], 0.0);
            msgs.shown.clear();
            f->optManuAuto(0)->click();
            f->cmdDrawNewCurve->click();
            QApplication::processEvents();
            expectNoFaultBox();
            if (c.refusal) {
                ASSERT_EQ(msgs.shown.size(), 1u);
                EXPECT_EQ(msgs.last().text, c.refusal);
                EXPECT_TRUE(f->lblFQS->text().isEmpty()) << f->lblFQS->text().toStdString();
                EXPECT_TRUE(!chart() || !chart()->Chart2D1->subtitle().shown);
                // nor does "Start" fit them
                const QString k1 = f->inp(10)->text();
                msgs.shown.clear();
                f->optManuAuto(1)->click();
                f->cmdAutoFitting->click();
                QApplication::processEvents();
                EXPECT_FALSE(f->fitRunning());
                ASSERT_EQ(msgs.shown.size(), 1u);
                EXPECT_EQ(msgs.last().text, c.refusal);
                EXPECT_EQ(f->inp(10)->text(), k1);
                EXPECT_TRUE(f->lblFQS->text().isEmpty()) << f->lblFQS->text().toStdString();
            } else if (model == 1) {
                EXPECT_TRUE(msgs.shown.empty()) << msgs.last().text;
                EXPECT_FALSE(f->lblFQS->text().isEmpty());
            } else {
                // A + B and E + S without c(B,0), c(S,0): the drawing names what it lacks
                ASSERT_EQ(msgs.shown.size(), 1u);
                EXPECT_NE(msgs.last().text.find(model == 4 ? "c(B,0)" : "c(S,0)"), std::string::npos) << msgs.last().text;
            }
            main->unloadForm(frmVFitting::kName);
            QApplication::processEvents();
        }
    }
}

// An evaluation stores its k as k1 of the model. A reactor window open beside
// it keeps showing the k1 it had, and a run computes with the k1 its box shows:
// the result belongs to the inputs beside it (first order, c(A) = c(A,0)
// e^(-k1 t) in the batch and the tube).
TEST_F(WindowToWindowTest, AReactorWindowComputesWithTheConstantsItShows) {
    loadProject(firstOrderData());
    chooseModel(2);
    for (const char* name : {"frmBatch", "frmRohrreaktor"}) {
        SCOPED_TRACE(name);
        chooseMenuItem(*main, std::string(name) == "frmBatch" ? "mnuBatchR" : "mnuRohrR");
        auto* w = registry.formAs<SimWindowBase>(name);
        ASSERT_NE(w, nullptr);
        // k1 typed as a user does, then the evaluation stores its own
        QLineEdit* k1 = w->inp(10);
        k1->setFocus();
        k1->selectAll();
        for (QChar c : QString("0,15")) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(k1, &key);
        }
        ASSERT_FLOAT_EQ(float(ws.kConst[1]), 0.15f);
        const QString shownK = k1->text();
        chooseMenuItem(*main, "mnuctAusw(1)");
        ASSERT_NE(float(ws.kConst[1]), 0.15f) << "the evaluation stored another k1";
        ASSERT_EQ(k1->text(), shownK);
        msgs.shown.clear();
        for (const char* b : {"cmdCalcBatch", "cmdCalcRohr"})
            if (auto* button = w->controlAs<QPushButton>(b)) press(button);
        for (int i = 0; i < 500 && w->inp(5)->text().trimmed().isEmpty(); ++i) QApplication::processEvents();
        ASSERT_FALSE(w->inp(5)->text().trimmed().isEmpty()) << (msgs.shown.empty() ? "" : msgs.last().text);
        const auto value = [w](int i) { return (long double)num::val(w->inp(i)->text().toStdString()); };
        const long double k = value(10), t = value(14), c0 = value(0), cA = c0 * std::exp(-k * t);
        EXPECT_NEAR(double(value(5)), double(cA), double(1e-6L * cA))
            << "k1 " << k1->text().toStdString() << ", t " << w->inp(14)->text().toStdString();
    }
}
