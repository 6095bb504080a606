#include "labcalc/ui/mdi_dosmo.h"

#include "platform/ui/mdi_frames.h"
#include "labcalc/dosmo_program.h"
#include "labcalc/dosmo_project.h"
#include "labcalc/protocol.h"
#include "labcalc/ui/dosmo_look.h"
#include "labcalc/ui/frm_atomtabelle.h"
#include "labcalc/ui/frm_calc_molmasse.h"
#include "labcalc/ui/frm_dos_options.h"
#include "labcalc/ui/frm_druckblatt.h"
#include "labcalc/ui/frm_gemische.h"
#include "labcalc/ui/frm_units.h"
#include "platform/ui/locale_numbers.h"
#include "platform/ui/screen.h"
#include "platform/ui/user_folders.h"
#include "shared/general.h"

#include <QCloseEvent>
#include <filesystem>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

using namespace dosmo;
using namespace dosmo::ui;

namespace {

constexpr const char* kFrmAtomtabelle = "frmAtomtabelle";

} // namespace

// The icons are a resource of a static library: registered explicitly,
// outside any namespace, as Qt requires.
static void registerDosmoIcons() { Q_INIT_RESOURCE(dosmo_icons); }

MDIDosmo::MDIDosmo(DosmoState& state, plat::Messages& msg, QWidget* parent, const std::string& programmOrdner)
    : QMainWindow(parent), s_(state), msg_(msg),
      programmOrdner_(programmOrdner.empty() ? plat::programFolder() : programmOrdner), qtDialoge_(this),
      mdi_(new QMdiArea(this)) {
    ende_ = [] { QCoreApplication::exit(0); };
    oeffner_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    setWindowTitle("Dosmo - Einheitenumrechnung / Hilfsprogramm für das Chemielabor");
    // Dosmo's own icon, also for every child window (they take their main window's).
    registerDosmoIcons();
    QIcon icon(":/icons/dosmo_64.png");
    icon.addFile(":/icons/dosmo_32.png");
    setWindowIcon(icon);
    mdi_->setBackground(palette().color(QPalette::Button));
    setCentralWidget(mdi_);
    menusAnlegen();
    toolbarAnlegen();
    statusBar();
    // The user may change the height, not the width.
    setFixedWidth(px(8976, this));
    resize(width(), pxY(9800, this));
    move(x(), 0);

    // Start-up.
    dosmoStart(s_, programmOrdner_, plat::systemText(3.0 / 4));
    // An installed, write-protected program folder: the session lives in the
    // user's data folder and the dialogs start in the documents folder.
    const plat::UserFolders orte = plat::decideUserFolders(programmOrdner_);
    s_.SitzungsDatei = (std::filesystem::path(orte.files) / std::filesystem::path(s_.SitzungsDatei).filename()).string();
    s_.ProjektOrdner = dialogOrdner_ = orte.dialogs;
    SchreibProtKopf(s_, heuteText());
    zeigeUmrechnung(); // AktivesWerkzeug stays 0
    s_.NurStartOption = -1;
    LoadProject(s_.SitzungsDatei);
    s_.NurStartOption = 0;
    if (s_.StartOption == 0) LoadProject(s_.SitzungsDatei);
}

void MDIDosmo::menusAnlegen() {
    QMenuBar* mb = menuBar();
    connect(mb->addAction("Einheitenumrechnung"), &QAction::triggered, this, [this] { mnuUnit_Click(); });

    QMenu* misch = mb->addMenu("Mischungen");
    const char* const konz[] = {
        "Vorgabe Stoffmengenanteile => Massenanteile",
        "Vorgabe Massenanteile          => Stoffmengenanteile",
        "Vorgabe Einwaage                =>  Stoffmengen- und Massenanteile",
        "-",
        "Vorgabe Massenanteile und Probevolumen           => Einwaage-Rezeptur",
        "Vorgabe Stoffmengenanteile und Probevolumen   => Einwaage-Rezeptur",
    };
    for (int i = 1; i <= 6; ++i) {
        if (i == 4) {
            misch->addSeparator();
            continue;
        }
        connect(misch->addAction(konz[i - 1]), &QAction::triggered, this, [this, i] { mnuKonz_Click(i); });
    }

    connect(mb->addAction(" Molmasse-Rechner"), &QAction::triggered, this, [this] { mnuMolCalc_Click(); });
    connect(mb->addAction("Optionen"), &QAction::triggered, this, [this] { mnuOptions_Click(); });

    QMenu* info = mb->addMenu("Info");
    connect(info->addAction("go to Homepage / Update"), &QAction::triggered, this, [this] { mnuHomePage_Click(); });
    connect(info->addAction("Copyright / Version"), &QAction::triggered, this, [this] { mnuVersion_Click(); });
}

