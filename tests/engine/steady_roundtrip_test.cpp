// Both directions agree: the conversion computed from a residence time, given
// back as the conversion, returns that residence time, for every model and
// every pair of input modes.
#include <gtest/gtest.h>

#include "engine/reaction_schemes.h"
#include "engine/steady_state.h"
#include "shared/model_setup.h"
#include "support/fuzzy.h"
#include "support/reactor_windows_fake.h"
#include "support/scripted_messages.h"

namespace {

using testing_support::FakeStirredTank;
using testing_support::ScriptedMessages;

// the two directions may differ in the slots a model does not show
using engine_test::speciesOf;

TEST(SteadyRoundTrip, ConversionFromTauGivesTauBack) {
    constexpr double kTau = 2;
    for (int16_t model = 1; model <= 20; ++model) {
        for (int16_t tauMode : {2, 3, 4}) {
            for (int16_t uMode : {0, 1}) {
                SCOPED_TRACE(::testing::Message() << "model " << model << " modes " << tauMode << " -> " << uMode);
                vel::Workspace ws;
                ScriptedMessages msg;
                FakeStirredTank tank;
                ws.kConst = {0, 0.4, 0.1, 0.05};
                ws.c0 = {0, 1, 1.5, 0.1, 0.2, 0.05};
                ws.nOrdnung = 1.5f;
                ws.ModelNr = model;
                vel::SetStoichMatrix(ws, ws.nOrdnung);

                tank.volume = 3;
                ws.VStrom = 1.5;  // mode 2: tau = 3 / 1.5 = 2
                ws.tReaktor = kTau;
                ASSERT_TRUE(tank.start(ws, msg, model, tauMode));
                ASSERT_DOUBLE_EQ(kTau, ws.tReaktor);
                const double U = ws.UA;
                ASSERT_GT(U, 0);
                ASSERT_LT(U, 1);
                const vel::SpeciesArray outlet = ws.cEnd;
                const auto extents = ws.ksi;

                ws.tReaktor = 0;
                ASSERT_TRUE(tank.start(ws, msg, model, uMode));
                EXPECT_FUZZY(kTau, ws.tReaktor, 1e-6);
                if (uMode == 0)
                    EXPECT_FUZZY(3 / kTau, ws.VStrom, 1e-6);
                else
                    EXPECT_FUZZY(1.5 * kTau, tank.volume, 1e-6);
                for (int i = 1; i <= 5; ++i)
                    if (speciesOf(model)[i - 1] == '1') {
                        EXPECT_FUZZY_ABS(outlet[i], ws.cEnd[i], 1e-6, 1e-9) << "slot " << i;
                    }
                EXPECT_FUZZY_ABS(extents[1], ws.ksi[1], 1e-6, 1e-9);
                EXPECT_TRUE(msg.shown.empty());
            }
        }
    }
}

} // namespace
