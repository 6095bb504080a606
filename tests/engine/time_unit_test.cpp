/*
 * Checks the conversion of a workspace from one time unit to another, and the choice of start
 * concentrations from the measured points. ChangeTimeUnit takes the new unit first and the old one
 * second, as indices: 0 is s, 1 min, 3 d and 4 a. Times are divided by the ratio of the units and
 * rates multiplied by it. The fake windows write their boxes back into the same workspace, so a
 * value converted both directly and through a window would come out wrong.
 */
#include "engine/time_unit.h"

#include "engine/exp_c0.h"
#include "platform/numtext.h"
#include "support/fake_forms.h"

#include <gtest/gtest.h>

using namespace vel;
using namespace testing_support;

namespace {

struct TimeUnitTest : ::testing::Test {
    Workspace ws;
    FakeForms forms;

    void SetUp() override {
        ws.kConst = {0, 0.15, 0.2, 0.005};
        ws.tMax = 100;
        ws.tReaktor = 30;
        ws.vRohr = 0.5;
        ws.VStrom = 0.002;
        // Points count from 1, so an upper bound of 2 gives room for both and leaves element 0
        // unused.
        redim(ws.ExpData, 2);
        ws.AnzMesspunkte = 2;
        ws.ExpData[1].t = 60;
        ws.ExpData[2].t = 120;
        ws.ExpData[2].k = 0.01;
        ws.ExpData[2].T = 300;
    }
    // The windows copy a written box back into the workspace, as their change handlers do.
    void openWithHandlers() {
        forms.open(plat::frmRKconti).onText = [this](const std::string& c, int i, const std::string& t) {
            if (c == "Inp" && i == 15) ws.VStrom = num::val(t);
            if (c == "Inp" && i == 16) ws.tReaktor = num::val(t);
        };
        // The cascade window shares the handler, so boxes 15 and 16 of either window write to the
        // same two fields.
        forms.open(plat::frmKaskade).onText = forms.loaded[std::string(plat::frmRKconti)].onText;
        forms.open(plat::frmPrepareTimeDiagram).onText = [this](const std::string& c, int i, const std::string& t) {
            if (c == "kCombo" && i == 0) ws.tMax = num::val(t);
            // Box 0 is the end time; the boxes from 1 on carry the rate constant of their own
            // index.
            if (c == "kCombo" && i >= 1) ws.kConst[static_cast<std::size_t>(i)] = num::val(t);
        };
        forms.open(plat::frmVelModel);
    }
};

} // namespace

TEST_F(TimeUnitTest, SecondsToYearsAndBack) {
    ChangeTimeUnit(ws, forms, 4, 0);
    EXPECT_EQ(ws.ZeitEinheit, "a");
    // A year counts 365 days, 31536000 s: 0.15 * 31536000 = 4730400 and 100 / 31536000 =
    // 3.170979E-06. The leading blank in the text stands where a minus sign would go.
    EXPECT_EQ(static_cast<float>(ws.kConst[1]), 4730400.0f);
    EXPECT_EQ(num::singleText(static_cast<float>(ws.tMax)), " 3.170979E-06");
    ChangeTimeUnit(ws, forms, 0, 4);
    EXPECT_FLOAT_EQ(static_cast<float>(ws.kConst[1]), 0.15f);
    EXPECT_FLOAT_EQ(static_cast<float>(ws.tMax), 100.0f);
}

