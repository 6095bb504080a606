// The concentration-time window's computations: input checks of its two
// buttons, the value table and its file, the combo lists, the Enter walk and
// the single-point calculator's range.
#include "engine/time_course.h"
#include "mainwindow/model_choice.h"
#include "reactors/sim_family.h"
#include "reactors/single_point.h"
#include "reactors/time_diagram.h"
#include "shared/workspace.h"
#include "support/crlf_lines.h"
#include "support/read_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <vector>

namespace {

// Cuts a table line into its cells: the first six characters are the left margin, and the rest
// splits at the tabs with the padding kept, so callers can still check widths. The line must hold
// at least six characters, since substr throws beyond the end; the empty separator lines must not
// be passed in.
std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line.substr(6));
    std::string cell;
    while (std::getline(in, cell, '\t')) out.push_back(cell);
    return out;
}

// Drops only the padding at the right. Leading blanks stay, so a value shifted inside its cell
// still fails the comparison.
std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A workspace with model nr chosen by the same call the tests rely on for flags and captions.
// Feeds, rate constants and times are the caller's to set afterwards.
vel::Workspace model(int nr) {
    vel::Workspace ws;
    vel::ApplyModelChoice(ws, vel::OptionIndexOf(nr), " 1.5");
    return ws;
}

/** Model 2, c0(A) = 1, k1 = 0.1, t(max) = 100 computed by the engine. */
vel::Workspace firstOrderCourse() {
    vel::Workspace ws = model(2);
    ws.c0 = {0, 1, 0, 0, 0, 0};
    ws.kConst = {0, 0.1, 0, 0};
    ws.tMax = 100;
    int16_t err = 0;
    vel::CalcZeitverlauf(ws, 2, ws.tMax, err);
    // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function returning
    // void.
    EXPECT_EQ(err, 0);
    return ws;
}

} // namespace

// Three lead lines and 201 data lines cover 0 to 100 s in 200 steps of 0.5 s, so data row n stands
// at lines[3 + n] and shows the time n / 2.
TEST(ValueTable, FirstOrderCourseHas201LinesInTheCellLayout) {
    const vel::Workspace ws = firstOrderCourse();
    const std::string text = vel::SimTableText(ws, '.');
    const auto lines = testing_support::crlfLines(text);
    // empty line, header, empty line, 201 data lines, no line end at the end
    ASSERT_EQ(lines.size(), 3u + 201u);
    EXPECT_EQ(lines[0], "");
    const std::string blank14(14, ' ');
    EXPECT_EQ(lines[1], "       t/s          \tcA/(mol/L)    \t" + blank14 + "\t" + blank14 + "\tcP/(mol/L)    ");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3].substr(0, 10), "      0.00");
    const auto at10 = cellsOf(lines[3 + 20]);
    ASSERT_EQ(at10.size(), 5u);
    for (const auto& c : at10) EXPECT_EQ(c.size(), 14u);
    EXPECT_EQ(rtrim(at10[0]), "10.00");
    // exp(-1) is 0.367879441, which would end in 4 at seven digits. The nearest Single is
    // 0.367879450 and rounds to 0.3678795; its complement 0.632120550 lies just below the half and
    // gives 0.6321205.
    EXPECT_EQ(rtrim(at10[1]), "0.3678795");
    EXPECT_EQ(at10[2], blank14);
    EXPECT_EQ(at10[3], blank14);
    EXPECT_EQ(rtrim(at10[4]), "0.6321205");
    EXPECT_EQ(rtrim(cellsOf(lines.back())[0]), "100.00");
    // The text must end with its last cell, because SimTableFileBytes adds the closing quote and
    // the line end itself.
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");
}

TEST(ValueTable, DecimalCommaSystemWritesCommas) {
    const vel::Workspace ws = firstOrderCourse();
    const auto at10 = cellsOf(testing_support::crlfLines(vel::SimTableText(ws, ','))[3 + 20]);
    EXPECT_EQ(rtrim(at10[0]), "10,00");
    EXPECT_EQ(rtrim(at10[1]), "0,3678795");
}

