// The x-y editor's list operations and its files.
#include "evaluation/xy_file.h"
#include "evaluation/xy_list.h"
#include "platform/textfile.h"
#include "support/property.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>
#include <functional>
#include <tuple>
#include <vector>
#include <optional>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

using namespace vel;
using namespace vel::xy;

namespace {

XYList pts(std::initializer_list<std::pair<float, float>> xy) {
    XYList l;
    for (auto [x, y] : xy) l.push_back(PunktXY{x, y, 0.0f});
    return l;
}

void expectPoints(const XYList& got, std::initializer_list<std::pair<float, float>> want) {
    ASSERT_EQ(got.size(), want.size());
    std::size_t i = 0;
    for (auto [x, y] : want) {
        EXPECT_FLOAT_EQ(got[i].x, x) << "point " << i;
        EXPECT_FLOAT_EQ(got[i].y, y) << "point " << i;
        ++i;
    }
}

} // namespace

TEST(XYFile, WritesActivePointsInThePatternAndReadsThemBack) {
    XYList l = pts({{1.5f, 2.0f}, {9.0f, 9.0f}, {-0.25f, 0.001f}});
    l[1].inaktiv = -1.0f;
    const std::string bytes = xyFileBytes("Messreihe 1", l);
    EXPECT_EQ(bytes, "Messreihe 1\r\n.1500000E+01;.2000000E+01\r\n-.2500000E+00;.1000000E-02\r\n");
    const XYFileContents back = parseXYFile(bytes);
    EXPECT_EQ(back.comment, "Messreihe 1");
    expectPoints(back.points, {{1.5f, 2.0f}, {-0.25f, 0.001f}});
    EXPECT_EQ(xyFileBytes(back.comment, back.points), bytes);

    XYList allInactive = pts({{1, 2}});
    allInactive[0].inaktiv = -1.0f;
    EXPECT_EQ(xyFileBytes("c", allInactive), "c\r\n");
    EXPECT_TRUE(parseXYFile("c\r\n").points.empty());
}

