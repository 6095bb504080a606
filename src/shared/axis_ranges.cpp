#include "shared/axis_ranges.h"

#include "shared/akima_spline.h"
#include "platform/numtext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vel {
namespace {

void takeMax(float& end, double v) {
    const float f = static_cast<float>(v);
    if (f > end) end = f;
}
void takeMin(float& end, double v) {
    const float f = static_cast<float>(v);
    if (f < end) end = f;
}
void takeBoth(float& lo, float& hi, double v) {
    takeMin(lo, v);
    takeMax(hi, v);
}
// Upper end up and lower end down by a twentieth of the span.
void widen(float& lo, float& hi) {
    const float d = (hi - lo) / 20;
    hi += d;
    lo -= d;
}

int pointCount(const Workspace& ws) { return std::min<int>(ws.AnzMesspunkte, ubound(ws.ExpData)); }

} // namespace

void KeepRangeDrawable(float& lo, float& hi) {
    // Apart as the range boxes show the ends and read them back, and by more
    // than a hundred-thousandth of their size, which the axis numbers could
    // not tell apart either.
    const auto shown = [](float v) { return static_cast<float>(num::val(num::singleText(v))); };
    const auto apart = [&] {
        return std::isfinite(lo) && std::isfinite(hi) && shown(lo) < shown(hi) &&
               double(hi) - double(lo) > 1e-5 * std::max(std::fabs(double(lo)), std::fabs(double(hi)));
    };
    if (apart()) return;
    double middle = 0;
    if (std::isfinite(lo) && std::isfinite(hi)) middle = (double(lo) + double(hi)) / 2;
    else if (std::isfinite(lo)) middle = lo;
    else if (std::isfinite(hi)) middle = hi;
    const double top = num::kSingleMax;
    for (double half : {std::fabs(middle) / 20, 1.0}) {
        lo = static_cast<float>(std::clamp(middle - half, -top, top));
        hi = static_cast<float>(std::clamp(middle + half, -top, top));
        if (apart()) return;
    }
}

