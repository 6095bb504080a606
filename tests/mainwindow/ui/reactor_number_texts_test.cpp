// The numbers the reactor windows and the c-t window write into their boxes:
// every box shows its number by one rule, with a digit before the point,
// whichever writer filled it (Berechnen, a time-unit change, a model choice,
// a history entry, typing), and the window shows one separator. On a German
// system too (run the binary under LC_ALL=de_DE.UTF-8).
#include "mainwindow/model_choice.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "reactors/ui/frm_batch.h"
#include "reactors/ui/frm_kaskade.h"
#include "reactors/ui/frm_prepare_time_diagram.h"
#include "reactors/ui/frm_rkconti.h"
#include "reactors/ui/frm_rohrreaktor.h"
#include "support/ui/one_separator.h"
#include "support/ui/whole_veloran.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

void key(QWidget* to, int k, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
}

/** Replaces the box's text by typing it key by key, as the user does. */
void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    key(box, Qt::Key_Backspace, "\b");
    for (QChar c : text) key(box, 0, QString(c));
}

class ReactorNumberTextsTest : public ::testing::Test, protected testing_support::WholeVeloran {
protected:
    void SetUp() override { startVeloran(); }
    void TearDown() override { endVeloran(); }

    template <class W>
    W* form() const {
        return registry.formAs<W>(W::kName);
    }
    void trigger(const char* item) {
        main->item(item)->trigger();
        QApplication::processEvents();
    }
    void chooseModel(int model) {
        main->modelWindow()->optTyp(vel::OptionIndexOf(model))->click();
        QApplication::processEvents();
    }
    void chooseTimeUnit(int index) {
        main->modelWindow()->selectTimeUnit(index);
        QApplication::processEvents();
    }

    /** One window: how the menu opens it, the box it is found by, what the
     *  user types (box, text typed with the comma of a German keyboard) and
     *  its Berechnen. */
    struct WindowCase {
        const char* name;
        const char* menu;
        std::function<QWidget*()> window;
        std::vector<std::pair<std::function<QLineEdit*(QWidget*)>, const char*>> typed;
        std::function<void(QWidget*)> calculate;
    };
    std::vector<WindowCase> cases();

    /** Every box of `w` writes a digit before its point; one separator. */
    static void expectOneRule(const QWidget* w, const std::string& what) {
        testing_support::expectLeadingDigitInBoxes(w, what);
        testing_support::expectOneSeparator(w, what);
    }
};

template <class W>
std::function<QLineEdit*(QWidget*)> inp(int i) {
    return [i](QWidget* w) { return static_cast<W*>(w)->inp(i); };
}

