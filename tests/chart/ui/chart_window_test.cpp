// The chart window: its own menu bar, default styles, places, lifecycle, and
// GrafZentrale over every diagram kind.
#include "chart/catalogue.h"
#include "chart/ui/frm_vgraph2d.h"
#include "chart/ui/grafik.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "platform/ui/mdi_menus.h"
#include "platform/twips.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_registry.h"
#include "shared/workspace.h"
#include "support/scripted_messages.h"
#include "support/ui/loop_until.h"
#include "support/ui/mdi_shell.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMainWindow>
#include <QPointer>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using plat::ChartAxis;

namespace {

using testing_support::MdiShell;

// Each test gets a fresh main window, workspace, message recorder and registry, tied together by
// ctx. A test sets inputs in ws or ctx first, then opens the chart through ShowChartWindow or
// GrafZentrale, and reads the results back from the window, ws and msg. Inputs set after opening
// come too late for what the window reads while loading.
class ChartWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These two menus stand for the main menu; the menu bar test expects exactly this list
        // back whenever the chart is not active.
        main.menuBar()->addMenu("&Datei");
        main.menuBar()->addMenu("&Hilfe");
        main.show();
        ws.setScreenPlaces(plat::pixelsToTwipsX(1280), plat::pixelsToTwipsY(1024));
        // Places are in twips. The explicit values follow setScreenPlaces, so the tests start from
        // known numbers, and sets A and B differ in every value so that a mix-up shows.
        ws.GraphLeftA = 0, ws.GraphTopA = 0, ws.GraphWidthA = 9000, ws.GraphHeightA = 6000;
        ws.GraphLeftB = 300, ws.GraphTopB = 150, ws.GraphWidthB = 7500, ws.GraphHeightB = 5250;
        ctx.screenWidthPx = 1280;
        ctx.screenHeightPx = 1024;
    }
    // Runs before the fixture's members are destroyed, so the chart closes while the workspace and
    // registry it writes to still exist.
    void TearDown() override { closeChart(); }

    // Gives null when no chart is registered; closeChart and the tests rely on that.
    frmVGraph2D* chart() { return registry.formAs<frmVGraph2D>(frmVGraph2D::kName); }
    void closeChart() {
        // The form sits inside an MDI sub window, so it is the parent that is closed. Without an
        // open chart this does nothing, which lets tests call it freely.
        if (frmVGraph2D* w = chart()) w->parentWidget()->close();
        QApplication::processEvents();
    }
    // Keeps ampersands and leading blanks, and lists hidden actions as well as visible ones.
    QStringList menuTexts() {
        QStringList out;
        for (QAction* a : main.menuBar()->actions()) out << a->text();
        return out;
    }
    // Converts stored twips to the pixels Qt reports. At 15 twips to the pixel, for example, 9000
    // by 6000 twips give 600 by 400 pixels.
    QRect twipsRect(int left, int top, int width, int height) {
        return QRect(plat::twipsToPixelsX(left), plat::twipsToPixelsY(top), plat::twipsToPixelsX(width),
                     plat::twipsToPixelsY(height));
    }

    MdiShell main;
    vel::Workspace ws;
    testing_support::ScriptedMessages msg;
    plat::WindowRegistry registry;
    // Must stay last: members are initialised in declaration order, and this one takes main's MDI
    // area and the objects above it.
    ChartContext ctx{ws, msg, registry, main.mdiArea(), nullptr, 0, 0, {}, {}};
};

} // namespace

