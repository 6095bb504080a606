// The cases the property tests of the stirred tank and the cascade found,
// each kept as it shrank: typed as a user would, run as "Start" runs them,
// and judged against the steady state the test solves itself. Each says
// what it must now give: its values, a refusal as "nicht genau genug" (the
// typed digits do not decide the seventh digit), or no steady state with the
// engine's reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reactors/conti_property.h"

namespace {

using namespace reactor_test;

// Replays a fixed table of extreme inputs through the tank and cascade calculations and checks
// both the outcome and its kind. Each table row is turned into the typed texts that the helpers of
// conti_property.h accept, run by runTankCore or runCascadeCore, and judged by judgeTank or
// judgeCascade against an independently computed steady state. The judge accepts whatever is
// defensible for the inputs, which near the limit of the typed digits can be a value or a refusal.
// The expected kind stored with each row then pins down which of the two it has to be.
enum class Gives { Values, NotExactEnough, NotReachable, OutOfRange };

// Filled by position in the table, so a new or moved field shifts the meaning of every row.
// Numbers stay texts because rounding them to a Double here would already change what some rows
// are about.
struct Found {
    const char* what;
    // Chooses the run and the judge. It also decides whether N matters: the tank ignores it, which
    // is why tank rows hold 0 or 3 there.
    bool cascade;
    int model, mode, N;
    // Index 0 is an empty filler; 1 to 5 are the feeds of A, B, C, P and Q. The constants below
    // follow the same scheme with k1 to k3, and one the model does not have is "0".
    std::array<std::string, 6> feed;
    std::array<std::string, 4> k;
    // Quantities the mode computes are filled in as well, as old contents of their boxes would be.
    // In mode 3, for instance, U and V* are results, and their texts must not influence the
    // outcome.
    std::string U, V, VStrom, tau, order;
    // The kind of ending the row insists on, checked after the judge has had its say.
    Gives gives;
};

// Copies text for text. A conversion such as 0.999999999626913 has to arrive with all its digits,
// because the tank run takes 1 - U from the text, and a difference of two Doubles would lose part
// of it.
Typed typedOf(const Found& f) {
    Typed t;
    t.model = f.model;
    t.mode = f.mode;
    t.N = f.N;
    t.feed = f.feed;
    t.k = f.k;
    t.U = f.U;
    t.V = f.V;
    t.VStrom = f.VStrom;
    t.tau = f.tau;
    t.order = f.order;
    return t;
}

// The table is built on the first call and lives until the program ends, so the reference handed
// out stays valid while the test loops over it.
const std::vector<Found>& found() {
    // Two rows show how to read the table. Model 9 with A = 2e-12, B = 1e-12 and U = 0.5 would
    // consume 0.5 * 2e-12 = 1e-12, all of B; the rate falls to 0 there, so no finite residence
    // time gets that far. The cascade of model 17 in mode 2 has V = 843.3391 and V* = 3.4e+38,
    // which is 2.48E-36 for each of its four tanks: tiny, but well above the smallest Single, so
    // values are due.
    static const std::vector<Found> cases = {
        {"tank, model 7: A and C used up alike (c(A,0) = c(C,0)), A - 2 B - C kept whole", false, 7, 3, 0,
         {"", "1000", "1e-12", "1000", "1e-12", "0"}, {"", "1e-12", "69575.7", "0"}, "0", "1e-12", "1e-12", "8.92e+09", "1.5",
         Gives::Values},
        {"tank, model 7: a tiny conversion where c(A,0) = 2 c(B,0)", false, 7, 2, 0, {"", "0.0001225161", "1e-12", "2.012437e-09", "0", "0"},
         {"", "1e-12", "1e-12", "0"}, "0", "1e-12", "1e-12", "0", "1.5", Gives::Values},
        {"tank, model 15: the feed at the equilibrium of A <=> C, U of second order", false, 15, 3, 0,
         {"", "1e-12", "0", "1e-12", "0", "0"}, {"", "1e-12", "1e-12", "3.986038e-10"}, "0", "1e-12", "1e-37", "1.36e-10", "1.5",
         Gives::Values},
        {"tank, model 18: U given where the first step's equilibrium alone gives it", false, 18, 0, 0,
         {"", "1e-12", "1e-12", "0", "0", "0"}, {"", "1e+12", "1e+12", "1e-12"}, "1e-12", "1e-12", "1e-12", "0", "1.5",
         Gives::Values},
        {"tank, model 15: U given with the feed at the equilibrium of A <=> C", false, 15, 0, 0,
         {"", "1e+03", "0", "1000", "0", "0"}, {"", "2.38e-08", "2.38e-08", "1e-12"}, "1e-12", "1e-12", "1e-12", "0", "1.5",
         Gives::Values},
        {"tank, model 15: a negative U (A formed from C) that a residence time reaches", false, 15, 0, 0,
         {"", "1e-12", "0", "1.35e-12", "1e-12", "0"}, {"", "1e-12", "1.148591e-09", "1e-12"}, "-1e-12", "1e-12", "1e-12", "0",
         "1.5", Gives::Values},
        {"tank, model 7: U close to 1, c(C) where B is used up kept whole", false, 7, 0, 0,
         {"", "0.0012955424", "0.0006477712", "1e-12", "0", "0"}, {"", "1e-12", "0.000318660439079802", "0"},
         "0.999999999626913", "1", "1e-37", "0", "1.5", Gives::Values},
        // in a volume of 1E-12 the flow V* = V / tau is not 0, yet its box would show 0
        {"tank, model 7: the same in V = 1E-12", false, 7, 0, 0, {"", "0.0012955424", "0.0006477712", "1e-12", "0", "0"},
         {"", "1e-12", "0.000318660439079802", "0"}, "0.999999999626913", "1e-12", "1e-37", "0", "1.5", Gives::OutOfRange},
        {"tank, model 9: B used up exactly by U = 0.5", false, 9, 0, 0, {"", "2e-12", "1e-12", "0", "0", "0"},
         {"", "1e+12", "1e+12", "0"}, "0.5", "1e-12", "1e-12", "0", "1.5", Gives::NotReachable},
        {"tank, model 13: B used up exactly by U = 0.5", false, 13, 0, 0, {"", "2e-12", "1e-12", "0", "1e-12", "0"},
         {"", "1e-12", "1e-12", "1e-12"}, "0.5", "1e-12", "1e-12", "0", "1.5", Gives::NotReachable},
        {"tank, model 18: B used up exactly by U = 0.5, c(A,0) and c(B,0) off by the same share of themselves", false, 18, 0,
         0, {"", "0.6", "0.3", "0", "0", "0"}, {"", "1", "1", "1"}, "0.5", "1", "1e-12", "0", "1.5", Gives::NotReachable},
        {"tank, model 8: U -5.6E-15, the feed's P within the rounding of the equilibrium's: which side of it, the typed digits "
         "do not decide",
         false, 8, 1, 3, {"", "2.67048e-12", "0", "0", "2.5644576282742866e-12", "0"}, {"", "1e-12", "1.041343e-12", "0"},
         "-5.58229245258755e-15", "1e-12", "1e-12", "1e-12", "1.5", Gives::NotExactEnough},
        {"tank, model 19: A formed back without P and Q in the feed", false, 19, 0, 0, {"", "1e-12", "1e-12", "0", "0", "0"},
         {"", "1e-12", "1e+12", "0"}, "-1.01e-12", "1e-12", "1e-12", "0", "1.5", Gives::NotReachable},
        {"tank, model 17: U 5E-12 short of the equilibrium", false, 17, 0, 0, {"", "1e-12", "1e-12", "0", "1e-12", "0"},
         {"", "1e-12", "1e-12", "0"}, "-0.999999999995", "1e-12", "1e-12", "0", "1.5", Gives::NotExactEnough},
        {"tank, model 17: the feed 1E-11 short of the equilibrium, U 1E-38: whether a residence time reaches it, and V* "
         "beyond the boxes, the typed digits do not decide",
         false, 17, 0, 0, {"", "1e-12", "1.999641e-11", "0", "1.7148288975325871e-37", "0"},
         {"", "0.00225540484542524", "2.63e+11", "0"}, "1.02002182414e-38", "6.04725509349874e+29", "1e-12", "1e-12", "1.5",
         Gives::NotExactEnough},
        {"tank, model 19: U -3.4E-64 of a feed 1E-15 short of the equilibrium: t 4E-46, below the boxes, and the typed "
         "digits' rounding moves it by as much again",
         false, 19, 1, 0, {"", "3.4e+38", "1e-12", "0", "5.1793822025414523e+23", "5.1793822025414523e+23"},
         {"", "7.89e+08", "1e-12", "0"}, "-3.41661313487856e-64", "1e-12", "1e-12", "1e-37", "1.5", Gives::OutOfRange},
        {"cascade, model 7: c(A,0) = 2 c(B,0), A - 2 B - C of the feed at every stage", true, 7, 2, 4,
         {"", "6.04492e-11", "3.02246e-11", "0", "1e-12", "0"}, {"", "0.211", "0.00152739162500541", "0"}, "0",
         "3.7752576408418e-07", "1e-37", "1e-12", "1.5", Gives::Values},
        {"cascade, model 20 of order 0.312: the last stage's conversion not past 1", true, 20, 3, 4,
         {"", "1e-12", "0", "0", "0", "0"}, {"", "1.08115e-12", "0", "0"}, "0", "1e-12", "1e-12", "23948.0450139795", "0.312",
         Gives::Values},
        {"cascade, model 18: A formed, then taken: the overall conversion from what B lost", true, 18, 2, 5,
         {"", "1e+03", "1.24e-12", "1000", "0", "0"}, {"", "0.451853237798465", "3.42e+07", "0.8590489"}, "0", "2.64e+03",
         "5.39039458980912e-08", "1e-12", "1.5", Gives::Values},
        {"cascade, model 15: the feed at the equilibrium of A <=> C, the second stage's share carried whole", true, 15, 3, 2,
         {"", "1e+03", "0", "1e+03", "0", "0"}, {"", "1e-12", "1e-12", "1e-12"}, "0", "1e-12", "1e-12", "1.08420217248551e-07",
         "1.5", Gives::Values},
        {"cascade, model 7: A and B fed alike, all but used up in each stage: what the stages change of A - B carried whole",
         true, 7, 3, 3, {"", "1000", "1000", "1e-12", "0", "0"}, {"", "1.742693e+38", "1e-12", "0"}, "0", "5.86e-05",
         "4312.183", "1.38000536876221e-08", "1.5", Gives::Values},
        {"cascade, model 7: A and B fed alike, used up in every stage (the second of its kind)", true, 7, 2, 6,
         {"", "6.00998226531776e-11", "6.00998226531776e-11", "0", "0", "0"}, {"", "13714846.9787", "1e-37", "0"}, "0",
         "1.24e+26", "0.02346218", "4.67486e-12", "1.5", Gives::Values},
        {"cascade, model 7: a change of 1e-36 of its inlet kept by A, not lost in B - A", true, 7, 2, 4,
         {"", "6.5441342437801e-09", "3.097265e-08", "5.16509578675868e-14", "6544.134", "0"},
         {"", "2.1732204866644e-28", "9.830923e-06", "0"}, "0", "1e-12", "332727.681403318", "7.31220848959356e-19", "1.5",
         Gives::Values},
        {"cascade, model 7: C held steady by a fast A + C => P, carried as formed, not as the inlet plus two nearly equal "
         "extents",
         true, 7, 2, 5, {"", "1.66194012980332e-07", "14.8", "0", "0.09319688", "0"}, {"", "426", "5.75660645598617e+30", "0"},
         "0", "0.000417346369467061", "1.45e-07", "15.3685845132796", "1.5", Gives::Values},
        {"cascade, model 7: A and C fed alike at the Single's top, used up alike by a fast A + C => P in every stage",
         true, 7, 4, 7, {"", "3.4e+38", "2.9e-07", "3.4e+38", "2.98e-12", "0"},
         {"", "146407999.448119", "73203999.724059507", "0"}, "0", "2.74e+09", "2.00773302947625e-07", "59069677782.4523",
         "1.5", Gives::Values},
        {"cascade, model 10: A and B formed alike from 6.86E+34 of C, used up again in stage 2: B - A the feed's",
         true, 10, 4, 7, {"", "3.38281376044349e-11", "2.48e-14", "6.86e+34", "0", "0"},
         {"", "2.39987582039925e-06", "9.55e+04", "26651.9242104623"}, "0", "0.000165", "1e-12", "1.72849121647844e+31",
         "1.5", Gives::Values},
        {"tank, model 9: U typed at what B fed short of A allows, reached or not by the Doubles' last bits", false, 9, 0, 3,
         {"", "2.96", "2.96e-12", "0", "94.2", "0"}, {"", "1e-12", "0.159896368063928", "0"}, "1e-12", "1.35226303578062e-05",
         "1.18e-12", "3.29", "1.5", Gives::NotExactEnough},
        {"tank, model 4: the same with V* given", false, 4, 1, 3, {"", "11.48876", "1.148876e-11", "0", "0", "0"},
         {"", "1.25e-06", "0", "0"}, "1e-12", "5440429", "0.0196932610906332", "4.174835e-27", "1.5", Gives::NotExactEnough},
        {"tank, model 18: the same beside a feed of C that gives back A and B", false, 18, 1, 3,
         {"", "1000", "1e-09", "1419203848209.72", "1e+15", "0"}, {"", "1.21170344202766e-09", "6.0585172101383003e-10", "5473701.90790414"},
         "1e-12", "7.76e+08", "1.33e+11", "6.79e-12", "1.5", Gives::NotExactEnough},
        {"cascade, model 18: A formed from 1E+15 of C and taken back: U(A) 9.069997E-19 from what B lost", true, 18, 2, 7,
         {"", "1000", "9.07e-16", "1e+15", "1.70826280643949e-09", "0"}, {"", "494.5486", "70690.11", "7.662522e+08"}, "0",
         "1.83e+07", "3.68e+08", "0.00441", "1.5", Gives::Values},
        {"cascade, model 10: E formed from ES in stage 1, taken again in stage 2: U(A) from the feed less the outlet", true,
         10, 3, 2, {"", "1e-37", "0.00271", "40.2887855404572", "1e-37", "0"},
         {"", "6.78469030011063e-05", "166313.972638755", "12.3064786430179"}, "0", "1e-12", "1e-37", "1.756782e+30", "1.5",
         Gives::Values},
        {"cascade, model 15: A and C fed alike at 1E-37 beside P, A <=> C at equilibrium: what C -> P draws off decides U(A)",
         true, 15, 3, 5, {"", "1e-37", "0", "1e-37", "0.003259342", "0"},
         {"", "3.34767621394951e-08", "3.34767621394951e-08", "6.43e-09"}, "0", "3.688235e-11", "0.003670578", "0.02195286",
         "1.5", Gives::Values},
        {"cascade, model 7: A and B fed alike, used up by a fast A + B => C beside a little C", true, 7, 3, 5,
         {"", "0.000238196215296597", "0.000238196215296597", "8.346583e-14", "0", "0"}, {"", "3.4e+38", "4.295718e-05", "0"},
         "0", "1.826298e-05", "7.022488e+11", "0.0004710991", "1.5", Gives::Values},
        {"cascade, model 17: the feed at equilibrium to its typed digits, a residence time of 2.5E-36 per stage", true, 17,
         2, 4, {"", "1.95e-05", "1e-12", "0", "1.95e-17", "0"}, {"", "0.008657643", "0.008657643", "0"}, "0", "843.3391",
         "3.4e+38", "0.00263", "1.5", Gives::Values},
        {"cascade, model 12: B fed far above A, P near the equilibrium: the typed digits move a seventh digit by 0.61 "
         "half units, what the stages carry to the next moves none",
         true, 12, 2, 3, {"", "7.19e-09", "1.879204e-06", "0", "5.9604685334256769e-08", "0"}, {"", "2.629408e+11", "1e+12", "0"},
         "0", "7.363914", "5430.905", "1e-12", "1.5", Gives::Values},
    };
    // Rows are independent of each other: each gets its own workspace when it runs, so their order
    // has no effect on the results.
    return cases;
}

} // namespace

