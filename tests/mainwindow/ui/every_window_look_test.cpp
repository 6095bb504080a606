// Every window of VELORAN as it opens in the program on a 1600 x 1000 screen,
// in the states a user brings it to, in the system's font and in one a point
// larger: each caption and value shows whole, nothing covers it, and the
// window lies inside the main window or on the screen; every box writes a
// digit before its decimal sign. The suite runs in the
// C and in a German locale, so both number forms are looked at. With
// VELORAN_GRAB_DIR set the pictures are written there.
#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "evaluation/ui/exp_data_grid.h"
#include "evaluation/ui/frm_vfitting.h"
#include "evaluation/ui/frm_xy_edit.h"
#include "mainwindow/model_choice.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "platform/ui/qt_help.h"
#include "reactors/ui/frm_kaskade.h"
#include "shared/ui/comment_input.h"
#include "shared/ui/file_open_dialog.h"
#include "support/ui/auto_fit.h"
#include "support/ui/controls_whole.h"
#include "support/ui/german_child.h"
#include "support/ui/one_separator.h"
#include "support/ui/tab_order.h"
#include "support/ui/menu_choice.h"
#include "support/ui/whole_veloran.h"
#include "teaching/ui/frm_blutalkohol.h"
#include "teaching/ui/frm_monte_carlo.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Drives the running program as a user would, through menu items, buttons and typed text, and
// checks each window this opens. Every entry of views() is one test body: it gets the fixture,
// brings a window into some state with choose, press or type, and hands it to look, where the
// checks are made. The test parameter carries the entry's name and the font choice. The steps
// inside an entry depend on their order, because form() is asked for windows that earlier steps
// opened. The last test stands outside the fixture and repeats the views under a German setting.
class WindowLook : public ::testing::TestWithParam<testing_support::LookView>, protected testing_support::WholeVeloran {
public:
    /** The states each window is looked at in: what a user does, then the look. */
    static const std::map<std::string, std::function<void(WindowLook&)>>& views();

protected:
    // Runs after the fixture's members are built, so font_ has already taken effect when the
    // program's windows are made.
    void SetUp() override { startVeloran(); }
    void TearDown() override { endVeloran(); }

