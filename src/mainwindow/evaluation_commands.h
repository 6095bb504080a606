#pragma once
// The straight-line evaluation commands of the menu "&Versuchsauswertung /
// Fitting": each checks that the measured data suffice, offers the data editor
// when they do not, sets model and diagram kind and hands over to the chart.
#include "platform/forms.h"
#include "platform/messages.h"
#include "shared/workspace.h"

namespace vel {

/** The windows the commands open and close. */
class EvaluationWindows {
public:
    virtual ~EvaluationWindows() = default;
    virtual void UnloadBloodAlcohol() = 0;
    virtual void UnloadChart() = 0;
    virtual bool IsDataEditorLoaded() = 0;
    virtual void ShowDataEditor() = 0;
    virtual void UnloadDataEditor() = 0;
    /** New data entry (menu "Neu" of the data commands). */
    virtual void NewDataEntry() = 0;
    /** GrafZentrale with the current diagram kind; its load draws. */
    virtual void GrafZentrale(int kind) = 0;
    /** The loaded windows for AnalyseExpData; null when none is reachable. */
    virtual plat::Forms* forms() { return nullptr; }
};

/** The question box of data that do not suffice: `first`, the advice to
 *  complete them (and to lift deactivations when there are any) and "jetzt
 *  zum Dateneditor?"; Yes opens the data editor. */
void askForEditor(Workspace& ws, plat::Messages& msg, EvaluationWindows& win, const std::string& first,
                  bool enzyme = false);

/** Opening the menu: asks for data when there are none, refuses while the data editor is open. */
void mnuAuswertung_Click(Workspace& ws, plat::Messages& msg, EvaluationWindows& win);
/** Opening the submenu of the c-t evaluations. */
void mnuExpctAuswertung_Click(Workspace& ws);
/** c-t evaluations: 1 first order, 2 second order 2A, 3 second order A + B. True when handed over. */
bool mnuctAusw_Click(Workspace& ws, plat::Messages& msg, EvaluationWindows& win, int index);
/** Conductivity evaluations 1..3. */
bool mnuLambdaAusw_Click(Workspace& ws, plat::Messages& msg, EvaluationWindows& win, int index);
/** 1 Arrhenius, 2 Eyring. */
bool mnukT_Click(Workspace& ws, plat::Messages& msg, EvaluationWindows& win, int index);
/** 0 Lineweaver/Burk, 1 Hanes/Woolf, 2 Eadie/Hofstee. */
bool mnuSubMichMent_Click(Workspace& ws, plat::Messages& msg, EvaluationWindows& win, int index);

} // namespace vel
