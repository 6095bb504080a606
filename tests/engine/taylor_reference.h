#pragma once
// Independent reference for the numerically integrated models: the Taylor
// series of the solution in long double, built term by term from the
// reactions of each model (its own statement of the rate laws, not the
// engine's), with the step chosen from the size of the last terms relative to
// each species, so that a species that dies away keeps its relative digits.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/reaction_schemes.h"

namespace engine_test {

/** The solution of one model from a start state: At(t) for ascending t. */
class TaylorCourse {
public:
    static constexpr int kOrder = 24;

    TaylorCourse(int model, const std::array<double, 4>& k, const std::array<double, 6>& c0, long double order)
        : reactions_(reactionsOf(model)), order_(order) {
        for (int i = 1; i <= 3; ++i) k_[static_cast<std::size_t>(i)] = k[static_cast<std::size_t>(i)];
        for (int s = 1; s <= 5; ++s) y_[static_cast<std::size_t>(s)] = c0[static_cast<std::size_t>(s)];
    }

    /** The state at time t (not before the last time asked for). */
    const LongSpecies& At(long double t) {
        while (t_ < t) {
            coefficients();
            long double h = std::min(stepSize(), t - t_);
            // Horner over the series of every species; the change over the
            // step on its own, so that what has reacted keeps its digits
            for (std::size_t s = 1; s <= 5; ++s) {
                long double v = series_[kOrder][s];
                for (int n = kOrder - 1; n >= 1; --n) v = v * h + series_[static_cast<std::size_t>(n)][s];
                change_[s] += v * h;
                y_[s] = v * h + series_[0][s];
            }
            t_ = t - t_ <= h ? t : t_ + h;
        }
        return y_;
    }

    /** c(t) - c(0) of the last time asked for, summed step by step: its own
     *  digits however little has reacted. */
    const LongSpecies& Change() const { return change_; }

    /** Rates dc/dt of slots 1..5 at state y, and the sum of the magnitudes of
     *  the terms that make up each (the scale a rate's digits are judged by). */
    void Rates(const LongSpecies& y, LongSpecies& r, LongSpecies& terms) const {
        r = {};
        terms = {};
        for (const Reaction& x : reactions_) {
            const long double rate = rateOf(x, y);
            for (std::size_t s = 1; s <= 5; ++s) {
                r[s] += x.nu[s] * rate;
                terms[s] += std::fabs(x.nu[s] * rate);
            }
        }
    }

private:
    long double rateOf(const Reaction& x, const LongSpecies& y) const {
        const long double k = k_[static_cast<std::size_t>(x.k)];
        return rateOfReaction(x, k, y, order_);
    }

    /** Taylor coefficients 0..kOrder of every species at the current state. */
    void coefficients() {
        series_[0] = y_;
        for (int n = 0; n < kOrder; ++n) {
            const auto un = static_cast<std::size_t>(n);
            LongSpecies next{};
            for (const Reaction& x : reactions_) {
                const auto i = static_cast<std::size_t>(x.i), j = static_cast<std::size_t>(x.j);
                const long double k = k_[static_cast<std::size_t>(x.k)];
                long double v = 0;
                if (x.power) {
                    // p = y^a: n y0 p_n = sum_{m=1..n} (a m - (n - m)) y_m p_{n-m}
                    if (n == 0) {
                        v = series_[0][i] > 0 ? std::pow(series_[0][i], order_) : 0.0L;
                    } else if (series_[0][i] > 0) {
                        for (int m = 1; m <= n; ++m)
                            v += (order_ * m - (n - m)) * series_[static_cast<std::size_t>(m)][i] *
                                 powers_[static_cast<std::size_t>(n - m)];
                        v /= n * series_[0][i];
                    }
                    powers_[un] = v;
                    v *= k;
                } else if (j == 0) {
                    v = k * series_[un][i];
                } else {
                    for (int m = 0; m <= n; ++m)
                        v += series_[static_cast<std::size_t>(m)][i] * series_[static_cast<std::size_t>(n - m)][j];
                    v *= k;
                }
                for (std::size_t s = 1; s <= 5; ++s) next[s] += x.nu[s] * v;
            }
            for (std::size_t s = 1; s <= 5; ++s) next[s] /= (n + 1);
            series_[un + 1] = next;
        }
    }

    /** A step whose last two terms stay below 1e-21 of each species (with a
     *  floor far below anything shown, or any rate of such a species), and
     *  within the series' reach. */
    long double stepSize() const {
        // the tightest species per order first, then one root of it (the
        // root rises with its argument): a long stiff course takes millions
        // of steps, each would otherwise take ten roots
        long double h = 1e30L;
        for (int n : {kOrder - 1, kOrder}) {
            long double least = -1;
            for (std::size_t s = 1; s <= 5; ++s) {
                const long double a = std::fabs(series_[static_cast<std::size_t>(n)][s]);
                if (!(a > 0)) continue;
                const long double ratio = (std::fabs(series_[0][s]) + 1e-72L) / a;
                if (least < 0 || ratio < least) least = ratio;
            }
            if (least >= 0) h = std::min(h, std::pow(1e-21L * least, 1.0L / n));
        }
        return h;
    }

    std::vector<Reaction> reactions_;
    long double order_;
    std::array<long double, 4> k_{};
    LongSpecies y_{}, change_{};
    long double t_ = 0;
    std::array<LongSpecies, kOrder + 1> series_{};
    std::array<long double, kOrder + 1> powers_{};  // series of c(A)^order (model 20)
};

} // namespace engine_test
