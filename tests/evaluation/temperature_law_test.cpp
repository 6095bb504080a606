// k at a temperature by Arrhenius and Eyring, as the temperature fits, the
// fitting window's curves and the calculator use it.
#include "evaluation/temperature_law.h"

#include <gtest/gtest.h>

#include <limits>

#include "evaluation/calculators.h"
#include "platform/run_error.h"
#include "support/fuzzy.h"

namespace {

using vel::RateAtTemperature;
using vel::RunErrorCode;
using vel::TemperatureLaw;

TEST(TemperatureLaw, RateConstantsOfBothLaws) {
    // k = 1e10·exp(−50000/(R·298.15)) and the Eyring k of kB/h with h# = 50 kJ/mol
    EXPECT_FUZZY(17.39476, RateAtTemperature(TemperatureLaw::Arrhenius, 1e10, 50000, 298.15), 1e-6);
    EXPECT_FUZZY(10806.29, RateAtTemperature(TemperatureLaw::Eyring, vel::BoltzmannOverPlanck(), 50000, 298.15), 1e-6);
    // E = 0: Arrhenius k is A at every temperature, Eyring k grows with T
    EXPECT_EQ(2.5, RateAtTemperature(TemperatureLaw::Arrhenius, 2.5, 0, 400));
    EXPECT_EQ(1000.0, RateAtTemperature(TemperatureLaw::Eyring, 2.5, 0, 400));
    // a large E at a low temperature is a vanishing k, not an error
    EXPECT_EQ(0.0, RateAtTemperature(TemperatureLaw::Arrhenius, 1e10, 1e7, 1));
    EXPECT_EQ(TemperatureLaw::Eyring, vel::TemperatureLawOf(2));
    for (int other : {0, 1, 3}) EXPECT_EQ(TemperatureLaw::Arrhenius, vel::TemperatureLawOf(other)) << other;
}

TEST(TemperatureLaw, AZeroTemperatureOrAnOverflowRaisesTheRunTimeError) {
    const double tiny = std::numeric_limits<double>::denorm_min() * 1e3;
    struct Case {
        const char* what;
        TemperatureLaw law;
        double A, E, T;
        RunErrorCode code;
    } cases[] = {
        {"T = 0", TemperatureLaw::Arrhenius, 1e10, 50000, 0, RunErrorCode::DivisionByZero},
        {"T = 0, Eyring", TemperatureLaw::Eyring, 1e10, 50000, 0, RunErrorCode::DivisionByZero},
        {"T = 0 and E = 0 (0/0)", TemperatureLaw::Arrhenius, 1e10, 0, 0, RunErrorCode::Overflow},
        {"E/(R T) beyond Double", TemperatureLaw::Arrhenius, 1e10, 50000, tiny, RunErrorCode::Overflow},
        {"exp beyond Double", TemperatureLaw::Arrhenius, 1, -1e7, 300, RunErrorCode::Overflow},
        {"A·exp beyond Double", TemperatureLaw::Arrhenius, 1e300, -1e5, 300, RunErrorCode::Overflow},
        {"A·T·exp beyond Double", TemperatureLaw::Eyring, 1e306, 0, 1e4, RunErrorCode::Overflow},
    };
    for (const Case& c : cases) {
        try {
            RateAtTemperature(c.law, c.A, c.E, c.T);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const vel::RunError& e) {
            EXPECT_EQ(c.code, e.code()) << c.what;
        }
    }
}

} // namespace