TEST_F(ChartWindowTest, OwnMenuBarReplacesTheMainMenuWhileActive) {
    // The invisible focus window of the main window.
    auto* phantom = new QWidget;
    // The form is registered under the same name; choosing the main menu item further down must
    // make this window active.
    phantom->setObjectName("frmPhantomV");
    registry.registerForm("frmPhantomV", phantom);
    QMdiSubWindow* phantomSub = main.mdiArea()->addSubWindow(phantom, Qt::FramelessWindowHint);
    phantomSub->resize(0, 0);
    phantomSub->show();

    frmVGraph2D* w = ShowChartWindow(ctx);
    QApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), "Diagramm-Grafik");
    EXPECT_FALSE(w->parentWidget()->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(menuTexts(), QStringList({"  &Bild ...", "&Koordinatenbereich", "&Einfügen...", "&Löschen...",
                                        "&Gestalten...", "&Kurven-Auflösung", "&Hauptmenü"}));
    // menuTexts() does not look at visibility, so a hidden entry needs this check of its own.
    EXPECT_FALSE(w->mnuAufloesung->isVisible());

    // Choosing the main menu hands activation to the phantom window, and the menu bar follows the
    // activation. Events are processed before looking, so that the change has taken place.
    w->mnuHaupt->trigger();
    QApplication::processEvents();
    EXPECT_EQ(menuTexts(), QStringList({"&Datei", "&Hilfe"}));
    EXPECT_EQ(main.mdiArea()->activeSubWindow(), phantomSub);

    // Back to the chart, then closing it: the main menu returns.
    main.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    QApplication::processEvents();
    EXPECT_EQ(menuTexts().first(), "  &Bild ...");
    closeChart();
    EXPECT_EQ(menuTexts(), QStringList({"&Datei", "&Hilfe"}));
    // Closing must take both the chart and its styling dialog out of the registry; an entry left
    // behind would make the next opening find a window that is gone.
    EXPECT_FALSE(registry.IsFormLoaded("frmVGraph2D"));
    EXPECT_FALSE(registry.IsFormLoaded("frmVGraph2D_Gestaltung"));
}

TEST_F(ChartWindowTest, LoadBuildsAllSlotsWithTheirDefaultStyles) {
    // Set before the window is shown, because loading copies this colour into the curve styles
    // checked below.
    ws.AktFarbe = vel::rgb(0, 0, 255);
    ws.DiagrammTyp = 4;
    frmVGraph2D* w = ShowChartWindow(ctx);
    plat::Chart2D& ch = *w->Chart2D1;
    frmVGraph2D_Gestaltung& dlg = *w->objGestaltung;
    // An assertion, not an expectation: the loops below index these series, so going on with fewer
    // would make no sense.
    ASSERT_EQ(ch.seriesCount(1), 39);
    ASSERT_EQ(ch.seriesCount(2), 12);
    // Slots count from 1. Each of these curve slots has to be free in the workspace, empty in the
    // chart, and listed but greyed in the delete menu.
    for (int i = 1; i <= 24; ++i) {
        SCOPED_TRACE(i);
        plat::SeriesStyle st = ch.style(1, i);
        EXPECT_EQ(st.pattern, plat::LinePattern::Solid);
        EXPECT_EQ(st.lineColor, QColor(0, 0, 255));
        EXPECT_EQ(st.shape, plat::SymbolShape::None);
        EXPECT_EQ(st.symbolSize, 1);
        EXPECT_EQ(ch.pointCount(1, i), 0);
        EXPECT_EQ(ws.KurveFrei[i], vel::kTrue);
        EXPECT_EQ(dlg.cmbKStil[i], 1);
        EXPECT_TRUE(w->mnuSubDelKurv[i]->isVisible());
        EXPECT_FALSE(w->mnuSubDelKurv[i]->isEnabled());
        plat::ChartLabel l = ch.label(i);
        EXPECT_EQ(l.text, QString::number(i));
        EXPECT_FALSE(l.shown);
        EXPECT_EQ(l.series, i);
    }
    // Only the first 15 curve series start out shown. Series 16 to 24 therefore have a default
    // style but stay hidden.
    for (int s = 1; s <= 39; ++s)
        EXPECT_EQ(ch.display(1, s), s <= 15 ? plat::SeriesDisplay::Shown : plat::SeriesDisplay::Hidden) << s;
    // Group 2 holds the point sets: symbols without a joining line. The style index counts from 0
    // while the slots count from 1, so slot 3 has index 2, which the item list below names
    // "Dreieck 1 voll".
    for (int j = 1; j <= 12; ++j) {
        plat::SeriesStyle st = ch.style(2, j);
        EXPECT_EQ(st.pattern, plat::LinePattern::None);
        EXPECT_EQ(st.symbolSize, 7);
        EXPECT_EQ(dlg.cmbPunktStil[j], j - 1);
        EXPECT_EQ(ws.PunktsatzFrei[j], vel::kTrue);
        EXPECT_TRUE(w->mnuSubDelPoints[j]->isVisible());
        EXPECT_FALSE(w->mnuSubDelPoints[j]->isEnabled());
    }
    EXPECT_EQ(frmVGraph2D_Gestaltung::kPunktStilItems[dlg.cmbPunktStil[3]], "Dreieck 1 voll");
    EXPECT_EQ(ch.style(2, 3).shape, plat::SymbolShape::Triangle);
    EXPECT_EQ(ch.style(2, 12).shape, plat::SymbolShape::OpenInvertedTriangle);
    EXPECT_EQ(ch.style(2, 7).shape, plat::SymbolShape::Circle);
    EXPECT_EQ(ch.labelCount(), 39);
    EXPECT_TRUE(ch.label(27).font.bold());
    EXPECT_TRUE(ch.legendEntries().isEmpty()) << "empty slots have no legend line";
    EXPECT_TRUE(ch.legend().shown);
    EXPECT_EQ(ws.LegendeSichtbar, 1);
    EXPECT_EQ(ws.AnzKurven, 0);
    EXPECT_EQ(ws.GitterStil, 4);
    EXPECT_EQ(ws.StandardFarben, 0);
    EXPECT_EQ(ch.plotBackground(), QColor(251, 251, 251));
    // 2001 elements allow indices 0 to 2000.
    EXPECT_EQ(ws.KurvenPunkte.size(), 2001u);
    EXPECT_EQ(ws.SpeziesMaske, "11010");
    EXPECT_TRUE(w->mnuHalbA->isEnabled());
    EXPECT_TRUE(w->mnuHalbB->isEnabled());
    EXPECT_FALSE(w->mnuSubPunktsatz->isEnabled());
}

