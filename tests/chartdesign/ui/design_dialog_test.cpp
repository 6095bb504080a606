// The chart design dialog over an open chart window: its pages, the range
// pages, scaling and log axes, single-point deletion, and the chart window's
// chart files, pictures and printing, all through the controls.
#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "platform/ui/mdi_menus.h"
#include "platform/ui/rgb_colour.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_registry.h"
#include "shared/workspace.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/ui/chart_window_fixture.h"
#include "support/ui/controls_whole.h"
#include "support/ui/mdi_shell.h"
#include "support/ui/side_by_side.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using plat::ChartAxis;

namespace {

using testing_support::MdiShell;

// Opens a chart window over a fresh workspace for each test and hands out its design dialog. The
// window reads its context after it has opened: tests put pickColor or choosePrinter into ctx
// later and the next click uses them. Messages and file dialogs are answered from scripted queues,
// so an answer has to be queued before the click that asks for it.
class DesignDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp skips the test body but not TearDown, and w is still null then.
        ASSERT_TRUE(dir.isValid());
        main.show();
        ws.setScreenPlaces(plat::pixelsToTwipsX(1280), plat::pixelsToTwipsY(1024));
        // These limits are the starting point for the expected values below: x from 0 to 50 and y
        // from 0 to 1. They are set before the window opens because its load fills the range boxes
        // and the manual maximum from them.
        ws.GraphLeftA = 0, ws.GraphTopA = 0, ws.GraphWidthA = 9000, ws.GraphHeightA = 6000;
        ws.Graf.xmin = 0, ws.Graf.xmax = 50, ws.Graf.ymin = 0, ws.Graf.ymax = 1;
        // Workspace folders end in a slash. dir.path() comes without one, so it is added here.
        ws.OC2Dir = dir.path().toStdString() + "/";
        ctx.files = &files;
        w = ShowChartWindow(ctx);
        dlg = w->objGestaltung.get();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The window is looked up in the registry rather than through w, so this also works when
        // SetUp stopped early or a test has already closed the window. The parent widget is the
        // MDI frame around the form, and closing that takes the form with it.
        if (frmVGraph2D* c = registry.formAs<frmVGraph2D>(frmVGraph2D::kName)) c->parentWidget()->close();
        QApplication::processEvents();
    }
    plat::Chart2D& chart() { return *w->Chart2D1; }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Queues one answer for the next file dialog. Answers are used in the order they were pushed,
    // and std::nullopt in place of a choice stands for Cancel.
    void answerFile(const QString& p) { files.answers.push_back(plat::FileChoice{p.toStdString(), "x"}); }

    // Delivers a key press straight to the widget, whether or not it has the focus. sendEvent runs
    // the handlers before it returns and does not take the event over, so a local event object is
    // fine.
    static void key(QWidget* to, int k, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(to, &press);
    }
    static void type(QLineEdit* box, const QString& text) {
        // Qt's key codes for letters equal the upper-case character, so the code is taken from the
        // upper-case form while the text keeps the character as typed: 'a' is sent as Key_A with
        // the text "a".
        for (QChar c : text) key(box, c.toUpper().unicode(), QString(c));
    }
    // Replaces the content as a user would, so handlers that react to each change also see the
    // texts in between: "0,25" passes through "", "0", "0,", "0,2" and "0,25".
    static void retype(QLineEdit* box, const QString& text) {
        box->selectAll();
        key(box, Qt::Key_Backspace);
        type(box, text);
    }
    // Elements 1 to 4 are x(min), x(max), y(min) and y(max); element 0 is left alone. The texts
    // are assigned directly, past the key filter, and reach the chart once the page's OK button is
    // clicked.
    void setRangeBoxes(std::array<BoxText, 5>& boxes, const char* x1, const char* x2, const char* y1, const char* y2) {
        boxes[1] = x1, boxes[2] = x2, boxes[3] = y1, boxes[4] = y2;
    }

    QTemporaryDir dir;
    MdiShell main;
    vel::Workspace ws;
    testing_support::ScriptedMessages msg;
    testing_support::ScriptedFileDialogs files;
    plat::WindowRegistry registry;
    // Built from the members above it, so it has to stay declared after them: main.mdiArea() is
    // already called during this initialisation.
    ChartContext ctx{ws, msg, registry, main.mdiArea(), nullptr, 0, 0, {}, {}};
    // Both pointers are borrowed. The dialog is held by the smart pointer objGestaltung in the
    // chart window, so dlg must not be used once that window is gone.
    frmVGraph2D* w = nullptr;
    frmVGraph2D_Gestaltung* dlg = nullptr;
};

// Widths and heights go through separate conversions, since the horizontal and vertical resolution
// of a screen may differ.
QSize twipsSize(int w, int h) { return QSize(plat::twipsToPixelsX(w), plat::twipsToPixelsY(h)); }

/** Where a PDF page draws its picture, in device pixels from the printable
 *  area's corner: the placement and scaling written before the image. */
QRectF imagePlacementInPdf(const QByteArray& pdf) {
    // The search text also matches the tail of each "endstream" keyword. What follows there is not
    // compressed data, so it inflates to nothing, the pattern finds no match and the loop moves on
    // to the next real stream.
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 1)) {
        // 7 is the length of "stream\n", so start is the first data byte.
        const qsizetype start = at + 7, end = pdf.indexOf("endstream", start);
        if (end < 0) break;
        // qUncompress expects a four-byte big-endian size ahead of the zlib data, which a PDF
        // stream does not have. 0x00400000 is 4,194,304. The explicit length 4 is needed because
        // the literal begins with a zero byte and would otherwise be read as empty.
        QByteArray sized("\x00\x40\x00\x00", 4); // room for 4 MB inflated
        const QByteArray raw = qUncompress(sized + pdf.mid(start, end - start));
        // Matches two matrices in a row: scale and offset first, then the image's size with y
        // flipped. The size on the page is the product of both. For example "0.5 0 0 0.5 300 250
        // cm 3000 0 0 -2000 0 2000 cm /Im1 Do" gives a rectangle at (300, 250) of 1500 by 1000.
        const QRegularExpression re(R"(([\d.]+) 0 0 ([\d.]+) (\d+) (\d+) cm\s*(\d+) 0 0 -(\d+) 0 \d+ cm /Im\d+\s+Do)");
        const QRegularExpressionMatch m = re.match(QString::fromLatin1(raw));
        if (m.hasMatch())
            return QRectF(m.captured(3).toDouble(), m.captured(4).toDouble(),
                          m.captured(1).toDouble() * m.captured(5).toDouble(),
                          m.captured(2).toDouble() * m.captured(6).toDouble());
    }
    // An empty rectangle means that no image placement was found; the caller asserts against it
    // before it measures.
    return QRectF();
}

// --- the window -------------------------------------------------------------------------

