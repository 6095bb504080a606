// The mixture calculator, the protocol sheet, the options window and the
// session file, driven headless through Dosmo's main window.
#include "labcalc/dosmo_project.h"
#include "labcalc/mixture.h"
#include "labcalc/ui/dosmo_look.h"
#include "labcalc/ui/frm_dos_options.h"
#include "labcalc/ui/frm_druckblatt.h"
#include "labcalc/ui/frm_gemische.h"
#include "labcalc/ui/frm_units.h"
#include "labcalc/ui/mdi_dosmo.h"
#include "platform/ui/screen.h"
#include "support/file_size_limit.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

#include <deque>

#include <sys/stat.h>
#include <unistd.h>

using namespace dosmo;
using dosmo::ui::pxY;

namespace {

// FileChoice takes the full path first and the bare file name second. Without a slash lastIndexOf
// gives -1, so mid(0) makes the whole text the name.
plat::FileChoice wahl(const QString& pfad) {
    return {pfad.toStdString(), pfad.mid(pfad.lastIndexOf('/') + 1).toStdString()};
}

// sendEvent delivers the key straight to the widget and returns once it has been handled, so
// neither keyboard focus nor an event loop is needed before the next check.
void enter(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(w, &press);
}

// The file is opened without QIODevice::Text, so CR LF arrives unchanged and callers can compare
// it or split at it. A file that cannot be opened reads as an empty string.
QString lies(const QString& pfad) {
    QFile f(pfad);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// Members are destroyed in reverse order, so the window, declared last, goes before the state, the
// message recorder and the scripted dialogs it was given. Keep w below them.
struct Mischung : ::testing::Test {
    QTemporaryDir ordner;
    DosmoState s;
    testing_support::ScriptedMessages msg;
    testing_support::ScriptedFileDialogs dialoge;
    std::unique_ptr<MDIDosmo> w;

    void SetUp() override { starte(); }

    // The dialogs and the end-of-program handler are set again on each start, because neuStart
    // builds a new MDIDosmo that knows nothing of the former one's settings.
    void starte() {
        w = std::make_unique<MDIDosmo>(s, msg, nullptr, ordner.path().toStdString());
        w->setProgrammEnde([] {});
        w->setDateiDialoge(&dialoge);
        w->show();
    }
    // Exit and a fresh start on the same program folder, optionally with a
    // session file changed in between.
    void neuStart(std::optional<QStringList> sitzungsZeilen = std::nullopt) {
        // Closing writes the session file from s, so it must come before the file is replaced and
        // before s is reset. Pointers to forms fetched before this call belong to the destroyed
        // window and must be fetched again.
        w->close();
        w.reset();
        if (sitzungsZeilen) {
            // The QFile lives in this inner block so that it is flushed and closed before starte()
            // reads the file. join puts no break after the last entry: a list split from a
            // complete file ends in an empty entry and so gets its final CR LF back, while a
            // shortened list ends without one.
            QFile f(QString::fromStdString(sitzung()));
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(sitzungsZeilen->join("\r\n").toUtf8());
        }
        // Assigning to the same object keeps the fixture's s valid for the next window. With the
        // defaults back in place, a value found after the start must have come from the file.
        s = DosmoState{};
        starte();
    }
    std::string sitzung() const { return (ordner.path() + "/DOSLASTSESSION.DS2").toStdString(); }

    // The argument is a menu index and not the mode number: index 5, for instance, gives
    // MischModus 4.
    frmGemische* modus(int menuIndex) {
        w->mnuKonz_Click(menuIndex);
        return w->gemische();
    }
    // The count goes in first because it decides which rows are shown; it has to lie in 2 to 6 or
    // the box refuses it. Controls count from 1, the vectors from 0. A non-empty molmassen must be
    // at least as long as formeln.
    void komponenten(frmGemische* g, const std::vector<QString>& formeln, const std::vector<QString>& molmassen = {}) {
        g->txtKompzahl()->setText(QString::number(formeln.size()));
        for (size_t i = 0; i < formeln.size(); ++i) {
            g->txtFormel(static_cast<int>(i + 1))->setText(formeln[i]);
            if (!molmassen.empty()) g->txtMolmasse(static_cast<int>(i + 1))->setText(molmassen[i]);
        }
    }
};

} // namespace

TEST_F(Mischung, WindowHeightsFollowCountAndMode) {
    // Heights are in twips and pass through pxY before they are compared with widget pixels. In
    // mode 1, going from 2 to 6 components adds 1248 twips to the inner frame (2124 to 3372) but
    // 1280 to the window (6540 to 7820), so neither height can be derived from the other by a
    // fixed margin.
    const struct {
        int menu, n, frame, fenster;
    } faelle[] = {{1, 6, 3372, 7820}, {3, 6, 3372, 8420}, {5, 6, 3372, 8620}, {6, 6, 3372, 8620}, {1, 2, 2124, 6540}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.menu);
        frmGemische* g = modus(f.menu);
        g->txtKompzahl()->setText(QString::number(f.n));
        EXPECT_EQ(g->frame1()->height(), pxY(f.frame, g));
        EXPECT_EQ(g->fensterHoeheTwips(), f.fenster);
        EXPECT_EQ(w->rahmen(g)->height(), pxY(f.fenster, g));
    }
    // Counts outside 2..6 typed into the box are refused.
    frmGemische* g = modus(1);
    g->txtKompzahl()->setText("3");
    // The four texts are above the range, negative, empty and just below the range. The checks
    // after the loop expect the 3 accepted before it, so a refused text must leave both the state
    // and the visible rows alone.
    for (const char* t : {"9", "-3", "", "1"}) g->txtKompzahl()->setText(t);
    EXPECT_EQ(s.AnzKomponenten, 3);
    EXPECT_TRUE(g->txtFormel(3)->isVisibleTo(g));
    EXPECT_FALSE(g->txtFormel(4)->isVisibleTo(g));
}

