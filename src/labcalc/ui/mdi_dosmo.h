#pragma once
// Dosmo's MDI main window: start-up, the menus that open the tool windows,
// the session toolbar and the exit.
#include "labcalc/dosmo_state.h"
#include "platform/messages.h"
#include "platform/ui/window_registry.h"

#include <QMainWindow>
#include <QUrl>

#include <functional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QToolBar;
class QToolButton;
class Frmunits;
class frmCalcMolmasse;
class frmAtomtabelle;

class MDIDosmo : public QMainWindow {
    Q_OBJECT
public:
    /** Loading the main window starts the program (tables, start values,
     *  unit converter, session restore). */
    MDIDosmo(dosmo::DosmoState& state, plat::Messages& msg, QWidget* parent = nullptr);

    // Menu commands, also called by the session restore.
    void mnuUnit_Click();
    void mnuMolCalc_Click();
    void mnuKonz_Click(int index);
    void mnuHomePage_Click();
    void mnuVersion_Click();
    /** "Zeige Atomtabelle" of the molar-mass calculator. */
    void zeigeAtomtabelle();

    /** The tool windows while they are loaded, else nullptr. */
    Frmunits* units() const;
    frmCalcMolmasse* molCalc() const;
    frmAtomtabelle* atomTable() const;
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
    /** How the maker's page is opened (tests replace it). */
    void setUrlOeffner(std::function<void(const QUrl&)> oeffner) { oeffner_ = std::move(oeffner); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void menusAnlegen();
    void zeigeUmrechnung();
    void toolbarAnlegen();
    QMdiSubWindow* alsKind(QWidget* tool, const char* name);
    void ProgrammBeenden();

    dosmo::DosmoState& s_;
    plat::Messages& msg_;
    plat::WindowRegistry windows_;
    QMdiArea* mdi_;
    QToolBar* toolbar_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
    QToolButton* picture1_ = nullptr;
    bool beendet_ = false;
    std::function<void()> ende_;
    std::function<void(const QUrl&)> oeffner_;
};
