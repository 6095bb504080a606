// The conversion reference of a reversible reaction (A + B <=> 2P,
// A + B <=> P, A + B <=> P + Q; A + B => P) against its closed form, the integral of
// dD / G(D) over the quadratic G between its roots, evaluated to 80 digits
// outside the program: close to an equilibrium whose two roots lie
// together (2P => A + B a quadrillion times faster than A + B => 2P), the
// time rests on their distance, which a discriminant taken as the
// difference of its two nearly equal squares loses.
#include <gtest/gtest.h>

#include <cmath>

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

} // namespace