TEST_F(Mischung, CaptionsAreNotCut) {
    for (int menu : {1, 2, 3, 5, 6}) {
        for (int16_t prozent : {int16_t(-1), int16_t(0)}) for (int16_t n : {int16_t(2), int16_t(6)}) {
            // The trace packs the three loop values into one number: menu 3, six components and
            // prozent -1 give 300 + 60 - 1 = 359.
            SCOPED_TRACE(menu * 100 + n * 10 + prozent);
            s.ProzentAnzeige = prozent; // the load makes the chosen option bold
            s.AnzKomponenten = n;       // a count other than 2 lays the rows out early in the load
            frmGemische* g = modus(menu);
            std::vector<QWidget*> beschriftet = {g->optProzent(0), g->optProzent(1), g->lblVolumen()};
            for (int i = 1; i <= 6; ++i) beschriftet.push_back(g->lblLineNo(i));
            for (int i = 4; i <= 6; ++i) beschriftet.push_back(g->lblText(i));
            // Rows beyond the chosen count are hidden, so they are passed over. For the others
            // sizeHint gives the width the text needs in the current font, which is larger when
            // the option is bold.
            for (QWidget* c : beschriftet)
                if (c->isVisibleTo(g)) {
                    EXPECT_GE(c->width(), c->sizeHint().width()) << c->metaObject()->className();
                }
        }
    }
}

TEST_F(Mischung, ModeOneComputesShowsAndRecordsOnce) {
    frmGemische* g = modus(1);
    EXPECT_EQ(g->ueberschrift()->text(), "Vorgabe Stoffmengenanteile => Massenanteile");
    EXPECT_FALSE(g->txtResult2(1)->isVisibleTo(g));
    EXPECT_TRUE(g->txtVorgabe(2)->isReadOnly());
    // With 40 % water the mass parts are 40 * 18.015 = 720.6 and 60 * 46.07 = 2764.2, so water has
    // 720.6 / 3484.8 = 20.67837 %. Row 2 is read-only because the program fills in the rest up to
    // 100.
    komponenten(g, {"H2O", "C2H5OH"}, {"18.015", "46.07"});
    g->txtVorgabe(1)->setText("40");
    g->cmdCalc()->click();
    EXPECT_TRUE(msg.shown.empty());
    EXPECT_EQ(g->txtVorgabe(2)->text(), " 60");
    EXPECT_EQ(g->txtResult(1)->text(), " 20.67837");
    EXPECT_EQ(g->txtResult(2)->text(), " 79.32162");
    const std::string dash44 = std::string(44, '-');
    // p is a reference, so it follows later additions to the protocol. That is why the length is
    // stored on its own before the second calculation.
    const std::string& p = s.ProtokollText;
    EXPECT_EQ(p.find("\r\n        Dosmo-Protokoll vom  "), 0u);
    EXPECT_NE(p.find("Umrechnung von Stoffmengenanteilen in Massenanteile\r\n"), std::string::npos);
    EXPECT_NE(p.find("Stoff(1) = H2O    ;M/ (kg/kmol) =  18.015"), std::string::npos);
    EXPECT_NE(p.find("\r\n        " + dash44 + "\r\n                        |Stoff(1)     |Stoff(2)     "),
              std::string::npos);

    // A repeat appends only the rows; Enter in the last input row calculates.
    const size_t laenge = p.size();
    enter(g->txtVorgabe(1));
    // Comparing everything after the old end, and not just searching in it, proves that the
    // heading and the substance list are not written a second time.
    EXPECT_EQ(s.ProtokollText.substr(laenge),
              "Stoffmenge (%)  | 40          | 60          \r\n        Massenanteil (%)| 20.67837    | 79.32162    "
              "\r\n        \r\n        " + dash44 + "\r\n        ");
}

