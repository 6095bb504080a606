// Commands whose window is not part of this version yet: they say so in a
// message instead of doing nothing.
#include "mainwindow/ui/mdi_vel.h"

#include "mainwindow/ui/app_context.h"

#include <QAction>
#include <QMenu>

namespace {

// A menu item learns at its click whether anything else answers it: the
// window groups connect their handlers after the menus are built.
struct SignalProbe : QAction {
    using QObject::receivers;
};

int triggeredReceivers(QAction* a) {
    return static_cast<SignalProbe*>(a)->receivers(SIGNAL(triggered(bool)));
}

/** The connections the toolkit itself makes to an item of `host`, counted on
 *  a probe item added to it for a moment. */
int toolkitReceivers(QWidget* host) {
    QAction* probe = host->addAction(QStringLiteral("probe"));
    const int n = triggeredReceivers(probe);
    host->removeAction(probe);
    delete probe;
    return n;
}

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

void MDIVEL::answerPendingItems() {
    // The toolkit makes one connection to every item of a menu or of the menu
    // bar; it is counted on a probe item of a menu.
    QMenu probeMenu;
    const int toolkit = toolkitReceivers(&probeMenu);
    for (QAction* a : std::as_const(items_)) {
        if (a->menu() || a->isSeparator()) continue;
        const int hosts = static_cast<int>(a->associatedObjects().size());
        connect(a, &QAction::triggered, this, [this, a, toolkit, hosts] {
            // beyond the toolkit's connections and this one, any is a handler
            if (triggeredReceivers(a) > toolkit * hosts + 1) return;
            sayNotYetAvailable(a->text().remove('&').trimmed().toStdString());
        });
    }
}