// A failed EXPECT lets the loop go on to the next row, while a failed ASSERT leaves the whole
// test, and the rows after it are not run.
TEST(ContiFoundCases, EachGivesWhatItsInputsHave) {
    for (const Found& f : found()) {
        // Adds the row's description to any failure inside this round, including those of the
        // shared checks below, which would otherwise not tell which row they belong to.
        SCOPED_TRACE(f.what);
        const Typed t = typedOf(f);
        // Declared ahead of the branch since the two runs return different types, while the checks
        // after it need just the common outcome.
        Outcome o;
        std::string wrong;
        if (f.cascade) {
            const RunShown<CascadeTexts> r = runCascadeCore(t);
            // If the input checks refuse, the helper returns before the calculation and the
            // outcome is still empty. Stopping here keeps that from being read as a missing
            // result.
            ASSERT_EQ(r.checks, "");
            o = r.outcome;
            // The judge recomputes every stage in long double and compares the overall result,
            // each stage's outlet and its conversion label with the shown texts.
            wrong = judgeCascade(t, o, r.texts);
        } else {
            // Besides the boxes, this collects the refusal from two places: the text the run
            // returns and the message boxes with the refusal title. The searches in o.said below
            // cover both.
            const RunShown<TankTexts> r = runTankCore(t);
            ASSERT_EQ(r.checks, "");
            o = r.outcome;
            // This judge first makes sure its own steady states satisfy the balances, so a wrong
            // reference is reported as such and not blamed on the calculation.
            wrong = judgeTank(t, o, r.texts);
        }
        // An empty text means no objection. The judge tolerates either ending when the typed
        // digits move a value by 0.8 to 1.25 half units of its seventh digit, which is why this
        // check alone does not settle the row. At 0.61 half units, as in the last row, a refusal
        // for lack of exactness would already be an objection.
        EXPECT_EQ(wrong, "");
        // Needed beside the judge, which looks at this flag when there is no result and not when
        // values are shown.
        EXPECT_FALSE(o.calcError);
        // There is no default branch: a new kind needs its own case here, or its rows would pass
        // with the judge's verdict alone.
        switch (f.gives) {
        // The refusal text is printed on failure, since it tells why the values are missing.
        case Gives::Values: EXPECT_TRUE(o.result) << o.said; break;
        case Gives::NotExactEnough:
            EXPECT_FALSE(o.result);
            // The reason matters as much as the refusal. For model 9 with A = 2.96, B = 2.96e-12
            // and U = 1e-12, the conversion asks for exactly the B that was fed; whether the
            // Doubles fall just short of that or not depends on their last bits.
            EXPECT_NE(o.said.find("nicht genau genug"), std::string::npos) << o.said;
            break;
        case Gives::NotReachable:
            // no residence time reaches it, by the test's own balance, and the
            // engine's box says why
            EXPECT_TRUE(expectedOf(meantOf(t), t.mode).empty());
            EXPECT_FALSE(o.result);
            EXPECT_NE(o.said, "");
            // A number such as 0.5 is held exactly, so rounding cannot excuse the refusal. The
            // judge lets that wording pass where a shift within the rounding would produce a
            // steady state; here it has to be absent.
            EXPECT_EQ(o.said.find("nicht genau genug"), std::string::npos) << o.said;
            break;
        case Gives::OutOfRange:
            EXPECT_FALSE(o.result);
            // Looks for the range message anywhere in the text, so a refusal that names a second
            // reason as well still counts. One row differs from its neighbour just by V = 1e-12
            // instead of 1: the flow V / t shrinks by the same factor and drops below what a
            // Single can hold.
            EXPECT_NE(o.said.find("außerhalb des Zahlenbereichs"), std::string::npos) << o.said;
            break;
        }
    }
}