TEST_F(Mischung, RefusalsLeaveResultsAndProtocol) {
    frmGemische* g = modus(2);
    komponenten(g, {"", ""}, {"18.015", "0"});
    g->txtVorgabe(1)->setText("100.5");
    // Taken before the first attempt, so the comparison at the end covers both refusals: the sum
    // above 100 and the molar mass of 0.
    const std::string vorher = s.ProtokollText;
    g->cmdCalc()->click();
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.last().text, "S U M M E   G R Ö S S E R   A L S   1 0 0 % !");
    g->txtVorgabe(1)->setText("40");
    g->cmdCalc()->click();
    EXPECT_EQ(msg.last().text, kMeldungMolmassen);
    // The remainder 100 - 40 is written before the molar masses are checked, so it appears
    // although no result follows. The leading space marks a number formatted by the program; typed
    // text has none.
    EXPECT_EQ(g->txtVorgabe(2)->text(), " 60"); // the rest shows although refused
    EXPECT_EQ(g->txtResult(1)->text(), " 0");
    EXPECT_EQ(s.ProtokollText, vorher);
}

TEST_F(Mischung, ModeThreeFromFormulasKeepsTheTypedLastMass) {
    frmGemische* g = modus(3);
    komponenten(g, {"H2O", "C2H5OH", "CH3-OH"});
    g->cmdCalcMM()->click();
    EXPECT_EQ(g->txtMolmasse(2)->text(), " 46.06844");
    // The hyphen typed in "CH3-OH" is gone from the stored formula once the molar masses have been
    // calculated.
    EXPECT_EQ(s.KompFormel[3], "CH3OH");
    EXPECT_FALSE(g->txtVorgabe(3)->isReadOnly());
    // This mode takes masses, not percentages, so the last row is an input of its own. It is typed
    // first to show that later entries in rows 1 and 2 do not overwrite it with a remainder, which
    // would be 100 - 10 - 20 = 70.
    g->txtVorgabe(3)->setText("30");
    g->txtVorgabe(1)->setText("10");
    g->txtVorgabe(2)->setText("20");
    EXPECT_EQ(g->txtVorgabe(3)->text(), "30");
    enter(g->txtVorgabe(2)); // moves on to the last mass
    EXPECT_TRUE(msg.shown.empty());
    EXPECT_EQ(g->txtResult(3)->text(), " 0");
    g->cmdCalc()->click();
    // The masses 10, 20 and 30 add up to 60, so the mass fractions are 10/60 = 16.66667 % and
    // 30/60 = 50 %. txtResult2 holds the mole fractions, found by dividing each mass by its molar
    // mass and relating it to the sum.
    EXPECT_EQ(g->txtResult(1)->text(), " 16.66667");
    EXPECT_EQ(g->txtResult(3)->text(), " 50");
    EXPECT_EQ(g->txtResult2(1)->text(), " 28.82812");
    EXPECT_EQ(g->txtResult2(2)->text(), " 22.54674");
    EXPECT_EQ(g->txtResult2(3)->text(), " 48.62514");
}

