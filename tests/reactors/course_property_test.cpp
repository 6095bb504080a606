// Properties of the concentration-time window's computations over every
// input its boxes accept: each value of the value table (every row, every
// species, concentrations and rates) and each concentration the single-point
// calculator gives between the rows, against the exact course computed in
// the test (exact_course.h), never against the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <limits>
#include <vector>

#include "engine/conc_at_time.h"
#include "engine/time_course.h"
#include "engine/exact_course.h"
#include "engine/property_draws.h"
#include "platform/numtext.h"
#include "reactors/time_diagram.h"

namespace {

using engine_test::KineticsDraw;
using engine_test::LongSpecies;

bool shown(const vel::Workspace& ws, std::size_t slot) {
    return ws.SpeziesMaske.size() >= slot && ws.SpeziesMaske[slot - 1] == '1';
}

/** The concentrations of c against the exact ones, asking the quadruple
 *  reference where the long double one cannot tell, and model 7's closed
 *  form where neither keeps A's digits; returns the reference judged by. */
template <typename Got>
LongSpecies checkState(engine_test::ExactCourse& exact, const LongSpecies& y, long double t, const vel::Workspace& ws, Got got,
                const std::string& where) {
    LongSpecies e = y;
    bool rechecked = false, closed = false;
    for (std::size_t s = 1; s <= 5; ++s) {
        if (!shown(ws, s)) continue;
        auto right = engine_test::seventhDigit(e[s], got(s));
        if (!right && !rechecked && exact.CanRecheck() && std::fabs(got(s) - e[s]) <= 2 * exact.Slack()) {
            e = exact.Recheck(t);
            rechecked = true;
            right = engine_test::seventhDigit(e[s], got(s));
        }
        if (!right && !closed) {
            closed = true;
            if (const auto c = exact.Closed(t)) {
                e = *c;
                right = engine_test::seventhDigit(e[s], got(s));
            }
        }
        if (!right) RC_FAIL(where + " slot " + std::to_string(s) + ": " + right.message());
    }
    return e;
}

// Each row of the value table: the time, the concentrations and the rates of
// every species of the model; and the single-point calculator between and on
// the rows.
VELORAN_PROP(CourseProperty, EveryValueOfTheTableAndOfTheCalculatorHasItsDigits, 120, [] {
    const KineticsDraw d = *engine_test::drawKinetics();
    const double tMax = *engine_test::drawTime(1e-30, 3.4e38);
    const std::vector<double> between = *rc::gen::container<std::vector<double>>(3, testing_support::uniform(0, 1));
    RC_LOG() << d.Text() << ", t(max) " << std::setprecision(17) << tMax << "\n";
    RC_TAG(d.model);

    vel::Workspace ws;
    d.Into(ws);
    ws.tMax = tMax;
    ws.AnzIntervalle = 200;
    bool reset = false;
    const std::string refused = vel::CheckDrawInputs(ws, {shown(ws, 2), ws.ParMaske[1] == '1', ws.ParMaske[2] == '1'}, reset);
    if (!refused.empty()) {
        // the one refusal of these inputs: model 10's Michaelis constant
        // (k2 + k3) / k1, which the window shows, beyond the Single range
        const long double km = (static_cast<long double>(d.k[2]) + d.k[3]) / d.k[1];
        if (d.model == 10 && km > std::numeric_limits<float>::max() &&
            refused.find("Michaelis-Konstante") != std::string::npos) {
            RC_TAG("refused: KM beyond the Single range");
            return;
        }
        RC_FAIL("refused: " + refused);
    }

    int16_t err = 99;
    vel::CalcZeitverlauf(ws, d.model, tMax, err);
    if (err != 0) {
        // refused: only where a concentration or a rate of the table (a
        // Single) lies beyond the Single range at some row of the exact course
        std::array<bool, 6> mask{};
        for (std::size_t s = 1; s <= 5; ++s) mask[s] = shown(ws, s);
        if (engine_test::BeyondSingleOnRows(d.model, d.k, d.c0, d.order, tMax, mask)) {
            RC_TAG("refused: a value beyond the Single range");
            return;
        }
        RC_FAIL("refused, although every value fits a Single");
    }
    RC_ASSERT(ws.AnzIntervalle == 200);

    // the table's rows and the calculator's times, in order
    struct Ask {
        double t;
        int row;  // -1: the calculator
    };
    std::vector<Ask> asks;
    for (int i = 0; i <= 200; ++i) asks.push_back({ws.tSim[static_cast<std::size_t>(i)], i});
    for (double f : between) asks.push_back({f * tMax, -1});
    std::stable_sort(asks.begin(), asks.end(), [](const Ask& a, const Ask& b) { return a.t < b.t; });

    engine_test::ExactCourse exact(d.model, d.k, d.c0, d.order, asks.back().t);
    const std::array<const std::vector<double>*, 6> conc{nullptr, &ws.cSimA, &ws.cSimB, &ws.cSimC, &ws.cSimP, &ws.cSimQ};
    const std::array<const std::vector<float>*, 6> rate{nullptr, &ws.rSimA, &ws.rSimB, &ws.rSimC, &ws.rSimP, &ws.rSimQ};
    for (const Ask& a : asks) {
        const LongSpecies y = exact.At(a.t);
        if (a.row >= 0) {
            const auto i = static_cast<std::size_t>(a.row);
            RC_ASSERT(std::fabs(ws.tSim[i] - a.row * (tMax / 200)) <= 1e-12 * tMax);
            const LongSpecies e =
                checkState(exact, y, a.t, ws, [&](std::size_t s) { return (*conc[s])[i]; }, "row " + std::to_string(a.row));
            std::array<bool, 6> mask{};
            for (std::size_t s = 1; s <= 5; ++s) mask[s] = shown(ws, s);
            if (auto right = exact.RatesRight(a.t, e, mask, [&](std::size_t s) { return (*rate[s])[i]; }); !right)
                RC_FAIL("rate, row " + std::to_string(a.row) + ": " + right.message());
        } else {
            vel::SpeciesArray c{};
            int16_t cErr = 99;
            vel::CalcConcAtTime(ws, d.model, a.t, c, cErr);
            RC_ASSERT(cErr == 0);
            checkState(exact, y, a.t, ws, [&](std::size_t s) { return c[s]; }, "calculator at " + std::to_string(a.t));
        }
    }
});

} // namespace

