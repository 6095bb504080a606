// Dosmo's windows, headless: the converter, the molar-mass calculator, the
// atom table and the main window's menus, toolbar and exit.
#include "labcalc/dosmo_program.h"
#include "labcalc/sum_formula.h"
#include "labcalc/ui/dosmo_look.h"
#include "labcalc/ui/frm_atomtabelle.h"
#include "labcalc/ui/frm_calc_molmasse.h"
#include "labcalc/ui/frm_druckblatt.h"
#include "labcalc/ui/frm_gemische.h"
#include "labcalc/ui/frm_units.h"
#include "labcalc/ui/mdi_dosmo.h"
#include "platform/numtext.h"
#include "platform/ui/number_box.h"
#include "support/scripted_messages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace dosmo;

namespace {

// Sends press and release straight to the given widget with sendEvent, so it needs no focus and
// both are handled before the call returns. Event filters still see the keys, which is how the
// tests reach the windows' key filters.
void taste(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, m, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, m, text);
    QApplication::sendEvent(w, &release);
}

// Types a text key by key (ASCII keys share their codes with Qt's key codes).
void tippe(QWidget* w, const QString& text) {
    // Only the key code is raised to upper case, since Qt has one code per letter; the text keeps
    // its case. "x" goes out as Key_X with the text "x".
    for (QChar c : text) taste(w, c.toUpper().unicode(), QString(c));
}

void enter(QWidget* w) { taste(w, Qt::Key_Return, "\r"); }

// Selecting first makes the first accepted character replace the old text. The new text passes the
// box's key filter, which setText would go round; an empty text sends no key and leaves the box as
// it was.
void ersetze(QLineEdit* box, const QString& text) {
    box->selectAll();
    tippe(box, text);
}

struct Dosmo : ::testing::Test {
    QTemporaryDir ordner; // the program folder with its session file
    // The window works on this very state, so the tests read s after an action to see what the
    // window chose.
    DosmoState s;
    testing_support::ScriptedMessages msg;
    // Counts calls of the program-end callback, which lets the tests tell one ending from two.
    int enden = 0;
    // Declared after s, msg and ordner and therefore destroyed before them; the window uses all
    // three while it lives.
    std::unique_ptr<MDIDosmo> w;

    void SetUp() override {
        w = std::make_unique<MDIDosmo>(s, msg, nullptr, ordner.path().toStdString());
        w->setProgrammEnde([this] { ++enden; });
        w->setUrlOeffner([this](const QUrl& u) { geoeffnet.push_back(u); });
        w->show();
    }
    // Takes the addresses the window asks to open, in order, so that a test can look at them
    // without a browser.
    std::vector<QUrl> geoeffnet;

    // Asks the main window each time instead of keeping the pointer: closing the converter deletes
    // it, and the menu then opens a new one.
    Frmunits* u() const { return w->units(); }
    // q counts from 1 as GewaehlteGroesse does, the combo box from 0: eintrag(34) picks index 33.
    // In Qt setCurrentIndex does not emit activated, the signal of a user's choice, so eintragWahl
    // is called here as well.
    void eintrag(int q) {
        u()->cmbEinheiten()->setCurrentIndex(q - 1);
        u()->eintragWahl(q - 1);
    }
    // The conversion comes with Enter, not with the typing. The unit converted from is the one
    // chosen before the call.
    void rechne(const QString& wert) {
        ersetze(u()->txtQuantInput(), wert);
        enter(u()->txtQuantInput());
    }
    // Goes through the menu's handler, so it opens the calculator when there is none. After a
    // close the old pointer is dead and this must be called again.
    frmCalcMolmasse* molmasse() {
        w->mnuMolCalc_Click();
        return w->molCalc();
    }
    // Keys go to the line edit inside the combo box. MolarMassKeysReachTheFormulaBox sends them to
    // the combo box itself, the other way in.
    void formel(frmCalcMolmasse* m, const QString& f) {
        m->cmbInputFormel()->lineEdit()->selectAll();
        tippe(m->cmbInputFormel()->lineEdit(), f);
        enter(m->cmbInputFormel()->lineEdit());
    }
};

// isVisibleTo asks whether a row would show if f were shown, so the count does not depend on the
// state of the windows around it. Each true adds 1; the rows run from 1 to 24.
int sichtbareZeilen(const Frmunits* f) {
    int n = 0;
    for (int i = 1; i <= 24; ++i) n += f->optQuant(i)->isVisibleTo(f);
    return n;
}


} // namespace

