// The tests' own references against each other where two of them reach:
// the implicit extrapolation (stiff courses) against the exponential of the
// linear models and against the Taylor series of the others; the course of
// a pair held at its equilibrium against both where the pair is fast.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "exact_course.h"
#include "fast_pair_reference.h"
#include "implicit_reference.h"
#include "later_pair_reference.h"
#include "linear_reference.h"
#include "model7_reference.h"
#include "taylor_reference.h"

namespace {

using engine_test::LongSpecies;

testing::AssertionResult agree(const LongSpecies& a, const LongSpecies& b, long double rel) {
    for (std::size_t s = 1; s <= 5; ++s)
        if (!(std::fabs(a[s] - b[s]) <= rel * std::fabs(b[s]) + 1e-50L)) {
            std::ostringstream m;
            m.precision(18);
            m << "slot " << s << ": " << a[s] << " against " << b[s];
            return testing::AssertionFailure() << m.str();
        }
    return testing::AssertionSuccess();
}

struct Case {
    int model;
    std::array<double, 4> k;
    std::array<double, 6> c0;
};

TEST(References, TheImplicitExtrapolationMeetsTheLinearExponentialAtAnyStiffness) {
    for (const Case& c : {Case{14, {0, 1, 1e12, 1e12}, {0, 1, 0, 0, 0, 0}}, Case{14, {0, 1e12, 1e-12, 1}, {0, 1e-12, 0, 1e3, 0, 0}},
                          Case{15, {0, 1e9, 1e9, 0.1}, {0, 1, 0, 0, 0, 0}}, Case{15, {0, 1e-12, 1e12, 1e-3}, {0, 5, 0, 0, 0, 0}},
                          Case{6, {0, 3, 3, 0}, {0, 2, 0, 0.5, 0, 0}}, Case{8, {0, 1e12, 1e11, 0}, {0, 1, 0, 0, 1e-3, 0}}}) {
        engine_test::ImplicitCourse implicit(c.model, c.k, c.c0);
        const engine_test::LinearCourse linear(c.model, c.k, c.c0);
        for (long double t : {1e-13L, 1e-6L, 0.5L, 7.0L, 300.0L, 1e5L})
            EXPECT_TRUE(agree(implicit.At(t), linear.At(t), 1e-11L)) << "model " << c.model << " t " << static_cast<double>(t);
    }
}

TEST(References, TheImplicitExtrapolationMeetsTheTaylorSeries) {
    for (const Case& c : {Case{7, {0, 0.15, 0.05, 0}, {0, 2, 1, 0, 0, 0}}, Case{9, {0, 0.5, 0.1, 0}, {0, 1, 0.8, 0, 0, 0}},
                          Case{10, {0, 1.5, 0.01, 0.005}, {0, 0.5, 5, 0, 0, 0}}, Case{13, {0, 0.15, 0.1, 0.005}, {0, 1, 0.8, 0, 0, 0}},
                          Case{18, {0, 0.15, 0.1, 0.005}, {0, 1, 0.8, 0, 0, 0}}, Case{12, {0, 2, 0.3, 0}, {0, 1, 0.7, 0, 0.1, 0}},
                          Case{19, {0, 1, 0.5, 0}, {0, 1, 2, 0, 0.2, 0.1}}, Case{5, {0, 1, 0, 0}, {0, 1, 0, 0, 0.01, 0}}}) {
        engine_test::ImplicitCourse implicit(c.model, c.k, c.c0);
        engine_test::TaylorCourse taylor(c.model, c.k, c.c0, 1.0L);
        for (long double t : {1e-3L, 0.5L, 7.0L, 60.0L, 300.0L})
            EXPECT_TRUE(agree(implicit.At(t), taylor.At(t), 1e-11L)) << "model " << c.model << " t " << static_cast<double>(t);
    }
}

// A fast pair beside a slow drain (A <=> C => P, A + B <=> C => P,
// E + S <=> ES => E + P): the course of the pair held at its equilibrium is
// the full course where the pair relaxes 1e11 times within the time asked
// for, with each change (P formed, A's loss) to the last digits of the
// stepped references; the enzyme with the substrate in excess, short of
// the enzyme, and used up past it.
TEST(References, ThePairHeldAtItsEquilibriumMeetsTheFullCourse) {
    for (const Case& c : {Case{15, {0, 4e20, 1e20, 0.1}, {0, 1, 0, 0.3, 0, 0}}, Case{15, {0, 1e15, 3e16, 2}, {0, 1e-3, 0, 0, 5, 0}},
                          Case{18, {0, 1e13, 1e13, 0.1}, {0, 1, 0.8, 0, 0, 0}}, Case{18, {0, 4e12, 1e13, 0.05}, {0, 0.2, 1, 0.5, 0, 0}},
                          Case{10, {0, 1e13, 1e13, 0.1}, {0, 0.5, 5, 0, 0, 0}}, Case{10, {0, 3e14, 1e13, 0.2}, {0, 0.01, 0.3, 0.02, 0.1, 0}},
                          Case{10, {0, 1e13, 2e13, 0.3}, {0, 2, 0.05, 0.01, 0, 0}}, Case{10, {0, 1e13, 1e13, 1}, {0, 1, 1.2, 0, 0, 0}}}) {
        engine_test::FastPairCourse pair(c.model, c.k, c.c0);
        ASSERT_TRUE(pair.Settled(0.05L)) << "model " << c.model;
        std::optional<engine_test::LinearCourse> linear;
        std::optional<engine_test::ImplicitCourse> implicit;
        if (c.model == 15) linear.emplace(c.model, c.k, c.c0);
        else implicit.emplace(c.model, c.k, c.c0);
        for (long double t : {0.05L, 0.5L, 7.0L}) {
            LongSpecies change{};
            const LongSpecies full = linear ? linear->At(t, &change) : implicit->At(t);
            if (implicit) change = implicit->Change();
            EXPECT_TRUE(agree(pair.At(t), full, 1e-11L)) << "model " << c.model << " t " << static_cast<double>(t);
            EXPECT_TRUE(agree(pair.Change(), change, 1e-11L)) << "change, model " << c.model << " t " << static_cast<double>(t);
        }
    }
}

// The enzyme bound and set free 1.6E+35 times a second beside a complex
// that turns to P at 1E-06 (E + S <=> ES => E + P, E fed at 0.00999 beside S
// at 33.2, over 1.3E+09 s): no stepped course follows it, since the net
// rate of binding is 1E-41 of its terms, below even quadruple precision,
// whose steps stay 4E-06 of the time. Against the slow course solved
// outside the program in 40 digits: the time at which P has formed as the
// integral of 1 / (k3 ES) over P, with ES the small root of
// ES^2 - (E0 + S0 - P + Km) ES + E0 (S0 - P) = 0.
TEST(References, TheEnzymeBoundWithinAnInstantFollowsItsSlowCourse) {
    const std::array<double, 4> k{0, 1.6413041239096042e+35, 1.6413041239096042e+35, 1.0126933306031046e-06};
    const std::array<double, 6> c0{0, 0.0099875911674063619, 33.155746250429068, 0, 0, 0};
    const double tMax = 1302453197.932462;
    struct Row {
        double t;
        LongSpecies exact;
    };
    const Row rows[] = {
        {tMax / 200, {0, 2.9304493429962547897e-4L, 33.082115056097478275L, 9.6945462331067363877e-3L, 0.063936648098483300124L, 0}},
        {tMax / 200 * 6, {0, 2.9581915884123371726e-4L, 32.762489240146567989L, 9.6917720085651281494e-3L, 0.38356523827393519409L, 0}},
        {tMax, {0, 4.6550440188665674038e-4L, 20.455417235427536929L, 9.5220867655197051263e-3L, 12.690806928236011677L, 0}},
    };
    engine_test::ExactCourse course(10, k, c0, 1, tMax);
    for (const Row& r : rows) {
        EXPECT_TRUE(agree(course.At(r.t), r.exact, 1e-13L)) << "t " << r.t;
        // what has reacted: the complex formed from E, and P
        const LongSpecies change{0, -r.exact[3], -r.exact[3] - r.exact[4], r.exact[3], r.exact[4], 0};
        EXPECT_TRUE(agree(course.Change(), change, 1e-13L)) << "change, t " << r.t;
    }
}

// Two feeds used up together (model 7, A + B => C, A + C => P, from
// A0 = B0 = 505 with k1 7.4E23 beside k2 8.9E-8): B - A is the P formed,
// 3.6E-27 beside the feeds, and A at 5.4E-24 rests on it (the A + B law
// falls as 1 / (k1 t) - P / 2). Against the course solved outside the
// program in 30 digits with that law taken out: A = f A0 e^-s, s =
// ln(1 + k1 A0 t), where f(s) and P(s) are not stiff.
TEST(References, TheImplicitExtrapolationKeepsTheDifferenceOfTwoFeedsUsedUpTogether) {
    const std::array<double, 4> k{0, 7.4099067494610174e+23, 8.863243837474782e-08, 0};
    const std::array<double, 6> c0{0, 505.32999561088911, 505.32999561088911, 0, 0, 0};
    const long double t = 50.264616810897373 / 200;
    // C = A0 - A - 2 P: the feed to the digits of long double
    const LongSpecies exact{0, 5.36796785815312e-24L, 5.37152235165925e-24L, 505.32999561088911L, 3.55449350612e-27L, 0};
    engine_test::ImplicitCourse implicit(7, k, c0);
    EXPECT_TRUE(agree(implicit.At(t), exact, 1e-10L)) << "long double";
    engine_test::QuadImplicitCourse quad(7, k, c0);
    EXPECT_TRUE(agree(quad.At(t), exact, 1e-10L)) << "quadruple";
    engine_test::ExactCourse course(7, k, c0, 1, t);
    EXPECT_TRUE(agree(course.At(t), exact, 1e-10L)) << "the course the properties take as exact";
}

// A slow course beside a pair that turns over 1e30 and more times its
// contents per second: the long double extrapolation's rounding of the
// pair's large terms keeps its steps short for good (hours of work to the
// end), so the course taken as exact goes on in quadruple precision. Against
// closed forms computed outside the program in 80 digits (mpmath): the
// enzyme fed far beyond its substrate (E moves by at most S0 + ES0, 1e-29
// of it, so S <=> ES => P is linear), A => C <=> P, and A + B => C <=> P
// fed alike (A = A0 / (1 + k1 A0 t), P the convolution of what formed).
// A + B <=> C => P from C fed at 3.4E+38 beside A at 1.7E-04 and B at
// 1.6E-11: A and B rise to 1.8E+19 and fall back together, B runs out, and
// A ends at A0 - B0 (A - B is what the reactions keep).
TEST(References, TheCourseTakenAsExactFollowsASlowCourseBesideAVeryFastPairToItsEnd) {
    struct Point {
        long double t;
        LongSpecies c;
    };
    struct Slow {
        Case run;
        std::vector<Point> points;
    };
    const Slow cases[] = {
        {{10, {0, 3.0126116716226254e-07, 1.8115861215292785e+31, 11.295184617858329}, {0, 1.1585524707759676e+20, 9.5895658182301036e-10, 0, 0, 0}},
         {{1e10L, {0, 1.1585524707759675802e+20L, 9.5895637313759024019e-10L, 1.8475607479415851266e-27L, 2.0868542011385341944e-16L, 0}},
          {872703641269301.88L, {0, 1.1585524707759675802e+20L, 9.4091637504461339994e-10L, 1.8128042216770238696e-27L, 1.8040206778396954136e-11L, 0}}}},
        {{10, {0, 1185947769.9460695, 1.2770855198281429e+38, 1185947769.9460695}, {0, 1.895541965210994e+24, 0.0022400128518742508, 6.3164961048267053e-12, 0, 0}},
         {{1e-5L, {0, 1.8955419652109940105e+24L, 0.0018179490955894480674L, 3.2000790316665911957e-8L, 0.00042203176181098219181L, 0}},
          {1e-4L, {0, 1.8955419652109940105e+24L, 0.00027773549338655222322L, 4.88889117353259133e-9L, 0.0019622724759130211693L, 0}},
          {4781.9789558304547L, {0, 1.8955419652109940105e+24L, 0, 0, 0.0022400128581907469251L, 0}}}},
        {{14, {0, 0.1618845511258746, 2.5917884701872226e+35, 2.8369193775470753e+35}, {0, 2.041381161496687e+28, 0, 0, 0, 0}},
         {{1e-12L, {0, 2.0413811614963565323e+28L, 0, 1726951065089519.429L, 1577729664967290.0986L, 0}},
          {1, {0, 1.7362750933432047056e+28L, 0, 1.5944149901399823189e+27L, 1.4566456913948406288e+27L, 0}},
          {10, {0, 4.0445334359257112884e+27L, 0, 8.5542128560043370265e+27L, 7.8150653230368216893e+27L, 0}},
          {71296413181778.266L, {0, 0, 0, 1.0667794135259113672e+28L, 9.7460174797077563324e+27L, 0}}}},
        {{13, {0, 3.4217865979890944e-11, 0.00064342021307258325, 182.58412430879162}, {0, 3.1327594499409051e-11, 3.1327594499409051e-11, 0, 0, 0}},
         {{1e3L, {0, 3.1327594499409051288e-11L, 3.1327594499409051288e-11L, 3.3581917314020059386e-29L, 1.1834088058774077209e-34L, 0}},
          {1e25L, {0, 2.9221773284306489556e-15L, 2.9221773284306489556e-15L, 3.1324561935395079542e-11L, 1.1038668554113034389e-16L, 0}},
          {4.3149814966327833e+34L,
           {0, 6.7727982870361247972e-25L, 6.7727982870361247972e-25L, 3.1327484102425216181e-11L, 1.1039698315786061545e-16L, 0}}}},
        {{18, {0, 244172457.12225643, 244172457.12225643, 30430058789.654716},
          {0, 0.00017388554583308151, 1.5910391760450643e-11, 3.4028234663852886e+38, 0, 0}},
         {{245.0706807802207L, {0, 1.738855299226897516113e-4L, 0, 0, 3.4028234663852886e+38L, 0}}}},
    };
    for (const Slow& c : cases) {
        engine_test::ExactCourse course(c.run.model, c.run.k, c.run.c0, 1, c.points.back().t);
        for (const Point& p : c.points)
            EXPECT_TRUE(agree(course.At(p.t), p.c, 1e-9L)) << "model " << c.run.model << ", k2 " << c.run.k[2] << ", t "
                                                           << static_cast<double>(p.t);
    }
}

// A slow step feeding a fast pair (model 14, A => C <=> P, A fed at 2.2E-11
// beside 6E-05 of C and P, the pair turning over 1E+22 per second): what
// A gives the pool C + P is far below the rounding of the pair's net rate
// in long double; the course the properties take as exact keeps it. Against
// the course solved outside the program in 60 digits (A used up, the pool
// C0 + P0 + A0 at the pair's equilibrium P = K C, K = k2 / k3).
TEST(References, TheCourseKeepsWhatASlowStepFeedsIntoAFastPair) {
    struct Fed {
        std::array<double, 4> k;
        std::array<double, 6> c0;
        long double t;
        LongSpecies exact;
    };
    for (const Fed& c : {Fed{{0, 1.1949923090776472e-06, 1.7267160099834122e+26, 5.7718664324574894e+34},
                             {0, 2.1726491010235383e-11, 0, 5.8894077141476057e-05, 1.3598034026530628e-06, 0},
                             5e12L,
                             {0, 0, 0, 6.02539020903640921896e-05L, 1.80256037836112808e-13L, 0}}}) {
        engine_test::ExactCourse course(14, c.k, c.c0, 1, c.t);
        EXPECT_TRUE(agree(course.At(c.t), c.exact, 1e-10L)) << "t " << static_cast<double>(c.t);
    }
}

} // namespace

