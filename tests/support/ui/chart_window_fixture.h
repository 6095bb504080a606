#pragma once
// The chart window in a bare MDI main window, on a screen of 1280 x 1024
// pixels: the fixture of the chart window's tests.
#include "chart/catalogue.h"
#include "chart/ui/frm_vgraph2d.h"
#include "chart/ui/grafik.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "engine/time_course.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_registry.h"
#include "shared/workspace.h"
#include "support/scripted_messages.h"
#include "support/ui/loop_until.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

#include <gtest/gtest.h>

namespace testing_support {

/** A bare MDI main window for the chart. */
class ChartShell : public QMainWindow {
public:
    ChartShell() : mdi_(new QMdiArea(this)) { setCentralWidget(mdi_); }
    QMdiArea* mdiArea() const { return mdi_; }

private:
    QMdiArea* mdi_;
};

/** Runs the event loop until the chart window has ended the chart-file load
 *  its menu began (it reads beside the event loop). */
inline void awaitChartFile(frmVGraph2D& w) {
    if (!loopUntil([&w] { return !w.chartFileLoading(); })) ADD_FAILURE() << "the chart file load did not end";
    QApplication::processEvents();
}

/** Runs the event loop until the picture file, copy or page that "Ausführen" makes is done. */
inline void awaitPicture(frmVGraph2D& w) {
    if (!loopUntil([&w] { return !w.objGestaltung->pictureWriting(); })) ADD_FAILURE() << "the picture was not written";
    QApplication::processEvents();
}

class ChartWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        main.resize(1200, 900);
        main.show();
        ws.setScreenPlaces(plat::pixelsToTwipsX(1280), plat::pixelsToTwipsY(1024));
        ws.GraphLeftA = 0, ws.GraphTopA = 0, ws.GraphWidthA = 12000, ws.GraphHeightA = 9000;
        ctx.screenWidthPx = 1280;
        ctx.screenHeightPx = 1024;
    }
    void TearDown() override {
        if (frmVGraph2D* w = chart()) w->parentWidget()->close();
        QApplication::processEvents();
    }
    frmVGraph2D* chart() { return registry.formAs<frmVGraph2D>(frmVGraph2D::kName); }

    /** A model's concentration-time curves, c(A,0) = 1 and c(B,0) = 0.8, computed
     *  with 200 intervals and drawn into a fresh chart. */
    frmVGraph2D* drawModel(int model, double k1, double tMax, float concMax) {
        ws.ModelNr = int16_t(model);
        vel::SetCurveMask(model, ws);
        ws.c0[1] = 1, ws.c0[2] = 0.8;
        ws.kConst[1] = k1;
        ws.tMax = tMax;
        ws.AnzIntervalle = 200;
        int16_t err = 0;
        vel::CalcZeitverlauf(ws, model, ws.tMax, err);
        EXPECT_EQ(err, 0);
        ws.DiagrammTyp = int16_t(model);
        ws.Bereiche.ZeitMin = 0, ws.Bereiche.ZeitMax = float(tMax), ws.Bereiche.KonzMin = 0, ws.Bereiche.KonzMax = concMax;
        GrafZentrale(ctx, model);
        return chart();
    }

    ChartShell main;
    vel::Workspace ws;
    ScriptedMessages msg;
    plat::WindowRegistry registry;
    ChartContext ctx{ws, msg, registry, main.mdiArea(), nullptr, 0, 0, {}, {}};
};

} // namespace testing_support