TEST_F(ChartWindowTest, HalfLifeItemsFollowKindModelAndReactorView) {
    struct C { int kind; int model; bool tank; const char* a; bool aOn; bool bOn; };
    // Each row gives kind, model and reactor view, then the expected text of the first item and
    // whether each item is enabled. Kind 4 in the third row has both items off with the reactor
    // view on, whereas the load test above finds both on for the same kind without it.
    const C cases[] = {{18, 2, false, "Halbwertszeit A", true, false}, {10, 10, false, "Halbwertszeit E", true, true},
                       {4, 2, true, "Halbwertszeit A", false, false}, {-8, 2, false, "Halbwertszeit A", true, true},
                       {100, 2, false, "Halbwertszeit A", false, false}};
    for (const C& c : cases) {
        // All three inputs must be in place before the window opens, and it is closed at the end
        // of each round so that the next case loads a new one.
        ws.DiagrammTyp = int16_t(c.kind);
        ws.ModelNr = int16_t(c.model);
        ws.RKcontiAktiv = c.tank ? vel::kTrue : 0;
        frmVGraph2D* w = ShowChartWindow(ctx);
        EXPECT_EQ(w->mnuHalbA->text(), c.a) << c.kind;
        EXPECT_EQ(w->mnuHalbA->isEnabled(), c.aOn) << c.kind;
        EXPECT_EQ(w->mnuHalbB->isEnabled(), c.bOn) << c.kind;
        closeChart();
    }
}