    void choose(const char* item) { testing_support::chooseMenuItem(*main, item); }
    // Clicks the option button instead of setting a value, so the model changes through the
    // window's own handlers. The argument is a model number, which OptionIndexOf turns into the
    // index of its button.
    void chooseModel(int model) {
        main->modelWindow()->optTyp(vel::OptionIndexOf(model))->click();
        QApplication::processEvents();
    }
    QWidget* form(const char* name) const { return registry.form(name); }
    /** Clicks the button of that name or caption. */
    static void press(QWidget* w, const char* button) {
        // With a null window the loop runs over an empty list, so b stays null and the assertion
        // names the button instead of the loop crashing. There is no break, so the last of several
        // matches wins.
        QAbstractButton* b = nullptr;
        for (QAbstractButton* c : w ? w->findChildren<QAbstractButton*>() : QList<QAbstractButton*>())
            if (c->objectName() == button || c->text() == button) b = c;
        // A failed ASSERT leaves only this helper. The view that called it goes on with its next
        // step, so one missing button can be followed by further failures.
        ASSERT_NE(b, nullptr) << button;
        b->click();
        QApplication::processEvents();
    }
    /** Replaces a box's text by typing, as a user would. */
    static void type(QWidget* w, const char* box, const QString& text) {
        auto* e = w ? w->findChild<QLineEdit*>(box) : nullptr;
        ASSERT_NE(e, nullptr) << box;
        e->setFocus();
        // With the old text selected, the first key replaces it and the others append: typing "10"
        // over "5" gives "1", then "10". An empty text sends no key and leaves the old content
        // standing.
        e->selectAll();
        for (QChar c : text) {
            // The key code is 0 and only the event's text carries the character, which is what the
            // line edit inserts. Going through key events lets the box treat the text as user
            // input, which setText would not. sendEvent delivers at once, so the event can live on
            // the stack.
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &k);
        }
        QApplication::processEvents();
    }
    /** The automatic fit of the open fitting window, then the look. */
    void fitAndLook(const std::string& name) {
        // The cast gives null both when no fitting window is open and when the form is of another
        // class, so an entry has to open the window first.
        auto* w = qobject_cast<frmVFitting*>(form("frmVFitting"));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(testing_support::runAutoFit(*w));
        // Empties the record of messages after the fit, so what the fit reported is not carried
        // into later steps.
        msgs.shown.clear();
        look(w, name);
    }
    /** Another window active and the fitting window again, then the look. */
    void activateAgain(const std::string& name) {
        QWidget* w = form("frmVFitting");
        ASSERT_NE(w, nullptr);
        // The model window is made active first so that the fitting window really loses its
        // activation and gets it back; activating a window that is already active would change
        // nothing.
        main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(main->modelWindow()->parentWidget()));
        main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        QApplication::processEvents();
        look(w, name);
    }
    /** Looks at the window with its frame: every caption and value whole, the
     *  window inside the main window (a child) or the screen. */
    void look(QWidget* w, const std::string& name) {
        ASSERT_NE(w, nullptr) << name;
        // Lets pending layout and show events finish, since the checks below measure positions and
        // sizes.
        QApplication::processEvents();
        // A form inside the main window is judged with its QMdiSubWindow frame, which is its
        // parent; a window of its own, and the main window itself, is judged directly. The
        // branches below depend on this choice.
        QWidget* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
        ASSERT_TRUE(frame->isVisible()) << name;
        testing_support::expectControlsWhole(frame, name);
        testing_support::expectOneSeparator(frame, name);
        testing_support::expectLeadingDigitInBoxes(frame, name);
        // A subwindow's geometry is given in the coordinates of the area's viewport, so it
        // compares directly with the viewport's rect. With a viewport 800 wide, a window at x 500
        // that is 400 wide fails, as it ends at 899.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
            EXPECT_TRUE(main->mdiArea()->viewport()->rect().contains(sub->geometry()))
                << name << " lies inside the main window: " << sub->geometry().x() << "," << sub->geometry().y() << " "
                << sub->width() << "x" << sub->height();
        } else if (frame != main.get()) {
            // frameGeometry counts the title bar and borders and is in screen coordinates, so a
            // window whose content fits but whose frame hangs over the edge fails as well.
            EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(frame->frameGeometry())) << name << " lies on the screen";
            // a window of its own opens below the main window's menu, never over it
            const QRect menu(main->menuBar()->mapToGlobal(QPoint(0, 0)), main->menuBar()->size());
            // Both rectangles are in screen coordinates. Touching is allowed: a menu bar in rows 0
            // to 29 and a frame that begins in row 30 do not intersect.
            EXPECT_FALSE(frame->frameGeometry().intersects(menu)) << name << " covers the main menu";
        }
        // Tab reaches every control of the window and comes round (the main
        // window passes it on to the windows inside it)
        if (frame != main.get()) {
            // Starts the round from the control that holds the window's focus, or from the window
            // itself when none of its children has been given it.
            QWidget* start = w->focusWidget() ? w->focusWidget() : w;
            testing_support::expectTabReachesEveryControl(w, start, name);
        }
        // The window is painted into a picture even when no directory is set, so each look also
        // exercises its drawing.
        const QPixmap pm = frame->grab();
        EXPECT_FALSE(pm.isNull());
        // The suffix keeps the two font runs from overwriting each other's pictures: "chart" is
        // saved as chart.png and as chart_larger_font.png.
        const QString file = QString::fromStdString(name) + (GetParam().largerFont ? "_larger_font" : "");
        if (const char* d = std::getenv("VELORAN_GRAB_DIR")) pm.save(QString("%1/%2.png").arg(d, file));
    }

private:
    // The parameter can be read here because the test framework sets it before it constructs the
    // fixture.
    testing_support::LargerFont font_{GetParam().largerFont};  // before the windows, after them undone
};