// A small inflow into a large feed of a species nothing leaves (model 11,
// A => P, A => Q, with P and Q fed): the change of each product against the
// closed form k A0 (1 - e^-(k1 + k2) t) / (k1 + k2), in long double with
// expm1, over constants a trillion and more apart, and times far beyond
// the fast one's time scale.
TEST(References, TheLinearExponentialKeepsASmallInflowIntoALargeFeed) {
    struct Flow {
        std::array<double, 4> k;
        std::array<double, 6> c0;
        long double t;
    };
    for (const Flow& c : {Flow{{0, 1.000000000000001e-12, 1e12, 0}, {0, 1e-12, 0, 0, 1e-12, 1000}, 8.9622970236422632e-12L},
                          Flow{{0, 1e-6, 1, 0}, {0, 1, 0, 0, 1000, 1000}, 3.0L},
                          Flow{{0, 1e12, 1e-12, 0}, {0, 1e3, 0, 0, 1e-12, 1e3}, 1e5L},
                          Flow{{0, 1.000000000000001e-12, 1e12, 0}, {0, 1e-12, 0, 0, 1e-12, 1000}, 100000000.00000088L},
                          Flow{{0, 1e-12, 1e12, 0}, {0, 1, 0, 0, 1, 1000}, 1e10L},
                          Flow{{0, 1e-12, 1e12, 0}, {0, 1e-12, 0, 0, 1e-12, 1000}, 1e11L},
                          Flow{{0, 1e-12, 3e-12, 0}, {0, 1e3, 0, 0, 1e-12, 1000}, 1e12L}}) {
        const engine_test::LinearCourse linear(11, c.k, c.c0);
        LongSpecies change{};
        linear.At(c.t, &change);
        const long double k1 = c.k[1], k2 = c.k[2], s = k1 + k2, gone = -std::expm1(-s * c.t) * c.c0[1];
        const LongSpecies exact{0, -gone, 0, 0, k1 * gone / s, k2 * gone / s};
        EXPECT_TRUE(agree(change, exact, 1e-9L)) << "k1 " << c.k[1] << ", t " << static_cast<double>(c.t);
        // and the course the properties take as exact chooses it there
        engine_test::ExactCourse course(11, c.k, c.c0, 1, c.t);
        course.At(c.t);
        EXPECT_TRUE(agree(course.Change(), exact, 1e-9L)) << "k1 " << c.k[1] << ", t " << static_cast<double>(c.t);
    }
}

