#pragma once
// Dosmo's MDI main window: start-up, the menus that open the tool windows,
// the session toolbar and the exit.
#include "labcalc/dosmo_state.h"
#include "platform/messages.h"
#include "platform/ui/qt_file_dialogs.h"
#include "platform/ui/window_registry.h"

#include <QMainWindow>
#include <QUrl>

#include <functional>
#include <string>
#include <string_view>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QToolBar;
class QToolButton;
class Frmunits;
class frmCalcMolmasse;
class frmAtomtabelle;
class frmGemische;
class frmDruckblatt;
class frmDosOptions;

class MDIDosmo : public QMainWindow {
    Q_OBJECT
public:
    /** Loading the main window starts the program (tables, start values,
     *  unit converter, session restore). The session file lies in
     *  `programmOrdner` (the program's own folder when empty). */
    MDIDosmo(dosmo::DosmoState& state, plat::Messages& msg, QWidget* parent = nullptr,
             const std::string& programmOrdner = {});

    // Menu commands, also called by the session restore.
    void mnuUnit_Click();
    void mnuMolCalc_Click();
    void mnuKonz_Click(int index);
    void mnuHomePage_Click();
    void mnuVersion_Click();
    void mnuOptions_Click();
    /** "Zeige Atomtabelle" of the molar-mass calculator. */
    void zeigeAtomtabelle();
    /** "Protokoll zeigen" of the mixture calculator. */
    void zeigeDruckblatt();

    /** Reads a project or session file and reopens its tool window. */
    void LoadProject(const std::string& pfad);
    /** Toolbar buttons 5 and 6: the open and save dialogs, then load or save. */
    void SelectForLoadProject();
    void SelectForSaveProject();

    /** The tool windows while they are loaded, else nullptr. */
    Frmunits* units() const;
    frmCalcMolmasse* molCalc() const;
    frmAtomtabelle* atomTable() const;
    frmGemische* gemische() const;
    frmDruckblatt* druckblatt() const;
    frmDosOptions* options() const;
    /** The MDI frame around a tool window. */
    QMdiSubWindow* rahmen(QWidget* tool) const;

    const plat::WindowRegistry& windows() const { return windows_; }
    QMdiArea* mdiArea() const { return mdi_; }
    QToolBar* toolbar1() const { return toolbar_; }
    QPushButton* cmdExit() const { return cmdExit_; }
    QToolButton* picture1() const { return picture1_; }
    QAction* menuAction(const QString& caption) const;

    /** How the program ends after the session is written (tests replace it). */
    void setProgrammEnde(std::function<void()> ende) { ende_ = std::move(ende); }
    /** The file dialogs of the project buttons and the protocol sheet (tests replace them). */
    void setDateiDialoge(plat::FileDialogs* dialoge) { dialoge_ = dialoge ? dialoge : &qtDialoge_; }
    /** How the maker's page is opened (tests replace it). */
    void setUrlOeffner(std::function<void(const QUrl&)> oeffner) { oeffner_ = std::move(oeffner); }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void menusAnlegen();
    void zeigeUmrechnung();
    void toolbarAnlegen();
    QMdiSubWindow* alsKind(QWidget* tool, std::string_view name);
    /** Makes the main window tall enough to show a tool window whole. */
    void ganzZeigen(const QWidget* sw);
    void ProgrammBeenden();
    void schliesseKind(QWidget* tool);
    /** The save or open dialog of a project; false when cancelled. */
    bool projektDialog(bool speichern);

    dosmo::DosmoState& s_;
    plat::Messages& msg_;
    plat::WindowRegistry windows_;
    std::string programmOrdner_;
    std::string dialogOrdner_;  // first folder of the save dialogs
    plat::QtFileDialogs qtDialoge_;
    plat::FileDialogs* dialoge_ = &qtDialoge_;
    QMdiArea* mdi_;
    QToolBar* toolbar_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
    QToolButton* picture1_ = nullptr;
    bool beendet_ = false;
    std::function<void()> ende_;
    std::function<void(const QUrl&)> oeffner_;
};
