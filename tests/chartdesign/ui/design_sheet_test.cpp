// The sheet tabs of the design dialog: colour schemes, own colours, plot-area
// frame and axis colour, margins and grid, driven through their controls and
// read back from the chart and the colour variables.
#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "platform/ui/rgb_colour.h"
#include "shared/workspace.h"
#include "support/ui/chart_window_fixture.h"
#include "support/ui/controls_whole.h"
#include "support/ui/side_by_side.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using plat::ChartAxis;
using plat::LinePattern;

namespace {

// White, black and two greys from which the scheme table builds its expected colours; 251 is also
// what the plot area shows right after loading, while the button beside it shows 240.
const QColor kWhite(255, 255, 255), kBlack(0, 0, 0), kLightGrey(251, 251, 251), kPaleGrey(245, 245, 245);
// What a setting holds before a scheme: whatever the scheme leaves shows it.
const QColor kBefore(1, 2, 3);
// The same mark in the integer form of the ws.Farbe... variables. It is derived from kBefore, so
// an untouched variable and an untouched chart colour stand for one and the same value.
const int32_t kBeforeRgb = plat::rgbOfColor(kBefore);

// Opens a chart window with its design dialog for each test. Tests act on dlg's controls and read
// the outcome through ch(), swatch() and ws, or take the whole state at once with sheet().
class DesignSheetTest : public testing_support::ChartWindowFixture {
protected:
    void SetUp() override {
        ChartWindowFixture::SetUp();
        // The axis range is put into ws before the window opens, so the chart finds it there while
        // it loads.
        ws.Graf.xmin = 0, ws.Graf.xmax = 50, ws.Graf.ymin = 0, ws.Graf.ymax = 1;
        w = ShowChartWindow(ctx);
        // A borrowed pointer: the window owns its dialog. Whoever gives w a new window must fetch
        // dlg again too, as the test of the stored colours does.
        dlg = w->objGestaltung.get();
        // Lets the events queued by showing the window run, so that a test doesn't read a
        // half-finished state.
        QApplication::processEvents();
    }
    // Looked up through w at each call, so it follows when a test puts a second window into w.
    plat::Chart2D& ch() { return *w->Chart2D1; }
    QColor swatch(QPushButton* b) const { return frmVGraph2D_Gestaltung::swatch(b); }

    /** The colour dialog answers `answer` (invalid: cancelled) and notes the colour it started with. */
    void answerColour(QColor answer) {
        // The function stays installed after a click, so one answer serves several clicks until
        // answerColour is called again. It holds its own copy of the answer, while `started` keeps
        // the start colour of the latest call.
        ctx.pickColor = [this, answer](QColor start) {
            started = start;
            return answer;
        };
    }

    /** Everything a colour button or scheme may change. */
    struct Sheet {
        // Told apart by position alone: sheet() and the expected values of the scheme test must
        // list the variables in this same order.
        std::array<int32_t, 10> vars;
        QColor chartBack, headerText, headerBack, footerText, footerBack, areaBack, axis, plotBack;
        bool framed;
        LinePattern gridX, gridY;
        bool gridShownX, gridShownY;
        QColor gridX_colour, gridY_colour, legendText, legendBack;
        std::array<QColor, 6> swatches; // buttons 0..2, frame colour, axis colour, grid colour
        // Compares member by member, so a setting added to this struct and filled in sheet() is
        // covered by the cancel test without further work.
        bool operator==(const Sheet&) const = default;
    };
    // Fills Sheet by position, not by name. Many neighbours share a type, so two swapped entries
    // would still compile and merely be compared with the wrong setting; a new member needs its
    // value at the matching place here.
    Sheet sheet() {
        const plat::ChartText h = ch().header(), f = ch().footer();
        const plat::LegendStyle l = ch().legend();
        return {{ws.FarbeInnenrand, ws.FarbeAussenrand, ws.FarbeAussenrandVG, ws.FarbeZeichenflaeche, ws.FarbeGitter,
                 ws.FarbeAchsen, ws.FarbeKopfText, ws.FarbeKopf, ws.LegendeTextFarbe, ws.LegendeFarbe},
                ch().chartBackground(), h.textColor, h.background, f.textColor, f.background,
                ch().chartAreaBackground(), ch().axisColor(), ch().plotBackground(), ch().plotFramed(),
                ch().gridPattern(ChartAxis::X), ch().gridPattern(ChartAxis::Y), ch().gridShown(ChartAxis::X),
                ch().gridShown(ChartAxis::Y), ch().gridColor(ChartAxis::X), ch().gridColor(ChartAxis::Y),
                l.textColor, l.background,
                {swatch(dlg->cmdColorButton[0]), swatch(dlg->cmdColorButton[1]), swatch(dlg->cmdColorButton[2]),
                 swatch(dlg->cmdDiaFrameColor), swatch(dlg->cmdDiaAxColor), swatch(dlg->cmdGitterFarbe)}};
    }

