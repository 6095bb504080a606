#include "mainwindow/ui/mdi_vel.h"

#include <QMdiArea>
#include <gtest/gtest.h>

TEST(MDIVEL, OpensTitledAndClosesCleanly) {
    MDIVEL w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "VELORAN");
    ASSERT_NE(w.mdiArea(), nullptr);
    EXPECT_TRUE(w.close());
}
