#pragma once
// The fixed tick step of a chart axis, with a bound on how many ticks (and so
// grid lines) one drawing makes: a step far below the axis range would
// otherwise claim memory and time without end.
#include <qcustomplot.h>

namespace plat {

class BoundedFixedTicker : public QCPAxisTickerFixed {
public:
    /** Most ticks one axis draws; beyond, the step grows by a whole factor. */
    static constexpr double kMaxTicks = 500;

protected:
    double getTickStep(const QCPRange& range) override;
};

} // namespace plat
