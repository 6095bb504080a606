#include "platform/numtext.h"
#include "platform/run_error.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

struct SingleCase {
    float v;
    const char* text;
};

TEST(NumText, SingleTextFollowsTheBoxRule) {
    const SingleCase cases[] = {
        {0.05f, " .05"},
        {-0.25f, "-.25"},
        {static_cast<float>(std::exp(-1.0)), " .3678795"},
        {1000.0f, " 1000"},
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {1.5e-7f, " 1.5E-07"},
        {-1.5e-7f, "-1.5E-07"},
        {12345678.0f, " 1.234568E+07"},
        {0.1f, " .1"},
        {2.5f, " 2.5"},
        {-3.0f, "-3"},
        {1.0f / 3.0f, " .3333333"},
        {2.0f / 3.0f, " .6666667"},
        {123456.7f, " 123456.7"},
        {1e38f, " 1E+38"},
        {2.083644e10f, " 2.083644E+10"},
        // Boundaries of the fixed form: 1E-04 <= |v| < 1E+07.
        {0.0001f, " .0001"},
        {0.00012345f, " .00012345"},
        {0.00001f, " 1E-05"},
        {-0.00001f, "-1E-05"},
        {9999999.0f, " 9999999"},
        {10000000.0f, " 1E+07"},
        {1e8f, " 1E+08"},
        {0.099999994f, " .09999999"},
        {0.000099999997f, " .0001"}, // 9.9999997E-05 rounds to 1E-04: fixed
    };
    for (const auto& c : cases) EXPECT_EQ(num::singleText(c.v), c.text) << "value " << c.v;
}

TEST(NumText, DoubleTextUsesFifteenDigits) {
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0.1, " .1"},
        {1.0 / 3.0, " .333333333333333"},
        {-2.5, "-2.5"},
        {1e15, " 1E+15"},
        {999999999999999.0, " 999999999999999"},
        {1e-5, " 1E-05"},
        {0.0001, " .0001"},
        {1.5e-300, " 1.5E-300"},
        {0.1 + 0.2, " .3"},
    };
    for (const auto& c : cases) EXPECT_EQ(num::doubleText(c.v), c.text) << "value " << c.v;
}

TEST(NumText, FileItemsHaveNoBlankAndReadBack) {
    EXPECT_EQ(num::singleItem(0.5f), ".5");
    EXPECT_EQ(num::singleItem(-0.25f), "-.25");
    EXPECT_EQ(num::singleItem(1000.0f), "1000");
    EXPECT_EQ(num::singleItem(1.5e-7f), "1.5E-07");
    EXPECT_EQ(num::singleItem(0.0f), "0");
    EXPECT_EQ(num::doubleItem(1e15), "1E+15");
    EXPECT_EQ(num::doubleItem(0.1), ".1");
    EXPECT_EQ(num::doubleItem(-123.456789012345), "-123.456789012345");
    // A Single typed or computed with at most 7 digits comes back as the same float.
    for (float f : {0.1f, 0.15f, 6.022029e26f, -2.5e-7f, 1234567.0f})
        EXPECT_EQ(static_cast<float>(num::val(num::singleItem(f))), f) << num::singleItem(f);
    for (double d : {0.1, -2.0 / 3.0, 1e-300, 123456789012345.0})
        EXPECT_NEAR(num::val(num::doubleItem(d)), d, std::fabs(d) * 1e-14) << num::doubleItem(d);
}

