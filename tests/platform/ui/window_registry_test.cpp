/*
 * Checks a registry of open windows that are looked up by name or by pointer, the conversions
 * between twips and pixels, and a cursor control that works through Qt's override cursor. Windows
 * enter the registry through registerForm and leave it by unregisterForm or by being destroyed.
 * The tests need a running QApplication, since they create widgets and read the primary screen.
 * The registry tests each build their own registry, but the override cursor belongs to the whole
 * application, so the cursor test ends with none set.
 */
#include "platform/ui/qt_cursor.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_registry.h"
#include "shared/general.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace plat;

namespace {

// A window that registers itself when created, as every window of the program does.
struct SimWindow : QWidget {
    SimWindow(WindowRegistry& reg, std::string_view name) { reg.registerForm(name, this); }
};

} // namespace

TEST(WindowRegistry, FindOpenSimFormTakesTheFirstKindThatIsLoaded) {
    WindowRegistry reg;
    QWidget* frm = nullptr;
    // Starts at a value that is no expected result, so SimNone below proves that the call wrote
    // it.
    int kind = -5;
    reg.FindOpenSimForm(frm, kind);
    EXPECT_EQ(kind, SimNone);
    EXPECT_EQ(frm, nullptr);

    // Registered before the time diagram and yet not found first: the search goes by its own order
    // of kinds, not by registration.
    auto batch = std::make_unique<SimWindow>(reg, frmBatch);
    auto ct = std::make_unique<SimWindow>(reg, frmPrepareTimeDiagram);
    reg.FindOpenSimForm(frm, kind);
    EXPECT_EQ(kind, SimTimeDiagram);
    EXPECT_EQ(frm, ct.get());

    ct.reset(); // destroyed windows drop out by themselves
    reg.FindOpenSimForm(frm, kind);
    EXPECT_EQ(kind, SimBatch);
    EXPECT_EQ(frm, batch.get());

    batch.reset();
    QWidget* before = frm;
    reg.FindOpenSimForm(frm, kind);
    EXPECT_EQ(kind, SimNone);
    EXPECT_EQ(frm, before); // untouched when none is loaded; callers test kind first
}

TEST(WindowRegistry, IsFormLoadedAnswersWithoutCreatingAWindow) {
    WindowRegistry reg;
    const int before = static_cast<int>(QApplication::allWidgets().size());
    EXPECT_FALSE(reg.IsFormLoaded(frmKaskade));
    EXPECT_EQ(reg.form(frmKaskade), nullptr);
    EXPECT_EQ(static_cast<int>(QApplication::allWidgets().size()), before);

    // Made with a bare new because WA_DeleteOnClose has Qt delete it; a second owner would delete
    // it twice.
    auto* w = new QWidget;
    w->setAttribute(Qt::WA_DeleteOnClose);
    reg.registerForm("frmVerweilzeit", w);
    w->show();
    EXPECT_TRUE(reg.IsFormLoaded("frmVerweilzeit"));
    EXPECT_TRUE(reg.IsFormLoaded(w));
    EXPECT_EQ(reg.formAs<QWidget>("frmVerweilzeit"), w);

    w->hide(); // a hidden window is still loaded
    EXPECT_TRUE(reg.IsFormLoaded("frmVerweilzeit"));
    w->close(); // closing a delete-on-close window unloads it
    // Closing only posts the deletion, and no event loop runs here to carry it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(reg.IsFormLoaded("frmVerweilzeit"));

    QWidget other;
    reg.registerForm("frmProtokoll", &other);
    reg.unregisterForm(&other);
    EXPECT_FALSE(reg.IsFormLoaded("frmProtokoll"));
    EXPECT_FALSE(reg.IsFormLoaded(&other));
}

TEST(WindowRegistry, CoreAsksThroughWindowQuery) {
    WindowRegistry reg;
    const WindowQuery& q = reg;
    SimWindow fit(reg, frmVFitting);
    SimWindow tank(reg, frmRKconti);
    EXPECT_TRUE(q.IsFormLoaded(frmVFitting));
    EXPECT_EQ(findOpenSimKind(q), SimRKconti);
}

TEST(Screen, TwipsFollowTheLogicalDpi) {
    const QScreen* s = QGuiApplication::primaryScreen();
    ASSERT_NE(s, nullptr);
    const double dpi = s->logicalDotsPerInchX();
    // An inch has 1440 twips: at 96 dpi, 1440 twips make 96 pixels and 2880 make 192.
    EXPECT_EQ(twipsToPixelsX(1440), qRound(dpi));
    EXPECT_EQ(twipsToPixelsY(2880), qRound(2 * s->logicalDotsPerInchY()));
    EXPECT_EQ(pixelsToTwipsX(dpi), 1440);
    EXPECT_EQ(pixelsToTwipsY(s->logicalDotsPerInchY() / 2), 720);
    EXPECT_EQ(screenWidthTwips(), qRound(s->geometry().width() * 1440 / dpi));
    EXPECT_DOUBLE_EQ(twipsPerPixelX() * dpi, 1440);
    EXPECT_DOUBLE_EQ(twipsPerPixelY() * s->logicalDotsPerInchY(), 1440);
    EXPECT_FALSE(programFolder().empty());
}

TEST(QtCursorControl, HourglassOverTheApplicationCursor) {
    QtCursorControl cursor;
    ASSERT_EQ(cursor.current(), PtrDefault);
    vel::Hourglass h(cursor);
    h.HourglassOn();
    // Calls nest: after two On, the first Off leaves the hourglass up and the second takes it
    // down.
    h.HourglassOn();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    h.HourglassOff();
    EXPECT_EQ(cursor.current(), PtrHourglass);
    h.HourglassOff();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The last Off brings back the cursor found at the first On, here the cross, not the default.
    cursor.set(PtrCross);
    h.HourglassOn();
    h.HourglassOff();
    EXPECT_EQ(cursor.current(), PtrCross);
    cursor.set(PtrDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