TEST_F(ChartWindowTest, PlacesAreTakenAndStoredBySet) {
    // PosB chooses which stored place the window opens at, and also which set its place is written
    // to on closing.
    ws.Graf.PosB = vel::kTrue;
    frmVGraph2D* w = ShowChartWindow(ctx);
    EXPECT_EQ(w->parentWidget()->geometry(), twipsRect(300, 150, 7500, 5250));
    w->parentWidget()->setGeometry(twipsRect(600, 300, 6000, 4500));
    closeChart();
    // The moved window's place comes back in twips. Only set B may change, and PosB falls back to
    // 0, so the next opening uses set A.
    EXPECT_EQ(ws.GraphLeftB, 600);
    EXPECT_EQ(ws.GraphWidthB, 6000);
    EXPECT_EQ(ws.GraphHeightA, 6000) << "set A untouched";
    EXPECT_EQ(ws.Graf.PosB, 0);

    w = ShowChartWindow(ctx);
    EXPECT_EQ(w->parentWidget()->geometry(), twipsRect(0, 0, 9000, 6000));
    closeChart();

    ws.AuswModus = 1; // a fit under way: half the screen at the A corner
    ws.Graf.PosB = vel::kTrue;
    w = ShowChartWindow(ctx);
    // The width is half of the 1280 pixels given in SetUp. PosB is set here too, yet the window
    // opens at the A corner.
    EXPECT_EQ(w->parentWidget()->geometry(), QRect(0, 0, 640, 666));
    closeChart();
    EXPECT_EQ(ws.GraphWidthB, plat::pixelsToTwipsX(640)) << "stored by PosB all the same";
}

TEST_F(ChartWindowTest, ResizeLaysOutChartAreaAndLegend) {
    frmVGraph2D* w = ShowChartWindow(ctx);
    w->parentWidget()->resize(800, 600);
    QApplication::processEvents();
    plat::Chart2D& ch = *w->Chart2D1;
    EXPECT_EQ(ch.width(), w->width());
    // Layout follows the form's width. With a width of 500, the chart area is 420 wide and the
    // legend starts at 420 - 90 = 330, a quarter of the way down the area.
    EXPECT_EQ(ch.chartArea().width(), std::lrint(w->width() * 0.84));
    EXPECT_EQ(ch.legend().location.x(), ch.chartArea().width() - 90);
    EXPECT_EQ(ch.legend().location.y(), std::lrint(ch.chartArea().height() / 4.0));
    w->resize(20, 40); // narrower than 351 twips, lower than 681
    // Called directly, so the check does not depend on when a resize event arrives. Below the
    // limits the chart must shrink to zero size, not to a negative one.
    w->Form_Resize();
    EXPECT_EQ(ch.width(), 0);
    EXPECT_EQ(ch.height(), 0);
}

// A resize of the chart window redraws the chart once, from the event loop,
// laid out for the new size; resizes that come faster than the loop runs (a
// frame dragged on the screen) are drawn together, once.
TEST_F(ChartWindowTest, AResizeRedrawsTheChartOnce) {
    frmVGraph2D* w = ShowChartWindow(ctx);
    plat::Chart2D& ch = *w->Chart2D1;
    // Lets the drawing caused by opening finish first; otherwise it would be counted with the
    // resize.
    ASSERT_TRUE(testing_support::loopUntil([&ch] { return !ch.replotPending(); }));
    for (int resizes : {1, 5}) {
        SCOPED_TRACE(resizes);
        const int before = ch.replotCount();
        // The single resize ends at 710 by 507 pixels and the burst at 750 by 535, so both rounds
        // finish at a size the chart has not yet been drawn for.
        for (int i = 1; i <= resizes; ++i) w->parentWidget()->resize(QSize(700, 500) + QSize(10 * i, 7 * i));
        EXPECT_EQ(ch.replotCount(), before) << "not inside the resize";
        ASSERT_TRUE(testing_support::loopUntil([&ch] { return !ch.replotPending(); }));
        QApplication::processEvents(); // and nothing more queued behind it
        EXPECT_EQ(ch.replotCount(), before + 1);
        // The one drawing must use the last size of the burst, not one passed on the way.
        EXPECT_EQ(ch.chartArea().width(), std::lrint(w->width() * 0.84));
        EXPECT_EQ(ch.width(), w->width());
    }
}

TEST_F(ChartWindowTest, NarrowScreenTakesSmallerFonts) {
    // The two widths lie on either side of the limit: 800 already takes the larger fonts. The
    // window is reopened for each, since the fonts are chosen on loading.
    for (int px : {799, 800}) {
        ctx.screenWidthPx = px;
        frmVGraph2D* w = ShowChartWindow(ctx);
        plat::Chart2D& ch = *w->Chart2D1;
        EXPECT_EQ(ch.header().font.pointSize(), px == 800 ? 11 : 10);
        EXPECT_EQ(ch.axisTitleFont(ChartAxis::X).pointSize(), px == 800 ? 11 : 10);
        EXPECT_EQ(ch.label(1).font.pointSize(), px == 800 ? 10 : 9);
        // Label 26 loses two points on a narrow screen, from 11 to 9, while label 1 loses one.
        EXPECT_EQ(ch.label(26).font.pointSize(), px == 800 ? 11 : 9);
        closeChart();
    }
}

