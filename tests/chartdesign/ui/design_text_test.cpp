// The design dialog's text page (header, extra line, axis titles) and the chart
// window's menu "&Gestalten...", driven through their controls.
#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "support/ui/chart_window_fixture.h"
#include "support/ui/side_by_side.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using plat::ChartAxis;

namespace {

// Opens a chart window for each test and plays the user at its text page: the helpers send keys to
// the text box, prepare the header and read which controls are enabled.
class DesignTextTest : public testing_support::ChartWindowFixture {
protected:
    void SetUp() override {
        ChartWindowFixture::SetUp();
        ws.Graf.xmin = 0, ws.Graf.xmax = 50, ws.Graf.ymin = 0, ws.Graf.ymax = 1;
        w = ShowChartWindow(ctx);
        // A fatal failure here keeps the next line from using a null window, and the test body
        // isn't run either.
        ASSERT_NE(w, nullptr);
        dlg = w->objGestaltung.get();
        QApplication::processEvents();
    }
    // Found through w at each call, so it is usable only after SetUp has opened the window.
    plat::Chart2D& chart() { return *w->Chart2D1; }

    // Delivers the key straight to the widget before returning, so no keyboard focus is needed and
    // the chart can be read on the next line. sendEvent doesn't take the event over, so it may
    // live on the stack.
    static void press(QWidget* to, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent e(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(to, &e);
    }
    void type(const QString& text) {
        // One key press for each character. Qt's letter key codes are the capitals, so "e" is sent
        // as the key E with the text "e"; the box inserts the text, not the key.
        for (QChar c : text) press(dlg->schrift, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    }
    void ctrlEnter() { press(dlg->schrift, Qt::Key_Return, Qt::ControlModifier, "\n"); }
    void setHeaderText(const QString& text) {
        // Works on a copy and changes only the text, so place, font, colours and frame stay. It
        // bypasses the dialog, which is how the tests put a text there before the page opens.
        plat::ChartText h = chart().header();
        h.text = text;
        chart().setHeader(h);
    }
    /** The controls the page enables, in the order of the enabling table. */
    struct Enabled {
        // position stands for the two bars, background for the colour button, frame for the check
        // box, and orientation for the option groups of the y title and its numbers.
        bool position, background, frame, orientation;
        bool operator==(const Enabled&) const = default;
    };
    // Reads one control for each flag and checks on the way that the others of the same group
    // agree, so comparing four flags covers the whole page.
    Enabled enabled() const {
        // The two groups must be enabled together; if just one is, this is false and the check of
        // its options below fails.
        const bool orient = dlg->fraYText->isEnabled() && dlg->fraYZiff->isEnabled();
        for (auto* b : {dlg->optOrientYAxText[0], dlg->optOrientYAxText[1], dlg->optOrientYAxZiff[0],
                        dlg->optOrientYAxZiff[1]})
            EXPECT_EQ(b->isEnabled(), orient);
        EXPECT_EQ(dlg->HScroll1->isEnabled(), dlg->fraTextShift->isEnabled());
        EXPECT_EQ(dlg->VScroll1->isEnabled(), dlg->fraTextShift->isEnabled());
        EXPECT_EQ(dlg->Label60->isEnabled(), dlg->cmdSchriftHFarbe->isEnabled());
        // Same order as the members of Enabled, which are filled by position.
        return {dlg->fraTextShift->isEnabled(), dlg->cmdSchriftHFarbe->isEnabled(), dlg->chkTextFrame->isEnabled(),
                orient};
    }

    frmVGraph2D* w = nullptr;
    frmVGraph2D_Gestaltung* dlg = nullptr;
};

// Each text of "Beschriftungen" opens the page with its caption, its enabled
// controls and its text; only the y title keeps trailing blanks.
TEST_F(DesignTextTest, EachTextOpensThePageWithItsControls) {
    // Trailing blanks in all four texts, put there past the dialog, let the rows show who drops
    // them: "Kopf  " is shown as "Kopf", while the y title keeps its two blanks.
    setHeaderText("Kopf  ");
    plat::ChartText f = chart().footer();
    f.text = "Fuß ";
    chart().setFooter(f);
    chart().setAxisTitle(ChartAxis::X, "Zeit t / s   ");
    chart().setAxisTitle(ChartAxis::Y, "c / (mol/L)  ");
    struct Row {
        // Serves twice: as index into the menu's items and as the value that ws.AktText must take.
        int index;
        const char* caption;
        // Header and extra line can be moved, filled and framed. The x title offers none of this,
        // and the y title only its orientation.
        Enabled enabled;
        const char* text;
        const char* tip;
    };
    // Shown for the header and the extra line only; the axis titles must clear it again, even
    // though Ctrl+Enter works there too.
    const char* tip = "neue Zeile einfügen: <Strg><Enter>";
    const Row rows[] = {
        {1, "Kopftext gestalten", {true, true, true, false}, "Kopf", tip},
        {2, "Zusatztext gestalten", {true, true, true, false}, "Fuß", tip},
        {3, "x-Achsenbeschriftung gestalten", {false, false, false, false}, "Zeit t / s", ""},
        {4, "y-Achsenbeschriftung gestalten", {false, false, false, true}, "c / (mol/L)  ", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        // Goes through the menu item, so the link from menu to page is tested along with the page.
        w->mnuTextDesign[std::size_t(r.index)]->trigger();
        EXPECT_EQ(ws.AktText, r.index);
        EXPECT_EQ(dlg->shownPage(), 4);
        EXPECT_EQ(dlg->fraSchrift->title(), r.caption);
        EXPECT_EQ(enabled(), r.enabled);
        EXPECT_EQ(dlg->schrift->toPlainText(), r.text);
        // The caret behind the text lets the user type on at once; the typing tests count on it
        // too.
        EXPECT_EQ(dlg->schrift->textCursor().position(), dlg->schrift->toPlainText().size()) << "caret behind the text";
        EXPECT_EQ(dlg->schrift->toolTip(), r.tip);
        // Hides the dialog before the next round, so every page is opened afresh from the menu.
        press(dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible()) << "Esc presses \"Schließen\"";
    }
    // Opening wrote the shown text back: trailing blanks are gone where the box dropped them.
    EXPECT_EQ(chart().header().text, "Kopf");
    // The y title is unchanged, as the box kept its blanks and wrote back what it showed.
    EXPECT_EQ(chart().axisTitle(ChartAxis::Y), "c / (mol/L)  ");
}

// Ctrl+Enter puts a CR into the header, wherever the caret stands, and leaves
// the caret behind the text; the header then takes two lines on the chart.
TEST_F(DesignTextTest, CtrlEnterSplitsTheHeaderIntoTwoLines) {
    setHeaderText("Titel");
    // Height of the single line in the header's own font, taken before the text grows, as a
    // measure for the two lines below.
    const int oneLine = chart().textSize(chart().header()).height();
    w->mnuTextDesign[1]->trigger();
    ctrlEnter();
    type("Zeile 2");
    EXPECT_EQ(chart().header().text, "Titel\rZeile 2");
    // Half a line more is asked for, not double, because line spacing and borders depend on the
    // font: with 20 pixels for one line, two must exceed 30.
    EXPECT_GT(chart().textSize(chart().header()).height(), oneLine + oneLine / 2);

    QTextCursor c = dlg->schrift->textCursor();
    // Puts the caret between "Ti" and "tel". The CR must go in there, giving "Ti\rtel\rZeile 2",
    // and not at the end of the text.
    c.setPosition(2);
    dlg->schrift->setTextCursor(c);
    ctrlEnter();
    EXPECT_EQ(chart().header().text, "Ti\rtel\rZeile 2");
    // The caret jumps to the end and doesn't stay behind the new line break.
    EXPECT_EQ(dlg->schrift->textCursor().position(), dlg->schrift->toPlainText().size());

    // Enter alone adds no line; on an axis title Ctrl+Enter is a CR in the title.
    press(dlg->schrift, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(chart().header().text, "Ti\rtel\rZeile 2");
    w->mnuTextDesign[3]->trigger();
    ctrlEnter();
    // Only the last character is compared, as the test gives the x title no text of its own.
    EXPECT_TRUE(chart().axisTitle(ChartAxis::X).endsWith('\r'));
}

// The x title changes at every keystroke.
TEST_F(DesignTextTest, TypingChangesTheAxisTitleAtEachKeystroke) {
    // A known text to start from; the caret stands behind it when the page opens, so the typed
    // characters are appended.
    chart().setAxisTitle(ChartAxis::X, "t");
    w->mnuTextDesign[3]->trigger();
    type(" /");
    // Read between two bursts of typing, so a title taken over only on leaving the box or closing
    // the dialog would fail here.
    EXPECT_EQ(chart().axisTitle(ChartAxis::X), "t /");
    type(" s");
    EXPECT_EQ(chart().axisTitle(ChartAxis::X), "t / s");
    press(dlg->schrift, Qt::Key_Backspace);
    // The blank left at the end after deleting the "s" stays. Blanks are dropped when the page
    // opens, not while the user is still typing.
    EXPECT_EQ(chart().axisTitle(ChartAxis::X), "t / ");
    EXPECT_EQ(dlg->schrift->toolTip(), "");
}

// The bars place header and extra line in chart pixels 0..800; opening the page
// moves nothing; the frame box frames the text.
TEST_F(DesignTextTest, PositionBarsAndFramePlaceTheHeader) {
    setHeaderText("Titel");
    plat::ChartText h = chart().header();
    // Neither 123 nor 7 could be mistaken for an end of the bars, and 7 is no multiple of their
    // step of 3, so rounding on opening would be seen.
    h.location = QPoint(123, 7);
    chart().setHeader(h);
    w->mnuTextDesign[1]->trigger();
    EXPECT_EQ(chart().header().location, QPoint(123, 7)) << "opening the page moves nothing";
    EXPECT_EQ(dlg->HScroll1->value(), 123);
    EXPECT_EQ(dlg->VScroll1->value(), 7);
    EXPECT_EQ(dlg->HScroll1->maximum(), 800);
    EXPECT_EQ(dlg->HScroll1->singleStep(), 3);

    // Triggers the bar's own action, as a user's key or click would, and not just setValue, so the
    // range and step set on the bar take effect.
    dlg->HScroll1->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(chart().header().location.x(), 800);
    dlg->VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One step of 3 from the 7 the page took over gives 10; a bar that hadn't loaded the header's
    // place would end elsewhere.
    EXPECT_EQ(chart().header().location.y(), 10);

    EXPECT_FALSE(dlg->chkTextFrame->isChecked());
    dlg->chkTextFrame->click();
    EXPECT_TRUE(chart().header().framed);
    // Header and extra line share one box, so a click must reach only the text that the page is
    // open for.
    EXPECT_FALSE(chart().footer().framed);
    w->mnuTextDesign[2]->trigger();
    EXPECT_FALSE(dlg->chkTextFrame->isChecked()) << "the box shows the footer's frame";
    w->mnuTextDesign[1]->trigger();
    // Back at the header the box is checked again: it is loaded from the text at each opening and
    // doesn't keep the last page's state.
    EXPECT_TRUE(dlg->chkTextFrame->isChecked());
}

// Only the y title page offers the orientations; they turn title and numbers.
TEST_F(DesignTextTest, YTitlePageTurnsTitleAndNumbers) {
    // The chart window's load: numbers horizontal, title along the axis.
    EXPECT_TRUE(dlg->optOrientYAxZiff[0]->isChecked());
    // In both pairs index 0 is horizontal and index 1 vertical.
    EXPECT_TRUE(dlg->optOrientYAxText[1]->isChecked());
    EXPECT_FALSE(chart().axisNumbersVertical(ChartAxis::Y));
    EXPECT_TRUE(chart().axisTitleVertical(ChartAxis::Y));
    EXPECT_FALSE(chart().header().framed);

    w->mnuTextDesign[4]->trigger();
    // Each click picks the option that isn't chosen at that moment, beginning with the vertical
    // title from loading, so every check follows a real change.
    dlg->optOrientYAxText[0]->click();
    EXPECT_FALSE(chart().axisTitleVertical(ChartAxis::Y)) << "\"horizontal oben\"";
    dlg->optOrientYAxText[1]->click();
    EXPECT_TRUE(chart().axisTitleVertical(ChartAxis::Y)) << "\"vertikal\"";
    dlg->optOrientYAxZiff[1]->click();
    EXPECT_TRUE(chart().axisNumbersVertical(ChartAxis::Y));
    dlg->optOrientYAxZiff[0]->click();
    EXPECT_FALSE(chart().axisNumbersVertical(ChartAxis::Y));
}

// "Zusatztext" of the insert menu opens the page for the extra line even when
// there is none; the first character creates it.
TEST_F(DesignTextTest, ZusatztextCreatesTheExtraLineWithTheFirstCharacter) {
    // Without an empty extra line at the start, the test couldn't show that the first character
    // creates it, so it stops here.
    ASSERT_TRUE(chart().footer().text.isEmpty());
    w->mnuZusatztext->trigger();
    EXPECT_EQ(dlg->shownPage(), 4);
    EXPECT_EQ(ws.AktText, 2);
    EXPECT_EQ(dlg->fraSchrift->title(), "Zusatztext gestalten");
    // Opening the page alone must not invent a text.
    EXPECT_TRUE(dlg->schrift->toPlainText().isEmpty());
    type("N");
    EXPECT_EQ(chart().footer().text, "N");
    EXPECT_TRUE(chart().footer().shown);
    // Asks the chart what lies in the middle of the rectangle that the text should cover, so the
    // line must really have a place on the chart and not just a stored text.
    EXPECT_EQ(chart().hitTest(QRect(chart().footer().location, chart().textSize(chart().footer())).center()),
              plat::RegionFooter);
}

// A cancelled font or colour dialog changes nothing and the chart repaints
// afterwards; a chosen one sets the text's or the axis' font and colour.
TEST_F(DesignTextTest, FontAndBackgroundDialogsApplyOrChangeNothing) {
    setHeaderText("Titel");
    // A copy taken before the dialogs, to be compared with the header after they were cancelled.
    const plat::ChartText before = chart().header();
    const QColor swatchBefore = frmVGraph2D_Gestaltung::swatch(dlg->cmdSchriftHFarbe);
    const QFont xTitle = chart().axisTitleFont(ChartAxis::X), xNumbers = chart().axisNumberFont(ChartAxis::X);
    const QFont yTitle = chart().axisTitleFont(ChartAxis::Y);
    const QColor axis = chart().axisColor();
    // An empty optional is a cancelled font dialog, an invalid colour a cancelled colour dialog.
    ctx.pickFont = [](const plat::FontChoice&) { return std::optional<plat::FontChoice>(); };
    ctx.pickColor = [](QColor) { return QColor(); };
    // 1 is the header and 3 the x title. The background button is pressed for the header only,
    // since it is disabled on an axis title.
    for (int index : {1, 3}) {
        w->mnuTextDesign[std::size_t(index)]->trigger();
        dlg->cmdFont->click();
        // Checked after a cancel as well: returning early with repainting still off would freeze
        // the chart.
        EXPECT_TRUE(chart().repaintOn());
        if (index == 1) dlg->cmdSchriftHFarbe->click();
    }
    const plat::ChartText after = chart().header();
    EXPECT_EQ(after.font, before.font);
    EXPECT_EQ(after.textColor, before.textColor);
    EXPECT_EQ(after.background, before.background);
    EXPECT_EQ(frmVGraph2D_Gestaltung::swatch(dlg->cmdSchriftHFarbe), swatchBefore);
    EXPECT_EQ(chart().axisTitleFont(ChartAxis::X), xTitle);
    // An axis has two fonts that the dialog can change, so both must be unchanged.
    EXPECT_EQ(chart().axisNumberFont(ChartAxis::X), xNumbers);
    EXPECT_EQ(chart().axisColor(), axis);

    // Size, italic and underline are set to fixed values so that each can be looked for on its own
    // after the choice.
    QFont chosen("Courier New", 17);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    plat::FontChoice start;
    // Notes the start and returns the choice through references to locals of this test, so it may
    // only be called while the test runs.
    ctx.pickFont = [&](const plat::FontChoice& s) {
        start = s;
        return std::optional<plat::FontChoice>(plat::FontChoice{chosen, QColor(0, 0, 200)});
    };
    ctx.pickColor = [](QColor) { return QColor(255, 255, 0); };
    w->mnuTextDesign[1]->trigger();
    dlg->cmdFont->click();
    EXPECT_EQ(start.font.family(), before.font.family()) << "the dialog starts from the header's font";
    EXPECT_EQ(start.color, before.textColor);
    // family() is the name asked for, so the check holds on a machine that lacks this font too.
    EXPECT_EQ(chart().header().font.family(), chosen.family());
    EXPECT_EQ(chart().header().font.pointSize(), 17);
    EXPECT_TRUE(chart().header().font.italic());
    EXPECT_TRUE(chart().header().font.underline());
    EXPECT_EQ(chart().header().textColor, QColor(0, 0, 200));
    dlg->cmdSchriftHFarbe->click();
    EXPECT_EQ(chart().header().background, QColor(255, 255, 0));
    EXPECT_EQ(frmVGraph2D_Gestaltung::swatch(dlg->cmdSchriftHFarbe), QColor(255, 255, 0));
    // A completed choice must also leave repainting on, like the cancelled ones above.
    EXPECT_TRUE(chart().repaintOn());

    // An axis: name, size and style to its first font, the name alone to its second, the colour to the axis.
    w->mnuTextDesign[3]->trigger();
    dlg->cmdFont->click();
    // `start` was overwritten by this second call, so it shows that the dialog now begins with the
    // x title's font, not the header's.
    EXPECT_EQ(start.font.family(), xTitle.family());
    EXPECT_EQ(chart().axisTitleFont(ChartAxis::X).family(), chosen.family());
    EXPECT_EQ(chart().axisTitleFont(ChartAxis::X).pointSize(), 17);
    EXPECT_TRUE(chart().axisTitleFont(ChartAxis::X).italic());
    EXPECT_EQ(chart().axisNumberFont(ChartAxis::X).family(), chosen.family());
    // The numbers take the new name but keep their own size and upright style, so a large title
    // font doesn't blow up the scale.
    EXPECT_EQ(chart().axisNumberFont(ChartAxis::X).pointSize(), xNumbers.pointSize());
    EXPECT_FALSE(chart().axisNumberFont(ChartAxis::X).italic());
    // There is one axis colour for the whole chart: choosing it on the x title changes the y axis
    // too, unlike the fonts.
    EXPECT_EQ(chart().axisColor(), QColor(0, 0, 200));
    EXPECT_EQ(chart().axisTitleFont(ChartAxis::Y), yTitle) << "the other axis keeps its font";
}

// "&Gestalten...": its items in order, "Kurve" and "Punktsatz" enabled by the
// rules of the menu's opening, and every item opening its page.
TEST_F(DesignTextTest, DesignMenuEnablesItsItemsAndEachOpensItsPage) {
    QStringList items;
    // Reads texts in menu order. A separator would turn up as an empty entry and break the
    // comparison.
    for (QAction* a : w->mnuGestalten->actions()) items << a->text();
    EXPECT_EQ(items, QStringList({"Kurve", "Punktsatz", "Diagramm", "Beschriftungen"}));
    items.clear();
    for (QAction* a : w->mnuBeschriftungen->actions()) items << a->text();
    EXPECT_EQ(items, QStringList({"Kopftext", "Zusatz-Text", "x-Achsenbeschriftung", "y-Achsenbeschriftung",
                                  "Kurvenetikett/Legende"}));

    struct Row {
        const char* what;
        // For kT and enzyme, -1 means yes and 0 no. setWithPoints is the number of the point set
        // that gets data, 0 for none.
        int curves, kT, pairs, enzyme, setWithPoints;
        bool kurve, punktsatz;
        int pointTab; // selected point-set tab afterwards, -1: not changed
    };
    // "Kurve" needs at least one curve. "Punktsatz" needs points, the enzyme kind or the k-T kind
    // with two pairs; one pair isn't enough. Set 4 counts from 1 and the tabs from 0, so it
    // selects tab 3.
    const Row rows[] = {
        {"empty chart", 0, 0, 0, 0, 0, false, false, -1},
        {"two curves", 2, 0, 0, 0, 0, true, false, -1},
        {"k-T kind with two pairs", 0, -1, 2, 0, 0, false, true, -1},
        {"k-T kind with one pair and no points", 0, -1, 1, 0, 0, false, false, -1},
        {"enzyme kind", 0, 0, 0, -1, 0, false, true, -1},
        {"point set 4 holds points", 1, 0, 0, 0, 4, true, true, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ws.AnzKurven = int16_t(r.curves);
        ws.kTDiagramm = int16_t(r.kT);
        ws.AnzkT = int16_t(r.pairs);
        ws.EnzymDiagramm = int16_t(r.enzyme);
        // Empties all point sets, so a row doesn't inherit points from the one before it.
        for (int j = 1; j <= frmVGraph2D::kPointSets; ++j) chart().setPointCount(2, j, 0);
        if (r.setWithPoints) chart().setData(2, r.setWithPoints, {1, 2}, {0.5, 0.6});
        // Starts each row on the first tab: a menu that moves it is seen, and -1 in the table then
        // means still 0.
        dlg->tabPunkteCurrent = 0;
        // Shows the dialog first, since otherwise the check that the menu hides it would prove
        // nothing.
        dlg->FormGST_Show(1);
        // Sends the signal by hand instead of popping up the menu, which would wait for the user.
        // The rules under test hang on this signal.
        emit w->mnuGestalten->aboutToShow();
        EXPECT_FALSE(dlg->isVisible()) << "opening the menu hides the dialog";
        EXPECT_EQ(w->mnuKurvenDesign->isEnabled(), r.kurve);
        EXPECT_EQ(w->mnuPunktDesign->isEnabled(), r.punktsatz);
        EXPECT_EQ(dlg->tabPunkteCurrent, r.pointTab < 0 ? 0 : r.pointTab);
    }

    // Builds on the last row, which left one curve counted and points in set 4; that keeps both
    // "Kurve" and "Punktsatz" enabled for the clicks below.
    chart().setData(1, 2, {0, 1}, {0.5, 0.4});
    ws.KurveFrei[2] = 0;
    // Expected pages: 1 diagram, 2 curve, 3 point set, 4 text. The fifth text item is the odd one
    // out and leads to page 2.
    const std::pair<QAction*, int> opens[] = {
        {w->mnuKurvenDesign, 2}, {w->mnuPunktDesign, 3}, {w->mnuDesignMore, 1}, {w->mnuTextDesign[1], 4},
        {w->mnuTextDesign[2], 4}, {w->mnuTextDesign[3], 4}, {w->mnuTextDesign[4], 4}, {w->mnuTextDesign[5], 2},
    };
    for (auto [item, page] : opens) {
        SCOPED_TRACE(item->text().toStdString());
        emit w->mnuGestalten->aboutToShow();
        // Triggering a disabled action does nothing, so the page shown would be left over from the
        // previous item; the test stops here instead.
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        EXPECT_EQ(dlg->shownPage(), page);
    }
    EXPECT_EQ(ws.AktText, 5) << "\"Kurvenetikett/Legende\" opens the curve page instead of this one";

    // The buttons of the diagram page's tab "Kopf-/Zusatz Zeile".
    for (auto [button, text] : {std::pair{dlg->cmdHeaderDesign, 1}, std::pair{dlg->cmdZusatzzeileDesign, 2}}) {
        // Opened again in each round, because pressing the button leaves the diagram page for the
        // text page.
        dlg->mnuDesignMore_Click();
        dlg->tabDesignCurrent = 11;
        ASSERT_TRUE(button->isEnabled());
        button->click();
        EXPECT_EQ(dlg->shownPage(), 4);
        EXPECT_EQ(ws.AktText, text);
    }
}

// Look at it: the text page for the header and for the y title beside a chart
// with a framed two-line header and a horizontal y title.
TEST_F(DesignTextTest, ScreenshotsOfTheTextPage) {
    QTemporaryDir dir;
    // A directory named in the environment keeps the pictures; the temporary one is deleted at the
    // end of the test.
    const QString out = qEnvironmentVariableIsSet("VELORAN_GRAB_DIR") ? qEnvironmentVariable("VELORAN_GRAB_DIR") : dir.path();
    chart().setData(1, 1, {0, 10, 20, 30, 40, 50}, {0.9, 0.6, 0.4, 0.25, 0.15, 0.1});
    chart().setAxisTitle(ChartAxis::Y, "c / (mol/L)");
    chart().setAxisTitle(ChartAxis::X, "Zeit t / s");
    setHeaderText("Kopftext");
    // Saves the picture and then checks each visible control of the text group, so cut-off
    // captions fail the test even if nobody looks at the image.
    auto shot = [&](const QString& name) {
        QApplication::processEvents();
        EXPECT_TRUE(testing_support::saveSideBySide(w->parentWidget(), dlg, out + "/" + name));
        for (QWidget* c : dlg->fraSchrift->findChildren<QWidget*>()) {
            // A hidden control can't be cut off on screen, so its geometry isn't checked.
            if (!c->isVisible()) continue;
            const std::string what = name.toStdString() + " " + c->objectName().toStdString();
            // A widget's geometry is given in its parent's coordinates, so it is compared with the
            // direct parent's rectangle and not with the dialog's.
            EXPECT_TRUE(c->parentWidget()->rect().contains(c->geometry())) << what;
            // Labels and buttons carry text and need their smallest hinted size to show it whole;
            // bars and the text box may be smaller.
            if (qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c)) {
                EXPECT_GE(c->width(), c->minimumSizeHint().width()) << what;
                EXPECT_GE(c->height(), c->minimumSizeHint().height()) << what;
            }
        }
    };
    // Continues the header behind "Kopftext", so the picture shows two lines with a frame around
    // them.
    w->mnuTextDesign[1]->trigger();
    ctrlEnter();
    type("zweite Zeile");
    dlg->chkTextFrame->click();
    shot("design_text_header.png");
    w->mnuTextDesign[4]->trigger();
    // Turns the title horizontal and the numbers vertical, the reverse of the state after loading;
    // the framed header stays in this second picture.
    dlg->optOrientYAxText[0]->click();
    dlg->optOrientYAxZiff[1]->click();
    shot("design_text_ytitle.png");
}

} // namespace
