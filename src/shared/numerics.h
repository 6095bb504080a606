#pragma once
// Numeric rules shared by the kinetics: the limited exponential and the
// run-time errors that computations raise where the arithmetic fails.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace vel {

/** Largest argument of LimExp: exp(709.782) is still a finite double. */
inline constexpr double kLimExpMax = 709.782;

/** exp(z) with z limited to 709.782 first, so the closed-form kinetics never
 *  overflow; smaller arguments (and NaN) are used unchanged. */
inline double LimExp(double z) { return std::exp(z > kLimExpMax ? kLimExpMax : z); }

/** A run-time error of a computation: the numeric code and the system's
 *  error text that the calling routine's handler shows. */
class RunError : public std::runtime_error {
public:
    RunError(int number, const std::string& text) : std::runtime_error(text), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

// The codes and texts of the errors the computations can raise.
inline RunError invalidArgumentError() { return RunError(5, "Ungültiger Prozeduraufruf oder ungültiges Argument"); }
inline RunError overflowError() { return RunError(6, "Überlauf"); }
inline RunError subscriptError() { return RunError(9, "Index außerhalb des gültigen Bereichs"); }
inline RunError divisionByZeroError() { return RunError(11, "Division durch Null"); }

} // namespace vel