TEST_F(Dosmo, StartsWithTheConverterOnLength) {
    EXPECT_EQ(w->windowTitle(), "Dosmo - Einheitenumrechnung / Hilfsprogramm für das Chemielabor");
    EXPECT_EQ(w->width(), ui::px(8976, w.get()));
    ASSERT_NE(u(), nullptr);
    // 0 at the start, although the converter is open; choosing it from the menu sets 1, as
    // MenusToolbarAndInfo checks.
    EXPECT_EQ(s.AktivesWerkzeug, 0);
    EXPECT_TRUE(w->windows().IsFormLoaded("Frmunits"));
    EXPECT_EQ(u()->windowTitle(), " Einheitenumrechnung ");
    EXPECT_EQ(w->rahmen(u())->pos(), QPoint(ui::px(20, u()), ui::pxY(40, u())));
    EXPECT_EQ(u()->cmbEinheiten()->count(), 34);
    EXPECT_EQ(u()->cmbEinheiten()->currentText(), " Länge       (SI-Basisgröße)");
    EXPECT_EQ(sichtbareZeilen(u()), 24);
    // Row 1 is the chosen unit, where the input box takes the place of the value box; the other
    // rows keep theirs.
    EXPECT_FALSE(u()->txtWert(1)->isVisibleTo(u()));
    EXPECT_TRUE(u()->txtWert(24)->isVisibleTo(u()));
    EXPECT_EQ(u()->txtQuantInput()->text(), "0");
    EXPECT_EQ(u()->label2()->text(), "Klick auf die umzurechnende Einheit oder die Pfeiltasten Hoch/Runter verwenden");
    EXPECT_FALSE(u()->fraTdiff()->isVisibleTo(u()));
}

TEST_F(Dosmo, ConvertsKilometres) {
    u()->optQuant(2)->click(); // km
    rechne("1");
    // GewaehlteEinheit is indexed by quantity, from 1: element 1 holds the row chosen for length,
    // here row 2.
    EXPECT_EQ(s.GewaehlteEinheit[1], 2);
    // 1 km gives 1000 m, 100000 cm and 1000000 mm in rows 1, 3 and 4. The leading space stands
    // where a negative number has its minus sign.
    EXPECT_EQ(u()->txtWert(1)->text(), " 1000");
    EXPECT_EQ(u()->txtWert(3)->text(), " 100000");
    EXPECT_EQ(u()->txtWert(4)->text(), " 1000000");
    EXPECT_EQ(u()->txtQuantInput()->y(), u()->optQuant(2)->y()); // the input box stands in the chosen row
    EXPECT_FALSE(u()->txtWert(2)->isVisibleTo(u()));

    rechne("0");
    // A computed zero reads " 0 E+000" here, unlike the plain " 0" that choosing another unit
    // leaves below, so the two checks tell a result from a cleared box.
    EXPECT_EQ(u()->txtWert(1)->text(), " 0 E+000");

    u()->optQuant(3)->click(); // choosing a unit keeps the text and clears the values
    EXPECT_EQ(u()->txtQuantInput()->text(), "0");
    EXPECT_EQ(u()->txtWert(1)->text(), " 0");
}

TEST_F(Dosmo, ChosenUnitShowsItsWholeCaption) {
    eintrag(21);
    QRadioButton* stokes = u()->optQuant(4); // "St(okes)=cm^2/s=P cm^3/g", the row's only caption once chosen
    stokes->click();
    // Row 4 is now the input row and has no value box beside it, so the button may take the full
    // width its caption asks for.
    EXPECT_GE(stokes->width(), stokes->sizeHint().width());
    u()->optQuant(1)->click(); // beside its value box again
    // With row 1 chosen, the value box of row 4 is back and the caption must end to the left of
    // it. The width has to follow every change of row, both ways.
    EXPECT_LT(stokes->geometry().right(), u()->txtWert(4)->x());
}

TEST_F(Dosmo, KeyFilterOfTheInputBox) {
    QLineEdit* in = u()->txtQuantInput();
    in->clear();
    // The comma becomes a point, the x is dropped, and E and the minus sign of the exponent stay.
    tippe(in, "1,5xE-3");
    EXPECT_EQ(in->text(), "1.5E-3");
    enter(in);
    // 1.5E-3 m are 0.0015 m, divided by 1000 for km: 1.5E-06.
    EXPECT_EQ(u()->txtWert(2)->text(), " 1.5E-06"); // m into km
}

