// The design dialog's tabs "Legende" and "Kurven-Etikett" over a drawn chart:
// each control acts on the chart's legend or on all 24 curve labels at once.
#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "platform/ui/rgb_colour.h"
#include "shared/workspace.h"
#include "support/ui/chart_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Drives the legend and curve-label controls of the design dialog and reads the results back from
// the chart, the workspace variables, the chart window's menus and the colour swatches on the
// buttons. The colour and font pickers are lambdas set in ctx, so a test decides the answer and
// can see which start value was offered. The steps within a test build on one another: a click
// toggles a box from the state the step before left it in, so moving a click changes what the
// later checks mean.
constexpr int kCurves = frmVGraph2D::kCurves;

// Each test starts with a chart window that already has curves and legend lines. The dialog
// belongs to that window through objGestaltung; dlg is just a borrowed pointer and is valid no
// longer than the window keeps it.
class DesignLegendTest : public testing_support::ChartWindowFixture {
protected:
    // The base SetUp has to run before drawModel, and w is checked before it is dereferenced. A
    // failed ASSERT here makes gtest skip the test body, so the tests can use w and dlg without
    // checking them again.
    void SetUp() override {
        ChartWindowFixture::SetUp();
        w = drawModel(4, 0.1, 60, 1.1f);
        ASSERT_NE(w, nullptr);
        dlg = w->objGestaltung.get();
        ASSERT_FALSE(chart().legendEntries().isEmpty()) << "the drawn curves have legend lines";
    }
    // Dereferences w, so it may be called only after drawModel has returned a window.
    plat::Chart2D& chart() { return *w->Chart2D1; }

    /** Everything the two tabs may change, as text: the legend, the 24 labels,
     *  the legend variables and the swatches. */
    std::string looks() {
        const plat::LegendStyle l = chart().legend();
        // Each arg call fills the lowest-numbered markers still open, so the calls must stay in
        // the order of the fields. A new field needs its marker and its arg at the same position.
        QString s = QString("legend %1 %2 %3 %4 %5 %6 %7 %8 %9,%10\n")
                        .arg(l.shown).arg(l.vertical).arg(l.framed).arg(l.transparent)
                        .arg(l.background.name(), l.textColor.name(), l.font.toString())
                        .arg(l.location.x()).arg(l.location.y());
        for (int i = 1; i <= kCurves; ++i) {
            const plat::ChartLabel c = chart().label(i);
            s += QString("label %1 %2 %3 %4 %5 %6\n")
                     .arg(i).arg(c.shown).arg(c.framed)
                     .arg(c.textColor.name(), c.background.name(), c.font.toString());
        }
        // The variables are recorded next to the chart's own state, so a handler that changes just
        // one of the two still alters the text.
        s += QString("vars %1 %2 %3\n").arg(ws.LegendeFarbe).arg(ws.LegendeTextFarbe).arg(ws.LegendeSichtbar);
        for (const QPushButton* b : {dlg->cmdLegFColor, dlg->cmdLegBColor, dlg->cmdLabelFColor, dlg->cmdLabelBColor})
            s += frmVGraph2D_Gestaltung::swatch(b).name() + " ";
        return s.toStdString();
    }

    frmVGraph2D* w = nullptr;
    frmVGraph2D_Gestaltung* dlg = nullptr;
};

