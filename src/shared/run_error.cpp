#include "shared/run_error.h"

namespace vel {

const char* runErrorDescription(RunErrorCode code) {
    switch (code) {
    case RunErrorCode::InvalidCall: return "Ungültiger Prozeduraufruf oder ungültiges Argument";
    case RunErrorCode::Overflow: return "Überlauf";
    case RunErrorCode::Subscript: return "Index außerhalb des gültigen Bereichs";
    case RunErrorCode::DivisionByZero: return "Division durch Null";
    }
    return "Anwendungs- oder objektdefinierter Fehler";
}

} // namespace vel
