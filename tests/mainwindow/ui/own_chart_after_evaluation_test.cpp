// A simulation window's chart after an evaluation: a straight-line
// evaluation sets its own diagram kind for its chart and leaves it; the
// reactor windows and the concentration-time window open beside it draw
// their own diagram of their own run all the same, as before the evaluation.
#include "chart/ui/frm_vgraph2d.h"
#include "evaluation/ui/frm_calc_tangente.h"
#include "evaluation/ui/frm_vfitting.h"
#include "mainwindow/model_choice.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "platform/ui/chart2d.h"
#include "reactors/ui/frm_batch.h"
#include "reactors/ui/frm_kaskade.h"
#include "reactors/ui/frm_prepare_time_diagram.h"
#include "reactors/ui/frm_rkconti.h"
#include "reactors/ui/frm_rohrreaktor.h"
#include "support/read_number.h"
#include "support/ui/menu_choice.h"
#include "support/ui/whole_veloran.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::chooseMenuItem;

/** What the user sees of a chart: header, axes and every curve point by point. */
struct ChartView {
    std::string header, xTitle, yTitle;
    std::vector<std::string> legends;
    std::vector<std::vector<std::pair<double, double>>> curves;
    bool operator==(const ChartView&) const = default;
};

std::ostream& operator<<(std::ostream& o, const ChartView& v) {
    o << "\"" << v.header << "\", x \"" << v.xTitle << "\", y \"" << v.yTitle << "\", " << v.curves.size() << " curves:";
    for (const auto& l : v.legends) o << " \"" << l << "\"";
    for (const auto& c : v.curves)
        if (!c.empty()) o << "; " << c.size() << " points to (" << c.back().first << ", " << c.back().second << ")";
    return o;
}

/** A window that draws its own diagram: how it is opened, run and drawn. */
struct Drawer {
    const char* menu;
    const char* name;
    const char* draw; // its diagram button
};

class OwnChartAfterEvaluationTest : public ::testing::Test, protected testing_support::WholeVeloran {
protected:
    void SetUp() override {
        startVeloran();
        loadProject(firstOrderData());
        msgs.shown.clear(); // the project's status
    }
    void TearDown() override { endVeloran(); }

    frmVGraph2D* chart() const { return registry.formAs<frmVGraph2D>(frmVGraph2D::kName); }
    void chooseModel(int model) {
        main->modelWindow()->optTyp(vel::OptionIndexOf(model))->click();
        QApplication::processEvents();
    }
    static void enter(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        for (QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &key);
        }
    }
    static void finish(SimWindowBase* w) {
        while (w->calculating()) QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (auto* k = qobject_cast<frmKaskade*>(w))
            for (int i = 0; i < 50 && k->sequenceRunning(); ++i) k->sequenceStep();
        QApplication::processEvents();
    }
    /** The window's run with its own inputs ("Berechnen"; the cascade's "Start"). */
    void calculate(SimWindowBase* w) {
        if (auto* b = qobject_cast<frmBatch*>(w)) {
            b->optInpSelect[0]->click();
            enter(w->inp(14), "10");
            b->cmdCalcBatch->click();
        } else if (auto* t = qobject_cast<frmRohrreaktor*>(w)) {
            t->optInpSelect[0]->click();
            enter(w->inp(14), "10");
            enter(w->inp(16), "1");
            t->cmdCalcRohr->click();
        } else if (auto* s = qobject_cast<frmRKconti*>(w)) {
            s->optCalcConti[3]->click();
            enter(w->inp(16), "10");
            s->cmdCalc->click();
        } else if (auto* k = qobject_cast<frmKaskade*>(w)) {
            k->optCalcKask[2]->click();
            enter(w->inp(14), "0.1");
            enter(w->inp(15), "0.05");
            enter(k->txtNKask, "4");
            finish(k); // the stages drawn anew first
            k->cmdStart->click();
        }
        finish(w);
    }
    ChartView view() const {
        ChartView v;
        if (!chart()) return v;
        const plat::Chart2D& ch = *chart()->Chart2D1;
        v.header = ch.header().text.toStdString();
        v.xTitle = ch.axisTitle(plat::ChartAxis::X).toStdString();
        v.yTitle = ch.axisTitle(plat::ChartAxis::Y).toStdString();
        for (int s = 1; s <= frmVGraph2D::kCurves; ++s) {
            const int n = ch.pointCount(frmVGraph2D::kCurveGroup, s);
            if (n == 0) continue;
            v.legends.push_back(ch.seriesLabel(frmVGraph2D::kCurveGroup, s).toStdString());
            auto& c = v.curves.emplace_back();
            for (int i = 1; i <= n; ++i) c.emplace_back(ch.x(frmVGraph2D::kCurveGroup, s, i), ch.y(frmVGraph2D::kCurveGroup, s, i));
        }
        return v;
    }
    /** Runs the window and presses its diagram button: what the chart then shows. */
    ChartView runAndDraw(SimWindowBase* w, const Drawer& d) {
        calculate(w);
        auto* draw = w->controlAs<QPushButton>(d.draw);
        EXPECT_NE(draw, nullptr) << d.draw;
        if (!draw) return {};
        EXPECT_TRUE(draw->isEnabled()) << d.draw << (msgs.shown.empty() ? "" : ": " + msgs.last().text);
        draw->click();
        QApplication::processEvents();
        return view();
    }
    void closeChart() {
        main->unloadForm(frmVGraph2D::kName);
        QApplication::processEvents();
    }
};

} // namespace