TEST_F(ChartWindowTest, GrafZentraleOpensEveryKindWithItsEntry) {
    std::vector<int> kinds = {100, 110, 112, 113, 114, 115, 500, -1, -2, -3, -4, -5, -6, -8, -9, -10, -11, -12, -13, -14, -15};
    // Adds kinds 1 to 20, each with its counterpart 50 higher, so 51 to 70.
    for (int k = 1; k <= 20; ++k) kinds.push_back(k), kinds.push_back(k + 50);
    ws.ZeitEinheit = "min";
    // Every pair of cells a valid range (the ln(c(A)/c(B)) pair holds its maximum first).
    auto* cells = reinterpret_cast<float*>(&ws.Bereiche);
    // Treats the ranges as one run of 38 floats in minimum and maximum pairs, so it depends on the
    // layout of that struct. Each pair gets its own maximum, 2.5 for the first and 38.5 for the
    // last, so that reading the wrong pair is noticed.
    for (int c = 0; c < 38; c += 2) cells[c] = -1.5f, cells[c + 1] = 2.5f + c;
    std::swap(ws.Bereiche.LnABMax, ws.Bereiche.LnABMin);
    ws.BAKxMax = 300;
    // The load draws the curves at once (and, without data, warns): the count is
    // read when GrafZentrale hands over to the window.
    int16_t handedOver = -1;
    // Stands in for the normal opening step: it notes the curve count at the moment of handover,
    // then opens the real window.
    ctx.showChart = [&] {
        handedOver = ws.KurvenZuZeichnen;
        return ShowChartWindow(ctx);
    };
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        // Closing first makes every kind open a new chart and puts PosB back to 0, so a kind that
        // uses set B does not influence the one after it.
        closeChart();
        ws.DiagrammTyp = int16_t(kind);
        GrafZentrale(ctx, kind);
        vel::DiagramEntry e = vel::DiagramCatalogue(kind, ws);
        vel::GrafDaten expect;
        // Works out the expected range into a separate object, leaving the values GrafZentrale put
        // into ws.Graf alone.
        vel::RestoreAxisRange(kind, ws.Bereiche, expect, ws);
        frmVGraph2D* w = chart();
        ASSERT_NE(w, nullptr);
        plat::Chart2D& ch = *w->Chart2D1;
        EXPECT_EQ(w->windowTitle(), "Diagramm-Grafik");
        EXPECT_EQ(ch.header().text.toStdString(), e.title);
        EXPECT_EQ(ch.axisTitle(ChartAxis::X).toStdString(), e.xTitle);
        EXPECT_EQ(ch.axisTitle(ChartAxis::Y).toStdString(), e.yTitle);
        EXPECT_EQ(handedOver, e.curves);
        // The x limits are compared only when they form a real range; for the others the catalogue
        // range is not expected on the axis as it stands.
        if (expect.xmin < expect.xmax) {
            EXPECT_FLOAT_EQ(float(ch.axisMin(ChartAxis::X)), expect.xmin);
            EXPECT_FLOAT_EQ(float(ch.axisMax(ChartAxis::X)), expect.xmax);
        }
        EXPECT_FLOAT_EQ(float(ch.axisMax(ChartAxis::Y)), expect.ymax);
        // Just these kinds open at place B; every other kind in the list uses place A.
        EXPECT_EQ(ws.Graf.PosB != 0, kind == 110 || (kind >= 112 && kind <= 115) || kind == 500);
        QRect placeB = twipsRect(300, 150, 7500, 5250), placeA = twipsRect(0, 0, 9000, 6000);
        EXPECT_EQ(w->parentWidget()->geometry(), ws.Graf.PosB ? placeB : placeA);
        for (const auto& box : msg.shown) EXPECT_NE(box.title, "Meldung von Sub GrafZentrale");
        // Other messages, such as the warning about missing data, are allowed. Clearing them lets
        // a failure be traced to the kind that raised it.
        msg.shown.clear();
    }
}

