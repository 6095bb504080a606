#include "engine/conc_at_time.h"

#include "engine/ratelaws.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/batch_closed_form.h"
#include "engine/numerical_models.h"
#include "engine/packed_course.h"
#include "engine/reacted_amount.h"
#include "shared/akima_spline.h"
#include "platform/run_error.h"

namespace vel {

namespace {

/** The concentrations of a numerical model at t from the last course: its
 *  points are the states of the integration itself, so from the last point
 *  at or before t the same integration goes on to t, and every digit stays
 *  right where the spline between the points would not. False (nothing
 *  written) when the course's points are not those of the splines, that is
 *  when no numerical course stands in the curve arrays, or for t before 0. */
bool continueCourse(Workspace& ws, int model, double t, int points, std::span<double> c) {
    if (!(t >= 0) || points < 1 || ws.tSim.size() < static_cast<std::size_t>(points)) return false;
    const auto begin = ws.tSim.begin(), end = begin + points;
    const auto above = std::upper_bound(begin, end, t);
    if (above == begin) return false;
    const auto k = static_cast<std::size_t>(above - begin - 1);
    if (ws.SplineX.size() <= k + 1 || ws.SplineX[k + 1] != ws.tSim[k]) return false;
    const std::array<const std::vector<double>*, 6> curves{nullptr, &ws.cSimA, &ws.cSimB, &ws.cSimC, &ws.cSimP, &ws.cSimQ};
    const auto slots = PackedSlots(model);
    const int m = static_cast<int>(slots.size());
    PackedState y{};
    for (int i = 1; i <= m; ++i) y[i] = curves[slots[i - 1]]->at(k);

    PackedCourse course(ws, y, ws.tSim[k]);
    y = course.At(t);
    for (int i = 1; i <= m; ++i) {
        const int s = slots[i - 1];
        if (static_cast<int>(ws.SpeziesMaske.size()) >= s && ws.SpeziesMaske[s - 1] == '1') c[s] = y[i];
    }
    return true;
}

} // namespace

void CalcConcAtTime(Workspace& ws, int model, double t, std::span<double> c, int16_t& err) {
    err = 0;
    try {
        if (IsClosedFormModel(model)) {
            const BatchClosedForm form(model, ws.c0, ws.kConst, ClosedFormUse::ConcAtTime);
            if (form.At(t, c) == ClosedFormResult::Failed) err = -1;
            return;
        }
        if (!IsNumericalModel(model)) return;
        if (ws.MMDiagramm != 0) {
            // t is the substrate concentration of the Michaelis-Menten diagram
            double x = t;
            if (const double KM = MichaelisConstant(ws); ws.MMNormiert == 0 && KM > 0) x = t / KM;
            c[1] = checkedDiv(x, x + 1);
            return;
        }
        if (ws.SplineX.empty()) raise(RunErrorCode::Subscript);
        const int n = static_cast<int>(std::nearbyint(ws.SplineX[0]));
        if (continueCourse(ws, model, t, n, c)) return;
        for (int i = 1; i <= 5; ++i)
            if (static_cast<int>(ws.SpeziesMaske.size()) >= i && ws.SpeziesMaske[i - 1] == '1')
                c[i] = EvalAkimaSpline(0, i, t, n, ws.SplineX, ws.AkimaKoeff1, ws.AkimaKoeff2,
                                       ws.AkimaKoeff3, ws.AkimaKoeff4);
    } catch (const RunError&) {
        err = -1;
    }
}

void CalcKsi(Workspace& ws, std::span<double> ksi, const SpeciesArray* change, std::optional<double> reactedA) {
    const auto& c0 = ws.c0;
    const auto& cEnd = ws.cEnd;
    // what has reacted of slot s: cEnd - c0
    auto d = [&](std::size_t s) { return change ? (*change)[s] : cEnd[s] - c0[s]; };
    const int model = ws.ModelNr;
    // what has reacted of A: as the caller knows it, else the run's own
    // change, else read from the species that hold it to the most digits
    auto reactedOfA = [&] { return reactedA ? *reactedA : change ? -(*change)[1] : ReactedA(model, c0, cEnd); };
    ksi[2] = 0;
    switch (model) {
    case 7:
        // B takes part only in reaction 1, P only in reaction 2: with the
        // changes given, each extent keeps its own digits (the second is not
        // what B and C changed less each other, whose rounding may be as
        // large as it). From the outlet alone the second extent is what P
        // gained or what B lost less what C gained, whichever is read from
        // the smaller concentrations (a large feed of P, or of B and C,
        // leaves its rounding in the difference).
        ksi[1] = -d(2);
        if (change) {
            ksi[2] = d(4);
        } else {
            const double viaP = std::fabs(c0[4]) + std::fabs(cEnd[4]);
            const double viaC = std::fabs(c0[2]) + std::fabs(cEnd[2]) + std::fabs(c0[3]) + std::fabs(cEnd[3]);
            ksi[2] = viaP <= viaC ? d(4) : ksi[1] - d(3);
        }
        return;
    case 11:
        ksi[1] = d(4);
        ksi[2] = d(5);
        return;
    case 20:
        // The rate law converts one A into one P whatever the order.
        ksi[1] = reactedOfA();
        return;
    default:
        break;
    }
    if (model < 1 || model > 20) return;
    ksi[1] = checkedDiv(reactedOfA(), -static_cast<double>(ws.StoichMatrix[1][1]));
    switch (model) {
    case 6: case 9: case 10: case 13: case 14: case 15: case 18:
        ksi[2] = d(4);
        break;
    default:
        break;
    }
}

} // namespace vel
