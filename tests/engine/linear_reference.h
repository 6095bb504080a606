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
// q t = 1e17 (constants of 1e12 over the batch's longest time of 1e5), and
// nine up to q t = 1e24 (constants of 1e12 over 1e12 s; a slow mode of
// model 14 beside constants of 1e12 comes out 5e-10 off there).
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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
        for (std::size_t s = 1; s <= 5; ++s) {
            bool takesPart = false;
            for (std::size_t r = 1; r <= 5; ++r) takesPart = takesPart || K_[r][s] != 0 || K_[s][r] != 0;
            if (takesPart) active_.push_back(s);
        }
    }

    /** The concentrations at t >= 0; change (when given) c(t) - c(0) from
     *  exp(K t) - I, its own digits however little has reacted. */
    LongSpecies At(long double time, LongSpecies* change = nullptr) const {
        if (change) *change = {};
        LongSpecies c{};
        for (std::size_t s = 1; s <= 5; ++s) c[s] = static_cast<long double>(c0_[s]);
        if (!(q_ > 0) || !(time > 0)) return c;
        // exp(K tau) for tau = t / 2^n with q tau <= 1/2, then n squarings,
        // over the species that take part
        int n = 0;
        Real tau = time;
        while (q_ * tau > Real(0.5)) {
            tau /= 2;
            ++n;
        }
        const std::size_t N = active_.size();
        // S = sum over m >= 1 of (q tau P)^m / m!, and e^(-q tau) - 1 by
        // their series: E = e^(-q tau) (I + S), and F = E - I (the change,
        // which no difference of E and I could give where it is small) =
        // (e^(-q tau) - 1) I + e^(-q tau) S
        Matrix P{}, term{}, S{};
        for (std::size_t i = 0; i < N; ++i)
            for (std::size_t j = 0; j < N; ++j) {
                const std::size_t a = active_[i], b = active_[j];
                P[i][j] = (a == b ? 1 + K_[a][a] / q_ : K_[a][b] / q_) * q_ * tau;
            }
        for (std::size_t i = 0; i < N; ++i) term[i][i] = 1;
        for (int m = 1; m <= 60; ++m) {
            term = times(term, P, N);
            Real most = 0;
            for (std::size_t i = 0; i < N; ++i)
                for (std::size_t j = 0; j < N; ++j) {
                    term[i][j] /= m;
                    S[i][j] += term[i][j];
                    if (S[i][j] > 0) most = std::max(most, term[i][j] / S[i][j]);
                }
            if (m > static_cast<int>(N) && most < Real(1e-36L)) break;  // every entry to its own last place
        }
        Real dampLess1 = 0, power = 1;
        for (int m = 1; m <= 40; ++m) {
            power *= -q_ * tau / m;
            dampLess1 += power;
        }
        Matrix E{}, F{};
        for (std::size_t i = 0; i < N; ++i)
            for (std::size_t j = 0; j < N; ++j) {
                E[i][j] = (1 + dampLess1) * ((i == j ? 1 : 0) + S[i][j]);
                F[i][j] = (i == j ? dampLess1 : 0) + (1 + dampLess1) * S[i][j];
            }
        // n squarings; (I + F)^2 - I = 2 F + F F. What leaves a species is
        // what the others gain of it: each column of exp(K t) sums to 1, so
        // F's diagonal is less the sum of the entries below and above it,
        // after every squaring. A squaring doubles a column's excess over 1,
        // and the excess scales every entry of the column with it: left to
        // the end, 2^n roundings shift an equilibrium long settled (1e-17 of
        // its feeds at q t = 1e17, where a pair fed at its equilibrium moves
        // nothing), which no correction of the diagonal alone then undoes.
        conserve(F, N);
        for (int m = 0; m < n; ++m) {
            const Matrix FF = times(F, F, N);
            for (std::size_t i = 0; i < N; ++i)
                for (std::size_t j = 0; j < N; ++j) F[i][j] = 2 * F[i][j] + FF[i][j];
            conserve(F, N);
            E = times(E, E, N);
        }
        for (std::size_t i = 0; i < N; ++i) {
            Real v = 0, d = 0;
            for (std::size_t j = 0; j < N; ++j) {
                v += E[i][j] * c0_[active_[j]];
                d += F[i][j] * c0_[active_[j]];
            }
            c[active_[i]] = static_cast<long double>(v);
            if (change) (*change)[active_[i]] = static_cast<long double>(d);
        }
        return c;
    }

private:
    void conserve(Matrix& F, std::size_t N) const {
        for (std::size_t j = 0; j < N; ++j) {
            Real out = 0, column = 0;
            for (std::size_t i = 0; i < N; ++i) {
                column += K_[active_[i]][active_[j]];
                if (i != j) out += F[i][j];
            }
            if (column == 0) F[j][j] = -out;
        }
    }

    static Matrix times(const Matrix& a, const Matrix& b, std::size_t N) {
        Matrix r{};
        for (std::size_t i = 0; i < N; ++i)
            for (std::size_t k = 0; k < N; ++k)
                for (std::size_t j = 0; j < N; ++j) r[i][j] += a[i][k] * b[k][j];
        return r;
    }

    Matrix K_{};
    std::vector<std::size_t> active_;  // the species that take part
    std::array<Real, 6> c0_{};
    Real q_ = 0;
};

} // namespace engine_test
