// The fitting window's automatic fit over random data, as a user runs it:
// the data in the workspace, the fit chosen from the menu, species and fixed
// parameters ticked, start values typed, "Start Auto-Fitting" pressed; what
// the window then shows is checked against the fit's objective computed in
// the test.
#include "evaluation/fitting.h"
#include "evaluation/ui/frm_vfitting.h"
#include "platform/numtext.h"
#include "platform/ui/locale_numbers.h"
#include "support/fit_reference.h"
#include "support/property.h"
#include "support/ui/auto_fit.h"
#include "mainwindow/model_choice.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "support/ui/whole_veloran.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using testing_support::FitCase;

class FittingWindowProperty : public ::testing::Test, protected testing_support::WholeVeloran {
protected:
    void SetUp() override { startVeloran(); }
    void TearDown() override { endVeloran(); }

    frmVFitting* fitting() const { return registry.formAs<frmVFitting>(frmVFitting::kName); }

    /** The measured points of the case, as the data editor leaves them. */
    void enterData(const FitCase& c) {
        vel::redim(ws.ExpData, c.ws.AnzMesspunkte);
        ws.AnzMesspunkte = c.ws.AnzMesspunkte;
        for (int i = 1; i <= c.ws.AnzMesspunkte; ++i) ws.ExpData[static_cast<std::size_t>(i)] = c.ws.ExpData[static_cast<std::size_t>(i)];
        services.AnalyseExpData();
        services.SetC0FromExpData();
    }

    /** Opens the fit of the case from its menu. */
    frmVFitting* openFit(const FitCase& c) {
        const char* item = "mnuctFitting";
        if (c.ws.AuswModus == 2) item = "mnuROFitting";
        if (c.ws.AuswModus == 6) item = "mnuNonIsothermFitting(1)";
        if (c.ws.AuswModus == 7) item = "mnuNonIsothermFitting(2)";
        // the model chosen in the model window (the temperature fits' menu
        // items stand open for first- and second-order decay only)
        ws.EnzymRS = 0; // the enzyme reaction's option "c-t-Auswertung"
        if (c.ws.AuswModus != 2) {
            frmVelModel* models = main->modelWindow();
            // the order of model 20 typed into its box; the options stand in
            // the window's order, model 20's first
            if (c.ws.ModelNr == 20)
                models->txtOrdnung()->setText(QString::fromStdString(num::systemText(c.ws.nOrdnung, plat::systemDecimalSeparator())));
            models->optTyp(vel::OptionIndexOf(c.ws.ModelNr))->click();
            QApplication::processEvents();
            if (ws.ModelNr != c.ws.ModelNr || (c.ws.ModelNr == 20 && ws.nOrdnung != c.ws.nOrdnung)) return nullptr;
        }
        main->item(item)->trigger();
        QApplication::processEvents();
        frmVFitting* w = fitting();
        if (w && c.ws.AuswModus > 5) w->optkTFunktion(c.ws.kTGesetz)->click();
        return w;
    }
};

std::string text(const QLabel* l) { return l->isVisible() ? l->text().toStdString() : std::string(); }

