// The concentration-time window on VELORAN's main window and the program's own
// routines, driven through its controls: boxes, keys, buttons, the value
// table, the chart and the single-point calculator.
#include "chart/ui/frm_vgraph2d.h"
#include "engine/exact_course.h"
#include "engine/shown_digits.h"
#include "engine/time_course.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "mainwindow/ui/mdi_vel.h"
#include "platform/ui/window_registry.h"
#include "reactors/time_diagram.h"
#include "platform/numtext.h"
#include "reactors/ui/frm_prepare_time_diagram.h"
#include "reactors/ui/frm_sim_tabelle.h"
#include "reactors/ui/frm_vgraph_calc.h"
#include "reactors/ui/sim_windows.h"
#include "support/crlf_lines.h"
#include "support/read_number.h"
#include "support/ui/real_app.h"
#include "support/ui/system_decimal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include "platform/ui/number_box.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using testing_support::sysDec;

void typeKeys(QWidget* w, const QString& keys) {
    for (QChar c : keys) {
        const bool enter = c == '\r';
        QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Return : 0, Qt::NoModifier, enter ? QString("\r") : QString(c));
        if (!QApplication::sendEvent(w, &press)) continue;
    }
}

class TimeDiagramWindowTest : public ::testing::Test, protected testing_support::RealApp {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        sim.runModal = [this](QWidget& w) {
            auto* table = qobject_cast<frmSimTabelle*>(&w);
            ASSERT_NE(table, nullptr);
            if (onTable) onTable(*table);
            tableText = table->tableText();
        };
        sim.printText = [this](const QString& t, const QString& family, int size) {
            printed = t;
            printFont = family + " " + QString::number(size);
        };
        main = std::make_unique<MDIVEL>(ctx);
        main->resize(1400, 1000);
        main->show();
        InstallSimulationWindows(*main, sim);
        main->startUp(dir.path().toStdString(), {});
    }
    void TearDown() override {
        main.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    frmPrepareTimeDiagram* open(bool rate = false) {
        main->item(rate ? "mnuvtGraph" : "mnuctGraph")->trigger();
        QApplication::processEvents();
        return ct();
    }
    frmPrepareTimeDiagram* ct() const { return registry.formAs<frmPrepareTimeDiagram>(frmPrepareTimeDiagram::kName); }
    frmVGraph2D* chart() const { return registry.formAs<frmVGraph2D>(frmVGraph2D::kName); }
    void chooseModel(int model) {
        main->modelWindow()->optTyp(vel::OptionIndexOf(model))->click();
        QApplication::processEvents();
    }
    /** Types values into the boxes as a user would replace their texts. */
    void enter(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        box->del();
        typeKeys(box, text);
    }
    void setUp(int model, double c0A, const QString& k1, const QString& tMax) {
        chooseModel(model);
        frmPrepareTimeDiagram* w = ct();
        enter(w->inp(0), QString::number(c0A));
        enter(w->kCombo(1)->lineEdit(), k1);
        enter(w->kCombo(0)->lineEdit(), tMax);
    }

    /** A model's feeds (A, B, C, P) and constants as typed, t(max), and the
     *  row of the value table looked at. */
    struct TypedCourse {
        std::array<QString, 4> c0;
        std::array<QString, 3> k;
        QString tMax;
        int row;
    };
    /** Types the course into the window (its rates with `rate`) and lists
     *  the value table. */
    void listCourse(int model, const TypedCourse& c, bool rate = false) {
        frmPrepareTimeDiagram* w = open(rate);
        chooseModel(model);
        for (int i = 0; i < 4; ++i) enter(w->inp(i), c.c0[static_cast<std::size_t>(i)]);
        for (int i = 1; i <= 3; ++i) enter(w->kCombo(i)->lineEdit(), c.k[static_cast<std::size_t>(i - 1)]);
        enter(w->kCombo(0)->lineEdit(), c.tMax);
        w->cmdListe->click();
    }

    QTemporaryDir dir;
    SimContext sim{ctx, chartCtx, dialogs};
    std::unique_ptr<MDIVEL> main;

    std::function<void(frmSimTabelle&)> onTable;
    std::string tableText;
    QString printed, printFont;
};

} // namespace

TEST_F(TimeDiagramWindowTest, FirstOrderCourseGoesToTheChartAndTheValueTable) {
    frmPrepareTimeDiagram* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Konzentrations-Zeit-Funktionen");
    EXPECT_EQ(w->cmdDrawctDiagram->text(), "c-t-Diagramm zeichnen");
    EXPECT_EQ(w->caption("Label7"), "kinet. Modell:  " + ws.ModelText[2]);
    setUp(2, 1, "0.1", "100");
    EXPECT_DOUBLE_EQ(ws.kConst[1], 0.1);
    EXPECT_DOUBLE_EQ(ws.tMax, 100);

    w->cmdDrawctDiagram->click();
    QApplication::processEvents();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(ws.DiagrammTyp, 2);
    EXPECT_EQ(ws.AnzIntervalle, 200);
    EXPECT_NEAR(ws.cSimA[20], std::exp(-1.0), 1e-12);
    // the chart drew c(A) and c(P) with all 201 points
    EXPECT_EQ(ws.AnzKurven, 2);
    plat::Chart2D& ch = *chart()->Chart2D1;
    EXPECT_EQ(ch.label(1).text, "c(A) ");
    EXPECT_EQ(ch.label(2).text, "c(P) ");
    EXPECT_EQ(ch.pointCount(1, 1), 201);
    EXPECT_EQ(ch.pointCount(1, 2), 201);
    EXPECT_TRUE(chart()->txtFarbeStatusbar2->isHidden());
    EXPECT_TRUE(chart()->StatusPanel1->isHidden());

    // the value table of the same course, saved as .TXT
    const std::string path = dir.filePath("kurs.TXT").toStdString();
    dialogs.answers.push_back(plat::FileChoice{path, "kurs.TXT"});
    onTable = [](frmSimTabelle& t) {
        t.cmdSaveTable->click();
        t.cmdPrint->click();
    };
    w->cmdListe->click();
    const auto lines = testing_support::crlfLines(tableText);
    ASSERT_EQ(lines.size(), 3u + 201u);
    const std::string at10 = lines[3 + 20];
    EXPECT_EQ(at10.substr(0, 6 + 14), sysDec("      10.00         "));
    EXPECT_NE(at10.find(sysDec("\t0.3678795     \t")), std::string::npos) << at10;
    EXPECT_EQ(at10.substr(at10.size() - 14), sysDec("0.6321205     "));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "Tabelle speichern unter ...");
    EXPECT_EQ(dialogs.asked[0].filter, "Text (*.TXT)|*.TXT");
    EXPECT_EQ(ws.TabFileTitel, "kurs.TXT");
    std::ifstream in(path, std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_EQ(file.str(), "\"" + tableText + "\"\r\n");
    EXPECT_EQ(file.str().substr(0, 3), "\"\r\n");
    EXPECT_EQ(printed.toStdString(), tableText + "\r\n");
    EXPECT_EQ(printFont, "COURIER NEW 10");
}

