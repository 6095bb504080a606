// The conversion reference of a reversible reaction (A + B <=> 2P,
// A + B <=> P, A + B <=> P + Q; A + B => P) against its closed form, the integral of
// dD / G(D) over the quadratic G between its roots, evaluated to 80 digits
// outside the program: close to an equilibrium whose two roots lie
// together (2P => A + B a quadrillion times faster than A + B => 2P), the
// time rests on their distance, which a discriminant taken as the
// difference of its two nearly equal squares loses.
#include <gtest/gtest.h>

#include <cmath>

#include "reactors/shown_digits.h"
#include "reactors/stiff_reference.h"

namespace {

using reactor_test::LD;

TEST(ReversibleConversionReference, TheTimeNearAnEquilibriumHasTheDigitsOfItsClosedForm) {
    struct Case {
        int model;
        double A0, B0, P0, Q0, k1, k2, U;
        LD t;  // the closed form
    };
    const Case cases[] = {
        {12, 0.028865368627807909, 6.4087463968235696e-05, 0.00036032887959500256, 0, 2.5493291357906978e-12,
         3275.673900984701, -0.006241540161018825, 1000159.42271432L},
        {12, 5.2349082233035571e-10, 2.5500334629305554e-08, 1.9227172268372247e-10, 0, 2.5307577021136168e-12,
         1437.298418743464, -0.18364367236371112, 5667585016522.42L},
        {17, 1, 1.000000001, 0, 0, 0.15, 1e-12, 0.99999, 682061.224052338L},
        {17, 1e-3, 1e-3, 2, 0, 1e-12, 5, -1999.99999999, 5.22101356326889L},
        {19, 0.02, 5e-5, 3e-4, 3e-4, 1e-12, 2000, -0.0149999, 250072.382571617L},
        // run back to within 6E-09 and 1.3E-09 of the amount reacted from
        // the rest, and B left at 1.2E-08 of the amount reacted (A + B => P)
        {12, 1e-12, 1e-12, 2.940773259999953e-07, 0, 7.748e-11, 92856.76, -147038.66, 1119374442.31591522L},
        {19, 0.025751842578271879, 2.9312934407480755, 0.006468442573379439, 6.6185421754186101e-06, 1.4888938178435727e-05,
         105578623949.69537, -0.0002570123727997485, 2.99627748089093138e-8L},
        {4, 8.82e-05, 1.5974784191178302e-10, 40.29, 0, 1.476e-09, 0, 1.8112e-06, 140118709952146.691L},
    };
    for (const Case& c : cases) {
        reactor_test::Run run;
        run.model = c.model;
        run.k = {0, c.k1, c.k2, 0};
        run.c0 = {0, c.A0, c.B0, 0, c.P0, c.Q0};
        const auto truth = reactor_test::conversionTime(run, c.U, 1 - static_cast<LD>(c.U), 1e38L);
        ASSERT_EQ(truth.kind, reactor_test::ConversionTruth::Reached) << "model " << c.model << ", U " << c.U;
        EXPECT_NEAR(static_cast<double>(truth.t / c.t), 1.0, 1e-10) << "model " << c.model << ", U " << c.U;
    }
}

// A + B <=> C => P whose pair turns over far faster than C passes on, against
// Radau IIA of order 9 or 13 at 50 digits (step doubling to 1e-20) outside
// the program: a feed of C of 5.3E+35 that splits into A + B at once and drains
// while the pair relaxes only 3.5E+09 times faster than C => P at the end
// (the first-order lag of C behind the pair's equilibrium moves t by 2.6E-11
// of itself), and A bound down to 1.1E-14 of 0.01 at once, then drawn down
// with C to 1E-12 of itself, where the way left after the binding is
// 1.3E-15 beside amounts of 0.01. And c(P) at the conversion beside a feed
// of A of 4.7E+22 or 7E+29, whose pair's extent is no difference of A's
// feed and its equilibrium value. A <=> C => P with a feed of C of 1.8E+16
// beside A of 1070, the pair 1e8 times faster than C => P: A rises at once
// and comes back to 1E-12 below its feed only once the pool has drained
// by 30 e-folds (its closed form, two exponentials, at 80 digits); the
// crossing is hunted inside a step of 1.9E-06 where Newton's iteration
// stalls on steps of 1E-12. t within 1e-12 of itself; within 1e-11 where
// each of the pool's 30 e-folds holds the course's 1e-13.
TEST(FastPairConversionReference, TheTimeBesideAFastPairHasTheDigitsOfTheStiffCourse) {
    struct Case {
        int model;
        double A0, B0, C0, P0, k1, k2, k3;
        const char* U;
        LD t, P;
        double tWithin = 1e-12;
        LD S = 0;  // c(S) of the enzyme, where the row gives it
    };
    const Case cases[] = {
        {18, 100.4430168881495, 5.4955040606752243e-08, 5.2955774049875813e+35, 0, 17911559.041966423, 699713050.68162179,
         0.71264237923661566, "5.198562091762747E-10", 155.0417519432583110L, 5.2955774049875813e+35L},
        {18, 0.010077899036128424, 32.323310021886194, 79.688474278167547, 1.7110758017270835e-08, 101222520837.44766,
         0.00046719854559125538, 3.7244556404572577e-06, "0.999999999999", 32719.63970066139842L, 9.143832609138087686L},
        {18, 4.6547629230823603e+22, 4.0195918034437206, 6.5334970882235126e-11, 0, 1.9600212473362061e-08, 1e+20,
         1618.9354620421366, "8.635438223544904E-23", 1253.334709844332784L, 4.019591766817502418L},
        {18, 6.9899008503241076e+29, 1.3737826052689342e-12, 0.059790118891825776, 0, 0.16349410190716221, 3.7084009440948528e+31,
         934204947.58570313, "1.961450803409028E-42", 1.0699372003324985527e-05L, 0.05979011889319680236L},
        {15, 1069.7659964731324, 0, 17977714242528316, 0.0018434751447772161, 1e12, 1e12, 24524.826547885579,
         "0.000000000001000000", 0.002426893174819092553L, 17977714242527246.23586L, 1e-11},
        // A formed back at once from 3.1E-05 of C, 1.3E+04 times its feed,
        // beside 9.2E-06 of B, then drawn down with the pool by C => P to
        // 2.2E-10 below its feed: t = 3.425760427078915E-04 (Radau IIA at 40
        // digits, step doubling to 1e-18). The pair relaxes only 6E+07
        // times faster than C => P; the start, judged at 300 relaxation
        // times against 1e-12 of t, was taken to move t by 1.6E-08 of itself
        // and the law was passed over for a stepped course that lost
        // itself. Its jump / start moves t by 5E-11
        {18, 8.3575427453257197e-11, 9.1698203286621222e-06, 3.0915034408444489e-05, 3.5904631579556064e-08, 1.803745803013439e+17,
         56643024863.657387, 28408.436013081824, "0.0000000002200249", 3.425760427078915e-04L, 3.094849859897441214e-05L, 1e-10},
        // the enzyme bound at once by 3.4E+37 of S, yet set free by ES => E +
        // P far faster than the complex falls apart: E rises towards (k2 +
        // k3) c(ES) / (k1 c(S)), not towards the binding's equilibrium, and
        // meets U = -.4117444 at t = 2.446537959395392E-46 (its linear
        // relaxation at 50 digits, S and ES held to 1e-36)
        {10, 0.69670451247619214, 3.4020379289855371e+37, 4.8281996073858488e+35, 9.9999999999999998e-13, 9.2030030689612129e-09,
         3.8262855304748367e-10, 2428505826.3171301, "-0.4117444", 2.446537959395392e-46L, 0.2868641814678023110L},
        // the enzyme bound at once by 0.64 of S, set free as S runs out: E
        // rises by 2.4E+06 per second, 5.8E+15 times itself, while the
        // binding relaxes at k1 E = 3.4E+21, so S lags behind its balance
        // k2 ES / (k1 E) by 1.7E-06 of itself. t = 2.661440647594360E-07 (the
        // slow manifold to first order at 40 digits), c(S) =
        // 1.120256865908E-31 (the same, and the full equations over the last
        // 40 relaxation times at 30 digits)
        {10, 4.0766261865779151e-10, 0.63824445047589984, 0.026283312448690165, 28.208197998896281, 8.4172327375910391e+30,
         1.4625374567203287e-08, 91241025.367966399, "-0.0000000001286503", 2.661440647594360e-07L, 28.84644244937218127L, 1e-10,
         1.120256865908e-31L},
        // the enzyme saturated by 3.1E+26 of S, set free as S runs out: E
        // rises past U = -2.867386E-05 at 4.2E+13 per second, 0.2 per unit of
        // t's last digit at t = 44307, so that only the time from the start
        // of the last step keeps the digits of E there. t = 44306.98898460745,
        // c(S) = 1.117093630872644E+11 (the slow manifold to first order at
        // 40 digits)
        {10, 679.3008710713716, 3.1103817390680487e+26, 8.4110930892805171e+17, 0.00065623753434969757, 92507567.513436869,
         0.0001456411043168537, 8346.2044058264855, "-0.00002867386", 44306.98898460745L, 3.110381739068047582906369e+26L,
         1e-10, 1.117093630872644e+11L},
        // the enzyme saturated by 3.4E+38 of S and set free by ES => E + P at
        // 1.1E+37 per second, far above its binding's own turnover: E S
        // holds at Km ES, Km = (k2 + k3) / k1, the binding's equilibrium
        // nowhere, as S runs out through 1.8E+20 at t = 0.02974555864675787
        // (the slow manifold, 50 digits)
        {10, 1000, 3.4028234663852886e+38, 0.015604957648066159, 0, 1e12, 2.0185705032019277, 1.1439591391481692e+37,
         "-0.000000003407346", 0.02974555864675787L, 3.402823466385288598215246e+38L, 1e-12, 1.784753599211573203e+20L},
        // the same with 1.3E-12 of E beside 2.4E+30 of ES and 4.7E+33 of S,
        // bound at 3.4E+34 per second: E falls to 9E-36 at once and rises
        // past U = -3.122024 only as S runs out, near 8.1E+09: t = (S0 +
        // (Et - E0) - St) / (k3 (E0 + ES0)) = 3.264845763388344, St = (k2 +
        // k3) c(ES) / (k1 Et) (60 digits). The binding's relaxation
        // at the start was taken as k1 times the free E alone, 0.3 per
        // second, not k1 (E + S), and the law was passed over for a stepped
        // course that lost itself
        {10, 1.265356926417209e-12, 4.6863514299318914e+33, 2.4274614103410852e+30, 0, 3.4036821123471082e+34,
         2.1900222020666951e-12, 591.31629807317177, "-3.122024", 3.264845763388343685L, 4.686351429931891407842421e+33L, 1e-12,
         8085364976.140031473L},
        // the enzyme saturated by 3.6E+17 or 2.5E+21 of S, turned over at
        // k3 (E0 + ES0) for 2.5E-08 or 8.6 time units, then set free within
        // 1E-26 or 1E-22 of them: the binding relaxes at k1 E, 8E+04 times
        // faster than ES => E + P, or at k3, 87 times faster than the
        // binding (S, not ES, left behind). t from the saturated course in
        // closed form, c(S) from the full equations from S = 1000 (T + Km)
        // on (Radau IIA at 60 digits, two step sizes and handovers agreeing
        // to 1e-12)
        {10, 0.00017712618731785635, 3.6337293755042586e+17, 1.0512870967043716e-08, 1.090385285890703, 3.6171801796254967e+37,
         10331704.757385919, 8.0916546245913457e+28, "-0.000001594622", 2.5351676951772074659e-08L, 363372937550425857.09L, 1e-12,
         1.6497471876143e-35L},
        {10, 2.2868573639136465e-07, 2.4564001696142511e+21, 9.9999999999999998e-13, 744.9655902408997, 6.3195236824166389e+31,
         3.5811294944042797e-11, 1.2516983921756912e+27, "-0.000000002420189", 8.581405960923341129L, 2.4564001696142511316e+21L,
         1e-12, 8.556426320356e-11L},
    };
    for (const Case& c : cases) {
        reactor_test::Run run;
        run.model = c.model;
        run.k = {0, c.k1, c.k2, c.k3};
        run.c0 = {0, c.A0, c.B0, c.C0, c.P0, 0};
        const reactor_test::TypedConversion U = reactor_test::typedConversion(c.U);
        const auto truth = reactor_test::conversionTime(run, U.U, U.rest, 1e5L);
        ASSERT_EQ(truth.kind, reactor_test::ConversionTruth::Reached) << "U " << c.U;
        EXPECT_NEAR(static_cast<double>(truth.t / c.t), 1.0, c.tWithin) << "U " << c.U << ": t " << static_cast<double>(truth.t);
        EXPECT_NEAR(static_cast<double>(truth.c[4] / c.P), 1.0, 1e-12) << "U " << c.U << ": c(P) " << static_cast<double>(truth.c[4]);
        if (c.S != 0) { EXPECT_NEAR(static_cast<double>(truth.c[2] / c.S), 1.0, 1e-11) << "U " << c.U << ": c(S) " << static_cast<double>(truth.c[2]); }
    }
}

// A + B => C far faster than A + C => P (model 7): B is used up by A at
// once, C - A holds C0 - A0 + 2 B0 from then on, and A falls as -k2 A (A +
// d), t = ln(A1 (At + d) / (At (A1 + d))) / (k2 d), A1 = A0 - B0 (mpmath at
// 50 digits). With A and C fed alike at 1000, A is drawn down to 3.3E-08
// beside 1E-05 of C: the stepped course's Newton steps stalled on the
// first step's 1e22 stiffness and it lost itself after 1E-06 time units.
// Where A + C => P reaches the conversion before B is used up (a feed of A
// of 6E+32 beside 1E+30 of C, the conversion within 1.4E-35 time units), B
// is no 0: with s the integral of A over time, A = A0 - B0 (1 - e^-k1 s) -
// C0 (1 - e^-k2 s), t the integral of ds / A, c(B) = B0 e^-k1 s (40 digits)
TEST(FastFirstStepConversionReference, BUsedUpAtOnceLeavesACAndPToTheClosedForm) {
    struct Case {
        double A0, B0, C0, P0, k1, k2;
        const char* U;
        LD t, B, C, P;
        double within = 1e-12;
    };
    const Case cases[] = {
        {1000, 5.1374129912975884e-06, 1000, 6.3645227486161714e-10, 9.4669527345378446e+30, 48805.261679657633,
         "0.9999999999667474", 11.43956945302267256L, 0, 1.030807858259517680e-05L, 999.9999948299708609773L},
        {6.1284861487684709e+32, 4.2705783965748837e-05, 1.032604222727313e+30, 2.2009260735611345e-10, 15.69837033292505,
         1.647623281745126, "0.00002373982", 1.405297879457824606e-35L, 3.730532724212376e-05L, 1.018055306922887328e+30L,
         1.454891580442567200e+28L, 1e-10},
    };
    for (const Case& c : cases) {
        reactor_test::Run run;
        run.model = 7;
        run.k = {0, c.k1, c.k2, 0};
        run.c0 = {0, c.A0, c.B0, c.C0, c.P0, 0};
        const reactor_test::TypedConversion U = reactor_test::typedConversion(c.U);
        const auto truth = reactor_test::conversionTime(run, U.U, U.rest, 1e5L);
        ASSERT_EQ(truth.kind, reactor_test::ConversionTruth::Reached) << "U " << c.U;
        EXPECT_NEAR(static_cast<double>(truth.t / c.t), 1.0, c.within) << "U " << c.U << ": t " << static_cast<double>(truth.t);
        if (c.B == 0) { EXPECT_EQ(truth.c[2], 0) << "U " << c.U; }
        else { EXPECT_NEAR(static_cast<double>(truth.c[2] / c.B), 1.0, c.within) << "U " << c.U << ": c(B) " << static_cast<double>(truth.c[2]); }
        EXPECT_NEAR(static_cast<double>(truth.c[3] / c.C), 1.0, c.within) << "U " << c.U << ": c(C) " << static_cast<double>(truth.c[3]);
        EXPECT_NEAR(static_cast<double>(truth.c[4] / c.P), 1.0, c.within) << "U " << c.U << ": c(P) " << static_cast<double>(truth.c[4]);
    }
}

} // namespace