std::vector<ReactorNumberTextsTest::WindowCase> ReactorNumberTextsTest::cases() {
    auto ctCombo = [](int i) {
        return [i](QWidget* w) { return static_cast<frmPrepareTimeDiagram*>(w)->kCombo(i)->lineEdit(); };
    };
    return {
        {"batch, time given", "mnuBatchR", [this] { return static_cast<QWidget*>(form<frmBatch>()); },
         {{inp<frmBatch>(0), "1"}, {inp<frmBatch>(10), "0,1"}, {inp<frmBatch>(14), "10"}},
         [](QWidget* w) {
             static_cast<frmBatch*>(w)->optInpSelect[0]->click();
             static_cast<frmBatch*>(w)->cmdCalcBatch->click();
         }},
        {"batch, conversion given", "mnuBatchR", [this] { return static_cast<QWidget*>(form<frmBatch>()); },
         {{inp<frmBatch>(0), "1"}, {inp<frmBatch>(10), "0,1"}},
         [](QWidget* w) {
             auto* b = static_cast<frmBatch*>(w);
             b->optInpSelect[1]->click();
             typeInto(b->inp(13), "0,5");
             b->cmdCalcBatch->click();
         }},
        {"tube", "mnuRohrR", [this] { return static_cast<QWidget*>(form<frmRohrreaktor>()); },
         {{inp<frmRohrreaktor>(0), "1"}, {inp<frmRohrreaktor>(10), "0,1"}, {inp<frmRohrreaktor>(14), "10"},
          {inp<frmRohrreaktor>(16), "0,5"}},
         [](QWidget* w) {
             static_cast<frmRohrreaktor*>(w)->optInpSelect[0]->click();
             static_cast<frmRohrreaktor*>(w)->cmdCalcRohr->click();
         }},
        {"stirred tank", "mnuKontRK", [this] { return static_cast<QWidget*>(form<frmRKconti>()); },
         {{inp<frmRKconti>(0), "1"}, {inp<frmRKconti>(10), "0,1"}, {inp<frmRKconti>(14), "1"}, {inp<frmRKconti>(15), "0,1"},
          {inp<frmRKconti>(16), "10"}},
         [](QWidget* w) {
             static_cast<frmRKconti*>(w)->optCalcConti[3]->click();
             static_cast<frmRKconti*>(w)->cmdCalc->click();
         }},
        {"cascade", "mnuKaskade", [this] { return static_cast<QWidget*>(form<frmKaskade>()); },
         {{inp<frmKaskade>(0), "1"}, {inp<frmKaskade>(10), "0,1"}, {inp<frmKaskade>(14), "1"}, {inp<frmKaskade>(15), "0,1"},
          {inp<frmKaskade>(16), "10"}},
         [](QWidget* w) {
             auto* k = static_cast<frmKaskade*>(w);
             k->optCalcKask[3]->click();
             k->cmdStart->click();
             for (int i = 0; i < 50 && k->sequenceRunning(); ++i) k->sequenceStep();
         }},
        {"c-t window", "mnuctGraph", [this] { return static_cast<QWidget*>(form<frmPrepareTimeDiagram>()); },
         {{inp<frmPrepareTimeDiagram>(0), "1"}, {ctCombo(1), "0,1"}, {ctCombo(0), "50"}},
         [](QWidget* w) {
             auto* ct = static_cast<frmPrepareTimeDiagram*>(w);
             ct->cmdDrawctDiagram->click();
             QApplication::processEvents();
             // an entry of the history the drawing kept, chosen from the list
             QComboBox* k1 = ct->kCombo(1);
             if (k1->count() > 0) k1->setCurrentIndex(k1->count() - 1);
         }},
    };
}

} // namespace

// Each window, each writer in turn: the model choice, typing, Berechnen, a
// time-unit change and Berechnen in the new unit, another model and its run.
// First order, c0(A) = 1, k1 = 0.1: c(A) = 0.3678795 after 10 s, a time of
// 0.1666667 min, k1 = 6 /min; the boxes show all of them by one rule.
TEST_F(ReactorNumberTextsTest, EveryWriterOfAReactorOrCtBoxWritesADigitBeforeThePoint) {
    for (const WindowCase& c : cases()) {
        SCOPED_TRACE(c.name);
        chooseTimeUnit(0);
        trigger(c.menu);
        QWidget* w = c.window();
        ASSERT_NE(w, nullptr);
        chooseModel(2);
        expectOneRule(w, std::string(c.name) + ", model choice");
        for (const auto& [box, text] : c.typed) {
            QLineEdit* e = box(w);
            ASSERT_NE(e, nullptr);
            typeInto(e, QString::fromUtf8(text));
        }
        expectOneRule(w, std::string(c.name) + ", typed");
        msgs.shown.clear();
        c.calculate(w);
        QApplication::processEvents();
        EXPECT_TRUE(msgs.shown.empty()) << msgs.last().text;
        expectOneRule(w, std::string(c.name) + ", Berechnen");
        // the run wrote fractions: the check has something to judge
        bool fraction = false;
        for (const QLineEdit* e : w->findChildren<QLineEdit*>())
            fraction = fraction || (e->isVisibleTo(w) && e->text().startsWith("0."));
        EXPECT_TRUE(fraction) << "a run of c0(A) = 1, k1 = 0.1 shows a value below 1";

        chooseTimeUnit(1);
        expectOneRule(w, std::string(c.name) + ", time unit min");
        msgs.shown.clear();
        c.calculate(w);
        QApplication::processEvents();
        expectOneRule(w, std::string(c.name) + ", Berechnen in min");
        chooseTimeUnit(0);
        expectOneRule(w, std::string(c.name) + ", time unit s");

        chooseModel(6);
        expectOneRule(w, std::string(c.name) + ", two-step model");
        msgs.shown.clear();
        c.calculate(w);
        QApplication::processEvents();
        expectOneRule(w, std::string(c.name) + ", Berechnen of the two-step model");
        main->unloadForm(w->objectName().toStdString());
        QApplication::processEvents();
    }
}
