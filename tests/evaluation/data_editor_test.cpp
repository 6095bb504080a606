// The measured-data editor's work on the data set, without the grid: cell
// texts, paste, sort, removing, zeroing, exclusion, copy and the draw checks.
#include "evaluation/data_editor.h"
#include "platform/numtext.h"

#include <gtest/gtest.h>

namespace {

// Builds a point from the fields these tests vary; cA goes to slot 1, and exclude is -1 for an
// excluded point and 0 otherwise.
vel::MessPunkt pt(double t, double cA = 0, double T = 0, int16_t exclude = 0) {
    vel::MessPunkt p;
    p.t = t;
    p.c[1] = cA;
    p.T = T;
    p.exclude = exclude;
    return p;
}

// Element 0 is a filler, because points count from 1, and AnzMesspunkte has to match the array.
// Clearing ExpGeaendert last means that a later -1 comes from the call under test.
void setPoints(vel::Workspace& ws, std::vector<vel::MessPunkt> pts) {
    ws.ExpData.assign(1, vel::MessPunkt{});
    ws.ExpData.insert(ws.ExpData.end(), pts.begin(), pts.end());
    ws.AnzMesspunkte = static_cast<int16_t>(pts.size());
    ws.ExpGeaendert = 0;
}

// Grid texts are padded with blanks on the right; only those are removed, so a wrong leading blank
// would still be noticed.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

} // namespace

TEST(DataEditorCells, TextsFollowTheColumnRulesInFourteenCharacters) {
    // Column 2 is the time, 3 to 7 are the concentrations, 8 is lambda, 9 the temperature and 10
    // k; the same numbers serve for setting, showing and pasting.
    struct Case { int column; double value; char sep; const char* shown; };
    const Case cases[] = {
        {3, 0.000001, '.', "1.000000E-06"},      // 0 < c < 1e-5: exponent pattern
        {3, 0.000001, ',', "1,000000E-06"},
        {3, 0.5, ',', "0,5"},
        {3, 0, '.', "0"},
        {3, -0.000001, '.', "-1E-06"},           // negative: general form
        {2, 0.1234567891, '.', "0.1234568"},     // time in Single precision
        {2, 0.1234567891, ',', "0,1234568"},
        {10, 123.456789012345, '.', "123.4567890123"},      // too long: fewer digits, not cut
        {4, 1.23456789012345E-20, '.', "1.234568E-20"},
        {9, 1.23456789012345E+100, '.', "1.2345679E+100"},
    };
    for (const Case& c : cases) {
        vel::MessPunkt p;
        vel::setCellValue(p, c.column, c.value);
        // The width is checked before trimming: each text fills exactly 14 characters.
        // 1.2345679E+100 just fits, since the three-digit exponent leaves room for eight digits.
        const std::string text = vel::cellText(p, c.column, c.sep);
        EXPECT_EQ(text.size(), 14u) << c.shown;
        EXPECT_EQ(trimmed(text), c.shown) << c.column;
    }
    // Row numbers are padded to three characters, and longer ones are not cut.
    EXPECT_EQ(vel::numberCellText(7), "7  ");
    EXPECT_EQ(vel::numberCellText(12345), "12345");
}

// The input row gets every digit of a value, written as the grid writes it,
// and reads back as the value itself.
TEST(DataEditorCells, InputBoxesGetTheWholeValue) {
    const struct {
        int column;
        double value;
        char sep;
        const char* shown;
    } cases[] = {
        {2, 0.1234567891, '.', "0.1234567891"},
        {3, 0.5, ',', "0,5"},
        {8, 0.25, ',', "0,25"},                                   // lambda, a Single
        {2, 0.12345678901234567, '.', "0.12345678901234566"},     // 17 digits where 15 do not read back
        {3, 1.5e-7, '.', "1.5E-07"},                              // not the grid's fixed exponent pattern
        {10, -1.23456789012345e-100, ',', "-1,23456789012345E-100"},
        {9, 298.15, '.', "298.15"},
    };
    for (const auto& c : cases) {
        vel::MessPunkt p;
        vel::setCellValue(p, c.column, c.value);
        const std::string text = vel::inputBoxText(p, c.column, c.sep);
        EXPECT_EQ(text, c.shown) << c.column;
        // lambda is stored as a Single, so its text can give back the value only to that
        // precision; the other columns must return the very same Double.
        if (c.column == 8) {
            EXPECT_EQ(float(num::val(text)), float(c.value)) << text;
        } else {
            EXPECT_EQ(num::val(text), c.value) << text;
        }
    }
}

