// Dosmo's project and session file: the exact lines, save -> load -> save,
// locale independence, short and damaged files, the tool rule.
#include "labcalc/dosmo_project.h"

#include "labcalc/dosmo_program.h"
#include "labcalc/units.h"
#include "support/crlf_lines.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <clocale>
#include <filesystem>
#include <locale>
#include <set>

using namespace dosmo;
using testing_support::ScriptedMessages;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;
namespace fs = std::filesystem;

namespace {

DosmoState gestartet() {
    DosmoState s;
    dosmoStart(s, "prog", "0.75");
    return s;
}

struct Fenster : plat::WindowQuery {
    std::set<std::string, std::less<>> offen;
    bool IsFormLoaded(std::string_view name) const override { return offen.count(name) != 0; }
};

// The locale's decimal comma must not reach the file: the C locale is set to
// German where installed, and the C++ global locale always gets a comma.
struct Komma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};
class DeutschesLocale {
public:
    DeutschesLocale() : alt_(std::setlocale(LC_ALL, nullptr)), altCpp_(std::locale::global(std::locale(std::locale(), new Komma))) {
        ok_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~DeutschesLocale() {
        std::setlocale(LC_ALL, alt_.c_str());
        std::locale::global(altCpp_);
    }
    bool ok() const { return ok_; }

private:
    std::string alt_;
    std::locale altCpp_;
    bool ok_ = false;
};

} // namespace

TEST(DosmoProjekt, LinesOfATwoComponentProject) {
    DosmoState s = gestartet();
    s.AktivesWerkzeug = 21;
    s.MischModus = 1;
    s.ProbeVolumen = 12.5;
    s.KompFormel = {"", "H2O", "C2H5OH"};
    s.KompMolmasse = {0, 18.01528f, 46.06844f};
    s.KompDichte = {0, 0.998f, 0.789f};
    s.GewaehlteEinheit[1] = 3;
    const auto z = testing_support::crlfLines(projektText(s, "14.12.26"));
    ASSERT_EQ(z.size(), 57u + 1u); // the last line ends with CR LF too
    EXPECT_EQ(z.back(), "");
    const std::vector<std::string> anfang = {" 0",     "14.12.26", " 21", " 2", "12.5", "-1", " 1",
                                             "H2O",    "18.01528", ".998", "0",  "0",    "0",  "0",
                                             "C2H5OH", "46.06844", ".789", "0",  "0",    "0",  "0",
                                             "1",      " 3",       " 0"};
    EXPECT_EQ(std::vector<std::string>(z.begin(), z.begin() + 24), anfang);
    EXPECT_EQ(z[56], " "); // empty formula as a single blank
    EXPECT_EQ(s.LetzteFormel, " ");

    s.AnzKomponenten = 6;
    EXPECT_EQ(testing_support::crlfLines(projektText(s, "14.12.26")).size(), 85u + 1u);
}

TEST(DosmoProjekt, SaveLoadSaveIsByteIdenticalAlsoUnderAGermanLocale) {
    DeutschesLocale de;
    if (!de.ok()) GTEST_LOG_(INFO) << "de_DE.UTF-8 not installed: runs in the C locale";
    TempDir dir;
    DosmoState s = gestartet();
    s.StartOption = 1;
    s.AktivesWerkzeug = 25;
    s.AnzKomponenten = 6;
    s.ProbeVolumen = 12.5;
    s.ProzentAnzeige = 0;
    s.MischModus = 4;
    s.KompFormel = {"", "H2O", "C2H5OH", "Na,Cl", "\"Q", " Fe ", ""};
    s.KompMolmasse = {0, 18.01528f, 46.06844f, 58.44277f, 1.5e-7f, 1e20f, 0};
    s.KompDichte = {0, 0.998f, 0.789f, 2.165f, 0, 7.874f, 1};
    s.GewaehlteGroesse = 5;
    s.GewaehlteEinheit[5] = 3;
    s.GewaehlteEinheit[1] = 24;
    s.LetzteFormel = "CH3-CH2-OH";
    ScriptedMessages msg;
    const std::string a = dir.file("A.DS2"), b = dir.file("B.DS2");
    ASSERT_TRUE(speichereProjekt(s, a, "14.12.26", msg));
    EXPECT_NE(readBytes(a).find("\r\n12.5\r\n"), std::string::npos);

    DosmoState t = gestartet();
    const ProjektGelesen r = ladeProjekt(t, a, msg);
    EXPECT_TRUE(r.geoeffnet && r.werkzeugGelesen);
    EXPECT_TRUE(msg.shown.empty());
    EXPECT_EQ(t.KompFormel, s.KompFormel);
    EXPECT_EQ(t.KompMolmasse, s.KompMolmasse);
    EXPECT_EQ(t.KompDichte, s.KompDichte);
    EXPECT_EQ(t.ProbeVolumen, 12.5);
    EXPECT_EQ(t.ProzentAnzeige, 0);
    EXPECT_EQ(t.GewaehlteEinheit, s.GewaehlteEinheit);
    EXPECT_EQ(t.LetzteFormel, "CH3-CH2-OH");
    ASSERT_TRUE(speichereProjekt(t, b, "14.12.26", msg));
    EXPECT_EQ(readBytes(a), readBytes(b));
    EXPECT_FALSE(fs::exists(a + ".tmp~"));
}