// Seven digits do not tell every Single apart: near 1E+28 the Single read
// from 10000004000000000000000000000 printed as .1000000E+29, which reads
// back as 9.999999E+27 and was written .9999999E+28 the next time. Whatever
// Single a point holds, the file written from what a file gave reads back to
// the same bytes (every Single around 1E+28, and Singles drawn over the
// whole range by their bits).
TEST(XYFile, WhatAWrittenFileGivesIsWrittenAgainAsTheSameBytes) {
    std::vector<float> values;
    for (float v = 9.99e27f; v <= 1.001e28f; v = std::nextafter(v, 2e28f)) values.push_back(v);
    std::uint32_t bits = 12345;
    for (int i = 0; i < 200000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    int differing = 0;
    for (float v : values) {
        const std::string once = xyFileBytes("c", pts({{v, -v}}));
        const XYFileContents back = parseXYFile(once);
        if (xyFileBytes(back.comment, back.points) != once && ++differing <= 3)
            ADD_FAILURE() << "x = " << v << " written as " << once;
    }
    EXPECT_EQ(differing, 0);
}

TEST(XYFile, SeparatorAndDecimalCommas) {
    struct Case {
        const char* line;
        char sep;
        float x, y;
    } cases[] = {
        {"1.5;2.5", ';', 1.5f, 2.5f},
        {"1,5;2,5", ';', 1.5f, 2.5f},
        {"1.5\t2.5", '\t', 1.5f, 2.5f},
        {"1,5\t2,5;7", '\t', 1.5f, 2.5f},
        {"1.5 2.5", ' ', 1.5f, 2.5f},
        {"  1.5    2.5", ' ', 1.5f, 2.5f},
        {"1.5,2.5", ',', 1.5f, 2.5f},
        {"1, 2", ',', 1.0f, 2.0f},
        {"1,5 2,5", ' ', 1.5f, 2.5f},      // decimal commas between blanks, not (1, 52)
        {"3;4;5", ';', 3.0f, 4.0f},
        {"1.5E-3;abc", ';', 1.5e-3f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detectSeparator(c.line), c.sep) << c.line;
        const XYFileContents f = parseXYFile(std::string("k\r\n") + c.line + "\r\n");
        expectPoints(f.points, {{c.x, c.y}});
    }
}

TEST(XYFile, RefusesWhatItCannotTakeWithTheLine) {
    struct Case {
        std::string bytes;
        int line;
    } cases[] = {
        {"k\r\n12\r\n13\r\n", 2},              // one column: no x-y pairs
        {"k\r\n1;2\r\n\r\n3\r\n", 4},          // a data line without separator
        {"k\r\n1;2\r\n1e39;1\r\n", 3},         // beyond the Single range
    };
    for (const Case& c : cases) {
        try {
            (void)parseXYFile(c.bytes);
            ADD_FAILURE() << "accepted: " << c.bytes;
        } catch (const XYFileError& e) {
            EXPECT_EQ(e.line(), c.line) << c.bytes;
        }
    }
}

// The list's limit: a file of as many points as the list holds loads, one
// point more is refused at the line of that point (blank lines count as
// lines), with the list's limit in the text.
TEST(XYFile, OnePointMoreThanTheListHoldsIsRefusedAtItsLine) {
    std::string full = "k\r\n\r\n";
    for (int i = 0; i < kMaxPoints; ++i) full += "1;2\r\n";
    EXPECT_EQ(parseXYFile(full).points.size(), std::size_t(kMaxPoints));
    const struct {
        std::string more;
        int line;
    } cases[] = {{"3;4\r\n", kMaxPoints + 3}, {"\r\n \r\n3 ; 4", kMaxPoints + 5}};
    for (const auto& c : cases) {
        try {
            (void)parseXYFile(full + c.more);
            ADD_FAILURE() << "one point too many taken";
        } catch (const XYFileError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(std::string(e.what()).find("höchstens 32767"), std::string::npos) << e.what();
        }
    }
}

// A file of more points than the list holds is read no further than its first
// point too many: the bytes after it lie on memory that may not be read, and
// a reader that looks at them ends the process.
TEST(XYFileDeathTest, AFileOfTooManyPointsIsReadNoFurtherThanThePointTooMany) {
    std::string text = "k\r\n";
    for (int i = 0; i <= kMaxPoints; ++i) text += "1;2\r\n";
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::size_t room = (text.size() + page - 1) / page * page;
    EXPECT_EXIT(
        {
            // The text ends where a page that may not be read begins; the file goes on into it.
            char* map = static_cast<char*>(::mmap(nullptr, room + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
            if (map == MAP_FAILED || ::mprotect(map + room, page, PROT_NONE) != 0) std::_Exit(2);
            char* start = map + room - text.size();
            std::copy(text.begin(), text.end(), start);
            try {
                (void)parseXYFile(std::string_view(start, text.size() + page));
            } catch (const XYFileError& e) {
                std::_Exit(e.line() == kMaxPoints + 2 ? 0 : 3);
            }
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

/** A number as a file may hold it, and the Single it stands for. */
struct NumberText {
    std::string text;
    float value;
};

/** One data line of a drawn file: blank, a point (x, y and perhaps further
 *  columns), or a line the reader refuses. */
struct DrawnLine {
    enum Kind { Blank, Point, NoSeparator, BeyondSingle } kind = Point;
    NumberText x, y;
    bool moreColumns = false;
    std::string blanks, end;
    std::string beyond = "-1E39";  // the number of a line beyond a Single
};

/** A Single as its shortest text that reads back to it: every bit compared,
 *  in any locale. */
std::string floatText(float v) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

/** The contents a drawn file must give, or its refusal, in the reader's words. */
std::string expected(const std::string& comment, const std::vector<DrawnLine>& lines) {
    std::string s = "comment " + comment;
    bool first = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const DrawnLine& l = lines[i];
        const std::string at = "refused at " + std::to_string(i + 2) + ": ";
        if (l.kind == DrawnLine::Blank) continue;
        if (l.kind == DrawnLine::NoSeparator)
            return at + (first ? "Kein Trennzeichen zwischen x und y (Tabulator, \";\", \",\" oder Leerzeichen)"
                               : "Kein Trennzeichen zwischen x und y");
        if (l.kind == DrawnLine::BeyondSingle) return at + "Überlauf";
        first = false;
        s += " " + floatText(l.x.value) + "/" + floatText(l.y.value);
    }
    return s;
}

/** What a reading gives: the comment and points, or the refusal's line and text. */
std::string outcome(const std::function<XYFileContents()>& read) {
    try {
        const XYFileContents f = read();
        std::string s = "comment " + f.comment;
        for (const PunktXY& p : f.points) s += " " + floatText(p.x) + "/" + floatText(p.y);
        return s;
    } catch (const XYFileError& e) {
        return "refused at " + std::to_string(e.line()) + ": " + e.what();
    }
}

/** A number drawn over everything a Single holds (1E-45 to 3.402823E+38,
 *  log-uniform, either sign) with 1 to 9 significant digits, in exponent or
 *  plain form, "E" or "e", and with a decimal comma where `commaOk`; its
 *  Single is the text read straight into a float here. */
NumberText drawnNumber(bool commaOk) {
    const double magnitude = *testing_support::logUniform(1e-45, 3.402823e38);
    const double v = *testing_support::anyOf(0, 2) == 0 ? magnitude : -magnitude;
    const int digits = *rc::gen::element(1, 3, 7, 9);
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits).ptr;
    NumberText n{std::string(buf, end), 0.0f};
    const auto read = std::from_chars(n.text.data(), n.text.data() + n.text.size(), n.value);
    RC_ASSERT(read.ec == std::errc());
    if (*testing_support::anyOf(0, 2) == 0)
        for (char& c : n.text)
            if (c == 'e') c = 'E';
    if (commaOk && *testing_support::anyOf(0, 2) == 0)
        for (char& c : n.text)
            if (c == '.') c = ',';
    return n;
}

} // namespace

// Files drawn with every separator, blank lines, further columns, every line
// end (CR LF, CR, LF, none at the end), comments in code page 1252, in UTF-8
// and with the byte-order mark, and lines the reader refuses: read at once and
// read block by block (blocks of 1 to 64 bytes, so that line ends, CR LF pairs
// and numbers fall across their borders), each gives the points, comment or
// refusal the drawn lines stand for.
VELORAN_PROP(XYFileProperty, EveryDrawnFileReadsAsItsLinesSay, 300, [] {
    const char sep = *rc::gen::element(';', '\t', ',', ' ');
    // Decimal commas stand only beside a separator that is no comma and no blank.
    std::vector<NumberText> numbers = {{"1", 1.0f},         {"-2.5", -2.5f}, {".5E+01", 5.0f}, {"-.2500000E+00", -0.25f},
                                       {"3.4E38", 3.4e38f}, {"0", 0.0f},     {"1e-3", 1e-3f}};
    if (sep == ';' || sep == '\t') numbers.push_back({"3,25", 3.25f});
    const std::vector<std::pair<std::string, std::string>> comments = {
        {"Messreihe", "Messreihe"},
        {"Gl\xFC" "ck", "Gl\xC3\xBC" "ck"},                       // code page 1252
        {"Gl\xC3\xBC" "ck", "Gl\xC3\xBC" "ck"},                   // UTF-8
        {"\xEF\xBB\xBFGl\xC3\xBC" "ck", "Gl\xC3\xBC" "ck"},       // UTF-8 with its mark
    };
    const auto [comment, shown] = *rc::gen::elementOf(comments);
    const bool commaOk = sep == ';' || sep == '\t';
    const auto number = [&] { return *testing_support::anyOf(0, 2) == 0 ? *rc::gen::elementOf(numbers) : drawnNumber(commaOk); };
    const int n = *testing_support::anyOf(0, 40);
    std::vector<DrawnLine> lines(static_cast<std::size_t>(n));
    for (DrawnLine& l : lines) {
        l.kind = *testing_support::anyOf(0, 100) < 15 ? DrawnLine::Blank : DrawnLine::Point;
        l.x = number();
        l.y = number();
        l.moreColumns = *rc::gen::arbitrary<bool>();
        l.blanks = *rc::gen::element<std::string>("", " ", "  ");
        l.end = *rc::gen::element<std::string>("\r\n", "\r", "\n");
    }
    // A line the reader refuses, last, so that its number counts every line end before it.
    if (const auto last = *rc::gen::element(DrawnLine::Point, DrawnLine::NoSeparator, DrawnLine::BeyondSingle);
        last != DrawnLine::Point && !lines.empty()) {
        lines.back().kind = last;
        // just beyond the largest Single up to the largest Double, either sign
        char buf[64];
        const double v = *testing_support::logUniform(3.41e38, 1.7e308) * (*testing_support::anyOf(0, 2) == 0 ? 1 : -1);
        lines.back().beyond = std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7).ptr);
    }
    const bool lastEnded = *rc::gen::arbitrary<bool>();
    const std::string s(1, sep);
    std::string text = comment + "\r\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DrawnLine& l = lines[i];
        std::string line;
        switch (l.kind) {
        case DrawnLine::Blank: line = l.blanks; break;
        case DrawnLine::Point: line = l.blanks + l.x.text + s + l.y.text + (l.moreColumns ? s + "7" + s + "x" : ""); break;
        case DrawnLine::NoSeparator: line = "12"; break;
        case DrawnLine::BeyondSingle: line = l.x.text + s + l.beyond; break;
        }
        // An empty line's LF after a CR would end the line before it, as CR LF.
        if (line.empty() && text.back() == '\r' && l.end == "\n") l.end = "\r";
        text += line;
        if (i + 1 < lines.size() || lastEnded) text += l.end;
    }
    const std::string want = expected(shown, lines);
    RC_ASSERT(outcome([&] { return parseXYFile(text); }) == want);
    testing_support::TempDir dir;
    const std::string path = dir.file("punkte.XY");
    testing_support::writeBytes(path, text);
    const auto block = static_cast<std::size_t>(*testing_support::anyOf(1, 65));
    RC_ASSERT(outcome([&] { return readXYFile(path, block); }) == want);
});