// The filter judges only characters and Enter: Tab moves on, Ctrl+A and the
// other edit shortcuts act, in the converter and in the mixture boxes alike.
TEST_F(Dosmo, KeyFilterLeavesTabAndShortcutsToTheBox) {
    QLineEdit* in = u()->txtQuantInput();
    in->setText("12.5");
    in->setFocus();
    // Starts without a selection, so that the selected text checked next can only come from
    // Ctrl+A.
    in->deselect();
    // With Ctrl held the key's text is a control character, \x01 for A. A filter that judged it
    // like a typed character would swallow the shortcut.
    taste(in, Qt::Key_A, "\x01", Qt::ControlModifier);
    EXPECT_EQ(in->selectedText(), "12.5");
    taste(in, Qt::Key_X, "\x18", Qt::ControlModifier);
    EXPECT_EQ(in->text(), "");
    // setText cleared the undo history, so the cut is the one step to take back and the whole
    // "12.5" returns.
    taste(in, Qt::Key_Z, "\x1a", Qt::ControlModifier);
    EXPECT_EQ(in->text(), "12.5");
    taste(in, Qt::Key_Tab, "\t");
    EXPECT_EQ(in->text(), "12.5");

    w->menuAction("Vorgabe Stoffmengenanteile => Massenanteile")->trigger();
    ASSERT_NE(w->gemische(), nullptr);
    QLineEdit* zahlbox = w->gemische()->txtVorgabe(1);
    zahlbox->setText("40");
    zahlbox->setFocus();
    taste(zahlbox, Qt::Key_A, "\x01", Qt::ControlModifier);
    EXPECT_EQ(zahlbox->selectedText(), "40");
    taste(zahlbox, Qt::Key_Tab, "\t");
    EXPECT_EQ(zahlbox->text(), "40");
}

// Every number box shows its whole value (sign, seven digits, exponent) at the
// default font, and a value the program writes shows from its first digit.
TEST_F(Dosmo, NumberBoxesShowTheirWholeValue) {
    for (int i = 1; i <= 24; ++i) {
        QLineEdit* box = u()->txtWert(i);
        box->setText("-8.888888 E+100");
        EXPECT_TRUE(plat::showsWholeText(box)) << "row " << i;
        // QLineEdit puts the cursor at the end after setText, which scrolls a long text to its
        // tail. Position 0 keeps the sign and the first digits in view.
        EXPECT_EQ(box->cursorPosition(), 0);
        EXPECT_LT(box->geometry().right(), u()->lblQuant(i)->x()) << "row " << i; // beside its unit, not under it
    }
    u()->txtQuantInput()->setText(plat::kWidestSingleText);
    EXPECT_TRUE(plat::showsWholeText(u()->txtQuantInput()));

    w->menuAction("Vorgabe Stoffmengenanteile => Massenanteile")->trigger();
    frmGemische* g = w->gemische();
    ASSERT_NE(g, nullptr);
    for (int k = 1; k <= 6; ++k)
        for (QLineEdit* box : {g->txtMolmasse(k), g->txtDichte(k), g->txtVorgabe(k), g->txtResult(k), g->txtResult2(k)}) {
            // An accessor can give null for a box a component does not have; those are passed
            // over.
            if (!box) continue;
            box->setText(plat::kWidestSingleText);
            EXPECT_TRUE(plat::showsWholeText(box)) << "component " << k;
        }
    g->txtVolumen()->setText(plat::kWidestSingleText);
    EXPECT_TRUE(plat::showsWholeText(g->txtVolumen()));
}

TEST_F(Dosmo, ArrowKeysMoveTheInputRow) {
    QLineEdit* in = u()->txtQuantInput();
    // Up on the first row stays there: the choice stops at the ends and does not wrap round.
    taste(in, Qt::Key_Up, "");
    EXPECT_EQ(s.GewaehlteEinheit[1], 1);
    taste(in, Qt::Key_Down, "");
    taste(u()->cmbEinheiten(), Qt::Key_Down, ""); // the window sees the keys before its controls
    EXPECT_EQ(s.GewaehlteEinheit[1], 3);
    // The Down key sent to the combo box moved the unit from row 2 to row 3 and left the quantity
    // alone.
    EXPECT_EQ(u()->cmbEinheiten()->currentIndex(), 0);
    // Thirty steps from row 3 would lead to row 33; the choice stops at 24, the last row.
    for (int i = 0; i < 30; ++i) taste(in, Qt::Key_Down, "");
    EXPECT_EQ(s.GewaehlteEinheit[1], 24);
    EXPECT_TRUE(u()->optQuant(24)->isChecked());
}