TEST_F(DesignDialogTest, PagesShowOneAtATimeAndTheDialogFitsEach) {
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->windowTitle(), " Diagramm-Gestaltung");
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dlg->parentWidget(), nullptr) << "a top-level window, not an MDI child";
    EXPECT_EQ(dlg->tabDesign->count(), 12);
    EXPECT_EQ(dlg->tabDesign->tabText(5), "Koordin.-Bereich");
    // Tab indices count from 0, so 5 is the sixth tab, the one whose text is checked above.
    EXPECT_EQ(int(dlg->tabDesignCurrent), 5) << "the chart window's load selects the range tab";

    dlg->FormGST_Show(1);
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->shownPage(), 1);
    // Placed once, from the size it had at loading (none).
    const QRect screen = dlg->screen()->geometry();
    // The position depends on the screen alone: 1280 by 1024 pixels gives 232.7 and 409.6, rounded
    // to (233, 410).
    EXPECT_EQ(dlg->pos(), QPoint(int(std::lround(screen.width() / 5.5)), int(std::lround(screen.height() / 2.5))));
    // The size under test includes the window frame. It is the shown page's own size hint plus 70
    // by 340 twips, so the dialog's size changes with the page.
    EXPECT_EQ(dlg->frameGeometry().size(), dlg->fraTabs->sizeHint() + twipsSize(70, 340));

    dlg->FormGST_Show(6);
    EXPECT_EQ(dlg->shownPage(), 6);
    EXPECT_FALSE(dlg->fraTabs->isVisible());
    EXPECT_TRUE(dlg->fraCoordInput->isVisible());
    EXPECT_EQ(dlg->frameGeometry().size(), dlg->fraCoordInput->sizeHint() + twipsSize(70, 340));
    // Guards the size check above: if both pages wanted the same size, that check would pass even
    // if the dialog were never resized.
    EXPECT_NE(dlg->fraTabs->sizeHint(), dlg->fraCoordInput->sizeHint());

    // A dialog moved by the user keeps its place on later pages.
    dlg->move(333, 222);
    dlg->FormGST_Show(1);
    EXPECT_EQ(dlg->pos(), QPoint(333, 222));

    // Another number shows the dialog without a page.
    dlg->FormGST_Show(7);
    EXPECT_TRUE(dlg->isVisible());
    // AktSeite keeps the number asked for while shownPage tells which page is really visible, so
    // the two differ for a number without a page.
    EXPECT_EQ(dlg->shownPage(), 0);
    EXPECT_EQ(dlg->AktSeite(), 7);

    // The close box hides the dialog and keeps what its boxes hold.
    dlg->FormGST_Show(6);
    // This text is typed but not applied. It survives closing and reopening because FormGST_Show
    // by itself does not refill the boxes from the chart's range.
    dlg->coord[1] = " 4.5";
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
    // The registry still returns the same object, so closing has hidden the dialog and not
    // destroyed it.
    EXPECT_EQ(registry.form("frmVGraph2D_Gestaltung"), dlg);
    dlg->FormGST_Show(6);
    EXPECT_EQ(dlg->coord[1].text(), " 4.5");
    EXPECT_EQ(dlg->pos(), QPoint(333, 222));

    // Opening "&Gestalten..." hides the dialog; its "Diagramm" shows page 1 with Esc on "Schließen".
    emit w->mnuGestalten->aboutToShow();
    EXPECT_FALSE(dlg->isVisible());
    w->mnuDesignMore->trigger();
    EXPECT_EQ(dlg->shownPage(), 1);
    key(dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
}

// --- coordinate range --------------------------------------------------------------------------

TEST_F(DesignDialogTest, RangePageRefusesABadRangeAndAppliesAGoodOne) {
    w->mnuCoord_Click();
    ASSERT_EQ(dlg->shownPage(), 6);
    EXPECT_EQ(dlg->coord[2].text(), "50") << "boxes show the range as every box writes a number";

    // Equal limits are refused as well: the lower one has to be strictly smaller. The y limits are
    // valid here, so the message can come from x alone.
    setRangeBoxes(dlg->coord, " 5", " 5", " 0", " 1");
    dlg->cmdCoord_OK->click();
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.last().text, "Untere Grenze muss kleiner als obere Grenze sein");
    EXPECT_EQ(msg.last().title, "EINGABE-FEHLER");
    // The mask limits the comparison to the bits that Critical is compared on, so other flags in
    // the style do not matter.
    EXPECT_EQ(msg.last().style & 0x70, plat::Critical);
    // A refusal puts the range still in force back into the boxes, so what they show agrees with
    // the workspace again.
    EXPECT_EQ(dlg->coord[1].text(), "0");
    EXPECT_EQ(dlg->coord[2].text(), "50");
    EXPECT_EQ(ws.Graf.xmax, 50);
    EXPECT_EQ(dlg->shownPage(), 6) << "the page stays open";

    // Typed with a decimal comma, the comma arrives as a point; Enter walks the boxes.
    QApplication::setActiveWindow(dlg);
    retype(dlg->coord[1].box(), "0,5");
    EXPECT_EQ(dlg->coord[1].text(), "0.5");
    // Each key is filtered as it arrives: "1" is taken, "a" is dropped, "2" is taken, which leaves
    // "12".
    retype(dlg->coord[2].box(), "1a2");
    EXPECT_EQ(dlg->coord[2].text(), "12") << "a letter is not taken";
    // hasFocus is true only inside the active window, which is why the dialog was activated
    // before. From the last box, Enter wraps round to the first.
    dlg->coord[4]->setFocus();
    key(dlg->coord[4].box(), Qt::Key_Return, "\r");
    EXPECT_TRUE(dlg->coord[1]->hasFocus());
    EXPECT_TRUE(dlg->isVisible()) << "Enter applies nothing";

    // A leading blank and a missing zero before the point are both accepted. 0.5, 12, -0.25 and 2
    // are exact as floats, so the comparisons below need no tolerance even though the range passes
    // through single precision.
    setRangeBoxes(dlg->coord, "0.5", " 12", "-.25", " 2");
    dlg->cmdCoord_OK->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(ws.Graf.xmin, 0.5f);
    EXPECT_EQ(ws.Graf.ymin, -0.25f);
    EXPECT_EQ(ws.Graf.xmaxManu, 12.0f);
    EXPECT_EQ(chart().axisMax(ChartAxis::X), 12);
    EXPECT_EQ(chart().axisMin(ChartAxis::Y), -0.25);
    // An applied range is also stored as a two-point series. Point 1 is the lower left corner
    // (0.5, -0.25) and point 2 the upper right corner (12, 2); points count from 1.
    ASSERT_EQ(chart().pointCount(1, frmVGraph2D::kRangeSeries), 2);
    EXPECT_EQ(chart().x(1, 25, 1), 0.5);
    EXPECT_EQ(chart().y(1, 25, 1), -0.25);
    EXPECT_EQ(chart().x(1, 25, 2), 12);
    EXPECT_EQ(chart().y(1, 25, 2), 2);
    EXPECT_EQ(dlg->txtXGridValue->text(), "2.5") << "the spacing is automatic for the new range";
}

// Single precision ends at about 3.4E38, so 1E39 and -4E38 can be read as doubles but do not fit
// the range. 1e400 is beyond a double as well. As x(max), -1E39 also lies below x(min), yet the
// message names the number, so size is checked before order.
TEST_F(DesignDialogTest, RangeBeyondWhatTheBoxesHoldIsRefusedNamingTheBox) {
    const struct {
        bool tab;
        int box;
        const char* typed;
        const char* text;
    } cases[] = {
        {false, 2, "1E39", "Die Zahl \"1E39\" für x(max) liegt außerhalb des Zahlenbereichs."},
        {false, 2, "-1E39", "Die Zahl \"-1E39\" für x(max) liegt außerhalb des Zahlenbereichs."},
        {false, 3, "-4E38", "Die Zahl \"-4E38\" für y(min) liegt außerhalb des Zahlenbereichs."},
        {true, 1, "1e400", "Die Zahl \"1e400\" für x(min) liegt außerhalb des Zahlenbereichs."},
    };
    // A successful OK on the range page changes the manual maximum, so its old value is kept here
    // to show that a refusal leaves it alone.
    const float manual = ws.Graf.xmaxManu;
    for (const auto& c : cases) {
        // Clearing first makes the count of one message hold for each case by itself.
        msg.shown.clear();
        std::array<BoxText, 5>& boxes = c.tab ? dlg->Tabcoord : dlg->coord;
        if (c.tab) dlg->mnuDesignMore_Click();
        else w->mnuCoord_Click();
        // The other three boxes keep the valid range from opening the page, so the one bad entry
        // is the sole reason for the refusal.
        boxes[std::size_t(c.box)] = c.typed;
        (c.tab ? dlg->cmdTabCoord_OK : dlg->cmdCoord_OK)->click();
        ASSERT_EQ(msg.shown.size(), 1u) << c.typed;
        EXPECT_EQ(msg.last().text, c.text);
        EXPECT_EQ(msg.last().title, "EINGABE-FEHLER");
        EXPECT_EQ(ws.Graf.xmin, 0);
        EXPECT_EQ(ws.Graf.xmax, 50);
        EXPECT_EQ(ws.Graf.ymin, 0);
        EXPECT_EQ(ws.Graf.xmaxManu, manual);
        EXPECT_EQ(chart().axisMax(ChartAxis::X), 50) << c.typed;
        // Boxes 1 and 3 are lower limits and both start at 0; box 2 is x(max) and starts at 50.
        // Trimming lets the comparison ignore a leading blank.
        EXPECT_EQ(boxes[std::size_t(c.box)].text().trimmed(), c.box == 2 ? "50" : "0") << "the box shows the range again";
        // The range page stays open after a refusal and has to be cancelled before the next case.
        // The range tab closes the dialog by itself.
        if (!c.tab) dlg->cmdCoord_Esc->click();
    }
}