// A reversible reaction far to one side (model 8, A <=> P, k1 a trillionth
// of k2): A moves by a trillionth of what goes back and forth, against the
// closed form k1 A0 (1 - e^-(k1 + k2) t) / (k1 + k2).
TEST(References, TheLinearExponentialKeepsTheSmallShiftOfAFarEquilibrium) {
    const std::array<double, 4> k{0, 1.000000000000001e-12, 14.480403111114576, 0};
    const std::array<double, 6> c0{0, 1.000000000000001e-12, 0, 0, 0, 0};
    for (long double t : {1.0L, 10.0L, 39575005003.395599L}) {
        const engine_test::LinearCourse linear(8, k, c0);
        LongSpecies change{};
        linear.At(t, &change);
        const long double s = static_cast<long double>(k[1]) + k[2];
        const long double moved = -std::expm1(-s * t) * k[1] * c0[1] / s;
        EXPECT_TRUE(agree(change, LongSpecies{0, -moved, 0, 0, moved, 0}, 1e-9L)) << "t " << static_cast<double>(t);
    }
}

// Feeds at the equilibrium of a fast pair, long after its fast mode has
// relaxed: the change the course taken as exact gives, against the matrix
// exponential at 80 digits (mpmath). Model 8 fed at its equilibrium over
// 1.1e17 of its time scale moves nothing; k1 = 3 k2 with P0 a trillionth
// below 3 A0 shifts A by 2.5E-10 (1e-14 of the feeds); model 14's pair fed
// at 1e9 each takes what a slow A gives it, half each.
TEST(References, TheLinearCourseKeepsAnEquilibriumFeedLongAfterItsFastModeRelaxed) {
    struct Settled {
        int model;
        std::array<double, 4> k;
        std::array<double, 6> c0;
        long double t;
        LongSpecies change;
    };
    const Settled cases[] = {
        {8, {0, 257460914968.88007, 257460914968.88007, 0}, {0, 1000, 0, 0, 1000, 0}, 214732.13952732366L, {}},
        {8, {0, 3e11, 1e11, 0}, {0, 1000, 0, 0, 2999.999999999, 0}, 2e5L,
         {0, -2.499973561498336493968963623046875e-10L, 0, 0, 2.499973561498336493968963623046875e-10L, 0}},
        {14, {0, 1e-3, 1e12, 1e12}, {0, 1, 0, 1e9, 1e9, 0}, 1e3L,
         {0, -0.6321205588285576860625054649904959677046L, 0, 0.3160602794142789350011130253558743676634L,
          0.3160602794142787510613924396346216000412L, 0}},
    };
    for (const Settled& c : cases) {
        engine_test::ExactCourse course(c.model, c.k, c.c0, 1, c.t);
        course.At(c.t);
        EXPECT_TRUE(agree(course.Change(), c.change, 1e-15L)) << "model " << c.model << ", k1 " << c.k[1];
    }
}

