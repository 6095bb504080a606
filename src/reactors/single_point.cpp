#include "reactors/single_point.h"

#include <cmath>

namespace vel {

bool SingleCalcAccepts(double x, float xmax) { return !(static_cast<float>(x) > xmax || x < 0); }

int SingleCalcLeft(int chartLeft, int chartWidth, int ownWidth) {
    return static_cast<int>(std::lrint(chartLeft + chartWidth - ownWidth / 1.045));
}

} // namespace vel