TEST_F(Mischung, ModeFourRecipeAndDefaultDensity) {
    frmGemische* g = modus(5);
    EXPECT_TRUE(g->txtVolumen()->isVisibleTo(g));
    EXPECT_EQ(g->txtVolumen()->text(), " 100");
    komponenten(g, {"C2H5OH", "H2O"});
    g->cmdCalcMM()->click();
    g->txtDichte(1)->setText("789");
    g->txtDichte(2)->setText("998");
    g->txtVolumen()->setText("250");
    g->txtVorgabe(1)->setText("30");
    g->cmdCalc()->click();
    EXPECT_TRUE(msg.shown.empty());
    // The volumes are taken as additive. One gram of mixture fills 0.3/0.789 + 0.7/0.998 =
    // 1.081631 cm^3, so 250 cm^3 weigh 231.1325 g, of which 30 % is 69.33973 g. Divided by 0.789
    // that gives the 87.88306 cm^3 in txtResult2, and the two volumes add up to 250.
    EXPECT_EQ(g->txtResult(1)->text(), " 69.33973");
    EXPECT_EQ(g->txtResult(2)->text(), " 161.7927");
    EXPECT_EQ(g->txtResult2(1)->text(), " 87.88306");
    EXPECT_EQ(g->txtResult2(2)->text(), " 162.1169");
    EXPECT_NE(s.ProtokollText.find("Probe-Volumen V /cm^3 = 250"), std::string::npos);

    // A density of 0 does not stop the calculation: a warning is shown, 1000 is put in its place
    // and the work goes on. At 1000 kg/m^3 grams and cm^3 have the same figure, hence the equal
    // results for row 2.
    g->txtDichte(2)->setText("0");
    g->cmdCalc()->click();
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.last().title, "Warnung");
    EXPECT_EQ(g->txtDichte(2)->text(), "1000");
    EXPECT_EQ(g->txtResult(2)->text(), g->txtResult2(2)->text());
}

TEST_F(Mischung, TypedMolarMassOfARowWithoutFormulaSurvivesALayout) {
    frmGemische* g = modus(1);
    g->txtMolmasse(2)->setText("58.44");
    // Changing the count up and back makes the form lay out its rows twice. The leading space
    // expected afterwards shows that the box was filled again from the stored value and does not
    // merely still hold the typed text.
    g->txtKompzahl()->setText("3");
    g->txtKompzahl()->setText("2");
    EXPECT_EQ(g->txtMolmasse(2)->text(), " 58.44");
    EXPECT_FLOAT_EQ(s.KompMolmasse[2], 58.44f);
}

TEST_F(Mischung, ProtocolSheetShowsPrintsSavesAndCopies) {
    frmGemische* g = modus(1);
    komponenten(g, {"H2O", "C2H5OH"}, {"18.015", "46.07"});
    g->txtVorgabe(1)->setText("40");
    g->cmdDruckblatt()->click();
    frmDruckblatt* d = w->druckblatt();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Ergebnis-Tabelle (editierbar)");
    // the buttons side by side, none under its neighbour; the sheet at the top
    // of the screen, below the main window's menu and tool bar, with its text
    // from the first line
    QApplication::processEvents();
    // Listed from left to right, because the loop compares each button's right edge with the left
    // edge of the next.
    const QPushButton* knoepfe[] = {d->cmdClose(), d->cmdPrint(), d->cmdFile(), d->cmdCtrlC(), d->cmdDeleteList()};
    for (size_t i = 1; i < std::size(knoepfe); ++i)
        EXPECT_LT(knoepfe[i - 1]->geometry().right(), knoepfe[i]->x()) << knoepfe[i]->text().toStdString();
    EXPECT_LE(d->cmdDeleteList()->geometry().right(), d->width());
    EXPECT_EQ(d->y(), plat::topBelowMainMenu(d));
    EXPECT_GT(d->y(), w->menuBar()->mapToGlobal(QPoint(0, w->menuBar()->height())).y());
    EXPECT_EQ(d->text1()->textCursor().position(), 0);
    // The sheet is already open here, so this also checks that it follows a new calculation.
    // QPlainTextEdit returns plain LF, so the CR LF of the protocol is converted before comparing.
    g->cmdCalc()->click();
    EXPECT_EQ(d->text1()->toPlainText(), QString::fromStdString(s.ProtokollText).replace("\r\n", "\n"));

    // Printing: one page per copy, each starting with seven empty lines.
    const QString pdf = ordner.path() + "/prot.pdf";
    // The callback takes the place of the print dialog: it sets up the printer, and returning true
    // accepts. Output goes to a PDF so that the pages can be counted without a device.
    d->setDruckDialog([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        p.setCopyCount(2);
        return true;
    });
    d->cmdPrint()->click();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    // The character after "/Type /Page" is part of the search so that the page tree entry "/Type
    // /Pages" is not counted as a page.
    EXPECT_EQ(inhalt.count("/Type /Page\n") + inhalt.count("/Type /Page\r") + inhalt.count("/Type /Page "), 2);
    EXPECT_TRUE(msg.shown.empty());

    // Saving: the chosen name is proposed next time; a failure is reported.
    const QString datei = ordner.path() + "/Lauf.TXT";
    // The answers are used up in order, one per click: a writable file, a file in a folder that
    // does not exist, and a cancelled dialog.
    dialoge.answers = {wahl(datei), wahl(ordner.path() + "/fehlt/X.TXT"), std::nullopt};
    d->cmdFile()->click();
    // The file ends with one line break more than the protocol text.
    EXPECT_EQ(lies(datei).toStdString(), s.ProtokollText + "\r\n");
    EXPECT_EQ(s.ProtDateiName, "Lauf.TXT");
    d->cmdFile()->click();
    EXPECT_EQ(dialoge.asked[1].fileName, "Lauf.TXT");
    EXPECT_EQ(dialoge.asked[1].initialDir, ordner.path().toStdString());
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.last().style, plat::Critical);
    d->cmdFile()->click(); // cancelled: nothing
    EXPECT_EQ(msg.shown.size(), 1u);

    // Spreadsheet copy keeps the signs.
    s.DezimalKomma = -1;
    // Both "|" and ";" become tabs, the decimal point becomes a comma and the row of dashes
    // becomes blanks, while the minus signs of the number and of its exponent have to stay.
    d->text1()->setPlainText("x|-1.5E-07;---");
    d->cmdCtrlC()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "x\t-1,5E-07\t   ");
    EXPECT_EQ(msg.last().title, "in Zwischenablage kopieren");

    d->cmdDeleteList()->click();
    EXPECT_EQ(s.ProtokollText, "");

    // Six components in mode 1 ask for landscape first.
    g->txtKompzahl()->setText("6");
    // Returning false cancels, so nothing is printed and the hint remains the last message.
    d->setDruckDialog([](QPrinter&) { return false; });
    d->cmdPrint()->click();
    EXPECT_EQ(msg.last().title, "Hinweis");
}

