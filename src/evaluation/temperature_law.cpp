#include "evaluation/temperature_law.h"

#include <cmath>

#include "shared/numerics.h"
#include "platform/run_error.h"

namespace vel {

double ActivationTerm(double E, double T) { return fin(std::exp(-checkedDiv(E, kGasConstant * T))); }

double RateAtTemperature(TemperatureLaw law, double A, double E, double T) {
    const double e = ActivationTerm(E, T);
    return fin(law == TemperatureLaw::Eyring ? A * T * e : A * e);
}

} // namespace vel