TEST(DataEditorInput, OnlyARowOfNineZerosIsEmpty) {
    EXPECT_TRUE(vel::isEmptyInputRow({}));
    EXPECT_FALSE(vel::isEmptyInputRow({1, -1, 0, 0, 0, 0, 0, 0, 0})) << "values adding up to 0 are a point";
    EXPECT_FALSE(vel::isEmptyInputRow({0, 0, 0, 0, 0, 0, -3, 0, 0}));
    // All preset fields differ from the row stored next, so a field left unwritten would show its
    // old 9.
    vel::MessPunkt p = pt(9, 9, 9, -1);
    // The nine values follow the columns 2 to 10: time, five concentrations, lambda, temperature,
    // k.
    vel::storeInputRow(p, {1, 2, 3, 4, 5, 6, 0.1, 298.15, 0.01});
    EXPECT_EQ(p.t, 1);
    EXPECT_EQ(p.c[5], 6);
    EXPECT_EQ(p.lambda, 0.1f);
    EXPECT_EQ(p.T, 298.15);
    EXPECT_EQ(p.exclude, -1) << "the exclusion flag stays";
}

TEST(DataEditorPaste, LinesGoToPointsFromTheCurrentCell) {
    vel::Workspace ws;
    setPoints(ws, {});
    // The last two arguments are the current cell: the grid row counts from 0, so row 0 is point
    // 1, and column 2 is the time.
    auto r = vel::PasteIntoExpData(ws, "0\t1\t0\r\n10\t0.8\t0.2\r\n20\t0.6\t0.4\r\n", 0, 2);
    EXPECT_TRUE(r.pasted);
    EXPECT_EQ(r.lines, 3) << "the empty line after the final line break is no point";
    ASSERT_EQ(ws.AnzMesspunkte, 3);
    EXPECT_EQ(ws.ExpData[3].t, 20);
    EXPECT_EQ(ws.ExpData[3].c[2], 0.4);
    EXPECT_EQ(ws.ExpGeaendert, -1) << "a paste changes the data";

    // decimal commas, LF line ends, the full digits of a long number
    setPoints(ws, {});
    // Comma and point are both read as the decimal sign, even within one paste.
    vel::PasteIntoExpData(ws, "1,5\t0,25\n2\t1.23456789012345E-20\n", 0, 2);
    ASSERT_EQ(ws.AnzMesspunkte, 2);
    EXPECT_EQ(ws.ExpData[1].t, 1.5);
    EXPECT_EQ(ws.ExpData[1].c[1], 0.25);
    EXPECT_EQ(ws.ExpData[2].c[1], 1.23456789012345E-20);
}

TEST(DataEditorPaste, OverwritesAndAppendsAndKeepsTheOtherPointsWhole) {
    vel::Workspace ws;
    // Point 1 carries more digits than a cell shows (0.1234568 in the grid), so rebuilding the
    // untouched points from their cell texts would lose digits and fail below.
    setPoints(ws, {pt(0.1234567891, 1), pt(2, 2), pt(3, 3), pt(4, 4, 0, -1), pt(5, 5)});
    ws.ExpData[1].k = 1.23456789012345E-20;
    // at row 4 (grid row 3), from column 2: rows 4 and 5 overwritten, row 6 appended
    vel::PasteIntoExpData(ws, "40\t0.4\r\n50\t0.5\r\n60\t0.6", 3, 2);
    ASSERT_EQ(ws.AnzMesspunkte, 6);
    EXPECT_EQ(ws.ExpData[1].t, 0.1234567891);
    EXPECT_EQ(ws.ExpData[1].k, 1.23456789012345E-20);
    EXPECT_EQ(ws.ExpData[4].t, 40);
    EXPECT_EQ(ws.ExpData[4].exclude, -1) << "the exclusion flag stays";
    EXPECT_EQ(ws.ExpData[6].t, 60);
    EXPECT_EQ(ws.ExpData[6].exclude, 0);

    // items before column 2 and beyond column 10 change nothing; an empty item is 0
    vel::PasteIntoExpData(ws, "x\ty\t7\t\t1\t1\t1\t1\t1\t1\t1\t99", 0, 0);
    // Pasting from column 0 sends x and y to columns without a measured value. The third item, 7,
    // is the time, the empty fourth clears c(A), the eleventh reaches k in column 10, and 99 falls
    // off the end.
    EXPECT_EQ(ws.ExpData[1].t, 7);
    EXPECT_EQ(ws.ExpData[1].c[1], 0);
    EXPECT_EQ(ws.ExpData[1].k, 1);

    // a last line adding up to 0 is a point like any other
    setPoints(ws, {pt(1, 1), pt(2, 2)});
    // Grid row 2 is the one just after the two points, so the line is appended as point 3.
    vel::PasteIntoExpData(ws, "1\t-1", 2, 2);
    EXPECT_EQ(ws.AnzMesspunkte, 3);
}