// A time whose two decimals do not fit the 14-character cell (from 1E+11
// on; the window takes t(max) up to the Single's 3.4E+38) is shown to its
// seven digits with an exponent, not cut to its first fourteen characters.
TEST(ValueTable, TimesTooLongForTheCellShowTheirSevenDigits) {
    // One time cell to check: row counts the data lines from 0, and cell is written with a decimal
    // point whatever separator the table is asked for.
    struct Row {
        double tMax;
        int row;
        const char* cell;
    };
    // Row n of 200 shows tMax n / 200: 3.4E+38 / 200 gives 1.7E+36, and 1E+12 * 3 / 200 gives
    // 15000000000.00. That one is exactly 14 characters and stays in fixed notation, whereas
    // 200000000000.00 has 15 and turns into 2E+11.
    for (const Row& r : {Row{2e11, 200, "2E+11"}, Row{3.4e38, 200, "3.4E+38"}, Row{3.4e38, 1, "1.7E+36"},
                         Row{1e12, 3, "15000000000.00"}, Row{12345678901.25 * 200, 1, "12345678901.25"}}) {
        vel::Workspace ws = model(2);
        ws.c0 = {0, 1, 0, 0, 0, 0};
        ws.kConst = {0, 0.1, 0, 0};
        int16_t err = 0;
        vel::CalcZeitverlauf(ws, 2, r.tMax, err);
        ASSERT_EQ(err, 0);
        const auto lines = testing_support::crlfLines(vel::SimTableText(ws, ','));
        std::string cell = r.cell;
        // The table is written with decimal commas here, so the expected cell has to follow; the
        // exponent forms change in the same way.
        for (char& c : cell)
            if (c == '.') c = ',';
        EXPECT_EQ(rtrim(cellsOf(lines[3 + static_cast<std::size_t>(r.row)])[0]), cell) << r.tMax << " row " << r.row;
    }
}

TEST(ValueTable, RateModeHeadersAreCutAndTwoLinesSeparateTheData) {
    vel::Workspace ws = model(2);
    ws.RateModus = vel::kTrue;
    ws.ZeitEinheit = "min";
    auto h = vel::TableHeaderCells(ws);
    EXPECT_EQ(h[0], " t/min        ");
    // The full caption r(A)/(mol/L/min) has 16 characters and loses its last two to the
    // 14-character cell. With seconds as the unit it is exactly 14 long and stays whole.
    EXPECT_EQ(h[1], "r(A)/(mol/L/mi");
    EXPECT_EQ(h[4], "r(P)/(mol/L/mi");
    ws.ZeitEinheit = "s";
    EXPECT_EQ(vel::TableHeaderCells(ws)[1], "r(A)/(mol/L/s)");

    // rates are the course's dc/dt: r(A) = -k c(A)
    vel::Workspace course = firstOrderCourse();
    // Switched on after the course has been computed: the table gets its rates from the stored
    // course, with no second run of the engine.
    course.RateModus = vel::kTrue;
    const auto lines = testing_support::crlfLines(vel::SimTableText(course, '.'));
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "");
    // Rate mode puts a second empty line below the header, so the data begin at index 4 instead of
    // 3; row 20 is still t = 10 s.
    const auto at10 = cellsOf(lines[4 + 20]);
    EXPECT_NEAR(testing_support::readNumber(rtrim(at10[1])), -0.1 * std::exp(-1.0), 1e-7);
    EXPECT_NEAR(testing_support::readNumber(rtrim(at10[4])), 0.1 * std::exp(-1.0), 1e-7);
}

