// The main window's commands that open the reactor, residence-time and
// teaching windows and bring back the model window: which windows each one
// closes first, which chart flags it sets, and when it refuses.
#include "chart/ui/grafik.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "mainwindow/ui/mdi_vel.h"
#include "platform/window_commands.h"
#include "reactors/conti_calc.h"
#include "reactors/protocol_file.h"
#include "platform/run_error.h"

#include <QAction>
#include <QDate>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <exception>
#include <initializer_list>

namespace {

constexpr const char* kNotPossible = " Ausführung nicht möglich ";

// Finds the MDI frame around a form through its parent widget. A null form, or one whose parent is
// not an MDI sub-window, gives nullptr, so callers test the result first.
QMdiSubWindow* subOf(QWidget* w) { return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr; }

} // namespace

// An empty refusal text means the model is accepted. Callers ask before they unload a window or
// change a flag, so a refusal leaves the workspace as it was.
bool MDIVEL::refusedForEnzymeModel() {
    // the continuous reactors have no steady state of the enzyme model yet
    const std::string no = vel::ContinuousModelRefusal(ctx_.ws);
    if (no.empty()) return false;
    ctx_.msgs.msgBox(no, plat::Critical, kNotPossible);
    return true;
}

// menu() and item() give nullptr for an unknown name, so the menus must be built before this runs
// and the names must match exactly. With this as context object, the connections end together with
// the main window.
void MDIVEL::wireSimulationCommands() {
    connect(menu("mnuReaktor"), &QMenu::aboutToShow, this, [this] { mnuReaktor_Click(); });
    connect(item("mnuBatchR"), &QAction::triggered, this, [this] { mnuBatchR_Click(); });
    connect(item("mnuRohrR"), &QAction::triggered, this, [this] { mnuRohrR_Click(); });
    connect(item("mnuKontRK"), &QAction::triggered, this, [this] { mnuKontRK_Click(); });
    connect(item("mnuKaskade"), &QAction::triggered, this, [this] { mnuKaskade_Click(); });
    connect(item("mnuVerweilzeitVisual"), &QAction::triggered, this, [this] { mnuVerweilzeitVisual_Click(); });
    connect(item("mnuVerweilzeitVerteilung"), &QAction::triggered, this, [this] { mnuVerweilzeitVerteilung_Click(); });
    // Both entries share one handler; i is captured by value, so each keeps its own index, 0 or 1,
    // after the loop has ended.
    for (int i = 0; i <= 1; ++i)
        connect(item(QString("mnuSubMonteCarlo(%1)").arg(i)), &QAction::triggered, this, [this, i] { mnuSubMonteCarlo_Click(i); });
    connect(item("Blutalkohol"), &QAction::triggered, this, [this] { Blutalkohol_Click(); });
}

QWidget* MDIVEL::showWithModelWindow(const char* name) {
    QWidget* w = showForm(name);
    // Without the requested window the model window is not reloaded either.
    if (!w) return nullptr;
    // The reload shows the model window after the requested one, which is why the active window is
    // set again below. w is used after this call, so the reload must not unload the requested
    // window.
    reloadModelWindow();
    if (QMdiSubWindow* sub = subOf(w); sub && sub->isVisible()) mdi_->setActiveSubWindow(sub);
    return w;
}

// Counterpart of Blutalkohol_Click, which hides the model window: that command's window is closed
// before the model window is shown.
void MDIVEL::mnuModel_Click() {
    unloadForm("frmBlutalkohol");
    showModelWindow();
}

// A hint and no lock: ModelNr 0 means no model is chosen, but nothing here keeps the menu from
// opening after the message.
void MDIVEL::mnuReaktor_Click() {
    if (ctx_.ws.ModelNr == 0) ctx_.msgs.msgBox("vorher ein kinetisches Modell wählen!", plat::Critical, kNotPossible);
}

