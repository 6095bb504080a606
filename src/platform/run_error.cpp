#include "platform/run_error.h"

namespace vel {

const char* runErrorDescription(RunErrorCode code) {
    switch (code) {
    case RunErrorCode::InvalidCall: return "Ungültiger Prozeduraufruf oder ungültiges Argument";
    case RunErrorCode::Overflow: return "Überlauf";
    case RunErrorCode::Subscript: return "Index außerhalb des gültigen Bereichs";
    case RunErrorCode::DivisionByZero: return "Division durch Null";
    case RunErrorCode::TypeMismatch: return "Typen unverträglich";
    case RunErrorCode::FileNotFound: return "Datei nicht gefunden";
    case RunErrorCode::DiskFull: return "Datenträger voll";
    case RunErrorCode::InputPastEnd: return "Einlesen hinter Dateiende";
    case RunErrorCode::PermissionDenied: return "Zugriff verweigert";
    case RunErrorCode::PathFileAccess: return "Fehler beim Zugriff auf Pfad/Datei";
    case RunErrorCode::PathNotFound: return "Pfad nicht gefunden";
    }
    return "Anwendungs- oder objektdefinierter Fehler";
}

} // namespace vel
