#include "engine/ratelaws.h"

#include <cmath>

namespace vel {

void CalcReaktionsgeschw(int model, std::span<double> r, std::span<const double> k,
                         std::span<const double> c, float nOrdnung) {
    const double k1 = k[1], k2 = k[2], k3 = k[3];
    const double cA = c[1], cB = c[2], cC = c[3], cP = c[4], cQ = c[5];
    for (int i = 1; i <= 5; ++i)
        r[i] = 0;

    // Slots with the same law or its negative are copied or negated, so that
    // they are exactly equal or opposite.
    switch (model) {
    case 1:  // A => P (n = 0): it stops where A is gone
        if (cA > 0) {
            r[1] = -k1;
            r[4] = k1;
        }
        break;
    case 2:  // A => P (n = 1)
        r[1] = -k1 * cA;
        r[4] = k1 * cA;
        break;
    case 3:  // 2A => P
        r[1] = -2 * k1 * cA * cA;
        r[4] = r[1] * -0.5;
        break;
    case 4:  // A + B => P
        r[1] = -k1 * cA * cB;
        r[2] = r[1];
        r[4] = -r[1];
        break;
    case 5:  // A => P, autocatalytic
        r[1] = -k1 * cA * cP;
        r[4] = -r[1];
        break;
    case 6:  // A => C => P
        r[1] = -k1 * cA;
        r[3] = k1 * cA - k2 * cC;
        r[4] = k2 * cC;
        break;
    case 7:  // A + B => C; A + C => P
        r[1] = -k1 * cA * cB - k2 * cA * cC;
        r[2] = -k1 * cA * cB;
        r[3] = k1 * cA * cB - k2 * cA * cC;
        r[4] = k2 * cA * cC;
        break;
    case 8:  // A <=> P
        r[1] = -k1 * cA + k2 * cP;
        r[4] = -r[1];
        break;
    case 9:  // A + B => C => P
        r[1] = -k1 * cA * cB;
        r[2] = r[1];
        r[3] = k1 * cA * cB - k2 * cC;
        r[4] = k2 * cC;
        break;
    case 10: {  // E + S <=> ES => P + E; slots E, S, ES, P
        const double cE = cA, cS = cB, cES = cC;
        r[1] = -k1 * cE * cS + k2 * cES + k3 * cES;
        r[2] = -k1 * cE * cS + k2 * cES;
        r[3] = -r[1];
        r[4] = k3 * cES;
        break;
    }
    case 11:  // A => P; A => Q
        r[1] = -((k1 + k2) * cA);
        r[4] = k1 * cA;
        r[5] = k2 * cA;
        break;
    case 12:  // A + B <=> 2P
        r[1] = -k1 * cA * cB + k2 * cP * cP;
        r[2] = r[1];
        r[4] = -2 * r[1];
        break;
    case 13:  // A + B => C <=> P (k3 backward of C <=> P)
        r[1] = -k1 * cA * cB;
        r[2] = r[1];
        r[3] = k1 * cA * cB + k3 * cP - k2 * cC;
        r[4] = k2 * cC - k3 * cP;
        break;
    case 14:  // A => C <=> P (k3 backward of C <=> P)
        r[1] = -k1 * cA;
        r[3] = k1 * cA - k2 * cC + k3 * cP;
        r[4] = k2 * cC - k3 * cP;
        break;
    case 15:  // A <=> C => P
        r[1] = -k1 * cA + k2 * cC;
        r[3] = k1 * cA - k2 * cC - k3 * cC;
        r[4] = k3 * cC;
        break;
    case 16:  // A => P + Q, autocatalytic in P
        r[1] = -k1 * cA * cP;
        r[4] = -r[1];
        r[5] = -r[1];
        break;
    case 17:  // A + B <=> P
        r[1] = -k1 * cA * cB + k2 * cP;
        r[2] = r[1];
        r[4] = -r[1];
        break;
    case 18:  // A + B <=> C => P
        r[1] = -k1 * cA * cB + k2 * cC;
        r[2] = r[1];
        r[3] = k1 * cA * cB - k2 * cC - k3 * cC;
        r[4] = k3 * cC;
        break;
    case 19:  // A + B <=> P + Q
        r[1] = -k1 * cA * cB + k2 * cP * cQ;
        r[2] = r[1];
        r[4] = -r[1];
        r[5] = -r[1];
        break;
    case 20:  // A => P of order n; the power needs cA > 0
        if (cA > 0) {
            r[1] = -k1 * std::pow(cA, static_cast<double>(nOrdnung));
            r[4] = -r[1];
        }
        break;
    default:
        return;
    }

    for (int i = 1; i <= 5; ++i)
        if (!std::isfinite(r[i]))
            raise(RunErrorCode::Overflow);
}

void CalcReaktionsgeschwStufe(int n, int model, std::span<double> r, std::span<const double> k,
                              const Array2D<double>& stage, float nOrdnung) {
    CalcReaktionsgeschw(model, r, k, stage[n], nOrdnung);
}

double MichaelisConstant(const Workspace& ws) {
    const auto& k = ws.kConst;
    return k[1] > 0 ? (k[2] + k[3]) / k[1] : 0;
}

} // namespace vel
