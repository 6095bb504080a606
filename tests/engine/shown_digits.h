#pragma once
// How a concentration or a rate the engine gives is judged against the
// exact one: to the seven significant digits a Single box shows.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>

#include "reaction_schemes.h"

namespace engine_test {

/** A tenth of a unit in the seventh significant digit, whatever the first;
 *  a value a Single cannot hold with digits (below 1e-38) has only to be as
 *  small as the exact one, to the last place of a Single (1.4e-45). */
inline constexpr double kSeventh = 1e-8;
inline constexpr long double kBelowShown = 1.4e-45L;

inline testing::AssertionResult seventhDigit(long double exact, double got) {
    if (std::fabs(got - exact) <= kSeventh * std::fabs(exact) + kBelowShown) return testing::AssertionSuccess();
    std::ostringstream s;
    s.precision(15);
    s << "shows " << got << ", exact " << static_cast<double>(exact) << " (off by "
      << static_cast<double>(std::fabs(got - exact) / std::fabs(exact)) << " of it)";
    return testing::AssertionFailure() << s.str();
}

/** The rates of slots 1..5 at the exact state c, with the sum of the
 *  magnitudes of their terms (a rate far smaller than its terms has no more
 *  digits in double concentrations than they leave). Model 1 stops when A
 *  is gone. */
inline void exactRates(int model, const std::array<double, 4>& k, long double order, const LongSpecies& c,
                       LongSpecies& r, LongSpecies& terms) {
    r = {};
    terms = {};
    for (const Reaction& x : reactionsOf(model)) {
        long double rate = rateOfReaction(x, k[static_cast<std::size_t>(x.k)], c, order);
        if (model == 1 && !(c[1] > 0)) rate = 0;
        for (std::size_t s = 1; s <= 5; ++s) {
            r[s] += x.nu[s] * rate;
            terms[s] += std::fabs(x.nu[s] * rate);
        }
    }
}

/** A rate is kept as a Single: right to its rounding, and to seven digits
 *  of the terms it is the difference of. */
inline testing::AssertionResult rateToItsTerms(long double exact, long double terms, float got) {
    const long double allowed = (std::ldexp(1.0L, -24) + kSeventh) * std::fabs(exact) + 1e-10L * terms + kBelowShown;
    if (std::fabs(got - exact) <= allowed) return testing::AssertionSuccess();
    std::ostringstream s;
    s.precision(10);
    s << "shows " << got << ", exact " << static_cast<double>(exact) << ", terms " << static_cast<double>(terms);
    return testing::AssertionFailure() << s.str();
}

} // namespace engine_test