void MDIDosmo::toolbarAnlegen() {
    toolbar_ = addToolBar("Toolbar1");
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->addSeparator();
    toolbar_->addSeparator();
    QAction* letzte = toolbar_->addAction(style()->standardIcon(QStyle::SP_BrowserReload), "");
    letzte->setToolTip(" letzte Sitzung  laden  ");
    connect(letzte, &QAction::triggered, this, [this] { LoadProject(s_.SitzungsDatei); });
    toolbar_->addSeparator();
    QAction* laden = toolbar_->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton), "");
    laden->setToolTip(" eine gespeicherte Sitzung  laden ");
    connect(laden, &QAction::triggered, this, [this] { SelectForLoadProject(); });
    QAction* speichern = toolbar_->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), "");
    speichern->setToolTip(" aktuelle Sitzung speichern unter... ");
    connect(speichern, &QAction::triggered, this, [this] { SelectForSaveProject(); });

    auto* luecke = new QWidget(toolbar_);
    luecke->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(luecke);

    picture1_ = new QToolButton(toolbar_);
    picture1_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    picture1_->setIconSize(QSize(16, 16));
    picture1_->setAutoRaise(true);
    picture1_->setFixedSize(px(252, this), px(252, this));
    picture1_->setToolTip(" Programm Dosmo beenden ");
    connect(picture1_, &QToolButton::clicked, this, &QWidget::close);
    toolbar_->addWidget(picture1_);

    cmdExit_ = new QPushButton("Dosmo Beenden", toolbar_);
    gruenerKnopf(cmdExit_);
    cmdExit_->setFixedSize(std::max(px(1764, this), cmdExit_->sizeHint().width()),
                           std::max(pxY(340, this), cmdExit_->sizeHint().height()));
    cmdExit_->setToolTip(" Programm Dosmo beenden ");
    connect(cmdExit_, &QPushButton::clicked, this, &QWidget::close);
    toolbar_->addWidget(cmdExit_);
    auto* rand = new QWidget(toolbar_); // the button ends 90 twips left of the right edge
    rand->setFixedWidth(px(90, this));
    toolbar_->addWidget(rand);
}

QMdiSubWindow* MDIDosmo::alsKind(QWidget* tool, std::string_view name) {
    QMdiSubWindow* sw = mdi_->addSubWindow(tool, plat::kFixedChildFrame);
    sw->setAttribute(Qt::WA_DeleteOnClose);
    sw->setWindowTitle(tool->windowTitle());
    sw->installEventFilter(this);  // the main window grows when the tool window does
    windows_.registerForm(name, tool);
    return sw;
}

bool MDIDosmo::eventFilter(QObject* watched, QEvent* e) {
    if ((e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::Show) && watched->isWidgetType()) {
        auto* sw = static_cast<QWidget*>(watched);
        if (sw->isVisible()) ganzZeigen(sw);
    }
    return QMainWindow::eventFilter(watched, e);
}

void MDIDosmo::ganzZeigen(const QWidget* sw) {
    // A tool window taller than the workspace (the recipes with six components,
    // in a font taller than the design's) makes the main window taller, as far
    // as the screen has room; the width stays.
    const int fehlt = sw->geometry().bottom() + 1 - mdi_->viewport()->height();
    if (fehlt <= 0) return;
    int frei = fehlt;
    if (const QScreen* sc = screen()) frei = std::max(0, sc->availableGeometry().bottom() + 1 - frameGeometry().bottom() - 1);
    if (frei > 0) resize(width(), height() + std::min(fehlt, frei));
}

