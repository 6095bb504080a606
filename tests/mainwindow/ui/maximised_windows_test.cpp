// A maximised chart and the menus: "Hauptmenü", the Fenster menu and the
// commands that open other windows leave every open window visible and
// reachable. A window without a maximise button is never maximised (it would
// fill only its own size on a grey pane), the invisible focus window least of all.
#include "chart/ui/frm_vgraph2d.h"
#include "platform/ui/mdi_menus.h"
#include "reactors/ui/frm_prepare_time_diagram.h"
#include "support/ui/menu_choice.h"
#include "support/ui/whole_veloran.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::chooseMenuItem;

class MaximisedWindowsTest : public ::testing::Test, protected testing_support::WholeVeloran {
protected:
    void SetUp() override { startVeloran(); }
    void TearDown() override { endVeloran(); }

    frmVGraph2D* chart() const { return registry.formAs<frmVGraph2D>(frmVGraph2D::kName); }
    static QMdiSubWindow* subOf(QWidget* w) { return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr; }
    QMdiSubWindow* phantom() const { return subOf(registry.form("frmPhantomV")); }
    static std::string nameOf(const QMdiSubWindow* s) { return s->widget() ? s->widget()->objectName().toStdString() : "?"; }

    /** The concentration-time window and its chart drawn. */
    void drawnChart() {
        chooseMenuItem(*main, "mnuctGraph");
        auto* ct = registry.formAs<frmPrepareTimeDiagram>(frmPrepareTimeDiagram::kName);
        ASSERT_NE(ct, nullptr);
        ct->cmdDrawctDiagram->click();
        QApplication::processEvents();
        ASSERT_NE(chart(), nullptr);
    }
    /** The concentration-time chart drawn and maximised, as a user does with its maximise button. */
    void maximisedChart() {
        ASSERT_NO_FATAL_FAILURE(drawnChart());
        QMdiSubWindow* c = subOf(chart());
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->windowFlags() & Qt::WindowMaximizeButtonHint) << "the chart can be maximised";
        main->mdiArea()->setActiveSubWindow(c);
        c->showMaximized();
        QApplication::processEvents();
        ASSERT_TRUE(c->isMaximized());
    }

    /** The windows shown in the MDI area (the focus window not counted). */
    std::vector<QMdiSubWindow*> shown() const {
        std::vector<QMdiSubWindow*> s;
        for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
            if (sub != phantom() && sub->isVisible()) s.push_back(sub);
        return s;
    }

    /** After a command: the focus window neither maximised nor grown, no
     *  window without a maximise button maximised, every window shown before
     *  (and not closed by the command) still shown, and the active window
     *  shown with its contents. */
    void expectReachable(const std::vector<QMdiSubWindow*>& before, const std::string& after) {
        SCOPED_TRACE(after);
        ASSERT_NE(phantom(), nullptr);
        EXPECT_FALSE(phantom()->isMaximized()) << "the invisible focus window would cover the workspace";
        EXPECT_EQ(phantom()->size(), QSize(0, 0));
        const QList<QMdiSubWindow*> open = main->mdiArea()->subWindowList();
        for (QMdiSubWindow* sub : open) {
            if (sub == phantom()) continue;
            if (!(sub->windowFlags() & Qt::WindowMaximizeButtonHint)) {
                EXPECT_FALSE(sub->isMaximized()) << nameOf(sub) << " has no maximise button, so no restore button either";
            }
        }
        for (QMdiSubWindow* sub : before)
            if (open.contains(sub)) { EXPECT_TRUE(sub->isVisible()) << nameOf(sub) << " hidden"; }
        if (QMdiSubWindow* a = main->mdiArea()->activeSubWindow(); a && a != phantom()) {
            EXPECT_TRUE(a->isVisible()) << nameOf(a);
            EXPECT_GT(a->widget()->width(), 0) << nameOf(a);
        }
    }

    /** The main window's picture, when VELORAN_GRAB_DIR names a folder. */
    void grab(const char* file) const {
        if (const char* d = std::getenv("VELORAN_GRAB_DIR")) main->grab().save(QString("%1/%2.png").arg(d, file));
    }
    /** Chooses the window captioned `title` in the Fenster menu. */
    void chooseInWindowMenu(const QString& title) {
        QMenu* fenster = main->findChild<QMenu*>("mnuFenster");
        ASSERT_NE(fenster, nullptr);
        emit fenster->aboutToShow();
        for (QAction* a : fenster->actions())
            if (a->text() == title) {
                a->trigger();
                QApplication::processEvents();
                return;
            }
        FAIL() << "no " << title.toStdString() << " in the Fenster menu";
    }
};

} // namespace