// Model 7's closed form (A as a function of ln c(B), the time as its
// integral) against the Taylor series where both reach, k2 below, at and
// above k1 and with C fed; and where A runs out together with B or with C
// far below the feeds, against the course computed with 90 digits
// (mpmath, the same closed form integrated by quadrature; where A has run
// out, dying away at the rate its partners then give it).
TEST(References, Model7sClosedFormMeetsTheTaylorSeriesAndTheLongComputation) {
    for (const Case& c : {Case{7, {0, 0.15, 0.05, 0}, {0, 2, 1, 0, 0, 0}}, Case{7, {0, 0.4, 0.4, 0}, {0, 2, 1, 0.3, 0, 0}},
                          Case{7, {0, 0.2, 0.7, 0}, {0, 3, 1, 0.5, 0.1, 0}}, Case{7, {0, 0.3, 0.30000001, 0}, {0, 2, 1, 0, 0, 0}}}) {
        engine_test::Model7Course closed(c.k, c.c0);
        engine_test::TaylorCourse taylor(c.model, c.k, c.c0, 1.0L);
        for (long double t : {1e-3L, 0.5L, 7.0L, 60.0L}) {
            const auto got = closed.At(t);
            ASSERT_TRUE(got) << "t " << static_cast<double>(t);
            EXPECT_TRUE(agree(*got, taylor.At(t), 1e-12L)) << "k " << c.k[1] << " / " << c.k[2] << " t " << static_cast<double>(t);
        }
    }
    struct Far {
        std::array<double, 4> k;
        std::array<double, 6> c0;
        long double t, A, B;
    };
    const Far far[] = {
        // c(A,0) = c(B,0): A below B by what A + C took, 3.6E-27
        {{0, 7.4099067494610174e+23, 8.863243837474782e-08, 0}, {0, 505.32999561088911, 505.32999561088911, 0, 0, 0},
         50.264616810897373 / 200, 5.367967858153124116e-24L, 5.371522351659246308e-24L},
        // c(A,0) = 2 c(B,0): B gone, A and C drain together as 1 / (k2 t)
        {{0, 23529830.651121624, 2.1277132228478567e-11, 0}, {0, 98017570060272.703, 49008785030136.352, 0, 41.899976746775017, 0},
         3.4e38 / 200, 2.764636172774817372e-26L, 0},
        // c(A,0) = 2 c(B,0), k2 above k1: A, B and C drain together, A = 2.73 B
        {{0, 1.9864628928468997e+26, 4.691222811927524e+26, 0}, {0, 0.71537143176907347, 0.35768571588453674, 0, 0, 0},
         933637667757.86902 / 200, 1.078378383677462025e-36L, 3.943701244116024345e-37L},
        // the same from feeds of 8E+37 down to 3E-03
        {{0, 0.0056155186263732839, 0.054261657359745273, 0}, {0, 8.1800668580333424e+37, 4.0900334290166712e+37, 0, 7.6544944256766216e-09, 0},
         53519.231632552954, 3.327363576117931870e-3L, 1.572897256430773975e-3L},
        // c(A,0) = 2 c(B,0), k2 1.8E+13 and 3.7E+05 times k1: C holds only
        // B / (r - 1) beside A = 2 B + C, which A - 2 B - K gave as the
        // rounding of A; C = B0 (e^-u - e^-ru) / (r - 1) + C0 e^-ru keeps it
        {{0, 0.043654672295090721, 770256014973.64441, 0}, {0, 18.747835772764784, 9.373917886382392, 0, 0, 0},
         7.8310299409182702e33L / 200, 5.850330198625949785e-31L, 2.925165099312891999e-31L},
        {{0, 0.060227458647940629, 22507.673494505943, 0}, {0, 1.5806061545699201e+30, 7.9030307728496004e+29, 0, 0, 0},
         67006.576944891654L, 2.477924270497315315e-4L, 1.238960477599753579e-4L},
        // c(A,0) = c(B,0) beside C fed 2400 times above them, k1 1E+37: A
        // runs out beside B, which stays at 8.8E-36, where the forms in A0
        // and B0 cancel 30 digits; A then dies away at k1 B + k2 C = 134.7
        // per second, far below any long double at the second time (0 there)
        {{0, 1.5094540484869986e+37, 116.98228442478552, 0}, {0, 6.818075635209355e-06, 6.818075635209355e-06, 0.016482330765711359, 1000, 0},
         1, 2.899189999360494150e-94L, 8.794865258505994650e-36L},
        {{0, 1.5094540484869986e+37, 116.98228442478552, 0}, {0, 6.818075635209355e-06, 6.818075635209355e-06, 0.016482330765711359, 1000, 0},
         417523.89346903568L / 200, 0, 8.794865258505994650e-36L},
        // A and C fed alike at 1E+03 beside B at 2.7E-03, k2 1E+12: A and C
        // drain together (k2 A C takes both) while A + B => C takes 2.5E-09
        // of B; A runs out 5.0206005E-09 below C, which the forms in the
        // feeds of A and C cancel 20 digits to
        {{0, 36333.885572376908, 1000000000000, 0}, {0, 1000, 0.0026535385075748767, 1000, 84.985448596023545, 0},
         3.4075728192126684L / 200, 7.1886137110769526392e-47L, 2.653535997274609398860e-3L},
    };
    for (const Far& f : far) {
        engine_test::Model7Course closed(f.k, f.c0);
        const auto got = closed.At(f.t);
        ASSERT_TRUE(got) << "k1 " << f.k[1] << ", t " << static_cast<double>(f.t);
        if (f.A > 0) {
            EXPECT_NEAR(static_cast<double>((*got)[1] / f.A - 1), 0, 1e-12) << "k1 " << f.k[1];
        } else {
            EXPECT_LE((*got)[1], 1e-4900L) << "k1 " << f.k[1];
        }
        if (f.B > 0) {
            EXPECT_NEAR(static_cast<double>((*got)[2] / f.B - 1), 0, 1e-12) << "k1 " << f.k[1];
        }
    }
}

