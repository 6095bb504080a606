#include "engine/exp_c0.h"

namespace vel {

void SetC0FromExpData(Workspace& ws) {
    for (int i = 1; i <= 5; ++i) ws.c0Exp[static_cast<std::size_t>(i)] = 0;
    for (int j = 1; j <= ws.AnzMesspunkte && j <= ubound(ws.ExpData); ++j) {
        const MessPunkt& p = ws.ExpData[static_cast<std::size_t>(j)];
        if (p.t < 1e-8) {
            for (int i = 1; i <= 5; ++i) ws.c0Exp[static_cast<std::size_t>(i)] = static_cast<float>(p.c[static_cast<std::size_t>(i)]);
            return;
        }
    }
}

} // namespace vel
