#include "support/reactor_windows_fake.h"

#include "engine/steady_state.h"

namespace testing_support {

bool FakeStirredTank::start(vel::Workspace& ws, plat::Messages& msg, int16_t model, int16_t mode) {
    vel::CalcRKcontiSteadyState(ws, msg, model, mode, ws.UA, volume, ws.VStrom, ws.tReaktor, ws.cEnd, ws.ksi,
                                notReachable, error);
    return notReachable == 0 && error == 0;
}

bool FakeCascade::start(vel::Workspace& ws, int16_t model, int16_t mode) {
    const int n = ws.NKaskade;
    ws.cKaskade.redim(n + 1, 5);
    stages.redim(n, 5);
    conversion.assign(static_cast<std::size_t>(n + 1), 0.0);
    for (int i = 1; i <= 5; ++i)
        ws.cKaskade(1, i) = ws.c0[i];
    for (int16_t stage = 1; stage <= n; ++stage) {
        vel::CalcCascade(ws, stage, model, mode, ws.c0[1], conversion, volume, ws.VStrom, ws.tReaktor / n, stages,
                         notReachable, error);
        if (notReachable != 0 || error != 0) return false;
        for (int i = 1; i <= 5; ++i)
            ws.cKaskade(stage + 1, i) = stages(stage, i);
    }
    return true;
}

} // namespace testing_support
