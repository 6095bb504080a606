// The application object of both programs: an exception that a handler lets
// through is told in a message naming the command, the window and the fault,
// and the program goes on with its windows and data.
#include "platform/ui/guarded_application.h"
#include "support/scripted_messages.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Builds a window with two buttons on the application object that is already running and drives it
// with synthetic mouse events. QApplication::sendEvent delivers each event through that object's
// notify(), so an exception from a slot unwinds into it before the send returns. The recorder in
// the fixture then holds what was told, and the count of clicks on the working button shows that
// the window still responds.
class GuardedApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = dynamic_cast<plat::GuardedApplication*>(QCoreApplication::instance());
        ASSERT_NE(app, nullptr) << "the window tests run on the programs' application object";
        app->setMessages(&msg);
        window.setWindowTitle("Messwerte");
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(faulty = new QPushButton("Berechnen"));
        layout->addWidget(fine = new QPushButton("Weiter"));
        window.show();
        QObject::connect(fine, &QPushButton::clicked, [this] { ++worked; });
    }
    // The application outlives the fixture, so it must let go of msg before msg is destroyed with
    // the other members.
    void TearDown() override { app->setMessages(nullptr); }

    // A button emits clicked on the release, and only after a press on it, so both are sent. The
    // point is in the coordinates of w, and the release reports no button as still held.
    static void click(QWidget* w, QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }

    plat::GuardedApplication* app = nullptr;
    testing_support::ScriptedMessages msg;
    QWidget window;
    QPushButton *faulty = nullptr, *fine = nullptr;
    int worked = 0;
};

} // namespace

TEST_F(GuardedApplicationTest, AThrowingButtonIsToldAndTheProgramGoesOn) {
    QObject::connect(faulty, &QPushButton::clicked, [] { throw std::out_of_range("chart series"); });
    click(faulty, faulty->rect().center());
    ASSERT_EQ(msg.shown.size(), 1u);
    const std::string& text = msg.last().text;
    EXPECT_NE(text.find("chart series"), std::string::npos) << text;
    EXPECT_NE(text.find("Berechnen"), std::string::npos) << "the command: " << text;
    EXPECT_NE(text.find("Messwerte"), std::string::npos) << "the window: " << text;
    EXPECT_EQ(msg.last().style & 0x70, plat::Critical);
    EXPECT_FALSE(msg.last().title.empty());

    // The window is still there and its other buttons work, also the faulty one again.
    EXPECT_TRUE(window.isVisible());
    click(fine, fine->rect().center());
    EXPECT_EQ(worked, 1);
    click(faulty, faulty->rect().center());
    // Two messages in all: the second fault was told as well, and the click on the working button
    // in between added none.
    EXPECT_EQ(msg.shown.size(), 2u);
}

TEST_F(GuardedApplicationTest, AThrowingMenuItemIsNamedAndAnyThrownValueIsCaught) {
    QMenu menu("&Löschen...", &window);
    QAction* all = menu.addAction("Alles");
    // An int has no what(), so the checks below ask only for the item and the window.
    QObject::connect(all, &QAction::triggered, [] { throw 42; });
    // popup() returns at once, unlike exec(), which leaves the test free to send the events
    // itself.
    menu.popup(window.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(menu.isVisible());
    const QPoint at = menu.actionGeometry(all).center();
    QMouseEvent move(QEvent::MouseMove, at, menu.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&menu, &move);
    click(&menu, at);
    ASSERT_EQ(msg.shown.size(), 1u);
    const std::string& text = msg.last().text;
    EXPECT_NE(text.find("Alles"), std::string::npos) << text;
    EXPECT_NE(text.find("Messwerte"), std::string::npos) << text;
    click(fine, fine->rect().center());
    EXPECT_EQ(worked, 1);
}
