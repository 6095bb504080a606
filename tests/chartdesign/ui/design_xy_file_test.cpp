// "Kurve in File .XY speichern" on the curve page: a curve drawn from the x-y
// editor goes into an x-y file that the editor reads back with the same points;
// a save that fails says so and keeps the file that was there.
#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "evaluation/ui/frm_xy_edit.h"
#include "mainwindow/ui/mdi_vel.h"
#include "reactors/ui/sim_windows.h"
#include "support/temp_dir.h"
#include "support/ui/real_app.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the real main window with scripted dialog and message answers, and follows one curve
// through it. Points typed into the x-y editor are drawn in the chart window, saved through its
// design form, and read back by a newly opened editor. The forms are looked up by name in the
// registry, while ws carries the last file and folder between them.
class DesignXYFileTest : public ::testing::Test, protected testing_support::RealApp {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        main = std::make_unique<MDIVEL>(ctx);
        main->resize(1600, 1000);
        main->show();
        InstallSimulationWindows(*main, sim);
        InstallXYEditor(*main, sim);
        main->startUp(dir.path().toStdString(), {});
    }
    // Destroys the window while sim and the context it was built with still exist.
    void TearDown() override { main.reset(); }

    frmXYEdit* openEditor() {
        main->item("mnuEditXY")->trigger();
        QApplication::processEvents();
        return registry.formAs<frmXYEdit>(frmXYEdit::kName);
    }
    frmVGraph2D* chart() const { return registry.formAs<frmVGraph2D>(frmVGraph2D::kName); }
    // Clears the old entry first, because the test reuses the same two boxes for each point. The
    // trailing '\r' is sent as Return, and nothing else is pressed between one point and the next.
    static void typeInto(QLineEdit* box, const QString& text) {
        box->selectAll();
        box->del();
        for (QChar c : text + '\r') {
            const bool enter = c == '\r';
            // Key code 0 is enough for ordinary characters, since QLineEdit inserts the event's
            // text.
            QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Return : 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }
    // The answer must be queued before the click, because click() runs the handler before it
    // returns.
    void save(const std::string& path) {
        dialogs.answers.push_back(plat::FileChoice{path, "k.XY"});
        chart()->objGestaltung->cmdSaveCurveAsXY->click();
    }

    QTemporaryDir dir;
    SimContext sim{ctx, chartCtx, dialogs};
    std::unique_ptr<MDIVEL> main;
};

TEST_F(DesignXYFileTest, CurveGoesToAnXYFileTheEditorReadsBack) {
    frmXYEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // The x values are unsorted, so the order of entry must survive, and "-0,25" covers a decimal
    // comma: it is saved as -.2500000E+00.
    for (auto [x, y] : {std::pair{"1.5", "2"}, {"-0,25", "0.001"}, {"3", "12345.67"}}) {
        typeInto(editor->y[0], x);
        typeInto(editor->y[1], y);
    }
    editor->optIsPoints[0]->click(); // "als Kurve"
    editor->cmdDrawXY->click();
    ASSERT_NE(chart(), nullptr);
    plat::Chart2D& ch = *chart()->Chart2D1;
    ASSERT_EQ(ch.pointCount(frmVGraph2D::kCurveGroup, 1), 3);

    frmVGraph2D_Gestaltung& dlg = *chart()->objGestaltung;
    dlg.mnuKurvenDesign_Click();
    ASSERT_TRUE(dlg.cmdSaveCurveAsXY->isEnabled());
    // A bare name and a folder set here must turn up as the dialog's suggestions; after the save
    // XYFile holds the full path.
    ws.XYFile = "alt.XY";
    ws.XYDir = dir.path().toStdString() + "/";
    const std::string path = dir.filePath("kurve.XY").toStdString();
    save(path);
    const plat::FileDialogRequest& asked = dialogs.asked.back();
    EXPECT_EQ(asked.title, "Kurve speichern unter ...");
    EXPECT_EQ(asked.filter, "x-y-Daten (*.XY)|*.XY");
    EXPECT_EQ(asked.defaultExt, ".XY");
    EXPECT_EQ(asked.fileName, "alt.XY");
    EXPECT_EQ(asked.initialDir, dir.path().toStdString() + "/");
    EXPECT_TRUE(msgs.shown.empty());
    // Numbers have seven digits after a leading point: 12345.67 becomes .1234567E+05 and 0.001
    // becomes .1000000E-02.
    EXPECT_EQ(testing_support::readBytes(path), "\"Kurvenpunkte\"\r\n.1500000E+01;.2000000E+01\r\n"
                                                "-.2500000E+00;.1000000E-02\r\n.3000000E+01;.1234567E+05\r\n");
    EXPECT_EQ(ws.XYFile, path);
    EXPECT_EQ(ws.XYDir, dir.path().toStdString() + "/");

    // A fresh editor loads the file: the chart's points come back.
    msgs.answers.push_back(plat::AnsNo); // the typed list is not saved
    editor->cmdEsc->click();
    QApplication::processEvents();
    editor = openEditor();
    dialogs.answers.push_back(plat::FileChoice{path, "kurve.XY"});
    editor->cmdLoad->click();
    ASSERT_EQ(editor->points().size(), 3u);
    for (int i = 1; i <= 3; ++i) {
        // Chart points count from 1, the editor's from 0. Narrowing to float allows an exact
        // comparison although 12345.67 has no exact binary form.
        EXPECT_EQ(editor->points()[std::size_t(i - 1)].x, float(ch.x(frmVGraph2D::kCurveGroup, 1, i))) << i;
        EXPECT_EQ(editor->points()[std::size_t(i - 1)].y, float(ch.y(frmVGraph2D::kCurveGroup, 1, i))) << i;
    }
    EXPECT_EQ(editor->txtComment->text(), "\"Kurvenpunkte\"");

    // Cancelled: nothing asked, nothing written.
    const std::size_t boxes = msgs.shown.size();
    // No answer is queued here, since the earlier save and load used theirs up; that stands for
    // cancelling.
    chart()->objGestaltung->cmdSaveCurveAsXY->click();
    EXPECT_EQ(msgs.shown.size(), boxes);

    // A file that cannot be written is named, and the file there stays whole.
    testing_support::writeBytes(path, "alt\r\n");
    // The old content has to be written before the file becomes read-only.
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("kurve.XY"), QFileDevice::ReadOwner));
    save(path);
    ASSERT_EQ(msgs.shown.size(), boxes + 1);
    EXPECT_EQ(msgs.last().title, "Meldung von cmdSaveCurveAsXY");
    EXPECT_EQ(msgs.last().style, plat::Critical | plat::OkOnly);
    EXPECT_EQ(msgs.last().text, "Zugriff verweigert\r\nDatei: " + path);
    EXPECT_EQ(testing_support::readBytes(path), "alt\r\n");
    // The folder "fehlt" is never created, so the reason differs from that of the read-only file.
    save(dir.filePath("fehlt/kurve.XY").toStdString());
    EXPECT_EQ(msgs.last().text, "Pfad nicht gefunden\r\nDatei: " + dir.filePath("fehlt/kurve.XY").toStdString());
}

} // namespace
