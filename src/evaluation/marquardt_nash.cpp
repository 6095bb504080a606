#include "evaluation/marquardt_nash.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "evaluation/packed_cholesky.h"
#include "shared/run_error.h"

namespace vel {

namespace {

constexpr double kLambdaStart = 1e-4;
constexpr double kPhi = 1.0;
constexpr double kIncrease = 10.0;
constexpr double kDecrease = 0.4;
constexpr double kEps = 3e-16;
constexpr double kTestOffset = 10.0;       // convergence test: p + 10 = X + 10
constexpr double kProbeStep = 1.7320508e-7; // 10·sqrt(eps)
constexpr double kNoError = -9999.0;
constexpr double kStationaryStep = 1e-3;    // undamped step of a minimum, relative to the parameter

/** Boxes of a trial fit go nowhere. */
class QuietMessages : public plat::Messages {
public:
    int msgBox(const std::string&, int, const std::string&) override { return plat::AnsOk; }
    void beep() override {}
};

/** 10^e, exactly as the literal "1e<e>" reads. */
double powerOfTen(int e) {
    const std::string text = "1e" + std::to_string(e);
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// The convergence test compares in double precision; volatile keeps a wider
// register from deciding it.
bool sameAfterOffset(double a, double b) {
    volatile double x = a + kTestOffset;
    volatile double y = b + kTestOffset;
    return x == y;
}

} // namespace

double FitProblem::sumOfSquares(FitVector& p) {
    double s = 0.0;
    const int m = pointCount();
    for (int i = 1; i <= m; ++i) {
        const double r = residual(i, p);
        s = fin(s + r * r);
    }
    return s;
}

double FitProblem::derivatives(int n, int i, FitVector& p, FitVector& D) {
    double r = 0.0;
    for (int j = 1; j <= n; ++j) {
        r = residual(i, p);
        const double h = derivativeStep(p[j]);
        const double saved = p[j];
        p[j] = saved + h;
        const double rh = residual(i, p);
        D[j] = fin((rh - r) / h);
        p[j] = saved;
    }
    return r;
}

void FitProblem::derivativeRows(int n, FitVector& p, const RowSink& row) {
    FitVector D{};
    const int m = pointCount();
    for (int i = 1; i <= m; ++i) {
        const double r = derivatives(n, i, p, D);
        row(r, D);
    }
}

FitSettings FitSettings::forMode(int auswModus, const std::array<int16_t, 4>& parFixiert) {
    FitSettings s;
    s.fixed = parFixiert;
    if (auswModus > 5) {
        s.upper[1] = 1e18;
        s.jacobianLimit = 250;
        s.evaluationsPerParameter = 200;
    }
    return s;
}

FitRun MarquardtNashFitting(int n, FitVector& p, FitVector& se, int16_t& fehler,
                            FitProblem& problem, const FitSettings& settings,
                            plat::Messages& messages) {
    FitRun run;
    fehler = 0;
    for (int i = 1; i <= n; ++i) se[i] = kNoError;

    const int nn2 = n * (n + 1) / 2;
    const int evalLimit = settings.evaluationsPerParameter * n;
    const FitVector& lower = settings.lower;
    const FitVector& upper = settings.upper;
    std::array<int, 4>& state = run.state;
    for (int i = 1; i <= 3; ++i) state[i] = settings.fixed[i] != 0 ? kParMasked : kParFree;

    PackedMatrix a{};
    PackedMatrix c{};
    FitVector X{}, delta{}, v{};
    int& ifn = run.evaluations;
    int& igrad = run.jacobians;

    auto evaluate = [&](FitVector& q) {
        ++ifn;
        return fin(problem.sumOfSquares(q));
    };

    try {
        int nMasked = n;
        for (int i = 1; i <= n; ++i) {
            if (state[i] != kParMasked) {
                state[i] = kParFree;
                --nMasked;
                if (p[i] < lower[i]) {
                    p[i] = lower[i];
                    state[i] = kParAtLower;
                }
                if (p[i] > upper[i]) {
                    p[i] = upper[i];
                    state[i] = kParAtUpper;
                }
            }
            X[i] = p[i];
        }
        const int nFree = n - nMasked;

        double lambda = kLambdaStart;
        double S = evaluate(p);
        run.startS = S;
        run.endS = S;
        // A limit ends the fit with p as it stands: a result only when its S
        // is below the start's.
        auto limitReached = [&] {
            fehler = -1;
            run.endS = S;
            run.outcome = S < run.startS ? FitOutcome::Fitted : FitOutcome::NotImproved;
            return run;
        };
        if (ifn > evalLimit) return limitReached();
        double S0 = S;

        for (;;) { // one Jacobian per pass
            lambda *= kDecrease;
            S0 = S;
            std::fill(a.begin(), a.end(), 0.0);
            std::fill(v.begin(), v.end(), 0.0);
            problem.derivativeRows(n, p, [&](double r, const FitVector& D) {
                for (int k = 1; k <= n; ++k) {
                    v[k] = fin(v[k] + r * D[k]);
                    for (int l = 1; l <= k; ++l) {
                        const int q = packedIndex(k, l);
                        a[q] = fin(a[q] + D[l] * D[k]);
                    }
                }
            });
            ++igrad;
            if (igrad > settings.jacobianLimit) return limitReached();
            std::copy(a.begin(), a.begin() + nn2 + 1, c.begin());
            X = p;

            // A held parameter is released when the step would take it inward.
            for (int i = 1; i <= n; ++i) {
                if (state[i] < 0) {
                    if ((state[i] + 1.5) * v[i] > 0.0)
                        state[i] = kParFree;
                    else
                        v[i] = 0.0;
                }
            }

            bool accepted = false;
            while (!accepted) { // damped steps with this Jacobian
                for (int j = 1; j <= n; ++j) {
                    const int q = j * (j + 1) / 2;
                    a[q] = fin(c[q] * (1.0 + lambda) + lambda * kPhi);
                    for (int k = 1; k < j; ++k) a[packedIndex(j, k)] = c[packedIndex(j, k)];
                    delta[j] = -v[j];
                }
                bool reject = CholeskyDecompPacked(n, a, state);
                if (!reject) {
                    CholeskyBackSolve(n, state, a, delta);
                    double g = 0.0;
                    for (int i = 1; i <= n; ++i) {
                        if (state[i] != kParFree) delta[i] = 0.0;
                        g += delta[i] * v[i];
                    }
                    reject = g > 0.0;
                }
                if (!reject) {
                    // Shorten the step so that no parameter crosses a bound.
                    double s = 1.0;
                    for (int i = 1; i <= n; ++i) {
                        if (delta[i] == 0.0) continue;
                        const double t = delta[i] > 0.0 ? (upper[i] - X[i]) / delta[i]
                                                        : (lower[i] - X[i]) / delta[i];
                        s = std::min(s, t);
                    }
                    int count = 0;
                    for (int i = 1; i <= n; ++i) {
                        if (state[i] == kParMasked) continue;
                        p[i] = X[i] + s * delta[i];
                        if (sameAfterOffset(p[i], X[i])) {
                            p[i] = X[i];
                            ++count;
                        }
                    }
                    if (count == nFree) {
                        run.converged = true;
                        break;
                    }
                    S = evaluate(p);
                    if (ifn > evalLimit) return limitReached();
                    if (S < S0) {
                        ++run.steps;
                        for (int i = 1; i <= n; ++i) {
                            if (state[i] <= 0) continue;
                            if (p[i] - lower[i] <= (std::fabs(lower[i]) + kEps) * kEps) state[i] = kParAtLower;
                            if (upper[i] - p[i] <= (std::fabs(upper[i]) + kEps) * kEps) state[i] = kParAtUpper;
                        }
                        accepted = true;
                        continue;
                    }
                }
                lambda = fin(lambda * kIncrease);
                if (!(lambda > 0.0)) lambda = kEps;
            }
            if (run.converged) break;
        }

        // Standard errors from the undamped JᵀJ of the last Jacobian; only the
        // points that enter S count as observations.
        std::copy(c.begin(), c.begin() + nn2 + 1, a.begin());
        const int active = problem.activePointCount();
        const bool singular = CholeskyDecompPacked(n, a, state);
        if (active > nFree && !singular) {
            const double sigma2 = S0 / (active - nFree);
            for (int w = 1; w <= n; ++w) {
                std::fill(delta.begin(), delta.end(), 0.0);
                delta[w] = 1.0;
                CholeskyBackSolve(n, state, a, delta);
                const double arg = fin(std::fabs(sigma2) * delta[w]);
                if (arg < 0.0) raise(RunErrorCode::InvalidCall);
                se[w] = std::sqrt(arg);
            }
        }
        // A start that the iteration left as it was is a result only when it
        // is a minimum: the undamped step from there must be negligible. Where
        // the damping alone kept the step short, or no step can be solved for,
        // the model does not respond to the parameters there.
        bool stationary = !singular;
        if (stationary) {
            for (int i = 1; i <= n; ++i) delta[i] = -v[i];
            CholeskyBackSolve(n, state, a, delta);
            for (int i = 1; i <= n; ++i)
                if (state[i] == kParFree && !(std::fabs(delta[i]) <= kStationaryStep * std::max(std::fabs(X[i]), lower[i])))
                    stationary = false;
        }
        double endS = S0;

        // Final probe on both sides of each fitted parameter. The iteration
        // has converged: running out of evaluations here only ends the probing.
        bool probing = true;
        for (int k = 1; k <= n && probing; ++k) {
            if (state[k] == kParMasked) continue;
            const double h = kProbeStep * (std::fabs(X[k]) + kProbeStep);
            for (double sign : {-1.0, 1.0}) {
                p[k] = X[k] + sign * h;
                const bool inside = sign < 0 ? p[k] >= lower[k] : p[k] <= upper[k];
                if (!inside) continue;
                S = evaluate(p);
                if (ifn > evalLimit) {
                    probing = false;
                    break;
                }
                if (S < S0) {
                    X[k] = p[k];
                    endS = S;
                }
            }
            p[k] = X[k];
        }

        run.endS = endS;
        bool stdErrors = true;
        for (int i = 1; i <= n; ++i) stdErrors = stdErrors && se[i] != kNoError;
        if (nFree == 0) run.outcome = FitOutcome::Fitted;
        else if (run.steps == 0 && !stationary) run.outcome = FitOutcome::NotMoved;
        else if (run.steps > 0 && !(endS < run.startS)) run.outcome = FitOutcome::NotImproved;
        else if (!stdErrors) run.outcome = FitOutcome::NoStdErrors;
        else run.outcome = FitOutcome::Fitted;
    } catch (const RunError& e) {
        for (int i = 1; i <= n; ++i) se[i] = kNoError;
        fehler = 0;
        run.runError = true;
        run.outcome = FitOutcome::RunError;
        messages.msgBox(std::string("Fehler aufgetreten: ") + "\r\n" + e.what(), plat::Critical,
                        "Meldung von Sub MarquardtNashFitting");
    }
    return run;
}

std::optional<FitVector> SuggestFitStart(int n, const FitVector& start, FitProblem& problem,
                                         const FitSettings& settings) {
    auto sumOfSquares = [&problem](FitVector q) {
        try {
            return problem.sumOfSquares(q);
        } catch (const RunError&) {
            return std::numeric_limits<double>::infinity();
        }
    };
    FitVector best = start;
    double bestS = sumOfSquares(best);
    const double startS = bestS;
    for (int j = 1; j <= n; ++j) {
        if (settings.fixed[j] != 0) continue;
        const int first = static_cast<int>(std::ceil(std::log10(settings.lower[j])));
        for (int e = first; powerOfTen(e) <= settings.upper[j]; ++e) {
            FitVector q = best;
            q[j] = powerOfTen(e);
            const double S = sumOfSquares(q);
            if (S < bestS) {
                bestS = S;
                best = q;
            }
        }
    }
    if (!(bestS < startS)) return std::nullopt;
    FitVector p = best, se{};
    int16_t fehler = 0;
    QuietMessages quiet;
    const FitRun run = MarquardtNashFitting(n, p, se, fehler, problem, settings, quiet);
    if (run.outcome != FitOutcome::Fitted || fehler != 0) return std::nullopt;
    return best;
}

} // namespace vel