TEST(DataEditorPaste, MoreThanTheProgramsLimitIsRefusedAndChangesNothing) {
    vel::Workspace ws;
    setPoints(ws, {pt(1, 1), pt(2, 2)});
    std::string text;
    for (int i = 0; i < 32767; ++i) text += "1\t1\r\n";
    // From grid row 1 the first point stays, and 1 + 32767 = 32768 points would be needed, one
    // more than the int16_t count can hold. From row 0 the same text needs exactly 32767.
    const auto r = vel::PasteIntoExpData(ws, text, 1, 2);
    EXPECT_FALSE(r.pasted);
    EXPECT_NE(r.refusal.find("32768 Messpunkte"), std::string::npos) << r.refusal;
    EXPECT_NE(r.refusal.find("höchstens 32767"), std::string::npos);
    EXPECT_EQ(ws.AnzMesspunkte, 2);
    EXPECT_EQ(ws.ExpGeaendert, 0);
    EXPECT_TRUE(vel::PasteIntoExpData(ws, text, 0, 2).pasted) << "exactly the limit fits";
    EXPECT_EQ(ws.AnzMesspunkte, 32767);
}

TEST(DataEditorPaste, ANumberBeyondItsFieldRefusesThePaste) {
    vel::Workspace ws;
    setPoints(ws, {pt(1, 1)});
    // beyond Double; lambda and the time beyond Single
    for (const char* text : {"1\t1e999", "1\t1\t0\t0\t0\t0\t1e39", "-1e39"}) {
        // The largest Single is about 3.4e38, so 1e39 is refused and 1e38 is accepted. The time is
        // held to that range too, although inputs read back from it as a Double.
        const auto r = vel::PasteIntoExpData(ws, text, 0, 2);
        EXPECT_FALSE(r.pasted) << text;
        EXPECT_NE(r.refusal.find("außerhalb des Zahlenbereichs"), std::string::npos) << text;
        EXPECT_EQ(ws.ExpData[1].t, 1);
    }
    EXPECT_TRUE(vel::PasteIntoExpData(ws, "1\t1\t0\t0\t0\t0\t1e38", 0, 2).pasted);
}

TEST(DataEditorRows, SortIsStableAndMovesWholePoints) {
    vel::Workspace ws;
    setPoints(ws, {pt(3, 0.3, 300), pt(1, 0.1, 310, -1), pt(2, 0.2, 300), pt(1, 0.15, 290)});
    // The times 3, 1, 2, 1 become 1, 1, 2, 3, and the flag and concentrations travel with their
    // point.
    vel::SortExpData(ws, vel::SortKey::Time);
    EXPECT_EQ(ws.ExpData[1].c[1], 0.1) << "equal times keep their order";
    EXPECT_EQ(ws.ExpData[1].exclude, -1);
    EXPECT_EQ(ws.ExpData[2].c[1], 0.15);
    EXPECT_EQ(ws.ExpData[4].t, 3);
    EXPECT_EQ(ws.ExpGeaendert, 0) << "sorting is no change of the data";
    // This sort starts from the order the first one left, not from the original one. Of the two
    // points at 300 K the one with c(A) 0.2 therefore comes first, though it was entered later.
    vel::SortExpData(ws, vel::SortKey::Temperature);
    EXPECT_EQ(ws.ExpData[1].T, 290);
    EXPECT_EQ(ws.ExpData[2].c[1], 0.2) << "300 K: point 3 came before point 1 after the time sort";
    EXPECT_EQ(ws.ExpData[3].c[1], 0.3);
}

TEST(DataEditorRows, RemovingRowsTwoToFourOfSixKeepsOneFiveSix) {
    vel::Workspace ws;
    setPoints(ws, {pt(1), pt(2), pt(3), pt(4), pt(5, 0, 0, -1), pt(6)});
    // The question takes grid rows from 0, while RemoveExpPoints takes point numbers from 1: rows
    // 1 to 3 here and points 2 to 4 below are the same three.
    EXPECT_EQ(vel::removeRowsQuestion(1, 3), "Zeilen 2 bis 4 wirklich entfernen?");
    EXPECT_EQ(vel::removeRowsQuestion(2, 2), "Zeile 3 wirklich entfernen?");
    vel::RemoveExpPoints(ws, 2, 4);
    ASSERT_EQ(ws.AnzMesspunkte, 3);
    EXPECT_EQ(ws.ExpData[1].t, 1);
    EXPECT_EQ(ws.ExpData[2].t, 5);
    EXPECT_EQ(ws.ExpData[2].exclude, -1);
    EXPECT_EQ(ws.ExpData[3].t, 6);
    // The array shrinks together with the count, so no removed point stays behind the last valid
    // one.
    EXPECT_EQ(vel::ubound(ws.ExpData), 3);
    EXPECT_EQ(ws.ExpGeaendert, -1);
    vel::RemoveExpPoints(ws, 1, 3);
    EXPECT_EQ(ws.AnzMesspunkte, 0);
}