TEST(NumText, ValReadsTheLongestNumericPrefix) {
    const struct {
        const char* text;
        double v;
    } cases[] = {
        {"1.5e3x", 1500},  {"", 0},          {"abc", 0},       {"  -.5", -0.5}, {"1,5", 1.5},
        {"+7", 7},         {"\t12", 12},     {"-", 0},         {".", 0},        {"-.", 0},
        {"3.", 3},         {"2E", 2},        {"2E+", 2},       {"2e-2", 0.02},  {"1.5E-07", 1.5e-7},
        {"1.2.3", 1.2},    {"0.000000E+00", 0}, {".1500000E+01", 1.5}, {"12 3", 12}, {"1e400x", HUGE_VAL},
        {"-1e400", -HUGE_VAL}, {"1e-400", 0}, {"0.0000000001e-320", 0}, {"100000e303", 1e308},
        {"1e99999999999999999999", HUGE_VAL},
        // the system's decimal comma, as the program writes it and a paste keeps it
        {" 0,02", 0.02}, {"-,5", -0.5}, {"1,2.3", 1.2}, {"1.2,3", 1.2}, {"4,5E-3", 0.0045}, {",", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(num::val(c.text), c.v) << '"' << c.text << '"';
}

TEST(NumText, SystemTextUsesTheGivenSeparatorAndALeadingZero) {
    EXPECT_EQ(num::systemText(1.5, ','), "1,5");
    EXPECT_EQ(num::systemText(1.5, '.'), "1.5");
    EXPECT_EQ(num::systemText(0.75, ','), "0,75");
    EXPECT_EQ(num::systemText(-0.25, '.'), "-0.25");
    EXPECT_EQ(num::systemText(0.0, ','), "0");
    EXPECT_EQ(num::systemText(1.234567891e-5, ','), "1,234568E-05");
    EXPECT_EQ(num::systemText(0.1f, '.'), "0.1"); // a float keeps its own digits
    EXPECT_EQ(num::systemText(1.0 / 3.0, '.', 15), "0.333333333333333");
    EXPECT_EQ(num::systemText(12345678.0, '.'), "1.234568E+07");
    EXPECT_TRUE(num::isDecimalComma(num::systemText(1.5, ',')));
    EXPECT_FALSE(num::isDecimalComma(num::systemText(1.5, '.')));
}

struct FormatCase {
    double v;
    const char* pattern;
    const char* text;
};

TEST(NumText, FormatPatterns) {
    const FormatCase cases[] = {
        {1.5, "0.00", "1.50"},
        {0.125, "0.00", "0.13"}, // halves away from zero
        {0.135, "0.00", "0.14"},
        {-0.125, "0.00", "-0.13"},
        {2.675, "0.00", "2.68"}, // the value as its decimal digits, not 2.67499999...
        {-0.001, "0.00", "0.00"},
        {1234.5, "0.00", "1234.50"},
        {0.012345, "0.0000", "0.0123"},
        {0.99995, "0.0000", "1.0000"},
        {0.00123456789, "0.000000E+00", "1.234568E-03"},
        {1e-6, "0.000000E+00", "1.000000E-06"},
        {-9.9999999e-6, "0.000000E+00", "-1.000000E-05"},
        {1.5, ".0000000E+00", ".1500000E+01"},
        {-0.25, ".0000000E+00", "-.2500000E+00"},
        {1e-3, ".0000000E+00", ".1000000E-02"},
        {0.0, ".0000000E+00", ".0000000E+00"},
        {1e-100, ".0000000E+00", ".1000000E-99"},
        {49.887, "####0.00", "49.89"},
        {0.5, "####0.00", "0.50"},
        {-16.6289, "####0.00", "-16.63"},
        {49.887, "####0.00 E3", "49.89 E3"},
        {0.45, "0.00##", "0.45"},
        {0.5, "0.00##", "0.50"},
        {0.123456, "0.00##", "0.1235"},
        {0.12345, "0.00##", "0.1235"},
        {1.0, "0.00##", "1.00"},
        {0.999999, "0.00000", "1.00000"},
        {0.5, "0", "1"},
        {2.5, "0", "3"},
        {49887.4, "#######0", "49887"},
        {0.4, "#######0", "0"},
        {12.345, "#######0.00", "12.35"},
        {1.005, "#####0.00", "1.01"},
        {3.14159, "###0.0000", "3.1416"},
        {3.14159, "###0.0000#####", "3.14159"},
        {3.0, "###0.0000#####", "3.0000"},
        {1.789, "##0.0#", "1.79"},
        {1.7, "##0.0#", "1.7"},
        {2.0, "##0.0#", "2.0"},
        {-35.24, "###.0", "-35.2"},
        {0.5, "###.0", ".5"},
        {-35.6, "###.", "-36."},
        {298.15, "####,##", "298"},
        {1234567.0, "####,##", "1,234,567"},
        {0.0123, "0.0 E+##", "1.2 E-2"},
        {1.5, "0.0 E+##", "1.5 E+0"},
        {1234.0, "0.0 E+##", "1.2 E+3"},
        {0.012345, "0.0000 E+##", "1.2345 E-2"},
        {1e40, "###### E+000", "1 E+040"},
        {0.0, "###### E+000", "0 E+000"},
        {-2.5e-38, "###### E+000", "-3 E-038"},
        {1.5e-7, "0.00E-00", "1.50E-07"},
        {1.5e7, "0.00E-00", "1.50E07"},
        {1.5e7, "0.00e+00", "1.50e+07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(num::format(c.v, c.pattern), c.text) << c.v << " with \"" << c.pattern << '"';
}

TEST(NumText, FormatWritesTheGivenSeparators) {
    EXPECT_EQ(num::format(49.887, "####0.00 E3", ','), "49,89 E3");
    EXPECT_EQ(num::format(0.00123456789, "0.000000E+00", ','), "1,234568E-03");
    EXPECT_EQ(num::format(1234567.0, "####,##", ','), "1.234.567");
    EXPECT_EQ(num::format(1.5, "", ','), "1,5");
}

TEST(NumText, FormatSingleRoundsTheFloatsSevenDigits) {
    // 0.015f is 0.01499999966...: as a Single it reads 0.015 and rounds up.
    EXPECT_EQ(num::formatSingle(0.015f, "0.00"), "0.02");
    EXPECT_EQ(num::format(0.015f, "0.00"), "0.01");
    EXPECT_EQ(num::formatSingle(123.456789f, "###0.0000#####"), "123.4568");
    EXPECT_EQ(num::formatSingle(1.0f / 3.0f, "###0.0000#####"), "0.3333333");
    EXPECT_EQ(num::formatSingle(-35.24f, "###.0", ','), "-35,2");
    EXPECT_EQ(num::formatSingle(0.1f, ""), "0.1");
}

TEST(NumText, NonFiniteValuesDoNotCrash) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(num::doubleText(inf), " inf");
    EXPECT_EQ(num::singleText(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(num::format(std::nan(""), "0.00"), "nan");
    EXPECT_EQ(num::systemText(-inf, ','), "-inf");
}

// A box takes the Single range; a computed value is that Single also a
// Double's roundings above its top (a feed of 3.4E+38 passed through a
// course), and an overflow beyond.
TEST(NumText, FitsSingleIsTheSingleRangeAndToSingleTakesTheRoundingsOfItsTop) {
    const double fmax = std::numeric_limits<float>::max();
    static_assert(num::kSingleMax == std::numeric_limits<float>::max(), "the Single limit is the float's");
    const double inf = std::numeric_limits<double>::infinity();
    const double roundedAbove = std::nextafter(std::nextafter(fmax, inf), inf);
    struct Case {
        double v;
        bool fits, shows;
    } cases[] = {{0.0, true, true},
                 {-0.0, true, true},
                 {1e-320, true, true},  // below the Single range is 0 there, not an overflow
                 {fmax, true, true},
                 {-fmax, true, true},
                 {std::nextafter(fmax, inf), false, true},
                 {-roundedAbove, false, true},
                 {fmax * (1 + 1e-11), false, false},
                 {1e39, false, false},
                 {inf, false, false},
                 {-inf, false, false},
                 {std::nan(""), false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.fits, num::fitsSingle(c.v)) << c.v;
        if (c.shows) {
            EXPECT_EQ(static_cast<float>(std::clamp(c.v, -fmax, fmax)), vel::toSingle(c.v)) << c.v;
        } else {
            try {
                vel::toSingle(c.v);
                ADD_FAILURE() << c.v << ": no overflow";
            } catch (const vel::RunError& e) {
                EXPECT_EQ(vel::RunErrorCode::Overflow, e.code()) << c.v;
            }
        }
    }
}

} // namespace

TEST(NumText, ComplementTakesOneLessTheTypedDigits) {
    // Near 1 the Double of a typed U holds 1 - U to few digits (0.999999999999
    // gives 9.999778782798785e-13); the digits of the text hold it exactly.
    struct Case {
        const char* text;
        double rest;
    };
    const Case cases[] = {
        {"0.999999999999", 1e-12},  {"0,99999998", 2e-8},       {" .999", 1e-3},
        {"0.9999999999999999999", 1e-19}, {"9.99E-1", 1e-3},     {"99.9e-2", 1e-3},
        {"1.000000000001", -1e-12}, {"1", 0},                   {"2", -1},
        {"0.5", 0.5},               {"0.25", 0.75},             {"1E-12", 1 - 1e-12},
        {"-0.3", 1.3},              {"7", -6},                  {"abc", 1},
        {"0.999999999999abc", 1e-12},
    };
    for (const Case& c : cases) EXPECT_EQ(num::complement(c.text), c.rest) << c.text;
}