TEST(DosmoProjekt, StartOptionOnlyAndEmptyFormula) {
    DosmoState s = gestartet();
    s.StartOption = 1;
    s.AnzKomponenten = 4;
    const std::string text = projektText(s, "14.12.26");

    DosmoState t = gestartet();
    liesProjektText(t, text, true);
    EXPECT_EQ(t.StartOption, 1);
    EXPECT_EQ(t.AnzKomponenten, 2);

    t.LetzteFormel = "x";
    liesProjektText(t, text, false);
    EXPECT_EQ(t.AnzKomponenten, 4);
    EXPECT_EQ(t.LetzteFormel, ""); // the single blank reads back as empty

    // The first read at start leaves a damaged start option to the whole read.
    DosmoState u = gestartet();
    EXPECT_TRUE(liesProjektText(u, "99999\r\n" + text.substr(text.find('\n') + 1), true).verweigert.empty());
    EXPECT_EQ(u.StartOption, 0);
}

// A project cut at any byte takes nothing and names the first line that is
// missing or lacks its line end; only the whole text (its last LF may be
// missing) is read. The start-option read takes line 1 once it is whole.
TEST(DosmoProjekt, ACutFileTakesNothingAndSaysWhereItEnds) {
    DosmoState s = gestartet();
    s.StartOption = 1;
    s.AktivesWerkzeug = 3;
    s.AnzKomponenten = 3;
    s.ProbeVolumen = 250;
    s.KompFormel[1] = "H2O";
    s.LetzteFormel = "NaCl";
    const std::string ganz = projektText(s, "14.12.26");
    ASSERT_EQ(ganz.substr(ganz.size() - 2), "\r\n");
    for (size_t schnitt = 0; schnitt < ganz.size(); ++schnitt) {
        SCOPED_TRACE(schnitt);
        const std::string teil = ganz.substr(0, schnitt);
        const int zeile = int(std::count(teil.begin(), teil.end(), '\n')) + (teil.ends_with('\r') ? 1 : 0) + 1;
        DosmoState t = gestartet();
        t.KompFormel[1] = "alt";
        const ProjektGelesen r = liesProjektText(t, teil, false);
        const bool ganzGelesen = schnitt == ganz.size() - 1;  // only the last LF is missing
        EXPECT_EQ(r.abgebrochenInZeile, ganzGelesen ? 0 : zeile);
        EXPECT_EQ(r.werkzeugGelesen, ganzGelesen);
        EXPECT_EQ(t.StartOption, ganzGelesen ? 1 : 0);
        EXPECT_EQ(t.AktivesWerkzeug, ganzGelesen ? 3 : 0);
        EXPECT_EQ(t.AnzKomponenten, ganzGelesen ? 3 : 2);
        EXPECT_EQ(t.ProbeVolumen, ganzGelesen ? 250 : 100);
        EXPECT_EQ(t.KompFormel[1], ganzGelesen ? "H2O" : "alt");
        EXPECT_EQ(t.LetzteFormel, ganzGelesen ? "NaCl" : "");
        EXPECT_TRUE(r.verweigert.empty());

        DosmoState u = gestartet();
        const ProjektGelesen start = liesProjektText(u, teil, true);
        const bool ersteZeileGanz = zeile > 1;
        EXPECT_EQ(start.abgebrochenInZeile, ersteZeileGanz ? 0 : 1);
        EXPECT_EQ(u.StartOption, ersteZeileGanz ? 1 : 0);
        if (HasFailure()) break;
    }
    // lines after the last are no cut
    DosmoState t = gestartet();
    EXPECT_EQ(liesProjektText(t, ganz + "mehr", false).abgebrochenInZeile, 0);
    EXPECT_EQ(t.AnzKomponenten, 3);
}

