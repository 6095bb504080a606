// The start's work beside the main thread: a start that gets no thread from
// the system, or one the system fails after starting it, goes on without
// waiting for it, and the windows' texts and images come out as ever.
#include "platform/ui/start_beside.h"

#include "support/refused_threads.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Seen {
    int textWidth;
    QSize image;
};

Seen seen() {
    QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-open-32.png"));
    return {QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("Stöchiometrische Matrix zeigen")), reader.read().size()};
}

} // namespace

TEST(StartBeside, TheProgramStartsWhetherOrNotTheSystemGivesAThread) {
    using testing_support::RefusedThreads;
    const Seen before = seen();
    ASSERT_GT(before.textWidth, 0);
    ASSERT_EQ(before.image, QSize(32, 32));
    for (const auto when : {RefusedThreads::When::AtTheStart, RefusedThreads::When::Late}) {
        SCOPED_TRACE(when == RefusedThreads::When::Late ? "late" : "at the start");
        RefusedThreads refused(when);
        std::unique_ptr<plat::StartBeside> start;
        ASSERT_NO_THROW(start = std::make_unique<plat::StartBeside>());
        start->applicationMade();
        start->join();
        start->join(); // a second wait returns at once
        EXPECT_EQ(seen().textWidth, before.textWidth);
        EXPECT_EQ(seen().image, before.image);
    }
    {
        plat::StartBeside start; // with a thread
        start.applicationMade();
        start.join();
        EXPECT_EQ(seen().textWidth, before.textWidth);
        EXPECT_EQ(seen().image, before.image);
    }
    plat::StartBeside unused; // goes without ever being told of the application
}

TEST(StartBeside, ConnectsToTheDesktopBusWhereQtsAccessibilityBridgeWaitsForIt) {
    // On a desktop's display Qt's accessibility bridge connects to the session
    // bus at the first control made; elsewhere nothing asks for the bus.
    const struct {
        const char* platform;
        bool bus;
    } cases[] = {{"xcb", true},      {"wayland", true}, {"wayland-egl", true}, {"offscreen", false},
                 {"minimal", false}, {"vnc", false},    {"eglfs", false},      {"", false}};
    for (const auto& c : cases) EXPECT_EQ(plat::StartBeside::connectsToTheDesktopBus(c.platform), c.bus) << c.platform;
}
