// Inputs of the blood-alcohol exercise: the mass of a glass, the checks
// before drawing with their messages, clock times past midnight, whole
// numbers of typed values and the sex shown when the window opens again.
#include "teaching/blood_alcohol_inputs.h"

#include <gtest/gtest.h>

namespace {

using teach::ParameterCheck;

// A density of 0.789 g/ml fits these rows: 500 ml at 5 % hold 25 ml of alcohol, 25 x 0.789 =
// 19.725, shown as "19.73". The text keeps at most two decimals and drops a trailing zero
// ("78.9"), but an empty glass still reads "0.0".
TEST(BloodAlcoholInputs, MassOfAGlassAtOneDensity) {
    const struct {
        float volume, percent;
        const char* shown;
    } cases[] = {{500, 5, "19.73"}, {400, 5, "15.78"}, {40, 40, "12.62"}, {0, 5, "0.0"}, {100, 100, "78.9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(teach::MassText(teach::AlcoholMass(c.volume, c.percent)), c.shown);
    }
}

TEST(BloodAlcoholInputs, ChecksBeforeDrawingInTheirOrder) {
    const std::string nl = "\r\n";
    const struct {
        bool mann;
        float r;
        int16_t RD;
        float beta60, mass;
        int16_t xMax;
        ParameterCheck::Box box;
        const char* standard;
    } cases[] = {
        {true, 0.7f, 20, 0.15f, 73, 600, ParameterCheck::None, ""},
        {true, 0.68f, 20, 0.15f, 73, 600, ParameterCheck::None, ""},
        {true, 0.8f, 10, 0.1f, 73, 600, ParameterCheck::None, ""},
        {false, 0.6f, 30, 0.2f, 73, 1, ParameterCheck::None, ""},
        {true, 0.85f, 35, 0.5f, 0, 0, ParameterCheck::R0, "0.7"},  // r first: the rest is not checked
        {false, 0.61f, 20, 0.15f, 73, 600, ParameterCheck::R1, "0.6"},
        {false, 0.5f, 35, 0.5f, 73, 600, ParameterCheck::RD, "20"},  // RD before beta60
        {false, 0.5f, 20, 0.25f, 73, 600, ParameterCheck::Beta60, "0.15"},
        {true, 0.7f, 20, 0.15f, 0, 600, ParameterCheck::BodyMass, ""},
        {true, 0.7f, 20, 0.15f, -5, 600, ParameterCheck::BodyMass, ""},
        {true, 0.7f, 20, 0.15f, 73, 0, ParameterCheck::XMax, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << " " << c.RD << " " << c.beta60 << " " << c.mass << " " << c.xMax);
        const ParameterCheck p = teach::CheckBAKParameters(c.mann, c.r, c.RD, c.beta60, c.mass, c.xMax, ',', nl);
        EXPECT_EQ(p.box, c.box);
        // The standard value is text for the input box and keeps the decimal point although ',' is
        // passed for the message. Body mass and xMax have no standard to fall back on.
        EXPECT_EQ(p.standard, c.standard);
        EXPECT_EQ(p.message.empty(), c.box == ParameterCheck::None);
    }
}

// The separator passed in is used for the typed value and for the printed limits alike. The text
// for women has one blank line more before its range than the text for men.
TEST(BloodAlcoholInputs, MessagesNameTheValueInTheSystemsFormat) {
    const std::string nl = "\r\n";
    EXPECT_EQ(teach::CheckBAKParameters(true, 0.85f, 20, 0.15f, 73, 600, ',', nl).message,
              "Mann: r = 0,85\r\n\r\nVerteilungsfaktor r außerhalb des erlaubten Bereichs für Männer:\r\n"
              "0,68 <= r <= 0,8\r\n\r\nParameter wird auf Standardwert gesetzt");
    EXPECT_EQ(teach::CheckBAKParameters(false, 0.65f, 20, 0.15f, 73, 600, '.', nl).message,
              "Frau: r = 0.65\r\n\r\nVerteilungsfaktor r außerhalb des erlaubten Bereichs für Frauen:\r\n\r\n"
              "0,5 <= r <= 0,6\r\n\r\nParameter wird auf Standardwert gesetzt");
    EXPECT_EQ(teach::CheckBAKParameters(true, 0.7f, 20, 0.15f, 0, 600, ',', nl).message,
              "Körpergewicht m = 0 kg\r\n\r\nkeine gültige Eingabe");
}

TEST(BloodAlcoholInputs, StartMinutesRunPastMidnight) {
    // 0:30 is minute 30 and 23:45 is minute 1425; the difference of -1395 plus a day of 1440 gives
    // 45.
    EXPECT_EQ(teach::StartMinute(30, 23 * 60 + 45), 45);
    EXPECT_EQ(teach::StartMinute(22 * 60 + 15, 19 * 60), 195);
    // Equal times mean a start at 0, not a whole day later.
    EXPECT_EQ(teach::StartMinute(19 * 60, 19 * 60), 0);
}

TEST(BloodAlcoholInputs, WholeNumbersHalvesToEvenWithinTheIntegerRange) {
    EXPECT_EQ(teach::WholeNumber(2.5), 2);
    EXPECT_EQ(teach::WholeNumber(3.5), 4);
    // Values beyond 16 bits stop at the nearest limit instead of wrapping round.
    EXPECT_EQ(teach::WholeNumber(1e9), 32767);
    EXPECT_EQ(teach::WholeNumber(-1e9), -32768);
}

TEST(BloodAlcoholInputs, ReopeningKeepsTheSex) {
    vel::Workspace ws;
    EXPECT_FALSE(teach::OpensAsWoman(ws)); // first opening: "Mann"
    // 0 stands for a woman and -1 for a man in this field.
    ws.BAKMann = 0;
    ws.BAKr = 0.55f;
    EXPECT_TRUE(teach::OpensAsWoman(ws));
    ws.BAKMann = -1;
    ws.BAKr = 0.75f;
    EXPECT_FALSE(teach::OpensAsWoman(ws)); // a man with r 0.75 stays a man
}

} // namespace
