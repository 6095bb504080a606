// The design dialog's checks and texts, and the picture output's tables and
// page placement.
#include "chartdesign/chart_design.h"
#include "chartdesign/sheet_design.h"
#include "shared/workspace.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

// Checks the design dialog's and picture output's functions by value, with no window involved.
// Texts as typed into boxes go in, and numbers, refusals, exact German messages, page positions or
// clipboard lines come out. Most tests run a table of cases through one function; the message
// functions are given their line break as an argument. The last test alone needs a workspace,
// since a colour scheme is applied to its variables.
TEST(RangeCheck, EachLowerBoundMustLieBelowItsUpperBound) {
    struct Case {
        // In the order x(min), x(max), y(min), y(max).
        std::array<std::string, 4> boxes;
        bool accepted;
    };
    // Singles just above 1 lie about 1.19E-7 apart, so 1.0000001 rounds to the next one up while
    // 1.00000001 falls back to 1 and makes the range empty.
    const Case cases[] = {
        {{" 0", " 10", " 0", " 1"}, true},
        {{" 5", " 5", " 0", " 1"}, false},        // x(min) = x(max)
        {{" 0", " 10", " 2", " 1"}, false},       // y(min) > y(max)
        {{"", "abc", " 0", " 1"}, false},         // no number reads as 0 on both sides
        {{" 1", " 1.0000001", " 0", " 1"}, true}, // still apart as Singles
        {{" 1", " 1.00000001", " 0", " 1"}, false}, // equal once rounded to Singles
        {{"-.5", " .5E1", "-1E-3", "1e-3"}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(vel::RangeAccepted(vel::ReadRangeBoxes(c.boxes)), c.accepted) << c.boxes[0];
}

TEST(RangeCheck, BoxesBeyondTheSingleRangeAreNamedWithTheirText) {
    EXPECT_EQ(vel::RangeBeyondSingle({" 0", " 10", " 0", " 1"}, "\r\n"), "");
    // A Single ends at about 3.4E38, so two boxes are refused. Each gets its own line, with no
    // break after the last, and the quoted text loses its outer blank.
    EXPECT_EQ(vel::RangeBeyondSingle({" 0", " 1E39", "-4e38 ", " 1"}, "\r\n"),
              "Die Zahl \"1E39\" für x(max) liegt außerhalb des Zahlenbereichs.\r\n"
              "Die Zahl \"-4e38\" für y(min) liegt außerhalb des Zahlenbereichs.");
}

TEST(PrintPlacement, MarginsAndSizesOffThePageAreRefused) {
    const double tpp = 1440.0 / 600; // twips per pixel of a 600 dpi printer
    EXPECT_EQ(vel::PlacementRefusal(" 3.5", "3,5", " 15", " 10", tpp, tpp, "\r\n"), "");
    // 1E10 would fit a Single but is refused as a width: at 2.4 twips per pixel it comes to about
    // 2.4E12 pixels. The valid top margin gets no line.
    EXPECT_EQ(vel::PlacementRefusal("1E40", " 3", " 1E10", "1e400", tpp, tpp, "\r\n"),
              "Die Zahl \"1E40\" für Rand links liegt außerhalb des Zahlenbereichs.\r\n"
              "Die Zahl \"1E10\" für Breite liegt außerhalb des Zahlenbereichs.\r\n"
              "Die Zahl \"1e400\" für Höhe liegt außerhalb des Zahlenbereichs.");
}

TEST(DeleteQuestions, NameThePointInTheCompactNumberForm) {
    const std::string nl = "\r\n";
    // A negative sign takes the place of the blank before the number, and the leading zero is
    // dropped, hence "y =-.25".
    EXPECT_EQ(vel::CurvePointQuestion(1.5f, -0.25f, nl),
              "(Hinweis: Rechts-Klick auf eine Kurve\r\nöffnet Kurven-Bearbeitungsfenster)\r\n\r\n\r\n"
              "Punkt x = 1.5,  y =-.25\r\nwirklich löschen?\r\n\r\n");
    // The arguments are the number of points in the set, the point, the set, and then the
    // coordinates.
    const std::string five = vel::MeasuredPointQuestion(5, 3, 2, 1.5f, -0.25f, nl);
    EXPECT_EQ(five, "(Hinweis: RECHTS-Klick auf einen Punkt\r\nöffnet das Messpunkt-Bearbeitungsfenster)\r\n\r\n\r\n"
                    "Dieser Messpunkt-Satz enthält 5 Einzel-Messpunkte\r\n\r\nPunkt 3 des Punktsatzes #2\r\n"
                    "mit den Koordinaten x = 1.5,  y =-.25 \r\nwirklich löschen?\r\n\r\n");
    // One point takes the singular; the line break in the searched text rules out the plural
    // "Messpunkte".
    EXPECT_NE(vel::MeasuredPointQuestion(1, 1, 7, 1e-9f, 123456789.f, nl)
                  .find("Dieser Messpunkt-Satz enthält 1 Einzel-Messpunkt\r\n"),
              std::string::npos);
    // Numbers are cut to seven significant digits, and very small or large ones switch to the
    // exponent form.
    EXPECT_NE(vel::CurvePointQuestion(1e-9f, 123456789.f, nl).find("x = 1E-09,  y = 1.234568E+08"), std::string::npos);
}

TEST(DeleteQuestions, RemovingAPointRenumbersTheRest) {
    // Entry 0 carries the count in its first field and the points follow from index 1. The second
    // field is -x, so a point whose fields were torn apart would show.
    auto list = [](std::vector<float> xs) {
        vel::PointList l(xs.size() + 1);
        l[0][0] = float(xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) l[i + 1] = {xs[i], -xs[i], float(i), 0};
        return l;
    };
    // Reads as many points as the count says, not as many as the vector holds.
    auto xsOf = [](const vel::PointList& l) {
        std::vector<float> out;
        for (int i = 1; i <= int(l[0][0]); ++i) out.push_back(l[std::size_t(i)][0]);
        return out;
    };
    vel::PointList five = list({1, 2, 3, 4, 5});
    vel::RemoveListPoint(five, 3);
    EXPECT_EQ(xsOf(five), (std::vector<float>{1, 2, 4, 5}));
    // The former fourth point (4, -4) now stands third.
    EXPECT_EQ(five[3][1], -4) << "all fields move with the point";
    vel::PointList last = list({1, 2});
    vel::RemoveListPoint(last, 2);
    EXPECT_EQ(xsOf(last), (std::vector<float>{1}));
    vel::PointList only = list({7});
    vel::RemoveListPoint(only, 1);
    // Removing the only point leaves a count of 0, an empty list.
    EXPECT_EQ(only[0][0], 0);
    // 0 is the entry holding the count and 6 is one past the last point; indexes outside 1 to the
    // count leave the list at its length.
    for (int outside : {0, 6, -1}) {
        vel::PointList l = list({1, 2, 3, 4, 5});
        vel::RemoveListPoint(l, outside);
        EXPECT_EQ(xsOf(l).size(), 5u) << outside;
    }
}

TEST(PictureOutput, EveryListEntryNamesItsOwnFormatAndFile) {
    const auto& file = vel::PictureChoices(vel::ToFile);
    std::set<int> formats;
    std::set<std::string> extensions;
    for (const vel::PictureChoice& c : file) {
        formats.insert(c.format);
        extensions.insert(c.extension);
        EXPECT_NE(std::string(c.item).find(c.extension), std::string::npos) << c.item;
        EXPECT_NE(std::string(c.filter).find(std::string("*") + c.extension), std::string::npos) << c.item;
    }
    // A set drops duplicates, so equal sizes mean that each entry has a format of its own.
    EXPECT_EQ(formats.size(), file.size()) << "two entries writing the same format";
    EXPECT_EQ(extensions, (std::set<std::string>{".BMP", ".PNG", ".SVG", ".PDF"}));
    // The default is an index into the target's list, not a format code.
    EXPECT_EQ(std::string(file[std::size_t(vel::DefaultPictureChoice(vel::ToFile))].extension), ".SVG");
    const auto& clip = vel::PictureChoices(vel::ToClipboard);
    ASSERT_EQ(clip.size(), 2u);
    EXPECT_EQ(clip[0].format, 1);
    // The first of the two entries has format 1, so format 3 as the default means the second
    // entry.
    EXPECT_EQ(clip[std::size_t(vel::DefaultPictureChoice(vel::ToClipboard))].format, 3);
    EXPECT_TRUE(vel::PictureChoices(vel::ToPrinter).empty());
}

TEST(PictureOutput, PagePlacementInPrinterPixels) {
    // 1200 dpi: 1.2 twips to the pixel; 567 twips to the centimetre.
    const vel::PrintPlacement p = vel::PlaceOnPage(" 3.5", " 3", " 15", " 10", 1.2, 1.2);
    EXPECT_EQ(p.left, 1418);  // (3.5 - 0.5) cm = 1417.5 pixels, to the even neighbour
    // 2.5 * 567 / 1.2 = 1181.25. The half centimetre comes off the margins only; width and height
    // are converted in full.
    EXPECT_EQ(p.top, 1181);   // 2.5 cm
    EXPECT_EQ(p.width, 7088); // 15 cm = 7087.5
    EXPECT_EQ(p.height, 4725);
    // A decimal comma counts as the point, as in the program's other boxes.
    EXPECT_EQ(vel::PlaceOnPage("2,5", "2,5", "10,5", "1", 1.2, 1.2).left, 945);
    // The value of the box alone, before the half centimetre comes off: above, the same text gave
    // 2 cm, or 2 * 567 / 1.2 = 945 pixels.
    EXPECT_DOUBLE_EQ(vel::CentimetreValue("2,5"), 2.5);
    EXPECT_DOUBLE_EQ(vel::CentimetreValue(""), 0);
}

TEST(CurveClipboard, CaptionGivesTheCurveAndPointsGiveLines) {
    struct Case {
        const char* caption;
        int curve;
    };
    // 0 stands for no curve, which covers a missing number, letters and a number far beyond the 24
    // curves.
    for (const Case& c : {Case{"K.12", 12}, Case{"K. 3", 3}, Case{"  K.24 ", 24}, Case{"K.", 0}, Case{"", 0},
                          Case{"K.x", 0}, Case{"K.1E9", 0}})
        EXPECT_EQ(vel::CurveOfTabCaption(c.caption), c.curve) << c.caption;
    // Each line is x, tab, y and a line break, the last one included. Numbers keep seven digits
    // and, unlike in the delete questions, their leading zero.
    EXPECT_EQ(vel::CurveClipboardText({0.5, 2}, {1.0 / 3, -1e-9}, '.'), "0.5\t0.3333333\r\n2\t-1E-09\r\n");
    EXPECT_EQ(vel::CurveClipboardText({0.5}, {1.25}, ','), "0,5\t1,25\r\n");
    EXPECT_EQ(vel::CurveClipboardText({}, {}, '.'), "");
}

} // namespace

TEST(CurveStyle, PatternCodesReadBackAsListEntries) {
    // Codes 3 and 4 are not in list order: they give entries 3 and 2. Codes 5 and 6 share entry 0
    // with code 1, so an entry does not lead back to a single code.
    const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {3, 3}, {4, 2}, {5, 0}, {6, 0}, {7, 4}};
    for (auto [code, item] : cases) EXPECT_EQ(vel::KStilOfPattern(code), item) << code;
}