TEST_F(TimeUnitTest, ConvertsEveryStoredTimeOnce) {
    openWithHandlers();
    ChangeTimeUnit(ws, forms, 1, 0);  // s -> min
    EXPECT_EQ(ws.ZeitEinheit, "min");
    EXPECT_FLOAT_EQ(static_cast<float>(ws.kConst[1]), 9);
    EXPECT_FLOAT_EQ(static_cast<float>(ws.kConst[2]), 12);
    EXPECT_FLOAT_EQ(static_cast<float>(ws.tMax), 100.0f / 60);
    EXPECT_FLOAT_EQ(static_cast<float>(ws.tReaktor), 0.5f);
    // 0.002 * 60 = 0.12; a second conversion through the other window would make it 7.2.
    EXPECT_FLOAT_EQ(static_cast<float>(ws.VStrom), 0.12f);  // once, although two windows show it
    EXPECT_FLOAT_EQ(static_cast<float>(ws.vRohr), 30);      // tube window closed: converted anyway
    EXPECT_DOUBLE_EQ(ws.ExpData[1].t, 1);
    EXPECT_DOUBLE_EQ(ws.ExpData[2].k, 0.6);                 // k of a k-T point is per time unit
    EXPECT_EQ(ws.ExpData[2].T, 300);
    EXPECT_EQ(forms.loaded[std::string(plat::frmKaskade)].textOf("Inp", 15), forms.loaded[std::string(plat::frmRKconti)].textOf("Inp", 15));
    EXPECT_EQ(forms.loaded[std::string(plat::frmPrepareTimeDiagram)].captionOf("unit4"), "min");
    // The unit list is set exactly once, to the index of the new unit.
    ASSERT_EQ(forms.loaded[std::string(plat::frmVelModel)].selected.size(), 1u);
    EXPECT_EQ(forms.loaded[std::string(plat::frmVelModel)].selected[0].second, 1);

    // back again restores every value to Single precision
    ChangeTimeUnit(ws, forms, 0, 1);
    EXPECT_FLOAT_EQ(static_cast<float>(ws.kConst[1]), 0.15f);
    EXPECT_FLOAT_EQ(static_cast<float>(ws.tMax), 100);
    EXPECT_FLOAT_EQ(static_cast<float>(ws.tReaktor), 30);
    EXPECT_FLOAT_EQ(static_cast<float>(ws.VStrom), 0.002f);
    EXPECT_FLOAT_EQ(static_cast<float>(ws.ExpData[2].t), 120);
    EXPECT_FLOAT_EQ(static_cast<float>(ws.ExpData[2].k), 0.01f);

    // the unit already in force converts nothing but still rewrites the boxes
    forms.loaded[std::string(plat::frmRKconti)].text.clear();
    ChangeTimeUnit(ws, forms, 0, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(ws.kConst[1]), 0.15f);
    EXPECT_NE(forms.loaded[std::string(plat::frmRKconti)].textOf("Inp", 16), "<unset>");
}

TEST_F(TimeUnitTest, RatesOfEnzymeDataAreDivided) {
    ws.ModelNr = 10;
    ws.EnzymRS = kTrue;
    // For such data the field t holds a rate instead of a time, so it becomes 0.6 * 60 = 36;
    // treated as a time it would become 0.01.
    ws.ExpData[1].t = 0.6;  // r(P) per second
    ChangeTimeUnit(ws, forms, 1, 0);
    EXPECT_DOUBLE_EQ(ws.ExpData[1].t, 36);
}

TEST_F(TimeUnitTest, DaysToYearsAndWindowCaptions) {
    FakeForm& tube = forms.open(plat::frmRohrreaktor);
    FakeForm& cascade = forms.open(plat::frmKaskade);
    ws.ZeitEinheit = "d";
    ws.NKaskade = 3;
    ws.tReaktor = 365;
    ChangeTimeUnit(ws, forms, 4, 3);
    // 365 d make one year, and three tanks share it: 1 / 3, shown with the seven digits of a
    // Single.
    EXPECT_DOUBLE_EQ(ws.tReaktor, 1);
    EXPECT_EQ(tube.captionOf("Label8"), "v / (m/a)");
    EXPECT_EQ(cascade.captionOf("lblZeitProKessel"), "Verweilzeit pro Kessel: 0.3333333 a");
    ws.NKaskade = 0;  // no stages: no time per tank, no fault
    // Nothing is compared here: the test passes if the call returns with a stage count of 0. Equal
    // units do not skip the rewriting of the windows.
    ChangeTimeUnit(ws, forms, 4, 4);
}

TEST(SetC0FromExpData, FirstPointAtTimeZero) {
    Workspace ws;
    ws.c0Exp = {9, 9, 9, 9, 9, 9};
    SetC0FromExpData(ws);
    // Without points slots 1 to 5 are cleared, while element 0 keeps its 9.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(ws.c0Exp[static_cast<std::size_t>(i)], 0);
    EXPECT_EQ(ws.c0Exp[0], 9);

    redim(ws.ExpData, 3);
    ws.AnzMesspunkte = 3;
    ws.ExpData[1].t = 1e-8;
    ws.ExpData[1].c[1] = 5;
    ws.ExpData[2].t = -1;  // negative counts as zero; excluded points count too
    ws.ExpData[2].exclude = -1;
    ws.ExpData[2].c[1] = 0.1;
    ws.ExpData[2].c[5] = 0.2;
    ws.ExpData[3].t = 0;
    ws.ExpData[3].c[1] = 0.7;
    SetC0FromExpData(ws);
    // Point 1 at 1e-8 is later than zero and passed over, despite its c of 5. Points 2 and 3 both
    // count as time 0, and the earlier in the list wins, so 0.1 is taken and not 0.7. The result
    // is a Single, hence 0.1f.
    EXPECT_EQ(ws.c0Exp[1], 0.1f);
    EXPECT_EQ(ws.c0Exp[5], 0.2f);
}
