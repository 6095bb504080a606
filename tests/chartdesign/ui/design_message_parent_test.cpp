// The design dialog stays on top of every window: each message box, question
// and file dialog raised while it is shown must open over it, whichever window
// asked, or it stays hidden behind the dialog and the program seems frozen.
// The program's own message boxes and file dialogs run here, answered by a timer.
#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "platform/ui/qt_file_dialogs.h"
#include "platform/ui/qt_messages.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_registry.h"
#include "shared/workspace.h"
#include "support/ui/mdi_shell.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

/** Answers every modal box or file dialog as soon as it shows and records
 *  which window it opened over. */
class ModalAnswerer {
public:
    struct Seen {
        std::string title;
        QWidget* parent;
    };
    std::vector<Seen> seen;

    ModalAnswerer() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            seen.push_back({d->windowTitle().toStdString(), d->parentWidget()});
            d->reject(); // "Nein" where a question asks: nothing changes
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

class DesignMessageParentTest : public ::testing::Test {
protected:
    void SetUp() override {
        main.show();
        ws.setScreenPlaces(plat::pixelsToTwipsX(1280), plat::pixelsToTwipsY(1024));
        ws.GraphLeftA = 0, ws.GraphTopA = 0, ws.GraphWidthA = 9000, ws.GraphHeightA = 6000;
        ws.Graf.xmin = 0, ws.Graf.xmax = 10, ws.Graf.ymin = -1, ws.Graf.ymax = 1;
        w = ShowChartWindow(ctx);
        dlg = w->objGestaltung.get();
        w->Chart2D1->setData(1, 1, {1, 2, 3}, {-0.5, 0, 0.5});
        ws.KurveFrei[1] = vel::kFalse;
        ws.AnzKurven = 1;
        w->Chart2D1->setData(2, 1, {4, 5}, {0.25, 0.75});
        dlg->tabPunkte[0].visible = true;
        QApplication::processEvents();
        w->Chart2D1->replotNow();
    }
    void TearDown() override {
        if (frmVGraph2D* c = registry.formAs<frmVGraph2D>(frmVGraph2D::kName)) c->parentWidget()->close();
        QApplication::processEvents();
    }
    /** What opened since the last call, each over the design dialog. */
    void expectOverDialog(const std::vector<std::string>& titles) {
        std::vector<std::string> got;
        for (const ModalAnswerer::Seen& s : answerer.seen) {
            got.push_back(s.title);
            EXPECT_EQ(s.parent, dlg) << s.title;
        }
        EXPECT_EQ(got, titles);
        answerer.seen.clear();
    }

    testing_support::MdiShell main;
    vel::Workspace ws;
    plat::QtMessages msgs{&main};
    plat::QtFileDialogs files{&main};
    plat::WindowRegistry registry;
    ChartContext ctx{ws, msgs, registry, main.mdiArea(), nullptr, 0, 0, {}, {}, &files};
    frmVGraph2D* w = nullptr;
    frmVGraph2D_Gestaltung* dlg = nullptr;
    ModalAnswerer answerer;
};

TEST_F(DesignMessageParentTest, EveryQuestionWhileTheDialogIsShownOpensOverIt) {
    // Page 1: a log axis over a range below 0, a refused range on the range tab,
    // the legend tab's hint (the chart window's message).
    dlg->mnuDesignMore_Click();
    dlg->tabDesignCurrent = 10;
    dlg->cmdYLog->click();
    dlg->cmdLegendInfo->click();
    dlg->Tabcoord[1] = " 5";
    dlg->Tabcoord[2] = " 1";
    dlg->cmdTabCoord_OK->click();
    expectOverDialog({" Ausführung nicht möglich ", "Hinweis", "EINGABE-FEHLER"});

    // Page 6: a refused range.
    w->mnuCoord_Click();
    dlg->coord[3] = " 2";
    dlg->cmdCoord_OK->click();
    expectOverDialog({"EINGABE-FEHLER"});

    // Page 2: the hint, the curve file's save dialog, the chart window's colour
    // preselection and a click on a curve point in the chart window.
    dlg->mnuKurvenDesign_Click();
    dlg->cmdMsgDelPoint->click();
    dlg->cmdSaveCurveAsXY->click();
    QApplication::setActiveWindow(&main); // the user clicks into the chart
    w->cmdFarbVorwahl->click();
    QApplication::setActiveWindow(&main);
    const QPointF onCurve = w->Chart2D1->toPixel(2, 0);
    w->Chart2D1_MouseClick(1, 0, float(plat::pixelsToTwipsX(std::lround(onCurve.x()), w->Chart2D1)),
                           float(plat::pixelsToTwipsY(std::lround(onCurve.y()), w->Chart2D1)));
    expectOverDialog({"So wird ein einzelner Kurvenpunkt gelöscht", "Kurve speichern unter ...",
                      QCoreApplication::translate("QColorDialog", "Select Color").toStdString(),
                      "Löschen eines Kurvenpunktes"});

    // Page 3: the hint and a measured point clicked in the chart.
    dlg->mnuPunktDesign_Click();
    dlg->cmdDelSinglePoint->click();
    QApplication::setActiveWindow(&main);
    dlg->DeleteSingleMeasuringPoint(1, 2);
    expectOverDialog({"So wird ein einzelner Messpunkt gelöscht", "Löschen eines einzelnen Messpunktes"});
    EXPECT_EQ(w->Chart2D1->pointCount(2, 1), 2) << "answered No";

    // Hidden, the dialog leaves the boxes to the window that asked.
    dlg->FormGST_Hide(true);
    QApplication::setActiveWindow(&main);
    w->mnuDelLegendZeile_Click();
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].parent, &main);
}

} // namespace
