// The design dialog's pages working together on one chart: a dark sheet, a
// framed legend, a two-line header, a turned y title and every point symbol.
#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "support/ui/chart_window_fixture.h"
#include "support/ui/side_by_side.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using plat::ChartAxis;

class DesignLookTest : public testing_support::ChartWindowFixture {};

void press(QWidget* to, int k, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent e(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(to, &e);
}

TEST_F(DesignLookTest, ScreenshotOfADarkChartWithEverySymbol) {
    ws.Graf.xmin = 0, ws.Graf.xmax = 13, ws.Graf.ymin = 0, ws.Graf.ymax = 1;
    ws.Graf.Titel = "Kopf";
    ws.Graf.xTitel = "Zeit t / s";
    ws.Graf.yTitel = "c / (mol/L)";
    frmVGraph2D* w = ShowChartWindow(ctx);
    ASSERT_NE(w, nullptr);
    frmVGraph2D_Gestaltung* dlg = w->objGestaltung.get();
    plat::Chart2D& ch = *w->Chart2D1;

    // Twelve point sets, each in the symbol the chart window gives it, with a legend line.
    for (int j = 1; j <= frmVGraph2D::kPointSets; ++j) {
        ch.setData(frmVGraph2D::kPointGroup, j, {double(j), double(j) + 0.3}, {0.9 - 0.06 * j, 0.85 - 0.06 * j});
        dlg->setTxtLegPoints(j, frmVGraph2D_Gestaltung::kPunktStilItems[j - 1]);
    }

    // Dark scheme, framed legend, a header split by Ctrl+Enter, the y title turned.
    dlg->mnuDesignMore_Click();
    dlg->cmdColorButton[6]->click();
    if (!dlg->chkLegFrame->isChecked()) dlg->chkLegFrame->click();
    w->mnuTextDesign[1]->trigger();
    press(dlg->schrift, Qt::Key_End, Qt::NoModifier, {});
    press(dlg->schrift, Qt::Key_Return, Qt::ControlModifier, "\n");
    for (QChar c : QString("zweite Zeile")) press(dlg->schrift, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    w->mnuTextDesign[4]->trigger();
    dlg->optOrientYAxText[1]->click();
    dlg->FormGST_Hide(true);

    EXPECT_EQ(ch.plotBackground(), QColor(Qt::black));
    EXPECT_EQ(ch.gridColor(ChartAxis::X), QColor(Qt::white));
    EXPECT_TRUE(ch.legend().framed);
    EXPECT_EQ(ch.header().text, "Kopf\rzweite Zeile");
    EXPECT_TRUE(ch.axisTitleVertical(ChartAxis::Y));
    EXPECT_EQ(ch.legendEntries().size(), 12);

    QTemporaryDir dir;
    const QString out = qEnvironmentVariableIsSet("VELORAN_GRAB_DIR") ? qEnvironmentVariable("VELORAN_GRAB_DIR") : dir.path();
    QApplication::processEvents();
    EXPECT_TRUE(w->parentWidget()->grab().save(out + "/design_dark_chart.png"));
    // The legend and label tabs beside it.
    for (auto [tab, name] : {std::pair{4, "design_legend_tab.png"}, std::pair{9, "design_label_tab.png"}}) {
        dlg->mnuDesignMore_Click();
        dlg->tabDesignCurrent = tab;
        QApplication::processEvents();
        EXPECT_TRUE(testing_support::saveSideBySide(w->parentWidget(), dlg, out + "/" + name));
    }
}

} // namespace
