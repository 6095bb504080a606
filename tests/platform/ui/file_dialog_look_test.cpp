// The system's file dialogs as the programs open them: the list of a folder
// shows every column whole (the size "29,5 KiB", the type "Einfaches
// Textdokument" on a German system), in both number forms and in a font one
// point larger.
#include "platform/ui/qt_file_dialogs.h"
#include "support/temp_dir.h"
#include "support/ui/controls_whole.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat;

namespace {

class FileDialogLook : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(FileDialogLook, ColumnsShowTheirTextsWhole) {
    testing_support::LargerFont font(GetParam());
    testing_support::TempDir dir;
    testing_support::writeBytes(dir.file("Messung.VE3"), std::string(30200, '1'));
    testing_support::writeBytes(dir.file("Notiz zum Versuch.txt"), std::string(30200, 'a'));
    std::filesystem::create_directory(dir.path() / "Ordner");
    QWidget main;
    main.resize(1600, 1000);
    main.show();
    QtFileDialogs files(&main);
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        std::vector<std::string> faults;
        int rows = 0;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            auto* list = d->findChild<QTreeView*>();
            ASSERT_NE(list, nullptr);
            // the folder is read beside the dialog: wait for its three entries
            QElapsedTimer waited;
            waited.start();
            while (list->model()->rowCount(list->rootIndex()) < 3 && waited.elapsed() < 10000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            QApplication::processEvents();
            rows = list->model()->rowCount(list->rootIndex());
            EXPECT_TRUE(list->isVisible()) << "the folder is shown as a list with its columns";
            faults = testing_support::controlsNotWhole(d);
            d->reject();
        });
        const FileDialogRequest r{"Laden", "Alle Dateien (*)|*", "", dir.path().string(), ""};
        EXPECT_FALSE(save ? files.saveFile(r) : files.openFile(r));
        EXPECT_EQ(rows, 3);
        for (const std::string& f : faults) ADD_FAILURE() << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, FileDialogLook, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "larger_font" : "system_font"; });
