#pragma once
// VELORAN's MDI main window: start-up, menus, toolbar, project and data
// commands, help, start of the laboratory calculator, editor context menus
// and the exit.
#include "mainwindow/model_choice.h"
#include "shared/ui/app_context.h"
#include "shared/ui/window_host.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolBar;
class frmVelModel;
namespace plat {
class EditorGridCommands;
}

class MDIVEL : public QMainWindow, public WindowHost {
    Q_OBJECT
public:
    explicit MDIVEL(AppContext& ctx, QWidget* parent = nullptr);
    ~MDIVEL() override;

    /** MDIForm_Load: prepares the workspace for the program folder, shows the
     *  model window and the focus window, loads a project named by `args`. */
    void startUp(const std::string& programFolder, const std::vector<std::string>& args);

    QWidget* mainWidget() override { return this; }
    QMdiArea* mdiArea() const override { return mdi_; }
    /** A menu item by control name, arrays as "mnuctAusw(1)"; nullptr when unknown. */
    QAction* item(const QString& name) const override;
    /** A menu (sub-menu or context menu) by control name. */
    QMenu* menu(const QString& name) const;
    /** Toolbar button 1..36. */
    QAction* toolButton(int n) const override;
    QPushButton* cmdUebungen() const { return cmdUebungen_; }
    QPushButton* cmdErstnutzer() const { return cmdErstnutzer_; }
    QMenuBar* mainMenuBar() const { return mainMenu_; }

    // ---- the chart window's own menu bar (a child implementing
    // plat::OwnMenuBar shows its menus here while it is active)
    /** True while a child's own menus stand in the menu bar. */
    bool showingChildMenu() const;

    // ---- windows
    /** Lets a window be opened by name from the menus. */
    void registerWindowFactory(const std::string& name, std::function<QWidget*()> make) override;
    /** Shows the window of that name as an MDI child, creating it when not loaded;
     *  nullptr when none is registered under that name or it could not be made. */
    QWidget* showForm(const std::string& name) override;
    /** Unloads the window of that name when it is loaded (its close handler runs). */
    void unloadForm(const std::string& name) override;
    frmVelModel* modelWindow() const;
    QWidget* modelForm() const override;
    /** Shows the model window, loading it (and so applying ModelNr) when not
     *  loaded; `keepChart`: its loading leaves an open chart window open. */
    frmVelModel* showModelWindow(bool keepChart = false);
    void showModelForm() override { showModelWindow(); }
    /** Unloads the model window and shows it again. */
    frmVelModel* reloadModelWindow(bool keepChart = false);
    /** Unloads the matrix viewer and shows it again beside the model window. */
    void showMatrixViewer();
    QWidget* phantom() const { return phantom_; }

    // ---- operations other windows call
    void setEvalMenus(const vel::EvalMenus& m);
    void ShowProjectStatus(const std::string& path);
    void timeUnitChanged(int index);
    /** The model window applied a model of the catalogue (1..20). */
    void modelChosen(int model) { chosenModel_ = static_cast<int16_t>(model); }

    // ---- commands
    void mnuLoadLastSession_Click();
    void mnuLoadProject_Click(bool fromToolbar = false);
    void mnuSaveProject_Click();
    void mnuNeudat_Click();
    void mnuEditDat_Click();
    void mnuEditXY_Click();
    void mnuDosmo_Click();
    /** "Konzentrations-Zeit-Funktionen" and "Geschwindigkeits-Zeit-Funktionen". */
    void mnuctGraph_Click();
    void mnuvtGraph_Click();
    // Reactor, residence-time and teaching windows (sim_commands.cpp).
    void mnuModel_Click();
    /** Runs when the menu "&Reaktoren" opens: hints when no model is chosen. */
    void mnuReaktor_Click();
    void mnuBatchR_Click();
    void mnuRohrR_Click();
    void mnuKontRK_Click();
    void mnuKaskade_Click();
    void mnuVerweilzeitVisual_Click();
    void mnuVerweilzeitVerteilung_Click();
    void mnuSubMonteCarlo_Click(int index);
    void Blutalkohol_Click();
    void mnuHilfeHinweis_Click();
    void mnuInfo_Click();
    void Toolbar1_ButtonClick(int button);
    /** The enabling rule of the two editor context menus (1 data editor, 2 x-y editor). */
    void prepareEditMenu(int which);
    /** Pops up an editor context menu at a global place. */
    void popupEditMenu(int which, const QPoint& globalPos) override;
    /** The exit sequence; false when the user cancelled it. */
    bool mnuExit_Click();
    /** True once the exit ran to its end. */
    bool ended() const { return ended_; }

protected:
    void closeEvent(QCloseEvent* ev) override;

private:
    QAction* addItem(QMenu* m, const QString& name, const QString& caption);
    QMenu* addMenu(QMenu* parentMenu, const QString& name, const QString& caption);
    void buildMenus();
    void buildToolbar();
    void enableProjectControls();
    void enableDataControls();
    bool askBeforeReplacingData();
    std::string dataPathOf(const std::string& projectPath, const std::string& dataName) const;
    void loadProjectData(const std::string& projectPath, const std::string& dataName, bool lastSession);
    /** Runs a command of the context menu on the editor of this name, when it is loaded. */
    void onEditor(const char* form, void (plat::EditorGridCommands::*command)());
    void wireSimulationCommands();
    /** The continuous reactors' refusal of model 10; true when refused. */
    bool refusedForEnzymeModel();
    /** At exit: offers to write protocol rows recorded but not yet written;
     *  false when the user cancelled or the file could not be written. */
    bool askWritePendingProtocol();
    /** Shows a simulation or reactor window, reloads the model window beside
     *  it and gives the window the focus; nullptr when it does not exist. */
    QWidget* showWithModelWindow(const char* name);

    AppContext& ctx_;
    QMdiArea* mdi_;
    QMenuBar* mainMenu_;
    QToolBar* toolbar_ = nullptr;
    std::array<QAction*, 37> tool_{};
    QPushButton* cmdUebungen_ = nullptr;
    QPushButton* cmdErstnutzer_ = nullptr;
    QMap<QString, QAction*> items_;
    QMap<QString, QMenu*> menus_;
    std::map<std::string, std::function<QWidget*()>> factories_;
    QWidget* phantom_ = nullptr;
    bool ended_ = false;
    int16_t chosenModel_ = 2;  // last catalogue model applied, for the session file
};