// Every reactor window's diagram button (both of the cascade) and the
// concentration-time window's, after each straight-line evaluation (whose
// chart is closed first, or left open), draw what they drew before it: the
// batch's c-t curves, not "Versuchsdaten-Auswertung nach 1. Ordnung".
TEST_F(OwnChartAfterEvaluationTest, ADiagramButtonDrawsItsOwnWindowsDiagramAfterAnEvaluation) {
    const Drawer drawers[] = {{"mnuBatchR", frmBatch::kName, "cmdDiagram"},
                              {"mnuRohrR", frmRohrreaktor::kName, "cmdDiagram"},
                              {"mnuKontRK", frmRKconti::kName, "cmdDiagram"},
                              {"mnuKaskade", frmKaskade::kName, "cmdDiagram"},
                              {"mnuKaskade", frmKaskade::kName, "cmdDiagram2"},
                              {"mnuctGraph", frmPrepareTimeDiagram::kName, "cmdDrawctDiagram"}};
    const char* const evaluations[] = {"mnuctAusw(1)", "mnukT(1)", "mnuLambdaAusw(1)", "mnukT(2)"};
    for (const Drawer& d : drawers) {
        chooseModel(2);
        chooseMenuItem(*main, d.menu);
        auto* w = registry.formAs<SimWindowBase>(d.name);
        ASSERT_NE(w, nullptr) << d.menu;
        msgs.shown.clear();
        const ChartView own = runAndDraw(w, d);
        ASSERT_TRUE(msgs.shown.empty()) << d.menu << " " << d.draw << ": " << msgs.last().text;
        ASSERT_FALSE(own.curves.empty()) << d.menu << " " << d.draw << ": " << own;
        int n = 0;
        for (const char* evaluation : evaluations) {
            SCOPED_TRACE(std::string(d.menu) + " " + d.draw + " after " + evaluation);
            closeChart();
            chooseMenuItem(*main, evaluation);
            ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
            ASSERT_NE(chart(), nullptr) << "the evaluation's chart";
            ASSERT_NE(view().header, own.header);
            ASSERT_EQ(registry.formAs<SimWindowBase>(d.name), w) << "the window stays open beside the evaluation";
            if (++n % 2 == 1) closeChart(); // closed with its x, or left open
            const ChartView after = runAndDraw(w, d);
            EXPECT_TRUE(msgs.shown.empty()) << msgs.last().text;
            EXPECT_EQ(after, own) << "after:  " << after << "\nbefore: " << own;
        }
        closeChart();
    }
}

// The smoothing slider of the rate-from-spline calculator redraws the chart of
// its spline; an evaluation's chart opened since keeps its own line and points.
TEST_F(OwnChartAfterEvaluationTest, TheSplineSliderRedrawsOnlyTheSplinesChart) {
    chooseModel(2);
    chooseMenuItem(*main, "mnuSubTangente(1)");
    auto* calc = registry.formAs<frmCalcTangente>(frmCalcTangente::kName);
    ASSERT_NE(calc, nullptr);
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    const ChartView spline = view();
    ASSERT_FALSE(spline.curves.empty());
    calc->SliderGlaettung->setValue(calc->SliderGlaettung->value() + 40);
    QApplication::processEvents();
    const ChartView smoothed = view();
    EXPECT_EQ(smoothed.header, spline.header);
    EXPECT_NE(smoothed.curves, spline.curves) << "the spline follows its smoothing";

    for (const char* evaluation : {"mnuctAusw(1)", "mnukT(1)"}) {
        SCOPED_TRACE(evaluation);
        chooseMenuItem(*main, evaluation);
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        ASSERT_EQ(registry.formAs<frmCalcTangente>(frmCalcTangente::kName), calc) << "the calculator stays open";
        const ChartView line = view();
        ASSERT_NE(line.header, spline.header);
        const auto measured = [this] {
            int n = 0;
            for (int set = 1; set <= 12; ++set) n += chart()->Chart2D1->pointCount(frmVGraph2D::kPointGroup, set);
            return n;
        };
        const int points = measured();
        ASSERT_GT(points, 0);
        calc->SliderGlaettung->setValue(calc->SliderGlaettung->value() + 40);
        QApplication::processEvents();
        EXPECT_EQ(view(), line) << view();
        EXPECT_EQ(measured(), points) << "the measured points stay";
        EXPECT_TRUE(msgs.shown.empty()) << msgs.last().text;
    }
}

