// The numbers a fit writes: its boxes show every number by one rule, with a
// digit before the point, whoever wrote it (the fit, the model choice, a data
// change); its chart's parameter line writes the chart's separator (the
// system's, as its axes and status bar) with the same leading digit. One
// separator per window, on a German system too.
#include "chart/ui/frm_vgraph2d.h"
#include "evaluation/ui/frm_vfitting.h"
#include "mainwindow/model_choice.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "platform/ui/chart2d.h"
#include "platform/numtext.h"
#include "platform/ui/locale_numbers.h"
#include "support/ui/auto_fit.h"
#include "support/ui/menu_choice.h"
#include "support/ui/one_separator.h"
#include "support/ui/whole_veloran.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using testing_support::chooseMenuItem;

class FitNumberTextsTest : public ::testing::Test, protected testing_support::WholeVeloran {
protected:
    void SetUp() override { startVeloran(); }
    void TearDown() override { endVeloran(); }

    frmVGraph2D* chart() const { return registry.formAs<frmVGraph2D>(frmVGraph2D::kName); }
    frmVFitting* fitting() const { return registry.formAs<frmVFitting>(frmVFitting::kName); }
    void chooseModel(int model) {
        main->modelWindow()->optTyp(vel::OptionIndexOf(model))->click();
        QApplication::processEvents();
    }
    /** Ten first-order points of k = `k`. */
    static std::string firstOrder(double k) {
        std::string s = "Versuch\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n10\r\n";
        for (int i = 0; i < 10; ++i)
            s += QString("%1,%2,0,0,0,0,0,0,0,0,0,0,0\r\n").arg(10 * i).arg(std::exp(-k * 10 * i), 0, 'g', 9).toStdString();
        return s;
    }

    /** Every number box of the fitting window writes a digit before its
     *  point (".0498", " .5" would be the other rule); the window shows one
     *  separator. */
    void expectBoxesByOneRule(const std::string& after) {
        SCOPED_TRACE(after);
        frmVFitting* f = fitting();
        ASSERT_NE(f, nullptr);
        testing_support::expectLeadingDigitInBoxes(f, "fitting window");
        testing_support::expectOneSeparator(f, "fitting window");
    }
    /** The chart's parameter line and status bar write the chart's separator
     *  with a digit before it, as its axes do. */
    void expectChartByOneRule(const std::string& after) {
        SCOPED_TRACE(after);
        ASSERT_NE(chart(), nullptr);
        const QString line = chart()->Chart2D1->subtitle().text;
        ASSERT_TRUE(line.contains("k1 = ")) << line.toStdString();
        const char sep = plat::systemDecimalSeparator();
        for (const QString& t : {line, chart()->statusText()}) {
            const char s = testing_support::decimalSignOf(t);
            EXPECT_TRUE(s == 0 || s == sep) << "\"" << t.toStdString() << "\": the chart writes " << sep;
            EXPECT_FALSE(QRegularExpression(R"((^|[^\d])[.,]\d)").match(t).hasMatch()) << t.toStdString();
        }
        testing_support::expectOneSeparator(chart(), "chart window");
    }
};

} // namespace

// The fit of k1, then a data change beside the open fit and a model choice:
// the k1 box, the other boxes and the chart's parameter line keep one rule.
TEST_F(FitNumberTextsTest, AFitWritesItsBoxesAndItsChartLineByOneRule) {
    loadProject(firstOrder(0.0498));
    msgs.shown.clear(); // the project's status
    chooseModel(2);
    chooseMenuItem(*main, "mnuctFitting");
    ASSERT_NE(fitting(), nullptr) << (msgs.shown.empty() ? "" : msgs.last().text);
    expectBoxesByOneRule("opening");
    ASSERT_TRUE(testing_support::runAutoFit(*fitting()));
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_FLOAT_EQ(float(num::val(fitting()->inp(10)->text().toStdString())), float(ws.kConst[1]));
    EXPECT_NEAR(ws.kConst[1], 0.0498, 1e-6);
    expectBoxesByOneRule("the fit");
    expectChartByOneRule("the fit");
    const std::string k1 = fitting()->inp(10)->text().toStdString();
    EXPECT_EQ(k1.substr(0, 2), "0.") << k1;
    const QString line = chart()->Chart2D1->subtitle().text;
    EXPECT_TRUE(line.contains(QString::fromStdString("k1 = " + k1).replace('.', QChar(plat::systemDecimalSeparator()))))
        << line.toStdString() << " beside the box's " << k1;

    // the parameter line after a curve drawn with a typed k1
    fitting()->optManuAuto(0)->click();
    fitting()->inp(10)->setText("0.05");
    fitting()->cmdDrawNewCurve->click();
    QApplication::processEvents();
    expectBoxesByOneRule("a drawn curve");
    expectChartByOneRule("a drawn curve");

    // new points beside the open fit, then the model chosen again
    loadProject(firstOrder(0.031));
    QApplication::processEvents();
    msgs.shown.clear();
    ASSERT_NE(fitting(), nullptr);
    expectBoxesByOneRule("a data change");
    chooseModel(2);
    expectBoxesByOneRule("a model choice");
}
