#include "platform/ui/chart2d_ticker.h"

#include <cmath>

namespace plat {

double BoundedFixedTicker::getTickStep(const QCPRange& range) {
    const double step = QCPAxisTickerFixed::getTickStep(range);
    const double size = range.size();
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(size)) return size > 0 ? size : 1;
    const double ticks = size / step;
    if (ticks <= kMaxTicks) return step;
    // A whole multiple keeps the ticks on the chosen step's grid.
    return std::ceil(ticks / kMaxTicks) * step;
}

} // namespace plat