// The spline's chart holds its curve and its points: measured values of 0 (the
// spline dips below it beside them), a negative one, a spline that overshoots
// its highest point.
TEST_F(OwnChartAfterEvaluationTest, TheSplinesChartHoldsItsCurveAndPoints) {
    const std::vector<std::vector<double>> sets = {
        {1, 0.61, 0, 0.22, 0.14, 0.08, 0.05, 0.03, 0.02, 0.01},
        {1, 0.61, 0, 0.22, 0.14, -0.1, 0.05, 0.03, 0.02, 0.01},
        {0, 0, 1, 1, 0, 0, 1, 1, 0, 0},
        {0.2, 0.9, 1, 0.1, 0, 0, 0.5, 0.5, 0.01, 0},
    };
    for (const std::vector<double>& c : sets) {
        std::string data = "Versuch\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n10\r\n";
        for (std::size_t i = 0; i < c.size(); ++i)
            data += QString("%1,%2,0,0,0,0,0,300,0,0,0,0,0\r\n").arg(10 * i).arg(c[i], 0, 'g', 9).toStdString();
        closeChart();
        loadProject(data);
        chooseModel(2);
        msgs.shown.clear();
        chooseMenuItem(*main, "mnuSubTangente(1)");
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        ASSERT_NE(chart(), nullptr);
        const plat::Chart2D& ch = *chart()->Chart2D1;
        const double y0 = ch.axisMin(plat::ChartAxis::Y), y1 = ch.axisMax(plat::ChartAxis::Y);
        for (const int group : {int(frmVGraph2D::kCurveGroup), int(frmVGraph2D::kPointGroup)})
            for (int s = 1; s <= ch.seriesCount(group); ++s) {
                if (ch.display(group, s) != plat::SeriesDisplay::Shown) continue;
                for (int i = 1; i <= ch.pointCount(group, s); ++i) {
                    const double y = ch.y(group, s, i);
                    if (y == plat::kChartHole) continue;
                    EXPECT_TRUE(y >= y0 && y <= y1) << "series " << group << "/" << s << " at t " << ch.x(group, s, i) << ": "
                                                    << y << " outside " << y0 << ".." << y1 << " (set " << c[2] << ", " << c[5] << ")";
                }
            }
    }
}

// The fitting window's "Zeichne Kurve" after an evaluation beside it draws
// the fit's own curves in its own mode, as after its chart was closed: the
// model's curves over the fit's points, per temperature in a temperature fit.
TEST_F(OwnChartAfterEvaluationTest, TheFitDrawsItsOwnCurvesAfterAnEvaluation) {
    struct Fit {
        const char* item;
        std::string data;
    };
    for (const Fit& f : {Fit{"mnuctFitting", firstOrderData()}, Fit{"mnuNonIsothermFitting(1)", temperatureData()}}) {
        SCOPED_TRACE(f.item);
        loadProject(f.data);
        chooseModel(2);
        msgs.shown.clear();
        chooseMenuItem(*main, f.item);
        auto* fit = registry.formAs<frmVFitting>(frmVFitting::kName);
        ASSERT_NE(fit, nullptr) << (msgs.shown.empty() ? "" : msgs.last().text);
        const uint8_t mode = ws.AuswModus;
        closeChart();
        fit->cmdDrawNewCurve->click();
        QApplication::processEvents();
        const ChartView own = view();
        ASSERT_FALSE(own.curves.empty());
        for (int n = 0; n < 2; ++n) {
            chooseMenuItem(*main, "mnuctAusw(1)");
            ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
            ASSERT_NE(view().header, own.header) << "the evaluation's chart";
            EXPECT_EQ(view().curves.size(), 1u) << "its one line: " << view();
            ASSERT_EQ(registry.formAs<frmVFitting>(frmVFitting::kName), fit);
            // the fit's window in front again, then its drawing
            main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(fit->parentWidget()));
            QApplication::processEvents();
            EXPECT_EQ(ws.AuswModus, 0) << "the evaluation's chart keeps its mode";
            if (n == 1) closeChart(); // closed with its x, or left open
            fit->cmdDrawNewCurve->click();
            QApplication::processEvents();
            const ChartView after = view();
            EXPECT_EQ(ws.AuswModus, mode) << "the fit's mode";
            // its own diagram: the chart, axes and curves of the fit ...
            EXPECT_EQ(after.header, own.header);
            EXPECT_EQ(after.xTitle, own.xTitle);
            EXPECT_EQ(after.yTitle, own.yTitle);
            EXPECT_EQ(after.legends, own.legends);
            // ... drawn with the parameters its boxes show (an activation
            // shows the k1 the evaluation stored; A and EA stay the fit's)
            closeChart();
            fit->cmdDrawNewCurve->click();
            QApplication::processEvents();
            EXPECT_EQ(after, view()) << "after the evaluation: " << after << "\nwithout it: " << view();
            if (mode > 5) { EXPECT_EQ(after, own) << "after:  " << after << "\nbefore: " << own; }
        }
        main->unloadForm(frmVFitting::kName);
        QApplication::processEvents();
    }
}