// The map is built on the first call and kept, so the registration, the test body and the count
// for the German run all see the same entries. The lambdas may use the fixture's protected members
// because they are written inside a member function. Each key is a view's name, while the names
// given to look label messages and picture files; one entry may look several times.
const std::map<std::string, std::function<void(WindowLook&)>>& WindowLook::views() {
    static const std::map<std::string, std::function<void(WindowLook&)>> v = {
        {"main_window", [](WindowLook& e) {
             // For the main window itself, look skips the position and Tab checks and makes only
             // those on captions and numbers.
             e.look(e.main.get(), "main_window");
         }},
        {"model_window_enzyme_and_matrix", [](WindowLook& e) {
             e.chooseModel(10);
             e.look(e.main->modelWindow(), "model_window_enzyme");
             e.press(e.main->modelWindow(), "cmdShowMatrix");
             e.look(e.form("frmmatrix"), "matrix");
         }},
        {"concentration_time_chart_table_and_single_point", [](WindowLook& e) {
             e.choose("mnuctGraph");
             e.look(e.form("frmPrepareTimeDiagram"), "concentration_time");
             e.press(e.form("frmPrepareTimeDiagram"), "cmdDrawctDiagram");
             e.look(e.form("frmVGraph2D"), "chart");
             // Stands in for the modal run of the table and must be set before cmdListe is
             // pressed. It shows the table, looks at it and closes it, so the test is not left
             // waiting for a user. The hook refers to the fixture, which lives until the test
             // ends.
             e.windows->sim.runModal = [&e](QWidget& table) {
                 table.show();
                 e.look(&table, "value_table");
                 table.close();
             };
             e.press(e.form("frmPrepareTimeDiagram"), "cmdListe");
             qobject_cast<frmVGraph2D*>(e.form("frmVGraph2D"))->cmdSingleCalc->click();
             e.look(e.form("frmVGraphCalc"), "single_point");
         }},
        // Every model in each simulation window: its unit captions (model
        // 20's "k1 /((L/mol)^(n-1)/s)" the longest) and its boxes whole.
        {"every_model_in_the_simulation_windows", [](WindowLook& e) {
             // Two menu items lead to the same form, so the picture name is built from the menu
             // item: mnuctGraph_model_1 and mnuvtGraph_model_1 stay apart.
             const struct {
                 const char* menu;
                 const char* form;
             } windows[] = {{"mnuctGraph", "frmPrepareTimeDiagram"}, {"mnuvtGraph", "frmPrepareTimeDiagram"},
                            {"mnuBatchR", "frmBatch"},                {"mnuRohrR", "frmRohrreaktor"},
                            {"mnuKontRK", "frmRKconti"},              {"mnuKaskade", "frmKaskade"}};
             for (const auto& w : windows)
                 for (int model = 1; model <= 20; ++model) {
                     // The model is chosen before the menu item, so each window is opened with
                     // that model already set.
                     e.chooseModel(model);
                     e.choose(w.menu);
                     // A combination for which no such form exists is passed over, because look
                     // would fail on null. Messages are cleared after each round so that they do
                     // not pile up over the 120 combinations.
                     if (QWidget* f = e.form(w.form)) e.look(f, std::string(w.menu) + "_model_" + std::to_string(model));
                     e.msgs.shown.clear();
                 }
         }},
        {"rate_time", [](WindowLook& e) {
             e.choose("mnuvtGraph");
             e.look(e.form("frmPrepareTimeDiagram"), "rate_time");
         }},
        {"chart_design", [](WindowLook& e) {
             e.choose("mnuctGraph");
             e.press(e.form("frmPrepareTimeDiagram"), "cmdDrawctDiagram");
             auto* chart = qobject_cast<frmVGraph2D*>(e.form("frmVGraph2D"));
             ASSERT_NE(chart, nullptr);
             // The menu is never opened on screen, so its signal is sent by hand; whatever the
             // chart prepares when the menu opens has then run before an entry is triggered.
             emit chart->mnuGestalten->aboutToShow();
             chart->mnuDesignMore->trigger();
             // The design window is fetched from the chart again after each trigger, so no pointer
             // is kept from one page to the next.
             e.look(chart->objGestaltung.get(), "chart_design_sheet");
             chart->mnuKurvenDesign->trigger();
             e.look(chart->objGestaltung.get(), "chart_design_curves");
             chart->mnuTextDesign[1]->trigger();
             e.look(chart->objGestaltung.get(), "chart_design_texts");
         }},
        {"batch_with_result_and_protocol", [](WindowLook& e) {
             e.choose("mnuBatchR");
             QWidget* w = e.form("frmBatch");
             e.type(w, "Inp(0)", "1");
             e.type(w, "Inp(14)", "10");
             // The boxes must be filled before this click, so that the window is looked at with
             // its results in place and the protocol is opened after a calculation.
             e.press(w, "cmdCalcBatch");
             e.press(w, "cmdShowKsi");
             e.look(w, "batch");
             e.press(w, "cmdProtocol");
             e.look(e.form("frmProtokoll"), "protocol");
         }},
        {"tube", [](WindowLook& e) {
             e.choose("mnuRohrR");
             e.look(e.form("frmRohrreaktor"), "tube");
         }},
        {"stirred_tank", [](WindowLook& e) {
             e.choose("mnuKontRK");
             QWidget* w = e.form("frmRKconti");
             e.type(w, "Inp(0)", "1");
             e.type(w, "Inp(16)", "10");
             e.press(w, "cmdCalc");
             e.look(w, "stirred_tank");
         }},
        {"cascade", [](WindowLook& e) {
             e.choose("mnuKaskade");
             auto* w = qobject_cast<frmKaskade*>(e.form("frmKaskade"));
             ASSERT_NE(w, nullptr);
             e.look(w, "cascade");
             e.type(w, "Inp(0)", "1");
             e.type(w, "Inp(16)", "5");
             e.type(w, "txtNKask", "5");
             // Steps a sequence that the typed values may have started until it reports its end,
             // before cmdStart is clicked. The limit of 20 keeps a sequence that never ends from
             // hanging the test.
             for (int i = 0; i < 20 && w->sequenceRunning(); ++i) w->sequenceStep();
             w->cmdStart->click();
             for (int i = 0; i < 20 && w->sequenceRunning(); ++i) w->sequenceStep();
             e.look(w, "cascade_five_tanks_computed");
         }},
        {"help_page", [](WindowLook& e) {
             // The help object is local to this view and has to outlive the look at its window.
             plat::QtHelp pages({}, &e.msgs);
             pages.showTopic(11223);
             ASSERT_NE(pages.window(), nullptr);
             // QWidget::window() gives the top-level window around the page, so the position is
             // checked for the whole window and not for the widget inside it.
             e.look(pages.window()->window(), "help_page");
         }},
        {"residence_time_one_and_five_tanks", [](WindowLook& e) {
             e.choose("mnuVerweilzeitVerteilung");
             e.look(e.form("frmVerweilCalc"), "residence_time_1");
             // The same open window is looked at a second time; type has already let the events
             // run, so the window has taken up the new number.
             e.type(e.form("frmVerweilCalc"), "txtNKask", "5");
             e.look(e.form("frmVerweilCalc"), "residence_time_5");
         }},
        {"tracer", [](WindowLook& e) {
             e.choose("mnuVerweilzeitVisual");
             e.look(e.form("frmVerweilzeit"), "tracer");
         }},
        {"monte_carlo_and_options", [](WindowLook& e) {
             e.choose("mnuSubMonteCarlo(0)");
             e.look(e.form("frmMonteCarlo"), "monte_carlo_first_order");
             qobject_cast<frmMonteCarlo*>(e.form("frmMonteCarlo"))->cmdOptions->click();
             e.look(e.form("frmVOption"), "monte_carlo_options");
         }},
        {"monte_carlo_equilibrium", [](WindowLook& e) {
             e.choose("mnuSubMonteCarlo(1)");
             e.look(e.form("frmMonteCarlo"), "monte_carlo_equilibrium");
         }},
        {"blood_alcohol", [](WindowLook& e) {
             e.choose("Blutalkohol");
             auto* b = qobject_cast<frmBlutalkohol*>(e.form("frmBlutalkohol"));
             ASSERT_NE(b, nullptr);
             b->cmdBeispiel->click();
             b->cmdDiagramm->click();
             e.look(b, "blood_alcohol");
         }},
        {"data_editor_and_evaluations", [](WindowLook& e) {
             e.choose("mnuNeudat");
             e.look(e.form("frmDatedit"), "data_editor_new");
             // Closes the frame around the form, not the form alone, and lets the events run
             // before a project is loaded and the editor is opened again.
             e.form("frmDatedit")->parentWidget()->close();
             QApplication::processEvents();
             e.loadProject(firstOrderData());
             e.choose("mnuEditDat");
             e.look(e.form("frmDatedit"), "data_editor_with_points");
             e.form("frmDatedit")->parentWidget()->close();
             QApplication::processEvents();
             e.chooseModel(2);
             e.choose("mnuctAusw(1)");
             e.look(e.form("frmVGraph2D"), "chart_first_order_evaluation");
             e.choose("mnuSubTangente(1)");
             e.look(e.form("frmCalcTangente"), "spline_rate");
         }},
        {"fitting", [](WindowLook& e) {
             // The data is loaded before the model is chosen and the fit opened, and the same
             // order is kept for the temperature data further down.
             e.loadProject(firstOrderData());
             e.chooseModel(2);
             e.choose("mnuctFitting");
             e.look(e.form("frmVFitting"), "fitting_rate_constants");
             e.fitAndLook("fitting_rate_constants_fitted");
             e.activateAgain("fitting_rate_constants_activated_again");
             e.choose("mnuROFitting");
             e.look(e.form("frmVFitting"), "fitting_order");
             e.fitAndLook("fitting_order_fitted");
             // Chosen again after a fit, so the window is also seen when it starts from the state
             // the fit left behind.
             e.choose("mnuROFitting");
             e.look(e.form("frmVFitting"), "fitting_order_again");
             // Opens a simulation window after the fit, to see that its captions and values still
             // fit then. The same is done after the temperature fit.
             e.choose("mnuKontRK");
             e.look(e.form("frmRKconti"), "stirred_tank_after_order_fit");
             e.loadProject(temperatureData());
             e.chooseModel(2);
             e.choose("mnuNonIsothermFitting(1)");
             e.look(e.form("frmVFitting"), "fitting_arrhenius");
             e.fitAndLook("fitting_arrhenius_fitted");
             // press compares the caption as well as the object name, so a button can be given by
             // the text it shows.
             e.press(e.form("frmVFitting"), "Eyring");
             e.look(e.form("frmVFitting"), "fitting_eyring");
             // Typed with a comma whatever the system's separator is; look then still expects a
             // single separator throughout the window.
             e.type(e.form("frmVFitting"), "Inp(10)", "0,1");
             e.type(e.form("frmVFitting"), "Inp(11)", "1000");
             e.fitAndLook("fitting_eyring_fitted");
             e.activateAgain("fitting_eyring_activated_again");
             e.choose("mnuKontRK");
             e.look(e.form("frmRKconti"), "stirred_tank_after_temperature_fit");
         }},
        {"rate_calculators", [](WindowLook& e) {
             // Both tool buttons lead to a form of the same name, so the form is looked up anew
             // and looked at after each of them.
             e.main->toolButton(23)->trigger();
             e.look(e.form("frmArrheniusRechner"), "arrhenius_calculator");
             e.main->toolButton(25)->trigger();
             e.look(e.form("frmArrheniusRechner"), "eyring_calculator");
         }},
        {"xy_editor", [](WindowLook& e) {
             e.choose("mnuEditXY");
             auto* x = qobject_cast<frmXYEdit*>(e.form("frmXYEdit"));
             ASSERT_NE(x, nullptr);
             // Columns are parted by tabs and rows by line ends. The value .66 comes without a
             // digit before its point, which gives the leading digit check in look something to
             // catch.
             QGuiApplication::clipboard()->setText("1.5\t.66\r\n2\t20.25\r\n3\t30\r\n");
             x->cmdClipEinfuegen->click();
             x->optInputMode[1]->click();  // the current row in the boxes beside the list
             e.look(x, "xy_editor");
             // the full list, its last rows in view
             QString rows;
             // The values are small and negative so that their texts are long: the first is
             // written as -1.23457e-10, the last as -4.04531e-06. QString::arg writes them with a
             // decimal point on every system.
             for (int i = 1; i <= 32767; ++i) rows += QString("%1\t%2\r\n").arg(i).arg(-1.234567e-10 * i);
             QGuiApplication::clipboard()->setText(rows);
             x->cmdClipEinfuegen->click();
             // Brings the five-digit row numbers into view, the widest the list has to show.
             x->Grid->scrollToBottom();
             e.look(x, "xy_editor_32767_rows");
         }},
        {"file_open_and_comment_dialogs", [](WindowLook& e) {
             // Both dialogs are opened with show(), which returns at once, where a modal run would
             // wait for a user. They live on the stack and are gone before the main window is
             // taken down.
             vel::FileOpenDialogWindow open(e.ws, e.msgs, e.main.get());
             open.show();
             e.look(&open, "file_open_dialog");
             vel::CommentInputDialog comment(e.ws, e.main.get());
             comment.show();
             e.look(&comment, "comment_dialog");
         }},
    };
    return v;
}

} // namespace

// at() throws for a name that is not in the map, so a mismatch between parameter and map fails the
// test instead of passing with nothing looked at.
TEST_P(WindowLook, ShowsEveryCaptionAndValueWhole) { views().at(GetParam().name)(*this); }

INSTANTIATE_TEST_SUITE_P(Veloran, WindowLook, ::testing::ValuesIn(testing_support::inBothFonts(WindowLook::views())),
                         testing_support::lookViewName);

// On a system that writes a decimal point every view is looked at once more as
// on a German system, where the system's separator is the comma: each window
// still shows one separator and its captions whole. (The test command runs the
// whole suite on a German system as well, both fonts included.)
TEST(WindowLookOnThisSystem, LooksAsOnAGermanSystem) {
    if (testing_support::germanSystem()) GTEST_SKIP() << "the views are looked at directly on this system";
    // The part of the filter after the minus sign leaves out the tests in the larger font, so one
    // test per view remains, and that is the number handed over. This test does not match the
    // filter itself, so the child run cannot start another one.
    testing_support::runAsOnAGermanSystem("VELORAN_LOOK_CHILD", "Veloran/WindowLook.*:-*larger_font",
                                          int(WindowLook::views().size()));
}