// A => C <=> P in closed form: against the linear models' exponential where
// that reaches (the pair settling, settled, and slower than A => C by far),
// and beside a pair of 3.4E+33 per second, where the exponential loses its
// slow mode and the implicit extrapolation what A feeds into the pair (C
// 2.607882E-05, half of C0 alone), against the closed form at 50 digits
// (mpmath): C = P = 2.607891359702139E-05.
TEST(References, TheLaterPairOfModel14MeetsTheExponentialAndKeepsWhatAFeeds) {
    for (const Case& c : {Case{14, {0, 0.3, 2000, 1000}, {0, 1, 0, 0.2, 0.1, 0}}, Case{14, {0, 1e-3, 5, 7}, {0, 2, 0, 1e-9, 3, 0}},
                          Case{14, {0, 1e-9, 1e12, 1e6}, {0, 1e-3, 0, 5, 0, 0}}})
        for (long double t : {1e-4L, 0.5L, 3.0L, 1000.0L}) {
            engine_test::LaterPairCourse later(c.model, c.k, c.c0);
            ASSERT_TRUE(later.Applies());
            const engine_test::LinearCourse linear(c.model, c.k, c.c0);
            EXPECT_TRUE(agree(later.At(t), linear.At(t), 1e-12L)) << "k1 " << c.k[1] << ", t " << static_cast<double>(t);
        }
    const std::array<double, 4> k{0, 1.9018688700995615e-07, 3.3677734206931869e+33, 3.3677734206931869e+33};
    const std::array<double, 6> c0{0, 1.9119064787545211e-10, 0, 5.2157636238981417e-05, 0, 0};
    const long double tMax = 7044595176.9742622L;
    engine_test::ExactCourse course(14, k, c0, 1, tMax);
    const LongSpecies c = course.At(tMax / 200);
    EXPECT_TRUE(agree(c, LongSpecies{0, 2.3558651913459288781e-13L, 0, 2.607891359702138664e-05L, 2.607891359702138664e-05L, 0}, 1e-15L));
    // P = 7.562632240687845E-24 formed from A within 1.7E-06 s, not A0 less
    // what is left of it (a difference of 4E-07 and its near copy); and a
    // feed of C of 1E-12 beside 1.3E+10 of P kept at t = 0
    {
        const std::array<double, 4> k2{0, 1.0872810647648118e-11, 1.406399146312354e+31, 5.2829793892882981e-12};
        const std::array<double, 6> c2{0, 3.9893916960272191e-07, 0, 0, 0, 0};
        const long double t2 = 0.00034870202816464016L;
        engine_test::ExactCourse formed(14, k2, c2, 1, t2);
        formed.At(0);
        EXPECT_TRUE(agree(formed.At(t2 / 200), LongSpecies{0, 3.9893916960272190389e-7L, 0, 3.084181373683098557e-49L, 7.5626322406878454621e-24L, 0}, 1e-12L));
        const std::array<double, 4> k3{0, 72056.8320092957, 3.4028234663852886e+38, 0.0020262422325238567};
        const std::array<double, 6> c3{0, 851037130160167, 0, 1.0276449421124704e-12, 13024220127.747147, 0};
        engine_test::ExactCourse fed(14, k3, c3, 1, 1.4189748327169081e-09L);
        EXPECT_TRUE(agree(fed.At(0), LongSpecies{0, c3[1], 0, c3[3], c3[4], 0}, 0));
    }
}

