// The result protocol's "File schließen / neues File öffnen": the file is
// written and copied to the clipboard beside the event loop.
#include "reactors/protocol_file.h"
#include "reactors/ui/frm_protokoll.h"
#include "reactors/ui/reactor_window_fixture.h"
#include "support/crlf_lines.h"
#include "support/gated_threads.h"
#include "support/refused_threads.h"
#include "support/ui/loop_until.h"
#include "support/ui/paint_counter.h"
#include "support/ui/system_decimal.h"
#include "support/ui/takes_input.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

class ProtocolWindowTest : public testing_support::ReactorWindowFixture {
protected:
    /** A batch run of model 2 recorded twice in the protocol window. */
    frmProtokoll* twoRowsRecorded() {
        frmBatch* w = openBatch();
        chooseModel(2);
        w->optInpSelect[0]->click();
        enter(w, 0, "1");
        enter(w, 10, "0.1");
        enter(w, 14, "10");
        w->cmdCalcBatch->click();
        w->findChild<QPushButton*>("cmdProtocol")->click();
        frmProtokoll* p = registry.formAs<frmProtokoll>(frmProtokoll::kName);
        p->cmdRecordResult->click();
        p->cmdRecordResult->click();
        EXPECT_EQ(ws.AnzProtZeilen, 2);
        return p;
    }
};

} // namespace

// While the file is written and read back, the handler has long returned: the
// window keeps painting (a timer fires, the window paints), the busy pointer
// shows, the program takes no input, and nothing has changed yet. Then the
// file holds both rows, the clipboard their copy with tabs, the table is empty
// and the window offers the next name.
TEST_F(ProtocolWindowTest, TheFileIsWrittenAndCopiedBesideTheEventLoop) {
    frmProtokoll* p = twoRowsRecorded();
    ASSERT_NE(p, nullptr);
    const std::string file = vel::ProtFilePath(ws);
    QApplication::clipboard()->setText("vorher");
    testing_support::GatedThreads gate;
    std::optional<testing_support::PaintCounter> painted(std::in_place, p);
    p->cmdOpenNew->click();
    ASSERT_TRUE(p->copying());
    EXPECT_FALSE(testing_support::takesClick(p->cmdHelp)) << "no input meanwhile";
    EXPECT_TRUE(p->window()->isEnabled()) << "nothing greyed";
    EXPECT_GT(hourglass.count(), 0);
    p->update();
    EXPECT_TRUE(testing_support::loopRunsAndPaints(*painted))
        << "the windows paint while the file is copied";
    EXPECT_TRUE(p->copying());
    EXPECT_EQ(QApplication::clipboard()->text(), "vorher");
    EXPECT_EQ(ws.AnzProtZeilen, 2);
    EXPECT_FALSE(std::filesystem::exists(file));

    gate.open();
    ASSERT_TRUE(testing_support::loopUntil([&] { return !p->copying(); })) << "the copy did not end";
    painted.reset();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_TRUE(p->window()->isEnabled());
    EXPECT_EQ(hourglass.count(), 0);
    const auto lines = testing_support::crlfLines(testing_support::readBytes(file));
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[9], testing_support::sysDec("1;0;0.3678795;0.6321205;0.1;0.6321;10;0.6321205;"));
    const auto clip = testing_support::crlfLines(QApplication::clipboard()->text().toStdString());
    ASSERT_GE(clip.size(), 10u);
    EXPECT_EQ(clip[9], testing_support::sysDec("1\t0\t0.3678795\t0.6321205\t0.1\t0.6321\t10\t0.6321205\t"));
    EXPECT_EQ(ws.AnzProtZeilen, 0);
    EXPECT_FALSE(p->cmdOpenNew->isEnabled());
    EXPECT_NE(vel::ProtFilePath(ws), file) << "a new name for the next file";
}