// The tab shares its checks and its message with the separate range page but behaves differently
// afterwards: the page stays open on a refusal, while the tab hides the dialog whether the range
// is taken or not.
TEST_F(DesignDialogTest, RangeTabClosesTheDialogInBothCases) {
    dlg->mnuDesignMore_Click();
    dlg->tabDesignCurrent = 5;
    setRangeBoxes(dlg->Tabcoord, " 1", " 0", " 0", " 1");
    dlg->cmdTabCoord_OK->click();
    EXPECT_EQ(msg.last().title, "EINGABE-FEHLER");
    EXPECT_FALSE(dlg->isVisible());
    // The refused 1 and 0 are already replaced by the range in force, so reopening the tab does
    // not bring the bad entry back.
    EXPECT_EQ(dlg->Tabcoord[1].text(), "0");
    EXPECT_EQ(dlg->Tabcoord[2].text(), "50");

    dlg->mnuDesignMore_Click();
    setRangeBoxes(dlg->Tabcoord, " 0", " 100", " 0", " 10");
    dlg->cmdTabCoord_OK->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(chart().axisMax(ChartAxis::X), 100);
    EXPECT_EQ(ws.Graf.xmaxManu, 50) << "the tab does not touch the manual range (set at loading)";
}

// --- scaling, origin, numbers, log ------------------------------------------------------------------

TEST_F(DesignDialogTest, AutomaticScalingShowsTheChartsStepsManualTakesTheBoxes) {
    dlg->mnuDesignMore_Click();
    dlg->tabDesignCurrent = 6;
    QLineEdit* boxes[] = {dlg->txtXGridValue, dlg->txtYGridValue, dlg->txtXTickValue,
                          dlg->txtYTickValue, dlg->txtXZiffValue, dlg->txtYZiffValue};
    // Option 0 is automatic and option 1 manual. With automatic scaling the boxes are locked and
    // serve as a display.
    dlg->optScalingButton[0]->click();
    for (QLineEdit* b : boxes) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(dlg->txtXGridValue->text(), "10");
    EXPECT_EQ(dlg->txtYTickValue->text(), "0.2");
    // gridStep is the stored setting, where 0 means that the chart chooses. The 10 in the box is
    // the step in effect, which currentGridStep returns. Writing the displayed value back would
    // quietly turn automatic scaling into a fixed one.
    EXPECT_EQ(chart().gridStep(ChartAxis::X), 0) << "the chart stays automatic";

    dlg->optScalingButton[1]->click();
    for (QLineEdit* b : boxes) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    retype(dlg->txtXGridValue, "0,25");
    // Unlike the coordinate boxes, this one keeps the comma as typed; it is read as a decimal
    // point when the value is taken.
    EXPECT_EQ(dlg->txtXGridValue->text(), "0,25");
    EXPECT_EQ(chart().gridStep(ChartAxis::X), 0.25);
    // 50 / 0.25 is 200 intervals, and with the lines at both ends that makes 201.
    EXPECT_EQ(chart().gridLines(ChartAxis::X).size(), 201u);
    retype(dlg->txtXZiffValue, "25");
    EXPECT_EQ(chart().currentNumberStep(ChartAxis::X), 25);
    // The number spacing of 25 was set before the ticks, so this shows that a later tick change
    // does not lose it.
    retype(dlg->txtXTickValue, "5");
    EXPECT_EQ(chart().currentTickStep(ChartAxis::X), 5);
    EXPECT_EQ(chart().currentNumberStep(ChartAxis::X), 25) << "a tick change writes the number spacing again";

    // Emptied, negative or absurdly fine spacings: the chart chooses and never hangs.
    for (const char* bad : {"", "-3", "1E-30", "x"}) {
        // The text is typed key by key, so "1E-30" also passes through "1", "1E" and "1E-" on the
        // way. For the final text of each case the chart falls back to its own step, 10 for 0 to
        // 50.
        retype(dlg->txtXGridValue, bad);
        EXPECT_EQ(chart().currentGridStep(ChartAxis::X), 10) << bad;
        chart().replotNow();
        // grab paints the window at once, so a spacing that produced an endless number of lines
        // would show up here.
        EXPECT_FALSE(w->grab().isNull());
    }

    // The range apply makes the spacing automatic again; the options keep their selection.
    w->mnuCoord_Click();
    setRangeBoxes(dlg->coord, " 0", " 5", " 0", " 1");
    dlg->cmdCoord_OK->click();
    EXPECT_EQ(dlg->txtXGridValue->text(), "1");
    EXPECT_FALSE(dlg->txtXGridValue->isEnabled());
    // The option still says manual while the boxes are locked and the spacing is automatic.
    // Whether the boxes are enabled can therefore not be worked out from optScaling.
    EXPECT_EQ(int(dlg->optScaling), 1);
}

// A logarithm needs limits above zero. The check is made from both directions: when an axis is
// switched to logarithmic, and when a new range is applied to an axis that already is.
TEST_F(DesignDialogTest, LogButtonsToggleEachAxisAndRefuseARangeReachingZero) {
    dlg->mnuDesignMore_Click();
    dlg->tabDesignCurrent = 10;
    dlg->cmdXLog->click();
    ASSERT_EQ(msg.shown.size(), 1u) << "x(min) is 0";
    EXPECT_NE(msg.last().text.find("logarithmische Achse"), std::string::npos);
    EXPECT_FALSE(chart().logarithmic(ChartAxis::X));

    // The positive range comes first, because the starting y(min) of 0 would not suit a
    // logarithmic axis. Both calls go straight to the chart, past the dialog.
    chart().setAxisRange(ChartAxis::Y, 0.01, 100);
    chart().setLogarithmic(ChartAxis::Y, true);
    dlg->optScalingButton[1]->click();
    dlg->cmdYLog->click();
    // Only Y was made logarithmic beforehand. After the one click Y is linear and Y2 logarithmic,
    // so the button does not bring the two axes into a common state.
    EXPECT_FALSE(chart().logarithmic(ChartAxis::Y));
    EXPECT_TRUE(chart().logarithmic(ChartAxis::Y2));
    EXPECT_FALSE(dlg->txtYGridValue->isEnabled()) << "automatic again after the switch";
    EXPECT_EQ(int(dlg->optScaling), 1);

    chart().setAxisRange(ChartAxis::X, 0.1, 1000);
    dlg->cmdXLog->click();
    EXPECT_TRUE(chart().logarithmic(ChartAxis::X));
    EXPECT_EQ(dlg->txtXGridValue->text(), "1") << "one decade";
    // With a log x axis a range reaching 0 is refused as well.
    w->mnuCoord_Click();
    // 0 to 10 is in the right order and would be accepted on a linear axis; the logarithmic x axis
    // alone makes it invalid. The chart keeps its lower limit of 0.1.
    setRangeBoxes(dlg->coord, " 0", " 10", " 0", " 1");
    dlg->cmdCoord_OK->click();
    EXPECT_NE(msg.last().text.find("logarithmische Achse"), std::string::npos);
    EXPECT_EQ(chart().axisMin(ChartAxis::X), 0.1);
}