TEST_F(Dosmo, GasConstantComparison) {
    eintrag(34);
    EXPECT_EQ(u()->cmbEinheiten()->currentText(), " Vergleichstabelle molare Gaskonstanten");
    // This entry is a table to read, not a conversion: input box, unit rows and the convert
    // button's function are off, and frame1 with its 14 lines shows instead.
    EXPECT_FALSE(u()->txtQuantInput()->isVisibleTo(u()));
    EXPECT_FALSE(u()->cmdUmrechnen()->isEnabled());
    EXPECT_EQ(u()->cmdUmrechnen()->text(), "Umrechnen <Enter>");
    EXPECT_TRUE(u()->frame1()->isVisibleTo(u()));
    EXPECT_EQ(u()->lblR()->text().split('\n').size(), 14);
    EXPECT_TRUE(u()->lblR()->text().startsWith("  8.3144626     Pa m^3/(mol K)\n"));
    EXPECT_EQ(sichtbareZeilen(u()), 0);
    // Entry 34 is the last of the list, and with no unit rows to move through the arrow key must
    // leave the chosen quantity as it is.
    taste(u()->cmbEinheiten(), Qt::Key_Down, "");
    EXPECT_EQ(s.GewaehlteGroesse, 34);
}

TEST_F(Dosmo, TemperaturesAndAbsoluteZero) {
    eintrag(5);
    EXPECT_TRUE(u()->fraTdiff()->isVisibleTo(u()));
    EXPECT_EQ(u()->textTdiff()->toPlainText().split('\n').first(), "Differenz 1 °C = 1 grad = 1 K");
    u()->optQuant(3)->click(); // °C
    rechne("100");
    // Indexed by row: 0 is unused and 3 is the input row, so the loop leaves both out. From 100
    // °C: 100 + 273.15 = 373.15, times 1000 = 373150; 100 * 1.8 + 32 = 212; 373.15 * 1.8 = 671.67;
    // 100 * 0.8 = 80.
    const char* erwartet[] = {"", " 373.15", " 373150", nullptr, " 212", " 671.67", " 80"};
    for (int i : {1, 2, 4, 5, 6}) EXPECT_EQ(u()->txtWert(i)->text(), erwartet[i]) << i;
    EXPECT_EQ(ui::hintergrund(u()->txtQuantInput()), QColor(Qt::white));

    // 0.01 below absolute zero, which lies at -273.15 °C. The flag and the light red box both
    // report it.
    rechne("-273.16");
    EXPECT_TRUE(u()->unterNullpunkt());
    EXPECT_EQ(ui::hintergrund(u()->txtQuantInput()), ui::kHellrot);
    tippe(u()->txtQuantInput(), "5"); // typing makes it white again
    EXPECT_EQ(ui::hintergrund(u()->txtQuantInput()), QColor(Qt::white));

    // Exactly absolute zero is still allowed, so the limit itself must not count as below it; 0 in
    // row 1 confirms the value.
    rechne("-273.15");
    EXPECT_FALSE(u()->unterNullpunkt());
    EXPECT_EQ(u()->txtWert(1)->text(), " 0");
    // -40 is the point where both scales agree: -40 * 1.8 + 32 = -40. The minus sign takes the
    // place of the leading space.
    rechne("-40");
    EXPECT_EQ(u()->txtWert(4)->text(), "-40");
}

// Values the typed digits decide show their digits in every row: in
// magnitudes beyond the Single range and near the zero of another scale.
TEST_F(Dosmo, ConversionsShowTheDigitsTheTypedNumberDecides) {
    // eintrag is the quantity from 1, einheit the row typed into, zeile the row read back.
    const struct {
        int eintrag, einheit;
        const char* getippt;
        int zeile;
        const char* gezeigt;
    } faelle[] = {
        {5, 1, "1E-300", 2, " 1 E-297"}, // K in mK
        {5, 1, "273.150000000001", 3, " 1E-12"}, // K in °C
        {30, 1, "1E279", 2, " 1 E+276"}, // C m in kC m: in Debye, the table's base, beyond the Doubles
    };
    for (const auto& f : faelle) {
        eintrag(f.eintrag);
        u()->optQuant(f.einheit)->click();
        rechne(f.getippt);
        EXPECT_EQ(u()->txtWert(f.zeile)->text().toStdString(), f.gezeigt) << f.eintrag << "/" << f.einheit << " " << f.getippt;
    }
}