void CalcAxisRanges(Workspace& ws, int kind) {
    if (kind >= 0) return;
    AchsenBereiche& b = ws.Bereiche;
    const float cA0 = ws.c0Exp[1];

    b.ZeitMin = b.ZeitMax = 0;
    b.KonzMin = b.KonzMax = 0;
    b.RateMin = b.RateMax = 0;
    b.TempMin = 10000, b.TempMax = 0;
    b.kMin = b.kMax = 0;
    b.InvTMin = 100000, b.InvTMax = 0;
    b.LnkMin = 100000, b.LnkMax = -100000;
    b.LnkTMin = 1000000, b.LnkTMax = -1000000;
    b.LncAMin = 100000, b.LncAMax = -100000;
    b.InvcMin = 100000, b.InvcMax = 0;
    b.WilkMin = 100000, b.WilkMax = 0;
    b.LnABMin = 100000, b.LnABMax = -100000;
    b.InvrMin = 1000000000, b.InvrMax = 0;
    b.cSrMin = b.cSrMax = 0;
    b.rcSMin = b.rcSMax = 0;

    for (int i = 1; i <= pointCount(ws); ++i) {
        const MessPunkt& p = ws.ExpData[static_cast<std::size_t>(i)];
        const double t = p.t, T = p.T, k = p.k, c1 = p.c[1], c2 = p.c[2];
        // a time before the start and a negative measured concentration (a
        // blank subtracted) are points the chart shows as well
        takeBoth(b.ZeitMin, b.ZeitMax, t);
        for (int s = 1; s <= 5; ++s) takeBoth(b.KonzMin, b.KonzMax, p.c[static_cast<std::size_t>(s)]);
        takeMax(b.TempMax, T);
        if (T > 0) takeMin(b.TempMin, T);
        takeMax(b.kMax, k);
        if (T > 1e-8) takeBoth(b.InvTMin, b.InvTMax, 1 / T);
        if (k > 1e-8) {
            takeBoth(b.LnkMin, b.LnkMax, std::log(k));
            if (T > 1e-8) takeBoth(b.LnkTMin, b.LnkTMax, std::log(k / T));
        }
        if (c1 > 1e-8) {
            takeBoth(b.LncAMin, b.LncAMax, std::log(c1));
            takeBoth(b.InvcMin, b.InvcMax, 1 / c1);
            if (cA0 > 0 && t > 1e-8) {
                const double X = (cA0 - c1) / cA0;
                if (X != 0) takeBoth(b.WilkMin, b.WilkMax, t / X);
            }
        }
        if (c1 > 1e-8 && c2 > 1e-8) takeBoth(b.LnABMin, b.LnABMax, std::log(c1 / c2));
        if (ws.ModelNr == 10) {  // enzyme data: t holds r(P), c(2) holds c(S)
            takeMax(b.RateMax, t);
            if (c2 > 0) takeBoth(b.InvcMin, b.InvcMax, 1 / c2);
            if (t > 0) {
                takeBoth(b.InvrMin, b.InvrMax, 1 / t);
                takeBoth(b.cSrMin, b.cSrMax, c2 / t);
            }
            if (c2 > 0) takeBoth(b.rcSMin, b.rcSMax, t / c2);
        }
    }

    // The temperature fits draw fractions of c(A,0) (first order) or courses
    // from c(A,0) (second order): that scale, widened to measured points that
    // lie beyond it, so the chart holds what it draws
    if (pointCount(ws) > 0) {
        if (ws.AuswModus == 6) b.KonzMax = std::max(b.KonzMax, std::max(1.0f, cA0));
        if (ws.AuswModus == 7) b.KonzMax = std::max(b.KonzMax, cA0);
    }
    b.ZeitMax += (b.ZeitMax - b.ZeitMin) / 20;
    if (b.ZeitMin < 0) b.ZeitMin -= (b.ZeitMax - b.ZeitMin) / 20;
    b.KonzMax += (b.KonzMax - b.KonzMin) / 20;
    if (b.KonzMin < 0) b.KonzMin -= (b.KonzMax - b.KonzMin) / 20;
    float d = (b.LncAMax - b.LncAMin) / 20;
    b.LncAMax += d;
    b.LncAMin -= d;
    d = (b.InvcMax - b.InvcMin) / 20;
    b.InvcMax += d;
    b.InvcMin -= d;
    float e = (b.InvTMax - b.InvTMin) / 20;
    if (kind == -3) d = (b.LnkMax - b.LnkMin) / 20;
    if (kind == -4) d = (b.LnkTMax - b.LnkTMin) / 20;
    b.InvTMin -= e;
    if (b.InvTMin < 0) b.InvTMin = 0;
    b.InvTMax += e;
    b.LnkMin -= d;
    b.LnkMax += d;
    b.LnkTMin -= d;
    b.LnkTMax += d;
    d = (b.WilkMax - b.WilkMin) / 20;
    if (d == 0) d = b.WilkMax / 20;
    b.WilkMax += d;
    b.WilkMin -= d;
    widen(b.LnABMin, b.LnABMax);
    e = (b.TempMax - b.TempMin) / 20;
    b.TempMin -= e;
    b.TempMax += e;
    widen(b.kMin, b.kMax);
    b.RateMax += (b.RateMax - b.RateMin) / 20;
    widen(b.InvrMin, b.InvrMax);
    widen(b.cSrMin, b.cSrMax);
    widen(b.rcSMin, b.rcSMax);
}

