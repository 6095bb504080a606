// VELORAN's first screen, the main window with the model window: under the
// program's style the painting thread paints it alone, however busy the
// machine's other cores, and it looks as under the application's style.
#include "support/ui/painting_thread.h"
#include "support/ui/whole_veloran.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

class FirstScreen : public ::testing::Test, protected testing_support::WholeVeloran {
protected:
    void TearDown() override { endVeloran(); }
};

} // namespace

TEST_F(FirstScreen, IsPaintedByThePaintingThreadAloneAndAsTheStyleDrawsIt) {
    QImage ours;
    {
        testing_support::ProgramsStyle style; // as the program starts
        startVeloran();
        testing_support::HeldPool held;
        ours = main->grab().toImage();
        EXPECT_FALSE(held.workWasHandedOver()) << "a fill went to the pool and waited for it";
    }
    QApplication::processEvents();
    EXPECT_TRUE(main->grab().toImage() == ours) << "some pixels differ";
}