    frmVGraph2D* w = nullptr;
    frmVGraph2D_Gestaltung* dlg = nullptr;
    // Start colour that the dialog was last given; it stays invalid until a button asks for a
    // colour through answerColour's function.
    QColor started;
};

// --- loading ------------------------------------------------------------------------------------

TEST_F(DesignSheetTest, LoadChecksFrameAndAutomaticMarginsWithAFullDottedGrid) {
    // opt1Gitter picks the kind: 0 none, 1 y only, 2 x only, 3 both. opt2Gitter picks the line: 0
    // dotted, stored in GitterStil as 4, and 1 solid, stored as 2.
    EXPECT_TRUE(dlg->opt1Gitter[3]->isChecked());
    EXPECT_TRUE(dlg->opt2Gitter[0]->isChecked());
    EXPECT_TRUE(dlg->chkDiaFrame->isChecked());
    EXPECT_TRUE(dlg->chkAutoRand->isChecked());
    EXPECT_EQ(ws.GitterArt, 3);
    EXPECT_EQ(ws.GitterStil, 4);
    for (ChartAxis a : {ChartAxis::X, ChartAxis::Y}) {
        EXPECT_EQ(ch().gridPattern(a), LinePattern::Dotted);
        EXPECT_TRUE(ch().gridShown(a));
    }
    EXPECT_TRUE(ch().plotFramed());
    // The frame on loading belongs to the plot area; the chart as a whole has none.
    EXPECT_FALSE(ch().chartFramed());
    // -1 on a side means that the chart finds that margin itself. The same four values come back
    // when the automatic box is checked again.
    EXPECT_EQ(ch().plotMargins(), QMargins(-1, -1, -1, -1));
    // With automatic margins the group and its bars are disabled, so no bar can be dragged against
    // the setting.
    EXPECT_FALSE(dlg->frRandBreite->isEnabled());
    for (QScrollBar* b : {dlg->scrHL, dlg->scrHR, dlg->scrHO, dlg->scrHU}) EXPECT_FALSE(b->isEnabled());
    // The ready-made schemes show fixed colours, the axis and grid buttons their variables.
    const QColor fixed[] = {QColor(240, 240, 240), kWhite, kWhite, kBlack};
    // The scheme buttons are 3 to 6 and the array starts at 0, hence i - 3: button 6, the black
    // scheme, is compared with fixed[3].
    for (int i = 3; i <= 6; ++i) EXPECT_EQ(swatch(dlg->cmdColorButton[std::size_t(i)]), fixed[i - 3]) << i;
    EXPECT_EQ(swatch(dlg->cmdDiaAxColor), plat::colorOfRgb(ws.FarbeAchsen));
    EXPECT_EQ(swatch(dlg->cmdGitterFarbe), plat::colorOfRgb(ws.FarbeGitter));
    // isAncestorOf finds the button at whatever depth it is nested in the tab page, so a group box
    // in between doesn't matter.
    EXPECT_TRUE(dlg->tabDesign->widget(8)->isAncestorOf(dlg->cmdDiaAxColor)) << "on \"Achs.-Ziffern\"";
}

TEST_F(DesignSheetTest, LoadShowsTheStandardOrTheStoredSheetColours) {
    // The first chart of a run takes the standard colours.
    EXPECT_EQ(swatch(dlg->cmdColorButton[0]), QColor(240, 240, 240));
    EXPECT_EQ(swatch(dlg->cmdColorButton[1]), kWhite);
    EXPECT_EQ(swatch(dlg->cmdColorButton[2]), kWhite);
    // Button and plot area differ here, 240 against 251. They agree once a colour has been chosen,
    // as the reopened window shows with 10, 20, 30 for both.
    EXPECT_EQ(ch().plotBackground(), kLightGrey);

    // A chart opened later takes the colours stored by the last choices.
    answerColour(QColor(10, 20, 30));
    // Takes the answer set one line above. The three picks share no value, so a colour stored
    // under the wrong button would show up after reopening.
    dlg->cmdColorButton[0]->click();
    answerColour(QColor(40, 50, 60));
    dlg->cmdColorButton[1]->click();
    answerColour(QColor(70, 80, 90));
    dlg->cmdColorButton[2]->click();
    // Closes the window that holds the chart and lets the close run to its end before the next one
    // opens. From here until they are set again, w and dlg refer to the closed window and must not
    // be used.
    w->parentWidget()->close();
    QApplication::processEvents();
    w = ShowChartWindow(ctx);
    dlg = w->objGestaltung.get();
    // The new dialog and, through ch(), the new chart are read now, so these colours can have come
    // only from what the clicks stored.
    EXPECT_EQ(swatch(dlg->cmdColorButton[0]), QColor(10, 20, 30));
    EXPECT_EQ(swatch(dlg->cmdColorButton[1]), QColor(40, 50, 60));
    EXPECT_EQ(swatch(dlg->cmdColorButton[2]), QColor(70, 80, 90));
    EXPECT_EQ(ch().plotBackground(), QColor(10, 20, 30));
    EXPECT_EQ(ch().chartBackground(), QColor(40, 50, 60));
    EXPECT_EQ(ch().chartAreaBackground(), QColor(70, 80, 90));
}

// --- schemes ------------------------------------------------------------------------------------

// Each scheme from a sheet where every setting holds kBefore, the grid "ohne
// Gitter" in "volle Linie" and the plot area unframed.
TEST_F(DesignSheetTest, EachSchemeSetsItsVariablesAndLooksAndLeavesTheRest) {
    // Short names keep the table readable. S, or s as an integer, in a column means that the
    // scheme must leave this setting as it was.
    const QColor B = kBlack, W = kWhite, LG = kLightGrey, PG = kPaleGrey, S = kBefore;
    const int32_t s = kBeforeRgb;
    auto v = [](const QColor& c) { return plat::rgbOfColor(c); };
    struct Case {
        int button;
        // FarbeInnenrand, FarbeAussenrand, FarbeAussenrandVG, FarbeZeichenflaeche, FarbeGitter,
        // FarbeAchsen, FarbeKopfText, FarbeKopf, LegendeTextFarbe, LegendeFarbe
        std::array<int32_t, 10> vars;
        // chart, header text and back, footer text and back, chart area, axes, plot area
        std::array<QColor, 8> looks;
        // The sheet starts unframed, so true means that the scheme itself switched the frame on.
        bool framed;
        // The sheet starts without a grid, so None means that the scheme draws none. Dotted and
        // Solid are drawn even though the option stays on "ohne Gitter".
        LinePattern grid;
        // The lines on the chart and the grid button are separate columns because they can part:
        // scheme 6 turns the lines white and leaves the button at kBefore.
        QColor gridColour, gridSwatch;
        std::array<QColor, 3> swatches;
    };
    // In the row of button 6 the seventh and eighth variables are s, so FarbeKopfText and
    // FarbeKopf stay, although the header on the chart turns white on black. In the row of button
    // 3 the third variable stays, and only the plot area is the light grey 251; its borders are
    // white.
    const Case cases[] = {
        {3, {v(W), v(W), s, v(LG), v(B), v(B), v(B), v(W), v(B), v(W)},
         {W, B, W, B, W, W, B, LG}, true, LinePattern::Solid, B, B, {LG, W, W}},
        {4, {v(W), v(W), s, v(W), v(B), v(B), v(B), v(W), v(B), v(W)},
         {W, B, W, B, W, W, B, W}, true, LinePattern::Solid, B, B, {W, W, W}},
        {5, {v(PG), v(PG), v(B), v(W), s, v(B), v(B), v(W), v(B), v(W)},
         {PG, B, PG, B, PG, PG, B, W}, false, LinePattern::None, S, S, {W, PG, PG}},
        {6, {v(B), v(B), v(W), v(B), v(W), v(W), s, s, v(B), v(W)},
         {B, W, B, W, B, B, W, B}, false, LinePattern::Dotted, W, S, {B, B, B}},
    };
    // Each round puts the settings back to kBefore first, so no scheme can pass on what the one
    // before it left, and the rows may stand in any order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Solid first, then no grid: both axes end without a pattern and GitterArt is 0. A scheme
        // that touched the options would be caught by the checks at the end of the round.
        dlg->opt2Gitter[1]->click();
        dlg->opt1Gitter[0]->click();
        for (int32_t* var : {&ws.FarbeInnenrand, &ws.FarbeAussenrand, &ws.FarbeAussenrandVG, &ws.FarbeZeichenflaeche,
                             &ws.FarbeGitter, &ws.FarbeAchsen, &ws.FarbeKopfText, &ws.FarbeKopf, &ws.LegendeTextFarbe,
                             &ws.LegendeFarbe})
            *var = s;
        // The chart is set directly and not through the buttons, which would also write the colour
        // variables just filled with s.
        ch().setChartBackground(S);
        ch().setChartAreaBackground(S);
        ch().setAxisColor(S);
        ch().setPlotBackground(S);
        ch().setPlotFramed(false);
        for (ChartAxis a : {ChartAxis::X, ChartAxis::Y}) ch().setGridColor(a, S);
        plat::ChartText h = ch().header(), f = ch().footer();
        // Only the colours of the copies change before they are handed back, so text, font and
        // position of header and footer stay as they were.
        h.textColor = h.background = f.textColor = f.background = S;
        ch().setHeader(h);
        ch().setFooter(f);
        plat::LegendStyle l = ch().legend();
        l.textColor = l.background = S;
        ch().setLegend(l);
        // Buttons 0 to 2 show the current sheet colours and need the mark. Buttons 3 to 6 show
        // their scheme's fixed colour and are left alone.
        for (int i = 0; i < 3; ++i) dlg->setColorButton(i, S);
        frmVGraph2D_Gestaltung::setSwatch(dlg->cmdGitterFarbe, S);

        dlg->cmdColorButton[std::size_t(c.button)]->click();

        // One snapshot after the click, so all comparisons of the round look at the same state.
        const Sheet now = sheet();
        EXPECT_EQ(now.vars, c.vars);
        const std::array<QColor, 8> looks{now.chartBack, now.headerText, now.headerBack, now.footerText,
                                          now.footerBack, now.areaBack, now.axis, now.plotBack};
        EXPECT_EQ(looks, c.looks);
        EXPECT_EQ(now.framed, c.framed);
        EXPECT_EQ(now.gridX, c.grid);
        EXPECT_EQ(now.gridY, c.grid);
        // A grid counts as shown exactly when it has a pattern: not for scheme 5 with None, but
        // for the dotted grid of scheme 6.
        EXPECT_EQ(now.gridShownX, c.grid != LinePattern::None);
        EXPECT_EQ(now.gridShownY, c.grid != LinePattern::None);
        EXPECT_EQ(now.gridX_colour, c.gridColour);
        EXPECT_EQ(now.gridY_colour, c.gridColour);
        EXPECT_EQ(now.swatches[5], c.gridSwatch);
        // Black text on white in every scheme, even the black one, so the legend has no column of
        // its own.
        EXPECT_EQ(now.legendText, B);
        EXPECT_EQ(now.legendBack, W);
        EXPECT_EQ((std::array<QColor, 3>{now.swatches[0], now.swatches[1], now.swatches[2]}), c.swatches);
        // The pointer is tested first because a dialog without the legend buttons must not make
        // the test crash.
        if (dlg->cmdLegFColor) {
            EXPECT_EQ(swatch(dlg->cmdLegFColor), B);
        }
        if (dlg->cmdLegBColor) {
            EXPECT_EQ(swatch(dlg->cmdLegBColor), W);
        }
        // The options keep what the user chose, whatever grid the scheme drew.
        EXPECT_TRUE(dlg->opt1Gitter[0]->isChecked());
        EXPECT_TRUE(dlg->opt2Gitter[1]->isChecked());
        EXPECT_EQ(ws.GitterArt, 0);
        // Whatever a scheme does to painting while it sets its many values, the chart must redraw
        // again afterwards, or later changes would stay invisible.
        EXPECT_TRUE(ch().repaintOn());
    }
}