TEST(XYList, SortingKeepsEqualKeysInOrderAndSwaps) {
    XYList l = pts({{2, 1}, {1, 5}, {2, 0}});
    sortByX(l);
    expectPoints(l, {{1, 5}, {2, 1}, {2, 0}});
    sortByY(l);
    expectPoints(l, {{2, 0}, {2, 1}, {1, 5}});
    swapXY(l);
    expectPoints(l, {{0, 2}, {1, 2}, {5, 1}});
    removeRows(l, 1, 1);
    expectPoints(l, {{0, 2}, {5, 1}});
}

TEST(XYList, PasteGrowsTheListAndIgnoresTheFinalLineBreak) {
    XYList l;
    EXPECT_FALSE(pasteText(l, 0, Column::X, "1\t2\r\n3\t4\r\n5,5\t6\r\n"));
    expectPoints(l, {{1, 2}, {3, 4}, {5.5f, 6}});

    // A real last row that sums to 0 is kept.
    XYList m = pts({{7, 7}, {8, 8}});
    m[1].inaktiv = -1.0f;
    EXPECT_FALSE(pasteText(m, 1, Column::X, "1\t-1"));
    expectPoints(m, {{7, 7}, {1, -1}});
    EXPECT_TRUE(isInactive(m[1]));

    // From the y column on: only y changes; new rows start at 0/0.
    XYList n = pts({{1, 1}});
    EXPECT_FALSE(pasteText(n, 0, Column::Y, "9\t99\n8"));
    expectPoints(n, {{1, 9}, {0, 8}});

    XYList keep = pts({{1, 1}});
    EXPECT_TRUE(pasteText(keep, 0, Column::X, "1\t1e40"));
    expectPoints(keep, {{1, 1}});
    std::string big;
    for (int i = 0; i <= kMaxPoints; ++i) big += "1\t2\r\n";
    EXPECT_TRUE(pasteText(keep, 0, Column::X, big));
    EXPECT_EQ(keep.size(), 1u);
}

