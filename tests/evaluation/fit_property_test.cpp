// Fits drawn at random over what the fitting window offers, run through the
// routines the window runs (the residual function on the kinetics engine and
// the Marquardt-Nash fit with the window's settings), each result checked
// against the fit's objective computed apart from the program.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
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

/** The start the window takes: in the temperature fits a value not in (0, 1e4] becomes 100. */
FitVector windowStart(const FitCase& c) {
    FitVector s = c.start;
    if (c.ws.AuswModus > 5)
        for (std::size_t j = 1; j <= 2; ++j)
            if (s[j] <= 0 || s[j] > 1e4) s[j] = 100;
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

/** Beyond this many lifetimes of its fastest step a course is stiff for the reference. */
constexpr long double kReferenceLifetimes = 2e4L;

/** What a fit that ends as a result must show: every fitted parameter the
 *  minimum of the objective to its shown digits (no change by one unit of
 *  its last shown digit lowers S), and beside it the standard error of the
 *  values shown. An empty text when it does. */
std::string resultFaults(const FitCase& c, const FitResult& r) {
    const FitReference ref(c);
    const vel::FitSettings bounds = vel::FitSettings::forMode(c.ws.AuswModus, c.fixed);
    std::ostringstream faults;
    faults.precision(10);
    FitVector shown = r.p;
    for (int j = 1; j <= c.n; ++j) shown[static_cast<std::size_t>(j)] = testing_support::shownValue(r.p[static_cast<std::size_t>(j)]);
    // A course the fit made stiff has no reference here: the series would
    // need a step per lifetime of its fastest step.
    if (ref.lifetimes(shown) > kReferenceLifetimes) {
        RC_TAG("stiff course: not checked");
        return {};
    }
    const long double S = ref.objective(shown);
    // Two values of S count as equal below what the program's objective
    // resolves: its model values hold to about 1e-14 of c(A,0) (the closed
    // forms, and the series of the numerical models), those of a stiff
    // numerical course to the 1e-12 of the engine's integrator; its sum to
    // the rounding of a double.
    const long double scale = c.ws.AuswModus == 6 ? 1.0L : c.ws.c0[1];
    long double sumR = 0;
    for (long double v : ref.residuals(shown)) sumR += std::fabs(v);
    int ticked = 1;
    if (c.ws.AuswModus <= 5) {
        ticked = 0;
        for (int j = 1; j <= 5; ++j) ticked += c.species[static_cast<std::size_t>(j)] ? 1 : 0;
    }
    const long double modelDigits = c.ws.NumModell != 0 ? 2e-12L : 1e-14L;
    const long double tolerance = 1e-12L * S + 2 * modelDigits * scale * ticked * sumR;
    for (int j = 1; j <= c.n; ++j) {
        const auto jj = static_cast<std::size_t>(j);
        if (c.fixed[jj] != 0) continue;
        for (int dir : {-1, 1}) {
            FitVector q = shown;
            q[jj] = testing_support::nextShownValue(shown[jj], dir);
            if (q[jj] < bounds.lower[jj] || q[jj] > bounds.upper[jj] || q[jj] == shown[jj]) continue;
            const long double Sq = ref.objective(q);
            if (Sq < S - tolerance)
                faults << "parameter " << j << " shown " << num::singleText(float(r.p[jj])) << " (S " << double(S)
                       << "), but at " << q[jj] << " S is " << double(Sq) << " (" << double((S - Sq) / S) << " lower)\n";
        }
    }
    // the standard errors of the values shown, to the two digits shown; where
    // the model meets the data to the rounding of the numbers, they are that
    // rounding and no two computations share it
    const int points = vel::CountFitPoints(c.ws, c.species);
    if (std::sqrt(S / points) < 1e-11L * scale) return faults.str();
    const testing_support::LongFit se = ref.standardErrors(shown);
    // where the data leave a parameter undetermined (its error above its
    // value) the errors are as rough as the differences they come from
    for (int j = 1; j <= c.n; ++j)
        if (c.fixed[static_cast<std::size_t>(j)] == 0 && se[static_cast<std::size_t>(j)] > std::fabs(shown[static_cast<std::size_t>(j)]))
            return faults.str();
    for (int j = 1; j <= c.n; ++j) {
        const auto jj = static_cast<std::size_t>(j);
        if (c.fixed[jj] != 0) continue;
        if (!(se[jj] > 0)) {
            faults << "parameter " << j << ": a standard error is shown where none can be computed\n";
            continue;
        }
        // the label's "0.0 E+##": two digits and the exponent
        const std::string text = vel::StdDevText(r.se[jj], '.');
        const std::size_t e = text.find('E');
        const double power = std::pow(10.0, num::val(text.substr(e + 1)));
        const double value = num::val(text.substr(0, e)) * power, unit = 0.1 * power;
        if (std::fabs(value - double(se[jj])) > 0.5 * unit + 1e-4L * se[jj])
            faults << "parameter " << j << ": the standard error shown " << text << " is not that of the values shown, "
                   << double(se[jj]) << "\n";
    }
    return faults.str();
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
// objective to its shown digits, with the standard errors of what it shows;
// otherwise it says that it found none, and why. A start the message names
// leads to a result as well.
VELORAN_PROP(FitProperty, AResultIsTheMinimumOfTheObjectiveToItsShownDigits, 200, [] {
    const FitCase c = testing_support::drawFitCase();
    // the window refuses a fit with no more points than parameters
    RC_PRE(vel::CountFitPoints(c.ws, c.species) > c.n);
    const FitVector start = windowStart(c);
    FitResult r = fitFrom(c, start);
    RC_TAG(outcomeName(r.run.outcome));
    if (r.run.outcome == FitOutcome::Fitted) {
        RC_ASSERT(r.fehler == 0);
        const std::string faults = resultFaults(c, r);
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
    if (!better) return;
    // the start the message names leads to a result
    FitResult again = fitFrom(c, *better);
    if (again.run.outcome != FitOutcome::Fitted)
        RC_FAIL(std::string("the suggested start ends as ") + outcomeName(again.run.outcome) + "\n" + c.describe());
    const std::string faults = resultFaults(c, again);
    if (!faults.empty()) RC_FAIL("from the suggested start: " + faults + c.describe());
});

} // namespace
