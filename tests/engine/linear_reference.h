#pragma once
// Independent reference for the models of first-order reactions only (2, 6,
// 8, 11, 14, 15): c(t) = exp(K t) c0 in quadruple precision (__float128), by
// uniformization, from the tests' own statement of the reactions
// (reaction_schemes.h).
//
// K holds the rate constants off its diagonal (none negative) and its
// columns sum to zero, so with q twice the largest outflow P = I + K / q has
// no negative entry and no diagonal entry below 1/2, and
//   exp(K t) = e^(-q t) exp(q t P)
// is a sum of products of numbers of one sign; so is every squaring of the
// exponential of a small part of t. Each entry thus keeps its own relative
// digits, a species a billion times smaller than the others as well. A
// squaring doubles the relative error of a slow mode, so n squarings leave
// 2^n times the rounding: 1e-34 of quadruple precision keeps 17 digits up to
// q t = 1e17 (constants of 1e12 over the batch's longest time of 1e5).
#include <array>
#include <cmath>

#include "reaction_schemes.h"

namespace engine_test {

/** True when every reaction of the model is of the first order. */
inline bool IsLinearModel(int model) {
    const auto reactions = reactionsOf(model);
    if (reactions.empty()) return false;
    for (const Reaction& x : reactions)
        if (x.i == 0 || x.j != 0 || x.power) return false;
    return true;
}

/** The course of a linear model from c0 at t = 0. */
class LinearCourse {
public:
    using Real = __float128;
    using Matrix = std::array<std::array<Real, 6>, 6>;

    LinearCourse(int model, const std::array<double, 4>& k, const std::array<double, 6>& c0) {
        for (std::size_t s = 1; s <= 5; ++s) c0_[s] = c0[s];
        for (const Reaction& x : reactionsOf(model)) {
            const Real kx = k[static_cast<std::size_t>(x.k)];
            for (std::size_t s = 1; s <= 5; ++s) K_[s][static_cast<std::size_t>(x.i)] += x.nu[s] * kx;
        }
        for (std::size_t s = 1; s <= 5; ++s) q_ = std::max(q_, -2 * K_[s][s]);
    }

    /** The concentrations at t >= 0. */
    LongSpecies At(long double time) const {
        LongSpecies c{};
        for (std::size_t s = 1; s <= 5; ++s) c[s] = static_cast<long double>(c0_[s]);
        if (!(q_ > 0) || !(time > 0)) return c;
        // exp(K tau) for tau = t / 2^n with q tau <= 1/2, then n squarings
        int n = 0;
        Real tau = time;
        while (q_ * tau > Real(0.5)) {
            tau /= 2;
            ++n;
        }
        Matrix P{}, term{}, E{};
        for (std::size_t i = 1; i <= 5; ++i)
            for (std::size_t j = 1; j <= 5; ++j)
                P[i][j] = i == j ? 1 + K_[i][i] / q_ : K_[i][j] / q_;
        for (std::size_t i = 1; i <= 5; ++i) term[i][i] = E[i][i] = 1;
        for (int m = 1; m <= 40; ++m) {
            term = times(term, P);
            for (std::size_t i = 1; i <= 5; ++i)
                for (std::size_t j = 1; j <= 5; ++j) {
                    term[i][j] *= q_ * tau / m;
                    E[i][j] += term[i][j];
                }
        }
        // e^(-q tau) by its series: q tau is at most 1/2
        Real damp = 1, power = 1;
        for (int m = 1; m <= 40; ++m) {
            power *= -q_ * tau / m;
            damp += power;
        }
        for (auto& row : E)
            for (auto& v : row) v *= damp;
        for (int m = 0; m < n; ++m) E = times(E, E);
        for (std::size_t i = 1; i <= 5; ++i) {
            Real v = 0;
            for (std::size_t j = 1; j <= 5; ++j) v += E[i][j] * c0_[j];
            c[i] = static_cast<long double>(v);
        }
        return c;
    }

private:
    static Matrix times(const Matrix& a, const Matrix& b) {
        Matrix r{};
        for (std::size_t i = 1; i <= 5; ++i)
            for (std::size_t k = 1; k <= 5; ++k)
                for (std::size_t j = 1; j <= 5; ++j) r[i][j] += a[i][k] * b[k][j];
        return r;
    }

    Matrix K_{};
    std::array<Real, 6> c0_{};
    Real q_ = 0;
};

} // namespace engine_test