TEST_F(Dosmo, NotesAsTooltips) {
    eintrag(16);
    EXPECT_EQ(u()->optQuant(5)->toolTip(), " deg = delta(°F) = delta(°R) = 5/9 K ");
    EXPECT_EQ(u()->optQuant(1)->toolTip(), "");
    // The same 24 buttons serve every quantity, so changing it must also remove a note: row 5
    // loses the one it had for quantity 16.
    eintrag(1);
    EXPECT_EQ(u()->optQuant(5)->toolTip(), "");
    EXPECT_EQ(u()->optQuant(22)->toolTip(), " Parallaxensekunde ");
}

TEST(DosmoStartAuswahl, SavedChoicesOutOfRangeAreMended) {
    DosmoState s;
    // Fills the state first; the two bad choices are set afterwards so that they are still there
    // when the converter is built.
    dosmoStart(s, "prog", "0.75");
    // The list has 34 quantities and a table at most 24 rows, so 40 and 99 both lie outside; each
    // falls back to 1.
    s.GewaehlteGroesse = 40;
    s.GewaehlteEinheit[1] = 99;
    Frmunits f(s);
    f.show();
    EXPECT_EQ(s.GewaehlteGroesse, 1);
    EXPECT_EQ(s.GewaehlteEinheit[1], 1);
    EXPECT_TRUE(f.optQuant(1)->isChecked());
}

TEST_F(Dosmo, MolarMassCalculator) {
    frmCalcMolmasse* m = molmasse();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(s.AktivesWerkzeug, 3);
    EXPECT_EQ(m->windowTitle(), "Molmasse-Rechner");
    EXPECT_EQ(m->txtMolmasse()->text(), "< >");
    EXPECT_TRUE(m->label2()->text().startsWith("Akzeptiert werden alle Atomsymbole des Periodensystems.\n"));

    formel(m, "CH3-CH2-OH");
    // 2 C + 6 H + O = 24.0214 + 6.04764 + 15.9994 = 46.06844.
    EXPECT_EQ(m->txtMolmasse()->text(), " 46.06844");
    EXPECT_EQ(m->cmbInputFormel()->currentText(), "CH3-CH2-OH");
    ASSERT_EQ(m->cmbInputFormel()->count(), 1);
    // The history keeps the formula without its hyphens, while the box goes on showing it as
    // typed.
    EXPECT_EQ(m->cmbInputFormel()->itemText(0), "CH3CH2OH");
    EXPECT_EQ(ui::hintergrund(m->txtMolmasse()), ui::kHellgelb);

    formel(m, "Fe2+");
    EXPECT_EQ(m->txtMolmasse()->text(), "Unzulässige Eingabe");
    EXPECT_EQ(ui::hintergrund(m->txtMolmasse()), ui::kRot);
    EXPECT_EQ(ui::textfarbe(m->txtMolmasse()), QColor(Qt::white));
    // The rejected formula did not enter the history, which still holds the one from before.
    EXPECT_EQ(m->cmbInputFormel()->count(), 1);
    tippe(m->cmbInputFormel()->lineEdit(), "x");
    // An edit empties the result at once, so no number stands beside a formula it does not belong
    // to.
    EXPECT_EQ(m->txtMolmasse()->text(), "<>");
    EXPECT_EQ(ui::hintergrund(m->txtMolmasse()), ui::kRot); // colours change only with a calculation

    // Eight more formulas after CH3CH2OH make nine. The history holds eight, so the oldest drops
    // out and NaCl moves to the front; the newest stands last.
    for (const char* f : {"NaCl", "H2O", "O2", "N2", "CO2", "He", "Ar", "Ne"}) formel(m, f);
    ASSERT_EQ(m->cmbInputFormel()->count(), 8);
    EXPECT_EQ(m->cmbInputFormel()->itemText(0), "NaCl");
    EXPECT_EQ(m->cmbInputFormel()->itemText(7), "Ne");
    EXPECT_EQ(m->txtMolmasse()->text(), " 20.1797");

    // Closed and opened again: the last formula is back, the history is gone.
    m->cmdClose()->click();
    // Closing deletes the window by a deferred delete, which processEvents does not carry out.
    // Sending it here destroys the window now, and m must not be used until it is fetched anew.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->molCalc(), nullptr);
    m = molmasse();
    EXPECT_EQ(m->cmbInputFormel()->currentText(), "Ne");
    EXPECT_EQ(m->cmbInputFormel()->count(), 0);
}

