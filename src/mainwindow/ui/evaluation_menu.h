#pragma once
// The windows behind the straight-line evaluation commands: the chart through
// GrafZentrale, the blood-alcohol window and the data editor through the window
// registry. The main window's menu "&Versuchsauswertung / Fitting" calls the
// commands of mainwindow/evaluation_commands.h with one of these.
#include "chart/ui/frm_vgraph2d.h"
#include "mainwindow/evaluation_commands.h"

#include <functional>

class QtEvaluationWindows : public vel::EvaluationWindows {
public:
    explicit QtEvaluationWindows(ChartContext& ctx) : ctx_(ctx) {}

    /** The data editor and the new data entry, where the program has them. */
    std::function<void()> showDataEditor;
    std::function<void()> newDataEntry;

    void UnloadBloodAlcohol() override;
    void UnloadChart() override;
    bool IsDataEditorLoaded() override;
    void ShowDataEditor() override;
    void UnloadDataEditor() override;
    void NewDataEntry() override;
    void GrafZentrale(int kind) override;

private:
    void unload(const char* name);
    ChartContext& ctx_;
};

class MDIVEL;

/** Connects the menu "&Versuchsauswertung / Fitting" of the main window to the
 *  evaluation commands; the chart context must outlive the main window. */
void InstallEvaluationCommands(MDIVEL& main, ChartContext& chart);