// A far down its tail beside a partner fed far above it, where the stepped
// course kept A only to 5.5E-06 of itself or to a factor of 11; Closed()
// gives it. A + B => C => P with B a trillion times above A (model 9): A
// falls by 151 e-folds within 1.9E-31 s, the rate of A at the table's row
// 12 is -2.808727E-38 (closed form at 50 digits; B in closed form too).
// A + B => C; A + C => P with B at 4.2E+30 beside A at 184 (model 7): A
// falls 188 e-folds within 3E-32 while B stays as fed to 1e-28 and the
// second reaction moves ln A by 4E-13; at row 6 A is 3.55415792482E-80 and
// its rate -2.22908872659E-46 (the full course solved outside the program
// in 40 digits by 200000 Runge-Kutta steps). A => P + Q catalysed by P
// (model 16) with A at 1.5E-11 beside P at 9.3E-06: A falls 135 e-folds by
// row 31, where it is 2.668527958119044E-70 and its rate
// -5.522724671970623E-39 (closed form at 50 digits, and mpmath's own
// integrator in ln A). A + B => P with B at 1.7E-03 beside A at 181 (model
// 4): B falls 168 e-folds within 1.5E-32 s, to 2.46E-76 at row 3, where the
// rate of A is -2.750613929E-42 (closed form at 60 digits, and mpmath's own
// integrator in ln B). A => P catalysed by P (model 5) with P at 5.7E+33
// beside A at 1000: A falls 165 e-folds by row 13, where its rate is
// -3.826669670E-36 (closed form at 50 digits; within 1E-14, the long double
// time differing from the double of the draw in its last bits).
TEST(References, TheClosedFormsKeepAFarDownItsTail) {
    struct Case {
        int model;
        std::array<double, 4> k;
        std::array<double, 6> c0;
        long double tMax;
        int row;
        long double a, b, rate;  // b: 0 where not checked
        double within;
    };
    for (const Case& c : {Case{9, {0, 3.0939780027961836e+18, 1e12, 0}, {0, 2.1165212277776989e-05, 264576054913126.66, 0, 0, 0},
                               3.0843081396833628e-30L, 12, 3.431166924280358114e-71L, 264576054913126.6562288L,
                               -2.80872748976651e-38L, 1e-12},
                          Case{7, {0, 1482.0371098227977, 14166329168333460, 0}, {0, 183.94412161907513, 4.231862572863527e+30, 734.80950142234974, 0, 0},
                               1.0000000000000001e-30L, 6, 3.55415792482e-80L, 0, -2.22908872659e-46L, 1e-10},
                          Case{16, {0, 2.2348726001360891e+36, 0, 0}, {0, 1.4740772544079572e-11, 0, 0, 9.2603664526213717e-06, 0.16744783481014916},
                               4.2165079779112646e-29L, 31, 2.668527958119043536089868e-70L, 0, -5.522724671970622674757703e-39L, 1e-15},
                          Case{4, {0, 6.1803467614218202e+31, 0, 0}, {0, 180.88600462035657, 0.0016501226877200217, 0, 0, 0},
                               1.0000000000000001e-30L, 3, 180.8843544976688529921181L, 2.460457063087266083918762e-76L,
                               -2.750613928537193781295453e-42L, 1e-15},
                          Case{5, {0, 0.44523412289159692, 0, 0}, {0, 1000, 0, 0, 5.7144689870114614e+33, 0},
                               1.0000000000000001e-30L, 13, 1.504030532307639005339825e-69L, 0,
                               -3.826669669819293459083998e-36L, 1e-14}}) {
        SCOPED_TRACE("model " + std::to_string(c.model));
        const long double t = c.tMax * c.row / 200;
        engine_test::ExactCourse course(c.model, c.k, c.c0, 1, c.tMax);
        for (int i = 0; i <= c.row; ++i) course.At(c.tMax * i / 200);
        const auto closed = course.Closed(t);
        ASSERT_TRUE(closed);
        EXPECT_NEAR(static_cast<double>((*closed)[1] / c.a - 1), 0, c.within);
        if (c.b != 0) EXPECT_NEAR(static_cast<double>((*closed)[2] / c.b - 1), 0, 1e-15);
        LongSpecies r{}, terms{};
        engine_test::exactRates(c.model, c.k, 1, *closed, r, terms);
        EXPECT_NEAR(static_cast<double>(r[1] / c.rate - 1), 0, c.within);
    }
}