TEST(XYList, ZeroingTouchesOnlyTheMarkedValueCellsOfTheList) {
    struct Case {
        const char* what;
        CellRange range;
        bool any;
        std::initializer_list<std::pair<float, float>> after;
    } cases[] = {
        {"x of row 2", {1, 1, kXColumn, kXColumn}, true, {{1, 2}, {0, 4}, {5, 6}}},
        {"rows 1-2, x and y", {0, 1, kXColumn, kYColumn}, true, {{0, 0}, {0, 0}, {5, 6}}},
        {"number and aus columns only", {0, 2, kNumberColumn, kInactiveColumn}, false, {{1, 2}, {3, 4}, {5, 6}}},
        {"a range past the list", {2, 9, kNumberColumn, kYColumn}, true, {{1, 2}, {3, 4}, {0, 0}}},
        {"nothing marked", {}, false, {{1, 2}, {3, 4}, {5, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XYList l = pts({{1, 2}, {3, 4}, {5, 6}});
        l[2].inaktiv = -1.0f;
        EXPECT_EQ(c.any, zeroCells(l, c.range));
        expectPoints(l, c.after);
        EXPECT_TRUE(isInactive(l[2])) << "the flag stays";
    }
    XYList empty;
    EXPECT_FALSE(zeroCells(empty, {0, 0, kXColumn, kYColumn}));
}

TEST(XYList, CopyGivesTheCellsAsTheGridShowsThem) {
    XYList l = pts({{1.5f, -2}, {1e-8f, 40}});
    l[1].inaktiv = -1.0f;
    EXPECT_EQ("1\t\t1.5\t-2\r\n2\t1\t1E-08\t40", copyText(l, {0, 1, kNumberColumn, kYColumn}, '.'));
    EXPECT_EQ("1,5\r\n1E-08", copyText(l, {0, 1, kXColumn, kXColumn}, ','));
    EXPECT_EQ("2\t1", copyText(l, {1, 1, kNumberColumn, kInactiveColumn}, '.'));
    // rows past the list give empty cells; an empty list shows its placeholder
    EXPECT_EQ("40\r\n", copyText(l, {1, 2, kYColumn, kYColumn}, '.'));
    EXPECT_EQ("\t\tleere Liste\t", copyText(XYList{}, {0, 0, kNumberColumn, kYColumn}, '.'));
    EXPECT_EQ("", copyText(l, {}, '.'));
}

TEST(XYList, TypedCellsReadACommaOrAPointAndRefuseWhatNoSingleHolds) {
    struct Case {
        const char* text;
        std::optional<float> value;
    } cases[] = {{"2,5", 2.5f}, {" 2.5", 2.5f}, {"-1,5E3", -1500.0f}, {"abc", 0.0f}, {"", 0.0f},
                 {"3.4E38", 3.4e38f}, {"3.5E38", std::nullopt}, {"-9e99", std::nullopt}, {"1E999", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(c.value, cellValue(c.text)) << c.text;
}

TEST(XYList, ConversionsAreAllOrNothingOverActivePoints) {
    XYList l = pts({{1, 0}, {2, 1}});
    const auto fail = convert(l, Conversion::LnY, 0);
    ASSERT_TRUE(fail);
    expectPoints(l, {{1, 0}, {2, 1}});
    l[0].inaktiv = -1.0f;
    EXPECT_FALSE(convert(l, Conversion::LnY, 0));
    expectPoints(l, {{1, 0}, {2, 0}});

    XYList e = pts({{1, 100}, {2, 1}});
    EXPECT_TRUE(convert(e, Conversion::ExpY, 0));   // e^100 is beyond the Single range
    expectPoints(e, {{1, 100}, {2, 1}});
    XYList r = pts({{1, 0}});
    EXPECT_TRUE(convert(r, Conversion::ReciprocalY, 0));

    XYList w = pts({{0.25f, 2}});
    EXPECT_FALSE(convert(w, Conversion::TimesW, 3));
    EXPECT_FALSE(convert(w, Conversion::PlusW, 1));
    EXPECT_FALSE(convert(w, Conversion::OneMinusX, 99));
    expectPoints(w, {{0.75f, 7}});
    EXPECT_NE(conversionFailureText(*fail).find("Mit den vorliegenden Daten ist diese Aktion nicht ausführbar."),
              std::string::npos);
}

TEST(XYList, HandOverRange) {
    struct Case {
        XYList p;
        HandOverRange r;
    } cases[] = {
        {pts({{1, 10}, {2, 20}, {3, 30}}), {0.9f, 3.1f, 9, 31}},
        {pts({{5, 0}, {5, 0}}), {4.75f, 5.25f, -1, 1}},
        {pts({{-4, 1}, {-2, 2}}), {-4.1f, -1.9f, 0.95f, 2.05f}},
    };
    for (const Case& c : cases) {
        const HandOverRange r = handOverRange(c.p);
        EXPECT_FLOAT_EQ(r.xmin, c.r.xmin);
        EXPECT_FLOAT_EQ(r.xmax, c.r.xmax);
        EXPECT_FLOAT_EQ(r.ymin, c.r.ymin);
        EXPECT_FLOAT_EQ(r.ymax, c.r.ymax);
    }
    std::vector<PunktXY> ext;
    XYList l = pts({{1, 2}, {3, 4}});
    l[0].inaktiv = -1.0f;
    fillExternPoints(ext, activePoints(l));
    ASSERT_EQ(ext.size(), 2u);
    EXPECT_EQ(ext[0].x, 1.0f);
    EXPECT_EQ(ext[1].x, 3.0f);
}

TEST(XYList, PrintoutNumbersActivePointsByTheirPlaceInTheList) {
    XYList l = pts({{1.5f, 2}, {7, 7}, {-0.25f, 10}});
    l[1].inaktiv = -1.0f;
    const std::string t = printText(l, {"Liste XY-Daten vom 13.03.2024, 10:15 Uhr", ""}, ',');
    EXPECT_EQ(t, "\n\n\n"
                 "           Liste XY-Daten vom 13.03.2024, 10:15 Uhr\n"
                 "\n"
                 "\n"
                 "           -----------------------------------\n"
                 "                    X            Y\n"
                 "           -----------------------------------\n"
                 "           1        1,5          2\n"
                 "           3       -0,25         10\n"
                 "           -----------------------------------\n");
}

TEST(XYFile, CommentsReadBackAsWritten) {
    // Code-page text whose bytes form UTF-8, a UTF-8 file with a mark, and plain code page 1252.
    for (const std::string& comment : {std::string("-\xC3\x99\xE2\x84\xA2"), std::string("Gl\xC3\xBC" "ck")}) {
        const XYFileContents back = parseXYFile(xyFileBytes(comment, pts({{1, 2}})));
        EXPECT_EQ(back.comment, comment);
    }
    EXPECT_EQ(parseXYFile("\xEF\xBB\xBFGl\xC3\xBC" "ck\r\n1;2\r\n").comment, "Gl\xC3\xBC" "ck");
    EXPECT_EQ(parseXYFile("Gl\xFC" "ck\r\n1;2\r\n").comment, "Gl\xC3\xBC" "ck");
}

// One chart curve as an x-y file: a quoted heading, then x, the protocol
// separator and y in the file pattern; the editor's reader takes it back with
// every separator the protocol offers.
TEST(XYFile, CurveFileReadsBackWithEverySeparator) {
    const std::vector<double> xs{0, 1.5, -0.25, 12345.67}, ys{1e-3, -2, 3.4e38, 0.1f};
    for (const char* sep : {";", ",", "\t"}) {
        SCOPED_TRACE(sep);
        const std::string bytes = curveFileBytes(xs, ys, sep);
        const std::string s(sep);
        EXPECT_EQ(bytes, "\"Kurvenpunkte\"\r\n.0000000E+00" + s + ".1000000E-02\r\n.1500000E+01" + s +
                             "-.2000000E+01\r\n-.2500000E+00" + s + ".3400000E+39\r\n.1234567E+05" + s +
                             ".1000000E+00\r\n");
        const XYFileContents back = parseXYFile(bytes);
        EXPECT_EQ(back.comment, "\"Kurvenpunkte\"");
        expectPoints(back.points, {{0, 1e-3f}, {1.5f, -2}, {-0.25f, 3.4e38f}, {12345.67f, 0.1f}});
    }
    EXPECT_EQ(curveFileBytes({}, {}, ";"), "\"Kurvenpunkte\"\r\n");
}

TEST(XYFile, CurveFileRefusesAValueNoSingleHoldsWithItsLine) {
    try {
        curveFileBytes({1, 2, 3}, {0, 0, -1e39}, ";");
        FAIL() << "a value beyond the Single range was written";
    } catch (const XYFileError& e) {
        EXPECT_STREQ(e.what(), "Überlauf");
        EXPECT_EQ(e.line(), 4);
    }
}
