#pragma once
// Stand-ins for the stirred-tank and cascade windows as far as the steady-state
// engine relies on them: which workspace values they pass, how the cascade
// window chains its stages, and how both treat the flags.
#include <cstdint>
#include <vector>

#include "platform/messages.h"
#include "shared/workspace.h"

namespace testing_support {

/** The stirred tank's "Start": passes ws.UA, its own volume, ws.VStrom,
 *  ws.tReaktor, ws.cEnd and ws.ksi. */
struct FakeStirredTank {
    double volume = 0;
    int16_t notReachable = 0;
    int16_t error = 0;
    /** True when the window would show results (both flags 0). */
    bool start(vel::Workspace& ws, plat::Messages& msg, int16_t model, int16_t mode);
};

/** The cascade's "Start": N stages, each with tReaktor / N; row 1 of
 *  cKaskade is the feed, the outlet of stage n becomes row n + 1. Stops at the
 *  first stage with a flag set. */
struct FakeCascade {
    double volume = 0;                 // of one tank
    vel::Array2D<double> stages;       // outlets, rows 1..N
    std::vector<double> conversion;    // overall conversion after stage n
    int16_t notReachable = 0;
    int16_t error = 0;
    /** True when every stage computed without a flag. */
    bool start(vel::Workspace& ws, int16_t model, int16_t mode);
};

} // namespace testing_support