// Keys as the keyboard delivers them: to the combo box, which has the focus.
TEST_F(Dosmo, MolarMassKeysReachTheFormulaBox) {
    frmCalcMolmasse* m = molmasse();
    QComboBox* box = m->cmbInputFormel();
    // Types into the combo box, not its line edit, so the keys take the way through the combo
    // box's own handling.
    auto neu = [&](const QString& f) {
        box->lineEdit()->selectAll();
        tippe(box, f);
    };
    // Co is cobalt, CO carbon monoxide (12.0107 + 15.9994 = 28.0101). The two differ only in case,
    // so a match that ignored case would put the wrong formula into the box.
    neu("Co");
    enter(box);
    EXPECT_EQ(m->txtMolmasse()->text(), " 58.93319");
    neu("CO");
    EXPECT_EQ(m->txtMolmasse()->text(), "<>"); // at once, not beside the edited formula
    EXPECT_EQ(box->currentText(), "CO");
    enter(box);
    EXPECT_EQ(box->currentText(), "CO"); // the history ("Co") does not replace it
    EXPECT_EQ(m->txtMolmasse()->text(), " 28.0101");
    // The same pair once more, computed with the button instead of Enter.
    neu("Co");
    m->cmdCalcMolmasse()->click();
    neu("CO");
    m->cmdCalcMolmasse()->click();
    EXPECT_EQ(box->currentText(), "CO");
    EXPECT_EQ(m->txtMolmasse()->text(), " 28.0101");

    // Put straight into the list, without a calculation, only to offer a candidate for completion.
    box->addItem("H2SO4"); // lower case is not completed from the history
    neu("h2so4");
    EXPECT_EQ(box->currentText(), "h2so4");
    enter(box);
    EXPECT_EQ(m->txtMolmasse()->text(), "Unzulässige Eingabe");

    neu("H2O");
    enter(box);
    taste(box, Qt::Key_Tab, "\t"); // Tab moves on and leaves the result
    EXPECT_EQ(m->txtMolmasse()->text(), " 18.01528");
    box->setFocus();
    taste(box, Qt::Key_A, "\x01", Qt::ControlModifier);
    EXPECT_EQ(box->lineEdit()->selectedText(), "H2O");
    EXPECT_EQ(m->txtMolmasse()->text(), " 18.01528");
    taste(box, Qt::Key_X, "\x18", Qt::ControlModifier); // cutting edits the formula
    EXPECT_EQ(m->txtMolmasse()->text(), "<>");
}

// A prefix of a formula in the history, typed key by key as the keyboard
// delivers it, is computed as typed: nothing of the history is completed into it.
TEST_F(Dosmo, APrefixOfAHistoryFormulaIsComputedAsTyped) {
    // the atomic masses the table gives (IUPAC 2005)
    const double H = 1.00794, C = 12.0107, O = 15.9994, S = 32.065;
    // Each typed formula is the beginning of the earlier one, the case in which a completer would
    // add the rest: H2S would become H2SO4.
    const struct {
        const char* earlier;
        const char* typed;
        double mass;
    } cases[] = {{"H2SO4", "H2S", 2 * H + S}, {"CO2", "CO", C + O}, {"CH3OH", "CH3", C + 3 * H}, {"H2O2", "H2O", 2 * H + O}};
    frmCalcMolmasse* m = molmasse();
    QComboBox* box = m->cmbInputFormel();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get())) << "keys go to the box with the focus";
    box->setFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, c.earlier);
        QTest::keyClick(box, Qt::Key_Return);
        // Without the earlier formula in the list there would be nothing to complete, and the
        // checks below would pass without showing anything.
        ASSERT_GE(box->findText(c.earlier), 0) << "the history offers the earlier formula";
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, c.typed);
        // Checked before Enter and again after it, since a completion could come with the typing
        // or with the calculation.
        EXPECT_EQ(box->currentText().toStdString(), c.typed);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->currentText().toStdString(), c.typed);
        EXPECT_EQ(m->txtMolmasse()->text().toStdString(), num::singleText(static_cast<float>(c.mass)));
    }
}

