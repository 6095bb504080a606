// The reactor windows after a non-isothermal fit: once the fit is left (by
// its close button or by opening a reactor), every reactor window and its
// chart is as after a model choice that no fit preceded: the same names and
// boxes of the rate constants, the same refusals, curves, legend and axes.
#include "chart/ui/frm_vgraph2d.h"
#include "evaluation/ui/evaluation_windows.h"
#include "evaluation/ui/frm_vfitting.h"
#include "mainwindow/ui/evaluation_menu.h"
#include "mainwindow/ui/fitting_menu.h"
#include "mainwindow/ui/mdi_vel.h"
#include "platform/ui/chart2d.h"
#include "reactors/ui/frm_batch.h"
#include "reactors/ui/frm_kaskade.h"
#include "reactors/ui/frm_rkconti.h"
#include "reactors/ui/frm_rohrreaktor.h"
#include "reactors/ui/reactor_window_fixture.h"
#include "reactors/ui/sim_windows.h"
#include "support/ui/menu_choice.h"
#include "support/ui/loop_until.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

/** What a user sees of a reactor run: the rate-constant rows, the messages of
 *  Start and the diagram's curves, legend and axes. */
struct ReactorView {
    std::vector<std::string> rows;
    std::vector<std::string> messages;
    int curves = 0;
    std::vector<std::string> legend;
    std::string xTitle, yTitle;
    bool operator==(const ReactorView&) const = default;
};

std::ostream& operator<<(std::ostream& o, const ReactorView& v) {
    for (const auto& r : v.rows) o << "[" << r << "] ";
    for (const auto& m : v.messages) o << "message: " << m << " ";
    o << v.curves << " curves; legend:";
    for (const auto& l : v.legend) o << " \"" << l << "\"";
    return o << "; x: " << v.xTitle << "; y: " << v.yTitle;
}

class AfterTemperatureFitTest : public testing_support::ReactorWindowFixture {
protected:
    void SetUp() override {
        ReactorWindowFixture::SetUp();
        InstallEvaluationCommands(*main, chartCtx);
        InstallEvaluationWindows(*main, sim);
        InstallFittingCommands(*main, chartCtx);
        // first-order c-t-T data at 300, 330 and 360 K
        vel::redim(ws.ExpData, 21);
        ws.AnzMesspunkte = 21;
        int i = 1;
        for (double T : {300.0, 330.0, 360.0})
            for (int j = 0; j <= 6; ++j, ++i) {
                const double k = 1e6 * std::exp(-30000 / (8.3145 * T)), t = 10.0 * j;
                ws.ExpData[std::size_t(i)].t = t;
                ws.ExpData[std::size_t(i)].c[1] = std::exp(-k * t / 60);
                ws.ExpData[std::size_t(i)].T = T;
            }
        services.AnalyseExpData();
        services.SetC0FromExpData();
    }
    void trigger(const char* item) { testing_support::chooseMenuItem(*main, item); }
    template <class W> W* form() const { return registry.formAs<W>(W::kName); }
    frmVGraph2D* chart() const { return form<frmVGraph2D>(); }
    static QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
    static void finish(SimWindowBase* w) {
        if (!testing_support::loopUntil([w] { return !w->calculating(); })) ADD_FAILURE() << "the calculation did not end";
    }