// "Hauptmenü" of a maximised chart brings back the main menus and leaves the
// windows visible; the Fenster menu then brings the concentration-time
// window to the front, at its own size.
TEST_F(MaximisedWindowsTest, MainMenuOfAMaximisedChartLeavesTheWindowsVisible) {
    ASSERT_NO_FATAL_FAILURE(maximisedChart());
    const std::vector<QMdiSubWindow*> before = shown();
    ASSERT_GE(before.size(), 3u) << "model window, concentration-time window and chart";
    auto* menus = plat::MdiMenuSwitch::of(main->mdiArea());
    ASSERT_NE(menus, nullptr);
    ASSERT_TRUE(menus->showingChildMenu()) << "the chart's own menus while it is active";

    chart()->mnuHaupt->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(menus->showingChildMenu()) << "the main menus are back";
    expectReachable(before, "Hauptmenü");
    grab("maximised_chart_main_menu");
    EXPECT_TRUE(subOf(chart())->isMaximized()) << "the chart stays as the user left it";

    auto* ct = registry.formAs<frmPrepareTimeDiagram>(frmPrepareTimeDiagram::kName);
    chooseInWindowMenu(ct->windowTitle().trimmed());
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), subOf(ct));
    expectReachable(before, "Fenster menu");
    grab("maximised_chart_window_menu");
    EXPECT_FALSE(subOf(ct)->isMaximized()) << "the window keeps its own size";
}

// The commands that open a window beside a maximised chart: the window opens
// at its own size in front, and the windows beside stay shown. The X-Y
// editor from the chart's menu and from the main menu among them.
TEST_F(MaximisedWindowsTest, WindowsOpenedBesideAMaximisedChartKeepTheirSize) {
    struct Command {
        const char* what;
        std::function<void()> run;
        const char* opens;
    };
    const std::vector<Command> commands = {
        {"chart: Kurve / Punkt(e) aus dem XY-Editor", [this] { chart()->mnuManuXY->trigger(); }, "frmXYEdit"},
        {"XY-Editor", [this] { chooseMenuItem(*main, "mnuEditXY"); }, "frmXYEdit"},
        {"kinetisches Modell", [this] { chooseMenuItem(*main, "mnuModel"); }, "frmVelModel"},
        {"ARRHENIUS-Rechner", [this] { chooseMenuItem(*main, "mnuToolArrhenius"); }, "frmArrheniusRechner"},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(maximisedChart());
        const std::vector<QMdiSubWindow*> before = shown();
        c.run();
        QApplication::processEvents();
        QWidget* opened = registry.form(c.opens);
        ASSERT_NE(opened, nullptr);
        ASSERT_NE(subOf(opened), nullptr);
        EXPECT_TRUE(opened->isVisible());
        EXPECT_EQ(main->mdiArea()->activeSubWindow(), subOf(opened)) << "in front";
        expectReachable(before, c.what);
        if (std::string(c.opens) == "frmXYEdit") grab("maximised_chart_xy_editor");
        for (const char* name : {"frmXYEdit", "frmArrheniusRechner"})
            if (QWidget* w = registry.form(name)) {
                subOf(w)->close();
                QApplication::processEvents();
            }
        main->unloadForm(frmVGraph2D::kName);
        QApplication::processEvents();
    }
}

// A window without a maximise button offers no way to maximise it in its
// system menu (the X-Y editor and the concentration-time window among them);
// the chart, which has the button, offers it there too.
TEST_F(MaximisedWindowsTest, AWindowWithoutAMaximiseButtonCannotBeMaximised) {
    const auto offersMaximise = [](QMdiSubWindow* sub) {
        bool offered = false;
        for (QAction* a : sub->systemMenu()->actions())
            if (a->text().remove('&').contains("Maxim", Qt::CaseInsensitive)) offered = offered || (a->isVisible() && a->isEnabled());
        return offered;
    };
    ASSERT_NO_FATAL_FAILURE(drawnChart());
    ASSERT_NE(subOf(chart())->systemMenu(), nullptr);
    EXPECT_TRUE(offersMaximise(subOf(chart())));
    chooseMenuItem(*main, "mnuEditXY");
    for (const char* name : {"frmXYEdit", frmPrepareTimeDiagram::kName}) {
        SCOPED_TRACE(name);
        QMdiSubWindow* sub = subOf(registry.form(name));
        ASSERT_NE(sub, nullptr);
        ASSERT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
        main->mdiArea()->setActiveSubWindow(sub);
        QApplication::processEvents();
        ASSERT_NE(sub->systemMenu(), nullptr);
        EXPECT_FALSE(offersMaximise(sub));
        EXPECT_FALSE(sub->isMaximized());
    }
}
