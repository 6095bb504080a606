// The font configuration read beside the start: a start that gets no thread
// from the system goes on, and the windows' texts are measured as ever.
#include "platform/ui/font_start.h"

#include "support/refused_threads.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

TEST(FontStart, TheProgramStartsWhetherOrNotTheSystemGivesAThread) {
    using testing_support::RefusedThreads;
    const QString caption = QStringLiteral("Stöchiometrische Matrix zeigen");
    const int width = QFontMetrics(QFont()).horizontalAdvance(caption);
    ASSERT_GT(width, 0);
    for (const auto when : {RefusedThreads::When::AtTheStart, RefusedThreads::When::Late}) {
        RefusedThreads refused(when);
        std::unique_ptr<plat::FontStart> start;
        ASSERT_NO_THROW(start = std::make_unique<plat::FontStart>());
        start->join();
        start->join(); // a second wait returns at once
        EXPECT_EQ(QFontMetrics(QFont()).horizontalAdvance(caption), width);
    }
    plat::FontStart start; // with a thread
    start.join();
    EXPECT_EQ(QFontMetrics(QFont()).horizontalAdvance(caption), width);
}