QMdiSubWindow* MDIDosmo::rahmen(QWidget* tool) const {
    return tool ? qobject_cast<QMdiSubWindow*>(tool->parentWidget()) : nullptr;
}

Frmunits* MDIDosmo::units() const { return windows_.formAs<Frmunits>(kFrmUnits); }
frmCalcMolmasse* MDIDosmo::molCalc() const { return windows_.formAs<frmCalcMolmasse>(kFrmCalcMolmasse); }
frmAtomtabelle* MDIDosmo::atomTable() const { return windows_.formAs<frmAtomtabelle>(kFrmAtomtabelle); }
frmGemische* MDIDosmo::gemische() const { return windows_.formAs<frmGemische>(kFrmGemische); }
frmDruckblatt* MDIDosmo::druckblatt() const { return windows_.formAs<frmDruckblatt>(kFrmDruckblatt); }
frmDosOptions* MDIDosmo::options() const { return windows_.formAs<frmDosOptions>(kFrmDosOptions); }

void MDIDosmo::schliesseKind(QWidget* tool) {
    if (!tool) return;
    // Forgotten at once: the frame is deleted only later, and a new window of
    // the same name may be opened before that.
    windows_.unregisterForm(tool);
    if (QMdiSubWindow* sw = rahmen(tool)) sw->close();
    else tool->close();
}

QAction* MDIDosmo::menuAction(const QString& caption) const {
    for (QAction* a : menuBar()->actions()) {
        if (a->text() == caption) return a;
        if (a->menu())
            for (QAction* b : a->menu()->actions())
                if (b->text() == caption) return b;
    }
    return nullptr;
}

void MDIDosmo::mnuUnit_Click() {
    s_.AktivesWerkzeug = WerkzeugUmrechnung;
    zeigeUmrechnung();
}

void MDIDosmo::zeigeUmrechnung() {
    if (Frmunits* u = units()) {
        mdi_->setActiveSubWindow(rahmen(u));
        return;
    }
    auto* u = new Frmunits(s_);
    QMdiSubWindow* sw = alsKind(u, kFrmUnits);
    connect(u, &Frmunits::schliessen, sw, &QWidget::close);
    sw->move(px(20, this), pxY(40, this));
    sw->show();
}

void MDIDosmo::mnuMolCalc_Click() {
    s_.AktivesWerkzeug = WerkzeugMolmasse;
    frmCalcMolmasse* m = molCalc();
    if (!m) {
        m = new frmCalcMolmasse(s_);
        connect(m, &frmCalcMolmasse::zeigeAtomtabelle, this, &MDIDosmo::zeigeAtomtabelle);
        QMdiSubWindow* sw = alsKind(m, kFrmCalcMolmasse);
        connect(m, &frmCalcMolmasse::schliessen, sw, &QWidget::close);
        sw->move(px(400, this), pxY(300, this));
        sw->show();
    }
    mdi_->setActiveSubWindow(rahmen(m));
    m->setFocus();
}

void MDIDosmo::mnuKonz_Click(int index) {
    if (!mischModusWaehlen(s_, index)) return;
    // Always opened afresh, so that its load reads the new mode.
    schliesseKind(gemische());
    auto* g = new frmGemische(s_, msg_);
    QMdiSubWindow* sw = alsKind(g, kFrmGemische);
    connect(g, &frmGemische::schliessen, sw, &QWidget::close);
    connect(g, &frmGemische::zeigeProtokoll, this, &MDIDosmo::zeigeDruckblatt);
    connect(g, &frmGemische::protokollGeaendert, this, [this] {
        if (frmDruckblatt* d = druckblatt()) d->zeigeProtokoll();
    });
    sw->move(px(400, this), 0);
    sw->show();
    g->passeFensterAn();
    mdi_->setActiveSubWindow(sw);
    SchreibModusKopf(s_);
}

