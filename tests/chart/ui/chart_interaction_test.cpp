// The chart window under the user's hands: the delete menu, half-life and
// residence-time markers, drag zoom and its reset, the mouse read-out, clicks
// routed to the design dialog, and Esc.
#include "chart/ui/frm_vgraph2d.h"
#include "chart/ui/grafik.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "engine/time_course.h"
#include "evaluation/xy_list.h"
#include "chart/catalogue.h"
#include "platform/ui/qt_cursor.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_registry.h"
#include "shared/workspace.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"
#include "support/ui/chart_window_fixture.h"
#include "support/ui/system_decimal.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

using plat::ChartAxis;

namespace {

using testing_support::sysDec;
using testing_support::sysDecQ;

// Drives a real chart window with synthetic Qt events and checks what the user would see. A test
// opens a window through emptyChart or drawModel, puts data into the workspace or the chart,
// replots so that the pixel geometry is current, turns chart coordinates into pixels and sends
// mouse or key events there. Results are read back from the chart, the design dialog, the
// workspace ws and the scripted message boxes in msg. Group 1 holds curves in series 1 to 24 with
// markers at 26 to 28; group 2 holds measured point sets.
class ChartInteractionTest : public testing_support::ChartWindowFixture {
protected:
    // The pointer is reached without the fixture or a window, so a test that ends with the zoom
    // armed could leave the cross to the next one. It is reset after the base class has taken down
    // its part.
    void TearDown() override {
        ChartWindowFixture::TearDown();
        plat::QtCursorControl().set(plat::PtrDefault);
    }
    /** An empty chart of a kind, x and y from 0 to 1. */
    frmVGraph2D* emptyChart(int kind, int model) {
        // The workspace is filled before the window opens, because ShowChartWindow is given only
        // the context and has to find kind, model and range there.
        ws.DiagrammTyp = int16_t(kind);
        ws.ModelNr = int16_t(model);
        // No curve is requested, so the slots start empty and a test can place its own points at
        // known coordinates.
        ws.KurvenZuZeichnen = 0;
        ws.Graf.xmin = 0, ws.Graf.xmax = 1, ws.Graf.ymin = 0, ws.Graf.ymax = 1;
        frmVGraph2D* w = ShowChartWindow(ctx);
        // A fixed, roomy size keeps points many pixels apart. The resize must have been processed
        // before the replot, otherwise toPixel and plotRect would answer for the old geometry.
        w->parentWidget()->resize(900, 650);
        QApplication::processEvents();
        w->Chart2D1->replotNow();
        return w;
    }
    /** Measured c(A) values at the given times, as the data editor leaves them. */
    void measureA(const std::vector<std::pair<double, double>>& points) {
        // Entry 0 is a blank filler because measured points count from 1. Three points therefore
        // give four entries in ExpData, while AnzMesspunkte below is 3.
        ws.ExpData.assign(1, vel::MessPunkt{});
        for (auto [t, c] : points) {
            vel::MessPunkt p;
            p.t = t, p.c[1] = c;
            ws.ExpData.push_back(p);
        }
        ws.AnzMesspunkte = int16_t(points.size());
        // Index 1 matches the c[1] filled above, so only species A carries measured values.
        ws.ExpSpezies[1] = vel::kTrue;
    }