// An open chart of the diagram asked for stays with its texts; an open chart
// of another diagram makes way for a chart of the new one, so that no chart
// holds the curves of two diagrams.
TEST_F(ChartWindowTest, GrafZentraleKeepsAnOpenChartOfItsDiagramOnly) {
    ws.DiagrammTyp = 2;
    GrafZentrale(ctx, 2);
    // A QPointer turns null when its window is destroyed, so a new chart that happens to get the
    // old address is not taken for the old one.
    QPointer<frmVGraph2D> w = chart();
    const QString title = w->Chart2D1->header().text;
    // Changes only the text and keeps the rest of the header, giving the open chart a mark that a
    // rebuild would wipe out.
    w->Chart2D1->setHeader([&] {
        plat::ChartText h = w->Chart2D1->header();
        h.text = "vom Benutzer";
        return h;
    }());
    GrafZentrale(ctx, 2);
    EXPECT_EQ(chart(), w.data());
    EXPECT_EQ(w->Chart2D1->header().text, "vom Benutzer") << "the open chart's texts stay";

    ws.DiagrammTyp = 111; // no entry: previous texts, one curve
    GrafZentrale(ctx, 111);
    // Kind 111 leaves the title in ws.Graf as kind 2 set it. The new chart shows that title, not
    // the text typed into the old window.
    EXPECT_EQ(QString::fromStdString(ws.Graf.Titel), title);
    ASSERT_NE(chart(), nullptr);
    EXPECT_NE(chart(), w.data()) << "another diagram, another chart";
    EXPECT_EQ(chart()->Chart2D1->header().text, title);
    QPointer<frmVGraph2D> before = chart();
    // A wrong count is planted to prove that the call sets it to 1 again even when the open chart
    // is kept.
    ws.KurvenZuZeichnen = 5;
    GrafZentrale(ctx, 111);
    EXPECT_EQ(chart(), before.data());
    EXPECT_EQ(ws.KurvenZuZeichnen, 1);
    ws.DiagrammTyp = 7;
    GrafZentrale(ctx, 7);
    ASSERT_NE(chart(), nullptr);
    EXPECT_NE(chart(), before.data());
    EXPECT_EQ(chart()->Chart2D1->header().text, QString::fromStdString(ws.Graf.Titel));
}

// An empty range (every point at one value) opens the chart with a range it
// can draw around that value, not with the range page's refusal.
TEST_F(ChartWindowTest, AnEmptyRangeOpensTheChartWithARangeItCanDraw) {
    ws.Bereiche = {}; // 0..0
    GrafZentrale(ctx, 2);
    for (const auto& m : msg.shown) EXPECT_NE(m.title, "EINGABE-FEHLER") << m.text;
    ASSERT_NE(chart(), nullptr);
    // Both limits are 0, so the range is widened by 1 on either side, giving -1 to 1 on each axis.
    EXPECT_FLOAT_EQ(ws.Graf.xmin, -1.0f);
    EXPECT_FLOAT_EQ(ws.Graf.xmax, 1.0f);
    EXPECT_FLOAT_EQ(ws.Graf.ymin, -1.0f);
    EXPECT_FLOAT_EQ(ws.Graf.ymax, 1.0f);
}

TEST_F(ChartWindowTest, GrafZentraleReportsAFailedChartStart) {
    // The return type is spelled out because the body only throws and would otherwise be deduced
    // as void.
    ctx.showChart = []() -> frmVGraph2D* { throw std::runtime_error("Klasse nicht registriert"); };
    GrafZentrale(ctx, 2);
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.last().title, "Meldung von Sub GrafZentrale");
    EXPECT_EQ(msg.last().style, plat::Critical);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text.
    EXPECT_EQ(msg.last().text.rfind("Fehler aufgetreten: Klasse nicht registriert\r\n\r\nWenn diese Fehlermeldung", 0), 0u);
    EXPECT_NE(msg.last().text.find("olch2x8.ocx"), std::string::npos);
    EXPECT_EQ(ws.Graf.Titel, "Konzentrationsverlauf für die Reaktion 1. Ordnung A => P") << "what was set stays set";
}