// When the system starts no thread for it, nothing is written: the message
// says so, and the rows stay for the next attempt.
TEST_F(ProtocolWindowTest, WithoutAThreadTheRowsStayForTheNextAttempt) {
    frmProtokoll* p = twoRowsRecorded();
    ASSERT_NE(p, nullptr);
    const std::string file = vel::ProtFilePath(ws);
    {
        testing_support::RefusedThreads none;
        testing_support::openNewProtocolFile(*p);
    }
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_NE(msgs.last().text.find("nicht geschrieben"), std::string::npos) << msgs.last().text;
    EXPECT_NE(msgs.last().text.find("Thread"), std::string::npos) << msgs.last().text;
    EXPECT_EQ(ws.AnzProtZeilen, 2);
    EXPECT_TRUE(p->cmdOpenNew->isEnabled());
    EXPECT_TRUE(p->window()->isEnabled());
    EXPECT_EQ(vel::ProtFilePath(ws), file);
    testing_support::openNewProtocolFile(*p);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(ws.AnzProtZeilen, 0);
}

// A second program took the protocol's name since it was chosen (its file is
// far larger than ours): it stays whole, the rows go to the next free name,
// and the window says which; the next offered name is free again.
TEST_F(ProtocolWindowTest, AFileThatTookTheNameMeanwhileStaysAndTheWindowNamesTheNewOne) {
    frmProtokoll* p = twoRowsRecorded();
    ASSERT_NE(p, nullptr);
    const std::string chosen = vel::ProtFilePath(ws);
    const std::string outside(16u << 20, 'o');
    testing_support::writeBytes(chosen, outside);
    testing_support::openNewProtocolFile(*p);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().title, "Ergebnis-Protokoll");
    const std::string next = chosen.substr(0, chosen.size() - 6) + "02.CSV";
    EXPECT_EQ(msgs.last().text, vel::ProtNameTakenText(chosen, next));
    EXPECT_EQ(testing_support::readBytes(chosen), outside);
    const auto lines = testing_support::crlfLines(testing_support::readBytes(next));
    ASSERT_GE(lines.size(), 11u);
    EXPECT_EQ(lines[9], testing_support::sysDec("1;0;0.3678795;0.6321205;0.1;0.6321;10;0.6321205;"));
    const auto clip = testing_support::crlfLines(QApplication::clipboard()->text().toStdString());
    ASSERT_GE(clip.size(), 10u) << "the clipboard holds the file written";
    EXPECT_EQ(clip[9], testing_support::sysDec("1\t0\t0.3678795\t0.6321205\t0.1\t0.6321\t10\t0.6321205\t"));
    EXPECT_EQ(ws.AnzProtZeilen, 0);
    EXPECT_FALSE(std::filesystem::exists(vel::ProtFilePath(ws))) << "a free name for the next file";
}

// Quitting while the protocol is being written: its rows are in its file, so
// nothing is asked about them and no second file of the header alone appears.
TEST_F(ProtocolWindowTest, QuittingWhileTheFileIsWrittenAsksNothingAndWritesOneFile) {
    frmProtokoll* p = twoRowsRecorded();
    ASSERT_NE(p, nullptr);
    const std::string file = vel::ProtFilePath(ws);
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    {
        testing_support::GatedThreads gate;
        p->cmdOpenNew->click();
        ASSERT_TRUE(p->copying());
        gate.open();
        msgs.answers = {plat::AnsYes};  // were the question asked
        EXPECT_TRUE(main->mnuExit_Click());
    }
    for (const auto& b : msgs.shown) EXPECT_EQ(b.text.find("noch nicht in die Protokoll-Datei"), std::string::npos) << b.text;
    std::vector<std::string> protocols;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".CSV") protocols.push_back(e.path().string());
    ASSERT_EQ(protocols.size(), 1u) << "one protocol, no file of its header alone";
    EXPECT_EQ(protocols[0], file);
    const auto lines = testing_support::crlfLines(testing_support::readBytes(file));
    ASSERT_GE(lines.size(), 11u);
    for (int row : {8, 9}) EXPECT_EQ(lines[row], testing_support::sysDec("1;0;0.3678795;0.6321205;0.1;0.6321;10;0.6321205;")) << row;
}