TEST_F(Dosmo, AtomTableWindow) {
    frmCalcMolmasse* m = molmasse();
    m->cmdAtomtabelle()->click();
    frmAtomtabelle* a = w->atomTable();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isWindow());
    EXPECT_EQ(a->windowTitle(), "Molmassen der Atome in kg/kmol (IUPAC 2007)");
    EXPECT_EQ(a->text1()->toPlainText(), ui::qtText(atomListe(s.Atom)));
    const QStringList zeilen = a->text1()->toPlainText().split('\n');
    ASSERT_EQ(zeilen.size(), 32);
    EXPECT_TRUE(zeilen[1].contains("D   Deuterium    2.014102"));
    EXPECT_EQ(zeilen[2].size(), 160);
    // all four columns in view (as far as the screen allows), on the screen
    QApplication::processEvents();
    const QRect schirm = a->screen()->availableGeometry();
    // A scroll range of 0 means that no column is cut off. On a narrow screen the window may
    // instead stop at 20 pixels less than the available width.
    EXPECT_TRUE(a->text1()->horizontalScrollBar()->maximum() == 0 || a->width() == schirm.width() - 20) << a->width();
    EXPECT_TRUE(schirm.contains(a->geometry().topLeft()));
    EXPECT_LE(a->geometry().right(), schirm.right());
    m->cmdClose()->click(); // the atom table stays open
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->atomTable(), a);
    // The text field must follow the new width with a fixed margin, and the button must stay in
    // the middle; halving whole pixels can put it off by 1.
    a->resize(a->width() + 200, a->height());
    EXPECT_EQ(a->text1()->width(), a->width() - ui::px(100, a));
    EXPECT_NEAR(a->cmdClose()->x() + a->cmdClose()->width() / 2, a->width() / 2, 1);
}

TEST_F(Dosmo, OwnIconOnMainAndChildWindows) {
    const QIcon icon = w->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(64, 64)));
    // QIcon has no comparison of its own; equal cache keys show that both windows carry the same
    // icon.
    EXPECT_EQ(w->rahmen(u())->windowIcon().cacheKey(), icon.cacheKey());
    frmCalcMolmasse* m = molmasse();
    m->cmdAtomtabelle()->click();
    EXPECT_EQ(w->atomTable()->windowIcon().cacheKey(), icon.cacheKey());
}

TEST_F(Dosmo, MenusToolbarAndInfo) {
    for (const char* c : {"Einheitenumrechnung", "Mischungen", " Molmasse-Rechner", "Optionen", "Info",
                          "Vorgabe Stoffmengenanteile => Massenanteile",
                          "Vorgabe Stoffmengenanteile und Probevolumen   => Einwaage-Rezeptur",
                          "go to Homepage / Update", "Copyright / Version"})
        EXPECT_NE(w->menuAction(c), nullptr) << c;

    // The caption is the key of the lookup, so its runs of spaces must match the menu's exactly.
    w->menuAction("Vorgabe Massenanteile und Probevolumen           => Einwaage-Rezeptur")->trigger();
    EXPECT_EQ(s.MischModus, 4);
    EXPECT_EQ(s.AktivesWerkzeug, 25);

    w->menuAction("Einheitenumrechnung")->trigger();
    EXPECT_EQ(s.AktivesWerkzeug, 1);
    // the open converter comes to the front beside the mixture calculator
    EXPECT_EQ(w->mdiArea()->subWindowList().size(), 2);
    w->units()->cmdClose()->click();
    // The deferred delete has to run before the form counts as unloaded; only then does the menu
    // item show that it builds a new converter.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->windows().IsFormLoaded("Frmunits"));
    w->menuAction("Einheitenumrechnung")->trigger();
    EXPECT_TRUE(w->windows().IsFormLoaded("Frmunits"));

    w->menuAction("Copyright / Version")->trigger();
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.last().title, "Labor-Programm Dosmo");
    EXPECT_EQ(msg.last().text, infoText());
    EXPECT_EQ(plat::iconOf(msg.last().style), plat::Information);

    w->menuAction("go to Homepage / Update")->trigger();
    ASSERT_EQ(geoeffnet.size(), 1u);
    EXPECT_EQ(geoeffnet[0].scheme(), "https");

    QStringList tips;
    for (QAction* a : w->toolbar1()->actions())
        if (!a->toolTip().isEmpty() && !a->isSeparator()) tips << a->toolTip();
    EXPECT_TRUE(tips.contains(" letzte Sitzung  laden  "));
    EXPECT_EQ(w->cmdExit()->text(), "Dosmo Beenden");
    EXPECT_EQ(w->cmdExit()->toolTip(), " Programm Dosmo beenden ");
}

