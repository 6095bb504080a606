// Fits drawn at random over what the fitting window offers, run through the
// routines the window runs (the residual function on the kinetics engine and
// the Marquardt-Nash fit with the window's settings), each result checked
// against the fit's objective computed apart from the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <array>
#include <string>
#include <vector>

#include "chart/catalogue.h"
#include "evaluation/fit_problem.h"
#include "evaluation/fitting.h"
#include "evaluation/marquardt_nash.h"
#include "engine/numerical_models.h"
#include "platform/numtext.h"
#include "support/fit_reference.h"
#include "support/flat_valley_points.h"
#include "support/property.h"
#include "support/row_parts.h"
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

FitResult fitFrom(const FitCase& c, const FitVector& start, const vel::FitSettings& settings) {
    FitResult r;
    vel::Workspace ws = c.ws;
    r.p = start;
    vel::KineticFitProblem problem(ws, c.species);
    r.run = vel::MarquardtNashFitting(c.n, r.p, r.se, r.fehler, problem, settings, r.msgs);
    return r;
}

FitResult fitFrom(const FitCase& c, const FitVector& start) {
    return fitFrom(c, start, vel::FitSettings::forMode(c.ws.AuswModus, c.fixed));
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
 *  standard deviations, checked; none of them stands at its bound. */
std::string resultFaultsOf(const FitCase& c, const FitResult& r, int reach = 1) {
    // a parameter held stays at the value the fit was given
    FitVector shown = r.p;
    std::array<std::string, 4> stdDevs{};
    for (std::size_t j = 1; j <= static_cast<std::size_t>(c.n); ++j) {
        if (c.fixed[j] == 0) shown[j] = testing_support::shownValue(r.p[j]);
        if (r.se[j] >= 0) stdDevs[j] = vel::StdDevText(r.se[j], '.');
    }
    // a parameter shown at the value of its bound was held there, not fitted
    const vel::FitSettings bounds = vel::FitSettings::forMode(c.ws.AuswModus, c.fixed);
    std::string atBound;
    for (std::size_t j = 1; j <= static_cast<std::size_t>(c.n); ++j)
        if (c.fixed[j] == 0 && (shown[j] == testing_support::shownValue(bounds.lower[j]) ||
                                shown[j] == testing_support::shownValue(bounds.upper[j])))
            atBound += "parameter " + std::to_string(j) + " is shown at its bound\n";
    return atBound + testing_support::ResultFaults(c, shown, stdDevs, reach);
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

/** A fit of the measured points (t, c1..c5 each) of the ticked species
 *  (a bit each) in mode `mode` of `model`, from c0 and the start values,
 *  as the fitting window hands it over. */
FitCase tableCase(int mode, int model, const std::array<double, 6>& c0, int ticked, const FitVector& start,
                  const std::vector<std::array<double, 6>>& points, int excluded = 0) {
    FitCase c;
    vel::Workspace& ws = c.ws;
    ws.AuswModus = static_cast<uint8_t>(mode);
    ws.ModelNr = static_cast<int16_t>(model);
    ws.NumModell = vel::toFlag(vel::IsNumericalModel(model));
    vel::SetCurveMask(model, ws);
    c.n = vel::FitParameterCount(ws.ParMaske);
    ws.c0 = c0;
    ws.c0Exp[1] = static_cast<float>(c0[1]);
    for (const auto& pt : points) {
        ++ws.AnzMesspunkte;
        vel::redimPreserve(ws.ExpData, ws.AnzMesspunkte);
        vel::MessPunkt& m = ws.ExpData[static_cast<std::size_t>(ws.AnzMesspunkte)];
        m.t = pt[0];
        for (std::size_t j = 1; j <= 5; ++j) m.c[j] = pt[j];
        if (ws.AnzMesspunkte == excluded) m.exclude = vel::kTrue;
        ws.tMax = pt[0];
    }
    for (std::size_t j = 1; j <= 5; ++j) c.species[j] = (ticked >> j & 1) != 0;
    c.start = start;
    ws.kConst = c.start;
    if (mode == 2) ws.nOrdnung = static_cast<float>(c.start[2]);
    return c;
}

/** The result's S, by the test's objective, is no higher than at the
 *  minimum the test's own search finds from `truth`: the fit stands at it,
 *  not at another that lies higher (its last digits are resultFaultsOf's).
 *  Where the values the boxes can show around that minimum all lie higher
 *  (the rounding of a parameter the data fix to far more than seven digits
 *  moves S by more than it varies along a valley), no higher than the
 *  least of them (where the data are fitted beyond their digits, S there
 *  is the rounding of those values). */
void ExpectAtTheSearchedMinimum(const FitCase& c, const FitVector& result, const FitVector& truth) {
    const FitVector minimum = testing_support::SearchedMinimum(c, truth);
    const FitReference ref(c);
    const long double S = ref.objective(result), least = ref.objective(minimum);
    const vel::FitSettings bounds = vel::FitSettings::forMode(c.ws.AuswModus, c.fixed);
    std::vector<std::size_t> free;
    std::vector<double> at, lo, hi;
    for (std::size_t j = 1; j <= static_cast<std::size_t>(c.n); ++j) {
        if (c.fixed[j] != 0) continue;
        free.push_back(j);
        at.push_back(std::clamp(testing_support::shownValue(minimum[j]), bounds.lower[j], bounds.upper[j]));
        lo.push_back(bounds.lower[j]);
        hi.push_back(bounds.upper[j]);
    }
    std::vector<std::vector<double>> around = testing_support::ShownNeighbours(at, lo, hi);
    around.push_back(at);
    long double shown = std::numeric_limits<long double>::infinity();
    for (const std::vector<double>& moved : around) {
        FitVector q = minimum;
        for (std::size_t f = 0; f < free.size(); ++f) q[free[f]] = moved[f];
        shown = std::min(shown, ref.objective(q));
    }
    EXPECT_LE(double(S), double(std::max(least, shown) * (1 + 1e-3L)))
        << "the minimum lies at " << minimum[1] << ' ' << minimum[2];
}

// Rate-constant fits of three constants started within a factor 10 of their
// minimum end with a result there: the iteration's first unscaled steps took
// a constant the data hardly fix to its lower bound ("Grenze seines
// Bereichs"), or the steps ran off along it and stopped short. The data are
// the models' courses from known constants, computed by the test's own
// reference; the result is checked against its objective (no move of the
// shown values by one unit of their last digit, in any combination, lowers it).
TEST(FitRobustness, RateConstantFitsStartedWithinAFactor10OfTheirMinimumEndThere) {
    struct Row {
        const char* what;
        int model, ticked;
        FitVector k;
        double cA0, cB0, step;
        int points;
        FitVector start;
    } rows[] = {
        {"model 18 on C", 18, 3, {0, 2.616, 2.626e-4, 0.01223}, 0.001063, 0.0003297, 40.69, 6, {0, 0.2616, 2.626e-5, 0.001828}},
        {"model 18 on C, fast", 18, 3, {0, 10000, 2.646, 487.3}, 0.002802, 0.002579, 0.004038, 6, {0, 1000, 0.9187, 142.3}},
        {"model 13 on C", 13, 3, {0, 10000, 484.9, 60.4}, 0.1812, 0.1255, 2.154e-5, 11, {0, 3791, 1466, 29.83}},
        {"model 13 on P", 13, 4, {0, 0.01937, 0.007612, 0.0005464}, 0.2305, 0.1715, 18.91, 11, {0, 0.05412, 0.035, 0.001423}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const FitCase c = testing_support::CourseFitCase(row.model, row.k, row.cA0, row.cB0, row.step, row.points, row.ticked, row.start);
        const FitResult r = fitFrom(c, c.start);
        EXPECT_EQ(outcomeName(r.run.outcome), std::string("fitted")) << r.p[1] << ' ' << r.p[2] << ' ' << r.p[3];
        if (r.run.outcome == FitOutcome::Fitted) {
            EXPECT_EQ("", resultFaultsOf(c, r));
        }
    }
}

// The enzyme reaction's three constants, where the data fix little more than
// K_M and v_max: S is lowest along a narrow curved valley, along which the
// damped steps shrink to a sliver of the way, and the iteration spent its
// whole budget of Jacobians (126) crawling before the search after it went
// down the valley. Now the fit leaves the crawl to the scaled steps within
// its budget, and ends at the minimum of the test's own objective. Where the
// valley runs obliquely through the grid of shown values, the shown point
// nearest its floor may lie beyond every move of one unit: on P from
// c(E,0) .2565 the fit showed 4.245990 / 373.8319 / 63.29350, where no such
// move lowered S, but 4.245989 / 373.8317 / 63.29349 (two units of k2 with
// one of the others) did by 9.6E-04 of it; no shown point within three units
// of the result, in any combination, lies lower.
TEST(FitRobustness, EnzymeConstantsAlongACurvedValleyReachTheMinimumWithinTheIterationsBudget) {
    struct Row {
        const char* what;
        int ticked;
        FitVector k;
        double cE0, cS0, step;
        int points;
        FitVector start;
    } rows[] = {
        {"on S", 2, {0, 0.04384, 0.005606, 0.05437}, 0.002657, 0.1505, 21.19, 15, {0, 0.1864, 0.005076, 0.2563}},
        {"on P", 4, {0, 0.005517, 1.233, 0.7814}, 7.448, 208.3, 0.2697, 10, {0, 0.05005, 1.214, 3.284}},
        {"on S, fast", 2, {0, 10000, 5094, 5936}, 0.003479, 0.0226, 0.0005408, 10, {0, 2784, 3041, 964.9}},
        {"on P, slow", 4, {0, 8.307e-6, 0.001891, 0.02584}, 22.92, 1474, 8.034, 11, {0, 8.384e-6, 0.0007848, 0.003925}},
        {"on P, the valley oblique to the shown digits", 4, {0, 4.278, 373.8, 62.82}, 0.2565, 15.62, 0.0021984, 10,
         {0, 0.4278, 311.1, 89.58}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const FitCase c = testing_support::CourseFitCase(10, row.k, row.cE0, row.cS0, row.step, row.points, row.ticked, row.start);
        const FitResult r = fitFrom(c, c.start);
        EXPECT_EQ(outcomeName(r.run.outcome), std::string("fitted")) << r.p[1] << ' ' << r.p[2] << ' ' << r.p[3];
        EXPECT_LE(r.run.jacobians, vel::FitSettings::forMode(1, c.fixed).jacobianLimit) << "the iteration's budget used up";
        if (r.run.outcome == FitOutcome::Fitted) {
            EXPECT_EQ("", resultFaultsOf(c, r, 3));
        }
    }
}

// A <=> P at equilibrium by the first points: the data fix k1/k2 closely and
// k1 + k2 hardly, and the valley between runs obliquely through the grid of
// shown values. On A and P the fit showed 1.310398E-06 / 2.480864E-05, where
// no move of one unit in any combination lowered S, but 1.310397E-06 /
// 2.480862E-05 (one unit of k1 with two of k2) did by 9E-04 of it; on A
// alone 181.2855 / 3893.394 stood where 181.2856 / 3893.396 lowered S to a
// ninth; on A and P from c(A,0) 1.575, .05129824 / .1589931 where
// .05129826 / .1589932 lowered it by 3E-05. No shown point within three
// units of the result lies lower. A + B <=> P + Q on A, B, P and Q, where k1
// stands just below a power of ten: there two of its seven-digit values may
// show alike (9.999988E-07 shows as 9.999987E-07), and the shown values
// three steps on were three units of the last digit on, one step short of
// 9.999986E-07 / 2.320996E-05, which lies 7.9E-04 of S below the
// 9.99999E-07 / 2.320997E-05 the fit showed. An order fit on P, where the
// order reaches the model as a Single, so that its shown values are not
// evenly spaced for S: the quadratic through the points one unit round put
// the points two units on far above, and they went untried, where
// 17.91767 / .6379803 lies 1.1E-05 of S below the 17.91765 / .6379801 the
// fit showed.
/** A fit from a table row that must end with a result on the shown values
 *  nearest S's minimum: none within three units of each lies lower. */
struct ShownMinimumRow {
    const char* what;
    int model;
    std::array<double, 6> c0;
    int ticked;
    FitVector start;
    std::vector<std::array<double, 6>> points;
    int mode = 1;
    std::array<int16_t, 4> fixed{};
    int excluded = 0; // a point that does not enter (1..), or none
};

void expectItsShownMinimum(const ShownMinimumRow& row) {
    SCOPED_TRACE(row.what);
    FitCase c = tableCase(row.mode, row.model, row.c0, row.ticked, row.start, row.points, row.excluded);
    c.fixed = row.fixed;
    const FitResult r = fitFrom(c, c.start);
    ASSERT_EQ(outcomeName(r.run.outcome), std::string("fitted")) << r.p[1] << ' ' << r.p[2] << ' ' << r.p[3];
    EXPECT_EQ("", resultFaultsOf(c, r, 3));
}

/** Model 13 on A, B, C and P, k1 midway between two shown values: k2 and
 *  k3 along a long flat valley. */
ShownMinimumRow midwayRow() {
    return {"model 13 on A, B, C and P: k1 midway between two shown values", 13, {0, 0.002595, 0.007785, 0, 0, 0},
            1 << 1 | 1 << 2 | 1 << 3 | 1 << 4, {0, 29090, 3.955, 2258}, testing_support::FlatValleyPoints()};
}

TEST(FitRobustness, AnObliqueValleysShownValuesNearestItsFloorAreTheResult) {
    const ShownMinimumRow rows[] = {
        {"on A and P", 8, {0, 0.05939, 0, 0, 0, 0}, 1 << 1 | 1 << 4, {0, 1.613e-07, 1.427e-05, 0},
         {{0, 0.05939, 0, 0, 0, 0},
          {212400, 0.056422, 0, 0, 0.00296803, 0},
          {424900, 0.0564105, 0, 0, 0.00297956, 0},
          {637300, 0.0564104, 0, 0, 0.00297964, 0},
          {849800, 0.0564104, 0, 0, 0.00297962, 0},
          {1062000, 0.0564103, 0, 0, 0.00297961, 0},
          {1275000, 0.0564104, 0, 0, 0.00297965, 0},
          {1487000, 0.0564104, 0, 0, 0.00297964, 0},
          {1700000, 0.0564104, 0, 0, 0.00297963, 0},
          {1912000, 0.0564104, 0, 0, 0.00297961, 0}}},
        // the sums of |deviations| kink S between the shown values: the model
        // of S holds only between its kinks
        {"on A and P, S kinked", 8, {0, 1.575, 0, 0, 0, 0}, 1 << 1 | 1 << 4, {0, 0.006536, 0.0364, 0},
         {{0, 1.575, 0, 0, 0, 0},
          {5.199, 1.31955, 0, 0, 0.255458, 0},
          {10.4, 1.2339, 0, 0, 0.341077, 0},
          {15.6, 1.20525, 0, 0, 0.369769, 0},
          {20.79, 1.19565, 0, 0, 0.379342, 0},
          {25.99, 1.1924, 0, 0, 0.382564, 0},
          {31.19, 1.19134, 0, 0, 0.383665, 0},
          {36.39, 1.19097, 0, 0, 0.384029, 0},
          {41.59, 1.19084, 0, 0, 0.384141, 0},
          {46.79, 1.19081, 0, 0, 0.384192, 0},
          {51.99, 1.19082, 0, 0, 0.384186, 0},
          {57.19, 1.19079, 0, 0, 0.384201, 0}}},
        {"on A", 8, {0, 280.8, 0, 0, 0, 0}, 1 << 1, {0, 114.1, 36150, 0},
         {{0, 280.8, 0, 0, 0, 0},
          {0.002315, 268.308, 0, 0, 12.4922, 0},
          {0.00463, 268.307, 0, 0, 12.4925, 0},
          {0.006944, 268.307, 0, 0, 12.4925, 0}}},
        {"model 19 on A, B, P and Q, k1 below a power of ten", 19, {0, 28.58, 9.672, 0, 0, 0}, 1 << 1 | 1 << 2 | 1 << 4 | 1 << 5,
         {0, 8.103e-6, 1.349e-4, 0},
         {{0, 28.58, 9.672, 0, 0, 0}, {7816, 26.8902, 7.98219, 0, 1.6898, 1.68981}, {15630, 26.1526, 7.24458, 0, 2.42743, 2.42743},
          {23450, 25.9102, 7.0022, 0, 2.66981, 2.6698}, {31260, 25.8385, 6.93048, 0, 2.74152, 2.74151},
          {39080, 25.8179, 6.90985, 0, 2.76215, 2.76215}, {46900, 25.812, 6.90399, 0, 2.76801, 2.768},
          {54710, 25.8103, 6.90233, 0, 2.76967, 2.76967}, {62530, 25.8099, 6.90185, 0, 2.77014, 2.77014},
          {70350, 25.8097, 6.90173, 0, 2.77027, 2.77027}}},
        {"order fit on P, the order a Single", 20, {0, 0.003499, 0, 0, 0, 0}, 1 << 4, {0, 10.21, 0.378, 0},
         {{0, 0.003499, 0, 0, 0, 0}, {0.001421, 0.00285143, 0, 0, 0.000647574, 0}, {0.002843, 0.00228567, 0, 0, 0.00121336, 0},
          {0.004264, 0.0017974, 0, 0, 0.00170158, 0}, {0.005685, 0.0013815, 0, 0, 0.00211751, 0},
          {0.007107, 0.00103249, 0, 0, 0.00246642, 0}, {0.008528, 0.000745791, 0, 0, 0.00275319, 0},
          {0.009949, 0.000515884, 0, 0, 0.00298318, 0}, {0.01137, 0.00033698, 0, 0, 0.00316194, 0},
          {0.01279, 0.000203729, 0, 0, 0.00329518, 0}, {0.01421, 0.000110098, 0, 0, 0.00338893, 0},
          {0.01563, 4.98428e-05, 0, 0, 0.00344912, 0}, {0.01706, 1.60875e-05, 0, 0, 0.00348287, 0},
          {0.01848, 2.40502e-06, 0, 0, 0.00349661, 0}, {0.0199, 0, 0, 0, 0.003499, 0}},
         2},
        // both constants end at a power of ten, 1.000000E-06 / 3.000000E-05,
        // where 9.999989E-07 / 2.999997E-05 lies lower: eleven units of the
        // decade below in k1, a step the values above do not have
        {"model 12 on P, k1 at a power of ten", 12, {0, 352, 588.4, 0, 0, 0}, 1 << 4, {0, 7.27e-7, 2.916e-4, 0},
         {{0, 352, 588.4, 0, 0, 0}, {652.3, 314.149, 550.549, 0, 75.7018, 0}, {1305, 314.046, 550.446, 0, 75.9087, 0},
          {1957, 314.045, 550.445, 0, 75.9089, 0}, {2609, 314.046, 550.446, 0, 75.9089, 0}, {3261, 314.045, 550.446, 0, 75.9089, 0},
          {3914, 314.045, 550.445, 0, 75.9089, 0}, {4566, 314.046, 550.445, 0, 75.9089, 0}, {5218, 314.046, 550.445, 0, 75.909, 0},
          {5871, 314.046, 550.446, 0, 75.9089, 0}, {6523, 314.046, 550.446, 0, 75.9089, 0}},
         1, {}, 4},
    };
    for (const ShownMinimumRow& row : rows) expectItsShownMinimum(row);
}

// Where the search stood on a plateau of S (the model values do not depend
// on the parameters there: a constant at its bound, or one so large that
// its step is over before the first point) and S has kinks (several
// species ticked), the walk along a level floor of kinks took the plateau
// for one: it followed the RMS down a slope of S that was no floor and
// stopped where the RMS was lowest, a few units of the last shown digits
// short of S's minimum. A + B => C <=> P on A and C showed 10048.84 /
// 37.16757 / 218.6884 where 10048.81 / 37.16754 / 218.6881 lowered S by
// 2.2E-04 of it; A => C <=> P on A and P, k3 held, 1.307317E-06 /
// 2.755033E-06 where 2.755030E-06 lowered it by 1.4E-06; A + B => C;
// A + C => P on A, B, C and P, k1 held, 3.762392E-06 where 3.762389E-06
// lowered it by 2.2E-06; model 9 on A, C and P 86.34915 / 110.3504 where
// 86.34912 / 110.3501 lowered it by 6.0E-05. Where S falls off the floor the
// search goes on from there to the minimum of S.
TEST(FitRobustness, AWalkAlongAFloorOfKinksOnWhichSFallsGoesOnToTheMinimum) {
    const ShownMinimumRow rows[] = {
        {"model 13 on A and C, k2 at its bound", 13, {0, 0.003043, 0.009129, 0, 0, 0}, 1 << 1 | 1 << 3,
         {0, 1405, 31.47, 259.8},
         {{0, 0.003043, 0.009129, 0, 0, 0}, {0.001137, 0.0027479, 0.00883375, 0.000291207, 3.41999e-06, 0},
          {0.002274, 0.00248855, 0.00857449, 0.000539708, 1.28804e-05, 0}, {0.003411, 0.00226055, 0.00834776, 0.000756094, 2.93081e-05, 0},
          {0.004548, 0.00205871, 0.0081427, 0.000937957, 4.67019e-05, 0}, {0.005685, 0.00187918, 0.00796521, 0.0010955, 6.84731e-05, 0},
          {0.006822, 0.00171893, 0.00780361, 0.00123149, 9.22092e-05, 0}, {0.00796, 0.00157169, 0.0076594, 0.00134738, 0.000120867, 0},
          {0.009097, 0.001441, 0.00752824, 0.00144899, 0.000150957, 0}, {0.01023, 0.00132594, 0.00741175, 0.00153743, 0.000180084, 0},
          {0.01137, 0.00121917, 0.00730332, 0.00161133, 0.000212873, 0}}},
        {"model 14 on A and P, k1 at its bound, k3 held", 14, {0, 0.1859, 0, 0, 0, 0}, 1 << 1 | 1 << 4, {0, 2.291e-4, 10110, 3.814e-5},
         {{0, 0.1859, 0, 0, 0, 0}, {1.126e+06, 0.0421329, 0, 0.133892, 0.00894079, 0}, {2.252e+06, 0.0113266, 0, 0.163289, 0.0107524, 0},
          {3.378e+06, 0.00084297, 0, 0.173001, 0.0138884, 0}, {4.503e+06, 8.01565e-05, 0, 0.17244, 0.0124861, 0}},
         1, {0, 0, 0, -1}},
        // S along k2 falls by less than the model's noise a unit, by more over
        // several: where the walk finds it below the floor, the descent goes on
        // from there (the search, from where it stood, comes back to the same
        // shown values and the same floor, round after round)
        {"model 7 on B and C, k2 along a flat valley", 7, {0, 0.002079, 0.001045, 0, 0, 0}, 1 << 2 | 1 << 3, {0, 30630, 18780, 0},
         {{0, 0.002079, 0.001045, 0, 0, 0}, {0.00136, 0.00205003, 0.00101587, 2.89271e-05, 6.19148e-07, 0},
          {0.00272, 0.00202203, 0.000988522, 5.66057e-05, 4.0571e-07, 0}, {0.00408, 0.00199447, 0.00096198, 8.27005e-05, 8.251e-07, 0},
          {0.00544, 0.00196812, 0.000936307, 0.000107009, 2.0408e-06, 0}, {0.0068, 0.00194226, 0.000911827, 0.000130321, 3.85422e-06, 0},
          {0.00816, 0.00191665, 0.000888147, 0.00015247, 4.93226e-06, 0}, {0.00952, 0.00189269, 0.00086574, 0.000173674, 7.01602e-06, 0},
          {0.01088, 0.00187011, 0.000843115, 0.000193197, 7.48526e-06, 0}, {0.01224, 0.00184602, 0.000822248, 0.000212682, 1.01092e-05, 0},
          {0.0136, 0.00182454, 0.000802175, 0.000231082, 1.15681e-05, 0}, {0.01496, 0.00180232, 0.000781948, 0.000248228, 1.37786e-05, 0}}},
        // the same far along: the rounding of k1, which the data fix closely,
        // puts the lowest shown values 450 units of k2 on, a walk of moves
        // that double while S falls
        {"enzyme on ES and P, k2 along a flat valley", 10, {0, 0.5058, 2.355, 0, 0, 0}, 1 << 3 | 1 << 4, {0, 44.48, 35.24, 18.13},
         {{0, 0.5058, 2.355, 0, 0, 0}, {0.0001838, 0.483252, 2.33243, 0.022547, 3.61673e-05, 0},
          {0.0003677, 0.461985, 2.31107, 0.0438194, 0.000125231, 0}, {0.0005515, 0.44194, 2.29088, 0.0638502, 0.000263419, 0},
          {0.0007354, 0.423015, 2.27174, 0.0827993, 0.000461726, 0}, {0.0009192, 0.405134, 2.25361, 0.100675, 0.000726383, 0},
          {0.001103, 0.388228, 2.23642, 0.117572, 0.00100574, 0}, {0.001287, 0.372233, 2.22008, 0.133573, 0.00134638, 0},
          {0.001471, 0.357087, 2.20454, 0.148721, 0.00173428, 0}, {0.001655, 0.342735, 2.18978, 0.163073, 0.00216262, 0}}},
        {"model 14 on A, C and P, k2 along a flat valley, k3 held", 14, {0, 0.01208, 0, 0, 0, 0}, 1 << 1 | 1 << 3 | 1 << 4,
         {0, 68.95, 1.236, 190.2},
         {{0, 0.01208, 0, 0, 0, 0}, {0.001747, 0.0113484, 0, 0.000731422, 1.57077e-06, 0}, {0.003493, 0.0106605, 0, 0.00141524, 3.56185e-06, 0},
          {0.00524, 0.0100151, 0, 0.00205673, 8.32944e-06, 0}, {0.006987, 0.00940828, 0, 0.00265892, 1.31176e-05, 0},
          {0.008734, 0.00883746, 0, 0.0032237, 1.76466e-05, 0}, {0.01048, 0.00830288, 0, 0.00375381, 2.33001e-05, 0},
          {0.01223, 0.00779906, 0, 0.00425219, 2.89602e-05, 0}},
         1, {0, 0, 0, -1}},
        {"model 7 on A, B, C and P, k2 far above, k1 held", 7, {0, 2.567, 2.207, 0, 0, 0}, 1 << 1 | 1 << 2 | 1 << 3 | 1 << 4, {0, 1e-6, 12010, 0},
         {{0, 2.567, 2.207, 0, 0, 0}, {11420, 2.49997, 2.14455, 0.0603336, 0.0038315, 0}, {22840, 2.43116, 2.08531, 0.110577, 0.0124365, 0},
          {34260, 2.36219, 2.0289, 0.153581, 0.0265106, 0}, {45680, 2.29206, 1.97441, 0.188844, 0.0425456, 0},
          {57090, 2.22205, 1.92432, 0.219132, 0.0623577, 0}, {68510, 2.15259, 1.87722, 0.244586, 0.0849812, 0},
          {79930, 2.08423, 1.83326, 0.26631, 0.107461, 0}, {91350, 2.01755, 1.79025, 0.283152, 0.131703, 0},
          {102800, 1.95231, 1.74952, 0.30067, 0.157195, 0}, {114200, 1.88983, 1.71245, 0.31252, 0.183227, 0},
          {125600, 1.82684, 1.67643, 0.323535, 0.207854, 0}, {137000, 1.76899, 1.64175, 0.33129, 0.231736, 0},
          {148400, 1.71103, 1.60917, 0.338941, 0.258278, 0}},
         1, {0, -1, 0, 0}},
        {"model 9 on A, C and P, both constants far below", 9, {0, 6.953, 8.019, 0, 0, 0}, 1 << 1 | 1 << 3 | 1 << 4,
         {0, 2.899, 2.106e-4, 0},
         {{0, 6.953, 8.019, 0, 0, 0}, {7.853e-05, 6.59318, 7.65917, 0.358105, 0.00159692, 0},
          {0.0001571, 6.26639, 7.33238, 0.680475, 0.00612773, 0}, {0.0002356, 5.96873, 7.03461, 0.971032, 0.0131566, 0},
          {0.0003141, 5.69604, 6.76219, 1.23404, 0.0228279, 0}, {0.0003926, 5.44556, 6.51144, 1.47284, 0.0346072, 0},
          {0.0004712, 5.21419, 6.28025, 1.69048, 0.048281, 0}, {0.0005497, 5.00061, 6.0666, 1.8885, 0.0638936, 0}}},
        // the descent crawled along the valley of k2 and k3 a unit at a time,
        // one move of the lattice across it and the next along it, and the
        // walk along the floor ran out of evaluations on the way
        midwayRow(),
    };
    for (const ShownMinimumRow& row : rows) expectItsShownMinimum(row);
}

// An Eyring fit of 2A => P at four temperatures, started within a factor 10
// of its minimum (A 1.38E13, EA 63900 against 5.106831E12, 111299.9): the
// first damped step takes EA to its upper bound, where every rate constant
// is so small that no derivative survives, and only a long move of EA
// changes the model. The search on the shown values, whose moves lengthen
// while S falls, goes far from there; once it comes below where the steps
// stood, the steps go on from there to the minimum (the lengthening moves
// alone ran out of evaluations on the way down the curved valley).
TEST(FitRobustness, ATemperatureFitWhoseFirstStepRunsToTheEnergysBoundFindsTheMinimum) {
    FitCase c;
    vel::Workspace& ws = c.ws;
    ws.AuswModus = 7;
    ws.kTGesetz = 2;
    ws.ModelNr = 3;
    vel::SetCurveMask(ws.ModelNr, ws);
    c.n = vel::FitParameterCount(ws.ParMaske);
    const double c0 = 0.06427;
    ws.c0[1] = c0;
    ws.c0Exp[1] = static_cast<float>(c0);
    const double measured[4][6] = {{.0630734, .0619206, .0608092, .0597369, .0587018, .057702},
                                   {.0622146, .0602866, .0584745, .0567681, .0551585, .0536377},
                                   {.0608235, .0577279, .0549321, .0523946, .0500811, .0479634},
                                   {.0586525, .0539381, .0499252, .046468, .0434586, .0408153}};
    for (int T = 0; T < 4; ++T)
        for (int i = 0; i <= 6; ++i) {
            ++ws.AnzMesspunkte;
            vel::redimPreserve(ws.ExpData, ws.AnzMesspunkte);
            vel::MessPunkt& pt = ws.ExpData[static_cast<std::size_t>(ws.AnzMesspunkte)];
            pt.t = i == 6 ? 21.6 : 3.6 * i;
            pt.T = 349.4 + 5 * T;
            pt.c[1] = i == 0 ? c0 : measured[T][i - 1];
        }
    ws.tMax = 21.6;
    c.truth = {0, 5.107e12, 111300, 0};
    c.start = {0, 1.38e13, 63900, 0};
    ws.kConst = c.start;
    const FitResult r = fitFrom(c, c.start);
    ASSERT_EQ(outcomeName(r.run.outcome), std::string("fitted")) << r.p[1] << ' ' << r.p[2];
    EXPECT_EQ("", resultFaultsOf(c, r));
    EXPECT_EQ(" 5.106831E+12", num::singleText(static_cast<float>(r.p[1])));
    EXPECT_EQ(" 111299.9", num::singleText(static_cast<float>(r.p[2])));
}

// Temperature fits of first-order decay at two temperatures, started within a
// factor 10 of their minimum with an EA so low that every rate constant of
// the start empties A before the first measured point. At the higher
// temperature the points have fallen to 1E-06 and below, so that the columns
// of A and EA differ by a few parts in a million of their length (standard
// errors 13 % and 0.3 %, 7 % and 0.2 %): the fits reached the minimum and
// ended without a result ("no standard errors"), their forward differences
// erring by as much. The minimum is where the test's own search from the
// constants the points come from ends. An Eyring fit whose S falls on past
// A's upper bound (1E+18) ends there, with EA at the least S along the bound
// to its shown digits (156634.2; the exact 156634.165 lies between them).
TEST(FitRobustness, TemperatureFitsStartedWithinAFactor10OfTheirMinimumEndThere) {
    struct Row {
        const char* what;
        int mode, law;
        FitVector start, truth;
        std::vector<double> T, t;          // the temperatures, the times of the points after t = 0
        std::vector<std::vector<double>> c; // c(A) measured there (c(A,0) at t = 0)
        const char* ends = "fitted";
        double c0 = 1;                      // c(A,0); 2A => P (mode 7) from it
    } rows[] = {
        {"Arrhenius", 6, 1, {0, 5.16e13, 19500, 0}, {0, 1.269e14, 138400, 0}, {392.6, 430}, {7200, 14400},
         {{.702794, .493919}, {7.59431e-07, 5.76736e-13}}},
        {"Eyring", 6, 2, {0, 6.5e10, 8280, 0}, {0, 3.996e10, 82780, 0}, {290.8, 323.9}, {23.15, 46.3},
         {{.695032, .48307}, {1.49579e-06, 1.47378e-08}}},
        {"Eyring, points to 6E-13", 6, 2, {0, 9.55e9, 214000, 0}, {0, 1.13e9, 90370, 0}, {305.1, 338.70000000000005}, {3170, 6340},
         {{.691348, .477963}, {7.99643e-07, 6.39428e-13}}},
        {"Eyring, its minimum past A's bound", 6, 2, {0, 4.57e16, 1.25e6, 0}, {0, 8.873e16, 149800, 0},
         {325.9, 334.28999999999996, 342.67999999999995}, {1154, 2308, 3462, 4616, 5770},
         {{.963015, .930576, .942773, .898988, .871464},
          {.881363, .775929, .692038, .582078, .505666},
          {.579059, .356935, .216116, .105564, .0874187}},
         "at a bound"},
        // A at the higher temperature fell more slowly: S falls as EA goes
        // down to its bound and on below it, A following (0.03268 there,
        // 0.0343 at 1000, 0.0515 at 10070, each with its best A)
        {"Eyring of 2A => P, its minimum below EA's bound", 7, 2, {0, 4.94e-5, 12200, 0}, {0, 3.8e-4, 10070, 0},
         {349.6, 356.9}, {119, 238}, {{.76833, .463423}, {.996839, .490371}}, "at a bound", 50.36},
        // the same from an EA at which A has not begun to fall by the last
        // point: S at the bound 3.836, 4.443 at 10000, 6.587 at 50000
        {"Eyring of 2A => P from far above, its minimum below EA's bound", 7, 2, {0, 0.00444, 150000, 0},
         {0, 0.00149, 14990, 0}, {279, 288.96, 298.92}, {1053, 2107, 3160},
         {{.191886, .535053, .965299}, {1.14179, 0, 0}, {1.3774, 1.92908, .686689}}, "at a bound", 155.8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FitCase c;
        vel::Workspace& ws = c.ws;
        ws.AuswModus = static_cast<uint8_t>(row.mode);
        ws.kTGesetz = static_cast<uint8_t>(row.law);
        ws.ModelNr = row.mode == 6 ? 2 : 3;
        vel::SetCurveMask(ws.ModelNr, ws);
        c.n = vel::FitParameterCount(ws.ParMaske);
        ws.c0[1] = row.c0;
        ws.c0Exp[1] = static_cast<float>(row.c0);
        for (std::size_t T = 0; T < row.T.size(); ++T)
            for (std::size_t i = 0; i <= row.t.size(); ++i) {
                ++ws.AnzMesspunkte;
                vel::redimPreserve(ws.ExpData, ws.AnzMesspunkte);
                vel::MessPunkt& pt = ws.ExpData[static_cast<std::size_t>(ws.AnzMesspunkte)];
                pt.t = i == 0 ? 0 : row.t[i - 1];
                pt.T = row.T[T];
                pt.c[1] = i == 0 ? row.c0 : row.c[T][i - 1];
            }
        ws.tMax = row.t.back();
        c.truth = row.truth;
        c.start = row.start;
        ws.kConst = c.start;
        const FitResult r = fitFrom(c, c.start);
        EXPECT_EQ(outcomeName(r.run.outcome), std::string(row.ends)) << r.p[1] << ' ' << r.p[2];
        if (r.run.outcome != FitOutcome::Fitted) {
            // no lower point than where it ended
            EXPECT_EQ("", testing_support::NoResultFaults(c, c.start, r.p, false));
            continue;
        }
        EXPECT_EQ("", resultFaultsOf(c, r));
        // one unit of A's seventh digit moves S by a factor 3 here, so the
        // shown values stand no lower than the minimum rounded to them
        const FitVector minimum = testing_support::SearchedMinimum(c, c.truth);
        const FitVector rounded{0, testing_support::shownValue(minimum[1]), testing_support::shownValue(minimum[2]), 0};
        const FitReference ref(c);
        EXPECT_LE(double(ref.objective(r.p)), double(ref.objective(rounded))) << "the minimum lies at " << minimum[1] << ' ' << minimum[2];
    }
}

// Fits started within a factor 10 of their minimum that ended without a
// result, each on its measured points:
// - the order fit of A => P below the first order, where A runs out at a
//   finite time: the steps made A run out before the third point, where S
//   stays flat while the second point fits (no standard errors), and
//   neither the search from the start nor the grids near it came back; from
//   the start with a slower reaction the fit reaches the minimum;
// - the enzyme reaction's three constants, where the search and the descent
//   on the shown values took turns between ends of a flat valley whose S
//   differ by rounding alone (two ends in turn, or four in a row) until the
//   rounds ran out (stopped short); where a descent ends no lower than an
//   earlier one, the lowest of them is the result;
// - fits whose steps crawled along a long narrow curved valley (the data
//   fix every combination of the parameters but one) and stopped short:
//   the search down the valley's floor reaches the minimum, or, where the
//   data do not tell the parameters apart, a point no higher than it.
// - starts at which every model value has run to its end before the first
//   measured point (the model does not depend on the parameters there, "nicht
//   verändert"), while the minimum lies just past the edge where it begins to:
//   the order fit of A => P below the first order, whose start makes A run
//   out before the first point (the edge lies along the constant, or along
//   the order alone), and the zero order, whose minimum lies in a
//   window 1.2 % wide below the constant at which A runs out at the first
//   point (a grid a twenty-fourth of a decade wide steps over it);
// - an order fit whose order reaches the model as a Single, which roughens
//   its column beyond what an exact course's column carries: it has its
//   standard errors all the same;
//   A => P, A => Q on A alone, where away from the start the data fix only
//   the sum of the constants: the fit says that the measured values do not
//   determine the parameters, not that the model does not depend on them;
// - the enzyme reaction on P with k3 fixed, whose best fits settle E + S <=> ES
//   long before the first point, so that the course keeps only k1/k2: the fit
//   walked down that valley and showed k1 and k2 with standard errors taken
//   from the integrator's noise in their columns (the exact columns differ by
//   2E-09 of their length); A => P, A => Q on P and Q, run to its end before
//   the first point, so that only k1/k2 tells: the first run stopped short
//   ("vor dem Minimum angehalten"), though a later run went lower, where the
//   data do not determine the constants. Both say that the measured values
//   do not determine the parameters, where S stays flat to 1E-08 along k1/k2.
// - A + B <=> C => P on A and C, nearly settled by the first point: S falls
//   from a ridge (k2 about 8) towards the start's k2 of 18.18 and on to where
//   the pair is settled at once and only k1/k2 tells (S 1.476); every run went
//   that way and showed no standard errors, while the minimum lies on the
//   other side of the ridge at k2 4.058 (S 1.4E-06).
// - a fit from constants ten times their minimum, which every run took
//   down the valley of a fast equilibrium to a bound, also from a reaction
//   √10 slower: from one ten times slower it reaches the minimum;
// - a fit whose least S lies with a constant at its bound stood there and
//   said it had stopped short of the minimum: it says the constant ended at
//   its bound.
// - A + B => C <=> P on A, B and C, where the data fix k1 to a few parts in
//   a million and k2 and k3 only together (their ratio sets P): the rounding
//   of k1 to its shown digits moves the lowest shown values far along the
//   valley of k2 and k3; each search from there came back to the floor, a
//   little elsewhere by the integrator's noise, and each descent from its
//   digits went the same long way again, until the evaluations ran out
//   (stopped short at .005468003 / .0006590416 / .357849, the minimum).
// Where the row names the constants the points come from, the result is
// the minimum the test's own search finds from there.
/** S of the reference with the first constant at k1 and the second where S
 *  is least for it (a scan of its logarithm over six decades around k1, then
 *  a golden section between the scan's neighbours of its lowest): the floor
 *  of a valley along which the data fix only the constants' ratio. */
long double floorOfTheRatioValley(const FitReference& ref, FitVector p, double k1) {
    p[1] = k1;
    const auto S = [&](long double lnK2) {
        p[2] = static_cast<double>(std::exp(lnK2));
        return ref.objective(p);
    };
    constexpr int kScan = 60;
    const long double from = std::log(static_cast<long double>(k1)) - 3 * std::log(10.0L), step = 6 * std::log(10.0L) / kScan;
    int lowest = 0;
    std::vector<long double> scanned;
    for (int i = 0; i <= kScan; ++i) scanned.push_back(S(from + i * step));
    lowest = static_cast<int>(std::min_element(scanned.begin(), scanned.end()) - scanned.begin());
    long double a = from + (lowest - 1) * step, b = from + (lowest + 1) * step;
    const long double g = (std::sqrt(5.0L) - 1) / 2;
    long double x = b - g * (b - a), y = a + g * (b - a), Sx = S(x), Sy = S(y);
    for (int i = 0; i < 90; ++i) {
        if (Sx < Sy) {
            b = y;
            y = x, Sy = Sx;
            x = b - g * (b - a), Sx = S(x);
        } else {
            a = x;
            x = y, Sx = Sy;
            y = a + g * (b - a), Sy = S(y);
        }
    }
    return std::min(Sx, Sy);
}

TEST(FitRobustness, FitsStartedWithinAFactor10OfTheirMinimumEndWithAResult) {
    struct Row {
        const char* what;
        int mode, model;
        std::array<double, 6> c0;
        int ticked; // species, a bit each
        FitVector start;
        std::vector<std::array<double, 6>> points; // t, c1..c5
        FitVector truth{};                         // the constants the points come from, where given
        const char* ends = "fitted";               // where the data do not tell the parameters apart: "no standard errors";
                                                   // where S is least with a parameter at its bound: "at a bound"
        int excluded = 0;                          // a point that does not enter (1..), or none
        std::array<int16_t, 4> fixed{};            // -1: not fitted
        FitVector valley{};                        // the powers of a common factor along which S stays flat, where given
        std::array<const char*, 4> errors{};       // the standard errors' texts (mpmath, exact slopes), where given
        std::vector<double> floorFalls{};          // values of the first constant along which S, the second constant
                                                   // making it least for each, falls from one to the next, where given
    } rows[] = {
        {"model 14 on P, from a tenth of the constants", 1, 14, {0, 1000, 0, 0, 0, 0}, 1 << 4, {0, 1.849e-5, 2.148e-5, 2.128e-6},
         {{0, 1000, 0, 0, 0, 0}, {210.6, 961.806, 0, 37.341, 0.855071, 0}, {421.2, 925.079, 0, 71.6001, 3.32762, 0},
          {631.8, 889.743, 0, 102.984, 7.26882, 0}, {842.3, 855.783, 0, 131.666, 12.5557, 0}, {1053, 823.081, 0, 157.846, 19.0716, 0},
          {1264, 791.587, 0, 181.696, 26.712, 0}, {1474, 761.434, 0, 203.245, 35.318, 0}, {1685, 732.306, 0, 222.828, 44.8635, 0},
          {1895, 704.42, 0, 240.405, 55.1751, 0}},
         {}, "no standard errors", 6},
        // the valley's floor: the unit columns differ by 1.46E-12, their
        // truncation (1.8E-14) almost wholly in their common direction
        // (2E-17 along the one in which they differ least); the data tell the
        // parameters apart there, each standard error below its value
        {"model 18 on A and B", 1, 18, {0, 0.08251, 0.03896, 0, 0, 0}, 1 << 1 | 1 << 2, {0, 1.811e-5, 0.002595, 8.969e-6},
         {{0, 0.08251, 0.03896, 0, 0, 0}, {51480, 0.0796215, 0.0360715, 0.00140601, 0.00148244, 0},
          {103000, 0.0782244, 0.0346744, 0.00132774, 0.00295791, 0}, {154400, 0.0769054, 0.0333554, 0.00125562, 0.00434898, 0},
          {205900, 0.0756535, 0.0321035, 0.00118874, 0.00566779, 0}, {257400, 0.0744662, 0.0309162, 0.00112674, 0.00691709, 0},
          {308900, 0.0733389, 0.0297889, 0.00106917, 0.00810188, 0}, {360400, 0.0722677, 0.0287177, 0.00101561, 0.00922673, 0},
          {411800, 0.0712505, 0.0277005, 0.000965794, 0.0102937, 0}, {463300, 0.0702799, 0.0267299, 0.000919217, 0.0113108, 0},
          {514800, 0.069355, 0.025805, 0.000875688, 0.0122793, 0}, {566300, 0.0684727, 0.0249227, 0.000834951, 0.0132023, 0},
          {617800, 0.0676304, 0.0240804, 0.000796776, 0.0140828, 0}, {669200, 0.0668272, 0.0232772, 0.000761022, 0.0149217, 0}}},
        {"order fit on A and P, from a fifth of the constant", 2, 20, {0, 12.72, 0, 0, 0, 0}, 1 << 1 | 1 << 4, {0, 0.5863, 0.953, 0},
         {{0, 12.72, 0, 0, 0, 0}, {0.009173, 12.263, 0, 0, 0.456986, 0}, {0.01835, 11.8229, 0, 0, 0.897059, 0},
          {0.02752, 11.3997, 0, 0, 1.32019, 0}, {0.03669, 10.9925, 0, 0, 1.72752, 0}, {0.04587, 10.6, 0, 0, 2.11993, 0},
          {0.05504, 10.2227, 0, 0, 2.49723, 0}, {0.06421, 9.85955, 0, 0, 2.86069, 0}, {0.07339, 9.50938, 0, 0, 3.21057, 0},
          {0.08256, 9.1726, 0, 0, 3.54729, 0}, {0.09173, 8.84839, 0, 0, 3.87155, 0}, {0.1009, 8.53626, 0, 0, 4.18386, 0}}},
        {"order fit, A ran out before the first point", 2, 20, {0, 69.07, 0, 0, 0, 0}, 1 << 4, {0, 1285, 0.746, 0},
         {{0, 69.07, 0, 0, 0, 0}, {0.03042, 17.0298, 0, 0, 52.041, 0}, {0.06083, 0.122512, 0, 0, 68.9503, 0},
          {0.09125, 0, 0, 0, 69.0713, 0}, {0.1217, 0, 0, 0, 69.0695, 0}},
         {0, 235.5, 0.543, 0}},
        {"order fit far below the order, A ran out before the first point", 2, 20, {0, 7.639, 0, 0, 0, 0}, 1 << 1,
         {0, 4225, 0.138, 0},
         {{0, 7.639, 0, 0, 0, 0}, {0.003108, 2.59668, 0, 0, 5.04233, 0}, {0.006216, 0.431304, 0, 0, 7.2077, 0},
          {0.009324, 0.000463612, 0, 0, 7.63852, 0}, {0.01243, 1.39141e-05, 0, 0, 7.639, 0},
          {0.01554, 4.77259e-06, 0, 0, 7.639, 0}, {0.01865, 0, 0, 0, 7.63901, 0}, {0.02176, 0, 0, 0, 7.639, 0},
          {0.02486, 0, 0, 0, 7.63898, 0}, {0.02797, 0, 0, 0, 7.639, 0}},
         {0, 600, 0.638, 0}},
        {"order fit, the order's column roughened by its Single", 2, 20, {0, 0.001, 0, 0, 0, 0}, 1 << 4, {0, 25950, 1.8, 0},
         {{0, 0.001, 0, 0, 0, 0}, {0.138, 0.000827706, 0, 0, 0.000172293, 0}, {0.276, 0.000710732, 0, 0, 0.00028927, 0},
          {0.414, 0.000625581, 0, 0, 0.000374413, 0}, {0.552, 0.000560543, 0, 0, 0.000439458, 0},
          {0.69, 0.000509059, 0, 0, 0.000490942, 0}, {0.828, 0.000467197, 0, 0, 0.000532805, 0},
          {0.966, 0.000432405, 0, 0, 0.000567592, 0}, {1.104, 0.000402992, 0, 0, 0.000597008, 0},
          {1.242, 0.000377757, 0, 0, 0.000622242, 0}, {1.38, 0.000355848, 0, 0, 0.000644156, 0},
          {1.518, 0.000336622, 0, 0, 0.000663378, 0}},
         {0, 10000, 2.27, 0}},
        {"zero order, A ran out before the first point", 1, 1, {0, 0.001, 0, 0, 0, 0}, 1 << 4, {0, 6.591e-6, 0, 0},
         {{0, 0.001, 0, 0, 0, 0}, {993.6, 6.71774e-06, 0, 0, 0.000993791, 0}, {1987, 1.93568e-07, 0, 0, 0.000999736, 0},
          {2981, 4.7255e-07, 0, 0, 0.00100043, 0}, {3974, 2.01232e-07, 0, 0, 0.000999982, 0}},
         {0, 1e-6, 0, 0}},
        // A used up exactly at the second point, its value there the exact
        // course's rounding: S (mpmath) is 9.9E-43 at k 10000, the kink,
        // 1.08E-08 at 9999.99, and 2.279E-29 (that value's square, far below
        // the rounding of values of 104) for every k above up to the bound:
        // the data set only a lower limit to k, and no standard errors
        {"zero order, A used up at the second point", 1, 1, {0, 104, 0, 0, 0, 0}, 1 << 1, {0, 9204, 0, 0},
         {{0, 104, 0, 0, 0, 0}, {0.0104, 4.77396e-15, 0, 0, 104, 0}, {0.0208, 0, 0, 0, 104, 0}, {0.0312, 0, 0, 0, 104, 0},
          {0.0416, 0, 0, 0, 104, 0}, {0.052, 0, 0, 0, 104, 0}, {0.0624, 0, 0, 0, 104, 0}, {0.0728, 0, 0, 0, 104, 0},
          {0.0832, 0, 0, 0, 104, 0}, {0.0936, 0, 0, 0, 104, 0}, {0.104, 0, 0, 0, 104, 0}},
         {}, "no standard errors"},
        {"A => P, A => Q on A alone, which ran out before the first point", 1, 11, {0, 5.947, 0, 0, 0, 0}, 1 << 1,
         {0, 1.14e-4, 2.71e-3, 0},
         {{0, 5.947, 0, 0, 0, 0}, {13190, 0.00778435, 0, 0, 1.2131, 4.72612}, {26370, 1.02408e-05, 0, 0, 1.21468, 4.73231},
          {39560, 1.34047e-08, 0, 0, 1.21469, 4.73231}, {52740, 1.76347e-11, 0, 0, 1.21469, 4.73231},
          {65930, 2.3083e-14, 0, 0, 1.21469, 4.73231}, {79120, 3.02145e-17, 0, 0, 1.21469, 4.73231}},
         {0, 1.028e-4, 4.005e-4, 0}, "no standard errors"},
        {"enzyme on P, k3 fixed, the pair settled", 1, 10, {0, 0.0006874, 0.01507, 0, 0, 0}, 1 << 4,
         {0, 0.0003599, 6.45e-07, 1e-6},
         {{0, 0.0006874, 0.01507, 0, 0, 0}, {416200, 0.00206883, 0.012848, 0.00208809, 0.00142814, 0},
          {832500, 0.0018317, 0.0135098, 0, 0.000510393, 0}, {1249000, 6.39384e-05, 0.0153342, 0.00111169, 0, 0}},
         {0, 0.0001088, 1e-6, 1e-6}, "no standard errors", 0, {0, 0, 0, -1}, {0, 1, 1, 0}},
        // A alone of a second-order decay that has barely begun, its scatter
        // as large as the change: the data leave k open by more than a decade
        // (its standard error 10 times itself) by their scatter alone, not
        // for another parameter they cannot tell it from, and the minimum is
        // a result with that standard error
        {"second order on A, the scatter as large as the change", 1, 5, {0, 0.002245, 0, 0, 5.236e-6, 0}, 1 << 1,
         {0, 37.99, 0, 0},
         {{0, 0.002245, 0, 0, 5.236e-6, 0}, {1.242, 0.00224743, 0, 0, 0, 0}, {2.484, 0.00224369, 0, 0, 7.28284e-7, 0},
          {3.726, 0.00223954, 0, 0, 1.00839e-5, 0}, {4.968, 0.00224156, 0, 0, 1.64845e-5, 0},
          {6.21, 0.00224702, 0, 0, 5.31874e-6, 0}, {7.452, 0.00225646, 0, 0, 1.74256e-6, 0}, {8.694, 0.00224038, 0, 0, 0, 0},
          {9.936, 0.0022321, 0, 0, 9.7761e-6, 0}, {11.18, 0.00224963, 0, 0, 2.2262e-5, 0}, {12.42, 0.00223834, 0, 0, 0, 0},
          {13.66, 0.00225811, 0, 0, 1.2306e-5, 0}, {14.9, 0.00224076, 0, 0, 1.51627e-5, 0}},
         {0, 12.07, 0, 0}},
        // the same from where a run of the search over the start's
        // neighbourhood came to stand, far along the valley: the pair settles
        // at once, the columns of k1 and k2 differ by the integrator's noise
        // alone, and the fit showed a result with standard errors 3.3E+09 /
        // 3.0E+07, tens of thousands of times the constants
        {"enzyme on P, k3 fixed, the pair settled, from far along the valley", 1, 10, {0, 0.0006874, 0.01507, 0, 0, 0}, 1 << 4,
         {0, 99895.48, 913.6938, 1e-6},
         {{0, 0.0006874, 0.01507, 0, 0, 0}, {416200, 0.00206883, 0.012848, 0.00208809, 0.00142814, 0},
          {832500, 0.0018317, 0.0135098, 0, 0.000510393, 0}, {1249000, 6.39384e-05, 0.0153342, 0.00111169, 0, 0}},
         {}, "no standard errors", 0, {0, 0, 0, -1}, {0, 1, 1, 0}},
        {"A => P, A => Q on P and Q, complete before the first point, from far below", 1, 11, {0, 286.5, 0, 0, 0, 0},
         1 << 4 | 1 << 5, {0, 0.0006129, 1.132, 0},
         {{0, 286.5, 0, 0, 0, 0}, {0.006207, 21.02, 0, 0, 211.152, 84.4088}, {0.01241, 0, 0, 0, 199.068, 71.1119},
          {0.01862, 10.0681, 0, 0, 207.54, 80.4272}},
         {0, 436.2, 173.6, 0}, "no standard errors", 0, {}, {0, 1, 1, 0}},
        // A <=> P on A and P, settled before the first point: the data fix
        // only k1/k2, and S falls towards its rounding as both grow together
        // (1.08E-16 at .0100277222 / .1058581245, 1.93E-17 from 1.5 times
        // both on). The run stopped short ("vor dem Minimum angehalten")
        // along that valley. (No valley given: at S near 2E-17 the rounding
        // of the constants' Doubles, times 10, moves S by 8E-07 of itself.)
        {"model 8 on A and P, settled before the first point", 1, 8, {0, 145, 0, 0, 0, 0}, 1 << 1 | 1 << 4,
         {0, 0.01165, 0.04088, 0},
         {{0, 145, 0, 0, 0, 0}, {185.5, 132.453, 0, 0, 12.547, 0}, {371.1, 132.453, 0, 0, 12.547, 0},
          {556.6, 132.453, 0, 0, 12.547, 0}, {742.1, 132.453, 0, 0, 12.547, 0}, {927.6, 132.453, 0, 0, 12.547, 0}},
         {}, "no standard errors"},
        // S has two valleys: one where k1 and k2 come close, and one where k1
        // runs off and A is gone at once; every run went down the second, to
        // k1 99899.99 and no standard errors (S 1.214E-05, against 5.695E-06
        // at the minimum). The result stands on the kink where A meets its
        // first point (S 5.704E-06), beside the lowest kink, where C does.
        {"A => C => P on A and C, k1 near k2", 1, 6, {0, 0.04896, 0, 0, 0, 0}, 1 << 1 | 1 << 3, {0, 1.022e-6, 1.41e-7, 0},
         {{0, 0.04896, 0, 0, 0, 0}, {2315000, 0.0026144, 0, 0.00836693, 0.0326358, 0},
          {4631000, 0.00100315, 0, 0.00201028, 0.0462047, 0}, {6946000, 0.00142862, 0, 0, 0.0472425, 0}}},
        // the same two valleys in k and the order: the runs stopped at
        // 16.45014 / .3073939 (S 5.7E-09), no standard errors; the minimum
        // 154.8473 / .6468574 (S 2.7E-20)
        {"order fit on A, which runs out, from a ninth of the constant", 2, 20, {0, 0.002341, 0, 0, 0, 0}, 1 << 1,
         {0, 16.44, 1.1, 0},
         {{0, 0.002341, 0, 0, 0, 0}, {0.0007564, 0.00068756, 0, 0, 0.00165358, 0}, {0.001513, 7.55635e-05, 0, 0, 0.00226544, 0},
          {0.002269, 0, 0, 0, 0.00234103, 0}, {0.003026, 0, 0, 0, 0.002341, 0}, {0.003782, 0, 0, 0, 0.00234096, 0},
          {0.004538, 0, 0, 0, 0.00234103, 0}}},
        // three constants with the same two valleys: the runs went to k1
        // 8258.31, where A is gone at once, and no standard errors
        {"model 13 on P", 1, 13, {0, 53.94, 50.19, 0, 0, 0}, 1 << 4, {0, 7.974e-6, 6.121e-5, 3.114e-6},
         {{0, 53.94, 50.19, 0, 0, 0}, {11540, 31.3882, 27.6383, 4.08365, 18.4688, 0}, {23080, 22.4911, 18.7401, 2.76407, 28.6852, 0},
          {34620, 17.7331, 13.9835, 2.33888, 33.8684, 0}, {46170, 14.7736, 11.0233, 2.17148, 36.9944, 0},
          {57710, 12.7595, 9.00932, 2.09602, 39.0829, 0}, {69250, 11.3015, 7.55167, 2.06148, 40.5767, 0},
          {80790, 10.1995, 6.4494, 2.04569, 41.6952, 0}, {92330, 9.33791, 5.58761, 2.03856, 42.5632, 0},
          {103900, 8.64419, 4.89444, 2.03646, 43.2593, 0}, {115400, 8.07993, 4.33015, 2.03735, 43.8232, 0},
          {127000, 7.60669, 3.85637, 2.03966, 44.295, 0}}},
        // the order alone, A gone at every point that enters: S is the same
        // for every order up to 1, and its least, at 1.0677, lies 2.6E-05 of
        // itself lower (a part in 10^4 of the scatter's own variance): the
        // data do not tell the orders apart
        {"order fit, k held, A gone at every point", 2, 20, {0, 50.49, 0, 0, 0, 0}, 1 << 1, {0, 2850, 0.541, 0},
         {{0, 50.49, 0, 0, 0, 0}, {0.005542, 3.78635, 0, 0, 46.7037, 0}, {0.01108, 0, 0, 0, 50.49, 0},
          {0.01663, 9.54833e-06, 0, 0, 50.49, 0}, {0.02217, 0, 0, 0, 50.49, 0}, {0.02771, 0, 0, 0, 50.49, 0},
          {0.03325, 0, 0, 0, 50.49, 0}, {0.03879, 1.14853e-05, 0, 0, 50.49, 0}},
         {}, "no standard errors", 2, {0, -1, 0, 0}},
        {"order fit, A runs out", 2, 20, {0, 1000, 0, 0, 0, 0}, 1 << 1, {0, 0.01011, 0.609, 0},
         {{0, 1000, 0, 0, 0, 0}, {1883, 103.226, 0, 0, 896.774, 0}, {3766, 0.171848, 0, 0, 999.828, 0},
          {5648, 3.90362e-05, 0, 0, 1000, 0}}},
        {"enzyme on E, S and P", 1, 10, {0, 0.007895, 0.5363, 0, 0, 0}, 1 << 1 | 1 << 2 | 1 << 4, {0, 1032, 19.91, 75.88},
         {{0, 0.007895, 0.5363, 0, 0, 0},
          {0.0001236, 0.00417263, 0.532361, 0.00351367, 0.000236613, 0},
          {0.0002471, 0.00257257, 0.530163, 0.00534134, 0.000730847, 0},
          {0.0003707, 0.00181141, 0.529053, 0.00596733, 0.00117273, 0},
          {0.0004943, 0.00144186, 0.528264, 0.00644927, 0.0019407, 0},
          {0.0006179, 0.00140222, 0.527384, 0.00653922, 0.00242547, 0},
          {0.0007414, 0.00109908, 0.526928, 0.00651987, 0.00280967, 0},
          {0.000865, 0.00131553, 0.526166, 0.00675081, 0.00359133, 0},
          {0.0009886, 0.00126759, 0.525367, 0.00661351, 0.00409103, 0},
          {0.001112, 0.00116945, 0.524706, 0.00658327, 0.00482198, 0},
          {0.001236, 0.00128602, 0.523884, 0.00683931, 0.00538924, 0},
          {0.001359, 0.000948354, 0.523413, 0.00658746, 0.00608342, 0}}},
        {"enzyme on E, S and P, four ends", 1, 10, {0, 0.1246, 7.456, 0, 0, 0}, 1 << 1 | 1 << 2 | 1 << 4, {0, 141.8, 90.25, 808.7},
         {{0, 0.1246, 7.456, 0, 0, 0},
          {6.633e-05, 0.0704172, 7.39922, 0.043387, 0.0186578, 0},
          {0.0001327, 0.0677023, 7.33895, 0.0555397, 0.045837, 0},
          {0.000199, 0.055725, 7.30992, 0.0667402, 0.0806282, 0},
          {0.0002653, 0.0526029, 7.27357, 0.0704601, 0.108469, 0},
          {0.0003317, 0.0630207, 7.23944, 0.0650181, 0.152532, 0},
          {0.000398, 0.0630402, 7.20648, 0.0728137, 0.189947, 0},
          {0.0004643, 0.0611019, 7.16781, 0.0696677, 0.21342, 0},
          {0.0005307, 0.0610006, 7.13393, 0.0670333, 0.261436, 0},
          {0.000597, 0.0530998, 7.10213, 0.0623799, 0.295976, 0},
          {0.0006633, 0.0499905, 7.0642, 0.0670584, 0.321801, 0},
          {0.0007297, 0.0540206, 7.01822, 0.0780565, 0.366149, 0}}},
        {"model 13 on P, whose first steps ran k3 to its bound", 1, 13, {0, 298.8, 100.6, 0, 0, 0}, 1 << 4,
         {0, 3.613e-6, 0.002467, 3.889e-5},
         {{0, 298.8, 100.6, 0, 0, 0}, {59.63, 286.522, 88.3215, 12.125, 0.152222, 0},
          {119.3, 276.127, 77.9275, 22.1006, 0.572964, 0}, {178.9, 267.26, 69.06, 30.3301, 1.2096, 0},
          {238.5, 259.626, 61.4265, 37.1483, 2.02483, 0}, {298.2, 253, 54.7991, 42.8128, 2.98725, 0},
          {357.8, 247.23, 49.0313, 47.5012, 4.06821, 0}, {417.4, 242.175, 43.9759, 51.379, 5.24416, 0},
          {477, 237.724, 39.5249, 54.5752, 6.49958, 0}, {536.7, 233.784, 35.5836, 57.1965, 7.81878, 0}},
         {0, 7.463e-6, 4.094e-4, 1.11e-4}},
        {"model 13 on P, whose steps ran k1 to its upper bound", 1, 13, {0, 0.04473, 0.1215, 0, 0, 0}, 1 << 4,
         {0, 376.6, 1.056e-6, 2.444e-5},
         {{0, 0.04473, 0.1215, 0, 0, 0}, {0.0002712, 0.0327376, 0.109508, 0.0119692, 2.31689e-05, 0},
          {0.0005423, 0.0246142, 0.101384, 0.0200636, 5.2233e-05, 0}, {0.0008135, 0.0188518, 0.0956218, 0.025804, 7.4239e-05, 0},
          {0.001085, 0.0146291, 0.0913991, 0.0300106, 9.03165e-05, 0}, {0.001356, 0.0114707, 0.0882407, 0.0331571, 0.000102207, 0},
          {0.001627, 0.00906184, 0.0858318, 0.035557, 0.000111187, 0}, {0.001898, 0.00720011, 0.0839701, 0.0374118, 0.000118074, 0},
          {0.002169, 0.00574648, 0.0825165, 0.0388601, 0.000123419, 0}, {0.002441, 0.00459866, 0.0813687, 0.0400037, 0.00012762, 0},
          {0.002712, 0.00369333, 0.0804633, 0.0409057, 0.000130922, 0}, {0.002983, 0.00297275, 0.0797427, 0.0416237, 0.000133542, 0}},
         {0, 10000, 24.08, 7441}},
        // the enzyme bound within the first step and product formed slowly:
        // its columns stand apart of their noise by a factor 8.5, so the
        // standard errors hold (the fit had withheld them below a factor 10)
        {"enzyme on all four species, the complex formed at once", 1, 10, {0, 148.4, 917.4, 0, 0, 0},
         1 << 1 | 1 << 2 | 1 << 3 | 1 << 4, {0, 6.687e-7, 0.02237, 2.607e-5},
         {{0, 148.4, 917.4, 0, 0, 0}, {494.9, 143.642, 912.575, 4.75797, 0.0669239, 0},
          {989.7, 143.642, 912.503, 4.75761, 0.138914, 0}, {1485, 143.643, 912.432, 4.75725, 0.210971, 0},
          {1979, 143.643, 912.36, 4.75689, 0.282834, 0}, {2474, 143.643, 912.289, 4.75653, 0.354837, 0},
          {2969, 143.644, 912.217, 4.75616, 0.426834, 0}, {3464, 143.644, 912.145, 4.7558, 0.498826, 0},
          {3959, 143.645, 912.074, 4.75544, 0.570812, 0}},
         {0, 1e-6, 0.02752, 3.058e-5}},
        // along the valley of k2 and k3 (their ratio fixes C) each run ended
        // short of the minimum a little lower than the last (S 1.2503508E-06,
        // then 1.2503312E-06): three runs on from where one stopped were not
        // enough
        {"model 18 on A and B, down the valley of k2 and k3", 1, 18, {0, 5.04, 7.663, 0, 0, 0}, 1 << 1 | 1 << 2,
         {0, 1.47e-5, 1.198e-4, 7.344e-5},
         {{0, 5.04, 7.663, 0, 0, 0}, {6117, 4.26838, 6.89191, 0.318687, 0.451784, 0},
          {12230, 3.84296, 6.46589, 0.270799, 0.926389, 0}, {18350, 3.48036, 6.10309, 0.230504, 1.32947, 0},
          {24470, 3.16687, 5.78946, 0.199085, 1.67465, 0}, {30590, 2.89328, 5.51676, 0.172982, 1.97362, 0},
          {36700, 2.65422, 5.27751, 0.151437, 2.2339, 0}},
         {0, 8.465e-6, 5.406e-4, 2.634e-4}},
        // C goes on to P a thousand times faster than back to A and B: the
        // data fix k2 to its own size alone (its standard error 99 % of it),
        // yet its column, outside the others' span, changes the courses over
        // the derivative's step eleven times their rounding, and the series'
        // courses its column comes from carry far less: the fit stands at
        // the minimum, 9.642379E-06 / 1.369848E-05 / .01440011, with its
        // standard errors 9.4E-09 / 1.4E-05 / 6.2E-07 (it had withheld them
        // for the integrator's error, which those courses do not carry)
        {"model 18 on B and C, C going on at once", 1, 18, {0, 53.82, 98.23, 0, 0, 0}, 1 << 2 | 1 << 3,
         {0, 2.03e-5, 1.031e-5, 0.002482},
         {{0, 53.82, 98.23, 0, 0, 0}, {2407, 10.803, 55.213, 0.417687, 42.5993, 0},
          {4813, 3.33771, 47.7477, 0.110399, 50.3719, 0}, {7220, 1.137, 45.547, 0.0357615, 52.6472, 0},
          {9626, 0.399629, 44.8096, 0.012353, 53.408, 0}, {12030, 0.142073, 44.5521, 0.00436479, 53.6736, 0},
          {14440, 0.0505664, 44.4606, 0.00155012, 53.7679, 0}, {16850, 0.0180213, 44.428, 0.000552015, 53.8014, 0},
          {19250, 0.0064532, 44.4165, 0.000197614, 53.8133, 0}}},
        // the same on data that fix k2 (its standard error 13 % of it): its
        // column, outside the others' span, changes the courses over the
        // derivative's step by less than an integrated course's error but
        // far more than that of the series' courses it comes from, and the
        // fit withheld the standard errors of its minimum .6751582 /
        // 1.195839E-04 / .01319111 (1.2E-03 / 1.5E-05 / 2.4E-06)
        {"model 18 on B and C, k2 fixed by the data", 1, 18, {0, 0.005666, 0.01379, 0, 0, 0}, 1 << 2 | 1 << 3,
         {0, 0.09586, 3.344e-4, 0.09774},
         {{0, 0.005666, 0.01379, 0, 0, 0}, {778.4, 4.99315e-05, 0.00817393, 3.55845e-05, 0.00558048, 0},
          {1557, 7.40239e-07, 0.00812474, 5.13642e-07, 0.00566475, 0},
          {2335, 1.10714e-08, 0.00812401, 7.67882e-09, 0.00566598, 0}},
         {0, 0.6758, 1.276e-4, 0.01319}},
        {"model 18 on A and C, the pair settled by the first point", 1, 18, {0, 183.2, 405.4, 0, 0, 0}, 1 << 1 | 1 << 3,
         {0, 0.02804, 18.18, 0.0546},
         {{0, 183.2, 405.4, 0, 0, 0}, {0.2642, 48.0965, 270.297, 127.874, 7.22941, 0},
          {0.5285, 45.0767, 267.276, 122.419, 15.7055, 0}, {0.7927, 43.1293, 265.33, 116.303, 23.7681, 0}},
         {0, 0.04187, 4.058, 0.2557}},
        // E + S <=> ES settles before the first point, and only the little
        // left of its approach there sets k1 apart from k2: the columns tell
        // the constants apart (the smallest singular value of the unit
        // columns 1.0E-03), but the rounding of two courses in double (a few
        // units of the last place of S's 21) left k3's column as uncertain
        // (8E-04), and the fit withheld the standard errors of its minimum
        // (7.4E-02 / 47 / 4.1E-03)
        {"enzyme on E, S and P, the pair settled before the first point", 1, 10, {0, 0.4193, 20.95, 0, 0, 0},
         1 << 1 | 1 << 2 | 1 << 4, {0, 0.5561, 85.73, 1.043},
         {{0, 0.4193, 20.95, 0, 0, 0}, {0.05936, 0.405785, 20.9364, 0.0134909, 0.000108194, 0},
          {0.1187, 0.405811, 20.9363, 0.0134993, 0.000216662, 0}, {0.1781, 0.405801, 20.9362, 0.0135174, 0.000355411, 0},
          {0.2375, 0.405792, 20.936, 0.013517, 0.000471815, 0}},
         {0, 0.2084, 131, 0.1455}},
        // the data want no way back from C to A and B: S is least with k2 at
        // its lower bound, where the fit came to stand (shown " 1E-07", its
        // bound's value, S 1.3840909E-05 against 1.6350E-05 near the
        // constants the points come from), yet it said that it stopped short
        // of the minimum, and that "Start" goes on from there. With k1 and k3
        // following, S rises from the bound: 1.3840920E-05 at k2 1.137136E-07,
        // 1.3841679E-05 at 1E-06, 1.3849382E-05 at 1E-05. A run that came to
        // the bound with k3 33 units of its seventh digit off the floor (S
        // 1.3842065E-05) gave way to one that stood just above the bound (S
        // 1.3840923E-05), which said that the data leave the constants open
        {"model 18 on A, B and P, k2 at its lower bound", 1, 18, {0, 83.86, 177.7, 0, 0, 0}, 1 << 1 | 1 << 2 | 1 << 4,
         {0, 1.272e-6, 0.02457, 0.01334},
         {{0, 83.86, 177.7, 0, 0, 0}, {7932, 6.40607, 100.245, 0.246959, 77.2098, 0},
          {15860, 0.818365, 94.6591, 0.0306275, 83.0117, 0}, {23800, 0.110554, 93.9487, 0.00458369, 83.7458, 0}},
         {}, "at a bound"},
        // from k1 ten times its minimum every run went down the valley of a
        // fast A + B <=> C, k1 and k2 together to k2's upper bound (S .0212
        // against 2.2E-12 at the minimum), and so did the run from a reaction
        // √10 slower; from one ten times slower the fit reaches the minimum
        // the data fit to their printed digits, so that the deviation of
        // several points changes sign within the derivative's step and
        // their forward differences of |r| turn: the fit took that turn for
        // noise in the columns and withheld the standard errors of a
        // well-determined minimum
        {"enzyme on P, the data fitted to their digits", 1, 10, {0, 0.2565, 15.62, 0, 0, 0}, 1 << 4,
         {0, 0.4278, 311.1, 89.58},
         {{0, 0.2565, 15.62, 0, 0, 0}, {0.002198, 0.233735, 15.5954, 0.0227648, 0.00185636, 0},
          {0.004397, 0.226224, 15.5841, 0.0302755, 0.00561395, 0}, {0.006595, 0.223752, 15.5773, 0.0327475, 0.00999601, 0},
          {0.008794, 0.222942, 15.5719, 0.0335581, 0.014586, 0}, {0.01099, 0.222681, 15.5669, 0.0338195, 0.0192369, 0},
          {0.01319, 0.2226, 15.5622, 0.0339, 0.0239175, 0}, {0.01539, 0.222579, 15.5575, 0.0339207, 0.0286044, 0},
          {0.01759, 0.222578, 15.5528, 0.0339215, 0.0332926, 0}, {0.01979, 0.222584, 15.5481, 0.0339159, 0.0379803, 0}},
         {0, 4.278, 373.8, 62.82}},
        {"enzyme on P, slow, the data fitted to their digits", 1, 10, {0, 0.4984, 25.72, 0, 0, 0}, 1 << 4,
         {0, 5.004e-7, 6.957e-5, 2.608e-7},
         {{0, 0.4984, 25.72, 0, 0, 0}, {1844, 0.455555, 25.6771, 0.0428452, 8.66764e-05, 0},
          {3688, 0.417889, 25.6392, 0.0805115, 0.000332578, 0}, {5532, 0.384766, 25.6056, 0.113634, 0.000718478, 0},
          {7376, 0.355633, 25.576, 0.142767, 0.0012275, 0}, {9219, 0.330017, 25.5498, 0.168383, 0.00184446, 0}},
         {0, 1.932e-6, 1.722e-5, 2.148e-6}},
        // three points after the first, model 18 on B: at the minimum
        // 4.007067E-06 / .003629422 / .002970833 the deviations (down to
        // 7E-08) change sign within the derivative's step of k2, whose
        // forward differences of |r| turn there; the fit took that turn for
        // an error of the column, 2 % of its length, and withheld the
        // standard errors (6.0E-09 / 1.8E-06 / 9.1E-06), though the model's
        // own slopes set the columns apart far beyond their errors
        {"model 18 on B, the data fitted to their digits", 1, 18, {0, 60.76, 58.65, 0, 0, 0}, 1 << 2,
         {0, 1.618e-6, 0.001481, 0.003306},
         {{0, 60.76, 58.65, 0, 0, 0}, {5162, 39.3565, 37.2465, 0.93675, 20.4667, 0},
          {10320, 29.4665, 27.3565, 0.51217, 30.7813, 0}, {15480, 23.6131, 21.5031, 0.321514, 36.8254, 0}},
         {0, 3.852e-6, 0.003278, 0.002886}},
        {"model 18 on C, from k1 ten times its minimum", 1, 18, {0, 19.97, 46.55, 0, 0, 0}, 1 << 3,
         {0, 5008, 1737, 7958},
         {{0, 19.97, 46.55, 0, 0, 0}, {0.000125, 2.90941, 29.4894, 7.45209, 9.60851, 0},
          {0.00025, 0.857207, 27.4372, 3.14152, 15.9713, 0}, {0.000375, 0.300441, 26.8804, 1.18313, 18.4864, 0},
          {0.0005, 0.109894, 26.6899, 0.436856, 19.4233, 0}, {0.0006249, 0.0405829, 26.6206, 0.160998, 19.7684, 0},
          {0.0007499, 0.0149896, 26.595, 0.0593111, 19.8957, 0}, {0.0008749, 0.00553434, 26.5855, 0.0218638, 19.9426, 0},
          {0.0009999, 0.00204254, 26.582, 0.00806276, 19.9599, 0}}},
        // A + B => C; A + C => P on A and P, k2 held at .000987: the result is
        // judged with k2 where the fit held it, not at its Single's seven
        // digits 9.869999E-04, where k1 9.903996E-05 (one unit below the
        // result 9.903997E-05) lies lower
        {"model 7 on A and P, k2 held", 1, 7, {0, 1000, 2617, 0, 0, 0}, 1 << 1 | 1 << 4, {0, 7.634e-4, 9.87e-4, 0},
         {{0, 1000, 2617, 0, 0, 0}, {11.57, 10.0756, 2020.44, 203.196, 393.364, 0},
          {23.15, 0.0979096, 2015.46, 203.179, 398.362, 0}, {34.72, 0.000934243, 2015.41, 203.179, 398.41, 0},
          {46.29, 6.18185e-05, 2015.41, 203.179, 398.41, 0}},
         {}, "fitted", 0, {0, 0, -1, 0}},
        // A gone by the first point, Q all but settled: Q fixes k2/(k1 + k2)
        // to 1E-11 of itself, A at the first point (and Q's approach there)
        // alone their sum. The Jacobian's columns in double differ by
        // their rounding over the derivative's step, 40 times what sets
        // them apart, and the fit stopped short at .004679 / .12263; the
        // minimum lies at .0047159975019 / .1235999903662 (mpmath, S 2.740E-16)
        {"A => P, A => Q on A and Q, A gone by the first point", 1, 11, {0, 1000, 0, 0, 0, 0}, 1 << 1 | 1 << 5,
         {0, 4.967e-4, 0.3435, 0},
         {{0, 1000, 0, 0, 0, 0}, {192.8, 1.80239e-08, 0, 0, 36.753, 963.247}, {385.5, 3.29055e-19, 0, 0, 36.753, 963.247},
          {578.3, 5.93084e-30, 0, 0, 36.753, 963.247}, {771.1, 1.06897e-40, 0, 0, 36.753, 963.247},
          {963.8, 1.95157e-51, 0, 0, 36.753, 963.247}, {1157, 3.3415e-62, 0, 0, 36.753, 963.247},
          {1349, 6.67376e-73, 0, 0, 36.753, 963.247}, {1542, 1.17239e-83, 0, 0, 36.753, 963.247},
          {1735, 2.1038e-94, 0, 0, 36.753, 963.247}, {1928, 1.6504e-96, 0, 0, 36.753, 963.247},
          {2120, 1.66296e-95, 0, 0, 36.753, 963.247}},
         {0, 0.004716, 0.1236, 0}},
        // A alone, fallen a millionfold and more below c(A,0) by the first
        // point: the columns change A over the derivative's step by 1E-11 and
        // less, held to the rounding of Doubles of the values at every point
        // (a few 1E-13 of c(A,0) = 1000 at t = 0), and the fit showed no
        // standard errors, where the data fix k to 1E-07 of itself and
        // closer. The minima (mpmath): 99.99999949 (standard error 1.3E-05),
        // .01000000015 (9.3E-13), .009999999832 (1.1E-11)
        {"2A => P on A, fallen 1E+07-fold by the first point", 1, 3, {0, 1000, 0, 0, 0, 0}, 1 << 1, {0, 30, 0, 0},
         {{0, 1000, 0, 0, 0, 0}, {50, 1e-4, 0, 0, 500, 0}, {100, 5e-5, 0, 0, 500, 0}, {150, 3.33333e-5, 0, 0, 500, 0},
          {200, 2.5e-5, 0, 0, 500, 0}, {250, 2e-5, 0, 0, 500, 0}},
         {0, 100, 0, 0}},
        {"A + B => P on A, B in excess, fallen 1E+09-fold by the first point", 1, 4, {0, 1000, 1500, 0, 0, 0}, 1 << 1,
         {0, 0.003, 0, 0},
         {{0, 1000, 1500, 0, 0, 0}, {4, 6.87051e-07, 500, 0, 1000, 0}, {5, 4.62931e-09, 500, 0, 1000, 0},
          {6, 3.11921e-11, 500, 0, 1000, 0}, {7, 2.10171e-13, 500, 0, 1000, 0}, {8, 1.41612e-15, 500, 0, 1000, 0}},
         {0, 0.01, 0, 0}},
        {"A + P => 2P on A, fallen 1E+08-fold by the first point", 1, 5, {0, 1000, 0, 0, 1, 0}, 1 << 1, {0, 0.003, 0, 0},
         {{0, 1000, 0, 0, 1, 0}, {2.5, 1.35586e-05, 0, 0, 1001, 1000}, {2.7, 1.83129e-06, 0, 0, 1001, 1000},
          {2.9, 2.47343e-07, 0, 0, 1001, 1000}, {3.1, 3.34073e-08, 0, 0, 1001, 1000}, {3.3, 4.51216e-09, 0, 0, 1001, 1000}},
         {0, 0.01, 0, 0}},
        {"model 13 on A, B and C", 1, 13, {0, 3.372, 1.405, 0, 0, 0}, 1 << 1 | 1 << 2 | 1 << 3, {0, 0.006549, 2.16e-4, 0.1718},
         {{0, 3.372, 1.405, 0, 0, 0}, {90.39, 2.33501, 0.36801, 1.03511, 0.0018794, 0},
          {180.8, 2.09167, 0.124666, 1.27799, 0.00234448, 0}, {271.2, 2.01236, 0.0453638, 1.35714, 0.0024973, 0},
          {361.6, 1.98391, 0.0169139, 1.38553, 0.00255116, 0}, {452, 1.97336, 0.00636241, 1.39607, 0.00257115, 0},
          {542.4, 1.9694, 0.00240166, 1.40002, 0.00257775, 0}},
         {0, 0.005468, 6.146e-4, 0.3337}},
        // A + B <=> C => P on A, the pair settled long before the first point:
        // the fit ends at the minimum 70.94201 / 187.7399 / 3.089333 (S
        // 2.2E-13), where the deviations' columns are parallel but for 7E-15
        // of their lengths (mpmath: standard errors 118, 122 and 1.6 times
        // the constants): no standard errors. The last point's deviation
        // (6E-10) crosses 0 within the derivative's step, and the turn of the
        // difference of its absolute value alone had set the columns apart.
        {"model 18 on A, the pair settling fast", 1, 18, {0, 0.1127, 0.1986, 0, 0, 0}, 1 << 1, {0, 281.2, 1537, 1.016},
         {{0, 0.1127, 0.1986, 0, 0, 0}, {0.0849, 0.103562, 0.189462, 0.00728048, 0.00185734, 0},
          {0.1698, 0.101856, 0.187756, 0.00709594, 0.00374846, 0}, {0.2547, 0.10019, 0.18609, 0.0069179, 0.00559186, 0},
          {0.3396, 0.0985646, 0.184465, 0.00674613, 0.00738929, 0}, {0.4245, 0.0969774, 0.182877, 0.00658031, 0.00914226, 0}},
         {}, "no standard errors"},
        // A of order .673 runs out between the last two points: from a start
        // at which it runs out before the first, every run went down the
        // valley where it runs out before the second, along which S keeps
        // that point's deviation from c(A,0) for orders from .02 to .55, and
        // showed no standard errors (S 3.35E-07 against 9E-16 at the minimum
        // 1.0E-06 / .673); held a factor √10 above the start's order, k goes
        // where the data lead it, and from there both reach the minimum
        {"order fit on P, A runs out between the last points", 2, 20, {0, 0.05493, 0, 0, 0, 0}, 1 << 4, {0, 6.882e-7, 0.261, 0},
         {{0, 0.05493, 0, 0, 0, 0}, {458500, 0.0122841, 0, 0, 0.0426459, 0}, {916900, 0.00057864, 0, 0, 0.0543514, 0},
          {1375000, 6.00968e-09, 0, 0, 0.05493, 0}},
         {0, 1e-6, 0.673, 0}},
        // A of order .822 runs out between the second and third points: from
        // a start at which it runs out before the first, the runs went down
        // the valley where it runs out before the second, along which S
        // keeps that point's deviation from c(A,0) for every order up to
        // .78, and showed no standard errors at .03314562 / .2811175 (S
        // 4.1E-09); the minimum .02365531 / .8219698 (S 5.0E-10, standard
        // errors 2.17E-05 / 2.26E-03 by the exact slopes) lies past the
        // valley's edge on the other side of the start's order
        {"order fit on P, A runs out between the second and third points", 2, 20, {0, 6.446, 0, 0, 0, 0}, 1 << 4,
         {0, 0.06504, 0.606, 0},
         {{0, 6.446, 0, 0, 0, 0}, {144.4, 0.257142, 0, 0, 6.18874, 0}, {288.8, 9.49057e-06, 0, 0, 6.44594, 0},
          {433.1, 0, 0, 0, 6.44598, 0}, {577.5, 6.32846e-05, 0, 0, 6.44599, 0}},
         {0, 0.02366, 0.822, 0}},
        // A + B => C; A + C => P on A, from k2 seven times its minimum: the
        // runs took k2 to 1.6E+05, where C goes on at once (S 3.0E-05, no
        // standard errors); from k2 held on the start's side the fit reaches
        // the minimum 4.794E-04 / 1.707E-04, the data fitted to their digits
        {"model 7 on A, the data fitted to their digits", 1, 7, {0, 0.1523, 0.06533, 0, 0, 0}, 1 << 1, {0, 1.332e-4, 1.208e-3, 0},
         {{0, 0.1523, 0.06533, 0, 0, 0}, {7783, 0.123766, 0.0392149, 0.0236961, 0.00241898, 0},
          {15570, 0.105771, 0.0256068, 0.0329177, 0.00680545, 0}, {23350, 0.0932621, 0.0176891, 0.0362438, 0.0113971, 0},
          {31130, 0.0839823, 0.0127203, 0.0369017, 0.015708, 0}, {38920, 0.0767763, 0.00942673, 0.0362829, 0.0196204, 0},
          {46700, 0.0710087, 0.00715865, 0.0350515, 0.0231199, 0}, {54480, 0.0662683, 0.0055433, 0.0335417, 0.026245, 0},
          {62270, 0.0622896, 0.0043612, 0.0319272, 0.0290416, 0}, {70050, 0.0589051, 0.00347952, 0.0303061, 0.0315444, 0},
          {77830, 0.0559839, 0.00280884, 0.0287262, 0.0337949, 0}, {85620, 0.0534315, 0.00229004, 0.0272114, 0.0358285, 0},
          {93400, 0.0511861, 0.0018843, 0.0257775, 0.0376682, 0}, {101200, 0.0491874, 0.00156199, 0.0244234, 0.0393446, 0},
          {109000, 0.0474005, 0.001304, 0.0231525, 0.0408735, 0}},
         {0, 4.794e-4, 1.707e-4, 0}},
        // the integrator's noise of S, taken where the descent on the shown
        // values began (S far above the end), outweighed every move of its
        // last units: it stopped at 1075.001 / 35.8279, where 35.82789 is
        // lower by 2.4E-04 of S
        {"model 7 on A, the noise of S shrinking with it", 1, 7, {0, 0.01482, 0.04264, 0, 0, 0}, 1 << 1, {0, 1904, 16.85, 0},
         {{0, 0.01482, 0.04264, 0, 0, 0}, {0.04008, 0.00322174, 0.0311053, 0.0114711, 6.35842e-05, 0},
          {0.08016, 0.000879929, 0.028796, 0.013748, 9.60454e-05, 0}, {0.1202, 0.000253691, 0.0281799, 0.014354, 0.000106175, 0},
          {0.1603, 7.40803e-05, 0.0280033, 0.0145275, 0.000109201, 0}, {0.2004, 2.17239e-05, 0.0279518, 0.0145781, 0.000110093, 0},
          {0.2405, 6.37837e-06, 0.0279367, 0.0145929, 0.000110355, 0}, {0.2806, 1.87343e-06, 0.0279323, 0.0145973, 0.000110432, 0},
          {0.3206, 5.52001e-07, 0.027931, 0.0145985, 0.000110455, 0}},
         {0, 1075, 35.83, 0}, "fitted", 9},
        // the descent on the shown values followed differences of S of
        // 6E-16, the integrator's noise, more than 4,000 units of k2 along
        // the valley and ran out of evaluations (stopped short at the minimum)
        {"model 13 on A and C, a point excluded", 1, 13, {0, 1.856, 2.656, 0, 0, 0}, 1 << 1 | 1 << 3, {0, 0.00242, 0.01568, 0.4737},
         {{0, 1.856, 2.656, 0, 0, 0}, {17.89, 0.890148, 1.69025, 0.960648, 0.00536218, 0},
          {35.78, 0.526508, 1.32671, 1.32195, 0.00775481, 0}, {53.66, 0.341577, 1.1416, 1.50559, 0.00887401, 0},
          {71.55, 0.23305, 1.03278, 1.61354, 0.0093565, 0}, {89.44, 0.163858, 0.963715, 1.68241, 0.00987553, 0},
          {107.3, 0.117655, 0.917676, 1.72824, 0.0101655, 0}, {125.2, 0.0855079, 0.885715, 1.76018, 0.0103449, 0},
          {143.1, 0.0626667, 0.862784, 1.78265, 0.0104105, 0}, {161, 0.0464244, 0.846463, 1.79891, 0.0105423, 0},
          {178.9, 0.0344751, 0.834514, 1.81093, 0.0106241, 0}, {196.8, 0.0256553, 0.825682, 1.81964, 0.010728, 0}},
         {0, 0.01976, 0.003085, 0.525}, "fitted", 6},
        // two valleys: every run went down the one where A is gone at once
        // (k1 99999.99, no standard errors, S .037); the minimum lies at
        // 9.991E-07 / 2.108E-05 / 2.306E-06 on the start's side of k1
        {"model 13 on P, k1 ran off", 1, 13, {0, 5.216, 6.433, 0, 0, 0}, 1 << 4, {0, 8.57e-6, 2.74e-6, 3.372e-7},
         {{0, 5.216, 6.433, 0, 0, 0}, {213000, 2.03633, 3.25137, 0.650194, 2.53077, 0},
          {426000, 1.13337, 2.35238, 0.525058, 3.55296, 0}, {639100, 0.723887, 1.93833, 0.505357, 3.98807, 0},
          {852100, 0.488655, 1.70693, 0.500914, 4.22204, 0}, {1065000, 0.348461, 1.56168, 0.502071, 4.36745, 0},
          {1278000, 0.251379, 1.46689, 0.502499, 4.46132, 0}, {1491000, 0.184961, 1.40442, 0.505211, 4.52603, 0},
          {1704000, 0.136424, 1.35542, 0.504262, 4.56942, 0}, {1917000, 0.102866, 1.32255, 0.511015, 4.59898, 0}},
         {0, 1e-6, 2.103e-5, 2.301e-6}, "fitted", 6},
        // the first run stopped short at the minimum between the shown values,
        // S .009623929317; the run from the grid near it ended there as a
        // result on the shown values, S .00962392934, and was refused as
        // higher than where the first stopped
        {"enzyme on S and P, the complex formed at once", 1, 10, {0, 192.3, 2837, 0, 0, 0}, 1 << 2 | 1 << 4, {0, 9.604e-6, 0.006013, 0.04662},
         {{0, 192.3, 2837, 0, 0, 0}, {228.9, 186.422, 2720.19, 5.85535, 110.876, 0},
          {457.8, 186.669, 2608.4, 5.64598, 222.952, 0}, {686.7, 186.894, 2501.08, 5.43029, 330.524, 0},
          {915.7, 187.151, 2397.96, 5.23276, 433.835, 0}, {1145, 187.332, 2298.91, 4.96558, 533.142, 0},
          {1373, 187.528, 2204.35, 4.80127, 627.87, 0}, {1602, 187.717, 2113.16, 4.62971, 719.218, 0},
          {1831, 187.894, 2025.71, 4.4077, 806.912, 0}, {2060, 188.069, 1941.75, 4.25176, 891.005, 0}},
         {0, 1e-6, 0.001467, 0.08511}},
        // P alone, where the two steps can trade their speeds: every run went
        // down the basin where A + B => C is the slower, to 9.594634 /
        // .5600626 and k3 at its bound (S 4.956E-12); the minimum lies across
        // a ridge at 62.45217 / .09138746 / .01701551 (S 3.338E-18)
        {"model 13 on P, from k1 a ninth of its minimum", 1, 13, {0, 0.005795, 0.006911, 0, 0, 0}, 1 << 4,
         {0, 7.111, 0.4349, 0.01751},
         {{0, 0.005795, 0.006911, 0, 0, 0}, {0.4075, 0.00491771, 0.00603371, 0.000860399, 1.68966e-05, 0},
          {0.8149, 0.00425514, 0.00537114, 0.00147906, 6.07972e-05, 0}, {1.222, 0.00373747, 0.00485347, 0.00193346, 0.00012407, 0},
          {1.63, 0.0033209, 0.0044369, 0.00227244, 0.000201667, 0}, {2.037, 0.00298002, 0.00409602, 0.00252555, 0.000289428, 0},
          {2.445, 0.00269474, 0.00381074, 0.00271528, 0.000384971, 0}, {2.852, 0.00245368, 0.00356968, 0.00285562, 0.000485698, 0},
          {3.26, 0.00224643, 0.00336243, 0.00295811, 0.000590457, 0}},
         {0, 62.45, 0.09139, 0.01702}},
        // the same trade of speeds in A + B => C => P on P: every run took k1
        // to its upper bound (1E+05, k2 1.543826, S 2.587E-05); the minimum
        // lies at 1.687407 / 12.48395 (S 6.963E-08)
        {"model 9 on P, from k1 six times its minimum", 1, 9, {0, 0.4844, 1.26, 0, 0, 0}, 1 << 4, {0, 10.91, 1.311, 0},
         {{0, 0.4844, 1.26, 0, 0, 0}, {0.6388, 0.155079, 0.930845, 0.0230844, 0.306306, 0},
          {1.278, 0.0603403, 0.835968, 0.00784049, 0.416167, 0}, {1.916, 0.0250726, 0.800783, 0.0030156, 0.456411, 0},
          {2.555, 0.0107447, 0.786361, 0.00126416, 0.472395, 0}, {3.194, 0.00449317, 0.780258, 0.000586057, 0.479336, 0},
          {3.833, 0.00197462, 0.777581, 0.000422769, 0.482221, 0}, {4.471, 0.000860913, 0.776433, 7.51161e-05, 0.48356, 0},
          {5.11, 0.000343611, 0.776022, 0.000125827, 0.483896, 0}, {5.749, 0.000133333, 0.7758, 0, 0.484223, 0},
          {6.388, 0.000220406, 0.775725, 0, 0.484385, 0}},
         {0, 1.687, 12.49, 0}},
        // the complex settles long before the first point and then falls
        // slowly: the points fix k1/k2 far better than the rest, and the
        // unit columns differ by 7.311E-15 alone (their least eigenvalue,
        // mpmath 7.31104E-15). Their forward differences' truncation lies
        // along their common direction (2.4E-14, along the one in which they
        // differ least 9E-22): the fit ended at 113.6678 / 463.4125 /
        // 25.70913 with no standard errors, where the exact slopes give
        // 66.25 / 285.1 / .004136. Near there the residuals (1E-11) cross 0
        // within a derivative's step, and the changes of their absolute
        // values, which turn there, gave standard errors down to a millionth
        // of the exact slopes' (k1 1.5E-05 against 47.74 at 111.5457).
        {"enzyme on ES, settled before the points", 1, 10, {0, 0.00381, 0.1385, 0, 0, 0}, 1 << 3, {0, 41.71, 406.5, 3.926},
         {{0, 0.00381, 0.1385, 0, 0, 0}, {0.01738, 0.00369133, 0.138332, 0.000118673, 4.92702e-05, 0},
          {0.03476, 0.00369137, 0.138279, 0.000118629, 0.000102474, 0}, {0.05214, 0.00369141, 0.138226, 0.000118585, 0.000155658, 0},
          {0.06952, 0.00369146, 0.138173, 0.000118541, 0.000208822, 0}, {0.08689, 0.0036915, 0.13812, 0.000118497, 0.000261936, 0},
          {0.1043, 0.00369155, 0.138066, 0.000118453, 0.000315152, 0}, {0.1217, 0.00369159, 0.138013, 0.000118409, 0.000368318, 0}},
         {0, 174.3, 724.2, 25.8}, "fitted", 2},
        // A + B => C, A + C => P on A alone, A gone to 1E-18 by the last
        // point: the values after the feed span 4E-08 to 1E-18, S at the
        // minimum 8.5E-28. The fit ended there (2.921001E-04 / 8.762821E-03)
        // with no standard errors, though the exact slopes give 5.57E-08 and
        // 8.97E-05 (mpmath): the rounding of the point at the feed, which no
        // parameter moves, hid the columns. Without it the fit stopped at
        // 2.896034E-04 / 4.119254E-02 (S 1.8E-27): a fall of S within the
        // rounding of values of order one counted as none
        {"model 7 on A, gone to 1E-18", 1, 7, {0, 0.007866, 0.0236, 0, 0, 0}, 1 << 1, {0, 2.921e-5, 0.003736, 0},
         {{0, 0.007866, 0.0236, 0, 0, 0}, {1060000, 3.80651e-08, 0.0193347, 0.000664656, 0.00360065, 0},
          {2121000, 1.96955e-13, 0.0193347, 0.000664656, 0.00360067, 0}, {3181000, 1.03084e-18, 0.0193347, 0.000664656, 0.00360067, 0}},
         {0, 2.921e-4, 8.763e-3, 0}},
        // A + B <=> 2P on A and B, settled to the data's digits by the first
        // point: they fix k1/k2 and a least speed of the pair, no more. The
        // fit ended at 1.774004E-06 / 1.773996E-06 (S 6.0185E-20, mpmath;
        // every move of the shown digits by one unit lies higher) with no
        // standard errors, right: both ten times as large give 3.6828E-20,
        // a hundred or a million times the same: the fall is the first
        // point's last 1.5E-10 towards the balance, far below the data's
        // digits. No search finds a lower point there, yet that is no
        // minimum to end at with a result.
        {"A + B <=> 2P on A and B, settled by the first point", 1, 12, {0, 43.49, 51.1, 0, 0, 0}, 1 << 1 | 1 << 2,
         {0, 3.803e-7, 2.694e-6, 0},
         {{0, 43.49, 51.1, 0, 0, 0}, {76650, 27.8016, 35.4116, 0, 31.3767, 0}, {153300, 27.8016, 35.4116, 0, 31.3768, 0},
          {229900, 27.8016, 35.4116, 0, 31.3768, 0}},
         {}, "no standard errors"},
        // A + B <=> 2P on A alone, the same values at every point: the data
        // fix only k2/k1 (about 11.83). With that ratio held, S rises from
        // 7.297E-18 at 1.153845E-06 / 1.365018E-05 as both grow, but along
        // the valley's floor (k2 making S least for each k1) it falls on:
        // 9.6E-19 at k1 1.153845E-06, 2.0E-19 at 1.1937E-06, 6.0E-23 at
        // 1.4E-06, below 1E-30 from 1.88E-06 up to 1E-04. The data leave the
        // constants open along it, and the fit says so, with no standard
        // errors.
        {"A + B <=> 2P on A, settled before the first point", 1, 12, {0, 26.8, 44.36, 0, 0, 0}, 1 << 1,
         {0, 8.309e-7, 1.183e-4, 0},
         {{0, 26.8, 44.36, 0, 0, 0}, {41460, 22.4441, 40.0041, 0, 8.71185, 0}, {82920, 22.4441, 40.0041, 0, 8.71185, 0},
          {124400, 22.4441, 40.0041, 0, 8.71185, 0}, {165800, 22.4441, 40.0041, 0, 8.71185, 0},
          {207300, 22.4441, 40.0041, 0, 8.71185, 0}, {248800, 22.4441, 40.0041, 0, 8.71185, 0},
          {290200, 22.4441, 40.0041, 0, 8.71185, 0}, {331700, 22.4441, 40.0041, 0, 8.71185, 0},
          {373100, 22.4441, 40.0041, 0, 8.71185, 0}},
         {}, "no standard errors", 0, {}, {}, {}, {1.153845e-6, 1.1937e-6, 1.4e-6, 1.88e-6}},
        // A => C <=> P on C from k1 1E-05 times its minimum: the first run
        // went down the valley of fast C <=> P to k2's upper bound (S
        // 2.137E-11), and so did every run from the lowest starts of the
        // search, all of them near where it ended; from the lowest of the
        // start's own neighbourhood, or of the values the data suggest, the
        // fit reaches the minimum 0.6043711 / 18.14095 / 0.1129213 (S
        // 2.0521E-15)
        {"model 14 on C, from far below k1", 1, 14, {0, 0.001, 0, 0, 0, 0}, 1 << 3, {0, 5.887e-6, 602.9, 2.022e-5},
         {{0, 0.001, 0, 0, 0, 0}, {0.05212, 0.000969008, 0, 2.00225e-05, 1.09659e-05, 0},
          {0.1042, 0.000938981, 0, 2.72599e-05, 3.37769e-05, 0}, {0.1564, 0.000909824, 0, 2.95463e-05, 6.06165e-05, 0},
          {0.2085, 0.000881631, 0, 2.99975e-05, 8.8395e-05, 0}, {0.2606, 0.000854293, 0, 2.96634e-05, 0.000116018, 0},
          {0.3127, 0.000827844, 0, 2.91145e-05, 0.000143023, 0}, {0.3649, 0.000802126, 0, 2.85035e-05, 0.00016941, 0},
          {0.417, 0.000777254, 0, 2.78113e-05, 0.000194931, 0}, {0.4691, 0.000753201, 0, 2.71398e-05, 0.000219643, 0},
          {0.5212, 0.000729836, 0, 2.64954e-05, 0.000243651, 0}, {0.5734, 0.000707177, 0, 2.58836e-05, 0.000266926, 0}},
         {0, 0.6042, 18.13, 0.111}},
        // A <=> C => P on C, four points for three constants: S is least with
        // k2 on its lower bound (6.410430E-07 at .009008196 / 1E-07 /
        // .03777485; the test's search from the constants the points come
        // from stops beside it, at k2 1.13E-07, higher). A run from another
        // start ends at a minimum of its own, .01019915 / .05450936 /
        // 1.139475E-07, where S is 2.916040E-06: no result, four times as
        // high as where the first run stood at the bound
        {"model 15 on C, S least with k2 on its bound", 1, 15, {0, 0.186, 0, 0, 0, 0}, 1 << 3, {0, 0.001609, 3.148e-5, 0.01595},
         {{0, 0.186, 0, 0, 0, 0}, {14.75, 0.164265, 0, 0.0171535, 0.00462559, 0}, {29.5, 0.144361, 0, 0.0261515, 0.0158642, 0},
          {44.24, 0.126699, 0, 0.027978, 0.0296217, 0}, {58.99, 0.112807, 0, 0.0278705, 0.0451339, 0}},
         {}, "at a bound"},
        // A => C <=> P on C, from k2 and k3 200 and 2000 times their minimum:
        // every run took both up together, C and P settled at once, and S
        // fell along that valley to k2's bound (45.96612 / 2E+05 / 35271.88,
        // S 1.395E-07); the minimum 6.8849817 / 38.784630 / 6.5935329 (S
        // 1.189E-08, mpmath from the closed form) lies across a ridge of the
        // valley's floor a factor 25 below the start's k2
        {"model 14 on C, k2 and k3 far above their minimum", 1, 14, {0, 1.62, 0, 0, 0, 0}, 1 << 3,
         {0, 0.5003, 7861, 13400},
         {{0, 1.62, 0, 0, 0, 0}, {0.005661, 1.55815, 0, 0.0556507, 0.006219, 0}, {0.01132, 1.49855, 0, 0.0985609, 0.0228618, 0},
          {0.01698, 1.44138, 0, 0.131724, 0.0470079, 0}, {0.02264, 1.38616, 0, 0.157198, 0.0765351, 0},
          {0.0283, 1.33324, 0, 0.176916, 0.109849, 0}, {0.03396, 1.28218, 0, 0.192019, 0.145658, 0},
          {0.03963, 1.23319, 0, 0.20378, 0.183091, 0}, {0.04529, 1.18605, 0, 0.212626, 0.221254, 0},
          {0.05095, 1.14072, 0, 0.21954, 0.259773, 0}, {0.05661, 1.09711, 0, 0.224686, 0.298204, 0}},
         {0, 6.885, 38.78, 6.594}},
        // A <=> C => P on A, C and P, k2 and k3 at 1E-06: the valley runs
        // obliquely through the shown values, and one unit of 1.000000E-06's
        // last digit down is ten of the decade below. From the search's end
        // 1.6810006E-06 / 9.999993E-07 / 9.999995E-07 (S 3.38474E-12, mpmath
        // from the closed form) k1 rounded up, and k2 made up for it up to
        // the power of ten: the fit showed 1.681001E-06 / 1.000000E-06 /
        // 9.999995E-07 (S 3.41732E-12), where no move by one unit of the
        // decade below lowered S, but 1.681000E-06 / 9.999990E-07 /
        // 9.999997E-07 did to 3.40402E-12; k1 rounded down, the lowest shown
        // values lie at 1.681000E-06 / 9.999987E-07 / 9.999995E-07 (S 3.40057E-12)
        {"A <=> C => P on A, C and P, k2 at a power of ten", 1, 15, {0, 0.5354, 0, 0, 0, 0}, 1 << 1 | 1 << 3 | 1 << 4,
         {0, 1.721e-6, 6.24e-7, 5.283e-6},
         {{0, 0.5354, 0, 0, 0, 0}, {447500, 0.293997, 0, 0.186983, 0.0544196, 0}, {894900, 0.2003, 0, 0.192964, 0.142136, 0},
          {1342000, 0.150114, 0, 0.163154, 0.222132, 0}, {1790000, 0.116294, 0, 0.13117, 0.287936, 0},
          {2237000, 0.0911351, 0, 0.103976, 0.340289, 0}, {2685000, 0.0716265, 0, 0.0820104, 0.381763, 0},
          {3132000, 0.0563847, 0, 0.0646303, 0.414385, 0}, {3580000, 0.0443773, 0, 0.0508844, 0.440138, 0}},
         {0, 1.681e-6, 1e-6, 1e-6}},
        // A gone by the second point: S stays the same (0.0136850) for every
        // order from the bound up to 0.45, k making up for it; no bound is
        // where the data want the order, they do not fix it
        {"order fit on A and P, A gone by the second point", 2, 20, {0, 2.287, 0, 0, 0, 0}, 1 << 1 | 1 << 4,
         {0, 1.333e-4, 0.557, 0},
         {{0, 2.287, 0, 0, 0, 0}, {1202, 0.657297, 0, 0, 1.67828, 0}, {2405, 0, 0, 0, 2.30818, 0}, {3607, 0, 0, 0, 2.26489, 0},
          {4810, 0.0694408, 0, 0, 2.31948, 0}},
         {}, "no standard errors"},
        // a run from another start stopped at k3's bound no lower in S's
        // seventh digit than where the data leave the constants open
        {"enzyme on A and P, k3 from its bound", 1, 10, {0, 0.01948, 0.7666, 0, 0, 0}, 1 << 1 | 1 << 4, {0, 7.976e-6, 3563, 1e-7},
         {{0, 0.01948, 0.7666, 0, 0, 0}, {11870, 0.01874, 0.75171, 0.00123368, 0.0152954, 0},
          {23740, 0.0183174, 0.736164, 0.00175531, 0.0303366, 0}, {35610, 0.0184908, 0.721013, 0.000456332, 0.0439763, 0},
          {47480, 0.0181301, 0.70778, 0.00122992, 0.0593654, 0}, {59350, 0.0184657, 0.693285, 0.00151225, 0.0729819, 0},
          {71220, 0.0181482, 0.678408, 0.000940804, 0.0863505, 0}, {83080, 0.0188671, 0.666534, 0.00177138, 0.100937, 0},
          {94950, 0.0183873, 0.651889, 0.00139461, 0.113433, 0}, {106800, 0.018101, 0.640019, 0.00114659, 0.126812, 0},
          {118700, 0.0194788, 0.626232, 0.000178265, 0.139731, 0}},
         {}, "no standard errors"},
        // found by the fit property: A <=> C => P on P, three points past the
        // start for three constants. The fit stood at k2 9.6E-07, within a
        // decade of its lower bound, and said that k2 had ended at its bound.
        // Moved there alone k2 raises S from 2.8E-14 to 2.8E-05: the data see
        // it off its bound. With k1 and k3 following, S is 2.774547E-14 at
        // k2 1.0E-06 as on the bound (the reference's standard errors are
        // tens of thousands of times the constants): the data leave k2 open
        // along that valley, they do not want the bound
        {"model 15 on P, three points for three constants", 1, 15, {0, 0.8698, 0, 0, 0, 0}, 1 << 4,
         {0, 7.14e-7, 1.051e-6, 3.298e-7},
         {{0, 0.8698, 0, 0, 0, 0}, {111000, 0.711973, 0, 0.148947, 0.00888016, 0},
          {222000, 0.596145, 0, 0.242624, 0.0310304, 0}, {333000, 0.509736, 0, 0.298705, 0.0613587, 0}},
         {}, "no standard errors"},
        // found by the fit property: the enzyme reaction on P, where the fit
        // stands with k2 two units of its seventh digit above its lower
        // bound. With k1 and k3 following, S is the same to ten digits for
        // any k2 up to 1E-05, and 2E-08 of itself higher at 1E-03: the data
        // set k2 an upper limit, they do not want its bound. The Jacobian
        // there sees nothing of k2 and cannot tell which: S a decade further
        // on decides it
        {"enzyme on P, S level from k2's bound up", 1, 10, {0, 0.4481, 0.9945, 0, 0, 0}, 1 << 4, {0, 19500, 45410, 8389},
         {{0, 0.4481, 0.9945, 0, 0, 0},
          {3.926e-06, 0.431784, 0.977807, 0.0163922, 0.000363568, 0},
          {7.852e-06, 0.417448, 0.962576, 0.0306436, 0.00128111, 0},
          {1.178e-05, 0.404915, 0.94861, 0.0432043, 0.00272398, 0},
          {1.57e-05, 0.393971, 0.935776, 0.0541075, 0.00460081, 0},
          {1.963e-05, 0.384389, 0.92386, 0.0636658, 0.00695451, 0},
          {2.356e-05, 0.376011, 0.912848, 0.0721039, 0.00956928, 0},
          {2.748e-05, 0.368754, 0.902509, 0.079347, 0.0125582, 0},
          {3.141e-05, 0.362276, 0.892886, 0.0858051, 0.0158059, 0}},
         {}, "no standard errors"},
        // found by the fit property: A => B => C on A, which k2 does not
        // touch (S the same for any k2 from its bound up). The fit went down
        // to k1 4.066 from far above and stood with k2 on its lower bound,
        // where S is as level a decade further on: the data leave k2 open,
        // they do not hold it at the bound
        {"model 9 on A, k2 without effect", 1, 9, {0, 16.58, 4.974, 0, 0, 0}, 1 << 1, {0, 1e5, 0.04194, 0},
         {{0, 16.58, 4.974, 0, 0, 0},
          {0.01232, 13.9824, 2.32877, 2.20316, 0.332056, 0},
          {0.02464, 12.8045, 1.25217, 2.76506, 0.98455, 0},
          {0.03696, 12.2123, 0.637955, 2.60081, 1.66709, 0},
          {0.04929, 11.9263, 0.339932, 2.31775, 2.31504, 0},
          {0.06161, 11.8217, 0.240399, 2.04503, 2.79754, 0},
          {0.07393, 11.6966, 0.131208, 1.54218, 3.17191, 0},
          {0.08625, 11.6709, 0.115139, 1.31248, 3.64288, 0},
          {0.09857, 11.683, 0.0524959, 1.04175, 3.8818, 0},
          {0.1109, 11.6394, 0, 0.844487, 4.13012, 0},
          {0.1232, 11.5903, 0, 0.647962, 4.32839, 0},
          {0.1355, 11.5453, 0.035145, 0.578547, 4.46825, 0}},
         {}, "no standard errors"},
        // found by the fit property: A => B => C on B alone from k1 on its
        // bound. With k1 following (0.09730978), S is 8.0327222866E-07 at k2
        // 1E-07, 1E-06 and 1E-05 alike, to twelve digits: the data leave k2
        // open from its bound up, they do not hold it there. The floors the
        // fit reached differ by the others' last shown digits alone
        {"model 9 on B, k2 level from its bound up", 1, 9, {0, 233.4, 591.8, 0, 0, 0}, 1 << 2, {0, 1e-7, 35.43, 0},
         {{0, 233.4, 591.8, 0, 0, 0}, {0.01291, 120.368, 478.768, 16.3059, 96.7267, 0},
          {0.02583, 68.374, 426.774, 8.08441, 156.941, 0}, {0.03874, 40.7672, 399.167, 4.43052, 188.203, 0},
          {0.05165, 24.9587, 383.359, 2.57992, 205.862, 0}, {0.06457, 15.5131, 373.913, 1.55545, 216.332, 0},
          {0.07748, 9.73641, 368.137, 0.957858, 222.706, 0}},
         {}, "no standard errors"},
    };
    for (const Row& row : testing_support::rowsOfThisPart(rows)) {
        SCOPED_TRACE(row.what);
        FitCase c = tableCase(row.mode, row.model, row.c0, row.ticked, row.start, row.points, row.excluded);
        c.fixed = row.fixed;
        // the data fix only the constants' ratio: S falls along the valley's
        // floor, by far more than its rounding, with no minimum on the way
        long double before = 0;
        for (std::size_t i = 0; i < row.floorFalls.size(); ++i) {
            const long double after = floorOfTheRatioValley(FitReference(c), c.start, row.floorFalls[i]);
            if (i > 0) {
                EXPECT_LT(double(after), double(before / 4)) << "k1 " << row.floorFalls[i - 1] << " to " << row.floorFalls[i];
            }
            before = after;
        }
        const FitResult r = fitFrom(c, c.start);
        EXPECT_EQ(outcomeName(r.run.outcome), std::string(row.ends)) << r.p[1] << ' ' << r.p[2] << ' ' << r.p[3];
        if (r.run.outcome != FitOutcome::Fitted) {
            // no lower point than where it ended, and the data do not tell the parameters apart there
            EXPECT_EQ("", testing_support::NoResultFaults(c, c.start, r.p, false));
        }
        if (r.run.outcome == FitOutcome::NoStdErrors) {
            const FitReference ref(c);
            const long double S = ref.objective(r.p), startS = ref.objective(c.start);
            if (row.valley != FitVector{}) {
                // along the valley the data cannot tell the parameters apart: a
                // factor 10 or 100 changes S by less than 1e-8 of itself, while
                // one standard error would let it rise by S/(m - n)
                for (const double f : {10.0, 100.0}) {
                    FitVector q = r.p;
                    for (std::size_t j = 1; j <= 3; ++j) q[j] *= std::pow(f, row.valley[j]);
                    EXPECT_LT(double(std::fabs(ref.objective(q) - S)), double(1e-8L * S)) << "factor " << f;
                }
            } else if (row.truth != FitVector{}) {
                // it went down to where S is least, and there only the sum of the
                // constants counts: split alike, it fits as well
                EXPECT_LT(double(S), double(1e-12L * startS));
                const FitVector split{0, (r.p[1] + r.p[2]) / 2, (r.p[1] + r.p[2]) / 2, 0};
                EXPECT_LT(double(ref.objective(split)), double(1e-12L * startS));
            }
            const std::string text = vel::FitFailureText(c.ws, r.run, std::nullopt, '.');
            EXPECT_NE(std::string::npos, text.find("Die Messwerte legen die Parameter nicht fest")) << text;
        }
        if (r.run.outcome == FitOutcome::Fitted) {
            EXPECT_EQ("", resultFaultsOf(c, r));
            if (row.truth != FitVector{}) ExpectAtTheSearchedMinimum(c, r.p, row.truth);
            for (std::size_t j = 1; j <= 3; ++j) {
                if (row.errors[j] != nullptr) {
                    EXPECT_EQ(std::string(row.errors[j]), vel::StdDevText(r.se[j], '.')) << "parameter " << j << ": " << r.se[j];
                }
            }
        }
    }
}

// Model 18 on A, B and P, on data that want k2 below its lower bound: S
// falls all the way as k2 goes down the five decades from where the
// iteration leaves it, while k1 and k3 follow a narrow valley that bends a
// little within every step. The search went down it a few per cent of k2 a
// step, over 2,000 evaluations, and a fit with fewer left to its search
// said that it stopped short of the minimum ("vor dem Minimum angehalten")
// where S still fell towards the bound. With any share of evaluations the
// fit ends at the bound and says so.
TEST(FitRobustness, AParameterWhoseSFallsAllTheWayToItsBoundEndsThereWithAnySearchBudget) {
    const FitCase c = tableCase(1, 18, {0, 83.86, 177.7, 0, 0, 0}, 1 << 1 | 1 << 2 | 1 << 4, {0, 1.272e-6, 0.02457, 0.01334},
                                {{0, 83.86, 177.7, 0, 0, 0},
                                 {7932, 6.40607, 100.245, 0.246959, 77.2098, 0},
                                 {15860, 0.818365, 94.6591, 0.0306275, 83.0117, 0},
                                 {23800, 0.110554, 93.9487, 0.00458369, 83.7458, 0}});
    for (const int perParameter : {100, 200}) {
        SCOPED_TRACE(perParameter);
        vel::FitSettings settings = vel::FitSettings::forMode(1, c.fixed);
        settings.searchEvaluationsPerParameter = perParameter;
        const FitResult r = fitFrom(c, c.start, settings);
        ASSERT_EQ(outcomeName(r.run.outcome), std::string("at a bound")) << r.p[1] << ' ' << r.p[2] << ' ' << r.p[3];
        EXPECT_EQ(vel::kParAtLower, r.run.state[2]);
        EXPECT_EQ("", testing_support::NoResultFaults(c, c.start, r.p, false));
        const std::string text = vel::FitFailureText(c.ws, r.run, std::nullopt, '.');
        EXPECT_NE(std::string::npos, text.find(reasonOf(FitOutcome::AtBound))) << text;
    }
}

// Model 10 on A alone, scattered by 2 per cent of c(A,0): k2 and k3 run off
// together along a valley the data leave open, and at every point of it S
// is the same to far below its seventh digit with k1 on its lower bound and a
// decade above it (with k2 = k3 = 3000 the bound is lower by 8.8E-11). Where
// the fit stood, the others down to the floor, the two floors lay at
// different places of the open valley, and S came out lower a decade above
// the bound by more than its rounding yet not in its seventh digit: that is
// the floors' own noise, not the data. The data set only an upper limit to
// k1: no standard errors, k1 not held at its bound.
TEST(FitRobustness, AParameterWhoseSIsLevelFromItsBoundToItsSeventhDigitIsLeftOpen) {
    const FitCase c = tableCase(1, 10, {0, 0.07217, 4.52, 0, 0, 0}, 1 << 1, {0, 0.1487, 7.315, 20.61},
                                {{0, 0.07217, 4.52, 0, 0, 0},
                                 {0.9639, 0.154295, 4.71761, 0.0505237, 0, 0},
                                 {1.928, 0.167969, 4.76881, 0, 0, 0},
                                 {2.892, 0, 5.09722, 1.07614, 0, 0},
                                 {3.855, 0.258373, 4.30587, 0, 0.0983336, 0},
                                 {4.819, 0.548171, 4.26958, 0, 0.183115, 0},
                                 {5.783, 0.204275, 4.20795, 0, 0.262901, 0}});
    const FitResult r = fitFrom(c, c.start);
    ASSERT_EQ(outcomeName(r.run.outcome), std::string("no standard errors")) << r.p[1] << ' ' << r.p[2] << ' ' << r.p[3];
    EXPECT_NE(vel::kParAtLower, r.run.state[1]);
    const double bound = vel::FitSettings::forMode(1, c.fixed).lower[1];
    // along the valley, from where the fit stood out to far along it
    const FitReference ref(c);
    for (const auto& [k2, k3] : {std::pair{r.p[2], r.p[3]}, {345.8, 345.8}, {3000.0, 3000.0}}) {
        const long double on = ref.objective({0, bound, k2, k3}), further = ref.objective({0, 10 * bound, k2, k3});
        EXPECT_LT(double(std::fabs(further - on)), 1e-7 * double(on)) << k2 << ' ' << k3;
    }
    EXPECT_EQ("", testing_support::NoResultFaults(c, c.start, r.p, false));
    const std::string text = vel::FitFailureText(c.ws, r.run, std::nullopt, '.');
    EXPECT_NE(std::string::npos, text.find(reasonOf(FitOutcome::NoStdErrors))) << text;
}

// The walk along a level floor that ran out of evaluations left the fit at
// shown values it had not compared with their neighbours: along the flat
// valley of model 13's k2 and k3 it showed 10000.03 / 20.18392 / 777.1405,
// where 20.18393 lowers S by 6.6E-07 of it. With any share of evaluations
// the fit shows the shown values nearest S's minimum, or says that it
// stopped short of it; with 70 per cent of the window's share it reaches
// them: each move of the descent goes on along its way while S falls (a
// descent a unit at a time used 1,064 evaluations there and stopped short).
TEST(FitRobustness, AFitAlongAFlatValleyShowsItsShownMinimumOrNoneWithAnySearchBudget) {
    const ShownMinimumRow row = midwayRow();
    const FitCase c = tableCase(row.mode, row.model, row.c0, row.ticked, row.start, row.points);
    const struct {
        int perParameter;
        bool reaches;
    } budgets[] = {{150, false}, {240, false}, {250, false}, {350, true}};
    for (const auto& budget : budgets) {
        SCOPED_TRACE(budget.perParameter);
        vel::FitSettings settings = vel::FitSettings::forMode(1, c.fixed);
        settings.searchEvaluationsPerParameter = budget.perParameter;
        const FitResult r = fitFrom(c, c.start, settings);
        if (r.run.outcome == FitOutcome::Fitted) {
            EXPECT_EQ("", resultFaultsOf(c, r, 3));
        } else {
            EXPECT_FALSE(budget.reaches) << r.run.searchEvaluations << " evaluations";
            EXPECT_EQ(outcomeName(r.run.outcome), std::string("stopped short")) << r.p[1] << ' ' << r.p[2] << ' ' << r.p[3];
        }
    }
}

/** The draws of a sweep, the wrong fits among them and the evaluations of
 *  S the fits took, in the iteration and in the search after it
 *  (VELORAN_PROP_TALLY). */
struct FitTally {
    long draws = 0, wrong = 0, evaluations = 0, searchEvaluations = 0;
    static bool On() { return std::getenv("VELORAN_PROP_TALLY") != nullptr; }
    ~FitTally() {
        if (!On()) return;
        const double per = 1.0 / static_cast<double>(std::max(1L, draws));
        std::fprintf(stderr, "fit tally: %ld wrong of %ld draws; evaluations per fit %.1f (%.1f after the iteration)\n", wrong,
                     draws, per * static_cast<double>(evaluations + searchEvaluations), per * static_cast<double>(searchEvaluations));
    }
};

// A + B => C; A + C => P on C, started with k1 far above its minimum: the
// first reaction ends before the first point, the model no longer depends
// on k1, and its column of the Jacobian is the integrator's noise. The fit
// stood there (S 3.47 against 2.3E-05 at the minimum) and showed standard
// errors a million times k1 (1.3E+11), a number without meaning. A column
// no larger than its own error gives no standard errors, and the fit goes
// on to a minimum from a slower reaction. The data have two (k1 .07554 /
// k2 2.429, S 2.277E-05, and .01694 / .9085, S 2.539E-05); from a start
// 3E+05 times above k1, on a plateau where S depends on k1 not at all,
// which one the runs reach is the integrator's noise: either counts.
TEST(FitRobustness, AColumnOfIntegrationNoiseGivesNoStandardErrors) {
    const FitCase c = tableCase(1, 7, {0, 2.002, 1.337, 0, 0, 0}, 1 << 3, {0, 24310, 0.005714, 0},
                                {{0, 2.002, 1.337, 0, 0, 0},
                                 {8.457, 0.669637, 0.656604, 0.0212051, 0.655004, 0},
                                 {16.91, 0.333175, 0.496881, 0.0133142, 0.823417, 0},
                                 {25.37, 0.189709, 0.421602, 0.0140001, 0.899977, 0},
                                 {33.83, 0.112167, 0.387723, 0.0159054, 0.937748, 0},
                                 {42.28, 0.0719627, 0.368797, 0.0102178, 0.958711, 0},
                                 {50.74, 0.0464922, 0.349886, 0.0119197, 0.973031, 0},
                                 {59.2, 0.0268795, 0.343801, 0.0106889, 0.977794, 0},
                                 {67.65, 0.0168987, 0.337011, 0.00973806, 0.985276, 0}});
    const FitResult r = fitFrom(c, c.start);
    ASSERT_EQ(outcomeName(r.run.outcome), std::string("fitted")) << r.p[1] << ' ' << r.p[2];
    EXPECT_EQ("", resultFaultsOf(c, r));
    const FitReference ref(c);
    const long double S = ref.objective(r.p);
    const long double lower = ref.objective(testing_support::SearchedMinimum(c, {0, 0.07255, 2.177, 0}));
    const long double higher = ref.objective(testing_support::SearchedMinimum(c, {0, 0.01694, 0.9085, 0}));
    ASSERT_LT(double(lower), double(higher * (1 - 1e-2L)));
    EXPECT_TRUE(std::fabs(double(S / lower - 1)) <= 1e-3 || std::fabs(double(S / higher - 1)) <= 1e-3)
        << double(S) << " at " << r.p[1] << ' ' << r.p[2] << ", the minima's " << double(lower) << ' ' << double(higher);
}

// Where the course hardly depends on a constant (its column changes the
// values over the derivative's step by less than the integrator's error),
// the differences are that error, smooth in the constant: standard errors
// a factor 3 to 1500 off the exact column's were shown (model 15's k2 22
// against 32487, model 13's k1 1.1E+11 where the fit stood far from its
// minimum). From the start, or from the one a failed fit names, a result
// shows the exact column's standard errors, and a fit without one has no
// lower point than where it stopped.
TEST(FitRobustness, AColumnWithinTheModelsDigitsGivesNoMeaninglessStandardErrors) {
    struct Row {
        const char* what;
        int mode, model;
        std::array<double, 6> c0;
        int ticked;
        FitVector start;
        std::vector<std::array<double, 6>> points;
        bool apart = true; // false: by the model's equations the data fix one combination of the parameters alone
    };
    const std::vector<Row> rows{
        {"model 18 on D", 1, 18, {0, 0.9887, 0.5593, 0, 0, 0}, 1 << 4, {0, 11.74, 0.03861, 2.845e-07},
         {{0, 0.9887, 0.5593, 0, 0, 0},
          {401.5, 0.853569, 0.424838, 0.0122066, 0.120858, 0},
          {803.1, 0.765295, 0.335546, 0.00444872, 0.214853, 0},
          {1205, 0.701299, 0.270018, 0.00494843, 0.28225, 0}}},
        {"model 15 on D", 1, 15, {0, 60.74, 0, 0, 0, 0}, 1 << 4, {0, 0.01092, 0.0004299, 0.1068},
         {{0, 60.74, 0, 0, 0, 0},
          {12.74, 56.8302, 0, 2.95613, 1.41538, 0},
          {25.49, 54.2224, 0, 5.01881, 3.08568, 0},
          {38.23, 50.3179, 0, 4.79463, 4.68378, 0},
          {50.97, 47.0888, 0, 6.68315, 8.08178, 0},
          {63.72, 44.4679, 0, 6.27248, 10.6331, 0},
          {76.46, 42.2426, 0, 6.00975, 12.2974, 0},
          {89.2, 38.8551, 0, 5.75848, 15.0405, 0}}},
        {"model 13 on A and C", 1, 13, {0, 246.4, 371.3, 0, 0, 0}, 1 << 1 | 1 << 3, {0, 31290, 7.393e-07, 0.03492},
         {{0, 246.4, 371.3, 0, 0, 0},
          {0.0001816, 156.523, 281.424, 54.3551, 35.5219, 0},
          {0.0003632, 109.059, 233.959, 50.1431, 87.1981, 0},
          {0.0005447, 80.0965, 204.997, 37.7254, 128.577, 0}}},
        // A of order n below 1 is used up where (1 - n) k t c(A,0)^(n-1)
        // reaches 1: every k and n up to .6 that meet the second point use it
        // up by the third, so that they move that point's values alone, their
        // columns parallel but for the rounding of the exact course (the
        // order's part outside k's span 7E-15 against values of 94); the
        // start the message named gave the order a standard error of 7.1E-3.
        // The minimum lies past .6: at 2650.936 / .6179662 A outlasts the
        // third point by 3.3E-05 of the time, and S is 2.991E-06 against
        // 3.051E-06 along that valley; there both points' values tell the
        // parameters apart (by the exact slopes standard errors 20.97 and
        // 2.110E-03, the least eigenvalue of the unit-scaled JᵀJ 1.3E-03)
        {"order fit of A and P, A used up", 2, 20, {0, 94.23, 0, 0, 0, 0}, 1 << 1 | 1 << 4, {0, 32900, 0.402, 0},
         {{0, 94.23, 0, 0, 0, 0},
          {0.002787, 15.5894, 0, 0, 78.6405, 0},
          {0.005574, 0.000150584, 0, 0, 94.2299, 0},
          {0.00836, 0.000730217, 0, 0, 94.2296, 0},
          {0.01115, 0.000261182, 0, 0, 94.2303, 0},
          {0.01393, 0.000736302, 0, 0, 94.23, 0},
          {0.01672, 0, 0, 0, 94.2297, 0},
          {0.01951, 0.000405331, 0, 0, 94.2303, 0},
          {0.02229, 0.000106117, 0, 0, 94.2296, 0},
          {0.02508, 0, 0, 0, 94.23, 0},
          {0.02787, 0, 0, 0, 94.23, 0}}},
        // A => P, A => Q on A alone: c(A,0) e^-(k1 + k2) t fixes only the sum,
        // the columns differ by rounding where k2 is small; they showed
        // standard errors of both
        {"model 11 on A", 1, 11, {0, 28.93, 0, 0, 0, 0}, 1 << 1, {0, 305.3, 0.009651, 0},
         {{0, 28.93, 0, 0, 0, 0},
          {0.0007148, 25.6918, 0, 0, 1.61927, 1.61886},
          {0.00143, 22.8142, 0, 0, 3.05818, 3.05763},
          {0.002144, 20.2628, 0, 0, 4.33408, 4.3324},
          {0.002859, 17.9944, 0, 0, 5.46841, 5.46677},
          {0.003574, 15.9793, 0, 0, 6.47552, 6.47371},
          {0.004289, 14.19, 0, 0, 7.37084, 7.36877},
          {0.005003, 12.604, 0, 0, 8.16419, 8.1629},
          {0.005718, 11.1927, 0, 0, 8.86986, 8.86731},
          {0.006433, 9.93942, 0, 0, 9.49694, 9.49418},
          {0.007148, 8.82648, 0, 0, 10.0537, 10.0498},
          {0.007863, 7.8386, 0, 0, 10.548, 10.5451},
          {0.008577, 6.96157, 0, 0, 10.9854, 10.983},
          {0.009292, 6.18242, 0, 0, 11.3752, 11.3728},
          {0.01001, 5.48757, 0, 0, 11.7231, 11.7194}},
         false},
    };
    for (const Row& row : testing_support::rowsOfThisPart(rows)) {
        SCOPED_TRACE(row.what);
        const FitCase c = tableCase(row.mode, row.model, row.c0, row.ticked, row.start, row.points);
        FitResult r = fitFrom(c, c.start);
        if (r.run.outcome != FitOutcome::Fitted) {
            vel::Workspace ws = c.ws;
            vel::KineticFitProblem problem(ws, c.species);
            const auto better = vel::SuggestFitStart(c.n, c.start, problem, vel::FitSettings::forMode(row.mode, c.fixed));
            if (!better) {
                // no start it names: then no point lies lower than where it stopped
                EXPECT_EQ("", testing_support::NoResultFaults(c, c.start, r.p, false));
                continue;
            }
            r = fitFrom(c, *better);
        }
        if (r.run.outcome == FitOutcome::Fitted) {
            EXPECT_EQ("", resultFaultsOf(c, r));
            EXPECT_TRUE(row.apart) << "standard errors " << r.se[1] << ' ' << r.se[2] << " of " << r.p[1] << ' ' << r.p[2];
        }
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
    // With VELORAN_PROP_TALLY set a sweep goes on past a wrong fit: each is
    // printed with the index of its draw, and their count as the run ends.
    static FitTally tally;
    const long draw = ++tally.draws;
    tally.evaluations += r.run.evaluations;
    tally.searchEvaluations += r.run.searchEvaluations;
    if (FitTally::On() && r.run.outcome != FitOutcome::Fitted) {
        const bool stopped = r.run.outcome == FitOutcome::StoppedShort || r.run.outcome == FitOutcome::AtBound;
        std::fprintf(stderr, "draw %ld: %s (model %d)\n%s", draw, outcomeName(r.run.outcome), c.ws.ModelNr,
                     stopped ? (c.describe() + "\n").c_str() : "");
    }
    const auto fail = [&](const std::string& what) {
        if (!FitTally::On()) RC_FAIL(what);
        ++tally.wrong;
        std::fprintf(stderr, "wrong fit, draw %ld (%s, %d Jacobians, %d + %d evaluations): %s\n", draw,
                     outcomeName(r.run.outcome), r.run.jacobians, r.run.evaluations, r.run.searchEvaluations,
                     what.c_str());
    };
    if (r.run.outcome == FitOutcome::Fitted) {
        RC_ASSERT(r.fehler == 0);
        const std::string faults = resultFaultsOf(c, r, 3);
        if (!faults.empty()) fail(faults + c.describe());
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
    if (text.find(reasonOf(r.run.outcome)) == std::string::npos) return fail("no reason in: " + text);
    const std::string missed = testing_support::NoResultFaults(c, start, r.p, better.has_value());
    if (!missed.empty()) return fail(std::string(outcomeName(r.run.outcome)) + ": " + missed + c.describe());
    if (!better) return;
    // the start the message names leads to a result
    FitResult again = fitFrom(c, *better);
    if (again.run.outcome != FitOutcome::Fitted)
        return fail(std::string("the suggested start ends as ") + outcomeName(again.run.outcome) + "\n" + c.describe());
    const std::string faults = resultFaultsOf(c, again, 3);
    if (!faults.empty()) fail("from the suggested start: " + faults + c.describe());
});

} // namespace