TEST_F(ChartWindowTest, GrafZentralePreparesPointSetsOfMeasuredSpecies) {
    ws.ModelNr = 4;
    ws.DiagrammTyp = 4;
    // Marks species 1 and 2 as measured; only these should get a visible point set tab.
    ws.ExpSpezies[1] = ws.ExpSpezies[2] = vel::kTrue;
    GrafZentrale(ctx, 4);
    frmVGraph2D* w = chart();
    frmVGraph2D_Gestaltung& dlg = *w->objGestaltung;
    // Tabs count from 0, species and chart series from 1: species 2 is tab 1 and series 2 of group
    // 2.
    EXPECT_TRUE(dlg.tabPunkte[0].visible);
    EXPECT_EQ(dlg.tabPunkte[1].caption, "c(B)");
    EXPECT_FALSE(dlg.tabPunkte[3].visible) << "c(P) has no measured values";
    EXPECT_EQ(w->Chart2D1->seriesLabel(2, 1), "P.1  c(A)");
    EXPECT_EQ(w->Chart2D1->seriesLabel(2, 2), "P.2  c(B)");
    // no points drawn yet: no legend line stands for an empty point set
    EXPECT_TRUE(w->Chart2D1->legendEntries().filter(QRegularExpression("^P\\.")).isEmpty());
    EXPECT_TRUE(w->Chart2D1->legend().shown);

    // Spline of species 3 in the enzyme model.
    closeChart();
    ws.ModelNr = 10;
    ws.DiagrammTyp = 100;
    ws.SplineSpezies = 3;
    GrafZentrale(ctx, 100);
    w = chart();
    // The earlier dialog went with the closed chart, so a new reference is taken from the new
    // window.
    frmVGraph2D_Gestaltung& d2 = *w->objGestaltung;
    EXPECT_EQ(d2.tabPunkte[2].caption, "c(ES)");
    EXPECT_EQ(d2.txtLegPoints[3], "c(C)");
    // Species 3 maps to tab 2, which must be in front, with the tab of species 1 hidden.
    EXPECT_EQ(d2.tabPunkteCurrent, 2);
    EXPECT_FALSE(d2.tabPunkte[0].visible);
    EXPECT_FALSE(w->Chart2D1->legend().shown);
}