TEST(DosmoProjekt, DamagedValuesAreRefusedWithAMessage) {
    TempDir dir;
    const std::string pfad = dir.file("D.DS2");
    DosmoState s = gestartet();
    s.MischModus = 2;
    const auto zeilen = testing_support::crlfLines(projektText(s, "14.12.26"));
    const struct {
        size_t zeile;
        const char* wert;
        const char* meldung;
    } faelle[] = {
        {3, " 9", "- Zeile 4, Anzahl der Komponenten: 9"},
        {3, "-3", "- Zeile 4, Anzahl der Komponenten: -3"},
        {3, "99999", "- Zeile 4, Anzahl der Komponenten: 99999"},
        {3, "zwei", "- Zeile 4, Anzahl der Komponenten: zwei"},
        {4, "viel", "- Zeile 5, Probevolumen: viel"}, // an unreadable number keeps the old value
        {4, "1E999", "- Zeile 5, Probevolumen: 1E999"},
        {8, "nan", "- Zeile 9, Molmasse von Stoff 1: nan"},
        {9, "1E39", "- Zeile 10, Dichte von Stoff 1: 1E39"},
        {21, "35", "- Zeile 22, Größe: 35"},
        {21, "abc", "- Zeile 22, Größe: abc"},
        {22, " 25", "- Zeile 23, Einheit von Größe 1: 25"},
        {22, "-1", "- Zeile 23, Einheit von Größe 1: -1"},
        {22, "1E999", "- Zeile 23, Einheit von Größe 1: 1E999"},
        // the start option, the tool and the mixture mode: out of range, beyond
        // 16 bits, a text or beyond every number
        {0, " 7", "- Zeile 1, Startoption: 7"}, // the start stays automatic, as the options window shows
        {0, "99999", "- Zeile 1, Startoption: 99999"},
        {0, "abc", "- Zeile 1, Startoption: abc"},
        {0, "1E999", "- Zeile 1, Startoption: 1E999"},
        {2, " 24", "- Zeile 3, Werkzeug: 24"},
        {2, "99999", "- Zeile 3, Werkzeug: 99999"},
        {2, "abc", "- Zeile 3, Werkzeug: abc"},
        {2, "1E999", "- Zeile 3, Werkzeug: 1E999"},
        {5, "abc", "- Zeile 6, Prozentanzeige: abc"},
        {6, " 7", "- Zeile 7, Modus der Mischungsrechnung: 7"},
        {6, "99999", "- Zeile 7, Modus der Mischungsrechnung: 99999"},
        {6, "abc", "- Zeile 7, Modus der Mischungsrechnung: abc"},
        {6, "1E999", "- Zeile 7, Modus der Mischungsrechnung: 1E999"},
        // a long value shows its start; a damaged line shows its line, not its bytes
        {3, "zwei und noch viel mehr Text", "- Zeile 4, Anzahl der Komponenten: zwei und noch viel m..."},
        {3, "\x01\x02zwei\x7f", "- Zeile 4, Anzahl der Komponenten: unlesbare Zeichen"},
        {6, "\xc3\xa4\xe2\x80\x9c\xff", "- Zeile 7, Modus der Mischungsrechnung: unlesbare Zeichen"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.wert) + " in line " + std::to_string(f.zeile + 1));
        auto z = zeilen;
        z[f.zeile] = f.wert;
        std::string text;
        for (size_t i = 0; i + 1 < z.size(); ++i) text += z[i] + "\r\n";
        writeBytes(pfad, text);
        DosmoState t = gestartet();
        t.AnzKomponenten = 4;
        t.KompFormel[1] = "alt";
        t.GewaehlteEinheit[1] = 2;
        ScriptedMessages msg;
        ladeProjekt(t, pfad, msg);
        if (!f.meldung) {
            EXPECT_TRUE(msg.shown.empty());
            EXPECT_EQ(t.ProbeVolumen, 100);
            EXPECT_EQ(t.AnzKomponenten, 2);
            continue;
        }
        ASSERT_EQ(msg.shown.size(), 1u);
        EXPECT_NE(msg.last().text.find(f.meldung), std::string::npos) << msg.last().text;
        EXPECT_NE(msg.last().text.find(pfad), std::string::npos) << msg.last().text;
        EXPECT_EQ(msg.last().title, "Warnung");
        // nothing of a damaged line but its printable form reaches the warning
        for (unsigned char c : msg.last().text) EXPECT_TRUE(c >= 0x20 || c == '\r' || c == '\n') << int(c);
        if (f.zeile == 3) {
            EXPECT_EQ(t.AnzKomponenten, 4);
            EXPECT_EQ(t.KompFormel[1], "alt"); // nothing after the count is read
            EXPECT_EQ(t.MischModus, 2);
        } else {
            EXPECT_EQ(t.AnzKomponenten, 2);
        }
        if (f.zeile == 0) {
            EXPECT_EQ(t.StartOption, 0);
        }
        if (f.zeile == 2) {
            EXPECT_EQ(t.AktivesWerkzeug, 0);
        }
        if (f.zeile == 5) {
            EXPECT_EQ(t.ProzentAnzeige, 0); // a line 6 that cannot be read means fractions
        }
        if (f.zeile == 6) {
            EXPECT_EQ(t.MischModus, gestartet().MischModus);
        }
        if (f.zeile == 22) {
            EXPECT_EQ(t.GewaehlteEinheit[1], 2);
        }
        if (f.zeile == 4) {
            EXPECT_EQ(t.ProbeVolumen, 100);
        }
        if (f.zeile == 8) {
            EXPECT_EQ(t.KompMolmasse[1], gestartet().KompMolmasse[1]);
        }
        if (f.zeile == 21) {
            EXPECT_EQ(t.GewaehlteGroesse, 1);
        }
    }
}