// E and S fed alike at 3.7E+25 beside the complex at 1.9E-07 (model 10): both
// are bound at once, the complex rises to the feeds' size and goes on to P;
// by t = 31.5 it is gone, and E has regained exactly the complex fed
// (solved outside the program in 60 digits by the implicit Euler method:
// U(A) = -5.2876176498920137E-33). The steps' sum of E's change kept the
// rounding of the complex at its peak (0.2 % of it in quadruple precision).
// E and S fed alike at 799 and bound 6E+21 times a second: the pool S + ES
// drains at k3 ES, more than half of it bound, so that by t = 9.2 the
// complex is below e^-23000 of the feed and E has regained it all, where
// the pair's extent less what the drain took off kept their rounding
// (U(A) -2E-16). E at 2.4E-03 binding S at k1 3.9E+20 against k2 3.4E+38:
// S goes to P at k1 E0 k3 / (k2 + k3) = 1.12 per second, and the complex
// k1 S / (k2 + k3) E0 still bound at t = 135.7 is what E has lost.
// E fed at 2.3E-12 beside 17 of the complex and S at the largest Single:
// bound within 2E-27 s, E stands at (k2 + k3) (E0 + ES0) / (k1 S0 + k2 +
// k3) = 1.255327112724136E-18 by t = 1.2E-10, and has lost all but that of
// its feed (mpmath, 50 digits): the complex, 17 in long double, keeps no
// digit of what E lost.
TEST(References, TheEnzymeRegainsTheComplexFedToItsOwnDigits) {
    struct Row {
        std::array<double, 4> k;
        std::array<double, 6> c0;
        long double t, gained;  // E's change
        bool quadruple;  // checked in quadruple precision too
    };
    const Row rows[] = {
        {{0, 858.3322565141616, 4.4847169359009107e+20, 547046898875.33026},
         {0, 3.6559532081776175e+25, 3.6559532081776175e+25, 1.9331282710739302e-07, 0, 0},
         0.021315130591135698L / 0.00067588141560038736L, 1.9331282710739302e-07L, true},
        {{0, 5.9539220697362698e+18, 5.9539220697362698e+18, 5044.6100293077889}, {0, 799.17190019333952, 799.17190019333952, 0, 0, 0},
         9.1945069793095122L, 0, false},
        {{0, 3.9483958400241539e+20, 3.4028234663852886e+38, 3.9483958400241539e+20},
         {0, 0.0024479801220434663, 0.00031510705931029573, 0, 0, 0}, 135.71581171033759L, -7.0522116001923018857e-91L, false},
        {{0, 1.466104031725909e-12, 36345589.519768424, 2.6077853416766425e-11},
         {0, 2.3315891543706346e-12, 3.4028234663852886e+38, 17.230956997421593, 0, 0}, 1.1626325201215464e-10L,
         -2.331587899043521899e-12L, true},
    };
    for (const Row& r : rows) {
        const double allowed = r.gained != 0 ? static_cast<double>(1e-12L * std::fabs(r.gained)) : 1e-45 * r.c0[1];
        engine_test::ExactCourse course(10, r.k, r.c0, 1, r.t);
        course.At(r.t);
        EXPECT_NEAR(static_cast<double>(course.Change()[1] - r.gained), 0, allowed) << "long double, t " << static_cast<double>(r.t);
        if (!r.quadruple) continue;
        course.Recheck(r.t);
        EXPECT_NEAR(static_cast<double>(course.Change()[1] - r.gained), 0, allowed) << "quadruple";
    }
}