// What the pages show of a loaded chart: the own text of a point set's legend
// line, and the grid options that give the chart's grid patterns.
TEST(LoadedChart, PointLegendOwnTextDropsOnlyItsOwnSetsPrefix) {
    // The prefix is "P.", the set number and two blanks, and it is removed once. With a single
    // blank, or another set's number, the legend stays whole.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"P.2  Messung P", 2, "Messung P"}, {"P.2  ", 2, ""},       {"", 2, ""},
        {"P.12  x", 12, "x"},               {"P.1  x", 12, "P.1  x"}, {"Messung", 3, "Messung"},
        {"P.3 x", 3, "P.3 x"},              {"P.3  P.3 Punkt(e) von XY-Editor ", 3, "P.3 Punkt(e) von XY-Editor "}};
    for (auto [legend, set, own] : cases) EXPECT_EQ(vel::PointLegendOwnText(legend, set), own) << legend;
}

TEST(LoadedChart, GridOptionsGiveBackTheGridPatterns) {
    using vel::kGridDotted, vel::kGridNone, vel::kGridSolid;
    struct Case {
        int x, y, stil;
        vel::GridChoice choice;
    };
    // The kind is 0 for no grid, 1 for y only, 2 for x only and 3 for both; the option is 0 for
    // dotted and 1 for solid. The third value decides the option only when neither axis has a
    // grid: dotted on both axes gives option 0 although it says solid.
    const Case cases[] = {{kGridDotted, kGridDotted, kGridSolid, {3, 0}}, {kGridNone, kGridSolid, kGridDotted, {1, 1}},
                          {kGridSolid, kGridNone, kGridDotted, {2, 1}},   {kGridNone, kGridNone, kGridSolid, {0, 1}},
                          {kGridNone, kGridNone, kGridDotted, {0, 0}},    {3, kGridNone, kGridSolid, {2, 0}}};
    for (const Case& c : cases) {
        const vel::GridChoice got = vel::GridChoiceOf(c.x, c.y, c.stil);
        EXPECT_EQ(got.kind, c.choice.kind) << c.x << " " << c.y;
        EXPECT_EQ(got.option, c.choice.option) << c.x << " " << c.y;
        // The options give the chart's patterns again (a dash reads as dotted).
        if (c.x != 3) {
            // For kind 1 with option 1 this gives no pattern on x and a solid one on y, as the
            // chart had.
            EXPECT_EQ(*vel::GridPatterns(got.kind, vel::GridStyleOfOption(got.option)), (std::array<int, 2>{c.x, c.y}));
        }
    }
}

