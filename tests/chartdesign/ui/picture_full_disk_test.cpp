// Pictures and chart files written onto a full disk, through the chart
// window's menu "  &Bild ...": the old file stays as it was, and the message
// names the file and the reason.
#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "support/file_size_limit.h"
#include "support/scripted_file_dialogs.h"
#include "support/temp_dir.h"
#include "support/ui/chart_window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace testing_support;

class PictureFullDiskTest : public ChartWindowFixture {
protected:
    void SetUp() override {
        ChartWindowFixture::SetUp();
        ws.Graf.xmin = 0, ws.Graf.xmax = 50, ws.Graf.ymin = 0, ws.Graf.ymax = 1;
        ws.OC2Dir = dir.path().string() + "/";
        ctx.files = &files;
        w = ShowChartWindow(ctx);
        w->Chart2D1->setData(1, 1, {0, 25, 50}, {0, 0.8, 0.4});
        QApplication::processEvents();
    }
    void answer(const std::string& p) { files.answers.push_back(plat::FileChoice{p, "x"}); }
    std::size_t filesInFolder() const {
        return std::size_t(std::distance(std::filesystem::directory_iterator(dir.path()), {}));
    }

    TempDir dir;
    ScriptedFileDialogs files;
    frmVGraph2D* w = nullptr;
};

} // namespace

// The disk takes 4096 bytes of a file: a picture's last buffered part, or all
// of a bitmap, fails to be written. The whole picture must fit or nothing changes.
TEST_F(PictureFullDiskTest, APictureThatDoesNotFitKeepsTheOldFileAndSaysSo) {
    frmVGraph2D_Gestaltung& dlg = *w->objGestaltung;
    w->mnuBild_Click(2);
    const int formats = dlg.cmbGraphFormat->count();
    ASSERT_EQ(formats, 4);
    for (int i = 0; i < formats; ++i) {
        w->mnuBild_Click(2);
        dlg.cmbGraphFormat->setCurrentIndex(i);
        dlg.cmbGraphFormat_Click();
        const std::string name = "bild" + std::to_string(i) + dlg.cmbGraphFormat->currentText().section('(', 1).chopped(1).toStdString();
        SCOPED_TRACE(name);
        writeBytes(dir.file(name), "altes Bild");
        msg.shown.clear();
        answer(dir.file(name));
        {
            FileSizeLimit disk(4096);
            dlg.cmdPrint->click();
            awaitPicture(*w);
        }
        ASSERT_EQ(msg.shown.size(), 1u) << "a picture that was not written is reported";
        EXPECT_NE(msg.last().text.find(name), std::string::npos) << msg.last().text;
        EXPECT_NE(msg.last().text.find("Datenträger voll"), std::string::npos) << msg.last().text;
        EXPECT_EQ(readBytes(dir.file(name)), "altes Bild");
        EXPECT_EQ(filesInFolder(), std::size_t(i + 1)) << "no temporary file left";
    }

    // With room on the disk the same picture is written over the old one.
    answer(dir.file("bild0.BMP"));
    w->mnuBild_Click(2);
    dlg.cmbGraphFormat->setCurrentIndex(0);
    dlg.cmbGraphFormat_Click();
    msg.shown.clear();
    dlg.cmdPrint->click();
    awaitPicture(*w);
    EXPECT_TRUE(msg.shown.empty());
    EXPECT_EQ(readBytes(dir.file("bild0.BMP")).substr(0, 2), "BM");
}

TEST_F(PictureFullDiskTest, AChartFileThatDoesNotFitKeepsTheOldFileAndSaysSo) {
    writeBytes(dir.file("diagramm.oc2"), "alte Datei");
    answer(dir.file("diagramm.oc2"));
    {
        FileSizeLimit disk(1024);
        w->mnuSaveOC2_Click();
    }
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_NE(msg.last().text.find("diagramm.oc2"), std::string::npos) << msg.last().text;
    EXPECT_NE(msg.last().text.find("Datenträger voll"), std::string::npos) << msg.last().text;
    EXPECT_EQ(readBytes(dir.file("diagramm.oc2")), "alte Datei");
    EXPECT_EQ(filesInFolder(), 1u);
}
