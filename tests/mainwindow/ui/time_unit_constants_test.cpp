// The rate constants and times a window shows and computes with, in every
// time unit the model window offers: chosen before a window opens, while it
// is open, as the standard values, and as the k an evaluation of data in
// minutes stores. Each against the seconds of the unit, counted here (a year
// of 365 days).
#include "mainwindow/model_choice.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "platform/numtext.h"
#include "reactors/ui/frm_prepare_time_diagram.h"
#include "reactors/ui/sim_windows.h"
#include "support/ui/menu_choice.h"
#include "support/ui/whole_veloran.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

using testing_support::chooseMenuItem;

/** s, min, h, d, a in seconds. */
constexpr long double kSeconds[] = {1, 60, 3600, 86400, 365.0L * 86400};
constexpr const char* kUnits[] = {"s", "min", "h", "d", "a"};

/** A window of the simulation family: the menu that opens it and how its
 *  boxes of k1..k3 and its time are found. */
struct SimWindowCase {
    const char* name;
    const char* menu;
    int timeBox;  // the box of tReaktor (Inp), -1: the c-t window's t(max) (kCombo(0)), 0: none
};
const std::vector<SimWindowCase>& simWindows() {
    static const std::vector<SimWindowCase> w = {
        {"frmBatch", "mnuBatchR", 14},
        {"frmRohrreaktor", "mnuRohrR", 14},
        // the residence time: shown once a unit has been changed (a first
        // window in seconds shows none until one is typed)
        {"frmRKconti", "mnuKontRK", 0},
        {"frmKaskade", "mnuKaskade", 0},
        {"frmPrepareTimeDiagram", "mnuctGraph", -1},
        {"frmPrepareTimeDiagram", "mnuvtGraph", -1},
    };
    return w;
}

/** VELORAN started afresh for each case. */
class FreshVeloran : protected testing_support::WholeVeloran {
protected:
    void chooseUnit(int u) {
        main->modelWindow()->optZeit(u)->click();
        QApplication::processEvents();
        ASSERT_EQ(ws.ZeitEinheit, kUnits[u]);
    }
    void chooseModel(int model) {
        main->modelWindow()->optTyp(vel::OptionIndexOf(model))->click();
        QApplication::processEvents();
    }
    SimWindowBase* open(const SimWindowCase& c) {
        chooseMenuItem(*main, c.menu);
        QApplication::processEvents();
        return registry.formAs<SimWindowBase>(c.name);
    }
    /** The text of the box of k_i (i 1..3) or, for i = 0, of the time. */
    static std::string shown(SimWindowBase* w, const SimWindowCase& c, int i) {
        if (c.timeBox < 0)
            if (auto* ct = dynamic_cast<frmPrepareTimeDiagram*>(w)) return ct->kCombo(i)->currentText().toStdString();
        return w->inp(i == 0 ? c.timeBox : 9 + i)->text().toStdString();
    }
    /** The box shows the reference to its seven digits, and the workspace
     *  holds it (a value the c-t window reads back from its box: as shown). */
    static void expectValue(const std::string& text, double stored, long double reference, const std::string& what) {
        const long double tol = 1e-6L * std::fabs(reference);
        EXPECT_NEAR(num::val(text), double(reference), double(tol)) << what << " shows \"" << text << "\"";
        EXPECT_NEAR(stored, double(reference), double(tol)) << what << " stored";
    }
    /** No refusal of a missing rate constant came up. */
    void expectNoConstantRefused(const std::string& what) const {
        for (const auto& m : msgs.shown)
            EXPECT_EQ(m.text.find("Geschwindigkeitskonstante"), std::string::npos) << what << ": " << m.text;
    }
    /** Presses the window's calculation and waits for a run beside the loop. */
    void calculate(SimWindowBase* w) {
        if (auto* ct = dynamic_cast<frmPrepareTimeDiagram*>(w)) ct->cmdDrawctDiagram->click();
        else
            for (const char* b : {"cmdCalcBatch", "cmdCalcRohr", "cmdCalc", "cmdStart"})
                if (auto* button = w->controlAs<QPushButton>(b)) {
                    button->click();
                    break;
                }
        for (int i = 0; i < 300; ++i) QApplication::processEvents();
    }
};

/** A unit (0..4) and a window (index into simWindows()). */
class TimeUnitConstantsTest : public ::testing::TestWithParam<std::tuple<int, int>>, protected FreshVeloran {
protected:
    void SetUp() override { startVeloran(); }
    void TearDown() override { endVeloran(); }
};