    // Finds the child widget that covers the middle of the plot, since sendEvent delivers to
    // exactly the widget it is given and does no routing by position. The window must be open and
    // laid out. Chart pixels are passed on as positions in this child without translation, so the
    // two must share their origin.
    QWidget* surface() { return chart()->Chart2D1->childAt(chart()->Chart2D1->plotRect().center()); }
    // Delivery is synchronous: the handlers, including any scripted message box, have run when
    // this returns. Answers must therefore be queued before the call, and results can be checked
    // right after it. As in Qt, button is the one that caused the event and held is the state
    // after it.
    void mouse(QEvent::Type type, QPoint px, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* s = surface();
        QMouseEvent ev(type, QPointF(px), QPointF(s->mapToGlobal(px)), button, held, Qt::NoModifier);
        QApplication::sendEvent(s, &ev);
    }
    void moveTo(QPoint px) { mouse(QEvent::MouseMove, px, Qt::NoButton, Qt::NoButton); }
    // A press lists its own button among those held, a release no longer does; a handler that
    // looks at the held buttons depends on this.
    void click(QPoint px, Qt::MouseButton b) {
        mouse(QEvent::MouseButtonPress, px, b, b);
        mouse(QEvent::MouseButtonRelease, px, b, Qt::NoButton);
    }
    // One move straight to the end point is enough. The move names no causing button but keeps the
    // left one held, which is what tells it from plain hovering.
    void drag(QPoint from, QPoint to) {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // Esc may close the window, so pending events are processed before returning. Afterwards
    // chart() can be null, and window or chart references taken earlier must not be used without
    // checking it.
    void escape() {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(surface(), &esc);
        QApplication::processEvents();
    }
    /** The whole pixel a chart point is drawn on. */
    QPoint pixelOf(int group, int series, int point) {
        // All three indices count from 1, and the point must exist. The result depends on the
        // current axes and size, so take it after replotNow and before the point is deleted.
        plat::Chart2D& ch = *chart()->Chart2D1;
        QPointF p = ch.toPixel(ch.x(group, series, point), ch.y(group, series, point));
        // Rounding to the nearest pixel, 412.6 to 413, keeps the error within half a pixel.
        // Cutting off the fraction could miss by almost a whole one, which matters where tests
        // check a pick radius of four pixels.
        return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
    }
    // For places that need not hold a data point; the coordinates are chart units on the current
    // axes.
    QPoint pixelAt(double x, double y) { return chart()->Chart2D1->toPixel(x, y).toPoint(); }

};

} // namespace

TEST_F(ChartInteractionTest, DeletedCurveSlotIsDrawnIntoAgainAndAllClearsEverything) {
    measureA({{0, 1}, {10, 0.5}, {20, 0.33}});
    frmVGraph2D* w = drawModel(4, 0.1, 60, 1.1f);
    ASSERT_NE(w, nullptr);
    plat::Chart2D& ch = *w->Chart2D1;
    frmVGraph2D_Gestaltung& dlg = *w->objGestaltung;
    // drawModel has already drawn three curves, so two more fill slots 1 to 5 and bring the count
    // to 5.
    ws.KurvenZuZeichnen = 2;
    w->cmdDraw->click();
    ASSERT_EQ(ws.AnzKurven, 5);
    w->mnuExpPunkte->trigger();
    ASSERT_EQ(ch.pointCount(2, 1), 3);

    // Opening "&Löschen..." offers exactly the curves and sets in the chart.
    emit w->mnuLoeschen->aboutToShow();
    for (int i = 1; i <= 24; ++i) EXPECT_EQ(w->mnuSubDelKurv[i]->isEnabled(), i <= 5) << i;
    for (int j = 1; j <= 12; ++j) EXPECT_EQ(w->mnuSubDelPoints[j]->isEnabled(), j == 1) << j;
    EXPECT_TRUE(w->mnuSubDelKurv[0]->isEnabled());

    // A slot from the middle is deleted, leaving 1, 2, 4 and 5. This shows that the remaining
    // curves keep their numbers and that the gap is found again later.
    w->mnuSubDelKurv[3]->trigger();
    EXPECT_EQ(ws.AnzKurven, 4);
    EXPECT_EQ(ch.pointCount(1, 3), 0);
    EXPECT_EQ(ch.display(1, 3), plat::SeriesDisplay::Hidden);
    // With the curve gone, the label text falls back to the bare slot number.
    EXPECT_EQ(ch.label(3).text, "3");
    EXPECT_FALSE(w->mnuSubDelKurv[3]->isEnabled());
    // The dialog's curve tabs count from 0, so slot 3 is entry 2.
    EXPECT_FALSE(dlg.tabKurven[2].visible);
    EXPECT_TRUE(w->mnuSubKurve->isEnabled());
    EXPECT_FALSE(ch.legendEntries().join("|").contains("K.3")) << ch.legendEntries().join("|").toStdString();

    w->DeleteCurves(3); // once more, as the design dialog's button may: a free slot counts nothing
    EXPECT_EQ(ws.AnzKurven, 4);

    ws.KurvenZuZeichnen = 1;
    w->cmdDraw->click();
    EXPECT_EQ(ws.AktKurve, 3) << "the next curve takes the freed slot";
    EXPECT_GT(ch.pointCount(1, 3), 0);
    EXPECT_EQ(ch.display(1, 3), plat::SeriesDisplay::Shown);

    // Places a marker and its status text so that deleting everything has both to remove. Series
    // 26 lies beyond the 24 curve slots, so the loop over the curves does not cover it.
    w->mnuHalbA->trigger();
    ASSERT_EQ(ch.pointCount(1, 26), 2);
    ASSERT_FALSE(w->statusText().isEmpty());
    w->mnuDelAll->trigger();
    for (int i = 1; i <= 24; ++i) EXPECT_EQ(ch.pointCount(1, i), 0) << i;
    for (int j = 1; j <= 12; ++j) EXPECT_EQ(ch.pointCount(2, j), 0) << j;
    EXPECT_EQ(ch.pointCount(1, 26), 0);
    EXPECT_TRUE(w->statusText().isEmpty()) << "the marker text goes with the markers";
    EXPECT_EQ(ws.AnzKurven, 0);
    for (QAction* a : {w->mnuDelMarks, w->mnuDelLabels, w->mnuDelLegend, w->mnuDelLegLines})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(w->mnuSubKurve->isEnabled());
    EXPECT_TRUE(ch.legend().shown) << "the legend itself stays";
    EXPECT_TRUE(ch.legendEntries().isEmpty());
    EXPECT_EQ(ws.PunktsatzFrei[1], vel::kFalse) << "a deleted point set keeps its slot";
    // The range overlaps curve slots 16 to 24 and runs on past the marker series 26 to 28, so
    // nothing beyond the ordinary curves may stay visible either.
    for (int s = 16; s <= 39; ++s) EXPECT_EQ(ch.display(1, s), plat::SeriesDisplay::Hidden) << s;

    // Curve slots, unlike the slot of the deleted point set, are free again: the next curve starts
    // at 1.
    ws.KurvenZuZeichnen = 1;
    w->cmdDraw->click();
    EXPECT_EQ(ws.AktKurve, 1);
    EXPECT_EQ(ch.display(1, 1), plat::SeriesDisplay::Shown);
}

TEST_F(ChartInteractionTest, DeletingTheLastCurveDisablesTheCurveItems) {
    frmVGraph2D* w = drawModel(4, 0.1, 60, 1.1f);
    frmVGraph2D_Gestaltung& dlg = *w->objGestaltung;
    // Curves 1 and 3 go first, so one is left and the curve items must still be enabled; only the
    // deletion of curve 2 brings the count to zero.
    w->mnuSubDelKurv[1]->trigger();
    w->mnuSubDelKurv[3]->trigger();
    EXPECT_TRUE(w->mnuSubKurve->isEnabled());
    // Opens the dialog's curve page beforehand, so that the last deletion has a dialog to close.
    dlg.mnuKurvenDesign_Click();
    w->mnuSubDelKurv[2]->trigger();
    EXPECT_EQ(ws.AnzKurven, 0);
    EXPECT_FALSE(w->mnuSubKurve->isEnabled());
    EXPECT_FALSE(w->mnuDelLabels->isEnabled());
    EXPECT_FALSE(dlg.isVisible());
    // With no curve, opening the menu leaves "alle" as it was.
    w->mnuSubDelKurv[0]->setEnabled(false);
    emit w->mnuLoeschen->aboutToShow();
    EXPECT_FALSE(w->mnuSubDelKurv[0]->isEnabled());
}

TEST_F(ChartInteractionTest, LabelsLegendAndHintItems) {
    frmVGraph2D* w = drawModel(4, 0.1, 60, 1.1f);
    plat::Chart2D& ch = *w->Chart2D1;
    frmVGraph2D_Gestaltung& dlg = *w->objGestaltung;
    ASSERT_TRUE(w->mnuDelLabels->isEnabled());
    // Hiding the labels covers all 24 slots and the dialog's own flags, not just the three drawn
    // curves. The delete and insert items swap their enabled state, so just one of the two can be
    // chosen.
    w->mnuDelLabels->trigger();
    for (int i = 1; i <= 24; ++i) {
        EXPECT_FALSE(ch.label(i).shown) << i;
        EXPECT_FALSE(dlg.chkEinzelLabelSichtbar[i]) << i;
    }
    EXPECT_FALSE(w->mnuDelLabels->isEnabled());
    EXPECT_TRUE(w->mnuInsLabels->isEnabled());
    w->mnuInsLabels->trigger();
    for (int i = 1; i <= 24; ++i) EXPECT_TRUE(ch.label(i).shown) << "also the empty slots " << i;
    EXPECT_TRUE(w->mnuDelLabels->isEnabled());
    EXPECT_FALSE(w->mnuInsLabels->isEnabled());

    // Removing the legend also has to untick the dialog's check box and disable the item for
    // single legend lines, which would have nothing to act on.
    w->mnuDelLegend->trigger();
    EXPECT_FALSE(ch.legend().shown);
    EXPECT_FALSE(dlg.chkLegend->isChecked());
    EXPECT_FALSE(w->mnuDelLegend->isEnabled());
    EXPECT_FALSE(w->mnuDelLegLines->isEnabled());
    EXPECT_TRUE(w->mnuInsLegend->isEnabled());

    // The handler is called directly, so the result does not depend on a menu item's enabled
    // state. It removes nothing and only shows a hint.
    w->mnuDelLegendZeile_Click();
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.last().title, "Hinweis");
    EXPECT_EQ(msg.last().style, plat::Information);
    EXPECT_EQ(msg.last().text, "Entfernen einer Legendenzeile:\r\n1. Menü Gestalten/Messpunkte bzw. /Kurve\r\n"
                               "2. Auswahl der Nr. von Kurve bzw. Messpunktsatz\r\n3. Löschen des Legendentextes");
    EXPECT_FALSE(w->mnuDelMarkLabels->isVisible());
}

