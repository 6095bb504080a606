// Marquardt-Nash fits: the minimiser alone on a first-order decay, and the
// fitting window's problem on the kinetics engine, with the search that goes
// on until the last shown digits hold.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "chart/catalogue.h"
#include "engine/conc_at_time.h"
#include "engine/time_course.h"
#include "evaluation/fit_problem.h"
#include "evaluation/marquardt_nash.h"

namespace {

class SilentMessages : public plat::Messages {
public:
    int msgBox(const std::string&, int, const std::string&) override { return plat::AnsOk; }
    void beep() override {}
};

constexpr std::array<double, 6> kT{0, 10, 20, 30, 40, 50};
constexpr std::array<double, 6> kC{1.0, 0.6105, 0.3649, 0.2251, 0.1333, 0.0831};

struct DecayProblem : vel::FitProblem {
    int pointCount() const override { return 6; }
    int activePointCount() const override { return 6; }
    double residual(int i, vel::FitVector& p) override { return std::exp(-p[1] * kT[i - 1]) - kC[i - 1]; }
};

void BM_FitPlainDecay(benchmark::State& state) {
    SilentMessages msgs;
    DecayProblem prob;
    vel::FitVector p{};
    for (auto _ : state) {
        p = {0, 0.15, 0, 0};
        vel::FitVector se{};
        int16_t fehler = 0;
        auto run = vel::MarquardtNashFitting(1, p, se, fehler, prob, vel::FitSettings{}, msgs);
        benchmark::DoNotOptimize(run);
        benchmark::DoNotOptimize(p);
    }
    // the objective there, to compare with the peer's
    double sum = 0;
    for (int i = 1; i <= prob.pointCount(); ++i) sum += prob.residual(i, p) * prob.residual(i, p);
    state.counters["S"] = sum;
}
BENCHMARK(BM_FitPlainDecay)->Unit(benchmark::kMicrosecond);

// The fitting window's set-up of a model in k-fitting mode.
vel::Workspace modelWorkspace(int model, bool numerical) {
    vel::Workspace ws;
    ws.ModelNr = static_cast<int16_t>(model);
    ws.AuswModus = 1;
    ws.NumModell = vel::toFlag(numerical);
    vel::SetCurveMask(model, ws);
    ws.c0 = {0, 1, 0, 0, 0, 0};
    return ws;
}

void addPoint(vel::Workspace& ws, double t, const vel::SpeciesArray& c) {
    ++ws.AnzMesspunkte;
    vel::redimPreserve(ws.ExpData, ws.AnzMesspunkte);
    ws.ExpData[ws.AnzMesspunkte].t = t;
    ws.ExpData[ws.AnzMesspunkte].c = c;
}

void runFit(benchmark::State& state, vel::Workspace& ws, int n, const vel::FitVector& start,
            const vel::SpeciesChoice& species) {
    SilentMessages msgs;
    int evaluations = 0, jacobians = 0, searchEvaluations = 0;
    bool fitted = false;
    vel::FitVector result{};
    for (auto _ : state) {
        vel::FitVector p = start, se{};
        int16_t fehler = 0;
        vel::KineticFitProblem prob(ws, species);
        auto run = vel::MarquardtNashFitting(n, p, se, fehler, prob, vel::FitSettings::forMode(1, {}), msgs);
        evaluations = run.evaluations;
        jacobians = run.jacobians;
        searchEvaluations = run.searchEvaluations;
        fitted = run.outcome == vel::FitOutcome::Fitted;
        result = p;
        benchmark::DoNotOptimize(p);
    }
    if (!fitted) state.SkipWithError("the fit ended without a result");
    state.counters["evaluations"] = evaluations;
    state.counters["jacobians"] = jacobians;
    state.counters["search"] = searchEvaluations;
    // the result, to compare with the peer's
    for (int j = 1; j <= n; ++j) state.counters["k" + std::to_string(j)] = result[static_cast<std::size_t>(j)];
    // the objective there, to compare with the peer's
    vel::KineticFitProblem prob(ws, species);
    state.counters["S"] = prob.sumOfSquares(result);
}

// Model 2 on 30 measured points (t = 0, 2, .., 58) of k = 0.05 off by up to
// 0.003, k from 0.15.
void BM_FitModel2(benchmark::State& state) {
    vel::Workspace ws = modelWorkspace(2, false);
    for (int i = 0; i < 30; ++i) {
        const double t = 2.0 * i, off = i > 0 ? 0.003 * std::sin(1.7 * i + 0.3) : 0.0;
        addPoint(ws, t, {0, std::exp(-0.05 * t) + off, 0, 0, 0, 0});
    }
    ws.tMax = 58;
    runFit(state, ws, 1, {0, 0.15, 0, 0}, {false, true});
}
BENCHMARK(BM_FitModel2)->Unit(benchmark::kMicrosecond);

// Model 2 on n measured points (t = 0 .. 60) of k = 0.05 off by up to 0.003,
// k from 0.15: the cost of a fit as the points grow.
void BM_FitModel2Points(benchmark::State& state) {
    vel::Workspace ws = modelWorkspace(2, false);
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        const double t = 60.0 * i / (n - 1), off = i > 0 ? 0.003 * std::sin(1.7 * i + 0.3) : 0.0;
        addPoint(ws, t, {0, std::exp(-0.05 * t) + off, 0, 0, 0, 0});
    }
    ws.tMax = 60;
    runFit(state, ws, 1, {0, 0.15, 0, 0}, {false, true});
}
BENCHMARK(BM_FitModel2Points)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// Model 11 (A => P; A => Q) on A, P and Q of 30 points (t = 0 .. 29) of its
// closed form with k = (0.1, 0.03), from the standard values (0.15, 0.05).
void BM_FitModel11(benchmark::State& state) {
    vel::Workspace ws = modelWorkspace(11, false);
    for (int i = 0; i < 30; ++i) {
        const double t = i, e = std::exp(-0.13 * t);
        addPoint(ws, t, {0, e, 0, 0, 0.1 / 0.13 * (1 - e), 0.03 / 0.13 * (1 - e)});
    }
    ws.tMax = 29;
    runFit(state, ws, 2, {0, 0.15, 0.05, 0}, {false, true, false, false, true, true});
}
BENCHMARK(BM_FitModel11)->Unit(benchmark::kMicrosecond);