// The first pair of options chooses between the standard origin and an individual one. The
// individual choice just opens a frame with separate buttons for x and y; the axes move when one
// of those is clicked.
TEST_F(DesignDialogTest, OriginAndNumberOptionsPlaceTheAxes) {
    dlg->mnuDesignMore_Click();
    dlg->tabDesignCurrent = 7;
    EXPECT_FALSE(dlg->fraOrigin->isVisible());
    EXPECT_EQ(dlg->txtXOrigin->text(), "0") << "filled by the chart window's load";
    dlg->optStandardOrigin[1]->click();
    EXPECT_TRUE(dlg->fraOrigin->isVisible());
    EXPECT_EQ(chart().origin(ChartAxis::X), plat::Origin::AtMinimum);
    dlg->optXOrigin[1]->click();
    EXPECT_EQ(chart().origin(ChartAxis::X), plat::Origin::AtZero);
    dlg->optYOrigin[2]->click();
    EXPECT_EQ(chart().origin(ChartAxis::Y), plat::Origin::AtMaximum);
    // The value goes into the box before the button is clicked, as the click takes over what the
    // box holds. " .5" is read as 0.5.
    dlg->txtYOrigin->setText(" .5");
    dlg->optYOrigin[3]->click();
    EXPECT_EQ(chart().origin(ChartAxis::Y), plat::Origin::AtValue);
    EXPECT_EQ(chart().originValue(ChartAxis::Y), 0.5);
    // Going back to the standard origin resets both axes to the minimum, whatever the individual
    // buttons had set.
    dlg->optStandardOrigin[0]->click();
    EXPECT_EQ(chart().origin(ChartAxis::X), plat::Origin::AtMinimum);
    EXPECT_EQ(chart().origin(ChartAxis::Y), plat::Origin::AtMinimum);

    // The buttons are not in the order of the chart's codes: button 0 stands for 2, button 1 for 1
    // and button 2 for 3. The loop ends with button 0, so that one is clicked after another has
    // been selected.
    const int codes[] = {2, 1, 3};
    for (int i : {1, 2, 0}) {
        dlg->optXZiffern[std::size_t(i)]->click();
        dlg->optYZiffern[std::size_t(i)]->click();
        EXPECT_EQ(chart().numberPlacement(ChartAxis::X), codes[i]);
        EXPECT_EQ(chart().numberPlacement(ChartAxis::Y), codes[i]);
    }
}

// --- single points ---------------------------------------------------------------------------------------

