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

#include <cstring>
#include <filesystem>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

namespace {

namespace fs = std::filesystem;

/** What can stand under a protocol's name besides a file of ours. */
enum class Occupant { File, DanglingLink, LinkToFile, LinkToFolder, Folder, NamedPipe, Socket };

const char* occupantName(Occupant o) {
    switch (o) {
    case Occupant::File: return "Datei";
    case Occupant::DanglingLink: return "Verweis ins Leere";
    case Occupant::LinkToFile: return "Verweis auf eine Datei";
    case Occupant::LinkToFolder: return "Verweis auf einen Ordner";
    case Occupant::Folder: return "Ordner";
    case Occupant::NamedPipe: return "benannte Pipe";
    case Occupant::Socket: return "Socket";
    }
    return "";
}

/** Puts an occupant of the kind under `path`; its aims (a link's target) lie beside it in `aside`. */
void occupy(Occupant o, const fs::path& path, const fs::path& aside) {
    switch (o) {
    case Occupant::File: testing_support::writeBytes(path.string(), "fremd"); break;
    case Occupant::DanglingLink: fs::create_symlink(aside / "fehlt.CSV", path); break;
    case Occupant::LinkToFile:
        testing_support::writeBytes((aside / "ziel.txt").string(), "ziel");
        fs::create_symlink(aside / "ziel.txt", path);
        break;
    case Occupant::LinkToFolder: fs::create_symlink(aside, path); break;
    case Occupant::Folder:
        fs::create_directory(path);
        testing_support::writeBytes((path / "innen.txt").string(), "innen");
        break;
    case Occupant::NamedPipe: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; break;
    case Occupant::Socket: {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(s, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        ASSERT_LT(path.string().size(), sizeof a.sun_path) << path;
        std::strcpy(a.sun_path, path.c_str());
        EXPECT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0) << path;
        ::close(s);
        break;
    }
    }
}

/** The occupant stands as it was put there. */
void stillThere(Occupant o, const fs::path& path, const fs::path& aside) {
    const auto st = fs::symlink_status(path);
    switch (o) {
    case Occupant::File: EXPECT_EQ(testing_support::readBytes(path.string()), "fremd"); break;
    case Occupant::DanglingLink:
        EXPECT_EQ(fs::read_symlink(path), aside / "fehlt.CSV");
        EXPECT_FALSE(fs::exists(aside / "fehlt.CSV")) << "nothing written through the link";
        break;
    case Occupant::LinkToFile:
        EXPECT_EQ(fs::read_symlink(path), aside / "ziel.txt");
        EXPECT_EQ(testing_support::readBytes((aside / "ziel.txt").string()), "ziel");
        break;
    case Occupant::LinkToFolder: EXPECT_EQ(fs::read_symlink(path), aside); break;
    case Occupant::Folder:
        EXPECT_EQ(st.type(), fs::file_type::directory);
        EXPECT_EQ(testing_support::readBytes((path / "innen.txt").string()), "innen");
        break;
    case Occupant::NamedPipe: EXPECT_EQ(st.type(), fs::file_type::fifo); break;
    case Occupant::Socket: EXPECT_EQ(st.type(), fs::file_type::socket); break;
    }
}

class ProtocolNameTakenTest : public ProtocolWindowTest, public testing::WithParamInterface<Occupant> {};

std::string occupantTestName(const testing::TestParamInfo<Occupant>& i) {
    static const char* const kNames[] = {"File", "DanglingLink", "LinkToFile", "LinkToFolder", "Folder", "NamedPipe", "Socket"};
    return kNames[static_cast<int>(i.param)];
}

} // namespace

// Whatever stands under the day's protocol name (and the next one) when the
// file is written, a file, a link leading anywhere or nowhere, a folder, a
// pipe, a socket, it is left as it is and the rows go to the next free name;
// the window names it, and offers the one after it for the next file.
TEST_P(ProtocolNameTakenTest, ANameTakenByAnythingIsSkipped) {
    const Occupant kind = GetParam();
    SCOPED_TRACE(occupantName(kind));
    frmProtokoll* p = twoRowsRecorded();
    ASSERT_NE(p, nullptr);
    const std::string chosen = vel::ProtFilePath(ws);
    const std::string stem = chosen.substr(0, chosen.size() - 6);
    ASSERT_EQ(chosen, stem + "01.CSV");
    testing_support::TempDir aside;
    for (const char* n : {"01.CSV", "02.CSV"}) occupy(kind, stem + n, aside.path());
    testing_support::openNewProtocolFile(*p);
    const std::string written = stem + "03.CSV";
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().text, vel::ProtNameTakenText(chosen, written));
    const auto lines = testing_support::crlfLines(testing_support::readBytes(written));
    ASSERT_GE(lines.size(), 11u);
    for (int row : {8, 9}) EXPECT_EQ(lines[row], testing_support::sysDec("1;0;0.3678795;0.6321205;0.1;0.6321;10;0.6321205;")) << row;
    EXPECT_EQ(ws.AnzProtZeilen, 0);
    EXPECT_EQ(vel::ProtFilePath(ws), stem + "04.CSV") << "the next free name for the next file";
    for (const char* n : {"01.CSV", "02.CSV"}) stillThere(kind, stem + n, aside.path());
}

INSTANTIATE_TEST_SUITE_P(Occupants, ProtocolNameTakenTest,
                         testing::Values(Occupant::File, Occupant::DanglingLink, Occupant::LinkToFile, Occupant::LinkToFolder,
                                         Occupant::Folder, Occupant::NamedPipe, Occupant::Socket),
                         occupantTestName);