// Every fit the window offers, on data drawn from a model with random true
// parameters and scatter: either the window shows a result, whose boxes hold
// the minimum of the objective to their shown digits with the standard
// errors and the RMS of the values shown, or it says that the fit found none,
// without a standard error or an RMS, and keeps the start values (or the lower
// values a limit stopped it at, for "Start" to go on from).
TEST_F(FittingWindowProperty, WhatTheWindowShowsAsAResultIsTheMinimumOfTheObjective) {
    testing_support::checkProperty(30, [this] {
        FitCase c = testing_support::drawFitCase();
        RC_PRE(vel::CountFitPoints(c.ws, c.species) > c.n);
        // the temperature fits' menu items take only points with a measured
        // c(A) at their temperature, of which more than two must enter (where
        // A is gone by the first measured time only the points at t = 0 carry one)
        if (c.ws.AuswModus > 5) {
            int measured = 0;
            for (int i = 1; i <= c.ws.AnzMesspunkte; ++i) {
                const vel::MessPunkt& pt = c.ws.ExpData[static_cast<std::size_t>(i)];
                measured += pt.c[1] > 0 && pt.T > 0 ? 1 : 0;
                measured -= pt.exclude != 0 ? 1 : 0;
            }
            RC_PRE(measured > 2);
        }
        msgs.shown.clear();
        enterData(c);
        frmVFitting* w = openFit(c);
        if (!msgs.shown.empty()) RC_FAIL("opening the fit: " + msgs.last().title + ": " + msgs.last().text + "\n" + c.describe());
        if (!w) RC_FAIL("the model window did not take the model, or the fitting window did not open\n" + c.describe());
        // the next case opens the window afresh, also after a case given up
        // before its fit ended
        const auto close = qScopeGuard([w] {
            w->cmdClose->click();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        });
        w->optManuAuto(1)->click();
        for (int j = 1; j <= 5; ++j)
            if (w->chkConcFQS(j)->isEnabled()) w->chkConcFQS(j)->setChecked(c.species[static_cast<std::size_t>(j)]);
        const char sep = plat::systemDecimalSeparator();
        std::array<std::string, 4> typed{};
        for (int j = 1; j <= c.n; ++j) {
            w->chkFixed(j)->setChecked(c.fixed[static_cast<std::size_t>(j)] != 0);
            typed[static_cast<std::size_t>(j)] = num::systemText(c.start[static_cast<std::size_t>(j)], sep);
            w->inp(9 + j)->setText(QString::fromStdString(typed[static_cast<std::size_t>(j)]));
        }
        // the fit as the window hands it over: its workspace, species and flags
        FitCase asRun = c;
        asRun.ws = ws;
        for (int j = 1; j <= 5; ++j) asRun.species[static_cast<std::size_t>(j)] = w->chkConcFQS(j)->isVisible() && w->chkConcFQS(j)->isChecked();
        RC_PRE(vel::CountFitPoints(asRun.ws, asRun.species) > c.n);
        RC_ASSERT(testing_support::runAutoFit(*w));
        if (!msgs.shown.empty()) {
            // no result: it says so, without a standard error or an RMS; the
            // start values stay, or where a limit ended the fit on its way
            // down, the boxes keep the lower values it reached
            RC_ASSERT(msgs.shown.size() == 1u);
            const std::string& box = msgs.last().text;
            if (msgs.last().title == "Parameter-Fitting" && box.find("Das Fitting hat kein Ergebnis gefunden.") == std::string::npos)
                RC_FAIL("a box without the failure: " + box);
            const bool keeps = box.find("Die erreichten Werte stehen in den Eingabefeldern") != std::string::npos;
            RC_TAG(keeps ? "not fitted, the values reached kept" : "not fitted");
            vel::FitVector startShown = c.start, reached = c.start;
            for (int j = 1; j <= c.n; ++j) {
                const std::string now = w->inp(9 + j)->text().toStdString();
                startShown[static_cast<std::size_t>(j)] = num::val(typed[static_cast<std::size_t>(j)]);
                reached[static_cast<std::size_t>(j)] = num::val(now);
                if (!keeps && c.ws.AuswModus <= 5) RC_ASSERT(now == typed[static_cast<std::size_t>(j)]);
                RC_ASSERT(w->lblStdDev(j)->isHidden());
            }
            RC_ASSERT(w->lblFQS->text().isEmpty());
            // (a course the start or the values kept make stiff, the
            // reference computes by the tests' exact course for stiff constants)
            const testing_support::FitReference ref(asRun);
            if (keeps) {
                // lower than the start, but for the rounding of the seven digits shown
                const long double from = ref.objective(startShown), to = ref.objective(reached);
                if (!(to <= from * (1 + 1e-6L)))
                    RC_FAIL("values kept " + std::to_string(double(to)) + " above the start's " +
                            std::to_string(double(from)) + "\n" + asRun.describe());
            }
            return;
        }
        RC_TAG("fitted");
        vel::FitVector shown = ws.FitPar;
        std::array<std::string, 4> stdDevs{};
        for (int j = 1; j <= c.n; ++j) {
            shown[static_cast<std::size_t>(j)] = num::val(w->inp(9 + j)->text().toStdString());
            stdDevs[static_cast<std::size_t>(j)] = text(w->lblStdDev(j));
            // the workspace holds what the box shows
            RC_ASSERT(shown[static_cast<std::size_t>(j)] == ws.FitPar[static_cast<std::size_t>(j)]);
        }
        const std::string faults = testing_support::ResultFaults(asRun, shown, stdDevs);
        if (!faults.empty()) RC_FAIL(faults + asRun.describe());
        // the RMS beside the curves of the values shown
        const testing_support::FitReference ref(asRun);
        const long double rms = ref.rms(shown);
        double value = 0, unit = 0;
        testing_support::ShownNumber(w->lblFQS->text().toStdString(), value, unit);
        // deviations within the model values' own rounding (about 1e-14 of
        // c(A,0), 2e-12 in a numerical course) have an RMS of that rounding
        const double resolved = (asRun.ws.NumModell != 0 ? 2e-12 : 1e-14) * (asRun.ws.AuswModus == 6 ? 1.0 : asRun.ws.c0[1]);
        if (std::fabs(value - double(rms)) > 0.5 * unit + 1e-5 * double(rms) + resolved)
            RC_FAIL("RMS shown " + w->lblFQS->text().toStdString() + ", of the values shown " + std::to_string(double(rms)) +
                    "\n" + asRun.describe());
    });
}