TEST_F(Dosmo, EveryWayOfClosingEndsOnce) {
    w->cmdExit()->click();
    EXPECT_EQ(enden, 1);
    w->close();
    // The window has already ended the program, so a further close must not call the callback
    // again.
    EXPECT_EQ(enden, 1);

    // Each round builds a window of its own with its own counter: first picture1, then the
    // window's close. Together with cmdExit above, these are the ways out that are checked.
    for (int weg = 0; weg < 2; ++weg) {
        MDIDosmo z(s, msg, nullptr, ordner.path().toStdString());
        int n = 0;
        z.setProgrammEnde([&n] { ++n; });
        z.show();
        if (weg == 0) z.picture1()->click();
        else z.close();
        EXPECT_EQ(n, 1) << weg;
    }
}

TEST_F(Dosmo, Screenshots) {
    // The test's own folder unless DOSMO_SCREENSHOTS names one to keep them.
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString bilder = qEnvironmentVariable("DOSMO_SCREENSHOTS", ordner.path());
    auto bildOrdner = [&] { return bilder; };
    u()->optQuant(2)->click();
    rechne("1");
    ASSERT_TRUE(w->rahmen(u())->grab().save(bildOrdner() + "/length.png"));
    eintrag(5);
    u()->optQuant(3)->click();
    rechne("100");
    ASSERT_TRUE(w->rahmen(u())->grab().save(bildOrdner() + "/converter.png"));
    eintrag(34);
    ASSERT_TRUE(w->rahmen(u())->grab().save(bildOrdner() + "/gas_constant.png"));
    frmCalcMolmasse* m = molmasse();
    formel(m, "C2H5OH");
    ASSERT_TRUE(w->rahmen(m)->grab().save(bildOrdner() + "/molar_mass.png"));
    m->cmdAtomtabelle()->click();
    // The atom table is a window of its own without an MDI frame, so it is grabbed directly, not
    // through rahmen.
    ASSERT_TRUE(w->atomTable()->grab().save(bildOrdner() + "/atom_table.png"));
    ASSERT_TRUE(w->grab().save(bildOrdner() + "/main.png"));
    w->menuAction("Vorgabe Stoffmengenanteile => Massenanteile")->trigger();
    ASSERT_TRUE(w->rahmen(w->gemische())->grab().save(bildOrdner() + "/mixture.png"));
    w->gemische()->cmdDruckblatt()->click();
    QApplication::processEvents();
    ASSERT_TRUE(w->druckblatt()->grab().save(bildOrdner() + "/protocol_sheet.png"));
}

TEST(DosmoOrdner, WriteProtectedProgramFolderKeepsTheSessionInTheUserFolder) {
    QTemporaryDir ordner;
    const QString prog = ordner.filePath("prog"), home = ordner.filePath("home");
    ASSERT_TRUE(QDir().mkpath(prog));
    ASSERT_TRUE(QDir().mkpath(home + "/Documents"));
    // qgetenv gives a null array for a variable that is not set, which the restoring loop needs to
    // tell from an empty one.
    const QByteArray alt[] = {qgetenv("HOME"), qgetenv("XDG_DATA_HOME"), qgetenv("XDG_CONFIG_HOME")};
    const char* namen[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    // Set before the window is built, because session file and project folder are already settled
    // when its constructor returns. Redirecting all three keeps the real user's folders out of the
    // test.
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    // Read and enter only. This takes an ordinary account: permission bits do not stop root from
    // writing.
    QFile::setPermissions(prog, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        DosmoState s;
        testing_support::ScriptedMessages msg;
        MDIDosmo w(s, msg, nullptr, prog.toStdString());
        w.setProgrammEnde([] {});
        // Index 0 means the path begins with the user's data folder, wherever below it the file
        // lies.
        EXPECT_EQ(QString::fromStdString(s.SitzungsDatei).indexOf(home + "/.local/share"), 0) << s.SitzungsDatei;
        EXPECT_EQ(s.ProjektOrdner, (home + "/Documents").toStdString());
        // Closing writes the session. It must succeed without a message, and the file must then
        // exist in the user folder.
        w.close();
        EXPECT_TRUE(msg.shown.empty());
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(s.SitzungsDatei)));
    }
    EXPECT_TRUE(QDir(prog).entryList(QDir::Files).isEmpty());
    // Gives the write permission back before ordner's destructor clears the tree; files in a
    // folder without it could not be deleted.
    QFile::setPermissions(prog, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (int i = 0; i < 3; ++i) {
        // The environment belongs to the whole process, so later tests would inherit the changes.
        // A variable that was unset is removed again, not set to an empty text.
        if (alt[i].isNull()) qunsetenv(namen[i]);
        else qputenv(namen[i], alt[i]);
    }
}