// The four substance columns keep their places and only their captions change with the model. A
// substance the model lacks leaves a blank caption, not a missing column, so h[i + 1] can be read
// for every model.
TEST(ValueTable, HeaderColumnsFollowTheModel) {
    struct Case {
        int model;
        const char* cells[4];
    } cases[] = {
        {4, {"cA/(mol/L)", "cB/(mol/L)", "", "cP/(mol/L)"}},
        {6, {"cA/(mol/L)", "", "cC/(mol/L)", "cP/(mol/L)"}},
        {7, {"cA/(mol/L)", "cB/(mol/L)", "cC/(mol/L)", "cP/(mol/L)"}},
        {10, {"cE/(mol/L)", "cS/(mol/L)", "cES/(mol/L)", "cP/(mol/L)"}},
        {11, {"cA/(mol/L)", "", "cP/(mol/L)", "cQ/(mol/L)"}},
        {19, {"cA/(mol/L)", "cB/(mol/L)", "cP/(mol/L)", "cQ/(mol/L)"}},
        {20, {"cA/(mol/L)", "", "", "cP/(mol/L)"}},
    };
    for (const auto& c : cases) {
        const auto h = vel::TableHeaderCells(model(c.model));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(rtrim(h[static_cast<std::size_t>(i + 1)]), c.cells[i]) << c.model;
    }
    vel::Workspace mm = model(10);
    mm.RateModus = vel::kTrue;
    // Two letters in the name make this caption one character longer than r(A)'s, so even with
    // seconds the closing bracket is cut.
    EXPECT_EQ(vel::TableHeaderCells(mm)[3], "r(ES)/(mol/L/s");
}

// In this mode the first column is a substrate concentration instead of a time, and the last one
// the rate as a fraction of its maximum; the columns between stay blank.
TEST(ValueTable, MichaelisMentenTableListsTheNormalisedRate) {
    vel::Workspace ws = model(10);
    ws.c0 = {0, 0.5, 5, 0, 0, 0};
    ws.kConst = {0, 1.5, 0.01, 0.005};
    ws.tMax = 100;
    ws.MMDiagramm = vel::kTrue;
    ws.MMNormiert = 0;
    int16_t err = 0;
    vel::CalcZeitverlauf(ws, 10, ws.tMax, err);
    ASSERT_EQ(err, 0);
    const auto lines = testing_support::crlfLines(vel::SimTableText(ws, '.'));
    const auto head = cellsOf(lines[1]);
    EXPECT_EQ(head[0], "c(S))/ (mol/L)");
    EXPECT_EQ(rtrim(head[4]), "rP/rP,max");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(rtrim(cellsOf(lines[4])[0]), "0.00");
    EXPECT_EQ(rtrim(cellsOf(lines.back())[0]), "0.15");
    const auto last = cellsOf(lines.back());
    EXPECT_EQ(last[1], std::string(14, ' '));
    // KM = (0.01 + 0.005) / 1.5 = 0.01, so the last row at 0.15 lies at x = 15 times KM and its
    // rate is 15 / 16 = 0.9375 of the maximum.
    const double x = 0.15 / ((0.01 + 0.005) / 1.5);
    EXPECT_NEAR(testing_support::readNumber(rtrim(last[4])), x / (1 + x), 1e-6);
    ws.MMNormiert = vel::kTrue;
    EXPECT_EQ(vel::TableHeaderCells(ws)[0], "c(S))/KM (norm");
}

TEST(ValueTable, FileIsTheQuotedTextWithALineEnd) {
    EXPECT_EQ(vel::SimTableFileBytes("\r\n      a\"b"), "\"\r\n      a\"b\"\r\n");
    // The file holds one byte per umlaut, F6 and DF. The literal is split before the e because a
    // hex escape takes in every hex digit that follows, and e is one.
    EXPECT_EQ(vel::SimTableFileBytes("Größe"), std::string("\"Gr\xF6\xDF" "e\"\r\n"));
}