// A + B <=> P on ten points of A, B and P, from the standard values: the
// fit showed k2 = .6566627 where one 20 units of its last digit lower gives a
// lower S (a stop short of the minimum, the class of the report's model 17
// example, k2 32.2546 against 32.25451).
TEST_F(FittingWindowProperty, AModel17FitShowsTheMinimumOfItsObjective) {
    const double points[10][4] = {{0, 1, 1.41, 0},          {0.34, 0.9358, 1.3411, 0.067}, {0.68, 0.9065, 1.314, 0.107},
                                  {1.02, 0.8515, 1.271, 0.1294}, {1.36, 0.845, 1.2599, 0.1776}, {1.7, 0.8432, 1.2396, 0.1782},
                                  {2.04, 0.8144, 1.2256, 0.1671}, {2.37, 0.8016, 1.2244, 0.1689}, {2.71, 0.8037, 1.2111, 0.202},
                                  {3.05, 0.7976, 1.2054, 0.2113}};
    FitCase c;
    c.ws.AuswModus = 1;
    c.ws.ModelNr = 17;
    for (const auto& p : points) {
        ++c.ws.AnzMesspunkte;
        vel::redimPreserve(c.ws.ExpData, c.ws.AnzMesspunkte);
        vel::MessPunkt& pt = c.ws.ExpData[static_cast<std::size_t>(c.ws.AnzMesspunkte)];
        pt.t = p[0];
        pt.c = {0, p[1], p[2], 0, p[3], 0};
    }
    enterData(c);
    frmVFitting* w = openFit(c);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    ASSERT_TRUE(testing_support::runAutoFit(*w));
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    c.ws = ws;
    c.n = 2;
    for (int j = 1; j <= 5; ++j) c.species[static_cast<std::size_t>(j)] = w->chkConcFQS(j)->isVisible() && w->chkConcFQS(j)->isChecked();
    EXPECT_TRUE(c.species[1] && c.species[2] && c.species[4]);
    const vel::FitVector shown{0, num::val(w->inp(10)->text().toStdString()), num::val(w->inp(11)->text().toStdString()), 0};
    EXPECT_EQ("", testing_support::ResultFaults(c, shown, {"", text(w->lblStdDev(1)), text(w->lblStdDev(2)), ""}));
}

} // namespace