// Model 14 (A => C <=> P, integrated numerically), 30 points of its own
// course with k = (0.15, 0.1, 0.005), three constants from (0.2, 0.05, 0.01).
void BM_FitModel14(benchmark::State& state) {
    vel::Workspace ws = modelWorkspace(14, true);
    ws.tMax = 58;
    ws.kConst = {0, 0.15, 0.1, 0.005};
    int16_t err = 0;
    vel::CalcZeitverlauf(ws, 14, ws.tMax, err);
    for (int i = 0; i < 30; ++i) {
        vel::SpeciesArray c{};
        vel::CalcConcAtTime(ws, 14, 2.0 * i, c, err);
        addPoint(ws, 2.0 * i, c);
    }
    runFit(state, ws, 3, {0, 0.2, 0.05, 0.01}, {false, true, false, true, true});
}
BENCHMARK(BM_FitModel14)->Unit(benchmark::kMillisecond);

/** Points at `times` of the course of `model` with the constants `truth`:
 *  each species after t = 0 off by up to 0.005, rounded to six decimals as a
 *  lab's table is (the pattern of bench/peers/fit.py). */
void measureNoisy(vel::Workspace& ws, const vel::FitVector& truth, const std::vector<double>& times) {
    vel::Workspace course = ws;
    course.kConst = truth;
    course.tMax = times.back();
    int16_t err = 0;
    vel::CalcZeitverlauf(course, ws.ModelNr, course.tMax, err);
    int i = 0;
    for (double t : times) {
        vel::SpeciesArray c{};
        vel::CalcConcAtTime(course, ws.ModelNr, t, c, err);
        for (int j = 1; j <= 5; ++j) {
            const double off = t > 0 ? 0.005 * std::sin(12.9898 * (i * 5 + j)) : 0.0;
            c[j] = std::round(std::max(0.0, c[j] + off) * 1e6) / 1e6;
        }
        addPoint(ws, t, c);
        ++i;
    }
    ws.tMax = times.back();
}

/** Eight points, t = 0 .. 20. */
void measureNoisy(vel::Workspace& ws, const vel::FitVector& truth) {
    measureNoisy(ws, truth, {0.0, 1.0, 2.0, 4.0, 6.0, 9.0, 13.0, 20.0});
}

// Model 11 (A => P; A => Q) on A, P and Q of eight measured points off its
// course by up to 0.005, from the standard values: the window's objective has
// kinks where the damped steps stall, and the search goes on to the minimum.
void BM_FitModel11ThreeSpecies(benchmark::State& state) {
    vel::Workspace ws = modelWorkspace(11, false);
    measureNoisy(ws, {0, 0.2, 0.06, 0});
    runFit(state, ws, 2, {0, 0.15, 0.05, 0}, {false, true, false, false, true, true});
}
BENCHMARK(BM_FitModel11ThreeSpecies)->Unit(benchmark::kMicrosecond);

// Model 7 (A + B => C; A + C => P, integrated numerically, c(B,0) = 1) on A,
// C and P of eight noisy points, from the standard values (0.15, 0.05).
void BM_FitModel7ThreeSpecies(benchmark::State& state) {
    vel::Workspace ws = modelWorkspace(7, true);
    ws.c0[2] = 1;
    measureNoisy(ws, {0, 0.2, 0.1, 0});
    runFit(state, ws, 2, {0, 0.15, 0.05, 0}, {false, true, false, true, true});
}
BENCHMARK(BM_FitModel7ThreeSpecies)->Unit(benchmark::kMillisecond);

// Model 14 (A => C <=> P, integrated numerically) on A, C and P of eight
// noisy points, three constants from the standard values (0.15, 0.1, 0.005).
void BM_FitModel14ThreeSpecies(benchmark::State& state) {
    vel::Workspace ws = modelWorkspace(14, true);
    measureNoisy(ws, {0, 0.3, 0.05, 0.02});
    runFit(state, ws, 3, {0, 0.15, 0.1, 0.005}, {false, true, false, true, true});
}
BENCHMARK(BM_FitModel14ThreeSpecies)->Unit(benchmark::kMillisecond);

// The same on n noisy points, t = 0 .. 20 evenly: the cost of a fit of an
// integrated model as the points grow.
void BM_FitModel14ThreeSpeciesPoints(benchmark::State& state) {
    vel::Workspace ws = modelWorkspace(14, true);
    const auto n = static_cast<int>(state.range(0));
    std::vector<double> times;
    for (int i = 0; i < n; ++i) times.push_back(20.0 * i / (n - 1));
    measureNoisy(ws, {0, 0.3, 0.05, 0.02}, times);
    runFit(state, ws, 3, {0, 0.15, 0.1, 0.005}, {false, true, false, true, true});
}
BENCHMARK(BM_FitModel14ThreeSpeciesPoints)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