TEST_F(DesignLegendTest, LoadGivesBothTabsTheirStartingState) {
    const plat::LegendStyle l = chart().legend();
    EXPECT_TRUE(dlg->chkLegend->isChecked());
    EXPECT_EQ(dlg->chkLegend->toolTip(), " Legende nur sichtbar, wenn für mindestens eine Kurve Legendentext existiert ");
    EXPECT_TRUE(dlg->optLegOrient[1]->isChecked());
    EXPECT_TRUE(l.vertical);
    EXPECT_TRUE(dlg->chkLegFrame->isChecked());
    EXPECT_TRUE(l.framed);
    EXPECT_FALSE(dlg->chkLegTransparent->isChecked());
    EXPECT_FALSE(l.transparent);
    // The bars hold the legend's location in the chart's own units, with no offset or scaling
    // between them.
    EXPECT_EQ(dlg->scrLegH->value(), l.location.x());
    EXPECT_EQ(dlg->scrlegV->value(), l.location.y());
    EXPECT_EQ(frmVGraph2D_Gestaltung::swatch(dlg->cmdLegBColor), QColor(Qt::white));
    // The workspace keeps the colour as a number, so it is converted to a QColor before it is
    // compared with the swatch.
    EXPECT_EQ(frmVGraph2D_Gestaltung::swatch(dlg->cmdLegFColor), plat::colorOfRgb(ws.LegendeTextFarbe));
    EXPECT_EQ(frmVGraph2D_Gestaltung::swatch(dlg->cmdLabelFColor), QColor(Qt::black));
    EXPECT_EQ(frmVGraph2D_Gestaltung::swatch(dlg->cmdLabelBColor), QColor(240, 240, 240));
    EXPECT_FALSE(dlg->chkLabelNotVisible->isChecked());
    EXPECT_FALSE(dlg->chkLabelFrame->isChecked());
    // Starts after the last drawn curve: with AnzKurven = 4, labels 5 to 24 must be hidden. The
    // labels of drawn curves are left out of this check.
    for (int i = ws.AnzKurven + 1; i <= kCurves; ++i)
        EXPECT_FALSE(chart().label(i).shown) << "clearing the boxes shows no label " << i;
    EXPECT_EQ(ws.LegendeSichtbar, 1);
    EXPECT_TRUE(w->mnuDelLegend->isEnabled());
    EXPECT_FALSE(w->mnuInsLegend->isEnabled());
    EXPECT_TRUE(chart().repaintOn());

    // A resized chart window places its legend anew; the bars show the new place.
    w->parentWidget()->resize(w->parentWidget()->size() + QSize(120, 90));
    // Lets pending layout and resize events run before the new legend place is read.
    QApplication::processEvents();
    // Guards the two checks below: had the legend stayed where it was, bars that never follow a
    // resize would pass as well.
    ASSERT_NE(chart().legend().location, l.location);
    EXPECT_EQ(dlg->scrLegH->value(), chart().legend().location.x());
    EXPECT_EQ(dlg->scrlegV->value(), chart().legend().location.y());
}

// The first click clears the box that loading left ticked, and the second ticks it again. Deleting
// the legend or its lines is enabled just while the legend shows, inserting it just while it is
// hidden.
TEST_F(DesignLegendTest, SichtbarShowsOrHidesTheLegendAndSwitchesTheThreeMenus) {
    dlg->chkLegend->click();
    EXPECT_FALSE(chart().legend().shown);
    EXPECT_TRUE(chart().legendRect().isEmpty());
    EXPECT_EQ(ws.LegendeSichtbar, 0);
    EXPECT_FALSE(w->mnuDelLegend->isEnabled());
    EXPECT_FALSE(w->mnuDelLegLines->isEnabled());
    EXPECT_TRUE(w->mnuInsLegend->isEnabled());

    dlg->chkLegend->click();
    EXPECT_TRUE(chart().legend().shown);
    EXPECT_FALSE(chart().legendRect().isEmpty());
    EXPECT_EQ(ws.LegendeSichtbar, 1);
    EXPECT_TRUE(w->mnuDelLegend->isEnabled());
    EXPECT_TRUE(w->mnuDelLegLines->isEnabled());
    EXPECT_FALSE(w->mnuInsLegend->isEnabled());

    // The chart window's menu ticks and clears the box the same way.
    w->mnuDelLegend->trigger();
    EXPECT_FALSE(dlg->chkLegend->isChecked());
    EXPECT_TRUE(w->mnuInsLegend->isEnabled());
    w->mnuInsLegend->trigger();
    EXPECT_TRUE(dlg->chkLegend->isChecked());
    EXPECT_TRUE(chart().legend().shown);
    EXPECT_FALSE(w->mnuInsLegend->isEnabled());
}

