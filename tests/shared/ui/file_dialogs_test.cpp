#include "shared/project_file.h"
#include "shared/ui/comment_input.h"
#include "shared/ui/file_open_dialog.h"
#include "support/fake_forms.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace vel;
using namespace testing_support;

namespace {

const std::string kData =
    "Versuch 1\r\nmin\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n3\r\n"
    "0,0.1,0,0,0,0,0,298.15,0,0,0,0,0\r\n5,0.08,0,0,0.02,0,0,298.15,0,0,0,0,-1\r\n"
    "12.5,0.05,0,0,0.05,0,0.0123,300,1.5,2.5,0,0,0\r\n";

void press(QWidget* w, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
}

// Runs `action` once the modal dialog is showing.
void whenShown(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

struct FileOpenTest : ::testing::Test {
    TempDir dir;
    Workspace ws;
    ScriptedMessages msgs;
    FileOpenDialogWindow dlg{ws, msgs};
    FileOpenRequest req;

    void SetUp() override {
        writeBytes(dir.file("Messung.VE3"), kData);
        ws.ProjKommentar = "Projekt ohne Daten";
        ws.DatFile.clear();
        writeBytes(dir.file("leer.VC3"), projectFileBytes(ws, FakeForms{}, "05.03.2024"));
        ws.ProjKommentar = "mit Daten";
        ws.DatFile = "/x/Messung.VE3";
        writeBytes(dir.file("voll.VC3"), projectFileBytes(ws, FakeForms{}, "06.03.2024"));
        ws.ProjKommentar.clear();
        ws.DatFile.clear();
        req.folder = dir.path().string();
        req.pattern = "*.VE3";
        req.caption = "Laden experimenteller Daten";
    }

    QListWidgetItem* item(const QString& name) {
        auto found = dlg.filOpenList()->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    void select(const QString& name) {
        QListWidgetItem* it = item(name);
        ASSERT_NE(it, nullptr) << name.toStdString();
        dlg.filOpenList()->setCurrentItem(it);
    }
};

} // namespace

TEST_F(FileOpenTest, CancelEscAndCloseBoxReportCancel) {
    const std::function<void()> ways[] = {
        [&] { dlg.cmdOpenCancel()->click(); },
        [&] { press(&dlg, Qt::Key_Escape); },
        [&] { dlg.close(); },
    };
    for (const auto& way : ways) {
        whenShown([&] {
            select("Messung.VE3");
            way();
        });
        const FileOpenResult r = dlg.ShowFileOpenDialog(req);
        EXPECT_TRUE(r.cancelled);
        EXPECT_EQ(r.fullPath, "");
        EXPECT_EQ(r.fileName, "");
        EXPECT_EQ(r.folder, "");
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_EQ(ws.DatKommentar, "");
}

TEST_F(FileOpenTest, AcceptingReturnsFolderNameAndPath) {
    whenShown([&] {
        select("Messung.VE3");
        EXPECT_EQ(dlg.txtOpenFile()->text(), "Messung.VE3");
        EXPECT_EQ(dlg.Label7()->text(), " 3 Messpunkte");
        EXPECT_EQ(dlg.Text1()->toPlainText(), "Versuch 1");
        dlg.cmdOpenOK()->click();
    });
    const FileOpenResult r = dlg.ShowFileOpenDialog(req);
    ASSERT_FALSE(r.cancelled);
    EXPECT_EQ(r.fileName, "Messung.VE3");
    EXPECT_EQ(r.folder, std::filesystem::canonical(dir.path()).string());
    EXPECT_EQ(r.fullPath, r.folder + "/Messung.VE3");
    EXPECT_EQ(dlg.windowTitle(), "Laden experimenteller Daten");
}

TEST_F(FileOpenTest, CurrentDataFileIsPreselectedAndUnknownNamesAreRefused) {
    ws.DatTitel = "messung.ve3";
    whenShown([&] {
        ASSERT_NE(dlg.filOpenList()->currentItem(), nullptr);
        EXPECT_EQ(dlg.filOpenList()->currentItem()->text(), "Messung.VE3");
        EXPECT_EQ(dlg.Label7()->text(), " 3 Messpunkte");
        dlg.txtOpenFile()->setText("gibtsnicht.VE3");
        dlg.filOpenList()->setCurrentItem(nullptr);
        dlg.cmdOpenOK()->click();
        EXPECT_EQ(msgs.last().text, "Datei nicht gefunden");
        EXPECT_EQ(msgs.last().title, "Laden experimenteller Daten");
        EXPECT_TRUE(dlg.isVisible());
        dlg.txtOpenFile()->setText("*.VC3");
        dlg.cmdOpenOK()->click();
        EXPECT_EQ(dlg.filOpenList()->count(), 2);
        dlg.cmdOpenCancel()->click();
    });
    EXPECT_TRUE(dlg.ShowFileOpenDialog(req).cancelled);
}

TEST_F(FileOpenTest, ProjectPreviewChangesNothing) {
    req.pattern = "*.VC3";
    req.caption = "Projekt laden (*.VC3)";
    ws.ProjKommentar = "aktuell";
    whenShown([&] {
        select("leer.VC3");
        EXPECT_EQ(dlg.Label7()->text(), "(ohne Datenfile)");
        EXPECT_EQ(dlg.Text1()->toPlainText(), "Projekt ohne Daten");
        EXPECT_EQ(dlg.txtDatum()->text(), " vom 05.03.2024");
        select("voll.VC3");
        EXPECT_EQ(dlg.Label7()->text(), " Messung.VE3 vom 06.03.2024");
        EXPECT_EQ(dlg.lblFileComment()->text(), "Projekt-Kommentar");
        if (const char* out = std::getenv("VELORAN_GRAB_DIR"))
            dlg.grab().save(QString(out) + "/file_open_dialog.png");
        dlg.cmdOpenCancel()->click();
    });
    EXPECT_TRUE(dlg.ShowFileOpenDialog(req).cancelled);
    EXPECT_EQ(ws.ProjKommentar, "aktuell");
    EXPECT_EQ(ws.DatFile, "");
}

TEST_F(FileOpenTest, DelAsksAndDeletesOnlyAfterYes) {
    msgs.answers = {plat::AnsNo, plat::AnsYes};
    whenShown([&] {
        select("Messung.VE3");
        press(dlg.filOpenList(), Qt::Key_Delete);
        EXPECT_EQ(msgs.last().text, "File Messung.VE3 wirklich löschen?");
        EXPECT_EQ(msgs.last().title, "Löschen von Dateien bestätigen");
        EXPECT_EQ(msgs.last().style, plat::YesNo | plat::Question);
        EXPECT_TRUE(std::filesystem::exists(dir.file("Messung.VE3")));
        press(dlg.filOpenList(), Qt::Key_Delete);
        EXPECT_FALSE(std::filesystem::exists(dir.file("Messung.VE3")));
        EXPECT_EQ(dlg.txtOpenFile()->text(), "");
        EXPECT_EQ(dlg.Label7()->text(), "");
        EXPECT_EQ(dlg.Text1()->toPlainText(), "");
        EXPECT_EQ(dlg.filOpenList()->count(), 0);
        dlg.cmdOpenCancel()->click();
    });
    EXPECT_TRUE(dlg.ShowFileOpenDialog(req).cancelled);
}

TEST_F(FileOpenTest, AClickOnAnUnreadableFileReportsItOnce) {
    writeBytes(dir.file("kaputt.VE3"), "nur Kommentar\r\n");
    whenShown([&] {
        QListWidget* list = dlg.filOpenList();
        QListWidgetItem* it = item("kaputt.VE3");
        ASSERT_NE(it, nullptr);
        const QPoint at = list->visualItemRect(it).center();
        QMouseEvent down(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QMouseEvent up(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &down);
        QApplication::sendEvent(list->viewport(), &up);
        EXPECT_EQ(list->currentItem(), it);
        EXPECT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.last().title, "Meldung von ViewExpFile");
        dlg.cmdOpenCancel()->click();
    });
    EXPECT_TRUE(dlg.ShowFileOpenDialog(req).cancelled);

    // The same when it is preselected as the current data file.
    msgs.shown.clear();
    ws.DatTitel = "kaputt.VE3";
    whenShown([&] { dlg.cmdOpenCancel()->click(); });
    EXPECT_TRUE(dlg.ShowFileOpenDialog(req).cancelled);
    EXPECT_EQ(msgs.shown.size(), 1u);
}

TEST(CommentInput, OkAbortEscAndCloseBox) {
    Workspace ws;
    struct Case {
        const char* name;
        std::function<void(CommentInputDialog&)> act;
        const char* expected;
    };
    const Case cases[] = {
        {"OK", [](CommentInputDialog& d) { d.txtDatComm()->setPlainText("neu"); d.cmdOK()->click(); }, "neu"},
        {"Abbrechen", [](CommentInputDialog& d) { d.txtDatComm()->setPlainText("neu"); d.cmdAbort()->click(); }, ""},
        {"Esc", [](CommentInputDialog& d) { press(&d, Qt::Key_Escape); }, ""},
        {"close box", [](CommentInputDialog& d) { d.txtDatComm()->setPlainText("neu"); d.close(); }, "alt"},
        {"pasted line break", [](CommentInputDialog& d) { d.txtDatComm()->setPlainText("a\nb"); d.cmdOK()->click(); }, "a b"},
    };
    for (const Case& c : cases) {
        ws.ProjKommentar = "alt";
        CommentInputDialog dlg(ws);
        EXPECT_EQ(dlg.txtDatComm()->toPlainText(), "alt");
        whenShown([&] { c.act(dlg); });
        dlg.exec();
        EXPECT_EQ(ws.ProjKommentar, c.expected) << c.name;
    }
    ws.ProjKommentar = "";
    CommentInputDialog dlg(ws);
    dlg.show();
    press(dlg.txtDatComm(), Qt::Key_Return);
    EXPECT_EQ(dlg.txtDatComm()->toPlainText(), "");
    EXPECT_EQ(dlg.windowTitle().toStdString(), " Datei-Kommentar für Projekt (optional)");
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) dlg.grab().save(QString(out) + "/comment_input.png");
}