TEST(SheetSchemes, StandardColoursAtLoadSetTheVariablesAndKeepTheGrid) {
    vel::Workspace ws;
    // Two colours unlike those of the scheme: the grid's must survive, the outer margin's must be
    // overwritten.
    ws.FarbeGitter = vel::rgb(1, 2, 3);
    ws.FarbeAussenrandVG = vel::rgb(9, 9, 9);
    const vel::SheetScheme& s = vel::StandardColoursAtLoad();
    vel::ApplySchemeVariables(s, ws);
    const int32_t white = vel::rgb(255, 255, 255), black = vel::rgb(0, 0, 0), light = vel::rgb(251, 251, 251);
    EXPECT_EQ(ws.FarbeZeichenflaeche, light);
    for (int32_t v : {ws.FarbeInnenrand, ws.FarbeAussenrand, ws.FarbeAussenrandVG, ws.LegendeFarbe, ws.FarbeKopf})
        EXPECT_EQ(v, white);
    for (int32_t v : {ws.LegendeTextFarbe, ws.FarbeAchsen, ws.FarbeKopfText}) EXPECT_EQ(v, black);
    EXPECT_EQ(ws.FarbeGitter, vel::rgb(1, 2, 3));
    // The scheme's own fields must agree with the variables set from it, such as the plot area's
    // light grey.
    EXPECT_EQ(s.plotBack, light);
    EXPECT_EQ(s.headerBack, white);
    EXPECT_EQ(s.legendBack, white);
    EXPECT_EQ(s.legendText, black);
    // The plot-area button starts a shade darker than the area it sets.
    EXPECT_EQ(s.swatch, (std::array<vel::SchemeColour, 3>{vel::rgb(240, 240, 240), white, white}));
}