TEST_F(DesignLegendTest, BarsPlaceTheLegendWithinTheChartArea) {
    const QRect area = chart().chartArea();
    dlg->scrLegH->setValue(40);
    EXPECT_EQ(chart().legend().location.x(), 40);
    // The horizontal range runs 100 past the width of the area, so the legend may be pushed out at
    // the right: a width of 500 gives a maximum of 600. The vertical range below has no such
    // surplus.
    EXPECT_EQ(dlg->scrLegH->maximum(), area.width() + 100);
    EXPECT_EQ(dlg->scrLegH->singleStep(), 5);
    dlg->scrLegH->setValue(dlg->scrLegH->maximum());
    EXPECT_EQ(chart().legend().location.x(), area.width() + 100);

    dlg->scrlegV->setValue(20);
    EXPECT_EQ(chart().legend().location.y(), 20);
    // The vertical limit depends on this height, so it is measured while the legend is shown; a
    // hidden legend has an empty rectangle.
    const int legendHeight = chart().legendRect().height();
    ASSERT_GT(legendHeight, 0);
    EXPECT_EQ(dlg->scrlegV->maximum(), area.height() - legendHeight);
    EXPECT_EQ(dlg->scrlegV->singleStep(), 5);
    // Beyond the foot of the chart area the bar stops at its end.
    for (int tried : {area.height() - legendHeight, area.height() - 1, area.height() + 500}) {
        // QScrollBar clamps to its maximum. With an area 400 high and a legend of 60, the tries
        // are 340, 399 and 900, and each one ends at 340.
        dlg->scrlegV->setValue(tried);
        EXPECT_EQ(chart().legend().location.y(), area.height() - legendHeight) << tried;
        EXPECT_LE(chart().legendRect().bottom(), area.height()) << tried;
    }
    dlg->scrlegV->setValue(0);
    EXPECT_EQ(chart().legend().location.y(), 0);
}

TEST_F(DesignLegendTest, OrientationFrameAndHintAct) {
    dlg->optLegOrient[0]->click();
    EXPECT_FALSE(chart().legend().vertical);
    // A copy taken while the legend is horizontal, since the next click changes the layout it is
    // compared with.
    const QRect across = chart().legendRect();
    dlg->optLegOrient[1]->click();
    EXPECT_TRUE(chart().legend().vertical);
    EXPECT_GT(chart().legendRect().height(), across.height()) << "the lines stand one below the other";

    dlg->chkLegFrame->click();
    EXPECT_FALSE(chart().legend().framed);
    dlg->chkLegFrame->click();
    EXPECT_TRUE(chart().legend().framed);

    dlg->cmdLegendInfo->click();
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.last().title, "Hinweis");
    // The expected heading is exactly 30 characters long including the colon, so the wording after
    // it can change without breaking the test.
    EXPECT_EQ(msg.last().text.substr(0, 30), "Entfernen einer Legendenzeile:");
}

TEST_F(DesignLegendTest, LegendColoursAndFontGoToChartVariablesAndSwatches) {
    QColor offered;
    ctx.pickColor = [&](QColor start) {
        offered = start;
        return QColor(0, 0, 200);
    };
    // Sets the variable alone and leaves the swatch as it was, which shows that the picker starts
    // from the variable and not from the button.
    ws.LegendeTextFarbe = vel::rgb(10, 20, 30);
    dlg->cmdLegFColor->click();
    EXPECT_EQ(offered, QColor(10, 20, 30)) << "the dialog starts with the stored text colour";
    EXPECT_EQ(chart().legend().textColor, QColor(0, 0, 200));
    EXPECT_EQ(ws.LegendeTextFarbe, vel::rgb(0, 0, 200));
    EXPECT_EQ(frmVGraph2D_Gestaltung::swatch(dlg->cmdLegFColor), QColor(0, 0, 200));

    bool pausedWhileChoosing = false;
    plat::FontChoice start;
    // The repaint state is sampled inside the picker because painting must be paused while the
    // choice is open and running again once the click has returned.
    ctx.pickFont = [&](const plat::FontChoice& s) {
        start = s;
        pausedWhileChoosing = !chart().repaintOn();
        QFont f("Courier New", 12);
        f.setBold(true);
        f.setItalic(true);
        f.setUnderline(true);
        // The choice carries a colour along with the font. For the legend both are applied, so the
        // red given here replaces the blue chosen before in chart, variable and swatch.
        return std::optional<plat::FontChoice>(plat::FontChoice{f, QColor(200, 0, 0)});
    };
    dlg->cmdLegFont->click();
    EXPECT_EQ(start.font.family(), "Arial");
    EXPECT_EQ(start.font.pointSize(), 8);
    // The colour picked in the step above comes back as the start value of the font choice.
    EXPECT_EQ(start.color, QColor(0, 0, 200));
    EXPECT_TRUE(pausedWhileChoosing);
    EXPECT_TRUE(chart().repaintOn());
    const plat::LegendStyle l = chart().legend();
    EXPECT_EQ(l.font.family(), "Courier New");
    EXPECT_EQ(l.font.pointSize(), 12);
    EXPECT_TRUE(l.font.bold() && l.font.italic() && l.font.underline());
    EXPECT_EQ(l.textColor, QColor(200, 0, 0));
    EXPECT_EQ(ws.LegendeTextFarbe, vel::rgb(200, 0, 0));
    EXPECT_EQ(frmVGraph2D_Gestaltung::swatch(dlg->cmdLegFColor), QColor(200, 0, 0));
}

