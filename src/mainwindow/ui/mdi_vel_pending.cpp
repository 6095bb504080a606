// Commands whose window is not part of this version yet: they say so in a
// message instead of doing nothing.
#include "mainwindow/ui/mdi_vel.h"

#include "mainwindow/ui/app_context.h"

#include <QAction>
#include <QMenu>

namespace {

/** The caption a user knows a window by. */
std::string captionOfWindow(const std::string& name) {
    static const std::pair<const char*, const char*> captions[] = {
        {"frmBatch", "Batch-Reaktor"},
        {"frmRohrreaktor", "Rohrreaktor"},
        {"frmRKconti", "kontinuierlicher Rührkessel"},
        {"frmKaskade", "Rührkessel-Kaskade"},
        {"frmVerweilzeit", "Verweilzeit-Versuch"},
        {"frmVerweilCalc", "Verweilzeit-Streuung idealer Reaktoren"},
        {"frmMonteCarlo", "Monte-Carlo-Simulation"},
        {"frmBlutalkohol", "Blutalkohol-Abbau"},
        {"frmVFitting", "Fitting"},
        {"frmDatedit", "Editor exper. Daten"},
        {"frmXYEdit", "XY-Editor"},
        {"frmProtokoll", "Protokoll"},
    };
    for (const auto& [n, c] : captions)
        if (name == n) return c;
    return name;
}

} // namespace

void MDIVEL::sayNotYetAvailable(const std::string& what) {
    ctx_.msgs.msgBox("„" + what + "“ ist in dieser Version noch nicht verfügbar.", plat::Information, "Hinweis");
}

void MDIVEL::sayWindowNotYetAvailable(const std::string& formName) { sayNotYetAvailable(captionOfWindow(formName)); }