TEST_F(TimeDiagramWindowTest, ValueTableEditsSurviveSavingUntilAResize) {
    open();
    setUp(2, 1, "0.1", "100");
    const std::string path = dir.filePath("edit.TXT").toStdString();
    dialogs.answers.push_back(plat::FileChoice{path, "edit.TXT"});
    dialogs.answers.push_back(std::nullopt); // the second save is cancelled
    std::string edited, afterResize;
    onTable = [&](frmSimTabelle& t) {
        t.txtSimTabelle->setPlainText("meine Werte");
        edited = t.tableText();
        t.cmdSaveTable->click();
        t.cmdSaveTable->click();
        t.resize(t.width() + 40, t.height() + 40);
        QApplication::processEvents();
        afterResize = t.tableText();
    };
    ct()->cmdListe->click();
    EXPECT_EQ(edited, "meine Werte");
    std::ifstream in(path, std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_EQ(file.str(), "\"meine Werte\"\r\n");
    EXPECT_EQ(testing_support::crlfLines(afterResize).size(), 204u);
    EXPECT_TRUE(msgs.shown.empty());
}

TEST_F(TimeDiagramWindowTest, ValueTableSaveThatFailsKeepsTheOldFileAndSaysSo) {
    open();
    setUp(2, 1, "0.1", "100");
    const std::string path = dir.filePath("alt.TXT").toStdString();
    std::ofstream(path, std::ios::binary) << "alte Tabelle";
    QFile::setPermissions(QString::fromStdString(path), QFileDevice::ReadOwner);
    const std::string missing = dir.filePath("fehlt/neu.TXT").toStdString();
    dialogs.answers.push_back(plat::FileChoice{path, "alt.TXT"});
    dialogs.answers.push_back(plat::FileChoice{missing, "neu.TXT"});
    onTable = [](frmSimTabelle& t) {
        t.cmdSaveTable->click();
        t.cmdSaveTable->click();
    };
    ct()->cmdListe->click();
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_EQ(msgs.shown[0].text, "Zugriff verweigert\r\n\r\n" + path);
    EXPECT_EQ(msgs.shown[0].style, plat::Critical);
    EXPECT_EQ(msgs.shown[1].text, "Pfad nicht gefunden\r\n\r\n" + missing);
    std::ifstream in(path, std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_EQ(file.str(), "alte Tabelle");
}

TEST_F(TimeDiagramWindowTest, EditedValueTableKeepsCrLfInFileAndPrint) {
    open();
    setUp(2, 1, "0.1", "100");
    const std::string path = dir.filePath("zeilen.TXT").toStdString();
    dialogs.answers.push_back(plat::FileChoice{path, "zeilen.TXT"});
    onTable = [](frmSimTabelle& t) {
        t.txtSimTabelle->setPlainText("t\tc\n1\t2");
        t.cmdSaveTable->click();
        t.cmdPrint->click();
    };
    ct()->cmdListe->click();
    EXPECT_EQ(tableText, "t\tc\r\n1\t2");
    std::ifstream in(path, std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_EQ(file.str(), "\"t\tc\r\n1\t2\"\r\n");
    EXPECT_EQ(printed.toStdString(), "t\tc\r\n1\t2\r\n");
}

TEST_F(TimeDiagramWindowTest, ReopeningBesideAnOpenChartKeepsTheValues) {
    main->modelWindow()->optZeit(1)->click();
    frmPrepareTimeDiagram* w = open();
    setUp(2, 2.5, "0.1", "100");
    w->cmdDrawctDiagram->click();
    QApplication::processEvents();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    ASSERT_TRUE(registry.IsFormLoaded(frmVGraph2D::kName));
    // a fresh window and the model window's reload restore the unit: nothing
    // is drawn from the new window's empty boxes
    open();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_DOUBLE_EQ(ws.c0[1], 2.5);
    EXPECT_DOUBLE_EQ(ws.kConst[1], 0.1);
    EXPECT_DOUBLE_EQ(ws.tMax, 100);
    EXPECT_EQ(ct()->boxText("Inp", 0), "2.5"); // the point, as every box of the window writes it
}

TEST_F(TimeDiagramWindowTest, ValueTableClosedByItsButtonOpensAgainWhereItWas) {
    open();
    setUp(2, 1, "0.1", "100");
    QPoint closedAt, reopenedAt;
    onTable = [&](frmSimTabelle& t) {
        t.move(150, 110);
        closedAt = t.pos();
        t.cmdCloseSimTab->click(); // Esc presses it too
    };
    ct()->cmdListe->click();
    onTable = [&](frmSimTabelle& t) { reopenedAt = t.pos(); };
    ct()->cmdListe->click();
    EXPECT_EQ(reopenedAt, closedAt);
}

TEST_F(TimeDiagramWindowTest, SinglePointCalculatorReadsTheCourse) {
    open();
    setUp(2, 1, "0.01", "100");
    ct()->cmdDrawctDiagram->click();
    QApplication::processEvents();
    ASSERT_NE(chart(), nullptr);
    ASSERT_FALSE(chart()->cmdSingleCalc->isHidden());
    chart()->cmdSingleCalc->click();
    auto* calc = registry.formAs<frmVGraphCalc>(frmVGraphCalc::kName);
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->txtX->text(), "0");
    EXPECT_EQ(calc->lblZeit->text(), "s");
    EXPECT_FALSE(calc->lblResult[0]->isHidden());
    EXPECT_TRUE(calc->lblResult[1]->isHidden());
    EXPECT_TRUE(calc->lblResult[2]->isHidden());
    EXPECT_FALSE(calc->lblResult[3]->isHidden());
    EXPECT_TRUE(calc->lblResult[4]->isHidden());

    calc->txtX->clear();
    typeKeys(calc->txtX, "50\r");
    EXPECT_EQ(calc->lblResult[0]->text(), " .6065307");
    EXPECT_EQ(calc->lblResult[3]->text(), " .3934693");
    EXPECT_EQ(msgs.beeps, 0);

    ASSERT_FLOAT_EQ(ws.Graf.xmax, 100.f);
    calc->txtX->clear();
    typeKeys(calc->txtX, "100\r");
    EXPECT_EQ(calc->lblResult[0]->text(), " .3678795");
    calc->txtX->clear();
    typeKeys(calc->txtX, "100,5\r");
    EXPECT_EQ(calc->txtX->text(), "100.5");
    EXPECT_EQ(msgs.beeps, 1);
    EXPECT_EQ(calc->lblResult[0]->text(), " .3678795");
    calc->txtX->setText("-1");
    calc->cmdGraphCalcExec->click();
    EXPECT_EQ(msgs.beeps, 2);

    // the calculator goes with the chart
    chart()->parentWidget()->close();
    QApplication::processEvents();
    EXPECT_FALSE(registry.IsFormLoaded(frmVGraphCalc::kName));
}

// Long courses of the numerically integrated models show every digit: the
// table rows, a rate that is a difference of terms, and times between rows:
// the worked examples' digits, each against its course solved in the test.
TEST_F(TimeDiagramWindowTest, LongNumericalCoursesShowEveryDigit) {
    frmPrepareTimeDiagram* w = open();
    setUp(14, 1, "0.15", "1000");
    w->cmdListe->click();
    auto lines = testing_support::crlfLines(tableText);
    ASSERT_EQ(lines.size(), 3u + 201u);
    const std::string at40 = lines[3 + 8];
    EXPECT_EQ(at40.substr(0, 6 + 14), sysDec("      40.00         ")) << at40;
    EXPECT_NE(at40.find(sysDec("\t0.002478752   \t")), std::string::npos) << at40;  // e^-6
    // the worked example's digits are those of c(A) = e^(-k1 t), computed here
    const long double cA40 = std::exp(-0.15L * 40);
    EXPECT_NE(at40.find(sysDec("\t" + num::systemText(static_cast<float>(cA40), '.') + "   \t")), std::string::npos)
        << at40 << " against " << double(cA40);

    w = open(true);
    setUp(15, 1, "0.15", "1000");
    enter(w->kCombo(2)->lineEdit(), "0.2");
    enter(w->kCombo(3)->lineEdit(), "0.15");
    w->cmdListe->click();
    lines = testing_support::crlfLines(tableText);
    ASSERT_EQ(lines.size(), 4u + 201u);
    // t = 5: r(C) = k1 c(A) - (k2 + k3) c(C) = 0.003183604, an eighth of either term
    EXPECT_NE(lines[4 + 1].find(sysDec("\t0.003183604   \t")), std::string::npos) << lines[4 + 1];
    {
        // The worked example against the course of A <=> C => P solved here:
        // with c(A,0) = 1 and c(C,0) = 0, c(C) = k1 (e^(l1 t) - e^(l2 t)) /
        // (l1 - l2), l1,2 the roots of l^2 + (k1 + k2 + k3) l + k1 k3, so r(C)
        // is its derivative k1 (l1 e^(l1 t) - l2 e^(l2 t)) / (l1 - l2).
        const long double k1 = 0.15L, k2 = 0.2L, k3 = 0.15L, t = 5;
        const long double half = (k1 + k2 + k3) / 2, root = std::sqrt(half * half - k1 * k3);
        const long double l1 = -half + root, l2 = -half - root;
        const long double rC = k1 * (l1 * std::exp(l1 * t) - l2 * std::exp(l2 * t)) / (l1 - l2);
        EXPECT_NE(lines[4 + 1].find(sysDec("\t" + num::systemText(static_cast<float>(rC), '.') + "   \t")),
                  std::string::npos)
            << lines[4 + 1] << " against " << double(rC);
    }

    w = open();
    chooseModel(7);
    enter(w->inp(0), "2");
    enter(w->inp(1), "1");
    enter(w->kCombo(0)->lineEdit(), "1000");
    enter(w->kCombo(2)->lineEdit(), "0.05");
    w->cmdDrawctDiagram->click();
    QApplication::processEvents();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    ASSERT_NE(chart(), nullptr);
    chart()->cmdSingleCalc->click();
    auto* calc = registry.formAs<frmVGraphCalc>(frmVGraphCalc::kName);
    ASSERT_NE(calc, nullptr);
    calc->txtX->clear();
    typeKeys(calc->txtX, "123.4\r");
    EXPECT_EQ(calc->lblResult[0]->text().toStdString(), " .1429376");
    EXPECT_EQ(calc->lblResult[1]->text().toStdString(), " .0008575345");
    EXPECT_EQ(calc->lblResult[2]->text().toStdString(), " .1412225");
    EXPECT_EQ(calc->lblResult[3]->text().toStdString(), " .8579199");
    {
        // The worked example against the course of A + B => C, A + C => P
        // integrated here: classical Runge-Kutta in long double, 61,700 steps
        // of 0.002 (its error far below the seventh digit at these rates).
        const long double k1 = 0.15L, k2 = 0.05L;
        using State = std::array<long double, 4>;
        auto rate = [&](const State& c) {
            const long double r1 = k1 * c[0] * c[1], r2 = k2 * c[0] * c[2];
            return State{-r1 - r2, -r1, r1 - r2, r2};
        };
        auto plus = [](const State& c, const State& d, long double f) {
            State out;
            for (int i = 0; i < 4; ++i) out[i] = c[i] + f * d[i];
            return out;
        };
        State c{2, 1, 0, 0};
        const int steps = 61700;
        const long double h = 123.4L / steps;
        for (int n = 0; n < steps; ++n) {
            const State d1 = rate(c), d2 = rate(plus(c, d1, h / 2)), d3 = rate(plus(c, d2, h / 2)), d4 = rate(plus(c, d3, h));
            for (int i = 0; i < 4; ++i) c[i] += h / 6 * (d1[i] + 2 * d2[i] + 2 * d3[i] + d4[i]);
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(calc->lblResult[i]->text().toStdString(), num::singleText(static_cast<float>(c[i])))
                << i << ": " << double(c[i]);
    }
}

TEST_F(TimeDiagramWindowTest, NonPositiveOrderIsReportedAndReset) {
    open();
    chooseModel(20);
    main->modelWindow()->txtOrdnung()->setText("-1");
    EXPECT_FLOAT_EQ(ws.nOrdnung, -1.f);
    ct()->cmdDrawctDiagram->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().text, "- Eingabewert der Reaktionsordnung muss größer Null sein\r\n");
    EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
    EXPECT_EQ(msgs.last().style, plat::Critical);
    EXPECT_EQ(main->modelWindow()->txtOrdnung()->text(), " 1.5");
    EXPECT_FLOAT_EQ(ws.nOrdnung, 1.5f);
    EXPECT_EQ(ct()->caption("Label7"), "kinet. Modell:  " + ws.ModelText[20] + " (n = 1.50)");
    EXPECT_FALSE(registry.IsFormLoaded(frmVGraph2D::kName));
    // a second press draws with n = 1.5
    ct()->cmdDrawctDiagram->click();
    EXPECT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(registry.IsFormLoaded(frmVGraph2D::kName));
}

TEST_F(TimeDiagramWindowTest, KeysAndTheEnterWalk) {
    frmPrepareTimeDiagram* w = open();
    chooseModel(4);
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    ASSERT_FALSE(w->inp(1)->isHidden());
    ASSERT_TRUE(w->inp(2)->isHidden());
    w->inp(1)->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w->inp(1)->hasFocus());
    const QString before = w->inp(1)->text();
    typeKeys(w->inp(1), "\r");
    EXPECT_TRUE(w->inp(3)->hasFocus());
    EXPECT_EQ(w->inp(1)->text(), before);
    EXPECT_EQ(w->InputTyped, 0);
    // on this window the rate constants are combo boxes: the walk wraps to c0(A)
    typeKeys(w->inp(3), "\r");
    EXPECT_TRUE(w->inp(0)->hasFocus());

    w->inp(0)->clear();
    typeKeys(w->inp(0), "0,5x e-1 Q");
    EXPECT_EQ(w->inp(0)->text(), "0.5e-1");
    EXPECT_EQ(w->InputTyped, -1);
    // the program's own writes stand as written, with either separator
    w->setBoxText("Inp", 2, "0,25");
    EXPECT_EQ(w->boxText("Inp", 2), "0,25");

    // Enter in the combo boxes: 0 to 1, 1 to the next shown, 3 back to 1
    typeKeys(w->kCombo(0)->lineEdit(), "\r");
    EXPECT_TRUE(w->kCombo(1)->lineEdit()->hasFocus());
}

// The key filter judges characters and Enter only: Tab and Shift+Tab move on,
// Ctrl+A and the other edit shortcuts act; keys typed into a rate-constant
// combo box (which the keyboard gives to the combo box) are judged as well.
TEST_F(TimeDiagramWindowTest, KeyFilterLeavesTabAndShortcutsToTheBoxes) {
    frmPrepareTimeDiagram* w = open();
    chooseModel(4);
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    auto key = [](QWidget* to, int k, const QString& text, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, k, m, text);
        QApplication::sendEvent(to, &press);
    };
    QLineEdit* box = w->inp(0);
    box->setText("0.125");
    box->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());
    box->deselect();
    key(box, Qt::Key_A, "\x01", Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), "0.125");
    key(box, Qt::Key_X, "\x18", Qt::ControlModifier);
    EXPECT_EQ(box->text(), "");
    key(box, Qt::Key_Z, "\x1a", Qt::ControlModifier);
    EXPECT_EQ(box->text(), "0.125");
    key(box, Qt::Key_Tab, "\t");
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(box->text(), "0.125");

    QComboBox* k1 = w->kCombo(1);
    k1->setFocus();
    k1->lineEdit()->clear();
    for (QChar c : QString("0,5x")) key(k1, 0, QString(c));
    EXPECT_EQ(k1->currentText(), "0.5");
    key(k1, Qt::Key_Backtab, "", Qt::ShiftModifier);
    EXPECT_FALSE(k1->hasFocus());
}