// --- colour buttons -----------------------------------------------------------------------------

struct ColourButton {
    // Names the button in failure messages.
    const char* name;
    // A function instead of a pointer, since this table is built before any dialog exists and
    // every test has its own.
    std::function<QPushButton*(frmVGraph2D_Gestaltung&)> button;
};
// The start-colour test picks these entries by index, so a new button goes at the end, or the
// indices there must follow.
const ColourButton kColourButtons[] = {
    {"Zeichenfläche", [](frmVGraph2D_Gestaltung& d) { return d.cmdColorButton[0]; }},
    {"Innenrand", [](frmVGraph2D_Gestaltung& d) { return d.cmdColorButton[1]; }},
    {"Außenrand", [](frmVGraph2D_Gestaltung& d) { return d.cmdColorButton[2]; }},
    {"Rahmenfarbe", [](frmVGraph2D_Gestaltung& d) { return d.cmdDiaFrameColor; }},
    {"Achsenfarbe", [](frmVGraph2D_Gestaltung& d) { return d.cmdDiaAxColor; }},
    {"Gitterfarbe", [](frmVGraph2D_Gestaltung& d) { return d.cmdGitterFarbe; }},
};

TEST_F(DesignSheetTest, ACancelledColourDialogChangesNothing) {
    // A grid colour chosen first: the colour dialog held it last.
    answerColour(QColor(200, 0, 0));
    dlg->cmdGitterFarbe->click();
    // The black scheme turns the grid lines and FarbeGitter white but leaves the grid button red.
    // A cancelled dialog that wrote back the button's colour or the last one picked would
    // therefore turn the grid red and be noticed.
    dlg->cmdColorButton[6]->click();
    for (const ColourButton& b : kColourButtons) {
        // Taken anew for each button, so a change is blamed on the button that made it.
        const Sheet before = sheet();
        answerColour(QColor());
        b.button(*dlg)->click();
        // Compares the whole sheet in one go: a failure names the button, and the setting that
        // changed has to be looked up.
        EXPECT_TRUE(sheet() == before) << b.name;
    }
}