// Each case compares the whole message text, so wording, line ends and order all count. Problems
// are collected rather than stopping at the first: concentrations come first, then the time, then
// the rate constants. Models 8 and 19 also accept a start from the product side, with c(A,0) = 0.
TEST(DrawChecks, EachProblemGivesItsLine) {
    struct Case {
        int model;
        std::array<double, 6> c0;
        std::array<double, 4> k;
        double tMax;
        vel::CtInputsShown shown;
        const char* expected;
    } cases[] = {
        {2, {0, 1, 0, 0, 0, 0}, {0, .1, 0, 0}, 100, {}, ""},
        {8, {0, 0, 0, 0, .5, 0}, {0, .5, .1, 0}, 100, {false, true, false}, ""},
        {8, {0, 0, 0, 0, 0, 0}, {0, .5, .1, 0}, 100, {false, true, false},
         "- noch keine gültige Eingabe einer Anfangskonzentration c(A,0) oder c(P,0)\r\n"},
        {19, {0, 0, 0, 0, .1, 0}, {0, .15, .01, 0}, 100, {true, true, false}, ""},
        {19, {0, 1, 0, 0, 0, 0}, {0, .15, .01, 0}, 100, {true, true, false},
         "- noch keine gültige Eingabe einer Anfangskonzentration c(B,0)\r\n"
         "- Eingangskonzentration für Stoff B oder Stoffe P und Q angeben!\r\n"},
        {10, {0, .5, 0, 0, 0, 0}, {0, 1.5, .01, .005}, 100, {true, true, true},
         "- noch keine gültige Eingabe einer Anfangskonzentration c(S,0)\r\n"},
        {5, {0, 1, 0, 0, 0, 0}, {0, .15, .2, 0}, 100, {false, false, false},
         "- für Autokatalyse muss ein (geringes) c(P,0) gegeben sein, sonst springt die Reaktion nicht an \r\n"},
        {6, {0, 1, 0, 0, 0, 0}, {0, .15, 0, 0}, 100, {false, true, false},
         "- Geschwindigkeitskonstante k2 muss größer Null sein\r\n  (Sie können aber einen extrem kleinen Wert eingeben)\r\n"},
        {2, {0, 1, 0, 0, 0, 0}, {0, .15, 0, 0}, 100, {false, false, false}, ""},
        {13, {0, 1, 1, 0, 0, 0}, {0, 0, .1, 0}, 0, {true, true, true},
         "- Zeit-Vorgabe nicht in Ordnung\r\n- Geschwindigkeitskonstante k1 muss größer Null sein\r\n"
         "- Geschwindigkeitskonstante k3 muss größer Null sein\r\n"},
        // values beyond the single range the boxes show (they would come back as "inf")
        {6, {0, 1E40, 0, -1E39, 0, 0}, {0, .15, 1E40, 0}, 1E300, {false, true, false},
         "- Die Zahl \"1E+40\" für die Anfangskonzentration c(A,0) liegt außerhalb des Zahlenbereichs.\r\n"
         "- Die Zahl \"-1E+39\" für die Anfangskonzentration c(C,0) liegt außerhalb des Zahlenbereichs.\r\n"
         "- Die Zahl \"1E+300\" für die Zeit t(max) liegt außerhalb des Zahlenbereichs.\r\n"
         "- Die Zahl \"1E+40\" für die Geschwindigkeitskonstante k2 liegt außerhalb des Zahlenbereichs.\r\n"},
        {10, {0, .5, .1, 0, 0, 3.5E38}, {0, 1.5, .01, .005}, 100, {true, true, true},
         "- Die Zahl \"3.5E+38\" für die Anfangskonzentration c(Q,0) liegt außerhalb des Zahlenbereichs.\r\n"},
    };
    for (const auto& c : cases) {
        vel::Workspace ws = model(c.model);
        ws.c0 = c.c0;
        ws.kConst = c.k;
        ws.tMax = c.tMax;
        // Starts as true so that the check has to clear it itself when no order was reset.
        bool reset = true;
        EXPECT_EQ(vel::CheckDrawInputs(ws, c.shown, reset), c.expected) << "model " << c.model;
        EXPECT_FALSE(reset);
    }
}

// A bad order is reported alone and replaced in the workspace by 1.5, with reset telling the
// caller so. The second call on the same workspace therefore finds nothing to report.
TEST(DrawChecks, NonPositiveOrderIsResetFirst) {
    vel::Workspace ws = model(20);
    ws.c0 = {0, 1, 0, 0, 0, 0};
    ws.kConst = {0, .15, 0, 0};
    ws.tMax = 100;
    ws.nOrdnung = -1;
    bool reset = false;
    EXPECT_EQ(vel::CheckDrawInputs(ws, {}, reset), "- Eingabewert der Reaktionsordnung muss größer Null sein\r\n");
    EXPECT_TRUE(reset);
    EXPECT_EQ(ws.nOrdnung, 1.5f);
    EXPECT_EQ(vel::CheckDrawInputs(ws, {}, reset), "");
}