// The list leaves out frmBatch itself, so showForm reuses a batch window that is already loaded.
// The other reactor commands leave out their own window in the same way.
void MDIVEL::mnuBatchR_Click() {
    auto& ws = ctx_.ws;
    for (const char* n : {"frmBlutalkohol", "frmPrepareTimeDiagram", "frmRKconti", "frmRohrreaktor", "frmKaskade", "frmVFitting",
                          "frmVerweilzeit"})
        unloadForm(n);
    // The batch reactor runs with all four flags at zero, while the other three reactor commands
    // set one of them and clear the rest. This comes after the unloading and before the show, so
    // code that runs while the new window loads sees the new state.
    ws.RohrAktiv = ws.RateModus = ws.KaskadeAktiv = ws.RKcontiAktiv = 0;
    showWithModelWindow("frmBatch");
}

void MDIVEL::mnuRohrR_Click() {
    auto& ws = ctx_.ws;
    for (const char* n : {"frmBlutalkohol", "frmPrepareTimeDiagram", "frmRKconti", "frmBatch", "frmVFitting", "frmKaskade",
                          "frmVerweilzeit"})
        unloadForm(n);
    ws.RohrAktiv = vel::kTrue;
    ws.RateModus = ws.KaskadeAktiv = ws.RKcontiAktiv = 0;
    showWithModelWindow("frmRohrreaktor");
}

void MDIVEL::mnuKontRK_Click() {
    auto& ws = ctx_.ws;
    // Must stay ahead of the unloading, or a refused command would already have closed the user's
    // other windows.
    if (refusedForEnzymeModel()) return;
    for (const char* n : {"frmBlutalkohol", "frmPrepareTimeDiagram", "frmBatch", "frmRohrreaktor", "frmKaskade", "frmVerweilzeit",
                          "frmVFitting"})
        unloadForm(n);
    ws.RKcontiAktiv = vel::kTrue;
    ws.RohrAktiv = ws.RateModus = ws.KaskadeAktiv = 0;
    showWithModelWindow("frmRKconti");
}

void MDIVEL::mnuKaskade_Click() {
    auto& ws = ctx_.ws;
    if (refusedForEnzymeModel()) return;
    // This closes frmRKconti, and mnuKontRK_Click closes frmKaskade, so the two continuous
    // reactors replace each other.
    for (const char* n : {"frmBlutalkohol", "frmBatch", "frmPrepareTimeDiagram", "frmRKconti", "frmRohrreaktor", "frmVerweilzeit",
                          "frmVFitting"})
        unloadForm(n);
    ws.KaskadeAktiv = vel::kTrue;
    ws.RohrAktiv = ws.RateModus = ws.RKcontiAktiv = 0;
    showWithModelWindow("frmKaskade");
}

namespace {
// What the two residence-time commands close first.
constexpr const char* kResidenceUnloads[] = {
    "frmBlutalkohol", "frmBatch", "frmPrepareTimeDiagram", "frmRKconti", "frmRohrreaktor", "frmKaskade", "frmVFitting"};
} // namespace

// Uses showForm directly, because showWithModelWindow would reload the model window and bring it
// back. The chart flags stay as they were.
void MDIVEL::mnuVerweilzeitVerteilung_Click() {
    for (const char* n : kResidenceUnloads) unloadForm(n);
    // the window hides the model window itself when it loads
    showForm("frmVerweilCalc");
}

void MDIVEL::mnuVerweilzeitVisual_Click() {
    for (const char* n : kResidenceUnloads) unloadForm(n);
    // Closed separately because it is this command's own window: showForm would otherwise return
    // the loaded one instead of creating a new one.
    unloadForm("frmVerweilzeit");
    // a fresh tracer window that starts stopped
    if (QWidget* w = showForm("frmVerweilzeit"))
        if (auto* tracer = dynamic_cast<plat::StoppableWindow*>(w)) tracer->stopRun();
}