TEST_F(DesignDialogTest, DeletingMeasuredPointsRenumbersAndTheLastTakesTheSet) {
    plat::Chart2D& ch = chart();
    // The first argument is the group: 2 holds measured point sets and 1 holds curves. Point 3 of
    // this set is (2, -0.25).
    ch.setData(2, 2, {1, 1.5, 2, 3, 4}, {0.1, 0.2, -0.25, 0.4, 0.5});
    w->mnuSubDelPoints[2]->setEnabled(true);

    // One answer is queued for the first question. The second finds the queue empty and is
    // answered with Yes.
    msg.answers.push_back(plat::AnsNo);
    dlg->DeleteSingleMeasuringPoint(2, 3);
    EXPECT_EQ(ch.pointCount(2, 2), 5);
    EXPECT_EQ(dlg->lblNumPoints[2], "5");
    EXPECT_EQ(msg.last().title, "Löschen eines einzelnen Messpunktes");
    // Numbers in messages carry a blank in place of a plus sign and no zero before the point,
    // hence "x = 2" but "y =-.25".
    EXPECT_NE(msg.last().text.find("mit den Koordinaten x = 2,  y =-.25 "), std::string::npos);
    EXPECT_EQ(msg.last().style, plat::YesNo | plat::Question);

    dlg->DeleteSingleMeasuringPoint(2, 3); // Yes
    ASSERT_EQ(ch.pointCount(2, 2), 4);
    // The points after the deleted one move down: the former point 4 with x = 3 is now point 3.
    EXPECT_EQ(ch.x(2, 2, 3), 3);
    // 0.2 has no exact binary form, and after the trip through single precision the value is about
    // 0.200000003. Comparing with plain 0.2 would fail.
    EXPECT_EQ(ch.y(2, 2, 2), double(0.2f)) << "points are written back as Singles";
    EXPECT_EQ(dlg->lblNumPoints[2], "4");

    dlg->DeleteSingleMeasuringPoint(2, -1);
    EXPECT_EQ(msg.shown.size(), 2u) << "no point found: nothing asked";

    // A set with a single point: deleting that point deletes the set, so its menu entry goes grey
    // and the dialog closes. The dialog is opened first so that the closing can be seen.
    ch.setData(2, 5, {1.5}, {-0.25});
    w->mnuSubDelPoints[5]->setEnabled(true);
    dlg->mnuDesignMore_Click();
    dlg->DeleteSingleMeasuringPoint(5, 1);
    // The line break in the search text pins the singular, since a plural ending after "Messpunkt"
    // would not match.
    EXPECT_NE(msg.last().text.find("enthält 1 Einzel-Messpunkt\r\n"), std::string::npos);
    EXPECT_NE(msg.last().text.find("x = 1.5,  y =-.25 "), std::string::npos);
    EXPECT_EQ(ch.pointCount(2, 5), 0);
    EXPECT_EQ(dlg->lblNumPoints[5], "0");
    EXPECT_FALSE(w->mnuSubDelPoints[5]->isEnabled()) << "the set is deleted";
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(DesignDialogTest, DeletingACurvePointKeepsTheZValuesInStep) {
    plat::Chart2D& ch = chart();
    ch.setData(1, 3, {1, 1.5, 2}, {0.5, -0.25, 0.75});
    auto& z = ws.ZWerte[3];
    // z[n][0] belongs to point n of the curve. When point 2 goes, the value of point 3 has to move
    // to place 2, or each later point would carry its neighbour's Z. z[0][1] is no point value and
    // must not move.
    z[1][0] = 10, z[2][0] = 20, z[3][0] = 30;
    z[0][1] = 7; // the kind of Z of the curve
    plat::ChartLabel l = ch.label(3);
    // The label is hidden beforehand so that the check at the end proves that deleting a point
    // shows it again.
    l.shown = false;
    ch.setLabel(3, l);

    dlg->DeleteCurvePoint(3, 2);
    EXPECT_EQ(msg.last().title, "Löschen eines Kurvenpunktes");
    EXPECT_NE(msg.last().text.find("Punkt x = 1.5,  y =-.25\r\nwirklich löschen?"), std::string::npos);
    ASSERT_EQ(ch.pointCount(1, 3), 2);
    EXPECT_EQ(ch.x(1, 3, 2), 2);
    EXPECT_EQ(z[2][0], 30);
    EXPECT_EQ(z[3][0], 30) << "the old last point's entry stays";
    EXPECT_EQ(z[0][1], 7);
    EXPECT_TRUE(ch.label(3).shown);

    // Marker series above 24 are not curves: nothing is offered.
    ch.setData(1, 26, {5, 5}, {0, 1});
    const std::size_t asked = msg.shown.size();
    dlg->DeleteCurvePoint(26, 1);
    EXPECT_EQ(msg.shown.size(), asked);
    EXPECT_EQ(ch.pointCount(1, 26), 2);
}

// --- chart files, pictures, printing ------------------------------------------------------------------------

TEST_F(DesignDialogTest, AChartFileBringsBackCurvesPointsTextsAndRange) {
    plat::Chart2D& ch = chart();
    ch.setData(1, 4, {0, 10, 20}, {0.1, 0.5, 0.9});
    ch.setSeriesLabel(1, 4, "K.4  c(A)");
    ch.setData(2, 3, {5, 15}, {0.3, 0.6});
    plat::ChartText h = ch.header();
    h.text = "Versuch 7";
    ch.setHeader(h);
    w->mnuCoord_Click();
    setRangeBoxes(dlg->coord, " 0", " 40", " 0", " 2");
    dlg->cmdCoord_OK->click();

    // The same path is used for saving and for loading later, and each dialog takes its own answer
    // from the queue.
    answerFile(path("versuch.oc2"));
    w->mnuSaveOC2_Click();
    ASSERT_TRUE(QFile::exists(path("versuch.oc2")));
    EXPECT_EQ(files.asked.back().title, "Speichern dieser Diagrammgestaltung");
    EXPECT_EQ(ws.OC2Dir.back(), '/');

    // "Alles" deletes, the header and range change too; then the file comes back.
    ws.KurveFrei[4] = vel::kFalse;
    // The curve was put straight into the chart, so the workspace's record is filled in by hand:
    // slot 4 is marked as not free and one curve is counted. "Alles" then has something to undo,
    // and loading has to restore both.
    ws.AnzKurven = 1;
    w->mnuDelAll->trigger();
    ASSERT_EQ(ch.pointCount(1, 4), 0);
    ASSERT_EQ(ch.pointCount(2, 3), 0);
    h.text = "";
    ch.setHeader(h);
    ch.setAxisRange(ChartAxis::X, 0, 1);
    ws.OC2Dir = "elsewhere/";
    answerFile(path("versuch.oc2"));
    w->mnuLoadOC2_Click();
    // The click returns before the file has been read, so the test has to wait here before it
    // looks at the chart.
    testing_support::awaitChartFile(*w);
    EXPECT_EQ(files.asked.back().title, "Laden einer abgespeicherten Diagrammvorlage");
    EXPECT_TRUE(msg.shown.empty());
    EXPECT_EQ(ch.pointCount(1, 4), 3);
    EXPECT_EQ(ch.seriesLabel(1, 4), "K.4  c(A)");
    EXPECT_EQ(ch.pointCount(2, 3), 2);
    EXPECT_EQ(ch.header().text, "Versuch 7");
    EXPECT_EQ(ch.axisMax(ChartAxis::X), 40);
    EXPECT_EQ(ws.Graf.xmax, 40);
    // Loading also writes the range back to the workspace, so the dialog and later range changes
    // start from the loaded limits.
    EXPECT_EQ(ws.Graf.ymax, 2);
    EXPECT_EQ(ws.AnzKurven, 1);
    EXPECT_FALSE(ws.KurveFrei[4]);
    EXPECT_TRUE(ws.KurveFrei[1]);
    EXPECT_EQ(ws.AktPunktsatz, 3);
    // Tabs count from 0 and sets from 1, so set 3 sits on tab 2, while the menu entries below are
    // indexed by the set number.
    EXPECT_TRUE(dlg->tabPunkte[2].visible);
    EXPECT_TRUE(w->mnuSubDelPoints[3]->isEnabled());
    EXPECT_FALSE(dlg->isVisible());
    // The folder of the chosen file replaces "elsewhere/", again with the closing slash.
    EXPECT_EQ(QString::fromStdString(ws.OC2Dir), dir.path() + "/");
    EXPECT_EQ(dlg->txtXGridValue->text(), "10");
}

// An imported chart shows on every page before the user touches one, and the
// next click works from what is shown.
TEST_F(DesignDialogTest, AnImportedChartShowsOnEveryPage) {
    plat::Chart2D& ch = chart();
    dlg->setTxtLegend(1, "K.1  "); // what the dialog held for the chart before
    ch.setData(1, 1, {0, 10, 20}, {0.1, 0.5, 0.9});
    ch.setSeriesLabel(1, 1, "Edukt A");
    plat::SeriesStyle curve = ch.style(1, 1);
    curve.lineWidth = 3;
    curve.pattern = plat::LinePattern::Dotted;
    ch.setStyle(1, 1, curve);
    plat::ChartLabel label = ch.label(1);
    label.text = "A";
    label.shown = false;
    label.framed = true;
    label.textColor = Qt::blue;
    ch.setLabel(1, label);
    ch.setData(2, 2, {5, 15}, {0.3, 0.6});
    ch.setSeriesLabel(2, 2, "P.2  Messung P");
    plat::SeriesStyle points = ch.style(2, 2);
    points.shape = plat::SymbolShape::Star;
    points.symbolSize = 9;
    points.symbolColor = Qt::red;
    ch.setStyle(2, 2, points);
    ch.setPlotFramed(false);
    // The order is left, top, right, bottom: the left bar later shows 60, the top one 40 and the
    // bottom one 50.
    ch.setPlotMargins(QMargins(60, 40, 20, 50));
    plat::LegendStyle legend = ch.legend();
    legend.framed = false;
    legend.vertical = false;
    legend.transparent = true;
    legend.background = QColor(255, 255, 200);
    ch.setLegend(legend);
    // Solid lines for x and hidden ones for y have to come back as two separate choices on the
    // dialog: which grid is shown, and with which line.
    ch.setGridPattern(ChartAxis::X, plat::LinePattern::Solid);
    ch.setGridPattern(ChartAxis::Y, plat::LinePattern::None);
    ch.setGridShown(ChartAxis::Y, false);
    ch.setNumberPlacement(ChartAxis::X, plat::NumbersAtAxis);
    ch.setOrigin(ChartAxis::Y, plat::Origin::AtZero);
    ch.setAxisTitleVertical(ChartAxis::Y, false);
    w->mnuCoord_Click();
    setRangeBoxes(dlg->coord, " 0", " 40", " 0", " 2");
    dlg->cmdCoord_OK->click();
    answerFile(path("vorlage.oc2"));
    w->mnuSaveOC2_Click();
    // Moves the axis away after saving, so the 40 expected in the range boxes can come only from
    // the file.
    ch.setAxisRange(ChartAxis::X, 0, 25);

    answerFile(path("vorlage.oc2"));
    w->mnuLoadOC2_Click();
    testing_support::awaitChartFile(*w);
    ASSERT_TRUE(msg.shown.empty());
    // Page 1.
    EXPECT_FALSE(dlg->chkDiaFrame->isChecked());
    EXPECT_FALSE(dlg->chkAutoRand->isChecked());
    EXPECT_TRUE(dlg->frRandBreite->isEnabled());
    EXPECT_EQ(dlg->scrHL->value(), 60);
    EXPECT_EQ(dlg->scrHO->value(), 40);
    EXPECT_EQ(dlg->scrHU->value(), 50);
    EXPECT_FALSE(dlg->chkLegFrame->isChecked());
    EXPECT_TRUE(dlg->optLegOrient[0]->isChecked()) << "horizontal";
    EXPECT_TRUE(dlg->chkLegTransparent->isChecked());
    EXPECT_EQ(dlg->swatch(dlg->cmdLegBColor), QColor(255, 255, 200));
    EXPECT_TRUE(dlg->opt1Gitter[2]->isChecked()) << "nur x-Gitter";
    EXPECT_TRUE(dlg->opt2Gitter[1]->isChecked()) << "volle Linie";
    EXPECT_TRUE(dlg->optXZiffern[1]->isChecked()) << "an der Achse";
    EXPECT_TRUE(dlg->optStandardOrigin[1]->isChecked());
    EXPECT_TRUE(dlg->optYOrigin[1]->isChecked()) << "bei Y = 0";
    EXPECT_TRUE(dlg->chkLabelFrame->isChecked());
    EXPECT_EQ(dlg->swatch(dlg->cmdLabelFColor), QColor(Qt::blue));
    EXPECT_EQ(dlg->Tabcoord[2].text(), dlg->coord[2].text());
    EXPECT_EQ(dlg->Tabcoord[2].text(), "40");
    EXPECT_TRUE(dlg->optOrientYAxText[0]->isChecked());
    // Pages 2 and 3 hold the loaded curve and set.
    EXPECT_EQ(dlg->txtLegend[1], "Edukt A");
    EXPECT_EQ(dlg->Label39[1], "3");
    // The series label in the chart is "P.2  Messung P". The box leaves out the set's prefix, and
    // typing puts it back in front.
    EXPECT_EQ(dlg->txtLegPoints[2], "Messung P");
    // Opening the page copies the entry of the current tab into the visible controls, whose names
    // end in Box or are shared by the tabs. The checks above read the stored entries, those below
    // the controls.
    dlg->mnuKurvenDesign_Click();
    EXPECT_EQ(dlg->txtLegendBox->text(), "Edukt A");
    EXPECT_EQ(dlg->Label39Box->text(), "3");
    EXPECT_EQ(dlg->UpDown1_KBreite->value(), 3);
    EXPECT_EQ(dlg->cmbKStilBox->currentIndex(), 2) << "Kurve punktiert";
    EXPECT_EQ(dlg->txtLabelBox->text(), "A");
    EXPECT_FALSE(dlg->chkEinzelLabelBox->isChecked());
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) dlg->grab().save(QString(out) + "/design_imported_curve.png");
    // One step up from the loaded 3 has to give 4. A spin box still holding an older value would
    // write something else into the curve.
    dlg->UpDown1_KBreite->stepBy(1);
    EXPECT_EQ(ch.style(1, 1).lineWidth, 4);
    dlg->mnuPunktDesign_Click();
    ASSERT_EQ(dlg->tabPunkteBar->currentIndex(), 1);
    EXPECT_EQ(dlg->txtLegPointsBox->text(), "Messung P");
    EXPECT_EQ(dlg->cmbPunktStilBox->currentText(), "Stern");
    EXPECT_EQ(dlg->Label56Box->text(), "9");
    EXPECT_EQ(dlg->lblNumPointsBox->text(), "2");
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) dlg->grab().save(QString(out) + "/design_imported_points.png");
    // Moves the cursor behind the text so that the typed "x" is appended.
    dlg->txtLegPointsBox->end(false);
    type(dlg->txtLegPointsBox, "x");
    EXPECT_EQ(ch.seriesLabel(2, 2), "P.2  Messung Px");
    // The next clicks on page 1 start from the loaded chart too.
    dlg->opt2Gitter[0]->click();
    EXPECT_EQ(ch.gridPattern(ChartAxis::X), plat::LinePattern::Dotted);
    EXPECT_FALSE(ch.gridShown(ChartAxis::Y)) << "still only the x grid";
    // The click switches transparency off. The colour the legend then gets must be the loaded one
    // and not a default.
    dlg->chkLegTransparent->click();
    EXPECT_EQ(ch.legend().background, QColor(255, 255, 200));
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) {
        dlg->mnuDesignMore_Click();
        for (int tab : {0, 3, 4}) {
            dlg->tabDesignCurrent = tab;
            dlg->grab().save(QString(out) + QString("/design_imported_tab%1.png").arg(tab));
        }
    }
    // Margins of -1 mean automatic, so this one click discards the loaded widths.
    dlg->chkAutoRand->click();
    EXPECT_EQ(ch.plotMargins(), QMargins(-1, -1, -1, -1));
}