// A slider of the fitting window redraws the fit's curves also after an
// evaluation beside it left its own diagram kind: the fit's curves come back
// (as after its chart was closed) with the moved parameter.
TEST_F(OwnChartAfterEvaluationTest, AFitSliderRedrawsTheFitAfterAnEvaluation) {
    chooseModel(2);
    chooseMenuItem(*main, "mnuctFitting");
    auto* fit = registry.formAs<frmVFitting>(frmVFitting::kName);
    ASSERT_NE(fit, nullptr) << (msgs.shown.empty() ? "" : msgs.last().text);
    fit->slider(1, true)->setValue(100);
    QApplication::processEvents();
    const ChartView own = view();
    ASSERT_FALSE(own.curves.empty());
    chooseMenuItem(*main, "mnuctAusw(1)");
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    const std::string evaluation = view().header;
    ASSERT_NE(evaluation, own.header) << "the evaluation's chart";
    const double k1 = ws.FitPar[1];
    fit->slider(1, true)->setValue(100);
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(float(ws.FitPar[1]), float(k1 * 1.1)) << "one fine step";
    const ChartView moved = view();
    EXPECT_NE(moved.header, evaluation) << moved;
    EXPECT_EQ(moved.xTitle, own.xTitle);
    EXPECT_EQ(moved.legends, own.legends);
    EXPECT_NE(moved.curves, own.curves) << "drawn with the moved k1";
}

// An evaluation sets k1 of the model (k = 0.05 from these points); a reactor
// window open beside it keeps the constants it computed with. Choosing a time
// unit afterwards, the one in force or another, shows each reactor's
// constants and time beside the concentrations they give.
TEST_F(OwnChartAfterEvaluationTest, ATimeUnitChosenAfterAnEvaluationKeepsEachReactorsConstantsBesideItsResults) {
    const Drawer reactors[] = {{"mnuBatchR", frmBatch::kName, ""}, {"mnuRohrR", frmRohrreaktor::kName, ""}};
    for (const Drawer& d : reactors)
        for (int unit : {0, 1, 2}) { // s (in force), min, h
            SCOPED_TRACE(std::string(d.menu) + ", time unit " + std::to_string(unit));
            main->modelWindow()->optZeit(0)->click();
            chooseModel(2);
            chooseMenuItem(*main, d.menu);
            auto* w = registry.formAs<SimWindowBase>(d.name);
            ASSERT_NE(w, nullptr);
            enter(w->inp(10), "0.15");
            msgs.shown.clear();
            calculate(w);
            ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
            const auto shown = [w](int i) { return testing_support::readNumber<long double>(w->inp(i)->text().toStdString()); };
            const long double kt = shown(10) * shown(14);
            chooseMenuItem(*main, "mnuctAusw(1)");
            ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
            main->modelWindow()->optZeit(unit)->click();
            QApplication::processEvents();
            // c(A) = c(A,0) e^(-k t): k t is that of the run, to the digits the boxes show
            EXPECT_NEAR(shown(10) * shown(14) / kt, 1, 2e-6L)
                << "k1 " << w->inp(10)->text().toStdString() << ", t " << w->inp(14)->text().toStdString() << ", c(A) "
                << w->inp(5)->text().toStdString();
            EXPECT_NEAR(shown(5), shown(0) * std::exp(-kt), 1e-6L * shown(0));
            closeChart();
        }
}
