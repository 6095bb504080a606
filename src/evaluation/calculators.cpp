#include "evaluation/calculators.h"

#include <cmath>
#include <exception>

#include "evaluation/fitting.h"
#include "evaluation/temperature_law.h"
#include "shared/akima_spline.h"
#include "shared/numerics.h"
#include "platform/numtext.h"
#include "platform/run_error.h"

namespace vel {

namespace {

RateConstantResult checked(double k, double kSec) {
    RateConstantResult r;
    r.ok = num::fitsSingle(k) && num::fitsSingle(kSec);
    if (r.ok) {
        r.k = k;
        r.kSec = kSec;
    }
    return r;
}

} // namespace

double BoltzmannOverPlanck() { return kBoltzmann / kPlanck; }

RateConstantResult ArrheniusRate(double A, double EA, double T, double f) {
    try {
        const double k = RateAtTemperature(TemperatureLaw::Arrhenius, A, EA, T);
        return checked(k, k * f);
    } catch (const RunError&) {
        return {};
    }
}

RateConstantResult EyringRate(double s, double h, double T, double f) {
    if (f == 0.0) return {};
    try {
        // The Eyring factor per second is kB/h·exp(s#/R).
        const double kSec =
            RateAtTemperature(TemperatureLaw::Eyring, BoltzmannOverPlanck(), h, T) * std::exp(s / kGasConstant);
        return checked(kSec / f, kSec);
    } catch (const RunError&) {
        return {};
    }
}

std::string RateResultText(const RateConstantResult& r, bool perSecond) {
    if (!r.ok) return "Err";
    // as every box writes a number: a digit before the point
    return num::systemText(static_cast<float>(perSecond ? r.kSec : r.k), '.', 7);
}

std::string RateUnit(int auswModus, const std::string& unit, bool perSecond) {
    if (auswModus == 7) return perSecond ? "L/(mol s)" : "L/(mol " + unit + ")";
    if (auswModus == 6) return perSecond ? "1/ s" : "1/" + unit;
    return perSecond ? "((mol/L)^(1-n))/s" : "((mol/L)^(1-n))/" + unit;
}

bool SplineTimeAccepted(double t, float xmax) { return !(static_cast<float>(t) > xmax || t < 0); }

SplinePoint SplineRateAt(const Workspace& ws, double t) {
    SplinePoint p;
    const int n = ws.AnzMesspunkte;
    const int sp = ws.SplineSpezies;
    // The tables hold the chart's spline of the current data only when they
    // were built for exactly these points.
    if (n < 1 || sp < 1 || sp > 5 || ws.SplineX.empty() || std::lrint(ws.SplineX[0]) != n) return p;
    auto eval = [&](int order, double& out) {
        try {
            const double v = EvalAkimaSpline(order, sp, t, n, ws.SplineX, ws.AkimaKoeff1, ws.AkimaKoeff2, ws.AkimaKoeff3,
                                             ws.AkimaKoeff4);
            if (!num::fitsSingle(v)) return false;
            out = v;
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    p.cOk = eval(0, p.c);
    p.rOk = eval(1, p.r);
    return p;
}

void ClearSplineTables(Workspace& ws) { ws.SplineX.clear(); }

std::string SplineRateCaption(int species) {
    static const char* const kLetters[] = {"", "A", "B", "C", "P", "Q"};
    const std::string x = species >= 1 && species <= 5 ? kLetters[species] : "";
    return "r(" + x + ") = dc(" + x + ")/dt =  ";
}

} // namespace vel