TEST(DataEditorRows, ZeroingMarkedCellsAndExclusionChangeTheData) {
    vel::Workspace ws;
    setPoints(ws, {pt(1, 1, 300), pt(2, 2, 300), pt(3, 3, 300)});
    // The block is first row, last row, first column, last column, with rows counted from 0. The
    // temperature in column 9 lies outside it and keeps its 300.
    vel::ZeroCells(ws, {1, 2, 0, 3});  // rows 2..3, columns 0..3: t and cA only
    EXPECT_EQ(ws.ExpData[1].t, 1);
    EXPECT_EQ(ws.ExpData[2].t, 0);
    EXPECT_EQ(ws.ExpData[3].c[1], 0);
    EXPECT_EQ(ws.ExpData[3].T, 300);
    EXPECT_EQ(ws.ExpGeaendert, -1);

    // Cleared again, so the -1 below can only come from the toggle, which takes a point number
    // from 1 and not a grid row.
    ws.ExpGeaendert = 0;
    vel::ToggleExclusion(ws, 2);
    EXPECT_EQ(ws.ExpData[2].exclude, -1);
    EXPECT_EQ(ws.ExpGeaendert, -1);
    vel::ToggleExclusion(ws, 2);
    EXPECT_EQ(ws.ExpData[2].exclude, 0);
}

TEST(DataEditorRows, CopyGivesTheShownTextsWithTabsAndCr) {
    vel::Workspace ws;
    setPoints(ws, {pt(0.5, 0.000001), pt(1.5, 0.25)});
    // Each cell keeps its padding: three characters for the number, 14 for a value, and nothing
    // for column 1 of these points. A CR stands between the rows, none after the last.
    const std::string text = vel::copyText(ws, {0, 1, 0, 3}, ',');
    EXPECT_EQ(text, "1  \t\t0,5           \t1,000000E-06  \r"
                    "2  \t\t1,5           \t0,25          ");
}

TEST(DataEditorDraw, RefusalsNameTheKindOfPoints) {
    vel::Workspace ws;
    EXPECT_EQ(vel::drawRefusal(ws, -1), "keine Messpunkte vorhanden!");
    setPoints(ws, {pt(1, 1), pt(2, 2)});
    // The check compares the count of deactivated points with the total: 1 of 2 still draws, 2 of
    // 2 is refused. It goes by AnzAus, since no point here has its exclude flag set.
    ws.AnzAus = 1;
    EXPECT_EQ(vel::drawRefusal(ws, -2), "");
    ws.AnzAus = 2;
    EXPECT_EQ(vel::drawRefusal(ws, -1), "Alle c-t-Punkte deaktiviert!\r\nHeben Sie Deaktivierungen von Datenpunkten auf.\r\n");
    // The second argument selects the wording: -1 for c-t, -2 for k-T and -15 for r(P)-c(S)
    // points. The cut to 34 and 28 characters compares the first sentence alone.
    EXPECT_EQ(vel::drawRefusal(ws, -15).substr(0, 34), "Alle r(P)-c(S)-Punkte deaktiviert!");
    EXPECT_EQ(vel::drawRefusal(ws, -2).substr(0, 28), "Alle k-T-Punkte deaktiviert!");
}

TEST(DataEditorApply, NonIsothermalTimesOutsideTheRangeWarn) {
    vel::Workspace ws;
    ws.NichtIsotherm = -1;
    ws.AnzTemp = 2;
    struct Case { double tMax; bool warn; };
    // Both 0.2 and 1 still pass without a warning, while 0.1 is too short and 1.5 too long.
    for (const Case c : {Case{0.5, false}, Case{1, false}, Case{0.2, false}, Case{1.5, true}, Case{0.1, true}}) {
        ws.tMaxExpD = c.tMax;
        EXPECT_EQ(vel::warnNonIsothermTimes(ws), c.warn) << c.tMax;
    }
    // tMaxExpD is still 0.1 from the last case, which warned with two temperatures; with a single
    // one the same value is accepted.
    ws.AnzTemp = 1;
    EXPECT_FALSE(vel::warnNonIsothermTimes(ws));
    EXPECT_EQ(vel::dataTitleText(""), "(unbenannt)");
    // The title drops the directory but keeps the extension; an empty name gets a placeholder.
    EXPECT_EQ(vel::dataTitleText("/daten/ester.VE3"), "(ester.VE3)");
}
