// Marquardt-Nash fits: the minimiser alone on a first-order decay, and the
// fitting window's problem on the kinetics engine, with the search that goes
// on until the last shown digits hold.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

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
    for (auto _ : state) {
        vel::FitVector p{0, 0.15, 0, 0}, se{};
        int16_t fehler = 0;
        auto run = vel::MarquardtNashFitting(1, p, se, fehler, prob, vel::FitSettings{}, msgs);
        benchmark::DoNotOptimize(run);
        benchmark::DoNotOptimize(p);
    }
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
    for (auto _ : state) {
        vel::FitVector p = start, se{};
        int16_t fehler = 0;
        vel::KineticFitProblem prob(ws, species);
        auto run = vel::MarquardtNashFitting(n, p, se, fehler, prob, vel::FitSettings::forMode(1, {}), msgs);
        evaluations = run.evaluations;
        jacobians = run.jacobians;
        searchEvaluations = run.searchEvaluations;
        benchmark::DoNotOptimize(p);
    }
    state.counters["evaluations"] = evaluations;
    state.counters["jacobians"] = jacobians;
    state.counters["search"] = searchEvaluations;
}

// Model 2, six measured points, k from 0.15.
void BM_FitModel2(benchmark::State& state) {
    vel::Workspace ws = modelWorkspace(2, false);
    for (std::size_t i = 0; i < kT.size(); ++i) addPoint(ws, kT[i], {0, kC[i], 0, 0, 0, 0});
    ws.tMax = 50;
    runFit(state, ws, 1, {0, 0.15, 0, 0}, {false, true});
}
BENCHMARK(BM_FitModel2)->Unit(benchmark::kMicrosecond);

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

// Model 11 (A => P; A => Q) on A, P and Q of eight measured points off its
// course by up to 0.005, from the standard values: the window's objective has
// kinks where the damped steps stall, and the search goes on to the minimum.
void BM_FitModel11ThreeSpecies(benchmark::State& state) {
    vel::Workspace ws = modelWorkspace(11, false);
    int i = 0;
    for (double t : {0.0, 1.0, 2.0, 4.0, 6.0, 9.0, 13.0, 20.0}) {
        const double e = std::exp(-0.2 * t), off = t > 0 ? 0.005 : 0.0;
        addPoint(ws, t, {0, e + off * std::sin(3.0 * i), 0, 0, 0.75 * (1 - e) + off * std::sin(5.0 * i),
                         0.25 * (1 - e) + off * std::sin(7.0 * i)});
        ++i;
    }
    ws.tMax = 20;
    runFit(state, ws, 2, {0, 0.15, 0.05, 0}, {false, true, false, false, true, true});
}
BENCHMARK(BM_FitModel11ThreeSpecies)->Unit(benchmark::kMicrosecond);

} // namespace