void MDIVEL::mnuSubMonteCarlo_Click(int index) {
    // Menu index 0 gives mode 1 and index 1 gives mode 2. It is set before the old window is
    // unloaded and the new one loads.
    ctx_.ws.MCModus = static_cast<uint8_t>(index + 1);
    try {
        unloadForm("frmBlutalkohol");
        unloadForm("frmMonteCarlo");
        showForm("frmMonteCarlo");
    } catch (const std::exception&) {
        // Reached by a standard exception from the unloading as well as from the loading; MCModus
        // keeps its new value then.
        ctx_.msgs.msgBox(ChartModuleHint(ctx_.ws.CrLf), plat::Critical, kNotPossible);
    }
}

void MDIVEL::Blutalkohol_Click() {
    // Hidden and not unloaded, so the form stays loaded. If it is not loaded, subOf gives nullptr
    // and this step is skipped.
    if (QMdiSubWindow* sub = subOf(modelWindow())) sub->hide();
    for (const char* n : {"frmBlutalkohol", "frmBatch", "frmPrepareTimeDiagram", "frmRKconti", "frmRohrreaktor", "frmKaskade",
                          "frmVFitting", "frmVerweilzeit"})
        unloadForm(n);
    showForm("frmBlutalkohol");
}

bool MDIVEL::askWritePendingProtocol() {
    auto& ws = ctx_.ws;
    // Rows the protocol window is writing now are in its file once it ends: not asked for.
    if (auto* writing = dynamic_cast<plat::WritingWindow*>(ctx_.registry.form("frmProtokoll"))) writing->finishWriting();
    // Nothing is pending, so the exit may go on without a question.
    if (ws.ProtOffen == 0 || ws.AnzProtZeilen <= 0) return true;
    const std::string& nl = ws.CrLf;
    const int answer = ctx_.msgs.msgBox("Es gibt protokollierte Ergebnisse, die noch nicht in die Protokoll-Datei geschrieben wurden." +
                                            nl + nl + "Protokoll-Datei jetzt schreiben?",
                                        plat::Question | plat::YesNoCancel, "Ergebnis-Protokoll");
    if (answer == plat::AnsCancel) return false;
    // "No" lets the exit continue without writing; the rows are left in the table.
    if (answer != plat::AnsYes) return true;
    // written meanwhile (while the question waited): no second file of its header alone
    if (ws.ProtOffen == 0 || ws.AnzProtZeilen <= 0) return true;
    // Taken once, after the answer, so the file name and the written date agree even if midnight
    // passes in between.
    const QDate d = QDate::currentDate();
    // A name already set is kept; a free one for today is looked up when there is none.
    if (ws.ProtFileName.empty()) {
        const std::string name = vel::FreeProtName(vel::ProtFolder(ws), d.year(), d.month(), d.day());
        // No free name is left in the folder. Returning false stops the exit, so the rows are not
        // lost.
        if (name.empty()) {
            ctx_.msgs.msgBox(vel::NoProtNameLeftText(vel::ProtFolder(ws)), plat::Critical, "Ergebnis-Protokoll");
            return false;
        }
        // The name is appended directly, so the text from ProtFolder must already end with a
        // separator.
        ws.ProtFileName = vel::ProtFolder(ws) + name;
    }
    try {
        // The decimal sign follows DezimalKomma: a comma when it is not 0, otherwise a point. A
        // non-empty result is a name that was taken, which the user is told along with the current
        // ProtFileName.
        const std::string taken = vel::WriteProtFile(ws, ws.ProtOwnerKind, d.year(), d.month(), d.day(), ws.DezimalKomma != 0 ? ',' : '.');
        if (!taken.empty()) ctx_.msgs.msgBox(vel::ProtNameTakenText(taken, ws.ProtFileName), plat::Exclamation, "Ergebnis-Protokoll");
    } catch (const vel::RunError& e) {
        ctx_.msgs.msgBox("Die Protokoll-Datei konnte nicht geschrieben werden:" + nl + e.what(), plat::Critical, "Ergebnis-Protokoll");
        return false;
    }
    // Cleared after a successful write; the failure paths return earlier and keep the rows for
    // another try.
    vel::ClearProtocolTable(ws);
    return true;
}