TEST_F(DesignSheetTest, EachColourButtonStartsFromItsColourAndSetsItsSetting) {
    // Unlike every start colour set in the loop, which are nearly black reds, so a setting can't
    // match by having been left alone.
    const QColor pick(0, 128, 64);
    const int32_t pickRgb = plat::rgbOfColor(pick);
    struct Case {
        // A reference is enough, as the table lives as long as the program.
        const ColourButton& button;
        // Called inside the loop, once the distinct colours are in place; a plain value would be
        // fixed while the cases are being built.
        std::function<QColor()> start;
        std::function<void()> check;
    };
    const Case cases[] = {
        {kColourButtons[0], [&] { return swatch(dlg->cmdColorButton[0]); },
         [&] {
             EXPECT_EQ(ch().plotBackground(), pick);
             EXPECT_EQ(ws.FarbeZeichenflaeche, pickRgb);
         }},
        {kColourButtons[1], [&] { return swatch(dlg->cmdColorButton[1]); },
         [&] {
             EXPECT_EQ(ch().chartBackground(), pick);
             EXPECT_EQ(ws.FarbeInnenrand, pickRgb);
         }},
        {kColourButtons[2], [&] { return swatch(dlg->cmdColorButton[2]); },
         [&] {
             EXPECT_EQ(ch().chartAreaBackground(), pick);
             EXPECT_EQ(ws.FarbeAussenrand, pickRgb);
             // Choosing the outer border also stores the axis colour shown at that moment, here
             // 14, 0, 0, in FarbeAussenrandVG; the picked colour goes to FarbeAussenrand alone.
             EXPECT_EQ(ws.FarbeAussenrandVG, plat::rgbOfColor(ch().axisColor()));
         }},
        // The frame colour colours the axes too, but the stored axis colour stays.
        {kColourButtons[3], [&] { return ch().axisColor(); },
         [&] {
             EXPECT_EQ(ch().axisColor(), pick);
             // Still the value given at the top of the round, which is how the frame button
             // differs from the axis button below.
             EXPECT_EQ(ws.FarbeAchsen, kBeforeRgb);
         }},
        {kColourButtons[4], [&] { return plat::colorOfRgb(ws.FarbeAchsen); },
         [&] {
             // The dialog starts from the variable, 1, 2, 3, and not from the 14, 0, 0 that the
             // axes show at that moment.
             EXPECT_EQ(ch().axisColor(), pick);
             EXPECT_EQ(ws.FarbeAchsen, pickRgb);
         }},
        {kColourButtons[5], [&] { return ch().gridColor(ChartAxis::X); },
         [&] {
             // The start comes from the x grid alone, but the choice goes to both axes.
             EXPECT_EQ(ch().gridColor(ChartAxis::X), pick);
             EXPECT_EQ(ch().gridColor(ChartAxis::Y), pick);
             EXPECT_EQ(ws.FarbeGitter, pickRgb);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button.name);
        // Every colour differs from the others before, so the start colour tells which was taken.
        dlg->setColorButton(0, QColor(11, 0, 0));
        dlg->setColorButton(1, QColor(12, 0, 0));
        dlg->setColorButton(2, QColor(13, 0, 0));
        // Set again in every round, because the axis button overwrites it with the picked colour.
        ws.FarbeAchsen = kBeforeRgb;
        ch().setAxisColor(QColor(14, 0, 0));
        ch().setGridColor(ChartAxis::X, QColor(15, 0, 0));
        // Must be read before the click, which replaces the very colour it asks for.
        const QColor start = c.start();
        answerColour(pick);
        c.button.button(*dlg)->click();
        EXPECT_EQ(started, start);
        EXPECT_EQ(swatch(c.button.button(*dlg)), pick);
        c.check();
    }
}

TEST_F(DesignSheetTest, FrameBoxFramesThePlotAreaInTheAxisColour) {
    // The plot area is framed after loading, so the first click takes the frame away and the
    // second brings it back.
    dlg->chkDiaFrame->click();
    EXPECT_FALSE(ch().plotFramed());
    dlg->chkDiaFrame->click();
    EXPECT_TRUE(ch().plotFramed());

    // The frame is drawn in the axes' colour: the plot area's top edge shows it.
    ch().setPlotBackground(kWhite);
    // Green stands out from the white just given to the plot area, so a single pixel can tell
    // frame from background.
    answerColour(QColor(0, 160, 0));
    dlg->cmdDiaFrameColor->click();
    const QImage img = ch().toImage();
    const QRect plot = ch().plotRect();
    // The middle of the edge keeps clear of the corners, where the y axis meets the frame.
    const QPoint topEdge(plot.center().x(), plot.top());
    EXPECT_EQ(img.pixelColor(topEdge), QColor(0, 160, 0));
    dlg->chkDiaFrame->click();
    // The same point is read in a new image: without the frame, the green must be gone from the
    // top edge.
    EXPECT_NE(ch().toImage().pixelColor(topEdge), QColor(0, 160, 0));
}

// --- grid ---------------------------------------------------------------------------------------

TEST_F(DesignSheetTest, GridKindAndLineStyleSetEachAxisPattern) {
    using P = LinePattern;
    struct Step {
        const char* click;
        // A plain function pointer takes a lambda only if the return type matches exactly. That is
        // why the lambdas spell out QAbstractButton*; otherwise they would return the radio
        // button's own type and not compile.
        QAbstractButton* (*button)(frmVGraph2D_Gestaltung&);
        P x, y;
        int art, stil;
    };
    // The steps build on each other, as kind and line style are kept apart. "volle Linie" without
    // a grid draws nothing but stores style 2, and "Gitter komplett" after it therefore draws
    // solid lines on both axes. The order must stay.
    const Step steps[] = {
        {"nur x-Gitter", [](frmVGraph2D_Gestaltung& d) -> QAbstractButton* { return d.opt1Gitter[2]; }, P::Dotted, P::None, 2, 4},
        {"volle Linie", [](frmVGraph2D_Gestaltung& d) -> QAbstractButton* { return d.opt2Gitter[1]; }, P::Solid, P::None, 2, 2},
        {"nur y-Gitter", [](frmVGraph2D_Gestaltung& d) -> QAbstractButton* { return d.opt1Gitter[1]; }, P::None, P::Solid, 1, 2},
        {"punktiert", [](frmVGraph2D_Gestaltung& d) -> QAbstractButton* { return d.opt2Gitter[0]; }, P::None, P::Dotted, 1, 4},
        {"ohne Gitter", [](frmVGraph2D_Gestaltung& d) -> QAbstractButton* { return d.opt1Gitter[0]; }, P::None, P::None, 0, 4},
        {"volle Linie", [](frmVGraph2D_Gestaltung& d) -> QAbstractButton* { return d.opt2Gitter[1]; }, P::None, P::None, 0, 2},
        {"Gitter komplett", [](frmVGraph2D_Gestaltung& d) -> QAbstractButton* { return d.opt1Gitter[3]; }, P::Solid, P::Solid, 3, 2},
    };
    for (const Step& s : steps) {
        s.button(*dlg)->click();
        // Ties the index to the caption the user reads, so that a reordered button array doesn't
        // go unnoticed.
        EXPECT_EQ(s.button(*dlg)->text(), s.click);
        EXPECT_EQ(ch().gridPattern(ChartAxis::X), s.x) << s.click;
        EXPECT_EQ(ch().gridPattern(ChartAxis::Y), s.y) << s.click;
        EXPECT_EQ(ch().gridShown(ChartAxis::X), s.x != P::None) << s.click;
        EXPECT_EQ(ch().gridShown(ChartAxis::Y), s.y != P::None) << s.click;
        EXPECT_EQ(ws.GitterArt, s.art) << s.click;
        EXPECT_EQ(ws.GitterStil, s.stil) << s.click;
    }
    // Called directly, since no button has the index 4. The last step left kind 3 with solid
    // lines, and both must survive.
    dlg->opt1Gitter_Click(4);
    EXPECT_EQ(ws.GitterArt, 3) << "a kind beyond the four changes nothing";
    EXPECT_EQ(ch().gridPattern(ChartAxis::X), P::Solid);
}

// --- margins ------------------------------------------------------------------------------------

TEST_F(DesignSheetTest, MarginBarsSetTheirMarginOnlyOnceMovedAndWithinTheirRange) {
    dlg->chkAutoRand->click();
    EXPECT_FALSE(dlg->chkAutoRand->isChecked());
    EXPECT_TRUE(dlg->frRandBreite->isEnabled());
    for (QScrollBar* b : {dlg->scrHL, dlg->scrHR, dlg->scrHO, dlg->scrHU}) EXPECT_TRUE(b->isEnabled());
    for (QLabel* l : dlg->lb) EXPECT_TRUE(l->isEnabled());
    EXPECT_EQ(ch().plotMargins(), QMargins(-1, -1, -1, -1)) << "no margin changes until a bar moves";

    struct Case {
        QScrollBar* bar;
        int min, max;
        // The second number is what is left after the bar has cut the first one to its range.
        std::vector<std::pair<int, int>> moves; // value set, margin passed to the chart
    };
    auto margin = [&](QScrollBar* bar) {
        const QMargins m = ch().plotMargins();
        // Maps bars to sides: HL left, HR right, HO top, and whatever remains, HU, bottom.
        return bar == dlg->scrHL ? m.left() : bar == dlg->scrHR ? m.right() : bar == dlg->scrHO ? m.top() : m.bottom();
    };
    // The bottom bar starts at 30: after 31, setting 10 is cut to 30 and moves the bar, while the
    // following 0 is cut to 30 again, so the bar stays put and the margin must hold. In the same
    // way 500 becomes 120, and 150 on the top bar becomes 100.
    const Case cases[] = {
        {dlg->scrHO, 0, 100, {{12, 12}, {0, 0}, {150, 100}}},
        {dlg->scrHU, 30, 120, {{31, 31}, {10, 30}, {0, 30}, {90, 90}, {500, 120}}},
        {dlg->scrHL, 0, 200, {{20, 20}, {250, 200}}},
        {dlg->scrHR, 0, 200, {{7, 7}, {199, 199}}},
    };
    for (const Case& c : cases) {
        for (auto [set, expected] : c.moves) {
            c.bar->setValue(set);
            EXPECT_EQ(margin(c.bar), expected) << c.bar->objectName().toStdString() << " " << set;
            // The bar must show the cut value as well, so what the user sees and what the chart
            // uses don't drift apart.
            EXPECT_EQ(c.bar->value(), expected);
        }
        EXPECT_EQ(c.bar->minimum(), c.min);
        EXPECT_EQ(c.bar->maximum(), c.max);
        EXPECT_EQ(c.bar->singleStep(), 3);
    }
    // QMargins takes left, top, right, bottom. The values are each bar's last move, which also
    // shows that moving one bar keeps the other three margins.
    EXPECT_EQ(ch().plotMargins(), QMargins(200, 100, 199, 120));

    dlg->chkAutoRand->click();
    EXPECT_EQ(ch().plotMargins(), QMargins(-1, -1, -1, -1));
    EXPECT_FALSE(dlg->frRandBreite->isEnabled());
    for (QLabel* l : dlg->lb) EXPECT_FALSE(l->isEnabled());
}

// --- the look -----------------------------------------------------------------------------------

// The dialog on each sheet tab beside a chart in the black scheme, every control whole.
TEST_F(DesignSheetTest, ScreenshotsOfTheSheetTabs) {
    // The directory and its pictures vanish at the end of the test. To keep and look at them, name
    // a directory in VELORAN_GRAB_DIR.
    QTemporaryDir dir;
    ch().setData(1, 1, {0, 10, 20, 30, 40, 50}, {0.9, 0.6, 0.4, 0.25, 0.15, 0.1});
    w->parentWidget()->setGeometry(0, 0, 700, 500);
    const QString out = qEnvironmentVariableIsSet("VELORAN_GRAB_DIR") ? qEnvironmentVariable("VELORAN_GRAB_DIR") : dir.path();
    dlg->mnuDesignMore_Click();
    dlg->cmdColorButton[6]->click();
    // Switches automatic margins off, so the margin tab is pictured with its bars and labels
    // enabled.
    dlg->chkAutoRand->click();
    const std::pair<int, const char*> tabs[] = {
        {0, "design_grid_tab.png"}, {1, "design_frame_tab.png"}, {2, "design_scheme_tab.png"},
        {3, "design_margin_tab.png"}, {8, "design_numbers_tab.png"}};
    for (auto [tab, name] : tabs) {
        // Brings the tab to the front and lets it be laid out before the picture is taken;
        // currentWidget() below relies on the same switch.
        dlg->tabDesignCurrent = tab;
        QApplication::processEvents();
        EXPECT_TRUE(testing_support::saveSideBySide(w->parentWidget(), dlg, out + "/" + name));
        testing_support::expectControlsWhole(dlg->tabDesign->currentWidget(), name);
    }
}

} // namespace