// Every number box shows its whole value (sign, seven digits, exponent), and
// a value the program writes shows from its first digit.
TEST_F(TimeDiagramWindowTest, NumberBoxesShowTheirWholeValue) {
    frmPrepareTimeDiagram* w = open();
    chooseModel(10);
    QApplication::processEvents();
    w->cmdDrawctDiagram->setFocus(); // the program writes into boxes the user is not in
    std::vector<QLineEdit*> boxes{w->txtS0max};
    for (int i = 0; i <= 4; ++i) boxes.push_back(w->inp(i));
    for (int i = 0; i <= 3; ++i) boxes.push_back(w->kCombo(i)->lineEdit());
    for (QLineEdit* box : boxes) {
        box->setText(plat::kWidestSingleText);
        EXPECT_TRUE(plat::showsWholeText(box)) << box->objectName().toStdString() << " " << box->width();
        EXPECT_EQ(box->cursorPosition(), 0);
    }
    w->setBoxText("Inp", 0, " .05071127");
    EXPECT_EQ(w->inp(0)->cursorPosition(), 0);
    EXPECT_TRUE(plat::showsWholeText(w->inp(0)));
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) w->parentWidget()->grab().save(QString(out) + "/ct_window_boxes.png");
}

TEST_F(TimeDiagramWindowTest, AddCurvesAndSpecialScalingBoxes) {
    frmPrepareTimeDiagram* w = open();
    chooseModel(4);
    auto opt = [w](int i) { return w->controlAs<QRadioButton>("optSpecialScaling", i); };
    w->chkSpecialScaling->setChecked(true);
    EXPECT_EQ(ws.SpecialScaling, -1);
    const bool enabled[] = {true, true, false, true, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(opt(i)->isEnabled(), enabled[i]) << i;
    opt(3)->click();
    EXPECT_EQ(ws.SpecialScalingNr, 4);

    w->chkDelDiagram->setChecked(true);
    EXPECT_EQ(ws.KurvenZufuegen, -1);
    EXPECT_FALSE(w->chkSpecialScaling->isChecked());
    EXPECT_FALSE(w->chkSpecialScaling->isEnabled());
    EXPECT_EQ(ws.SpecialScaling, 0);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(opt(i)->isEnabled()) << i;
    w->chkDelDiagram->setChecked(false);
    EXPECT_TRUE(w->chkSpecialScaling->isEnabled());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(opt(i)->isEnabled()) << i;
}

TEST_F(TimeDiagramWindowTest, AddedCurvesGoIntoTheOpenChart) {
    frmPrepareTimeDiagram* w = open();
    setUp(2, 1, "0.1", "100");
    w->cmdDrawctDiagram->click();
    QApplication::processEvents();
    frmVGraph2D* first = chart();
    ASSERT_NE(first, nullptr);
    w->focusWindow();
    QApplication::processEvents();
    EXPECT_TRUE(w->chkDelDiagram->isEnabled());
    w->chkDelDiagram->setChecked(true);
    enter(w->kCombo(1)->lineEdit(), "0.2");
    w->cmdDrawctDiagram->click();
    QApplication::processEvents();
    EXPECT_EQ(chart(), first);
    EXPECT_EQ(ws.AnzKurven, 4);
}

TEST_F(TimeDiagramWindowTest, ComboBoxesRememberTheLastEightValues) {
    frmPrepareTimeDiagram* w = open();
    setUp(2, 1, "0.1", "100");
    for (int i = 0; i < 9; ++i) w->cmdDrawctDiagram->click();
    QComboBox* t = w->kCombo(0);
    ASSERT_EQ(t->count(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(t->itemText(i), "100");
    EXPECT_EQ(w->kCombo(1)->itemText(7), "0.1");
    enter(t->lineEdit(), "50");
    w->cmdDrawctDiagram->click();
    EXPECT_EQ(t->count(), 8);
    EXPECT_EQ(t->itemText(7), "50");
    EXPECT_EQ(t->currentText(), "50");
    // picking an older value takes it at once
    t->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(ws.tMax, 100);
}

// The value table is as wide as its columns: the last column (cP, or the
// Michaelis-Menten table's only data column) never hides behind a scroll bar.
TEST_F(TimeDiagramWindowTest, ValueTableShowsEveryColumn) {
    frmPrepareTimeDiagram* w = open();
    int scrollable = -1;
    onTable = [&](frmSimTabelle& t) {
        QApplication::processEvents();
        scrollable = t.txtSimTabelle->horizontalScrollBar()->maximum();
        if (const char* out = std::getenv("VELORAN_GRAB_DIR"))
            t.grab().save(QString(out) + "/value_table_" + QString::number(ws.ModelNr) + ".png");
    };
    for (int model : {7, 19}) {
        chooseModel(model);
        w->cmdListe->click();
        EXPECT_EQ(scrollable, 0) << "model " << model;
    }
    chooseModel(10);
    w->cmdMichaelisListe->click();
    EXPECT_EQ(scrollable, 0) << "Michaelis-Menten table";
}

TEST_F(TimeDiagramWindowTest, MichaelisMentenDiagramAndList) {
    frmPrepareTimeDiagram* w = open();
    chooseModel(10);
    EXPECT_FALSE(w->fraMichaelis->isHidden());
    // the taller window holds the three rate-constant rows shown after its height was set
    EXPECT_GE(w->parentWidget()->height(), w->parentWidget()->sizeHint().height());
    EXPECT_EQ(w->lblMichaelisK1->text().toStdString(),
              "Michaelis-Konstante KM/(mol/L) = (k< + k3) / k> =" + num::singleText(static_cast<float>((ws.kConst[2] + ws.kConst[3]) / ws.kConst[1])));
    w->chkNormiert->setChecked(true);
    EXPECT_FALSE(w->txtS0max->isEnabled());
    w->cmdMMdiagram->click();
    QApplication::processEvents();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(ws.MMDiagramm, -1);
    EXPECT_EQ(ws.MMNormiert, -1);
    EXPECT_EQ(ws.MitExpPunkten, 0);
    EXPECT_DOUBLE_EQ(ws.tSim[200], 20);
    EXPECT_NEAR(ws.rSimP[200], 20.0 / 21.0, 1e-6);
    EXPECT_GE(ws.AnzKurven, 1);

    // the list keeps the normalisation of the last diagram
    w->cmdMichaelisListe->click();
    EXPECT_EQ(ws.MMDiagramm, 0);
    const auto lines = testing_support::crlfLines(tableText);
    EXPECT_NE(lines[1].find("c(S))/KM (norm\t"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("rP/rP,max"), std::string::npos);
    EXPECT_EQ(lines.size(), 4u + 201u);
}

TEST_F(TimeDiagramWindowTest, RateTimeModeDrawsRatesAndListsThemInMinutes) {
    frmPrepareTimeDiagram* w = open(true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ws.RateModus, -1);
    EXPECT_EQ(w->windowTitle(), "Reaktionsgeschwindigkeit-Zeit-Funktionen");
    EXPECT_EQ(w->cmdDrawctDiagram->text(), "r(i)-t-Diagramm zeichnen");
    EXPECT_FALSE(w->chkMitPunkten->isEnabled());
    setUp(2, 1, "0.1", "100");
    EXPECT_EQ(ws.DiagrammTyp, 52);
    w->cmdDrawctDiagram->click();
    QApplication::processEvents();
    ASSERT_NE(chart(), nullptr);
    EXPECT_NEAR(ws.rSimA[20], -0.1 * std::exp(-1.0), 1e-7);
    EXPECT_NEAR(ws.rSimP[20], 0.1 * std::exp(-1.0), 1e-7);
    EXPECT_EQ(ws.AnzKurven, 2);

    main->modelWindow()->optZeit(1)->click();
    QApplication::processEvents();
    EXPECT_EQ(ws.ZeitEinheit, "min");
    EXPECT_EQ(w->unit4->text(), "min");
    w->cmdListe->click();
    const auto lines = testing_support::crlfLines(tableText);
    EXPECT_NE(lines[1].find("\tr(A)/(mol/L/mi\t"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "");
}

TEST_F(TimeDiagramWindowTest, InputProblemsAreListedTogether) {
    frmPrepareTimeDiagram* w = open();
    chooseModel(6);
    enter(w->kCombo(2)->lineEdit(), "0");
    enter(w->kCombo(0)->lineEdit(), "0");
    w->cmdDrawctDiagram->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().text,
              "- Zeit-Vorgabe nicht in Ordnung\r\n- Geschwindigkeitskonstante k2 muss größer Null sein\r\n"
              "  (Sie können aber einen extrem kleinen Wert eingeben)\r\n");
    w->cmdListe->click();
    EXPECT_EQ(msgs.shown.size(), 2u);
    EXPECT_EQ(msgs.last().text, msgs.shown[0].text);
    EXPECT_TRUE(tableText.empty());
}

TEST_F(TimeDiagramWindowTest, StandardValuesHelpCloseAndPosition) {
    frmPrepareTimeDiagram* w = open();
    enter(w->kCombo(1)->lineEdit(), "7");
    w->cmdReset_k->click();
    EXPECT_EQ(w->kCombo(1)->currentText().toStdString(), "0.15"); // the point, on every system
    EXPECT_DOUBLE_EQ(ws.kConst[1], 0.15);
    w->cmdHelp->click();
    w->cmdHelpDiagramme->click();
    EXPECT_EQ(help.topics, (std::vector<int>{7753, 5773}));

    w->cmdDrawctDiagram->click();
    QApplication::processEvents();
    ASSERT_TRUE(registry.IsFormLoaded(frmVGraph2D::kName));
    w->parentWidget()->move(120, 90);
    w->cmdClose->click();
    QApplication::processEvents();
    EXPECT_FALSE(registry.IsFormLoaded(frmPrepareTimeDiagram::kName));
    EXPECT_FALSE(registry.IsFormLoaded(frmVGraph2D::kName));
    const int16_t left = ws.PrepareTimeDiagramLeft, top = ws.PrepareTimeDiagramTop;
    frmPrepareTimeDiagram* again = open();
    EXPECT_EQ(again->parentWidget()->pos(), QPoint(120, 90));
    EXPECT_EQ(ws.PrepareTimeDiagramLeft, left);
    EXPECT_EQ(ws.PrepareTimeDiagramTop, top);
}

TEST_F(TimeDiagramWindowTest, EndToEndModelSevenDrawnInTheChart) {
    frmPrepareTimeDiagram* w = open();
    chooseModel(7);
    EXPECT_EQ(ws.ModelNr, 7);
    EXPECT_FALSE(w->inp(1)->isHidden());
    EXPECT_FALSE(w->inp(2)->isHidden());
    EXPECT_FALSE(w->kCombo(2)->isHidden());
    enter(w->inp(0), "2");
    enter(w->inp(1), "1");
    w->cmdDrawctDiagram->click();
    QApplication::processEvents();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(ws.AnzKurven, 4); // c(A), c(B), c(C), c(P)
    plat::Chart2D& ch = *chart()->Chart2D1;
    for (int i = 1; i <= 4; ++i) EXPECT_GT(ch.pointCount(1, i), 200) << i;
    // mass balance of A + B => C, A + C => P at the end of the course
    const double a = ws.cSimA[200], b = ws.cSimB[200], c = ws.cSimC[200], p = ws.cSimP[200];
    EXPECT_NEAR(b + c + p, 1.0, 1e-6);
    EXPECT_NEAR(a + c + 2 * p, 2.0, 1e-6);
    const QImage shot = chart()->parentWidget()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(dir.filePath("model7.png")));
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) {
        shot.save(QString(out) + "/ct_model7_chart.png");
        main->grab().save(QString(out) + "/ct_model7_main.png");
    }
}

TEST_F(TimeDiagramWindowTest, WindowHasAFixedBorderWithTheCloseBoxOnly) {
    frmPrepareTimeDiagram* w = open();
    ASSERT_NE(w, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    const Qt::WindowFlags f = sub->windowFlags();
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
}

// The rate table of A + B <=> C => P beside its fast pair: where the pair
// is still relaxing (fifty relaxation times after c(B,0) 1E-12 met k1 c(A)
// of 5.9E+26) the rate of A is its approach, -4.1E-10 beside terms of
// 0.042, not the drain of -9E-26; where A and B are the fast ones (B fed
// at 2.3E+33, k3 far above k2) it is the drain, -1.7E-29, not -3.6E-20.
// Each against the exact course's rates, to 1e-10 of their terms.
TEST_F(TimeDiagramWindowTest, RatesOfAFastPairShowItsApproachAndItsDrain) {
    const TypedCourse cases[] = {
        {{"16.91326", "1E-12", "0", "0.4841907"}, {"3.504782E+25", "2.096377E+10", "2534.899"}, "1.590921E-25", 118},
        {{"5.422039E-08", "2.321176E+33", "0", "0"}, {"9.330565E-09", "0.001981675", "4227208"}, "9.799596E-06", 1},
    };
    for (const TypedCourse& c : cases) {
        SCOPED_TRACE(c.k[0].toStdString());
        listCourse(18, c, true);
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        const auto lines = testing_support::crlfLines(tableText);
        ASSERT_GT(lines.size(), static_cast<std::size_t>(4 + c.row));
        const std::string line = lines[static_cast<std::size_t>(4 + c.row)];
        // the row's fields: t, then r(A)
        std::vector<std::string> fields;
        std::stringstream in(line);
        for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
        ASSERT_GE(fields.size(), 2u) << line;
        std::string shown = fields[1];
        std::replace(shown.begin(), shown.end(), ',', '.');
        const std::array<double, 4> k{0, ws.kConst[1], ws.kConst[2], ws.kConst[3]};
        const std::array<double, 6> c0{0, ws.c0[1], ws.c0[2], ws.c0[3], ws.c0[4], 0};
        const double t = ws.tSim[static_cast<std::size_t>(c.row)];
        engine_test::ExactCourse exact(18, k, c0, 1.5L, t);
        engine_test::LongSpecies r{}, terms{};
        engine_test::exactRates(18, k, 1.5L, exact.At(t), r, terms);
        EXPECT_TRUE(engine_test::rateToItsTerms(r[1], terms[1], static_cast<float>(testing_support::readNumber(shown)))) << line;
    }
}

TEST_F(TimeDiagramWindowTest, ConcentrationsFarBelowTheirStartKeepTheirDigits) {
    // c(A) was taken as c(A,0) less the extent, which leaves nothing below
    // 1e-16 c(A,0): the value table showed 0 for A => P at t = 250 and the
    // single-point calculator 0 at t = 500; the autocatalysis lost the 5th digit
    struct Case {
        int model;
        QString c0P;
        int row;            // of the value table, t = 5 row with t(max) = 1000
        std::string cA;     // e^-37.5, e^-75; 1.002 e^-30.06 / (e^-30.06 + 0.002)
        double calcAt;
        std::string calcA;
    };
    const Case cases[] = {
        {2, "", 50, "5.175555E-17", 500, " 2.678637E-33"},
        {5, "0.002", 40, "4.415151E-11", 200, " 4.415151E-11"},
        {16, "0.002", 40, "4.415151E-11", 200, " 4.415151E-11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        open();
        setUp(c.model, 1, "0.15", "1000");
        if (!c.c0P.isEmpty()) enter(ct()->inp(3), c.c0P);
        ct()->cmdListe->click();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        const auto lines = testing_support::crlfLines(tableText);
        ASSERT_GT(lines.size(), static_cast<std::size_t>(3 + c.row));
        const std::string row = lines[static_cast<std::size_t>(3 + c.row)];
        EXPECT_NE(row.find(sysDec("\t" + c.cA)), std::string::npos) << row;

        ct()->cmdDrawctDiagram->click();
        QApplication::processEvents();
        ASSERT_NE(chart(), nullptr);
        chart()->cmdSingleCalc->click();
        auto* calc = registry.formAs<frmVGraphCalc>(frmVGraphCalc::kName);
        ASSERT_NE(calc, nullptr);
        calc->txtX->clear();
        typeKeys(calc->txtX, QString::number(c.calcAt) + "\r");
        EXPECT_EQ(calc->lblResult[0]->text().toStdString(), c.calcA);
        chart()->parentWidget()->close();
        QApplication::processEvents();
    }
}

// A used up at once beside B fed alike (A + C => P at k2 c(C) = 1.3E+42 per
// second, C fed at 1.9E+31 beside A and B at 1E-12): c(A) is e^-3.5E+29 of
// its feed from the first row on, 0 in every number the table holds; the
// first row showed the rounding of B less B - A, -2.019484E-28 or
// 2.019484E-28.
TEST_F(TimeDiagramWindowTest, AReactantUsedUpAtOnceShowsNoneLeft) {
    struct Case {
        QString k1, k2, c0C, tMax;
    };
    const Case cases[] = {
        {"7797168.6054787645", "67967547312.861565", "1.903097341914614E+31", "5.3471953563992092E-11"},
        {"7797169", "6.796755E+10", "1.9E+31", "5.347195E-11"},
        {"7797169", "6.8E+10", "1.903097E+31", "5.347195E-11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c0C.toStdString());
        open();
        setUp(7, 1e-12, c.k1, c.tMax);
        frmPrepareTimeDiagram* w = ct();
        enter(w->inp(1), "1E-12");
        enter(w->inp(2), c.c0C);
        enter(w->kCombo(2)->lineEdit(), c.k2);
        w->cmdListe->click();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        const auto lines = testing_support::crlfLines(tableText);
        ASSERT_GT(lines.size(), static_cast<std::size_t>(3 + 200));
        for (int row : {1, 2, 100, 200}) {
            // the column of c(A), after the time's
            const std::string& line = lines[static_cast<std::size_t>(3 + row)];
            const std::size_t from = line.find('\t') + 1, to = line.find('\t', from);
            EXPECT_EQ(QString::fromStdString(line.substr(from, to - from)).trimmed().toStdString(), "0") << line;
        }
    }
}

TEST_F(TimeDiagramWindowTest, MichaelisConstantBeyondTheSingleRangeIsNotShownAndDrawingNamesItsConstants) {
    // KM = (k2 + k3) / k1 showed "inf" (k1 = 1E-46) and "-inf" (k2 = -1E39);
    // a constant beyond the Single range is refused as it is typed, but
    // constants within it can still make KM larger than a Single
    frmPrepareTimeDiagram* w = open();
    chooseModel(10);
    const std::string caption = "Michaelis-Konstante KM/(mol/L) = (k< + k3) / k> =";
    struct Case {
        int box;
        const char* typed;
    };
    const Case cases[] = {{1, "1E-46"}, {2, "3E38"}, {2, "1.8E38"}, {2, "2E38"}, {2, "-3E38"}, {3, "3E38"}};
    for (const Case& c : cases) {
        enter(w->kCombo(1)->lineEdit(), "0.5");
        enter(w->kCombo(2)->lineEdit(), "0.01");
        enter(w->kCombo(3)->lineEdit(), "0.005");
        enter(w->kCombo(c.box)->lineEdit(), c.typed);
        EXPECT_EQ(w->lblMichaelisK1->text().toStdString(), caption) << c.typed << ": no value beyond a Single";
        msgs.shown.clear();
        w->cmdDrawctDiagram->click();
        QApplication::processEvents();
        ASSERT_EQ(msgs.shown.size(), 1u) << c.typed;
        EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
        EXPECT_EQ(chart(), nullptr) << c.typed;
    }
    // every constant fits: the quotient is named with the constants that made it
    EXPECT_EQ(msgs.last().text.find("- Die Michaelis-Konstante KM = (k< + k3) / k> liegt für k1 = .5"), 0u)
        << msgs.last().text;
    enter(w->kCombo(3)->lineEdit(), "0.005");
    enter(w->kCombo(1)->lineEdit(), "1E-46");
    msgs.shown.clear();
    w->cmdDrawctDiagram->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().text, "- Die Michaelis-Konstante KM = (k< + k3) / k> liegt für k1 = 1E-46, k2 = .01 und k3 = .005 "
                                "außerhalb des Zahlenbereichs\r\n");
    enter(w->kCombo(1)->lineEdit(), "0.5");
    EXPECT_EQ(w->lblMichaelisK1->text().toStdString(), caption + " .03");
}

TEST_F(TimeDiagramWindowTest, SinglePointBeyondTheSingleRangeIsRefusedNamingTheFeeds) {
    // c(P) = c(P,0) + x within the drawn course, past the Single range at a
    // time of a widened axis: the label showed "inf"
    open();
    chooseModel(2);
    enter(ct()->inp(0), "3E37");
    enter(ct()->inp(3), "3.2E38");
    enter(ct()->kCombo(1)->lineEdit(), "0.01");
    enter(ct()->kCombo(0)->lineEdit(), "1");
    ct()->cmdDrawctDiagram->click();
    QApplication::processEvents();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    ASSERT_NE(chart(), nullptr);
    ws.Graf.xmax = 1000; // as the design dialog's coordinate range sets it
    chart()->cmdSingleCalc->click();
    auto* calc = registry.formAs<frmVGraphCalc>(frmVGraphCalc::kName);
    ASSERT_NE(calc, nullptr);
    calc->txtX->clear();
    typeKeys(calc->txtX, "1\r");
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(calc->lblResult[3]->text(), " 3.202985E+38");
    calc->txtX->clear();
    typeKeys(calc->txtX, "1000\r");
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
    EXPECT_EQ(msgs.last().text, "- Die Ergebnisse liegen für c(A,0) = 3E+37, c(P,0) = 3.2E+38 außerhalb des Zahlenbereichs\r\n");
    EXPECT_EQ(calc->lblResult[3]->text(), "");
}

// A feed of B typed for an earlier model stays in its box, hidden, when a
// model without B is chosen: A => C <=> P and A <=> C => P then took B's
// half-life from C's course, which overflowed (C rises from 0 by 1E-33 in
// the first interval) and refused the course as "Berechnungsfehler
// aufgetreten". C drains at k3 = 7E+29, so A falls as A0 e^(-k1 t).
TEST_F(TimeDiagramWindowTest, AFeedOfBLeftFromAnEarlierModelLeavesAModelWithoutBAlone) {
    frmPrepareTimeDiagram* w = open();
    for (int model : {14, 15}) {
        chooseModel(4);
        enter(w->inp(1), "3.17849E30");
        w->cmdListe->click();
        setUp(model, 1.41048643005027E-11, "31152187.5663276", "3.77534783955406E-14");
        enter(w->kCombo(2)->lineEdit(), "73888498.6249987");
        enter(w->kCombo(3)->lineEdit(), "6.98528758063636E+29");
        msgs.shown.clear();
        tableText.clear();
        w->cmdListe->click();
        ASSERT_TRUE(msgs.shown.empty()) << "model " << model << ": " << msgs.last().text;
        const auto lines = testing_support::crlfLines(tableText);
        ASSERT_EQ(lines.size(), 3u + 201u) << "model " << model;
        const long double A = ws.c0[1] * std::exp(-static_cast<long double>(ws.kConst[1]) * ws.tSim[200]);
        EXPECT_NE(lines.back().find(sysDec("\t" + num::systemText(static_cast<float>(A), '.'))), std::string::npos)
            << "model " << model << ": " << lines.back() << " against " << static_cast<double>(A);
    }
}

// E + S <=> ES => E + P with E and S fed alike and bound at once (k1 c0 of
// 4E+24 per second): both fall to some 1E-19 by the end, and E - S is the
// product made since, 6E-23; a rounding of that difference on the way moves
// E by half of it. The exact values: mpmath at 40 digits, solved for 1/c(S)
// and c(P), where the course is not stiff.
TEST_F(TimeDiagramWindowTest, AnEnzymeAndItsSubstrateBoundAtOnceKeepTheirDigits) {
    struct Case {
        TypedCourse in;  // feeds E, S, ES, P
        long double cE, cS;
    };
    const std::array<QString, 4> fedAlike{"4.4834740602635112E-07", "4.4834740602635112E-07", "2.3870750126612877E-09",
                                          "1.2007355525391448E-08"};
    const Case cases[] = {
        {{fedAlike, {"8.526145E+30", "0.1920937", "0.0001305324"}, "1.3619677093168127E-12", 156},
         1.3952686449796410782e-19L,
         1.3946436154737983273e-19L},
        {{fedAlike, {"8.5261446021502218E+30", "0.1920937054275115", "0.00013053236515605835"}, "1.3619677093168127E-12", 156},
         1.3952687048748090734e-19L,
         1.3946436755358098925e-19L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.k[0].toStdString());
        listCourse(10, c.in);
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        const auto row = static_cast<std::size_t>(c.in.row);
        ASSERT_GT(ws.cSimA.size(), row);
        EXPECT_TRUE(engine_test::seventhDigit(c.cE, ws.cSimA[row]));
        EXPECT_TRUE(engine_test::seventhDigit(c.cS, ws.cSimB[row]));
        const auto lines = testing_support::crlfLines(tableText);
        ASSERT_GT(lines.size(), 3 + row);
        EXPECT_NE(lines[3 + row].find(sysDec("\t" + num::systemText(static_cast<float>(c.cE), '.'))), std::string::npos)
            << lines[3 + row];
    }
}

// The history of each of the four boxes offers its entries in the list, and
// takes nothing of them into what is typed: after a course with one value,
// a prefix of it typed key by key draws the course of the prefix (k2 =
// 0.0999 after 0.0999999 was drawn with k2 = 0.0999999 and showed c(C) at
// t = 18.3 as 0.3256399 instead of 0.3259671).
TEST_F(TimeDiagramWindowTest, APrefixOfAHistoryEntryTypedIsTheValueDrawn) {
    struct Case {
        int model;
        int box;  // 0 t(max), 1..3 k1..k3
        QString earlier, typed;
        std::array<double, 4> c0;  // A, B, C, P
        std::array<QString, 4> boxes;  // t(max), k1, k2, k3 before the box is typed into
        double at;
    };
    const Case cases[] = {
        {6, 2, "0.0999999", "0.0999", {1, 0, 0.2, 0}, {"60", "0.1", "", ""}, 18.3},
        {12, 1, "0.4004321", "0.4004", {1, 0.5, 0, 0}, {"60", "", "0.05", ""}, 18.3},
        {14, 3, "0.05050505", "0.0505", {1, 0, 0, 0}, {"60", "0.1", "0.2", ""}, 18.3},
        {2, 0, "60.25", "60.2", {1, 0, 0, 0}, {"", "0.1", "", ""}, 60.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + ", box " + std::to_string(c.box) + ": " + c.typed.toStdString());
        frmPrepareTimeDiagram* w = open();
        chooseModel(c.model);
        for (int i = 0; i < 4; ++i) enter(w->inp(i), QString::number(c.c0[static_cast<std::size_t>(i)]));
        for (int i = 0; i <= 3; ++i)
            if (!c.boxes[static_cast<std::size_t>(i)].isEmpty()) enter(w->kCombo(i)->lineEdit(), c.boxes[static_cast<std::size_t>(i)]);
        QComboBox* box = w->kCombo(c.box);
        enter(box->lineEdit(), c.earlier);
        w->cmdDrawctDiagram->click();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        ASSERT_GE(box->findText(c.earlier), 0) << "the history offers the earlier value";

        box->lineEdit()->setFocus();
        box->lineEdit()->selectAll();
        box->lineEdit()->del();
        QTest::keyClicks(box->lineEdit(), c.typed);
        EXPECT_EQ(box->currentText(), c.typed);
        w->cmdDrawctDiagram->click();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        EXPECT_EQ(box->currentText(), c.typed);
        const double typed = c.typed.toDouble();
        if (c.box == 0) {
            EXPECT_DOUBLE_EQ(ws.tMax, typed);
            EXPECT_FLOAT_EQ(ws.Graf.xmax, static_cast<float>(typed)) << "the chart ends at the typed t(max)";
        } else {
            EXPECT_DOUBLE_EQ(ws.kConst[static_cast<std::size_t>(c.box)], typed);
        }

        // the course drawn, read by the single-point calculator, against the
        // course of the typed constants computed here
        std::array<double, 4> k{};
        for (int i = 1; i <= 3; ++i) {
            const QString t = i == c.box ? c.typed : c.boxes[static_cast<std::size_t>(i)];
            k[static_cast<std::size_t>(i)] = t.isEmpty() ? ws.kConst[static_cast<std::size_t>(i)] : t.toDouble();
        }
        const std::array<double, 6> c0{0, c.c0[0], c.c0[1], c.c0[2], c.c0[3], 0};
        engine_test::ExactCourse exact(c.model, k, c0, 1, c.at);
        const engine_test::LongSpecies ref = exact.At(c.at);
        ASSERT_NE(chart(), nullptr);
        chart()->cmdSingleCalc->click();
        auto* calc = registry.formAs<frmVGraphCalc>(frmVGraphCalc::kName);
        ASSERT_NE(calc, nullptr);
        const int beeps = msgs.beeps;
        calc->txtX->clear();
        QTest::keyClicks(calc->txtX, QString::number(c.at));
        QTest::keyClick(calc->txtX, Qt::Key_Return);
        EXPECT_EQ(msgs.beeps, beeps) << "t = " << c.at << " lies in the course";
        for (std::size_t i = 0; i < 5; ++i)
            if (!calc->lblResult[i]->isHidden())
                EXPECT_EQ(calc->lblResult[i]->text().toStdString(), num::singleText(static_cast<float>(ref[i + 1])))
                    << "species " << i + 1;
        chart()->parentWidget()->close();
        QApplication::processEvents();
    }
}