// A deleted set keeps its slot but is neither drawn, in the legend, read out nor picked.
TEST_F(ChartInteractionTest, PointsDeletedSinglyByClickAndAsAWholeSet) {
    // All three points lie within the 0 to 1 range of emptyChart, so each has a pixel inside the
    // plot to click on.
    measureA({{0.1, 0.9}, {0.5, 0.5}, {0.8, 0.2}});
    frmVGraph2D* w = emptyChart(4, 4);
    plat::Chart2D& ch = *w->Chart2D1;
    w->mnuExpPunkte->trigger();
    ASSERT_EQ(ch.pointCount(2, 1), 3);
    // The points have just been added; pixelOf needs the geometry of a finished plot.
    ch.replotNow();

    const QPoint second = pixelOf(2, 1, 2);
    // The answer is queued first because the question is asked and answered inside click.
    msg.answers = {plat::AnsNo};
    click(second, Qt::LeftButton);
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.last().title, "Löschen eines einzelnen Messpunktes");
    EXPECT_EQ(msg.last().style, plat::Question | plat::YesNo);
    EXPECT_NE(msg.last().text.find("Punkt 2 des Punktsatzes #1"), std::string::npos) << msg.last().text;
    EXPECT_EQ(ch.pointCount(2, 1), 3) << "No keeps the point";

    msg.answers = {plat::AnsYes};
    click(second, Qt::LeftButton);
    ASSERT_EQ(ch.pointCount(2, 1), 2);
    // The point at 0.5 is gone and the third one has moved up to index 2. Its value has been
    // through single precision, and 0.8f differs from the double 0.8 by about 1.2e-8, far more
    // than EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(ch.x(2, 1, 2), 0.8f);
    EXPECT_EQ(w->objGestaltung->lblNumPoints[1], "2");

    emit w->mnuLoeschen->aboutToShow();
    ASSERT_TRUE(w->mnuSubDelPoints[1]->isEnabled());
    // The pixel is taken before the set is deleted, as pixelOf can no longer look up the point
    // afterwards.
    const QPoint first = pixelOf(2, 1, 1);
    w->mnuSubDelPoints[1]->trigger();
    EXPECT_EQ(ch.pointCount(2, 1), 0);
    EXPECT_EQ(ws.PunktsatzFrei[1], vel::kFalse);
    EXPECT_FALSE(w->mnuSubDelPoints[1]->isEnabled());
    EXPECT_FALSE(ch.legendEntries().join("|").contains("P.1"));
    // Series 0 means that no point was found, which works because series count from 1.
    EXPECT_EQ(ch.nearestPoint(2, first).series, 0);
    moveTo(first);
    EXPECT_TRUE(w->lblMausPosNr->isHidden()) << "nothing left to read out";
    msg.shown.clear();
    click(first, Qt::LeftButton);
    EXPECT_TRUE(msg.shown.empty()) << "nothing left to delete";

    // The last point of a set takes the set with it.
    ch.setData(2, 2, {0.3}, {0.3});
    // The label is set by hand so that its removal together with the last point can be seen.
    ch.setSeriesLabel(2, 2, "P.2  c(B)");
    ch.replotNow();
    msg.answers = {plat::AnsYes};
    click(pixelOf(2, 2, 1), Qt::LeftButton);
    EXPECT_EQ(ch.pointCount(2, 2), 0);
    // With a single point the text must use the singular; the line break in the expected string
    // rules out the plural ending.
    EXPECT_NE(msg.last().text.find("enthält 1 Einzel-Messpunkt\r\n"), std::string::npos);
    EXPECT_TRUE(ch.seriesLabel(2, 2).isEmpty());
}

