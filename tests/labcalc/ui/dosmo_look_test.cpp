// Every window of Dosmo as it opens on a 1600 x 1000 screen, in the states a
// user brings it to, in the system's font and in one a point larger: each
// caption and value shows whole, nothing covers it, and the window lies inside
// the main window or on the screen. The suite runs in the C and in a German
// locale. With DOSMO_SCREENSHOTS set the pictures are written there.
#include "labcalc/ui/frm_atomtabelle.h"
#include "labcalc/ui/frm_calc_molmasse.h"
#include "labcalc/ui/frm_dos_options.h"
#include "labcalc/ui/frm_druckblatt.h"
#include "labcalc/ui/frm_gemische.h"
#include "labcalc/ui/frm_units.h"
#include "labcalc/ui/mdi_dosmo.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/ui/controls_whole.h"
#include "support/ui/german_child.h"
#include "support/ui/one_separator.h"
#include "support/ui/tab_order.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using namespace dosmo;

namespace {

class DosmoLook : public ::testing::TestWithParam<testing_support::LookView> {
public:
    static const std::map<std::string, std::function<void(DosmoLook&)>>& views();

protected:
    void SetUp() override {
        w = std::make_unique<MDIDosmo>(s, msg, nullptr, ordner.path().toStdString());
        w->setProgrammEnde([] {});
        w->setUrlOeffner([](const QUrl&) {});
        w->setDateiDialoge(&dialoge);
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override { w.reset(); }

    /** Types into a box key by key and ends with Enter, as a user would. */
    static void tippe(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        for (QChar c : text) {
            QKeyEvent k(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &k);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(box, &enter);
        QApplication::processEvents();
    }

    /** Looks at a window: every caption and value whole, inside the main window or on the screen. */
    void look(QWidget* tool, const std::string& name) {
        ASSERT_NE(tool, nullptr) << name;
        QApplication::processEvents();
        QWidget* frame = w->rahmen(tool) ? static_cast<QWidget*>(w->rahmen(tool)) : tool;
        ASSERT_TRUE(frame->isVisible()) << name;
        testing_support::expectControlsWhole(frame, name);
        testing_support::expectOneSeparator(frame, name);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame))
            EXPECT_TRUE(w->mdiArea()->viewport()->rect().contains(sub->geometry())) << name << " lies inside the main window";
        else if (frame != w.get()) {
            EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(frame->frameGeometry())) << name << " lies on the screen";
            // a window of its own opens below the main window's menu, never over it
            const QRect menu(w->menuBar()->mapToGlobal(QPoint(0, 0)), w->menuBar()->size());
            EXPECT_FALSE(frame->frameGeometry().intersects(menu)) << name << " covers the main menu";
        }
        // Tab reaches every control of the window and comes round
        if (frame != w.get())
            testing_support::expectTabReachesEveryControl(tool, tool->focusWidget() ? tool->focusWidget() : tool, name);
        const QString out = qEnvironmentVariable("DOSMO_SCREENSHOTS");
        const QString file = QString::fromStdString(name) + (GetParam().largerFont ? "_larger_font" : "");
        if (!out.isEmpty()) frame->grab().save(out + "/" + file + ".png");
    }
    void menu(const char* caption) {
        QAction* a = w->menuAction(caption);
        ASSERT_NE(a, nullptr) << caption;
        a->trigger();
        QApplication::processEvents();
    }

    testing_support::LargerFont font_{GetParam().largerFont};  // before the windows, after them undone
    QTemporaryDir ordner;
    DosmoState s;
    testing_support::ScriptedMessages msg;
    testing_support::ScriptedFileDialogs dialoge;
    std::unique_ptr<MDIDosmo> w;
};

// The mixture calculator's five modes by their menu items.
const char* const kMischModi[] = {
    "Vorgabe Stoffmengenanteile => Massenanteile",
    "Vorgabe Massenanteile          => Stoffmengenanteile",
    "Vorgabe Einwaage                =>  Stoffmengen- und Massenanteile",
    "Vorgabe Massenanteile und Probevolumen           => Einwaage-Rezeptur",
    "Vorgabe Stoffmengenanteile und Probevolumen   => Einwaage-Rezeptur",
};

const std::map<std::string, std::function<void(DosmoLook&)>>& DosmoLook::views() {
    static const std::map<std::string, std::function<void(DosmoLook&)>> v = {
        {"main_and_converter", [](DosmoLook& t) {
             t.look(t.w.get(), "main");
             Frmunits* u = t.w->units();
             ASSERT_NE(u, nullptr);
             u->optQuant(2)->click();
             t.tippe(u->txtQuantInput(), "1");
             t.look(u, "converter_length");
             // the temperatures with their differences, then the table of the gas constant
             u->cmbEinheiten()->setCurrentIndex(4);
             u->eintragWahl(4);
             u->optQuant(3)->click();
             t.tippe(u->txtQuantInput(), "100");
             t.look(u, "converter_temperature");
             u->cmbEinheiten()->setCurrentIndex(33);
             u->eintragWahl(33);
             t.look(u, "converter_gas_constant");
         }},
        {"molar_mass_and_atom_table", [](DosmoLook& t) {
             t.menu(" Molmasse-Rechner");
             frmCalcMolmasse* m = t.w->molCalc();
             ASSERT_NE(m, nullptr);
             t.tippe(m->cmbInputFormel()->lineEdit(), "C2H5OH");
             t.look(m, "molar_mass");
             m->cmdAtomtabelle()->click();
             t.look(t.w->atomTable(), "atom_table");
         }},
        {"mixtures", [](DosmoLook& t) {
             for (int modus = 1; modus <= 5; ++modus) {
                 t.menu(kMischModi[modus - 1]);
                 frmGemische* g = t.w->gemische();
                 ASSERT_NE(g, nullptr);
                 t.look(g, "mixture_" + std::to_string(modus));
                 g->upDownHoch()->click();
                 g->upDownHoch()->click();
                 t.look(g, "mixture_" + std::to_string(modus) + "_four_components");
             }
             t.look(t.w.get(), "main_with_the_tallest_mixture");
         }},
        {"protocol_sheet_and_options", [](DosmoLook& t) {
             t.menu(kMischModi[0]);
             t.w->gemische()->cmdDruckblatt()->click();
             t.look(t.w->druckblatt(), "protocol_sheet");
             t.menu("Optionen");
             t.look(t.w->options(), "options");
         }},
    };
    return v;
}

} // namespace

TEST_P(DosmoLook, ShowsEveryCaptionAndValueWhole) { views().at(GetParam().name)(*this); }

INSTANTIATE_TEST_SUITE_P(Dosmo, DosmoLook, ::testing::ValuesIn(testing_support::inBothFonts(DosmoLook::views())),
                         testing_support::lookViewName);

// On a system that writes a decimal point every view is looked at once more as
// on a German system, where the system's separator is the comma: each window
// still shows one separator and its captions whole. (The test command runs the
// whole suite on a German system as well, both fonts included.)
TEST(DosmoLookOnThisSystem, LooksAsOnAGermanSystem) {
    if (testing_support::germanSystem()) GTEST_SKIP() << "the views are looked at directly on this system";
    testing_support::runAsOnAGermanSystem("DOSMO_LOOK_CHILD", "Dosmo/DosmoLook.*:-*larger_font",
                                          int(DosmoLook::views().size()));
}