TEST_F(ChartWindowTest, ScreenshotWithThreeCurvesAndAPointSet) {
    ws.ModelNr = 4;
    ws.DiagrammTyp = 4;
    ws.ExpSpezies[1] = vel::kTrue;
    ws.Bereiche.ZeitMax = 60, ws.Bereiche.KonzMax = 1.05f, ws.Bereiche.KonzMin = -0.02f;
    GrafZentrale(ctx, 4);
    frmVGraph2D* w = chart();
    w->parentWidget()->resize(900, 620);
    QApplication::processEvents();
    plat::Chart2D& ch = *w->Chart2D1;
    frmVGraph2D_Gestaltung& dlg = *w->objGestaltung;
    // What the drawing pipeline will do: three curves in free slots, with legend lines and labels.
    const QColor colours[] = {QColor(0, 0, 255), QColor(200, 0, 0), QColor(0, 140, 0)};
    const char* names[] = {"c(A) ", "c(B) ", "c(P) "};
    for (int i = 1; i <= 3; ++i) {
        std::vector<double> xs, ys;
        for (int p = 0; p <= 200; ++p) {
            // Time runs from 0 to 60 over 201 points. The value a falls from 1 through 0.5 at t =
            // 10 to about 0.14, which keeps all three curves inside the range set above.
            double t = 0.3 * p, a = 1 / (1 + 0.1 * t);
            xs.push_back(t);
            ys.push_back(i == 1 ? a : i == 2 ? 0.5 * a + 0.2 : 1 - a);
        }
        plat::SeriesStyle st = ch.style(1, i);
        st.lineColor = colours[i - 1];
        ch.setStyle(1, i, st);
        ch.setData(1, i, xs, ys);
        dlg.setTxtLegend(i, names[i - 1]);
        plat::ChartLabel l = ch.label(i);
        // Puts the labels at points 40, 80 and 120, so they do not sit one above the other.
        l.point = 40 * i;
        ch.setLabel(i, l);
        // Switching off first makes the second call a real change, whatever the state was before.
        dlg.setChkEinzelLabelSichtbar(i, false);
        dlg.setChkEinzelLabelSichtbar(i, true);
    }
    plat::SeriesStyle pst = ch.style(2, 1);
    pst.symbolColor = QColor(0, 0, 255);
    ch.setStyle(2, 1, pst);
    // The hole marks a missing measurement at 60; it keeps the y list as long as the x list.
    ch.setData(2, 1, {0, 5, 10, 20, 30, 45, 60}, {1.0, 0.68, 0.5, 0.33, 0.26, 0.17, plat::kChartHole});
    QTemporaryDir dir;
    const QString png = dir.path() + "/chart.png";
    QImage img = w->parentWidget()->grab().toImage();
    ASSERT_TRUE(img.save(png));
    // The temporary folder is deleted at the end of the test; naming a path in this variable keeps
    // a copy of the picture.
    if (qEnvironmentVariableIsSet("VELORAN_KEEP_SCREENSHOT")) img.save(qEnvironmentVariable("VELORAN_KEEP_SCREENSHOT"));
    // The point set appears in the legend now that it has data. The blanks after the curve names
    // are part of the texts set above.
    EXPECT_EQ(ch.legendEntries(), QStringList({"c(A) ", "c(B) ", "c(P) ", "P.1  c(A)"}));
    // The curve colour is on screen where curve 2 runs.
    ch.replotNow();
    QImage chartImg = ch.grab().toImage();
    // Points count from 1, so point 101 is the one made with p = 100: t = 30, a = 0.25 and y = 0.5
    // * 0.25 + 0.2 = 0.325.
    QPointF p = ch.toPixel(0.3 * 100, ch.y(1, 2, 101));
    bool found = false;
    // Allows one pixel up or down for rounding, but the colour itself must match exactly.
    for (int dy = -1; dy <= 1; ++dy)
        found |= QColor(chartImg.pixel(int(p.x()), int(p.y()) + dy)) == colours[1];
    EXPECT_TRUE(found);
}

// The tool row along the top: every caption is shown whole and no control
// covers another (the colour swatch once cut "Farb-Vorwahl" short).
TEST_F(ChartWindowTest, ToolRowCaptionsAreWholeAndDoNotOverlap) {
    ws.DiagrammTyp = 4;
    frmVGraph2D* w = ShowChartWindow(ctx);
    QApplication::processEvents();
    // The colour swatch has an empty text, which skips the caption check but keeps it in the
    // overlap check.
    const std::vector<std::pair<QWidget*, QString>> row = {
        {w->Label49, w->Label49->text()}, {w->cmdFarbVorwahl, QString()},  {w->cmdZoom, w->cmdZoom->text()},
        {w->cmdZoomReset, w->cmdZoomReset->text()}, {w->lblMausPosNr, w->lblMausPosNr->text()},
        {w->lblMausPosX, w->lblMausPosX->text()}, {w->lblMausPosY, w->lblMausPosY->text()},
        {w->lblMausPosZ, w->lblMausPosZ->text()}, {w->cmdSingleCalc, w->cmdSingleCalc->text()},
    };
    for (std::size_t i = 0; i < row.size(); ++i) {
        const auto& [widget, text] = row[i];
        SCOPED_TRACE(text.toStdString());
        EXPECT_GE(widget->x(), 0);
        if (!text.isEmpty()) {
            EXPECT_LE(widget->fontMetrics().horizontalAdvance(text), widget->contentsRect().width());
        }
        // Starting after i compares each pair once. Geometry is relative to the parent, so this is
        // meaningful for controls sharing one parent.
        for (std::size_t j = i + 1; j < row.size(); ++j)
            EXPECT_FALSE(widget->geometry().intersects(row[j].first->geometry())) << row[j].second.toStdString();
    }
}
