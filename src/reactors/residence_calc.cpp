#include "reactors/residence_calc.h"

#include "engine/residence_time.h"
#include "platform/numtext.h"

#include <cmath>

namespace vel {

namespace {
constexpr int kMaxTanks = 120;
}

int16_t residenceKind(bool densityE, bool overT) {
    if (densityE) return overT ? kKindEoverT : kKindEtmOverTheta;
    return overT ? kKindFoverT : kKindFoverTheta;
}

ResidenceCurve residenceCurve(int16_t kind, int N, double tm, float grafXmax) {
    const bool overT = kind == kKindEoverT || kind == kKindFoverT;
    double tEnd;
    if (grafXmax == 0) tEnd = 6 * tm;
    else tEnd = overT ? grafXmax : static_cast<double>(grafXmax) * tm;
    const float step = static_cast<float>(tEnd / 150);
    ResidenceCurve c;
    c.points.assign(1, PunktXY{});
    // A step of 0 (tm = 0) would never reach the end: the functions fail at
    // the first point anyway, so one pass is enough.
    for (double t = 0; t <= tEnd; t += step) {
        int16_t err = 0;
        double y = 0;
        switch (kind) {
        case kKindEoverT: y = FuVerweilzeitE(t, N, tm, err); break;
        case kKindEtmOverTheta: y = FuVerweilzeitEdimlos(t, N, tm, err); break;
        case kKindFoverT: y = FuVerweilzeitF(t, N, tm, err); break;
        default: y = FuVerweilzeitFdimlos(t, N, tm, err); break;
        }
        if (err != 0 || !num::fitsSingle(y)) {
            c.failed = true;
            break;
        }
        const double x = overT ? t : t / tm;
        c.points.push_back(PunktXY{static_cast<float>(x), static_cast<float>(y), 0.0f});
        if (step <= 0) break;
    }
    c.points[0].x = static_cast<float>(c.points.size() - 1);
    return c;
}

bool meanResidenceTime(float v, float vPunkt, double& tm) {
    if (!(vPunkt > 0)) return false;
    const float q = v / vPunkt;  // a Single quotient, as the two inputs are Singles
    if (!std::isfinite(q)) return false;
    tm = q;
    return true;
}

int tanksFromText(const std::string& text) {
    bool empty = true;
    for (char ch : text)
        if (ch != ' ') empty = false;
    if (empty) return 0;
    const double v = num::val(text);
    if (!(v > 0 && v <= kMaxTanks)) return -1;
    return static_cast<int>(std::nearbyint(v));
}

std::string tanksRangeText() { return "N muss zwischen 1 und " + std::to_string(kMaxTanks) + " liegen"; }

std::string residenceRefusal(int N, double tm) {
    if (N < 1) return tanksRangeText();
    if (!(tm > 0)) return "Die mittlere Verweilzeit tm = V/V* muss größer als 0 sein";
    return {};
}

} // namespace vel