TEST(Druckblatt, EachCopyStartsANewPageWithSevenEmptyLines) {
    // The arguments are the text, the lines per page and the number of copies. Seven empty lines
    // plus the empty first line of the text make the eight before "Kopf"; the last entry comes
    // from the line break added at the end.
    const auto seiten = frmDruckblatt::druckSeiten("\r\n        Kopf\r\n        ", 60, 2);
    ASSERT_EQ(seiten.size(), 2u);
    for (const QStringList& seite : seiten)
        EXPECT_EQ(seite, (QStringList{"", "", "", "", "", "", "", "", "        Kopf", "        ", ""}));
    // A long text goes on over further pages.
    std::string lang;
    for (int i = 0; i < 100; ++i) lang += "Zeile\r\n";
    const auto viele = frmDruckblatt::druckSeiten(lang, 60, 1);
    ASSERT_EQ(viele.size(), 2u);
    EXPECT_EQ(viele[0].size(), 60);
    // The top margin is given once per copy and not on the following pages: page 1 holds 7 empty
    // lines and 53 of text, page 2 the other 47 and the 2 empty ones, which makes 49.
    EXPECT_EQ(viele[1].size(), 7 + 100 + 2 - 60); // the text ends with a line break, and one more follows
}

TEST_F(Mischung, SessionIsWrittenAtExitAndRestoredAtStart) {
    frmGemische* g = modus(5);
    komponenten(g, {"C2H5OH", "H2O", "NaCl"});
    g->txtVolumen()->setText("12.5");
    neuStart();
    const QStringList zeilen = lies(QString::fromStdString(sitzung())).split("\r\n");
    EXPECT_EQ(zeilen.size(), 64 + 1);
    EXPECT_EQ(zeilen[2], " 25");
    EXPECT_EQ(zeilen[4], "12.5");
    // g points into the window that neuStart destroyed, so the form is fetched anew from here on.
    ASSERT_TRUE(w->gemische());
    EXPECT_EQ(s.MischModus, 4);
    EXPECT_EQ(s.AnzKomponenten, 3);
    EXPECT_EQ(w->gemische()->txtFormel(3)->text(), "NaCl");
    EXPECT_EQ(w->gemische()->txtVolumen()->text(), " 12.5");
    EXPECT_FALSE(w->units()); // the converter shown at start was closed
    EXPECT_NE(s.ProtokollText.find("Vorgabe von Massenanteilen und Probevolumen"), std::string::npos);

    // The manual start option: the next start reads only line 1.
    w->mnuOptions_Click();
    frmDosOptions* o = w->options();
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->optStart(0)->isChecked());
    EXPECT_TRUE(o->optStart(0)->font().bold());
    o->optStart(1)->click();
    o->close();
    EXPECT_EQ(s.StartOption, 1);
    // The file written here still describes three components, yet the start is expected to show
    // the default of 2 and the converter, which proves that the lines after the first were not
    // taken.
    neuStart();
    EXPECT_EQ(s.StartOption, 1);
    EXPECT_EQ(s.AnzKomponenten, 2);
    EXPECT_FALSE(w->gemische());
    EXPECT_TRUE(w->units());
}

