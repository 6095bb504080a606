#pragma once
// The catalogue's reaction schemes written as single reactions with their
// rates and stoichiometric coefficients: the tests' own statement of the rate
// laws, for references that do not use the engine's.
#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine_test {

using LongSpecies = std::array<long double, 6>;  // slots 1..5: A, B, C, P, Q (E, S, ES, P, Q)

/** One reaction: rate k (i = 0), k c(i) (j = 0), k c(i) c(j), or k c(i)^order
 *  (power, only while c(i) > 0); nu(1..5) its stoichiometric coefficients. */
struct Reaction {
    int k = 1;  // which rate constant, 1..3
    int i = 1;
    int j = 0;
    bool power = false;
    std::array<int, 6> nu{};
};

inline long double rateOfReaction(const Reaction& x, long double k, const LongSpecies& c, long double order) {
    if (x.i == 0) return k;
    const long double ci = c[static_cast<std::size_t>(x.i)];
    if (x.power) return ci > 0 ? k * std::pow(ci, order) : 0.0L;
    return x.j == 0 ? k * ci : k * ci * c[static_cast<std::size_t>(x.j)];
}

/** The reactions of a catalogue model (1..20). */
inline std::vector<Reaction> reactionsOf(int model) {
    constexpr int A = 1, B = 2, C = 3, P = 4, Q = 5;
    auto nu = [](std::initializer_list<std::pair<int, int>> l) {
        std::array<int, 6> n{};
        for (auto [s, v] : l) n[static_cast<std::size_t>(s)] = v;
        return n;
    };
    switch (model) {
    case 1:  // A => P (n = 0)
        return {{1, 0, 0, false, nu({{A, -1}, {P, 1}})}};
    case 2:  // A => P (n = 1)
        return {{1, A, 0, false, nu({{A, -1}, {P, 1}})}};
    case 3:  // 2A => P
        return {{1, A, A, false, nu({{A, -2}, {P, 1}})}};
    case 4:  // A + B => P
        return {{1, A, B, false, nu({{A, -1}, {B, -1}, {P, 1}})}};
    case 5:  // A => P, catalysed by P
        return {{1, A, P, false, nu({{A, -1}, {P, 1}})}};
    case 6:  // A => C => P
        return {{1, A, 0, false, nu({{A, -1}, {C, 1}})}, {2, C, 0, false, nu({{C, -1}, {P, 1}})}};
    case 7:  // A + B => C; A + C => P
        return {{1, A, B, false, nu({{A, -1}, {B, -1}, {C, 1}})}, {2, A, C, false, nu({{A, -1}, {C, -1}, {P, 1}})}};
    case 8:  // A <=> P
        return {{1, A, 0, false, nu({{A, -1}, {P, 1}})}, {2, P, 0, false, nu({{P, -1}, {A, 1}})}};
    case 9:  // A + B => C => P
        return {{1, A, B, false, nu({{A, -1}, {B, -1}, {C, 1}})}, {2, C, 0, false, nu({{C, -1}, {P, 1}})}};
    case 10:  // E + S <=> ES => E + P
        return {{1, A, B, false, nu({{A, -1}, {B, -1}, {C, 1}})},
                {2, C, 0, false, nu({{A, 1}, {B, 1}, {C, -1}})},
                {3, C, 0, false, nu({{A, 1}, {C, -1}, {P, 1}})}};
    case 11:  // A => P; A => Q
        return {{1, A, 0, false, nu({{A, -1}, {P, 1}})}, {2, A, 0, false, nu({{A, -1}, {Q, 1}})}};
    case 12:  // A + B <=> 2P
        return {{1, A, B, false, nu({{A, -1}, {B, -1}, {P, 2}})}, {2, P, P, false, nu({{P, -2}, {A, 1}, {B, 1}})}};
    case 13:  // A + B => C <=> P
        return {{1, A, B, false, nu({{A, -1}, {B, -1}, {C, 1}})},
                {2, C, 0, false, nu({{C, -1}, {P, 1}})},
                {3, P, 0, false, nu({{P, -1}, {C, 1}})}};
    case 14:  // A => C <=> P
        return {{1, A, 0, false, nu({{A, -1}, {C, 1}})},
                {2, C, 0, false, nu({{C, -1}, {P, 1}})},
                {3, P, 0, false, nu({{P, -1}, {C, 1}})}};
    case 15:  // A <=> C => P
        return {{1, A, 0, false, nu({{A, -1}, {C, 1}})},
                {2, C, 0, false, nu({{C, -1}, {A, 1}})},
                {3, C, 0, false, nu({{C, -1}, {P, 1}})}};
    case 16:  // A => P + Q, catalysed by P
        return {{1, A, P, false, nu({{A, -1}, {P, 1}, {Q, 1}})}};
    case 17:  // A + B <=> P
        return {{1, A, B, false, nu({{A, -1}, {B, -1}, {P, 1}})}, {2, P, 0, false, nu({{P, -1}, {A, 1}, {B, 1}})}};
    case 18:  // A + B <=> C => P
        return {{1, A, B, false, nu({{A, -1}, {B, -1}, {C, 1}})},
                {2, C, 0, false, nu({{C, -1}, {A, 1}, {B, 1}})},
                {3, C, 0, false, nu({{C, -1}, {P, 1}})}};
    case 19:  // A + B <=> P + Q
        return {{1, A, B, false, nu({{A, -1}, {B, -1}, {P, 1}, {Q, 1}})},
                {2, P, Q, false, nu({{P, -1}, {Q, -1}, {A, 1}, {B, 1}})}};
    case 20:  // A => P of order n
        return {{1, A, 0, true, nu({{A, -1}, {P, 1}})}};
    default:
        return {};
    }
}

/** The species slots a model shows ("1" = the model's, slots A, B, C, P, Q). */
inline const char* speciesOf(int model) {
    switch (model) {
    case 4: case 12: case 17: return "11010";
    case 6: case 14: case 15: return "10110";
    case 7: case 9: case 10: case 13: case 18: return "11110";
    case 11: case 16: return "10011";
    case 19: return "11011";
    default: return "10010";  // 1, 2, 3, 5, 8, 20
    }
}

} // namespace engine_test