TEST_F(ChartInteractionTest, HalfLifeMarkersAndTheirMessages) {
    // One row sets up a reaction, triggers the half-life item and states the expected text and
    // marker position. A row without a marker still expects a status text.
    struct Case {
        int model;
        // Chooses the menu item and with it the marker series, 26 for A and 27 for B.
        bool speciesB;
        // When set, the half-life comes from tHalbA or tHalbB in the workspace, and a value of 0
        // there means that the crossing was not found. Otherwise it is calculated from the rate
        // constant.
        bool numerical;
        float tHalb; // crossing time of the numerical integration
        bool tube;
        const char* status;
        double markerX; // 0: no marker
    };
    // For the first row the half-life is ln 2 / k = 0.6931 / 0.1 = 6.93 s. In the tube row the
    // marker stands at 2 * 6.93 = 13.86 on the length axis, while the text still says 6.93 s.
    const Case cases[] = {
        {2, false, false, 0, false, "Halbwertszeit tau(A) = 6.93 s", std::log(2.0) / 0.1},
        {19, false, false, 0, false, "Halbwertszeit tau(A) kann unter diesen Bedingungen nicht erreicht werden", 0},
        {7, false, true, 0, false,
         "Halbwertszeit liegt nicht im Diagramm-Bereich bzw. kann unter diesen Bedingungen nicht erreicht werden", 0},
        {7, false, true, 12.5f, false, "Halbwertszeit tau(A) = 12.50 s", 12.5},
        {9, true, true, 7.5f, false, "Halbwertszeit tau(B) = 7.50 s", 7.5},
        // The tube chart runs over the length l = v t: the marker stands at v tau, the text keeps the time.
        {2, false, false, 0, true, "Halbwertszeit tau(A) = 6.93 s", 2 * std::log(2.0) / 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Index 0 is unused: A starts at 1 and B at 0.8, and the first rate constant is 0.1.
        ws.c0 = {0, 1, 0.8, 0, 0, 0};
        ws.kConst = {0, 0.1, 0.05, 0};
        ws.ZeitEinheit = "s";
        ws.NumModell = c.numerical ? vel::kTrue : 0;
        ws.tHalbA = ws.tHalbB = c.tHalb;
        ws.RohrAktiv = c.tube ? vel::kTrue : 0;
        ws.vRohr = 2;
        frmVGraph2D* w = emptyChart(c.model, c.model);
        plat::Chart2D& ch = *w->Chart2D1;
        // emptyChart ends at x = 1, so the axis is widened to take in every expected marker, the
        // furthest at 13.86.
        w->Chart2D1->setAxisRange(ChartAxis::X, 0, 20);
        QAction* item = c.speciesB ? w->mnuHalbB : w->mnuHalbA;
        const int series = c.speciesB ? 27 : 26;
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        EXPECT_EQ(w->statusText().toStdString(), sysDec(c.status));
        // Both items are enabled even when no marker was drawn, because the status text alone also
        // needs a way to be removed.
        EXPECT_TRUE(w->mnuDelMarks->isEnabled());
        EXPECT_TRUE(w->mnuDelAll->isEnabled());
        if (c.markerX > 0) {
            ASSERT_EQ(ch.pointCount(1, series), 2);
            EXPECT_NEAR(ch.x(1, series, 1), c.markerX, 1e-5);
            EXPECT_EQ(ch.x(1, series, 2), ch.x(1, series, 1));
            // The ends lie far outside the y range of 0 to 1, so the two points at one x show as a
            // line over the full height of the plot.
            EXPECT_EQ(ch.y(1, series, 1), -10000);
            EXPECT_EQ(ch.y(1, series, 2), 10000);
            EXPECT_EQ(ch.display(1, series), plat::SeriesDisplay::Shown);
            EXPECT_EQ(ch.style(1, series).pattern, plat::LinePattern::ShortDash);
            // A marker never widens the axes.
            EXPECT_EQ(ch.axisMin(ChartAxis::Y), 0);
            EXPECT_EQ(ch.axisMax(ChartAxis::Y), 1);
            EXPECT_EQ(ch.axisMax(ChartAxis::X), 20);
        } else {
            EXPECT_EQ(ch.pointCount(1, series), 0);
        }
        w->mnuDelMarks->trigger();
        EXPECT_EQ(ch.pointCount(1, series), 0);
        EXPECT_TRUE(w->statusText().isEmpty());
        EXPECT_FALSE(w->mnuDelMarks->isEnabled());
        // Each row needs a window of its own, since kind, model and tube mode are put into the
        // workspace before opening.
        w->parentWidget()->close();
        QApplication::processEvents();
    }
}

TEST_F(ChartInteractionTest, ResidenceTimeMarkerMovesWithTheTime) {
    frmVGraph2D* w = emptyChart(3, 3);
    plat::Chart2D& ch = *w->Chart2D1;
    ws.Graf.ymin = 0, ws.Graf.ymax = 1.2f;
    // The marker is placed twice, at 0.3 and then at 0.6. Two points instead of four in series 28
    // show that the second click moves the line and does not add one.
    ws.tReaktor = 0.3;
    w->cmdMarkConti->click();
    ws.tReaktor = 0.6;
    w->cmdMarkConti->click();
    ASSERT_EQ(ch.pointCount(1, 28), 2);
    EXPECT_EQ(ch.x(1, 28, 1), 0.6);
    EXPECT_EQ(ch.y(1, 28, 1), -1000);
    EXPECT_EQ(ch.y(1, 28, 2), 1000);
    EXPECT_EQ(ch.style(1, 28).lineColor, QColor(Qt::black));
    // The text belongs to label 28, numbered like the marker's series, and is tied to chart
    // coordinates so that it stays beside the line.
    plat::ChartLabel l = ch.label(28);
    EXPECT_TRUE(l.shown);
    EXPECT_EQ(l.attach, plat::ChartLabel::Attach::DataCoord);
    EXPECT_DOUBLE_EQ(l.x, 0.6);
    EXPECT_NEAR(l.y, 0.2, 1e-6);
    EXPECT_EQ(l.text, "              aktuelle mittl. Verweilzeit");
    EXPECT_TRUE(w->mnuDelMarks->isEnabled());
    w->mnuDelMarks->trigger();
    EXPECT_FALSE(ch.label(28).shown);
    EXPECT_EQ(ch.pointCount(1, 28), 0);
}

TEST_F(ChartInteractionTest, ReadOutPicksWithinFourPixelsAndFormatsByMagnitude) {
    frmVGraph2D* w = emptyChart(4, 4);
    plat::Chart2D& ch = *w->Chart2D1;
    ws.KurvenFarbe[2] = vel::rgb(200, 0, 0);
    // The blanks are deliberate: the read-out label must show the name trimmed, while the status
    // panel shows it as stored.
    ws.KurvenText1[2] = "   K.2 ";
    struct Case {
        double x;
        const char* text;
    };
    // These cover the three ways x is written: 0.5 is filled up to four decimals, 0.00005 turns to
    // exponent form, and 0.123456 keeps all its digits. The y value 0.25 is not filled up.
    const Case cases[] = {{0.5, " X = 0.5000"}, {0.00005, " X = 5E-05"}, {0.123456, " X = 0.123456"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ch.setData(1, 2, {c.x}, {0.25});
        ch.setDisplay(1, 2, plat::SeriesDisplay::Shown);
        ch.replotNow();
        const QPoint at = pixelOf(1, 2, 1);
        // The mouse is moved in y only, so the distance is the plain offset: 4 pixels still pick
        // the point, and 5 pixels further down do not.
        moveTo(at + QPoint(0, 4));
        EXPECT_FALSE(w->lblMausPosNr->isHidden());
        EXPECT_EQ(w->lblMausPosNr->text(), "K.2");
        EXPECT_EQ(w->lblMausPosX->text(), sysDecQ(c.text));
        EXPECT_EQ(w->lblMausPosY->text(), sysDecQ(" Y = 0.25"));
        EXPECT_TRUE(w->lblMausPosZ->isHidden());
        EXPECT_EQ(w->lblMausPosCol->palette().color(QPalette::Window), QColor(200, 0, 0));
        EXPECT_EQ(w->cursor().shape(), Qt::BitmapCursor) << "the curve read-out pointer";
        EXPECT_EQ(w->statusPanel(1), "   K.2 ");
        moveTo(at + QPoint(0, 5));
        EXPECT_TRUE(w->lblMausPosNr->isHidden());
        // On a miss the coordinate labels are reused for a hint about the right click, on another
        // background colour. A reader of these labels must not take their text for numbers.
        EXPECT_EQ(w->lblMausPosX->text(), " Klick rechts =>");
        EXPECT_EQ(w->lblMausPosY->text(), "       Diagramm-");
        EXPECT_EQ(w->lblMausPosZ->text(), " Gestaltung");
        EXPECT_EQ(w->lblMausPosX->palette().color(QPalette::Window), QColor(255, 224, 192));
        EXPECT_NE(w->cursor().shape(), Qt::BitmapCursor);
    }

    // Measured points always show four decimals; the set becomes the current one.
    ch.setPointCount(1, 2, 0);
    ch.setData(2, 5, {0.25}, {0.125});
    ws.PunktFarbe[5] = vel::rgb(0, 140, 0);
    ch.replotNow();
    // Now the four pixels are in x, so that the reach is checked in the other direction too.
    moveTo(pixelOf(2, 5, 1) + QPoint(4, 0));
    EXPECT_EQ(w->lblMausPosNr->text(), "P.5");
    EXPECT_EQ(w->lblMausPosX->text(), sysDecQ(" X = 0.2500"));
    EXPECT_EQ(w->lblMausPosY->text(), sysDecQ(" Y = 0.125"));
    EXPECT_EQ(ws.AktPunktsatz, 5);
    EXPECT_EQ(w->lblMausPosCol->palette().color(QPalette::Window), QColor(0, 140, 0));
    EXPECT_EQ(w->lblMausPosX->palette().color(QPalette::Window), QColor(255, 255, 192));

    // The legend, and outside the chart area.
    ch.setSeriesLabel(2, 5, "P.5  c(Q)");
    // The new label gives the legend an entry; its rectangle is asked for only after the replot
    // has laid it out.
    ch.replotNow();
    moveTo(ch.legendRect().center());
    EXPECT_EQ(w->lblMausPosY->text(), " Legende editieren,");
    for (QLabel* l : {w->lblMausPosX, w->lblMausPosY, w->lblMausPosZ})
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << "shown whole";
    EXPECT_EQ(w->lblMausPosZ->text(), " verschieben");
    EXPECT_EQ(w->cursor().shape(), Qt::SizeVerCursor);
    // The chart's outermost corner lies outside the chart area, where not even a hint is shown.
    moveTo(QPoint(1, 1));
    for (QLabel* l : {w->lblMausPosNr, w->lblMausPosCol, w->lblMausPosX, w->lblMausPosY, w->lblMausPosZ})
        EXPECT_TRUE(l->isHidden());
}

TEST_F(ChartInteractionTest, GrafZentraleBringsTheReadOutToTheWindowCorner) {
    frmVGraph2D* w = drawModel(2, 0.1, 60, 1.1f);
    // No mouse event has been sent here; this is the state that drawing itself leaves behind.
    EXPECT_TRUE(w->lblMausPosX->isHidden()) << "the point (0, 0) lies outside the chart area";
    EXPECT_TRUE(w->lblMausPosZ->isHidden());
}

TEST_F(ChartInteractionTest, RightClickOpensThePageOfWhatLiesUnderTheMouse) {
    frmVGraph2D* w = emptyChart(4, 4);
    plat::Chart2D& ch = *w->Chart2D1;
    frmVGraph2D_Gestaltung& dlg = *w->objGestaltung;
    // Slot 24 is the last one, which checks the upper end of the mapping from slot to tab.
    ch.setData(1, 24, {0.5}, {0.5});
    ch.setDisplay(1, 24, plat::SeriesDisplay::Shown);
    ch.setData(2, 3, {0.2, 0.3}, {0.8, 0.7});
    ch.setSeriesLabel(2, 3, "P.3  c(C)");
    plat::ChartText h = ch.header();
    h.text = "Titel";
    ch.setHeader(h);
    ch.replotNow();

    // An empty spot in the plot leads to the diagram page, 1. The clicks further down reach the
    // curve page 2, the point page 3 and the text page 4.
    click(pixelAt(0.8, 0.2), Qt::RightButton);
    EXPECT_EQ(dlg.shownPage(), 1);
    EXPECT_EQ(dlg.tabDesignCurrent, 5) << "Koordin.-Bereich";

    click(pixelOf(1, 24, 1), Qt::RightButton);
    EXPECT_EQ(dlg.shownPage(), 2);
    EXPECT_EQ(dlg.tabKurvenCurrent, 23);

    // A click on the second point opens the page of its whole set: tab index 2 is set 3, and the
    // count shown is that of the set.
    click(pixelOf(2, 3, 2), Qt::RightButton);
    EXPECT_EQ(dlg.shownPage(), 3);
    EXPECT_EQ(dlg.tabPunkteCurrent, 2);
    EXPECT_EQ(dlg.lblNumPoints[3], "2");

    click(ch.legendRect().center(), Qt::RightButton);
    EXPECT_EQ(dlg.shownPage(), 1);
    EXPECT_EQ(dlg.tabDesignCurrent, 4) << "Legende";

    // The title's box is worked out from its location and the size of its text. The location was
    // read before the text was set, so setting a title must not move it.
    click(QRect(h.location, ch.textSize(h)).center(), Qt::RightButton);
    EXPECT_EQ(dlg.shownPage(), 4);
    EXPECT_EQ(ws.AktText, 1);

    // A left click far from every point closes the open diagram page.
    dlg.mnuDesignMore_Click();
    ASSERT_TRUE(dlg.isVisible());
    click(pixelAt(0.8, 0.2), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(msg.shown.empty());
}

// The point-set page shows what the set holds after every change while it is open.
TEST_F(ChartInteractionTest, OpenPointPageFollowsADeletedPointAndAHandOver) {
    frmVGraph2D* w = emptyChart(4, 4);
    plat::Chart2D& ch = *w->Chart2D1;
    frmVGraph2D_Gestaltung& dlg = *w->objGestaltung;
    std::vector<double> xs, ys;
    // The points are 0.04 apart, from 0.04 to 0.8, all at the same height; the fourth stands at
    // 0.16.
    for (int i = 1; i <= 20; ++i) xs.push_back(i / 25.0), ys.push_back(0.5);
    ch.setData(2, 1, xs, ys);
    ch.setSeriesLabel(2, 1, "P.1  c(A)");
    ch.replotNow();

    click(pixelOf(2, 1, 4), Qt::RightButton);
    ASSERT_EQ(dlg.shownPage(), 3);
    EXPECT_EQ(dlg.lblNumPointsBox->text(), "20");
    msg.answers = {plat::AnsYes};
    // The page opened by the right click stays open during the deletion, so the count it shows
    // must be refreshed from 20 to 19.
    click(pixelOf(2, 1, 4), Qt::LeftButton);
    ASSERT_EQ(ch.pointCount(2, 1), 19);
    EXPECT_EQ(dlg.lblNumPointsBox->text(), "19");

    // The x-y editor hands 5 points into set 1 (its first hand-over), then 2 into set 2.
    auto handOver = [&](int count) {
        std::vector<vel::PunktXY> pts;
        for (int i = 1; i <= count; ++i) pts.push_back({float(i) / 10, 0.25f, 0});
        vel::xy::fillExternPoints(ws.ExternPunkte, pts);
        ws.Graf.Herkunft = 2;
        w->cmdExternPoints->click();
    };
    dlg.mnuPunktDesign_Click();
    // The hand-over replaces the 19 points left in set 1 and does not append to them: the count is
    // 5, not 24.
    handOver(5);
    ASSERT_EQ(ch.pointCount(2, 1), 5);
    EXPECT_EQ(dlg.lblNumPointsBox->text(), "5");
    EXPECT_EQ(dlg.lblNumPoints[1], "5");
    handOver(2);
    // The tab bar counts from 0, so index 1 is set 2, whereas lblNumPoints and txtLegPoints are
    // indexed by the set number itself.
    EXPECT_EQ(dlg.tabPunkteBar->currentIndex(), 1) << "the new set's tab is selected";
    EXPECT_TRUE(dlg.tabPunkteBar->isTabEnabled(1));
    EXPECT_EQ(dlg.tabPunkteBar->tabText(1), "P. 2");
    EXPECT_EQ(dlg.lblNumPointsBox->text(), "2");
    EXPECT_EQ(dlg.txtLegPointsBox->text(), dlg.txtLegPoints[2]) << "the new set's legend text";
}

// The close box of the design dialog ends the zoom's cross-hair as the chart
// window's closing does.
TEST_F(ChartInteractionTest, DesignDialogsCloseBoxResetsTheScreensPointer) {
    frmVGraph2D* w = emptyChart(4, 4);
    w->cmdZoom->click();
    // The right click opens the dialog while the zoom stays armed, so the cross is still set when
    // the dialog closes.
    click(pixelAt(0.5, 0.5), Qt::RightButton);
    ASSERT_TRUE(w->objGestaltung->isVisible());
    ASSERT_EQ(plat::QtCursorControl().current(), plat::PtrCross);
    // close sends a close event just as the window's close box does; hide would bypass that
    // handler.
    w->objGestaltung->close();
    EXPECT_FALSE(w->objGestaltung->isVisible());
    EXPECT_EQ(plat::QtCursorControl().current(), plat::PtrDefault);
}

TEST_F(ChartInteractionTest, LeftClickDeletesACurvePointOnlyOnYes) {
    frmVGraph2D* w = emptyChart(4, 4);
    plat::Chart2D& ch = *w->Chart2D1;
    ch.setData(1, 1, {0.2, 0.4, 0.6}, {0.5, 0.5, 0.5});
    ch.replotNow();
    // The answers are used up in order, one per click: the first leaves the three points, the
    // second deletes one.
    msg.answers = {plat::AnsNo, plat::AnsYes};
    click(pixelOf(1, 1, 2), Qt::LeftButton);
    EXPECT_EQ(ch.pointCount(1, 1), 3);
    click(pixelOf(1, 1, 2), Qt::LeftButton);
    ASSERT_EQ(msg.shown.size(), 2u);
    EXPECT_EQ(msg.last().title, "Löschen eines Kurvenpunktes");
    EXPECT_EQ(msg.last().text, "(Hinweis: Rechts-Klick auf eine Kurve\r\nöffnet Kurven-Bearbeitungsfenster)\r\n\r\n\r\n"
                               "Punkt x = .4,  y = .5\r\nwirklich löschen?\r\n\r\n");
    EXPECT_EQ(ch.pointCount(1, 1), 2);
    // The last point has moved up to index 2. It was put in as the double 0.6 but comes back as
    // 0.6f, about 0.60000002, so it is compared with the widened float.
    EXPECT_EQ(ch.x(1, 1, 2), double(0.6f)) << "a rewritten curve keeps single precision";
}

TEST_F(ChartInteractionTest, LeftClickOnAMeasuredPointOnACurveAsksOnceForTheNearest) {
    frmVGraph2D* w = emptyChart(4, 4);
    plat::Chart2D& ch = *w->Chart2D1;
    ch.setData(2, 1, {0.4}, {0.5});
    ch.replotNow();
    // Chart units per pixel along x. If 0 to 1 spanned 500 pixels this would be 0.002, and a curve
    // point 2 pixels to the right of 0.4 would stand at 0.404.
    const double perPixel = 1.0 / (ch.toPixel(1, 0.5).x() - ch.toPixel(0, 0.5).x());
    struct Case {
        int curvePointRight, clickRight;  // pixels right of the measured point
        const char* title;
    };
    // The nearer point wins and a tie goes to the measured one. With the curve point 2 pixels to
    // the right, a click at 0 is on the measured point, while a click at 3 is 3 pixels from it but
    // only 1 from the curve point.
    for (const Case& c : {Case{0, 0, "Löschen eines einzelnen Messpunktes"},  // on one place: the point seen
                          Case{2, 0, "Löschen eines einzelnen Messpunktes"},
                          Case{2, 3, "Löschen eines Kurvenpunktes"}}) {
        ch.setData(1, 1, {0.2, 0.4 + c.curvePointRight * perPixel, 0.6}, {0.5, 0.5, 0.5});
        ch.replotNow();
        msg.shown.clear();
        // Two answers are queued although one question is expected, so a second question would be
        // answered and show up in the count. Both are No, which leaves the data unchanged for the
        // next case.
        msg.answers = {plat::AnsNo, plat::AnsNo};
        click(pixelOf(2, 1, 1) + QPoint(c.clickRight, 0), Qt::LeftButton);
        ASSERT_EQ(msg.shown.size(), 1u) << c.title << " " << c.clickRight;
        EXPECT_EQ(msg.last().title, c.title) << c.clickRight;
    }
    EXPECT_EQ(ch.pointCount(1, 1), 3);
    EXPECT_EQ(ch.pointCount(2, 1), 1);
}

TEST_F(ChartInteractionTest, DragZoomResetAndEscape) {
    frmVGraph2D* w = emptyChart(4, 4);
    plat::Chart2D& ch = *w->Chart2D1;
    ch.setData(2, 1, {0.3}, {0.6});
    ch.replotNow();

    w->cmdZoom->click();
    EXPECT_EQ(plat::QtCursorControl().current(), plat::PtrCross);
    // The armed zoom shows as four entries in the chart's action list; the list is empty again
    // once a zoom is done.
    EXPECT_EQ(ch.actions().size(), 4u);
    // Esc while dragging cancels the drag and leaves the window open; the zoom stays armed.
    mouse(QEvent::MouseButtonPress, pixelAt(0.2, 0.8), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, pixelAt(0.5, 0.3), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(ch.zoomDragging());
    escape();
    EXPECT_FALSE(ch.zoomDragging());
    // The button is still down when Esc cancels, so its release arrives late and must not zoom:
    // the axis still ends at 1.
    mouse(QEvent::MouseButtonRelease, pixelAt(0.5, 0.3), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(chart(), w);
    EXPECT_EQ(ch.axisMax(ChartAxis::X), 1);
    EXPECT_EQ(ch.actions().size(), 4u);

    // A drag starting on a measured point zooms and asks nothing.
    w->cmdZoom->click();
    // The zoom was already armed and a second click on its button does not switch it off. The drag
    // runs from (0.3, 0.6) to (0.6, 0.2), so its corners give x from 0.3 to 0.6 and y from 0.2 to
    // 0.6.
    drag(pixelOf(2, 1, 1), pixelAt(0.6, 0.2));
    EXPECT_TRUE(msg.shown.empty());
    EXPECT_NEAR(ch.axisMin(ChartAxis::X), 0.3, 0.01);
    EXPECT_NEAR(ch.axisMax(ChartAxis::X), 0.6, 0.01);
    EXPECT_NEAR(ch.axisMin(ChartAxis::Y), 0.2, 0.01);
    EXPECT_NEAR(ch.axisMax(ChartAxis::Y), 0.6, 0.01);
    // The workspace range must follow the axes; it holds floats, hence the cast.
    EXPECT_FLOAT_EQ(ws.Graf.xmin, float(ch.axisMin(ChartAxis::X)));
    EXPECT_FLOAT_EQ(ws.Graf.ymax, float(ch.axisMax(ChartAxis::Y)));
    EXPECT_TRUE(ch.actions().empty());
    EXPECT_EQ(plat::QtCursorControl().current(), plat::PtrDefault);

    // The reset restores the range from before the zoom in both the chart and the workspace.
    w->cmdZoomReset->click();
    EXPECT_EQ(ch.axisMin(ChartAxis::X), 0);
    EXPECT_EQ(ch.axisMax(ChartAxis::X), 1);
    EXPECT_EQ(ch.axisMax(ChartAxis::Y), 1);
    EXPECT_EQ(ws.Graf.xmax, 1);
    EXPECT_FALSE(ch.zoomed());

    // Esc otherwise closes the chart, and the zoom's pointer goes with it.
    w->cmdZoom->click();
    escape();
    // The window is gone from here on, so w and ch must not be touched any more.
    EXPECT_EQ(chart(), nullptr);
    EXPECT_EQ(plat::QtCursorControl().current(), plat::PtrDefault);
}

TEST_F(ChartInteractionTest, ClickOnTheColourCaptionPicksTheColour) {
    int asked = 0;
    // The picker is replaced before the window is opened, so a click gets its colour from here and
    // no dialog waits for input.
    ctx.pickColor = [&](QColor) {
        ++asked;
        return QColor(10, 20, 30);
    };
    frmVGraph2D* w = emptyChart(4, 4);
    // The caption gets its events directly, bypassing the mouse helper, which sends to the plot.
    // Press and release together must ask for the colour just once.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->Label49, &press);
    QApplication::sendEvent(w->Label49, &release);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ws.AktFarbe, vel::rgb(10, 20, 30));
}

TEST_F(ChartInteractionTest, CurveLabelsOutsideTheZoomedRangeAreHidden) {
    frmVGraph2D* w = drawModel(4, 0.1, 60, 1.1f);
    w->parentWidget()->resize(900, 650);
    QApplication::processEvents();
    plat::Chart2D& ch = *w->Chart2D1;
    ch.replotNow();
    // The label names the group, series and point it is anchored to, which gives its position in
    // chart units below.
    const plat::ChartLabel l = ch.label(1);
    ASSERT_TRUE(l.shown);
    ASSERT_FALSE(ch.labelRect(1).isEmpty());
    const double ax = ch.x(l.group, l.series, l.point), ay = ch.y(l.group, l.series, l.point);

    // A zoom that leaves the labelled point to the right hides the label.
    w->cmdZoom->click();
    // The range ends at half the anchor's x, so the labelled point lies well to the right of the
    // visible part.
    drag(pixelAt(0.05 * ax, 1.0), pixelAt(0.5 * ax, 0.0));
    ch.replotNow();
    ASSERT_LT(ch.axisMax(ChartAxis::X), ax);
    EXPECT_TRUE(ch.labelRect(1).isEmpty()) << "anchor " << ax << ", " << ay;
    w->cmdZoomReset->click();
    ch.replotNow();
    EXPECT_FALSE(ch.labelRect(1).isEmpty());
    // Takes the label's offset back to get from its lower left corner to the anchor. With a corner
    // at (100, 50) and an offset of 5 this is (95, 55), as y grows downwards.
    EXPECT_TRUE(ch.plotRect().contains(ch.labelRect(1).bottomLeft() - QPoint(l.offset, -l.offset)));
}

// The label of a curve whose labelled point lies near the top (a product
// that reaches c = 1 in a range up to 1) or the right end of the plot stays
// inside the plot, under neither the title nor the frame; every model's
// curves in a small chart, and those reaching the top in a wide one.
TEST_F(ChartInteractionTest, CurveLabelsStayInsideThePlot) {
    struct View {
        QSize size;
        std::vector<int> models;
    };
    const View views[] = {{QSize(420, 300), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
                          {QSize(900, 650), {2, 16, 20}}};
    for (const auto& [size, models] : views)
        for (const int model : models) {
            SCOPED_TRACE("model " + std::to_string(model) + " in " + std::to_string(size.width()) + " x " +
                         std::to_string(size.height()));
            // The window of the previous round is closed first; in the first round there is none.
            if (chart()) chart()->parentWidget()->close();
            QApplication::processEvents();
            // The inputs are set anew in every round, so no model inherits values from the one
            // before.
            ws.kConst[2] = 0.05, ws.kConst[3] = 0.02, ws.nOrdnung = 1;
            ws.c0[3] = ws.c0[4] = ws.c0[5] = 0;
            if (model == 5 || model == 16) ws.c0[4] = 0.01; // the catalyst
            frmVGraph2D* w = drawModel(model, 0.5, 60, 1.0f);
            ASSERT_NE(w, nullptr);
            ws.KurvenZuZeichnen = 4; // the rest of the model's species
            w->cmdDraw->click();
            w->parentWidget()->resize(size);
            QApplication::processEvents();
            plat::Chart2D& ch = *w->Chart2D1;
            ch.replotNow();
            int shown = 0;
            for (int slot = 1; slot <= frmVGraph2D::kCurves; ++slot) {
                // An empty rectangle means that no label is drawn for this slot, so there is
                // nothing to check.
                const QRect box = ch.labelRect(slot);
                if (box.isEmpty()) continue;
                ++shown;
                EXPECT_TRUE(ch.plotRect().contains(box)) << ch.label(slot).text.toStdString() << ": label " << box.x() << ","
                                                         << box.y() << " " << box.width() << "x" << box.height() << ", plot "
                                                         << ch.plotRect().x() << "," << ch.plotRect().y() << " "
                                                         << ch.plotRect().width() << "x" << ch.plotRect().height();
            }
            // Without this the loop would also pass if not a single label had been drawn.
            EXPECT_GT(shown, 0);
            // Pictures are written only when the environment variable names a directory. Model 2
            // occurs in both views, and the width in the file name keeps the two apart.
            if (model == 2)
                if (const char* out = std::getenv("VELORAN_GRAB_DIR"))
                    w->parentWidget()->grab().save(QString("%1/chart_labels_at_the_top_%2.png").arg(out).arg(size.width()));
        }
}

// A picture of the chart zoomed in on model 4, with a read-out and a half-life marker.
TEST_F(ChartInteractionTest, ScreenshotZoomedWithReadOutAndMarker) {
    frmVGraph2D* w = drawModel(4, 0.1, 60, 1.1f);
    w->parentWidget()->resize(900, 650);
    QApplication::processEvents();
    plat::Chart2D& ch = *w->Chart2D1;
    ch.replotNow();
    // The marker is drawn in the current colour, so this must come before the half-life item is
    // triggered. The pixel search at the end looks for the same red.
    ws.AktFarbe = vel::rgb(220, 0, 0);
    w->mnuHalbA->trigger();
    w->cmdZoom->click();
    drag(pixelAt(2, 1.0), pixelAt(40, 0.1));
    ASSERT_NEAR(ch.axisMax(ChartAxis::X), 40, 0.5);
    ch.replotNow();
    // A point a fifth of the way along the curve. The division is whole-numbered and points count
    // from 1, so the curve needs at least five.
    const int mid = ch.pointCount(1, 1) / 5;
    // Two pixels each way make a distance of about 2.8, still within the reach of four.
    moveTo(pixelOf(1, 1, mid) + QPoint(2, 2));
    EXPECT_TRUE(w->lblMausPosNr->text().startsWith("K.")) << w->lblMausPosNr->text().toStdString();
    ch.replotNow();
    testing_support::TempDir dir;
    QImage img = w->parentWidget()->grab().toImage();
    EXPECT_TRUE(img.save(QString::fromStdString(dir.file("zoom.png"))));
    if (const char* keep = std::getenv("VELORAN_KEEP_PNG")) img.save(keep);
    // The hint over the legend, for a look at the strip in its widest state.
    moveTo(ch.legendRect().center());
    if (const char* keep = std::getenv("VELORAN_KEEP_PNG_HINT")) w->parentWidget()->grab().save(keep);
    // The marker line is on screen, in the pixel column its x falls on or a
    // neighbour: where a line at a half pixel lands depends on the last bit of
    // the rounding, which differs between optimisation levels.
    QImage chartImg = ch.grab().toImage();
    const int mx = int(std::lround(ch.toPixel(ch.x(1, 26, 1), 0.5).x()));
    int marked = 0;
    for (int x = mx - 1; x <= mx + 1; ++x) {
        int column = 0;
        // Two pixels at the top and bottom are left out to keep clear of the plot's frame.
        for (int y = ch.plotRect().top() + 2; y < ch.plotRect().bottom() - 2; ++y)
            column += QColor(chartImg.pixel(x, y)) == QColor(220, 0, 0);
        // The best single column counts, not the sum of the three, so scattered red pixels do not
        // add up to a line.
        marked = std::max(marked, column);
    }
    // The line is dashed, so its gaps leave much of the column uncoloured. In a plot 400 pixels
    // high, more than 100 red pixels are enough.
    EXPECT_GT(marked, ch.plotRect().height() / 4);
}