std::string TestSplineData(Workspace& ws, plat::Messages& msgs, int species) {
    const int n = pointCount(ws);
    if (species < 1 || species > 5) raise(RunErrorCode::Subscript);
    std::vector<double> x(static_cast<std::size_t>(n) + 1);
    Array2D<double> y(species, n);
    for (int i = 1; i <= n; ++i) {
        x[static_cast<std::size_t>(i)] = ws.ExpData[static_cast<std::size_t>(i)].t;
        y(species, i) = ws.ExpData[static_cast<std::size_t>(i)].c[static_cast<std::size_t>(species)];
    }
    if (SortAndCheckX(species, x, y, n) == -1) {
        msgs.msgBox("Für diese Spline-Anwendung sind keine Mehrfach-Zeit-Werte erlaubt.\r\n\r\n"
                    "Gehen Sie zum Editor für experimentelle Daten (Icon 9) und\r\n"
                    "löschen Sie die mehrfachen x-Werte (Zeit).\r\n"
                    "Lassen Sie jeweils nur EINEN Zeit-Wert stehen.",
                    plat::Critical, "Test auf Spline-Anwendbarkeit der exper. Daten");
        return "cancel";
    }
    AchsenBereiche& b = ws.Bereiche;
    b.ZeitMin = b.ZeitMax = b.KonzMin = b.KonzMax = 0;
    for (int i = 1; i <= n; ++i) {
        takeMax(b.ZeitMax, ws.ExpData[static_cast<std::size_t>(i)].t);
        takeMax(b.KonzMax, ws.ExpData[static_cast<std::size_t>(i)].c[static_cast<std::size_t>(species)]);
    }
    b.ZeitMax += (b.ZeitMax - b.ZeitMin) / 20;
    // The spline drawn dips below the lowest point beside a measured 0 and
    // rises above the highest where it overshoots: the range holds the curve
    // (sampled as densely as the chart draws it), not only the points.
    for (int i = 1; i <= n; ++i) takeMin(b.KonzMin, ws.ExpData[static_cast<std::size_t>(i)].c[static_cast<std::size_t>(species)]);
    if (n >= 3) {  // fewer points make no spline (the chart says so)
        const int m = n + 5;
        std::vector<double> sx(static_cast<std::size_t>(m));
        Array2D<double> sy(5, m), k1(5, m), k2(5, m), k3(5, m), k4(5, m);
        for (int i = 1; i <= n; ++i) {
            sx[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(i)];
            sy(species, i) = y(species, i);
        }
        BuildAkimaSpline(species, n, ws.SplineGlaettung, sx, sy, k1, k2, k3, k4);
        constexpr int kSamples = 4000;
        for (int j = 0; j <= kSamples; ++j) {
            const double t = b.ZeitMin + (static_cast<double>(b.ZeitMax) - b.ZeitMin) * j / kSamples;
            const double v = EvalAkimaSpline(0, species, t, n, sx, k1, k2, k3, k4);
            if (std::isfinite(v)) takeBoth(b.KonzMin, b.KonzMax, v);
        }
    }
    b.KonzMax += (b.KonzMax - b.KonzMin) / 20;
    if (b.KonzMin < 0) b.KonzMin -= (b.KonzMax - b.KonzMin) / 20;
    return "";
}

void CalcLambdaRangesOrder1(Workspace& ws) {
    AchsenBereiche& b = ws.Bereiche;
    b.ZeitMin = b.ZeitMax = 0;
    b.Lam1Max = -10000;
    b.Lam1Min = 10000;
    for (int i = 1; i <= pointCount(ws); ++i) {
        const MessPunkt& p = ws.ExpData[static_cast<std::size_t>(i)];
        takeMax(b.ZeitMax, p.t);
        const double arg = ws.Lambda0 != 0 ? (ws.LambdaInf - p.lambda) / (ws.LambdaInf - ws.Lambda0) : ws.LambdaInf - p.lambda;
        if (!(arg > 0) || !std::isfinite(arg)) continue;
        takeBoth(b.Lam1Min, b.Lam1Max, std::log(arg));
    }
    b.ZeitMax += (b.ZeitMax - b.ZeitMin) / 20;
    const float d = (b.Lam1Max - b.Lam1Min) / 5;
    b.Lam1Max += d;
    b.Lam1Min = static_cast<float>(b.Lam1Min - 0.3 * d);  // 0.3 a Double: the product is not rounded to a Single first
}

void CalcLambdaRangesOrder2(Workspace& ws) {
    AchsenBereiche& b = ws.Bereiche;
    b.ZeitMin = b.ZeitMax = 0;
    b.Lam2Max = -10000;
    b.Lam2Min = 10000;
    double y = 0;
    const double cA0 = ws.c0Exp[1];
    for (int i = 1; i <= pointCount(ws); ++i) {
        const MessPunkt& p = ws.ExpData[static_cast<std::size_t>(i)];
        takeMax(b.ZeitMax, p.t);
        const double den = ws.LambdaInf - p.lambda;
        if (ws.Lambda0 == 0 || cA0 > 0) {
            if (den == 0) continue;  // no defined ordinate
            y = ws.Lambda0 == 0 ? ws.LambdaInf / den : (ws.LambdaInf - ws.Lambda0) / den / cA0;
            if (!std::isfinite(y)) continue;
        }
        takeBoth(b.Lam2Min, b.Lam2Max, y);
    }
    b.ZeitMax += (b.ZeitMax - b.ZeitMin) / 20;
    const float d = (b.Lam2Max - b.Lam2Min) / 5;
    b.Lam2Max += d;
    b.Lam2Min = static_cast<float>(b.Lam2Min - 0.3 * d);
}

} // namespace vel