// The box and the legend's real state may part: choosing a background makes the legend opaque but
// leaves the box ticked. The next click therefore clears the box on a legend that is already
// opaque and must keep the chosen background; one more click makes it transparent again.
TEST_F(DesignLegendTest, BackgroundColourMakesATransparentLegendOpaqueWhileTheBoxStaysTicked) {
    dlg->chkLegTransparent->click();
    EXPECT_TRUE(chart().legend().transparent);

    ctx.pickColor = [](QColor) { return QColor(255, 255, 128); };
    dlg->cmdLegBColor->click();
    EXPECT_FALSE(chart().legend().transparent);
    EXPECT_EQ(chart().legend().background, QColor(255, 255, 128));
    EXPECT_TRUE(dlg->chkLegTransparent->isChecked());
    EXPECT_EQ(ws.LegendeFarbe, vel::rgb(255, 255, 128));
    EXPECT_EQ(frmVGraph2D_Gestaltung::swatch(dlg->cmdLegBColor), QColor(255, 255, 128));

    dlg->chkLegTransparent->click();
    EXPECT_FALSE(chart().legend().transparent);
    EXPECT_EQ(chart().legend().background, QColor(255, 255, 128));
    dlg->chkLegTransparent->click();
    EXPECT_TRUE(chart().legend().transparent);
}

TEST_F(DesignLegendTest, AlleUnsichtbarHidesEveryLabelAndEachCurvesBox) {
    // Shows all 24 labels first, including those of curves not drawn; otherwise the hiding below
    // would prove nothing for them.
    w->mnuInsLabels->trigger();
    for (int i = 1; i <= kCurves; ++i) ASSERT_TRUE(chart().label(i).shown) << i;
    ASSERT_TRUE(w->mnuDelLabels->isEnabled());

    dlg->chkLabelNotVisible->click();
    for (int i = 1; i <= kCurves; ++i) {
        EXPECT_FALSE(chart().label(i).shown) << i;
        // The flags are indexed by curve number, starting at 1 like the labels.
        EXPECT_FALSE(dlg->chkEinzelLabelSichtbar[std::size_t(i)]) << i;
    }
    EXPECT_FALSE(w->mnuDelLabels->isEnabled());
    EXPECT_TRUE(chart().repaintOn());

    dlg->chkLabelNotVisible->click();
    // Clearing the box brings every label back but does not restore the per-curve flags, so label
    // and flag disagree from here on.
    for (int i = 1; i <= kCurves; ++i) {
        EXPECT_TRUE(chart().label(i).shown) << i;
        EXPECT_FALSE(dlg->chkEinzelLabelSichtbar[std::size_t(i)]) << "each curve's box stays cleared " << i;
    }
    EXPECT_TRUE(w->mnuDelLabels->isEnabled());
}