// A feed at the top of its box (3.4E+38, the largest Single): the course is
// drawn, its axis ending at that feed instead of a margin above it that no
// Single holds, and a concentration that is that feed, reached through
// roundings a Double's last place above it (A of A <=> P, C of A <=> C => P),
// shows as that Single.
TEST(CourseAtTheBoxLimits, AFeedAtTheTopOfTheSingleRangeIsDrawn) {
    const double top = std::numeric_limits<float>::max();
    struct Case {
        int model;
        std::array<double, 4> k;
        std::array<double, 6> c0;
        double tMax;
        std::vector<std::size_t> slots;
    };
    const Case cases[] = {
        {16, {0, 1.536782760123826e-10, 0, 0}, {0, 1.4736065069030375e-05, 0, 0, 3.4028234663852886e+38, 0.049793943166477138},
         4.6806592101634721e-11, {1, 4, 5}},
        {8, {0, 0.15, 0.2, 0}, {0, top, 0, 0, 0, 0}, 10, {1, 4}},
        {8, {0, 0.15, 0.2, 0}, {0, 0, 0, 0, top, 0}, 10, {1, 4}},
        {14, {0, 0.15, 0.2, 0.1}, {0, top, 0, 0, 0, 0}, 10, {1, 3, 4}},
        {14, {0, 0.15, 0.2, 0.1}, {0, 0, 0, top, 0, 0}, 10, {1, 3, 4}},
        {15, {0, 0.15, 0.2, 0.1}, {0, top, 0, 0, 0, 0}, 10, {1, 3, 4}},
        {15, {0, 0.15, 0.2, 0.1}, {0, 0, 0, top, 0, 0}, 10, {1, 3, 4}},
        {8, {0, 1, 1e-30, 0}, {0, top, 0, 0, 0, 0}, 100, {1, 4}},
        {8, {0, 1e-30, 1, 0}, {0, 0, 0, 0, top, 0}, 100, {1, 4}},
        {8, {0, 0.37, 0.37, 0}, {0, top, 0, 0, 0, 0}, 100, {1, 4}},
        {14, {0, 1e-3, 1e-20, 1}, {0, 0, 0, top, 0, 0}, 100, {1, 3, 4}},
        {15, {0, 1, 1e-20, 1}, {0, top, 0, 0, 0, 0}, 100, {1, 3, 4}},
        {19, {0, 1e-38, 1e-38, 0}, {0, 1, 1, 0, top, 1}, 100, {1, 4}},
        {19, {0, 1e-37, 1e-38, 0}, {0, top, 1, 0, 0, 0}, 100, {1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + ", k1 " + std::to_string(c.k[1]) + ", t " + std::to_string(c.tMax));
        vel::Workspace ws;
        KineticsDraw d;
        d.model = c.model;
        d.k = c.k;
        d.c0 = c.c0;
        d.Into(ws);
        int16_t err = 99;
        vel::CalcZeitverlauf(ws, d.model, c.tMax, err);
        EXPECT_EQ(err, 0);
        if (err != 0) continue;
        EXPECT_EQ(ws.Bereiche.KonzMax, std::numeric_limits<float>::max());
        engine_test::ExactCourse exact(d.model, d.k, d.c0, d.order, c.tMax);
        const std::array<const std::vector<double>*, 6> conc{nullptr, &ws.cSimA, &ws.cSimB, &ws.cSimC, &ws.cSimP, &ws.cSimQ};
        for (std::size_t i : {std::size_t{1}, std::size_t{200}}) {
            const LongSpecies y = exact.At(ws.tSim[i]);
            for (std::size_t s : c.slots)
                EXPECT_TRUE(engine_test::seventhDigit(y[s], (*conc[s])[i])) << "row " << i << " slot " << s;
        }
    }
}


// A course whose table would hold a value beyond the Single range is
// refused, and the exact course says so: Q of A => P + Q (autocatalysis
// of P) fed at 2.1E+30 beside A at the largest Single ends at 3.402823487E+38
// at every row after the first, while every rate fits.
TEST(CourseAtTheBoxLimits, AConcentrationBeyondTheSingleRangeIsRefused) {
    KineticsDraw d;
    d.model = 16;
    d.k = {0, 9.9999999999999998e-13, 0, 0};
    d.c0 = {0, 3.4028234663852886e+38, 0, 0, 0.2199111653897324, 2.0798700806813619e+30};
    const double tMax = 3450489.674174659;
    vel::Workspace ws;
    d.Into(ws);
    int16_t err = 0;
    vel::CalcZeitverlauf(ws, d.model, tMax, err);
    EXPECT_NE(err, 0);
    std::array<bool, 6> mask{};
    for (std::size_t s = 1; s <= 5; ++s) mask[s] = shown(ws, s);
    EXPECT_TRUE(engine_test::BeyondSingleOnRows(d.model, d.k, d.c0, d.order, tMax, mask));
}

// A pair settled at k2 of 7E+28 or 3.4E+38 (ES of 2.4E-47 beside E and S of
// 4.8E-05; C of 1E-46 beside A and B): the calculator goes on from a row of
// the table to a time between the rows, as the table's own course does.
TEST(CourseCalculator, GoesOnFromARowBesideASettledStiffPair) {
    struct Case {
        int model;
        std::array<double, 4> k;
        std::array<double, 6> c0;
        double tMax, at;
    };
    for (const Case& c : {
             Case{10, {0, 7.3209361375115929e-10, 7.0278655236206227e+28, 7.3209361375115929e-10},
                  {0, 4.8191844637822222e-05, 4.8191844637822222e-05, 0, 0, 0}, 306817489393461.75, 0.0502225},
             Case{18, {0, 0.030725380330994263, 3.4028234663852886e+38, 1.001746991973726e-09},
                  {0, 1.3755601822469838e-06, 26.144710090520316, 0, 0, 0}, 2936829.5824292311, 0.0168308},
         }) {
        engine_test::KineticsDraw d;
        d.model = c.model;
        d.k = c.k;
        d.c0 = c.c0;
        vel::Workspace ws;
        d.Into(ws);
        ws.tMax = c.tMax;
        ws.AnzIntervalle = 200;
        int16_t err = 99;
        vel::CalcZeitverlauf(ws, d.model, c.tMax, err);
        ASSERT_EQ(err, 0) << "model " << c.model;
        for (const double f : {c.at, 0.398674, 0.649908}) {
            const double t = f * c.tMax;
            engine_test::ExactCourse exact(d.model, d.k, d.c0, d.order, t);
            const LongSpecies y = exact.At(t);
            vel::SpeciesArray got{};
            vel::CalcConcAtTime(ws, d.model, t, got, err);
            ASSERT_EQ(err, 0) << "model " << c.model << " at " << t;
            for (std::size_t s = 1; s <= 4; ++s)
                EXPECT_TRUE(engine_test::seventhDigit(y[s], got[s])) << "model " << c.model << " at " << t << ", slot " << s;
        }
    }
}
