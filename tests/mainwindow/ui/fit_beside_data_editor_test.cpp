// A fit beside the measured-data editor, in the program with all its windows:
// editing the points the fit was computed from takes its ±, RMS and chart
// line away at once, and the fit keeps its mode, its law and the parameters
// its boxes show.
#include "chart/ui/frm_vgraph2d.h"
#include "evaluation/ui/exp_data_grid.h"
#include "evaluation/ui/frm_datedit.h"
#include "evaluation/ui/frm_vfitting.h"
#include "mainwindow/model_choice.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "support/ui/auto_fit.h"
#include "support/ui/menu_choice.h"
#include "support/ui/whole_veloran.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class FitBesideDataEditorTest : public ::testing::Test, protected testing_support::WholeVeloran {
protected:
    void SetUp() override { startVeloran(); }
    void TearDown() override { endVeloran(); }

    void choose(const char* item) { testing_support::chooseMenuItem(*main, item); }
    frmVFitting* fitting() const { return registry.formAs<frmVFitting>(frmVFitting::kName); }
    frmDatedit* editor() const { return registry.formAs<frmDatedit>(frmDatedit::kName); }
    QString subtitle() const {
        auto* c = registry.formAs<frmVGraph2D>(frmVGraph2D::kName);
        return c && c->Chart2D1->subtitle().shown ? c->Chart2D1->subtitle().text : QString();
    }
    void autoFit() { ASSERT_TRUE(testing_support::runAutoFit(*fitting())); }
    static void activate(QWidget* w) {
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        sub->mdiArea()->setActiveSubWindow(sub);
        QApplication::processEvents();
    }
    /** c(A) of point `row` typed into the editor's grid and taken with Enter. */
    void editConcentration(int row, const QString& text) {
        ExpDataGrid* g = editor()->grid();
        const QModelIndex c = editor()->model()->index(row, 3);
        g->setCurrentIndex(c);
        g->edit(c);
        auto* box = qobject_cast<QLineEdit*>(g->cellEditor());
        ASSERT_NE(box, nullptr);
        box->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(box, &enter);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(FitBesideDataEditorTest, EditedPointsTakeTheFitsResultsAwayAndLeaveItsMode) {
    loadProject(temperatureData());
    msgs.shown.clear(); // the project's status
    main->modelWindow()->optTyp(vel::OptionIndexOf(2))->click();
    choose("mnuNonIsothermFitting(1)");
    frmVFitting* w = fitting();
    ASSERT_NE(w, nullptr);
    autoFit();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    ASSERT_FALSE(w->lblStdDev(1)->isHidden());
    ASSERT_FALSE(w->lblFQS->text().isEmpty());
    const QString a = w->inp(10)->text(), ea = w->inp(11)->text();

    // the editor opens beside the fit: nothing has changed yet
    choose("mnuEditDat");
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(ws.AuswModus, 6) << "the fit beside the editor keeps its mode";
    EXPECT_FALSE(w->lblStdDev(1)->isHidden());
    EXPECT_FALSE(w->lblFQS->text().isEmpty());

    // a point edited: the results of the old points go while the editor is still active
    editConcentration(3, "0,5");
    EXPECT_EQ(ws.ExpData[4].c[1], 0.5);
    EXPECT_TRUE(w->lblStdDev(1)->isHidden());
    EXPECT_TRUE(w->lblPlusMinus(1)->isHidden());
    EXPECT_TRUE(w->lblFQS->text().isEmpty()) << w->lblFQS->text().toStdString();
    EXPECT_TRUE(subtitle().isEmpty()) << subtitle().toStdString();
    editor()->button("cmdApply")->click();

    // back in the fit: still Arrhenius with the parameters of its boxes
    activate(w);
    EXPECT_EQ(ws.AuswModus, 6);
    EXPECT_EQ(w->frak(1)->title(), "Arrhenius-Präexponentialfaktor A");
    EXPECT_EQ(w->inp(10)->text(), a);
    EXPECT_EQ(w->inp(11)->text(), ea);
    EXPECT_FLOAT_EQ(float(ws.ArrhA), float(w->inp(10)->text().toDouble()));
    EXPECT_FLOAT_EQ(float(ws.EA), float(w->inp(11)->text().toDouble()));
    EXPECT_TRUE(w->lblFQS->text().isEmpty());
    // drawn again: one curve per temperature and the line of the parameters shown
    w->optManuAuto(0)->click();
    w->cmdDrawNewCurve->click();
    EXPECT_EQ(ws.AnzKurven, 3);
    EXPECT_FALSE(w->lblFQS->text().isEmpty());
    EXPECT_TRUE(subtitle().contains("Arrhenius-A = " + a + ", EA =" + ea)) << subtitle().toStdString();
}
