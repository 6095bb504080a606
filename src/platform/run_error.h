#pragma once
// Run-time errors of the numerical core. The low-level routines (spline,
// regression, rate laws, ...) have no error handling of their own: a fault ends
// them and the calling computation's handler reports the description. C++
// arithmetic gives inf/NaN silently, so the routines check where a fault can
// arise and throw one of these instead.
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/numtext.h"

namespace vel {

/** The error numbers the windows know, with the system's description texts. */
enum class RunErrorCode : int {
    InvalidCall = 5,     // "Ungültiger Prozeduraufruf oder ungültiges Argument"
    Overflow = 6,        // "Überlauf" (also 0/0 and other invalid operations)
    Subscript = 9,       // "Index außerhalb des gültigen Bereichs"
    DivisionByZero = 11, // "Division durch Null"
    TypeMismatch = 13,   // "Typen unverträglich"
    FileNotFound = 53,   // "Datei nicht gefunden"
    DiskFull = 61,       // "Datenträger voll"
    InputPastEnd = 62,   // "Einlesen hinter Dateiende"
    PermissionDenied = 70, // "Zugriff verweigert"
    PathFileAccess = 75, // "Fehler beim Zugriff auf Pfad/Datei"
    PathNotFound = 76,   // "Pfad nicht gefunden"
};

/** The system's description text of an error number. */
const char* runErrorDescription(RunErrorCode code);

class RunError : public std::runtime_error {
public:
    explicit RunError(RunErrorCode code)
        : std::runtime_error(runErrorDescription(code)), code_(code) {}
    /** An error with a description of its own (what() is the text the user sees). */
    RunError(RunErrorCode code, const std::string& description)
        : std::runtime_error(description), code_(code) {}
    RunErrorCode code() const { return code_; }

private:
    RunErrorCode code_;
};

[[noreturn]] inline void raise(RunErrorCode code) { throw RunError(code); }

/** v itself, or an overflow error when v left the Double range (inf or NaN). */
inline double fin(double v) {
    if (!std::isfinite(v)) raise(RunErrorCode::Overflow);
    return v;
}

/** a / b, checked where C++ would go on with inf or NaN: x/0 is a division by
 *  zero, 0/0 an overflow, a quotient beyond the Double range an overflow. */
inline double checkedDiv(double a, double b) {
    if (b == 0.0) raise(a == 0.0 || std::isnan(a) ? RunErrorCode::Overflow : RunErrorCode::DivisionByZero);
    return fin(a / b);
}

/** Assignment of a computed Double to a Single: beyond the Single range is
 *  an overflow; the roundings of a value that is the top of the range are
 *  not (num::showsAsSingle). */
inline float toSingle(double v) {
    if (!num::showsAsSingle(v)) raise(RunErrorCode::Overflow);
    return static_cast<float>(num::withinSingle(v));
}

} // namespace vel