void MDIDosmo::zeigeDruckblatt() {
    frmDruckblatt* d = druckblatt();
    if (!d) {
        d = new frmDruckblatt(s_, msg_, *dialoge_, dialogOrdner_, this);
        d->setAttribute(Qt::WA_DeleteOnClose);
        windows_.registerForm(kFrmDruckblatt, d);
    }
    d->show();
    d->raise();
    d->activateWindow();
}

void MDIDosmo::mnuOptions_Click() {
    frmDosOptions* o = options();
    if (!o) {
        o = new frmDosOptions(s_, this);
        o->setAttribute(Qt::WA_DeleteOnClose);
        plat::keepOffMainMenu(o);
        windows_.registerForm(kFrmDosOptions, o);
    }
    o->show();
    o->raise();
    o->activateWindow();
}

void MDIDosmo::LoadProject(const std::string& pfad) {
    const ProjektGelesen r = ladeProjekt(s_, pfad, msg_);
    if (!r.werkzeugGelesen) return;
    const int werkzeug = s_.AktivesWerkzeug;
    schliesseKind(units());
    if (werkzeug == WerkzeugUmrechnung) mnuUnit_Click();
    else if (werkzeug == WerkzeugMolmasse) mnuMolCalc_Click();
    else if (werkzeug > 20) mnuKonz_Click(werkzeug - 20);
}

bool MDIDosmo::projektDialog(bool speichern) {
    plat::FileDialogRequest r;
    r.title = speichern ? "Projekt speichern unter ..." : "Projekt laden";
    r.fileName = s_.ProjektDatei;
    r.initialDir = s_.ProjektOrdner;
    r.defaultExt = ".DS2";
    r.filter = "Dosmo-Projektfile (*.DS2)|*.DS2";
    const auto wahl = speichern ? dialoge_->saveFile(r) : dialoge_->openFile(r);
    if (!wahl) return false;
    s_.ProjektDatei = wahl->path;
    // Both dialogs open in the folder chosen last.
    s_.ProjektOrdner = vel::FolderOf(s_.ProjektDatei);
    return true;
}

void MDIDosmo::SelectForSaveProject() {
    if (!projektDialog(true)) return;
    aktivesWerkzeugPruefen(s_, windows_);
    speichereProjekt(s_, s_.ProjektDatei, heuteText(), msg_);
}

void MDIDosmo::SelectForLoadProject() {
    if (projektDialog(false)) LoadProject(s_.ProjektDatei);
}

void MDIDosmo::mnuHomePage_Click() { oeffner_(QUrl(QString::fromUtf8(kHerstellerAdresse))); }

void MDIDosmo::mnuVersion_Click() { msg_.msgBox(infoText(), plat::Information, "Labor-Programm Dosmo"); }

void MDIDosmo::zeigeAtomtabelle() {
    frmAtomtabelle* a = atomTable();
    if (!a) {
        a = new frmAtomtabelle(s_, this);
        a->setAttribute(Qt::WA_DeleteOnClose);
        windows_.registerForm(kFrmAtomtabelle, a);
        // In front of the main window, not pushed into a corner of the screen.
        QRect r(QPoint(), a->size());
        r.moveCenter(frameGeometry().center());
        if (const QScreen* sc = screen()) {
            const QRect frei = sc->availableGeometry();
            r.moveLeft(std::clamp(r.left(), frei.left(), std::max(frei.left(), frei.right() - r.width())));
            r.moveTop(std::clamp(r.top(), frei.top(), std::max(frei.top(), frei.bottom() - r.height())));
        }
        a->move(r.topLeft());
    }
    a->show();
    a->raise();
    a->activateWindow();
}

void MDIDosmo::closeEvent(QCloseEvent* e) {
    ProgrammBeenden();
    e->accept();
}

void MDIDosmo::ProgrammBeenden() {
    if (beendet_) return;
    beendet_ = true;
    aktivesWerkzeugPruefen(s_, windows_);
    programmBeenden(s_, msg_);
    ende_();
}