// After each failure the old state has to remain: the curve in the chart, the bytes of the
// existing file, and repainting switched on. Cancelling is not a failure and shows no message.
TEST_F(DesignDialogTest, ChartFileFailuresAreToldAndChangeNothing) {
    chart().setData(1, 1, {1, 2}, {1, 2});
    QFile old(path("alt.oc2"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kein Diagramm\r\n");
    old.close();

    answerFile(path("alt.oc2"));
    w->mnuLoadOC2_Click();
    testing_support::awaitChartFile(*w);
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.last().style & 0x70, plat::Critical);
    EXPECT_NE(msg.last().text.find("alt.oc2"), std::string::npos);
    EXPECT_EQ(chart().pointCount(1, 1), 2);
    EXPECT_TRUE(chart().repaintOn()) << "repainting resumes on a failure";

    // alt.oc2 is an ordinary file, so nothing can be created beneath it. The write therefore fails
    // whatever rights the test runs with.
    answerFile(path("alt.oc2/neu.oc2"));
    w->mnuSaveOC2_Click();
    ASSERT_EQ(msg.shown.size(), 2u);
    EXPECT_NE(msg.last().text.find("neu.oc2"), std::string::npos);
    EXPECT_NE(msg.last().text.find(": "), std::string::npos) << "with the system's reason";
    QFile again(path("alt.oc2"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), "kein Diagramm\r\n");

    // Cancel adds no message, so the count stays at the two failures above.
    files.answers.push_back(std::nullopt); // cancel
    w->mnuSaveOC2_Click();
    EXPECT_EQ(msg.shown.size(), 2u);
    EXPECT_TRUE(chart().repaintOn());
}

TEST_F(DesignDialogTest, EveryOfferedPictureFormatIsWrittenAsShown) {
    chart().setData(1, 1, {0, 50}, {0, 1});
    // The argument picks the target: 1 is the clipboard, 2 a file and 3 the printer. All three use
    // page 5 with a different title and different frames.
    w->mnuBild_Click(2);
    ASSERT_EQ(dlg->shownPage(), 5);
    EXPECT_EQ(dlg->fraPrintIt->title(), "Bildfile schreiben");
    EXPECT_FALSE(dlg->frPrintScaling->isVisible());
    ASSERT_EQ(dlg->cmbGraphFormat->count(), 4);
    EXPECT_EQ(dlg->cmbGraphFormat->currentText(), "Vektor-Grafik (.SVG)");

    // Pictures are written in device pixels, so the logical size is multiplied by the screen's
    // scale factor: 600 by 400 at a factor of 2 gives 1200 by 800.
    const QSize size = chart().size() * chart().devicePixelRatio();
    for (int i = 0; i < 4; ++i) {
        // Takes the extension out of the list entry: "Vektor-Grafik (.SVG)" gives ".SVG)" after
        // the bracket and ".SVG" without its last character.
        const QString name = QString("bild%1%2").arg(i).arg(dlg->cmbGraphFormat->itemText(i).section('(', 1).chopped(1));
        w->mnuBild_Click(2);
        dlg->cmbGraphFormat->setCurrentIndex(i);
        // setCurrentIndex does not count as a choice by the user, so the handler is called by hand
        // to make the selection take effect.
        dlg->cmbGraphFormat_Click();
        answerFile(path(name));
        dlg->cmdPrint->click();
        testing_support::awaitPicture(*w);
        // The default extension is the last four characters with the dot, in upper case, and it
        // follows the format chosen in the list.
        EXPECT_EQ(files.asked.back().defaultExt, name.right(4).toUpper().toStdString());
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = f.readAll();
        if (name.endsWith(".BMP") || name.endsWith(".PNG")) {
            EXPECT_TRUE(bytes.startsWith(name.endsWith(".BMP") ? "BM" : "\x89PNG"));
            EXPECT_EQ(QImage(path(name)).size(), size) << name.toStdString();
        } else if (name.endsWith(".SVG")) {
            EXPECT_TRUE(bytes.startsWith("<?xml")) << name.toStdString();
            EXPECT_TRUE(bytes.contains("<svg"));
        } else {
            EXPECT_TRUE(bytes.startsWith("%PDF-"));
        }
    }
    EXPECT_TRUE(msg.shown.empty());

    // The next "Ausführen" writes what the list shows, again.
    answerFile(path("noch.pdf"));
    // Neither the page nor the list has been touched since the last round of the loop, so the
    // format chosen there still applies.
    dlg->cmdPrint->click();
    testing_support::awaitPicture(*w);
    QFile again(path("noch.pdf"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_TRUE(again.read(5) == "%PDF-");

    // A picture that cannot be written is told, with the file's name.
    w->mnuBild_Click(2);
    // The folder "fehlt" does not exist, so the file cannot be created. The message arrives once
    // the writing has been tried, hence the wait before counting.
    answerFile(path("fehlt/bild.svg"));
    dlg->cmdPrint->click();
    testing_support::awaitPicture(*w);
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_NE(msg.last().text.find("bild.svg"), std::string::npos);
}

TEST_F(DesignDialogTest, ABlackSheetAsksFirstAndTheClipboardGetsThePicture) {
    chart().setPlotBackground(Qt::black);
    // Cancel goes to the first question, and the dialog then does not open at all. The second call
    // finds the queue empty and gets OK.
    msg.answers.push_back(plat::AnsCancel);
    w->mnuBild_Click(1);
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.last().text, "Sie haben ein schwarzes Zeichenblatt gewählt.\n\r\n\rWollen Sie das wirklich so drucken?");
    EXPECT_EQ(msg.last().title, "WARNUNG");
    EXPECT_FALSE(dlg->isVisible());

    w->mnuBild_Click(1); // OK
    ASSERT_EQ(dlg->shownPage(), 5);
    EXPECT_EQ(dlg->fraPrintIt->title(), "zur Zwischenablage");
    EXPECT_EQ(dlg->cmbGraphFormat->currentText(), "Vektor-Grafik");
    EXPECT_EQ(ws.BildFormat, 3);
    // Entry 0 is chosen in place of the vector format because the check below looks for a bitmap
    // on the clipboard.
    dlg->cmbGraphFormat->setCurrentIndex(0);
    dlg->cmbGraphFormat_Click();
    // Emptied first, so that an image found afterwards must come from this click.
    QApplication::clipboard()->clear();
    dlg->cmdPrint->click();
    testing_support::awaitPicture(*w);
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
}

TEST_F(DesignDialogTest, CurveTabCopiesItsPointsAsText) {
    chart().setData(1, 12, {0.5, 2}, {1.25, -3});
    dlg->tabKurven[11].caption = "K.12";
    dlg->tabKurvenCurrent = 11;
    dlg->cmdClipboard_Click();
    // The copied numbers use the system's decimal sign, so 0.5 becomes "0,5" on a German system
    // and "0.5" on an English one. Whole numbers such as -3 have none. Each point is one line: x,
    // a tab, y and CR LF.
    const QString sep = QLocale::system().decimalPoint() == "," ? "," : ".";
    EXPECT_EQ(QApplication::clipboard()->text(), "0" + sep + "5\t1" + sep + "25\r\n2\t-3\r\n");
}

// Printing to a PDF printer: the chart's place on the page follows the boxes.
TEST_F(DesignDialogTest, PrintingPutsTheChartWhereTheBoxesSay) {
    chart().setData(1, 1, {0, 50}, {0, 1});
    const QString pdf = path("druck.pdf");
    double dpi = 0;
    // Takes the place of the printer selection; returning true means that a printer was chosen.
    // The lambda refers to the local variables pdf and dpi, so they have to live until the
    // printing is done.
    ctx.choosePrinter = [&](QPrinter& p) {
        dpi = p.resolution();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        p.setPageSize(QPageSize(QPageSize::A4));
        return true;
    };
    w->mnuBild_Click(3);
    ASSERT_EQ(dlg->shownPage(), 5);
    EXPECT_EQ(dlg->fraPrintIt->title(), "Drucken");
    EXPECT_TRUE(dlg->frPrintScaling->isVisible());
    EXPECT_FALSE(dlg->frGraphFormat->isVisible());
    EXPECT_EQ(dlg->txtTop_in_cm->text(), " 3");
    EXPECT_EQ(dlg->txtLeft_in_cm->text(), " 3.5");
    EXPECT_EQ(dlg->txtHeight_in_cm->text(), " 10");
    EXPECT_EQ(dlg->txtWidth_in_cm->text(), " 15");
    // A decimal comma typed into a centimetre box arrives as a point.
    retype(dlg->txtWidth_in_cm, "15,0");
    EXPECT_EQ(dlg->txtWidth_in_cm->text(), "15.0");
    dlg->cmdPrint->click();
    testing_support::awaitPicture(*w);
    EXPECT_TRUE(msg.shown.empty());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_TRUE(bytes.startsWith("%PDF-"));
    // 210 mm is 595.28 points of 1/72 inch. The search text stops after 595 so that decimals and
    // the height do not matter.
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 595")) << "one A4 page";
    // 3.5 - 0.5 cm from the left and 3 - 0.5 cm from the top of the printable
    // area, 15 x 10 cm: the chart fills the given size.
    const QRectF placed = imagePlacementInPdf(bytes);
    ASSERT_FALSE(placed.isEmpty());
    // Converts device pixels to centimetres: at 1200 dpi it is about 472.4, so a left edge at 1417
    // pixels lies 3.0 cm in. The tolerance of 0.01 cm leaves room for rounding to whole pixels.
    const double perCm = dpi / 2.54;
    EXPECT_NEAR(placed.left() / perCm, 3.0, 0.01);
    EXPECT_NEAR(placed.top() / perCm, 2.5, 0.01);
    EXPECT_NEAR(placed.width() / perCm, 15.0, 0.01);
    EXPECT_NEAR(placed.height() / perCm, 10.0, 0.01);

    EXPECT_EQ(dlg->DruckModus, 0) << "no scaling option chosen yet";

    // With a given height the width is no free choice, so its box is locked; the next option does
    // the reverse.
    dlg->optSM[3]->click();
    EXPECT_EQ(dlg->DruckModus, plat::PrintGivenHeight);
    EXPECT_TRUE(dlg->txtHeight_in_cm->isEnabled());
    EXPECT_FALSE(dlg->txtWidth_in_cm->isEnabled());
    dlg->optSM[4]->click();
    EXPECT_EQ(dlg->DruckModus, plat::PrintGivenWidth);
    EXPECT_FALSE(dlg->txtHeight_in_cm->isEnabled());
}

// Look at it: the dialog on the range page and on the scaling page beside a chart.
TEST_F(DesignDialogTest, ScreenshotsOfTheRangeAndScalingPages) {
    chart().setData(1, 1, {0, 10, 20, 30, 40, 50}, {0.9, 0.6, 0.4, 0.25, 0.15, 0.1});
    w->parentWidget()->setGeometry(0, 0, 700, 500);
    // Without the environment variable the pictures go into the temporary folder and disappear
    // with it.
    const QString out = qEnvironmentVariableIsSet("VELORAN_GRAB_DIR") ? qEnvironmentVariable("VELORAN_GRAB_DIR") : dir.path();
    auto shot = [&](const QString& name) {
        // Pending layout and paint events have to run first, or the picture would show the dialog
        // as it was before the last click.
        QApplication::processEvents();
        EXPECT_TRUE(testing_support::saveSideBySide(w->parentWidget(), dlg, out + "/" + name));
        testing_support::expectControlsWhole(dlg, name.toStdString());
    };
    w->mnuCoord_Click();
    shot("design_range_page.png");
    dlg->mnuDesignMore_Click();
    dlg->tabDesignCurrent = 5;
    shot("design_range_tab.png");
    dlg->tabDesignCurrent = 6;
    dlg->optScalingButton[1]->click();
    shot("design_scaling_tab.png");
    retype(dlg->txtXGridValue, "2,5");
    dlg->tabDesignCurrent = 7;
    dlg->optStandardOrigin[1]->click();
    // Extends y below zero. With 0 to 1 the origin at Y = 0 would coincide with the minimum and
    // look no different from the standard one.
    chart().setAxisRange(ChartAxis::Y, -0.5, 1);
    dlg->optYOrigin[1]->click();
    dlg->optXOrigin[1]->click();
    dlg->optXZiffern[1]->click();
    shot("design_origin_tab.png");
    w->mnuBild_Click(3);
    shot("design_print_page.png");
    w->mnuBild_Click(2);
    shot("design_file_page.png");
}

} // namespace

// --- curve and point-set pages ------------------------------------------------------------------------

TEST_F(DesignDialogTest, CurvePageOffersUsedSlotsAndOpeningItChangesNothing) {
    plat::Chart2D& ch = chart();
    for (int n : {3, 5}) {
        ch.setData(1, n, {0, 1, 2}, {0.1, 0.2, 0.3});
        ws.KurveFrei[std::size_t(n)] = vel::kFalse;
    }
    plat::SeriesStyle solid = ch.style(1, 3);
    solid.pattern = plat::LinePattern::Solid;
    // A solid line with a symbol is the telling case: choosing "solid" in the list removes the
    // symbol, so if opening the page applied the list entry it displays, the box would be lost.
    solid.shape = plat::SymbolShape::Box;
    ch.setStyle(1, 3, solid);
    plat::SeriesStyle dash5 = ch.style(1, 5);
    // The list has no entry for this pattern and falls back to entry 0. Applying that entry would
    // erase the line, so displaying it must leave the style alone.
    dash5.pattern = plat::LinePattern::ShortDash; // a dash code of a chart file
    ch.setStyle(1, 5, dash5);

    dlg->mnuKurvenDesign_Click();
    EXPECT_EQ(dlg->shownPage(), 2);
    EXPECT_EQ(dlg->tabKurvenBar->tabText(2), "K. 3");
    EXPECT_EQ(dlg->tabKurvenBar->tabText(4), "K. 5");
    // Tab i belongs to curve i + 1, so curves 3 and 5 enable tabs 2 and 4.
    for (int i = 0; i < 24; ++i) EXPECT_EQ(dlg->tabKurvenBar->isTabEnabled(i), i == 2 || i == 4) << i;
    EXPECT_EQ(dlg->tabKurvenBar->currentIndex(), 2);
    EXPECT_EQ(dlg->cmbKStilBox->currentIndex(), 1);
    EXPECT_EQ(dlg->cmdKurvenFarbe[1], plat::colorOfRgb(ws.AktFarbe));
    EXPECT_EQ(ch.style(1, 3), solid) << "opening the page writes nothing";
    EXPECT_EQ(ch.style(1, 5), dash5);
    dlg->tabKurvenBar->setCurrentIndex(4);
    EXPECT_EQ(dlg->cmbKStilBox->currentIndex(), 0) << "dash code 5 reads as no line";
    EXPECT_EQ(ch.style(1, 5), dash5);
}

TEST_F(DesignDialogTest, CurveControlsStyleTheirCurveAndACancelledColourChangesNothing) {
    plat::Chart2D& ch = chart();
    // Three neighbouring curves are filled and only the middle one is edited, which shows at the
    // end that deleting it leaves the others whole.
    for (int n : {11, 12, 13}) {
        ch.setData(1, n, {0, 1, 2, 3}, {0.1, 0.2, 0.3, 0.4});
        ws.KurveFrei[std::size_t(n)] = vel::kFalse;
        w->mnuSubDelKurv[std::size_t(n)]->setEnabled(true);
    }
    ws.AnzKurven = 3;
    dlg->mnuKurvenDesign_Click();
    dlg->selectCurveTab(11);
    auto choose = [](QComboBox* c, int i) {
        c->setCurrentIndex(i);
        // Qt emits activated for a choice by the user and not for setCurrentIndex, so the signal
        // is sent by hand to make the page apply the entry.
        emit c->activated(i);
    };
    choose(dlg->cmbKStilBox, 0);
    EXPECT_EQ(ch.style(1, 12).pattern, plat::LinePattern::None);
    // Without a line the curve is drawn as dots of size 1 and so stays visible. Going back to a
    // solid line removes the dots again.
    EXPECT_EQ(ch.style(1, 12).shape, plat::SymbolShape::Dot);
    EXPECT_EQ(ch.style(1, 12).symbolSize, 1);
    choose(dlg->cmbKStilBox, 1);
    EXPECT_EQ(ch.style(1, 12).pattern, plat::LinePattern::Solid);
    EXPECT_EQ(ch.style(1, 12).shape, plat::SymbolShape::None);
    choose(dlg->cmbKStilBox, 3);
    dlg->mnuKurvenDesign_Click();
    dlg->selectCurveTab(11);
    EXPECT_EQ(dlg->cmbKStilBox->currentIndex(), 3) << "a dashed curve reads back as dashed";

    dlg->UpDown1_KBreite->setValue(3);
    EXPECT_EQ(ch.style(1, 12).lineWidth, 3);
    EXPECT_EQ(dlg->Label39[12], "3");

    retype(dlg->txtLegendBox, "neu");
    EXPECT_EQ(ch.seriesLabel(1, 12), "neu");
    dlg->txtLegendBox->selectAll();
    key(dlg->txtLegendBox, Qt::Key_Backspace);
    EXPECT_EQ(ch.seriesLabel(1, 12), "");

    const QColor before = ch.style(1, 12).lineColor;
    const int32_t aktBefore = ws.AktFarbe, kfBefore = ws.KurvenFarbe[12];
    // An invalid colour is what a cancelled colour dialog returns; it must reach neither the chart
    // nor the workspace.
    ctx.pickColor = [](QColor) { return QColor(); }; // cancelled
    dlg->cmdKurvenFarbeBox->click();
    EXPECT_EQ(ch.style(1, 12).lineColor, before);
    EXPECT_EQ(ws.KurvenFarbe[12], kfBefore);
    ctx.pickColor = [](QColor) { return QColor(0, 128, 0); };
    dlg->cmdKurvenFarbeBox->click();
    EXPECT_EQ(ch.style(1, 12).lineColor, QColor(0, 128, 0));
    EXPECT_EQ(ch.style(1, 12).symbolColor, QColor(0, 128, 0));
    // A colour picked for a used curve goes to three places: its line, its symbol and the
    // workspace's entry for the slot.
    EXPECT_EQ(ws.KurvenFarbe[12], vel::rgb(0, 128, 0));
    EXPECT_EQ(ws.AktFarbe, aktBefore) << "a used slot leaves the next curve's colour";
    EXPECT_EQ(dlg->cmdKurvenFarbe[1], QColor(0, 128, 0)) << "free slots show the colour picked";
    dlg->cmdKurvenFarbe_Click(1);
    EXPECT_EQ(ws.AktFarbe, vel::rgb(0, 128, 0)) << "a free slot sets the next curve's colour";

    // The label's position bar, once its range is set, reaches the last point.
    dlg->scrShiftLab->setValue(1);
    dlg->scrShiftLab->setValue(2);
    dlg->scrShiftLab->setValue(dlg->scrShiftLab->maximum());
    // The curve has four points counted from 1, so the end of the bar is point 4.
    EXPECT_EQ(ch.label(12).point, 4);

    dlg->cmdDelKurv->click();
    EXPECT_EQ(ch.pointCount(1, 12), 0);
    EXPECT_EQ(ch.pointCount(1, 11), 4);
    EXPECT_EQ(ch.pointCount(1, 13), 4);
}

// Point sets keep the fixed prefix "P.2  " in their label even when the box is emptied, whereas a
// curve's label becomes empty. The typed text is thus never the whole series label.
TEST_F(DesignDialogTest, PointSetPageStylesItsSetsFromTheirFirstLook) {
    plat::Chart2D& ch = chart();
    EXPECT_EQ(ch.style(2, 1).shape, plat::SymbolShape::Dot);
    EXPECT_EQ(ch.style(2, 12).shape, plat::SymbolShape::OpenInvertedTriangle);
    EXPECT_EQ(ch.style(2, 12).symbolSize, 7);
    ch.setData(2, 1, {1, 2}, {0.1, 0.2});
    ch.setData(2, 2, {1, 2}, {0.1, 0.2});
    plat::SeriesStyle red = ch.style(2, 1);
    red.symbolColor = Qt::red;
    ch.setStyle(2, 1, red);
    // The data was put straight into the chart, so the tabs of the two sets are made visible by
    // hand before the page opens.
    dlg->tabPunkte[0].visible = dlg->tabPunkte[1].visible = true;
    dlg->mnuPunktDesign_Click();
    EXPECT_EQ(dlg->cmdPunktFarbe[1], QColor(Qt::red));
    // Set 5 is empty, so its button shows the workspace's current colour, while set 1 shows the
    // red of its own symbols.
    EXPECT_EQ(dlg->cmdPunktFarbe[5], plat::colorOfRgb(ws.AktFarbe));
    dlg->selectPointTab(0);
    EXPECT_EQ(dlg->cmbPunktStilBox->currentText(), "Kreis voll");
    EXPECT_EQ(dlg->Label56Box->text(), "7");

    dlg->selectPointTab(1);
    retype(dlg->txtLegPointsBox, "x");
    EXPECT_EQ(ch.seriesLabel(2, 2), "P.2  x");
    dlg->txtLegPointsBox->selectAll();
    key(dlg->txtLegPointsBox, Qt::Key_Backspace);
    EXPECT_EQ(ch.seriesLabel(2, 2), "P.2  ");
    dlg->cmbPunktStilBox->setCurrentIndex(12);
    emit dlg->cmbPunktStilBox->activated(12);
    // Entry 12 hides the symbols but keeps the data: the set still has its two points afterwards.
    EXPECT_EQ(ch.style(2, 2).shape, plat::SymbolShape::None);
    EXPECT_EQ(ch.pointCount(2, 2), 2);
    dlg->UpDown1_PointSize->setValue(9);
    EXPECT_EQ(ch.style(2, 2).symbolSize, 9);

    const QColor before = ch.style(2, 2).symbolColor;
    ctx.pickColor = [](QColor) { return QColor(); };
    dlg->cmdPunktFarbeBox->click();
    EXPECT_EQ(ch.style(2, 2).symbolColor, before);
    ctx.pickColor = [](QColor) { return QColor(0, 0, 128); };
    dlg->cmdPunktFarbeBox->click();
    EXPECT_EQ(ch.style(2, 2).symbolColor, QColor(0, 0, 128));
    EXPECT_EQ(ws.PunktFarbe[2], vel::rgb(0, 0, 128));

    dlg->tabPunkte[3].visible = true; // a set the chart window offers, emptied since
    dlg->selectPointTab(3);
    dlg->cmdDelPointSet->click();
    EXPECT_EQ(ws.AktPunktsatz, 4) << "deleting an empty set still makes it the current one";
    EXPECT_FALSE(dlg->isVisible());
}