TEST_F(DesignLegendTest, LabelSettingsApplyToAll24LabelsAndNoMarkerLabel) {
    // Label 26 lies beyond the 24 curve labels. Its state is copied before any change and compared
    // at the end, to catch a loop that runs too far.
    const plat::ChartLabel marker = chart().label(26);
    const QString firstFont = chart().label(1).font.toString();
    bool pausedWhileChoosing = false;
    plat::FontChoice start;
    ctx.pickFont = [&](const plat::FontChoice& s) {
        start = s;
        pausedWhileChoosing = !chart().repaintOn();
        return std::optional<plat::FontChoice>(plat::FontChoice{QFont("Times New Roman", 14), QColor(0, 100, 0)});
    };
    dlg->cmdFontLabel->click();
    EXPECT_EQ(start.font.toString(), firstFont) << "the dialog starts with label 1's font";
    EXPECT_EQ(start.color, QColor(Qt::black));
    EXPECT_TRUE(pausedWhileChoosing);

    QColor offered;
    ctx.pickColor = [&](QColor s) {
        offered = s;
        return QColor(250, 250, 0);
    };
    dlg->cmdLabelBColor->click();
    EXPECT_EQ(offered, QColor(240, 240, 240)) << "the dialog starts with the swatch";
    ctx.pickColor = [&](QColor s) {
        offered = s;
        return QColor(0, 0, 90);
    };
    dlg->cmdLabelFColor->click();
    // Still black although the font choice above carried (0, 100, 0): for the labels, the colour
    // in a font choice does not reach the start value offered here, unlike for the legend.
    EXPECT_EQ(offered, QColor(Qt::black));
    dlg->chkLabelFrame->click();

    for (int i = 1; i <= kCurves; ++i) {
        const plat::ChartLabel l = chart().label(i);
        EXPECT_EQ(l.font.family(), "Times New Roman") << "also labels of curves not drawn " << i;
        EXPECT_EQ(l.font.pointSize(), 14) << i;
        EXPECT_EQ(l.textColor, QColor(0, 0, 90)) << i;
        EXPECT_EQ(l.background, QColor(250, 250, 0)) << i;
        EXPECT_TRUE(l.framed) << i;
    }
    EXPECT_EQ(frmVGraph2D_Gestaltung::swatch(dlg->cmdLabelFColor), QColor(0, 0, 90));
    EXPECT_EQ(frmVGraph2D_Gestaltung::swatch(dlg->cmdLabelBColor), QColor(250, 250, 0));
    const plat::ChartLabel after = chart().label(26);
    EXPECT_EQ(after.font.toString(), marker.font.toString());
    EXPECT_EQ(after.textColor, marker.textColor);
    EXPECT_EQ(after.framed, marker.framed);

    dlg->chkLabelFrame->click();
    for (int i = 1; i <= kCurves; ++i) EXPECT_FALSE(chart().label(i).framed) << i;
    EXPECT_TRUE(chart().repaintOn());
}

TEST_F(DesignLegendTest, CancelledColourOrFontDialogChangesNothing) {
    dlg->chkLegTransparent->click(); // a cancelled background must not make it opaque
    // An invalid QColor stands for a cancelled colour choice, an empty optional for a cancelled
    // font choice.
    ctx.pickColor = [](QColor) { return QColor(); };
    ctx.pickFont = [](const plat::FontChoice&) { return std::optional<plat::FontChoice>(); };
    const std::vector<std::pair<const char*, QPushButton*>> buttons = {
        {"cmdLegFont", dlg->cmdLegFont},       {"cmdLegFColor", dlg->cmdLegFColor},
        {"cmdLegBColor", dlg->cmdLegBColor},   {"cmdFontLabel", dlg->cmdFontLabel},
        {"cmdLabelFColor", dlg->cmdLabelFColor}, {"cmdLabelBColor", dlg->cmdLabelBColor}};
    // Taken after the transparency click, so that the transparent legend is part of the state to
    // be kept.
    const std::string before = looks();
    for (const auto& [name, b] : buttons) {
        b->click();
        // Compared after each button with the same snapshot, so the first failure names the button
        // that changed something.
        EXPECT_EQ(looks(), before) << name;
        // Checked separately because looks() does not record the repaint state; a cancelled choice
        // must not leave painting paused.
        EXPECT_TRUE(chart().repaintOn()) << name;
    }
}

} // namespace