/** A window (index into simWindows()). */
class EvaluatedConstantTest : public ::testing::TestWithParam<int>, protected FreshVeloran {
protected:
    void SetUp() override { startVeloran(); }
    void TearDown() override { endVeloran(); }
};

} // namespace

// Fresh start (model 2, k1 = 0.15 /s, t = 60 s and t(max) = 100 s), a unit
// chosen in the model window, then a window opened from the menu: it shows
// and computes with k1 and its time in that unit. Its standard values and a
// second unit chosen while it is open are in that unit too.
TEST_P(TimeUnitConstantsTest, AWindowOpensWithTheConstantsAndTimesOfTheChosenUnit) {
    const int u = std::get<0>(GetParam());
    const SimWindowCase& c = simWindows()[std::size_t(std::get<1>(GetParam()))];
    const std::string what = std::string(c.menu) + " in " + kUnits[u];
    chooseUnit(u);
    SimWindowBase* w = open(c);
    ASSERT_NE(w, nullptr);
    const long double s = kSeconds[u];
    expectValue(shown(w, c, 1), ws.kConst[1], 0.15L * s, what + ": k1");
    const bool ct = c.timeBox < 0;
    if (c.timeBox != 0) expectValue(shown(w, c, 0), ct ? ws.tMax : ws.tReaktor, (ct ? 100 : 60) / s, what + ": t");
    calculate(w);
    expectNoConstantRefused(what);
    expectValue(shown(w, c, 1), ws.kConst[1], 0.15L * s, what + ": k1 after the run");

    // the standard values of model 13, per second 0.15, 0.1 and 0.005
    chooseModel(13);
    w = registry.formAs<SimWindowBase>(c.name);
    ASSERT_NE(w, nullptr);
    w->controlAs<QPushButton>("cmdReset_k")->click();
    QApplication::processEvents();
    const long double perSecond[] = {0, 0.15L, 0.1L, 0.005L};
    for (int i = 1; i <= 3; ++i)
        expectValue(shown(w, c, i), ws.kConst[std::size_t(i)], perSecond[i] * s, what + ": standard k" + std::to_string(i));

    // another unit while the window is open: the same constants in it
    const int v = (u + 2) % 5;
    chooseUnit(v);
    for (int i = 1; i <= 3; ++i)
        expectValue(shown(w, c, i), ws.kConst[std::size_t(i)], perSecond[i] * kSeconds[v],
                    what + " then " + kUnits[v] + ": k" + std::to_string(i));
}

// Data measured in minutes, c(A) = exp(-0.05 t/min), evaluated as first
// order: the k1 of the evaluation, 0.05 /min, is what every window opened
// afterwards shows and computes with.
TEST_P(EvaluatedConstantTest, AConstantEvaluatedFromDataInMinutesReachesTheWindow) {
    const SimWindowCase& c = simWindows()[std::size_t(GetParam())];
    chooseUnit(1);
    std::string data = "Versuch\r\nmin\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n8\r\n";
    for (int i = 0; i < 8; ++i) {
        const double t = 5.0 * i, a = std::exp(-0.05 * t);
        data += QString("%1,%2,0,0,%3,0,0,0,0,0,0,0,0\r\n").arg(t, 0, 'g', 17).arg(a, 0, 'g', 17).arg(1 - a, 0, 'g', 17).toStdString();
    }
    loadProject(data);
    ASSERT_EQ(ws.ZeitEinheit, "min");
    chooseModel(2);
    chooseMenuItem(*main, "mnuctAusw(1)");
    QApplication::processEvents();
    ASSERT_NEAR(ws.kConst[1], 0.05, 1e-9) << "the evaluation's k1 per minute";
    msgs.shown.clear();
    SimWindowBase* w = open(c);
    ASSERT_NE(w, nullptr);
    expectValue(shown(w, c, 1), ws.kConst[1], 0.05L, std::string(c.menu) + ": the evaluated k1");
    calculate(w);
    expectNoConstantRefused(c.menu);
}

INSTANTIATE_TEST_SUITE_P(UnitsAndWindows, TimeUnitConstantsTest,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Range(0, int(simWindows().size()))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             const SimWindowCase& c = simWindows()[std::size_t(std::get<1>(info.param))];
                             return std::string(kUnits[std::get<0>(info.param)]) + "_" + c.menu;
                         });
INSTANTIATE_TEST_SUITE_P(Windows, EvaluatedConstantTest, ::testing::Range(0, int(simWindows().size())),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(simWindows()[std::size_t(info.param)].menu); });
