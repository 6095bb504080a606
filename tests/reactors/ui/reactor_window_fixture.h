#pragma once
// The main window with the simulation windows installed, as the reactor
// window tests drive it: typing into boxes, choosing a model, pictures saved
// for looking at.
#include "mainwindow/ui/frm_vel_model.h"
#include "platform/numtext.h"
#include "mainwindow/ui/mdi_vel.h"
#include "reactors/ui/frm_batch.h"
#include "reactors/ui/frm_protokoll.h"
#include "reactors/ui/frm_rohrreaktor.h"
#include "reactors/ui/sim_windows.h"
#include "simwindow/ui/sim_window.h"
#include "support/temp_dir.h"
#include "support/ui/loop_until.h"
#include "support/ui/real_app.h"

#include <QAction>
#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <memory>

namespace testing_support {

/** Presses the protocol's "File schließen / neues File öffnen" and runs the
 *  event loop until the file is written and copied (it is, beside the loop). */
inline void openNewProtocolFile(frmProtokoll& p) {
    p.cmdOpenNew->click();
    if (!loopUntil([&p] { return !p.copying(); })) ADD_FAILURE() << "the protocol copy did not end";
    QApplication::processEvents();
}

/** Sends the characters as key presses; "\r" is Enter. */
inline void typeKeys(QWidget* w, const QString& keys) {
    for (QChar c : keys) {
        const bool enter = c == '\r';
        QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Return : 0, Qt::NoModifier, enter ? QString("\r") : QString(c));
        QApplication::sendEvent(w, &press);
    }
}

/** A number as a user types it: 15 significant digits; where those round
 *  past the top of the Single range (the largest Single, 3.4028234663852886E+38,
 *  is 3.40282346638529E+38 in 15 digits, which the boxes refuse), the digits
 *  that read back as the number itself. */
inline QString typedNumber(double v) {
    const std::string text = num::doubleText(v);
    if (num::fitsSingle(v) && !num::fitsSingle(num::val(text))) {
        char exact[40];
        return QString::fromStdString({exact, std::to_chars(exact, exact + sizeof exact, v).ptr});
    }
    return QString::fromStdString(text).trimmed();
}

/** Saves a picture of the window (with its frame) when VELORAN_GRAB_DIR names a folder. */
inline void grabWindow(QWidget* w, const char* name) {
    QWidget* f = w->parentWidget() ? w->parentWidget() : w;
    const QPixmap pm = f->grab();
    EXPECT_FALSE(pm.isNull());
    if (const char* d = std::getenv("VELORAN_GRAB_DIR")) pm.save(QString("%1/%2.png").arg(d, name));
}

class ReactorWindowFixture : public ::testing::Test, protected RealApp {
protected:
    void SetUp() override {
        main = std::make_unique<MDIVEL>(ctx);
        main->resize(1600, 1000);
        main->show();
        InstallSimulationWindows(*main, sim);
        main->startUp(dir.path().string(), {});
    }
    void TearDown() override {
        main.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    /** Opens the batch (tube) window from the main menu. */
    frmBatch* openBatch() {
        main->item("mnuBatchR")->trigger();
        QApplication::processEvents();
        return registry.formAs<frmBatch>(frmBatch::kName);
    }
    frmRohrreaktor* openTube() {
        main->item("mnuRohrR")->trigger();
        QApplication::processEvents();
        return registry.formAs<frmRohrreaktor>(frmRohrreaktor::kName);
    }
    void chooseModel(int model) {
        main->modelWindow()->optTyp(vel::OptionIndexOf(model))->click();
        QApplication::processEvents();
    }
    /** Replaces a box's text by typing, as a user would. */
    void enter(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        typeKeys(box, text);
    }
    void enter(SimWindowBase* w, int index, const QString& text) { enter(w->inp(index), text); }
    std::string box(SimWindowBase* w, int index) const { return w->boxText("Inp", index); }

    TempDir dir;
    SimContext sim{ctx, chartCtx, dialogs};
    std::unique_ptr<MDIVEL> main;
};

} // namespace testing_support