TEST_F(Mischung, DamagedAndShortSessionFiles) {
    w->mnuKonz_Click(2);
    neuStart();
    const QStringList zeilen = lies(QString::fromStdString(sitzung())).split("\r\n");
    msg.shown.clear();
    neuStart(zeilen.mid(0, 5)); // cut short in line 5, after its value
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.last().text, "Einlesen hinter Dateiende: die Datei ist unvollständig, nichts wurde übernommen.\r\nDatei: " +
                                   sitzung() + "\r\nZeile: 5");
    EXPECT_EQ(s.AktivesWerkzeug, 0);
    EXPECT_FALSE(w->gemische());
    EXPECT_TRUE(w->units()) << "the converter shown at start stays";
    msg.shown.clear();

    QStringList z = zeilen;
    z[3] = " 9";
    neuStart(z);
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_NE(msg.last().text.find("- Zeile 4, Anzahl der Komponenten: 9"), std::string::npos);
    EXPECT_EQ(s.AnzKomponenten, 2);
    EXPECT_TRUE(w->gemische());
}

// Options beyond 16 bits, texts and numbers beyond every range in the start
// option, the tool and the mixture mode, and a line of damaged bytes: the
// warning at start names the file, each line and its value, and quotes no
// byte of the damaged line.
// A session file cut anywhere (by a full disk, a copy broken off): "letzte
// Sitzung laden" takes nothing of it and names the file and the line where it
// ends; the mixture shown stays. Only the whole file (also without the very
// last LF) is taken.
TEST_F(Mischung, ACutSessionIsRefusedWithFileAndLineAndNothingIsLost) {
    frmGemische* g = modus(5);
    komponenten(g, {"C2H5OH", "H2O", "NaCl"});
    g->txtVolumen()->setText("12.5");
    neuStart();
    QFile f(QString::fromStdString(sitzung()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray ganz = f.readAll();
    f.close();
    ASSERT_TRUE(ganz.endsWith("\r\n"));
    QAction* letzte = nullptr;
    // The tool bar action is found by its exact tooltip, blanks included; a changed text ends the
    // test at the check below.
    for (QAction* a : w->toolbar1()->actions())
        if (a->toolTip() == " letzte Sitzung  laden  ") letzte = a;
    ASSERT_TRUE(letzte);

    // The mixture on screen differs from the saved one in mode, count, formulas and volume, so
    // anything taken over from a cut file would show in the comparisons.
    g = modus(1);
    komponenten(g, {"HCl", "KOH"});
    g->txtVolumen()->setText("7");
    // the session file as it stands now, loaded by "letzte Sitzung laden"
    auto laden = [&](const QByteArray& inhalt) {
        // The same QFile is opened again for each content, so it has to be closed before the
        // action reads the file and before the next call.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhalt);
        f.close();
        msg.shown.clear();
        letzte->trigger();
        QApplication::processEvents();
    };
    const DosmoState vorher = s;
    // Every length from the empty file up to two bytes short of the whole is tried. The loop stops
    // there because a file lacking just its last LF is accepted, as the second loop checks.
    for (qsizetype schnitt = 0; schnitt < ganz.size() - 1; ++schnitt) {
        SCOPED_TRACE(schnitt);
        const QByteArray teil = ganz.left(schnitt);
        laden(teil);
        // the line that is cut or missing: one after the last whole line
        const int zeile = int(teil.count('\n')) + (teil.endsWith('\r') ? 1 : 0) + 1;
        ASSERT_EQ(msg.shown.size(), 1u);
        EXPECT_EQ(msg.last().title, "Ausführung nicht möglich");
        EXPECT_EQ(msg.last().style, plat::Critical);
        EXPECT_EQ(msg.last().text, "Einlesen hinter Dateiende: die Datei ist unvollständig, nichts wurde übernommen.\r\nDatei: " +
                                       sitzung() + "\r\nZeile: " + std::to_string(zeile));
        EXPECT_EQ(s.AnzKomponenten, 2);
        EXPECT_EQ(s.MischModus, vorher.MischModus);
        EXPECT_EQ(s.KompFormel, vorher.KompFormel);
        EXPECT_EQ(s.ProbeVolumen, vorher.ProbeVolumen);
        EXPECT_EQ(s.GewaehlteEinheit, vorher.GewaehlteEinheit);
        EXPECT_EQ(s.LetzteFormel, vorher.LetzteFormel);
        ASSERT_TRUE(w->gemische());
        EXPECT_EQ(w->gemische()->txtFormel(1)->text(), "HCl");
        // One wrong cut would most likely repeat at the others, so the loop ends at the first
        // failure and its trace names the position.
        if (HasFailure()) break;
    }
    for (const QByteArray& ganze : {ganz.left(ganz.size() - 1), ganz}) {
        laden(ganze);
        // The streamed text is evaluated only when the expectation fails, so last() is not called
        // on an empty list.
        EXPECT_TRUE(msg.shown.empty()) << msg.last().text;
        EXPECT_EQ(s.AnzKomponenten, 3);
        EXPECT_EQ(s.MischModus, 4);
        ASSERT_TRUE(w->gemische());
        EXPECT_EQ(w->gemische()->txtFormel(3)->text(), "NaCl");
    }
}

TEST_F(Mischung, DamagedSessionOptionsAreNamedWithFileAndLine) {
    w->mnuKonz_Click(2);
    neuStart();
    QStringList z = lies(QString::fromStdString(sitzung())).split("\r\n");
    z[0] = "1E999";
    z[2] = "99999";
    // fromLatin1 makes one character of each byte and neuStart writes them as UTF-8, so C3 reaches
    // the file as C3 83 and A4 as C2 A4. These are the pairs that the message must not contain.
    z[4] = QString::fromLatin1("\xc3\xa4\xe2\x80\x9c\x01");
    z[6] = "abc";
    msg.shown.clear();
    neuStart(z);
    ASSERT_EQ(msg.shown.size(), 1u);
    const std::string text = msg.last().text;
    EXPECT_EQ(msg.last().title, "Warnung");
    EXPECT_NE(text.find(sitzung()), std::string::npos) << text;
    for (const char* zeile : {"- Zeile 1, Startoption: 1E999", "- Zeile 3, Werkzeug: 99999",
                              "- Zeile 5, Probevolumen: unlesbare Zeichen", "- Zeile 7, Modus der Mischungsrechnung: abc"})
        EXPECT_NE(text.find(zeile), std::string::npos) << zeile << " in " << text;
    EXPECT_EQ(text.find("\xc3\x83"), std::string::npos) << "no byte of the damaged line, read as text: " << text;
    EXPECT_EQ(text.find("\xc2\xa4"), std::string::npos) << text;
    // what was refused keeps its value; the rest is read
    EXPECT_EQ(s.StartOption, 0);
    EXPECT_EQ(s.MischModus, 0); // the start's own mode, not the session's 2
    EXPECT_EQ(s.ProbeVolumen, 100);
    EXPECT_FALSE(w->gemische()); // no tool to restore was read
}

TEST_F(Mischung, ProjectDialogsSaveAndLoad) {
    frmGemische* g = modus(1);
    komponenten(g, {"H2O", "C2H5OH", "CH3OH", "NaCl", "KCl", "HCl"});
    const QString projekt = ordner.path() + "/Versuch.DS2";
    // One answer per dialog: the save, the cancelled load and the load that reads the file back.
    // asked has the same order, so asked[2] is the second load.
    dialoge.answers = {wahl(projekt), std::nullopt, wahl(projekt)};
    w->SelectForSaveProject();
    EXPECT_EQ(s.ProjektDatei, projekt.toStdString());
    EXPECT_EQ(s.ProjektOrdner, ordner.path().toStdString() + "/");
    EXPECT_EQ(dialoge.asked[0].title, "Projekt speichern unter ...");
    EXPECT_EQ(lies(projekt).split("\r\n").size(), 85 + 1);

    // The count is lowered after saving so that the 6 found at the end can only come from the
    // project file.
    g->txtKompzahl()->setText("2");
    w->SelectForLoadProject(); // cancelled
    EXPECT_EQ(s.AnzKomponenten, 2);
    w->SelectForLoadProject();
    EXPECT_EQ(dialoge.asked[2].title, "Projekt laden");
    EXPECT_EQ(s.AnzKomponenten, 6);
    EXPECT_EQ(w->gemische()->txtFormel(6)->text(), "HCl");
}

// "Projekt laden" of what cannot be read (a folder, a named pipe, a file
// without permission, where permissions count) must not pass in silence: the
// file and the reason are named and the state stays. A project saved onto a
// full disk is named as a project, the session at exit as the session.
TEST_F(Mischung, ProjectsThatCannotBeReadOrWrittenAreNamed) {
    frmGemische* g = modus(1);
    komponenten(g, {"H2O", "C2H5OH", "CH3OH"});
    const QString ordnerProjekt = ordner.path() + "/Ordner.DS2", pipe = ordner.path() + "/Pipe.DS2",
                  gesperrt = ordner.path() + "/Gesperrt.DS2";
    ASSERT_TRUE(QDir().mkpath(ordnerProjekt));
    // Opening a named pipe for reading normally blocks until something writes to it, so a load
    // that did not recognise it would hang the test instead of failing.
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    QFile f(gesperrt);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(" 1\r\n");
    f.close();
    f.setPermissions(QFileDevice::Permissions());
    struct Fall {
        QString pfad;
        const char* grund;
    };
    // 1.07 MB, a little beyond what a project may be (1 MB of 2^20 bytes)
    const QString gross = ordner.path() + "/Gross.DS2";
    QFile grossDatei(gross);
    ASSERT_TRUE(grossDatei.open(QIODevice::WriteOnly));
    // The integer division gives 1121976, slightly less than 1.07 * 2^20; the added byte lifts the
    // size just above it, so the message shows 1,07 MB.
    ASSERT_TRUE(grossDatei.resize((qint64(1) << 20) * 107 / 100 + 1)); // sparse: nothing to write
    grossDatei.close();
    std::vector<Fall> faelle = {{ordnerProjekt, "keine gewöhnliche Datei"},
                                {pipe, "keine gewöhnliche Datei"},
                                {gross, "zu groß für eine Dosmo-Projektdatei (1,07 MB, höchstens 1 MB)"}};
    if (geteuid() != 0) faelle.push_back({gesperrt, "Zugriff verweigert"}); // the superuser reads it all the same
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.pfad.toStdString());
        msg.shown.clear();
        dialoge.answers = {wahl(fall.pfad)};
        w->SelectForLoadProject();
        ASSERT_EQ(msg.shown.size(), 1u);
        EXPECT_EQ(msg.last().title, "Ausführung nicht möglich");
        EXPECT_NE(msg.last().text.find(fall.grund), std::string::npos) << msg.last().text;
        EXPECT_NE(msg.last().text.find(fall.pfad.toStdString()), std::string::npos) << msg.last().text;
        EXPECT_EQ(s.AnzKomponenten, 3) << "nothing changes";
        EXPECT_EQ(s.StartOption, 0);
    }

    const QString projekt = ordner.path() + "/Versuch.DS2";
    msg.shown.clear();
    {
        // The limit holds until the end of this block, so close() has to stand inside it: the
        // session is written at exit and must meet the same full disk as the project.
        testing_support::FileSizeLimit platte(16);
        dialoge.answers = {wahl(projekt)};
        w->SelectForSaveProject();
        w->close();
    }
    ASSERT_EQ(msg.shown.size(), 2u);
    EXPECT_EQ(msg.shown[0].title, "Fehler beim Abspeichern der Projektdatei");
    EXPECT_EQ(msg.shown[0].text, "Datenträger voll\r\nDatei: " + projekt.toStdString());
    EXPECT_EQ(msg.shown[1].title, "Fehler beim Abspeichern der Sitzungs-Datei");
    EXPECT_EQ(msg.shown[1].text, "Datenträger voll\r\nDatei: " + sitzung());
}

TEST_F(Mischung, Screenshots) {
    frmGemische* g = modus(6);
    komponenten(g, {"H2O", "C2H5OH", "CH3OH"});
    g->cmdCalcMM()->click();
    g->txtVorgabe(1)->setText("50");
    g->txtVorgabe(2)->setText("30");
    g->cmdCalc()->click();
    g->cmdDruckblatt()->click();
    // DOSMO_SCREENSHOTS names an existing folder in which the pictures are kept. Without it they
    // go to the fixture's temporary folder and disappear with it, and the test checks just that
    // each window can be drawn and saved.
    const QString bilder = qEnvironmentVariable("DOSMO_SCREENSHOTS", ordner.path());
    EXPECT_TRUE(w->rahmen(g)->grab().save(bilder + "/gemische.png"));
    EXPECT_TRUE(w->druckblatt()->grab().save(bilder + "/druckblatt.png"));
    w->mnuOptions_Click();
    EXPECT_TRUE(w->options()->grab().save(bilder + "/optionen.png"));
}
