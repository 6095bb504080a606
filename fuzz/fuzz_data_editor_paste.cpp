// Feeds arbitrary bytes to the data editor's paste as a clipboard text: it
// must paste or refuse, never crash, and the pasted points copied back and
// pasted again must give the same values to the digits the cells show.
#include "evaluation/data_editor.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

/** The workspace with `n` points. Two workspaces serve the whole run: setting
 *  one up for every input would cost more than the paste itself. */
vel::Workspace& withPoints(int slot, int n) {
    static vel::Workspace ws[2];
    vel::Workspace& w = ws[slot];
    vel::redim(w.ExpData, n);
    for (int i = 1; i <= n; ++i) {
        w.ExpData[static_cast<std::size_t>(i)].t = i;
        w.ExpData[static_cast<std::size_t>(i)].c[1] = 1.0 / i;
    }
    w.AnzMesspunkte = static_cast<int16_t>(n);
    w.ExpGeaendert = 0;
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int row = data[0] % 8, column = data[1] % 11;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    vel::Workspace& ws = withPoints(0, 3);
    const vel::PasteResult r = vel::PasteIntoExpData(ws, text, row, column);
    if (ws.AnzMesspunkte > vel::kMaxMesspunkte || vel::ubound(ws.ExpData) < ws.AnzMesspunkte) std::abort();
    if (!r.pasted) return 0;

    const int n = ws.AnzMesspunkte;
    const std::string copied = vel::copyText(ws, {0, n - 1, 0, vel::kLastValueColumn}, ',');
    vel::Workspace& back = withPoints(1, 0);
    const vel::PasteResult again = vel::PasteIntoExpData(back, copied, 0, 0);
    if (!again.pasted || back.AnzMesspunkte != n) std::abort();
    for (int i = 1; i <= n; ++i)
        for (int c = vel::kFirstValueColumn; c <= vel::kLastValueColumn; ++c) {
            const double a = vel::cellValue(ws.ExpData[static_cast<std::size_t>(i)], c);
            const double b = vel::cellValue(back.ExpData[static_cast<std::size_t>(i)], c);
            // the cells show 7 or more digits; Singles near 0 are subnormal
            if (std::fabs(a - b) > 1e-6 * std::fabs(a) + 1e-44) std::abort();
        }
    return 0;
}