    /** Opens the reactor, chooses `model` unless it is 0, runs it and draws its diagram. */
    ReactorView run(const char* reactor, int model) {
        trigger(reactor);
        SimWindowBase* w = nullptr;
        for (const char* name : {frmBatch::kName, frmRohrreaktor::kName, frmRKconti::kName, frmKaskade::kName})
            if (!w) w = registry.formAs<SimWindowBase>(name);
        EXPECT_NE(w, nullptr) << reactor;
        if (!w) return {};
        if (model != 0) chooseModel(model);
        ReactorView v;
        for (const char* name : {"Bz", "unit"})
            for (int i = 5; i <= 7; ++i) {
                const bool bz = std::string(name) == "Bz";
                QWidget* c = bz ? w->control("Bz", i) : w->control("unit" + std::to_string(i - 4));
                const int row = bz ? i : i - 4;
                QWidget* box = w->control("Inp", i + 5);
                if (!c || !box) continue;
                const auto* l = qobject_cast<QLabel*>(c);
                v.rows.push_back(std::string(name) + std::to_string(row) + (c->isVisible() ? " shown " : " hidden ") +
                                 (l ? l->text().toStdString() : "") + (box->isVisible() ? ", box shown" : ", box hidden"));
            }
        msgs.shown.clear();
        if (auto* b = qobject_cast<frmBatch*>(w)) {
            b->optInpSelect[0]->click();
            enter(w, 0, "1");
            enter(w, 10, "0.1");
            enter(w, 14, "10");
            b->cmdCalcBatch->click();
        } else if (auto* t = qobject_cast<frmRohrreaktor*>(w)) {
            t->optInpSelect[0]->click();
            enter(w, 0, "1");
            enter(w, 10, "0.1");
            enter(w, 14, "10");
            enter(w, 16, "1");
            t->cmdCalcRohr->click();
        } else if (auto* s = qobject_cast<frmRKconti*>(w)) {
            s->optCalcConti[3]->click(); // volume and residence time given
            enter(w, 0, "1");
            enter(w, 10, "0.1");
            enter(w, 16, "10");
            s->cmdCalc->click();
        } else if (auto* k = qobject_cast<frmKaskade*>(w)) {
            k->optCalcKask[2]->click();
            enter(w, 0, "1");
            enter(w, 10, "0.1");
            enter(w, 14, "0.1");
            enter(w, 15, "0.05");
            enter(k->txtNKask, "4");
            for (int i = 0; i < 20 && k->sequenceRunning(); ++i) k->sequenceStep();
            k->cmdStart->click();
            for (int i = 0; i < 20 && k->sequenceRunning(); ++i) k->sequenceStep();
        }
        finish(w);
        for (const auto& m : msgs.shown) v.messages.push_back(m.text);
        main->unloadForm(frmVGraph2D::kName);
        if (QPushButton* d = button(w, "cmdDiagram"); d && d->isEnabled()) d->click();
        QApplication::processEvents();
        if (frmVGraph2D* c = chart()) {
            plat::Chart2D& ch = *c->Chart2D1;
            for (int s = 1; s <= frmVGraph2D::kCurves; ++s)
                if (ch.pointCount(frmVGraph2D::kCurveGroup, s) > 0) ++v.curves;
            for (const QString& l : ch.legendEntries()) v.legend.push_back(l.trimmed().toStdString());
            v.xTitle = ch.axisTitle(plat::ChartAxis::X).toStdString();
            v.yTitle = ch.axisTitle(plat::ChartAxis::Y).toStdString();
        }
        return v;
    }
};

} // namespace

TEST_F(AfterTemperatureFitTest, ReactorWindowsAndChartsAreAsAfterTheModelChoice) {
    const char* const reactors[] = {"mnuBatchR", "mnuRohrR", "mnuKontRK", "mnuKaskade"};
    struct Fit {
        const char* item;
        int model; // the model the fit works on
        std::vector<int> models; // 0: the fit's model as the fit leaves it; else chosen again
    };
    // as after the model choice, without a fit before: each reactor and model once
    std::map<std::pair<std::string, int>, ReactorView> before;
    for (const char* reactor : reactors)
        for (const int model : {2, 3, 6}) {
            chooseModel(model);
            ReactorView& v = before[{reactor, model}] = run(reactor, model);
            ASSERT_TRUE(v.messages.empty()) << reactor << " model " << model << ": " << v;
            ASSERT_GT(v.curves, 0) << reactor << " model " << model << ": " << v;
        }
    int n = 0;
    for (const Fit& fit : {Fit{"mnuNonIsothermFitting(1)", 2, {0, 2, 6}}, Fit{"mnuNonIsothermFitting(2)", 3, {0, 6}}})
        for (const char* reactor : reactors)
            for (const int model : fit.models) {
                SCOPED_TRACE(std::string(fit.item) + " then " + reactor + " model " + std::to_string(model));
                chooseModel(fit.model); // the fit's menu item is offered for its model only
                msgs.shown.clear();
                trigger(fit.item);
                frmVFitting* f = form<frmVFitting>();
                ASSERT_NE(f, nullptr) << (msgs.shown.empty() ? "" : msgs.last().text);
                ASSERT_EQ(ws.AuswModus, fit.model == 2 ? 6 : 7);
                // left by its close button, or by the reactor's menu item
                if (++n % 2 == 0) {
                    f->cmdClose->click();
                    QApplication::processEvents();
                }
                const ReactorView after = run(reactor, model);
                const ReactorView& expected = before[{reactor, model == 0 ? fit.model : model}];
                EXPECT_EQ(after, expected) << "after:  " << after << "\nbefore: " << expected;
            }
}