TEST(ListChecks, OwnWordingForAutocatalysisAndOrder) {
    vel::Workspace ws = model(5);
    ws.c0 = {0, 1, 0, 0, 0, 0};
    ws.kConst = {0, .15, .2, 0};
    ws.tMax = 100;
    EXPECT_EQ(vel::CheckListInputs(ws, {}), "- für Autokatalyse muss eine (geringe) Anfangskonzentration für P gegeben sein\r\n");
    vel::Workspace w20 = model(20);
    w20.c0 = {0, 1, 0, 0, 0, 0};
    w20.kConst = {0, .15, 0, 0};
    w20.tMax = 100;
    w20.nOrdnung = 0;
    EXPECT_EQ(vel::CheckListInputs(w20, {}), "- nur n > 0 erlaubt\r\n");
    // Unlike CheckDrawInputs, the list check leaves the rejected order as it was entered.
    EXPECT_EQ(w20.nOrdnung, 0.f);
    // the list button has no equilibrium exception: model 8 needs c(A,0)
    vel::Workspace w8 = model(8);
    w8.c0 = {0, 0, 0, 0, .5, 0};
    w8.kConst = {0, .5, .1, 0};
    w8.tMax = 100;
    EXPECT_EQ(vel::CheckListInputs(w8, {false, true, false}), "- noch keine gültige Eingabe einer Anfangskonzentration c(A,0)\r\n");
}

// kConst[1] is the forward constant k>, followed by k< and k3: (0.02 + 0.03) / 0.01 = 5. With k>
// at 0 the quotient does not exist and the caption is empty.
TEST(Michaelis, CaptionOfKM) {
    vel::Workspace ws;
    ws.kConst = {0, 0.01, 0.02, 0.03};
    EXPECT_EQ(vel::MichaelisCaption(ws), "Michaelis-Konstante KM/(mol/L) = (k< + k3) / k> = 5");
    ws.kConst[1] = 0;
    EXPECT_EQ(vel::MichaelisCaption(ws), "");
}

// New entries go to the end and the oldest leaves at the front once there are eight. Equal values
// are not merged: nine times the same text leaves eight copies, and the next entry pushes out just
// one of them.
TEST(ComboHistory, KeepsTheEightNewestEqualValuesApart) {
    std::vector<std::string> list;
    for (int i = 0; i < 9; ++i) vel::AddHistoryEntry(list, " 100");
    EXPECT_EQ(list, std::vector<std::string>(8, " 100"));
    vel::AddHistoryEntry(list, " 50");
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list.back(), " 50");
    EXPECT_EQ(list.front(), " 100");
}

// The search begins behind the given index, passes over boxes the predicate rejects and goes on
// from 0 after the last. The start need not be usable itself, as 16 shows, but 17 lies outside the
// walk and gives -1 although usable boxes exist.
TEST(EnterWalk, SkipsHiddenAndLockedBoxesAndWraps) {
    // batch window, model 4: A, B, P shown; results 5..9 locked; k1 shown
    const std::set<int> usable{0, 1, 3, 10, 13, 14};
    auto ok = [&](int i) { return usable.count(i) > 0; };
    EXPECT_EQ(vel::NextInputIndex(1, ok), 3);
    EXPECT_EQ(vel::NextInputIndex(3, ok), 10);
    EXPECT_EQ(vel::NextInputIndex(14, ok), 0);
    EXPECT_EQ(vel::NextInputIndex(16, [](int i) { return i == 0; }), 0);
    EXPECT_EQ(vel::NextInputIndex(17, ok), -1);
    // The starting box does not count as its own successor, so a single usable box gives -1 and
    // not its own index.
    EXPECT_EQ(vel::NextInputIndex(0, [](int i) { return i == 0; }), -1);
}

// Both ends of the axis belong to the range: 0 and exactly t(max) are accepted, anything below or
// beyond is not.
TEST(SinglePoint, RangeOfTheChartsXAxis) {
    EXPECT_TRUE(vel::SingleCalcAccepts(100, 100.f));
    EXPECT_TRUE(vel::SingleCalcAccepts(0, 100.f));
    EXPECT_FALSE(vel::SingleCalcAccepts(100.5, 100.f));
    EXPECT_FALSE(vel::SingleCalcAccepts(-0.001, 100.f));
    EXPECT_EQ(vel::SingleCalcLeft(5900, 9000, 2090), 12900);
}
