#include "engine/reactor_diagram.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/steady_cases.h"
#include "engine/steady_state.h"

namespace vel {

namespace {

/** The curve arrays hold at least the indexes 0..last. */
void ensureCurvePoints(Workspace& ws, int last) {
    if (ubound(ws.tSim) < last) redimPreserve(ws.tSim, last);
    for (auto* a : {&ws.cSimA, &ws.cSimB, &ws.cSimC, &ws.cSimP, &ws.cSimQ})
        if (ubound(*a) < last) redimPreserve(*a, last);
}

void setPoint(Workspace& ws, int i, const double* c /* slots 1..5 */) {
    ws.cSimA[i] = c[1];
    ws.cSimB[i] = c[2];
    ws.cSimC[i] = c[3];
    ws.cSimP[i] = c[4];
    ws.cSimQ[i] = c[5];
}

/** c0(A), raised to every inlet concentration whose Single value exceeds it. */
float feedMaximum(const Workspace& ws) {
    float m = toSingle(ws.c0[1]);
    for (int i = 1; i <= 5; ++i)
        m = std::max(m, toSingle(ws.c0[i]));
    return m;
}

} // namespace

void CalcRKcontiDiagram(Workspace& ws, int16_t model, double tm, int16_t& flag) {
    flag = kFalse;
    ensureCurvePoints(ws, 200);
    ws.AnzIntervalle = 200;
    const double tmax = 2 * tm;
    // tau = 0 has no steady state: the sweep starts just above it, by a share
    // of its span (1E-6 at tm = 10), so that in hours, days or years it
    // neither starts late nor runs past the range that ends at 2 tm
    ws.tSim[0] = tmax > 0 ? tmax / 2e7 : 1e-6;

    auto& b = ws.Bereiche;
    b.ZeitMin = 0;
    b.ZeitMax = toSingle(tmax);
    b.KonzMax = -10000;
    b.KonzMin = ws.SpecialScaling != 0 ? 10000.0f : 0.0f;

    const int s = ws.SpecialScalingNr;
    if (ws.SpecialScaling != 0 && (s < 1 || s > 5)) raise(RunErrorCode::Subscript);
    // the points' own outlet, extents and conversion: the tank's shown result stays in the workspace
    SpeciesArray c{};
    std::array<double, 4> ksi{};
    double U = 0;
    for (int i = 0; i <= 200; ++i) {
        ws.tSim[i] = ws.tSim[0] + i * (tmax / 200);
        double V = 0, VStrom = 0;
        double tau = ws.tSim[i];  // a copy: a case may clear its tau
        int16_t notReachable = 0, error = 0;
        steady::tankSteadyState(ws, nullptr, model, 3, U, V, VStrom, tau, c, ksi, notReachable, error);
        setPoint(ws, i, c.data());
        if (ws.SpecialScaling != 0) {
            const float v = toSingle(c[s]);
            b.KonzMax = std::max(b.KonzMax, v);
            b.KonzMin = std::min(b.KonzMin, v);
        } else {
            for (int j = 1; j <= 5; ++j)
                b.KonzMax = std::max(b.KonzMax, toSingle(c[j]));
        }
    }

    // An outlet above everything fed in (a large product feed) would squash
    // the curves of the reactants.
    if (toSingle(ws.c0[1] + ws.c0[2] + ws.c0[4]) < b.KonzMax)
        b.KonzMax = toSingle(ws.c0[2] > ws.c0[1] ? ws.c0[2] : ws.c0[1]);
    if (b.KonzMin < 0) b.KonzMin = 0;
    const double wideMax = b.KonzMax + std::fabs(b.KonzMax - b.KonzMin) * 0.02;
    b.KonzMin = toSingle(b.KonzMin - std::fabs(wideMax - b.KonzMin) * 0.02);
    b.KonzMax = toSingle(wideMax);
}

void CalcCascadeStageDiagram(Workspace& ws, const Array2D<double>& stage, int16_t N, int16_t& flag) {
    flag = kFalse;
    if (N < 1 || !stage.inBounds(N, 5)) raise(RunErrorCode::Subscript);
    ws.AnzIntervalle = 280;
    const int W = static_cast<int>(std::nearbyint(280.0 / N));  // halves to even
    const double o = N / 280.0;
    ensureCurvePoints(ws, std::max(300, 1 + N * W));

    auto& b = ws.Bereiche;
    setPoint(ws, 0, ws.c0.data());
    b.ZeitMin = 0;
    b.ZeitMax = N;
    b.KonzMin = 0;
    b.KonzMax = feedMaximum(ws);

    ws.tSim[0] = 0;
    ws.tSim[1] = o;
    setPoint(ws, 1, ws.c0.data());
    int i = 1;
    for (int j = 1; j <= N; ++j) {
        const auto row = stage[j];
        for (int w = 1; w <= W; ++w) {
            ++i;
            ws.tSim[i] = ws.tSim[i - 1] + o;
            setPoint(ws, i, row.data());
        }
        for (int x = 1; x <= 5; ++x)
            b.KonzMax = std::max(b.KonzMax, toSingle(row[x]));
    }
    b.KonzMax = toSingle(1.02 * b.KonzMax);
    b.KonzMin = -0.02f;
}

void CalcCascadeTimeDiagram(Workspace& ws, int16_t model, double tm, Array2D<double>& stage, int16_t& flag) {
    flag = kFalse;
    const int N = ws.NKaskade;
    if (N < 1) raise(RunErrorCode::Subscript);
    stage.redim(N, 5);
    std::vector<double> U(static_cast<std::size_t>(std::max(N, 7) + 1), 0.0);
    // The stages' own inlets, extents and conversion: the run the window
    // shows keeps the workspace's.
    Array2D<double> inlets(N + 1, 5);
    std::array<double, 4> ksi{};
    double stageU = 0;
    ensureCurvePoints(ws, 200);

    ws.AnzIntervalle = 200;
    const double tmax = 2 * tm;
    ws.tSim[0] = tmax > 0 ? tmax / 2e9 : 1e-8;  // as the stirred tank's sweep: 1E-8 at tm = 10, in any unit
    for (int i = 1; i <= 5; ++i)
        inlets(1, i) = ws.c0[i];

    auto& b = ws.Bereiche;
    b.ZeitMin = 0;
    b.ZeitMax = toSingle(tmax);
    b.KonzMin = 0;
    b.KonzMax = feedMaximum(ws);

    const double cA0 = ws.c0[1];
    for (int d = 0; d <= 200; ++d) {
        ws.tSim[d] = ws.tSim[0] + d * (tmax / 200);
        const double tauStage = ws.tSim[d] / N;
        for (int f = 1; f <= N; ++f) {
            double V = 0, VStrom = 0;
            int16_t notReachable = 0, error = 0;
            steady::cascadeStage(ws, inlets, ksi, stageU, static_cast<int16_t>(f), model, 3, cA0, U, V, VStrom,
                                 tauStage, stage, notReachable, error);
            for (int i = 1; i <= 5; ++i)
                inlets(f + 1, i) = stage(f, i);
        }
        for (int x = 1; x <= 5; ++x)
            b.KonzMax = std::max(b.KonzMax, toSingle(stage(N, x)));
        setPoint(ws, d, stage[N].data());
    }
    b.KonzMax = toSingle(1.02 * b.KonzMax);
    b.KonzMin = -0.02f;
}

} // namespace vel
