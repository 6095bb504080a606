// Fits drawn at random over what the fitting window offers, run through the
// routines the window runs (the residual function on the kinetics engine and
// the Marquardt-Nash fit with the window's settings), each result checked
// against the fit's objective computed apart from the program.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <string>

#include "evaluation/fit_problem.h"
#include "evaluation/fitting.h"
#include "evaluation/marquardt_nash.h"
#include "platform/numtext.h"
#include "support/fit_reference.h"
#include "support/property.h"
#include "support/scripted_messages.h"

namespace {

using testing_support::FitCase;
using testing_support::FitReference;
using vel::FitOutcome;
using vel::FitVector;

/** A fit as the fitting window's "Start" runs it. */
struct FitResult {
    FitVector p{}, se{};
    int16_t fehler = 0;
    vel::FitRun run;
    testing_support::ScriptedMessages msgs;
};

FitResult fitFrom(const FitCase& c, const FitVector& start) {
    FitResult r;
    vel::Workspace ws = c.ws;
    r.p = start;
    vel::KineticFitProblem problem(ws, c.species);
    r.run = vel::MarquardtNashFitting(c.n, r.p, r.se, r.fehler, problem, vel::FitSettings::forMode(ws.AuswModus, c.fixed),
                                      r.msgs);
    return r;
}

/** The start the window takes: in the temperature fits a value not above 0 becomes 100. */
FitVector windowStart(const FitCase& c) {
    FitVector s = c.start;
    if (c.ws.AuswModus > 5)
        for (std::size_t j = 1; j <= 2; ++j)
            if (s[j] <= 0) s[j] = 100;
    return s;
}

const char* outcomeName(FitOutcome o) {
    switch (o) {
    case FitOutcome::Fitted: return "fitted";
    case FitOutcome::NotMoved: return "not moved";
    case FitOutcome::NotImproved: return "not improved";
    case FitOutcome::NoStdErrors: return "no standard errors";
    case FitOutcome::RunError: return "run-time error";
    case FitOutcome::AtBound: return "at a bound";
    case FitOutcome::StoppedShort: return "stopped short";
    }
    return "?";
}

/** What a result shows, the values its boxes show and the texts of its
 *  standard deviations, checked. */
std::string resultFaultsOf(const FitCase& c, const FitResult& r) {
    FitVector shown = r.p;
    std::array<std::string, 4> stdDevs{};
    for (std::size_t j = 1; j <= static_cast<std::size_t>(c.n); ++j) {
        shown[j] = testing_support::shownValue(r.p[j]);
        if (r.se[j] >= 0) stdDevs[j] = vel::StdDevText(r.se[j], '.');
    }
    return testing_support::ResultFaults(c, shown, stdDevs);
}

/** The reason the failure message gives for each way a fit ends without a result. */
std::string reasonOf(FitOutcome o) {
    switch (o) {
    case FitOutcome::AtBound: return "Grenze seines Bereichs";
    case FitOutcome::StoppedShort: return "vor dem Minimum angehalten";
    case FitOutcome::NotMoved: return "Die Parameter wurden nicht verändert";
    case FitOutcome::NotImproved: return "nicht kleiner als mit den Startwerten";
    default: return "Standardabweichungen der Parameter lassen sich nicht berechnen";
    }
}

// Every fit the window offers, from the data of a model with random true
// parameters and scatter: what it shows as a result is the minimum of the
// objective to its shown digits (no move of them, in any combination, lowers
// it), with the standard errors of what it shows; otherwise it says that it
// found none, and why, never from a start within a factor 10 of the minimum,
// and only where the test finds no lower point than where it stopped (or the
// data do not tell the parameters apart) or the message names a start from
// which the fit finds it: that start leads to a result.
VELORAN_PROP(FitProperty, AResultIsTheMinimumOfTheObjectiveToItsShownDigits, 200, [] {
    const FitCase c = testing_support::drawFitCase();
    // the window refuses a fit with no more points than parameters
    RC_PRE(vel::CountFitPoints(c.ws, c.species) > c.n);
    const FitVector start = windowStart(c);
    FitResult r = fitFrom(c, start);
    RC_TAG(outcomeName(r.run.outcome));
    if (r.run.outcome == FitOutcome::Fitted) {
        RC_ASSERT(r.fehler == 0);
        const std::string faults = resultFaultsOf(c, r);
        if (!faults.empty()) RC_FAIL(faults + c.describe());
        return;
    }
    if (r.run.outcome == FitOutcome::RunError) {
        // the run-time error was shown, with what failed
        RC_ASSERT(r.msgs.shown.size() == 1u);
        RC_ASSERT(r.msgs.last().title == std::string("Meldung von Sub MarquardtNashFitting"));
        return;
    }
    RC_ASSERT(r.msgs.shown.empty());
    vel::Workspace ws = c.ws;
    vel::KineticFitProblem problem(ws, c.species);
    const auto better = vel::SuggestFitStart(c.n, start, problem, vel::FitSettings::forMode(c.ws.AuswModus, c.fixed));
    const std::string text = vel::FitFailureText(c.ws, r.run, better, '.');
    if (text.find(reasonOf(r.run.outcome)) == std::string::npos) RC_FAIL("no reason in: " + text);
    const std::string missed = testing_support::NoResultFaults(c, start, r.p, better.has_value());
    if (!missed.empty()) RC_FAIL(std::string(outcomeName(r.run.outcome)) + ": " + missed + c.describe());
    if (!better) return;
    // the start the message names leads to a result
    FitResult again = fitFrom(c, *better);
    if (again.run.outcome != FitOutcome::Fitted)
        RC_FAIL(std::string("the suggested start ends as ") + outcomeName(again.run.outcome) + "\n" + c.describe());
    const std::string faults = resultFaultsOf(c, again);
    if (!faults.empty()) RC_FAIL("from the suggested start: " + faults + c.describe());
});

} // namespace