TEST(DosmoProjekt, MissingFileChangesNothing) {
    DosmoState s = gestartet();
    s.StartOption = 1;
    ScriptedMessages msg;
    const ProjektGelesen r = ladeProjekt(s, "gibt/es/nicht.DS2", msg);
    EXPECT_FALSE(r.geoeffnet);
    EXPECT_EQ(s.StartOption, 1);
    EXPECT_EQ(s.ProzentAnzeige, -1);
    EXPECT_TRUE(msg.shown.empty());
}

// A file far larger than a project can be (a 1 GB line) is refused before it
// is read, with its name and the reason, and changes nothing.
TEST(DosmoProjekt, AFileFarTooLargeIsRefusedBeforeItIsRead) {
    TempDir dir;
    const std::string pfad = dir.file("RIESIG.DS2");
    writeBytes(pfad, "1\r\n");
    fs::resize_file(pfad, 1ull << 30);
    DosmoState s = gestartet();
    s.StartOption = 1;
    ScriptedMessages msg;
    const ProjektGelesen r = ladeProjekt(s, pfad, msg);
    EXPECT_FALSE(r.geoeffnet);
    EXPECT_EQ(s.StartOption, 1);
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_NE(msg.last().text.find("zu groß"), std::string::npos) << msg.last().text;
    EXPECT_NE(msg.last().text.find(pfad), std::string::npos) << msg.last().text;
}

TEST(DosmoProjekt, FailedSaveIsReportedAndLeavesTheOldFile) {
    TempDir dir;
    DosmoState s = gestartet();
    ScriptedMessages msg;
    EXPECT_FALSE(speichereProjekt(s, dir.file("fehlt/X.DS2"), "14.12.26", msg));
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.last().title, "Fehler beim Abspeichern der Projektdatei");
    EXPECT_EQ(msg.last().style, plat::Critical);
    EXPECT_EQ(msg.last().text, "Pfad nicht gefunden\r\nDatei: " + dir.file("fehlt/X.DS2"));
    // The session file's title names the session.
    s.SitzungsDatei = dir.file("fehlt/DOSLASTSESSION.DS2");
    EXPECT_FALSE(speichereProjekt(s, s.SitzungsDatei, "14.12.26", msg));
    EXPECT_EQ(msg.last().title, "Fehler beim Abspeichern der Sitzungs-Datei");

    // A folder where the file should be: the rename fails and nothing is left behind.
    const std::string ordner = dir.file("S.DS2");
    fs::create_directories(fs::path(ordner) / "inhalt");
    EXPECT_FALSE(speichereProjekt(s, ordner, "14.12.26", msg));
    EXPECT_EQ(msg.shown.size(), 3u);
    EXPECT_FALSE(fs::exists(ordner + ".tmp~"));
    EXPECT_TRUE(fs::is_directory(ordner));
}

TEST(DosmoProjekt, ActiveToolRule) {
    const struct {
        std::vector<std::string> offen;
        int vorher, nachher;
    } faelle[] = {
        {{}, 21, 0},
        {{"Frmunits"}, 3, 1},
        {{"Frmunits", "frmCalcMolmasse"}, 1, 1},
        {{"frmGemische"}, 23, 23},
    };
    for (const auto& f : faelle) {
        DosmoState s = gestartet();
        s.AktivesWerkzeug = static_cast<int16_t>(f.vorher);
        Fenster w;
        w.offen.insert(f.offen.begin(), f.offen.end());
        aktivesWerkzeugPruefen(s, w);
        EXPECT_EQ(s.AktivesWerkzeug, f.nachher);
    }
}
