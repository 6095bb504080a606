#include "platform/twips.h"
#include "platform/windows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace plat;

TEST(Twips, OneInchIsTheDpiInPixels) {
    EXPECT_EQ(twipsToPixels(1440, 96), 96);
    EXPECT_EQ(twipsToPixels(1440, 120), 120);
    EXPECT_EQ(twipsToPixels(15, 96), 1);
    EXPECT_EQ(twipsToPixels(2172, 96), 145); // 144.8 rounds up
    EXPECT_EQ(pixelsToTwips(96, 96), 1440);
    EXPECT_EQ(pixelsToTwips(1920, 96), 28800);
    EXPECT_EQ(pixelsToTwips(1, 144), 10);
    EXPECT_EQ(twipsPerPixel(96), 15.0);
    EXPECT_EQ(twipsPerPixel(144), 10.0);
}

namespace {
struct FakeWindows : WindowQuery {
    std::set<std::string, std::less<>> loaded;
    bool IsFormLoaded(std::string_view name) const override { return loaded.count(name) > 0; }
};
} // namespace

TEST(FindOpenSimKind, FirstLoadedInKindOrder) {
    FakeWindows w;
    EXPECT_EQ(findOpenSimKind(w), SimNone);
    w.loaded = {"frmVelModel", "frmBatch"};
    EXPECT_EQ(findOpenSimKind(w), SimBatch);
    w.loaded.insert("frmPrepareTimeDiagram");
    EXPECT_EQ(findOpenSimKind(w), SimTimeDiagram);
    w.loaded = {"frmVFitting", "frmKaskade"};
    EXPECT_EQ(findOpenSimKind(w), SimKaskade);
}
