/*
 * Builds the main window and runs its commands: a menu bar, a numbered toolbar and an MDI area in
 * which the child windows stand. Actions and menus are entered into name maps while they are
 * built, and later code enables, triggers or wires them through those names. Child windows are
 * reached by name too: showForm raises a loaded one or makes it with its registered factory, and
 * unloadForm deletes it. The load and chart commands write their state into the shared workspace
 * ctx_.ws and then rebuild the model window, whose controls are restored from there. Exit and the
 * window's close button share mnuExit_Click, and ended_ keeps its questions and file writes from
 * running a second time.
 */
#include "mainwindow/ui/mdi_vel.h"

#include "platform/window_commands.h"
#include "platform/ui/builtin_icons.h"
#include "platform/ui/mdi_frames.h"
#include "mainwindow/main_window.h"
#include "mainwindow/ui/frm_matrix.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "platform/ui/locale_numbers.h"
#include "platform/ui/mdi_menus.h"
#include "platform/ui/screen.h"
#include "platform/ui/user_folders.h"
#include "shared/project_file.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>

#include <exception>

namespace {

constexpr const char* kVersion = "0.1.0";
constexpr const char* kNotPossible = " Ausführung nicht möglich ";

// Sizes in this code are design sizes in twips. The two axes are converted separately, so widths
// and x positions go through px, heights and y positions through py.
int px(double twips) { return plat::twipsToPixelsX(twips); }
int py(double twips) { return plat::twipsToPixelsY(twips); }

// A widget added to the MDI area has its QMdiSubWindow as parent. Null comes back for a null
// widget and for one that stands as a window of its own, and callers use that to choose between
// handling the frame and handling the widget itself.
QMdiSubWindow* subOf(QWidget* w) { return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr; }

} // namespace

// The icons are a resource of a static library: registered explicitly,
// outside any namespace, as Qt requires.
static void registerVeloranIcons() { Q_INIT_RESOURCE(veloran_icons); }

// buildMenus has to run before anything looks up an action by name, because item() gives null for
// a name that has not been added yet.
MDIVEL::MDIVEL(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx), mdi_(new QMdiArea(this)) {
    setObjectName("MDIVEL");
    setWindowTitle("VELORAN     Geschwindigkeit homogener chemischer Reaktionen - Simulation und Versuchsauswertung");
    // VELORAN's own icon, also for every child window (they take their main window's).
    registerVeloranIcons();
    // The ":/icons" paths resolve only once the resource is registered, so this must stay behind
    // registerVeloranIcons().
    setWindowIcon(plat::pngIcon({":/icons/veloran_64.png", ":/icons/veloran_32.png"}));
    mdi_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdi_);
    // A maximised window stays the only one maximised: the window activated
    // beside it (the invisible focus window of "Hauptmenü", a window without
    // a maximise button, one chosen in the Fenster menu) keeps its own size in
    // front, instead of covering the workspace with no button to restore it.
    mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);

    // The menus stand in the window, never in a desktop's global menu bar. Said
    // before the menu bar exists, so that it does not first ask the session
    // bus whether there is a global one (a blocking call, before the first paint).
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    mainMenu_ = menuBar();
    mainMenu_->setObjectName("MainMenu");
    mainMenu_->setNativeMenuBar(false);
    buildMenus();
    wireSimulationCommands();
    buildToolbar();
    // A child with a menu bar of its own (the chart window) shows its menus
    // in place of the main menus while it is active.
    new plat::MdiMenuSwitch(this, mdi_);
    resize(1280, 860);
}

MDIVEL::~MDIVEL() {
    // The children go with the main window: the menu switch must not put the
    // main menus back into a menu bar that is being torn down.
    delete plat::MdiMenuSwitch::of(mdi_);
}

// ---------------------------------------------------------------- menus

QAction* MDIVEL::addItem(QMenu* m, const QString& name, const QString& caption) {
    // A null menu puts the action directly on the menu bar, as for "mnuModel" or "Blutalkohol".
    // The name becomes the key in items_ and has to be unique: a second insert under the same name
    // would replace the first entry, and item() would no longer find that action.
    QAction* a = m ? m->addAction(caption) : mainMenu_->addAction(caption);
    a->setObjectName(name);
    items_.insert(name, a);
    return a;
}

// Enters the menu twice: the QMenu in menus_ and its menuAction in items_. The second entry lets a
// whole submenu be greyed through item(), as setEvalMenus does for "mnuMichMent".
QMenu* MDIVEL::addMenu(QMenu* parentMenu, const QString& name, const QString& caption) {
    QMenu* m = parentMenu ? parentMenu->addMenu(caption) : mainMenu_->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    menus_.insert(name, m);
    items_.insert(name, m->menuAction());
    return m;
}

// The object names are the keys by which the rest of the program finds these actions; the captions
// are only shown. Renaming an item means changing the strings in setEvalMenus, startUp, the enable
// methods and the toolbar handler too, since a wrong name compiles and gives a null action at run
// time.
void MDIVEL::buildMenus() {
    QMenu* daten = addMenu(nullptr, "mnuDaten", "&Daten");
    connect(addItem(daten, "mnuLoadLastSession", "letzte Sitzung laden"), &QAction::triggered, this,
            [this] { mnuLoadLastSession_Click(); });
    connect(addItem(daten, "mnuLoadProject", "existierendes Projektfile laden"), &QAction::triggered, this,
            [this] { mnuLoadProject_Click(); });
    connect(addItem(daten, "mnuSaveProject", "aktuelles Projekt speichern unter..."), &QAction::triggered, this,
            [this] { mnuSaveProject_Click(); });
    connect(addItem(daten, "mnuStatus", "Info Projekt-Status"), &QAction::triggered, this,
            [this] { ShowProjectStatus(ctx_.ws.DatFile); });
    daten->addSeparator();
    connect(addItem(daten, "mnuNeudat", "Editor exper. Daten   NEU (Eingabe / Laden)"), &QAction::triggered, this,
            [this] { mnuNeudat_Click(); });
    connect(addItem(daten, "mnuEditDat", "Editor exper. Daten   Sichten / Editieren / Speichern"), &QAction::triggered,
            this, [this] { mnuEditDat_Click(); });
    // Stays grey until a project or its data have been loaded; enableDataControls and the project
    // branch of startUp switch it on.
    item("mnuEditDat")->setEnabled(false);
    daten->addSeparator();
    connect(addItem(daten, "mnuEditXY", "XY-Editor   (XY-Daten eingeben | laden)"), &QAction::triggered, this,
            [this] { mnuEditXY_Click(); });
    daten->addSeparator();
    // mnuExit_Click asks, saves and sets ended_. The close() after it therefore passes closeEvent
    // at once, without a second round of questions; a refused exit leaves the window open.
    connect(addItem(daten, "mnuExit", "Exit"), &QAction::triggered, this, [this] {
        if (mnuExit_Click()) close();
    });

    connect(addItem(nullptr, "mnuModel", "kinetisches &Modell"), &QAction::triggered, this, [this] { mnuModel_Click(); });

    // Evaluation: the evaluation and fitting installers wire these commands.
    QMenu* ausw = addMenu(nullptr, "mnuAuswertung", "&Versuchsauswertung / Fitting");
    QMenu* ct = addMenu(ausw, "mnuExpctAuswertung", "c-t-Daten              (isotherm)");
    addItem(ct, "mnuctFitting", "k-Fitting  entspr. gewähltem Modell              (nichtlineares Fitting  Marquardt / Nash)");
    addItem(ct, "mnuROFitting", "Reaktionsordnung UND k-Fitting für A => P   (nichtlineares Fitting Marquardt / Nash)");
    // The straight-line c-t items live in the c-t submenu: opening it ends a
    // conductivity evaluation, which the first-order item would otherwise repeat.
    ct->addSeparator();
    addItem(ct, "mnuctAusw(1)", "klassisches k-Fitting an Geradengleichung für  1. Ord.  A => P");
    addItem(ct, "mnuctAusw(2)", "klassisches k-Fitting an Geradengleichung für  2. Ord.  2 A => P");
    addItem(ct, "mnuctAusw(3)", "klassisches k-Fitting an Geradengleichung für  2. Ord.  A + B => P ");
    // Holds index 4 of the mnuctAusw row without showing anything. setEvalMenus runs only over 1
    // to 3, so it does not enable this item.
    QAction* ct4 = addItem(ct, "mnuctAusw(4)", "");
    ct4->setVisible(false);
    ct4->setEnabled(false);
    QMenu* ctT = addMenu(ausw, "mnuExpctT", "c-t-T-Daten          (nicht-isotherm) ");
    addItem(ctT, "mnuNonIsothermFitting(1)", "Fitting 1. Ordnung    A => P, an  c(A)-t-T-Daten");
    addItem(ctT, "mnuNonIsothermFitting(2)", "Fitting 2. Ordnung  2A => P, an  c(A)-t-T-Daten");
    QMenu* lambda = addMenu(ausw, "mnuSubLambdatGrafisch", "lambda-t-Daten  (isotherm)");
    addItem(lambda, "mnuLambdaAusw(1)", "... für 1. Ordnung  A => P");
    addItem(lambda, "mnuLambdaAusw(2)", "... für 2. Ordnung  2 A => P");
    addItem(lambda, "mnuLambdaAusw(3)", "... für 2. Ordnung  A + B => P ");
    QMenu* kT = addMenu(ausw, "mnuExpkTAuswertung", "k-T-Daten (Geradenausgleich ln(k) vs. 1/T)");
    addItem(kT, "mnukT(1)", "nach ARRHENIUS-Gleichung");
    addItem(kT, "mnukT(2)", "nach EYRING-Gleichung");
    QMenu* mm = addMenu(ausw, "mnuMichMent", "r(P)-c(S)-Daten (Michaelis-Menten-Auswertung)");
    addItem(mm, "mnuSubMichMent(0)", "Auswertung nach Lineweaver/Burk");
    addItem(mm, "mnuSubMichMent(1)", "Auswertung nach Hanes/Woolf");
    addItem(mm, "mnuSubMichMent(2)", "Auswertung nach Eadie/Hofstee");
    ausw->addSeparator();
    QMenu* tan = addMenu(ausw, "mnuCalcTangente", "Reaktionsgeschw. aus c-t-Messpunkten (Spline-Einzelpunkt-Berechnung)");
    // The item numbers start at 1, the array at 0: i = 4 reads sp[3] and gives "mnuSubTangente(4)"
    // with the caption "aus Messpunkten c(P) - t".
    const char* sp[] = {"A", "B", "C", "P", "Q"};
    for (int i = 1; i <= 5; ++i)
        addItem(tan, QString("mnuSubTangente(%1)").arg(i), QString("aus Messpunkten c(%1) - t").arg(sp[i - 1]));

    QMenu* graph = addMenu(nullptr, "mnuGraph", "Dia&gramme c-t  |  r-t");
    connect(addItem(graph, "mnuctGraph", "Konzentrations-Zeit-Funktionen"), &QAction::triggered, this,
            [this] { mnuctGraph_Click(); });
    connect(addItem(graph, "mnuvtGraph", "Geschwindigkeits-Zeit-Funktionen"), &QAction::triggered, this,
            [this] { mnuvtGraph_Click(); });
    QMenu* reakt = addMenu(nullptr, "mnuReaktor", "&Reaktoren");
    addItem(reakt, "mnuBatchR", "Batch-Reaktor");
    addItem(reakt, "mnuRohrR", "Rohrreaktor");
    addItem(reakt, "mnuKontRK", "kontinuierlicher Rührkessel");
    addItem(reakt, "mnuKaskade", "Rührkessel-Kaskade");
    QMenu* vz = addMenu(nullptr, "mnuVerweilzeit", "Verweil&zeit");
    addItem(vz, "mnuVerweilzeitVisual", "Verweilzeit-Versuch, Visualisierung");
    addItem(vz, "mnuVerweilzeitVerteilung", "Verweilzeit-Streuung idealer Reaktoren");
    QMenu* mc = addMenu(nullptr, "mnuMonteCarlo", "\"Monte-&Carlo\"-Simulation");
    addItem(mc, "mnuSubMonteCarlo(0)", "Reaktion 1. Ordnung A => P");
    addItem(mc, "mnuSubMonteCarlo(1)", "Dynamisches Reaktionsgleichgewicht A <=> P");
    QMenu* tools = addMenu(nullptr, "mnuOptionenTools", "&Optionen");
    addItem(tools, "mnuToolArrhenius", "ARRHENIUS-Rechner");
    addItem(tools, "mnuToolEyring", "EYRING-Rechner");
    addItem(tools, "mnuOption", "Optionen");
    // Only the menu's entry in the bar is hidden. Its actions stay enabled and can still be
    // triggered, which toolbar buttons 23 and 25 rely on for the two calculators.
    tools->menuAction()->setVisible(false);
    addItem(nullptr, "Blutalkohol", "Spezial: &Blutalkohol-Abbau");
    connect(addItem(nullptr, "mnuDosmo", "&Einheiten umrechnen"), &QAction::triggered, this, [this] { mnuDosmo_Click(); });

    QMenu* fenster = addMenu(nullptr, "mnuFenster", "&Fenster");
    // The list is built afresh each time the menu opens, and clear() deletes the actions the menu
    // owns from the last time. The lambdas may therefore hold plain pointers to subwindows: an
    // entry for a window closed in the meantime is gone before the menu is shown again.
    connect(fenster, &QMenu::aboutToShow, this, [this, fenster] {
        fenster->clear();
        for (QMdiSubWindow* sub : mdi_->subWindowList()) {
            // The phantom is a zero-sized helper window made in startUp, with nothing in it for
            // the user to choose.
            if (sub->widget() == phantom_) continue;
            QAction* a = fenster->addAction(sub->windowTitle().trimmed());
            a->setCheckable(true);
            a->setChecked(sub == mdi_->activeSubWindow());
            connect(a, &QAction::triggered, this, [this, sub] { mdi_->setActiveSubWindow(sub); });
        }
    });

    QMenu* help = addMenu(nullptr, "mnuHelp", "&Info/Hilfe...");
    connect(addItem(help, "mnuAboutVel", "über dieses Programm"), &QAction::triggered, this, [this] { ctx_.help.showTopic(10260); });
    help->addSeparator();
    connect(addItem(help, "mnuIndex", "Hilfe zur Hilfe; Hilfe-Index"), &QAction::triggered, this, [this] { ctx_.help.showTopic(10270); });
    connect(addItem(help, "mnuHilfeHinweis", "Hinweis zur HTML-Hilfe"), &QAction::triggered, this, [this] { mnuHilfeHinweis_Click(); });
    connect(addItem(help, "mnuTip", "Tipps und Tricks zeigen"), &QAction::triggered, this, [this] { ctx_.help.showTopic(11124); });
    help->addSeparator();
    connect(addItem(help, "mnuProjektInfo", "Projekt-Info"), &QAction::triggered, this, [this] { ShowProjectStatus(ctx_.ws.DatFile); });
    help->addSeparator();
    connect(addItem(help, "mnuInfo", "Version"), &QAction::triggered, this, [this] { mnuInfo_Click(); });

    // Context menus of the two editor grids: not in the menu bar.
    for (int which = 1; which <= 2; ++which) {
        const QString n = QString::number(which);
        // The window is the parent and so owns both menus, though they hang in no menu bar. The
        // number at the end keeps the names of the two sets apart: "mnuCopy1" belongs to
        // frmDatedit, "mnuCopy2" to frmXYEdit.
        auto* m = new QMenu(which == 1 ? "Popup-menue exp-daten-grid" : "PopUpMenue XY-editor", this);
        m->setObjectName("mnuEdit" + n);
        menus_.insert(m->objectName(), m);
        const char* form = which == 1 ? "frmDatedit" : "frmXYEdit";
        connect(addItem(m, "mnuCopy" + n, "Kopieren"), &QAction::triggered, this,
                [this, form] { onEditor(form, &plat::EditorGridCommands::copyMarkedCells); });
        connect(addItem(m, "mnuPaste" + n, "Einfügen"), &QAction::triggered, this,
                [this, form] { onEditor(form, &plat::EditorGridCommands::pasteClipboard); });
        QMenu* erase = m->addMenu("Löschen");
        // This submenu is not made through addMenu, so it is entered into both maps by hand.
        // prepareEditMenu needs the items_ entry to grey the whole submenu.
        erase->setObjectName("mnuErase" + n);
        menus_.insert(erase->objectName(), erase);
        items_.insert(erase->objectName(), erase->menuAction());
        connect(addItem(erase, "mnuSubDelNull" + n, "markierte Zelle(n) => 0"), &QAction::triggered, this,
                [this, form] { onEditor(form, &plat::EditorGridCommands::zeroMarkedCells); });
        connect(addItem(erase, "mnuSubDelLine" + n, "markierte Zeile(n) entfernen"), &QAction::triggered, this,
                [this, form] { onEditor(form, &plat::EditorGridCommands::removeMarkedRows); });
        // Clipboard and point counts change between two openings, so the enabled states are worked
        // out anew just before the menu appears.
        connect(m, &QMenu::aboutToShow, this, [this, which] { prepareEditMenu(which); });
    }
}

void MDIVEL::buildToolbar() {
    toolbar_ = addToolBar("Toolbar1");
    toolbar_->setObjectName("Toolbar1");
    toolbar_->setMovable(false);
    toolbar_->setMinimumHeight(py(528));
    // n is the button's place in the numbering and the number handed to Toolbar1_ButtonClick.
    // SP_CustomBase marks a button that shows its text instead of an icon.
    struct Button { int n; QStyle::StandardPixmap icon; const char* text; const char* tip; };
    const Button buttons[] = {
        {2, QStyle::SP_FileIcon, "", ""},
        {4, QStyle::SP_BrowserReload, "", " letzte Sitzung laden "},
        {6, QStyle::SP_DialogOpenButton, "", " existierendes Projekt laden "},
        {8, QStyle::SP_DialogSaveButton, "", " aktuelles Projekt speichern "},
        {14, QStyle::SP_FileDialogNewFolder, "", " exper. Daten NEU  laden/eingeben "},
        {16, QStyle::SP_FileDialogDetailedView, "", " exper. Daten editieren "},
        {23, QStyle::SP_CustomBase, "Ar", " ARRHENIUS-Rechner "},
        {25, QStyle::SP_CustomBase, "Ey", " EYRING-Rechner "},
        {29, QStyle::SP_CustomBase, "XY", "  X-Y-Editor "},
        {36, QStyle::SP_FileDialogInfoView, "", " Projekt-Info  "},
    };
    // the images, read ahead on the start's thread, at the size the toolbar draws them
    const QSize shownAt = toolbar_->iconSize() * toolbar_->devicePixelRatio();
    // b walks through buttons[] in step with n and moves on only at a match, so the table must
    // stay sorted by n; an entry out of order would block itself and those after it. The button
    // test comes before the separator test: n = 6 is a button although 6 % 6 == 0, n = 12 becomes
    // a separator, and n = 3 a hidden placeholder.
    std::size_t b = 0;
    for (int n = 1; n <= 36; ++n) {
        if (b < std::size(buttons) && buttons[b].n == n) {
            const Button& bt = buttons[b++];
            QAction* a = bt.icon == QStyle::SP_CustomBase ? toolbar_->addAction(bt.text)
                                                          : toolbar_->addAction(plat::builtInIcon(bt.icon, *style(), shownAt), bt.text);
            a->setToolTip(bt.tip);
            connect(a, &QAction::triggered, this, [this, n] { Toolbar1_ButtonClick(n); });
            tool_[static_cast<std::size_t>(n)] = a;
        } else {
            // separators and buttons without a command count in the numbering;
            // the hidden ones stand outside the toolbar, which has no room for them
            QAction* slot = nullptr;
            if (n % 6 == 0) {
                slot = toolbar_->addSeparator();
            } else {
                // The placeholder belongs to the window and is not added to the toolbar. It fills
                // the slot, so toolButton(n) gives an action for each number from 1 to 36.
                slot = new QAction(this);
                slot->setSeparator(true);
                slot->setVisible(false);
            }
            tool_[static_cast<std::size_t>(n)] = slot;
        }
    }
    // Saving and editing have nothing to work on yet; enableProjectControls and enableDataControls
    // switch these two on.
    tool_[8]->setEnabled(false);
    tool_[16]->setEnabled(false);

    // The two help buttons at the toolbar's right end, 2500 twips apart.
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(spacer);
    const QString tip = " Einführung in das Programm VELORAN anhand von Beispielen ";
    auto makeButton = [&](const char* name, const char* caption) {
        auto* p = new QPushButton(caption);
        p->setObjectName(name);
        p->setToolTip(tip);
        // the design width, wider where the system's font needs it for the caption
        p->setFixedSize(std::max(px(2172), plat::captionWidth(p)), py(400));
        p->setStyleSheet("QPushButton { background-color: #FFFFC0; }");
        return p;
    };
    cmdUebungen_ = makeButton("cmdUebungen", "Übungen");
    cmdUebungen_->setDefault(true);
    cmdErstnutzer_ = makeButton("cmdErstnutzer", "Was tun?  Erste Schritte");
    toolbar_->addWidget(cmdUebungen_);
    auto* gap = new QWidget;
    // The gap is the distance between the buttons' left edges less the design width: 2500 - 2172 =
    // 328 twips. When the first button is widened for its caption, the gap stays and the second
    // button moves to the right.
    gap->setFixedWidth(px(2500 - 2172));
    toolbar_->addWidget(gap);
    toolbar_->addWidget(cmdErstnutzer_);
    auto* margin = new QWidget;
    margin->setFixedWidth(px(90));
    toolbar_->addWidget(margin);
    connect(cmdUebungen_, &QPushButton::clicked, this, [this] { ctx_.help.showTopic(11225); });
    connect(cmdErstnutzer_, &QPushButton::clicked, this, [this] { ctx_.help.showTopic(11223); });
}

// Gives null for an unknown name. The callers in this class use the result without a test, so the
// names they pass must be among those entered by buildMenus.
QAction* MDIVEL::item(const QString& name) const { return items_.value(name, nullptr); }
QMenu* MDIVEL::menu(const QString& name) const { return menus_.value(name, nullptr); }
// The button number is the index itself, so slot 0 is unused; numbers outside 1 to 36 give null
// instead of reading past the array.
QAction* MDIVEL::toolButton(int n) const { return n >= 1 && n <= 36 ? tool_[static_cast<std::size_t>(n)] : nullptr; }

void MDIVEL::setEvalMenus(const vel::EvalMenus& m) {
    // The flag arrays are read from index 1, like the item names; element 0 is ignored.
    for (int i = 1; i <= 3; ++i) {
        item(QString("mnuctAusw(%1)").arg(i))->setEnabled(m.ctAusw[static_cast<std::size_t>(i)]);
        item(QString("mnuLambdaAusw(%1)").arg(i))->setEnabled(m.lambdaAusw[static_cast<std::size_t>(i)]);
    }
    for (int i = 1; i <= 2; ++i)
        item(QString("mnuNonIsothermFitting(%1)").arg(i))->setEnabled(m.nonIsotherm[static_cast<std::size_t>(i)]);
    if (m.michMent) item("mnuMichMent")->setEnabled(true); // nothing disables it again
}

// ---------------------------------------------------------------- menu bar swap

bool MDIVEL::showingChildMenu() const {
    // There is no switch before the constructor has made it or after the destructor has deleted
    // it; the answer is then false.
    auto* sw = plat::MdiMenuSwitch::of(mdi_);
    return sw && sw->showingChildMenu();
}

// ---------------------------------------------------------------- windows

void MDIVEL::registerWindowFactory(const std::string& name, std::function<QWidget*()> make) {
    // Registering a name again replaces its factory. A window that already exists is not affected,
    // since showForm calls the factory only when the registry has no form of that name.
    factories_[name] = std::move(make);
}

// Gives the window, or null when no factory is registered or the factory made nothing, so callers
// must test the result. A loaded window is raised as it stands, with its old contents; a caller
// that needs a fresh one has to call unloadForm first.
QWidget* MDIVEL::showForm(const std::string& name) {
    QWidget* w = ctx_.registry.form(name);
    if (!w) {
        auto it = factories_.find(name);
        if (it == factories_.end()) return nullptr; // the program registers every window at start
        w = it->second();
        if (!w) return nullptr;
        // Only a widget that is a window and has a parent as well, such as a dialog made over the
        // main window, stays outside the MDI area. A new widget without a parent also counts as a
        // window for Qt, which is why the parent is tested too.
        if (!w->isWindow() || !w->parentWidget()) mdi_->addSubWindow(w, plat::childFrameOf(w));
    }
    if (QMdiSubWindow* sub = subOf(w)) {
        sub->show();
        mdi_->setActiveSubWindow(sub);
    } else {
        w->show();
        w->raise();
    }
    return w;
}

// The window leaves the registry first, so that a lookup by name during its closing no longer
// finds it. close() gives its closeEvent a chance to run, but the delete follows whatever that
// event decides. The object is gone on return, so a window must not be unloaded this way from its
// own signal handler; the matrix viewer takes another route for that reason. An unknown name does
// nothing.
void MDIVEL::unloadForm(const std::string& name) {
    QWidget* w = ctx_.registry.form(name);
    if (!w) return;
    ctx_.registry.unregisterForm(w);
    if (QMdiSubWindow* sub = subOf(w)) {
        sub->close();
        delete sub;
    } else {
        w->close();
        delete w;
    }
}

frmVelModel* MDIVEL::modelWindow() const { return ctx_.registry.formAs<frmVelModel>(frmVelModel::kName); }

QWidget* MDIVEL::modelForm() const { return modelWindow(); }

// An open model window is only brought to the front: its controls are not read again and keepChart
// has no effect. Use reloadModelWindow when the workspace has changed.
frmVelModel* MDIVEL::showModelWindow(bool keepChart) {
    if (frmVelModel* m = modelWindow()) {
        if (QMdiSubWindow* sub = subOf(m)) {
            sub->show();
            mdi_->setActiveSubWindow(sub);
        }
        return m;
    }
    auto* m = new frmVelModel(ctx_, *this);
    QMdiSubWindow* sub = mdi_->addSubWindow(m, plat::kFixedChildFrame);
    const auto& ws = ctx_.ws;
    // at least the design width; wider where the system's fonts need it
    const int width = std::max(px(6504), m->sizeHint().width() + 16);
    // Example for the limit below, in pixels: with a viewport of 1200, a width of 500 and left =
    // 900 the right edge would be at 1400, so left becomes 700. If the viewport is narrower than
    // the window, left stays as stored; the move then only keeps it from going below 0.
    int left = px(ws.VelModelLeft);
    // keep it inside the workspace when the main window is smaller than the screen
    if (mdi_->viewport()->width() > width && left + width > mdi_->viewport()->width())
        left = mdi_->viewport()->width() - width;
    sub->resize(width, std::max(m->sizeHint().height() + 30, py(9132)));
    sub->move(std::max(0, left), py(ws.VelModelTop));
    sub->show();
    // The flag has to be set before Form_Load, which applies the model, and taken back right after
    // it. Left on, it would also change what a later choice made by the user does to the chart.
    m->keepChartOnLoad = keepChart;
    m->Form_Load();
    m->keepChartOnLoad = false;
    plat::growToHoldControls(sub);  // the load sets the fonts of the options
    return m;
}

// Deletes the window and builds it again, because the controls are filled from the workspace only
// in Form_Load. Pointers to the former model window are invalid afterwards.
frmVelModel* MDIVEL::reloadModelWindow(bool keepChart) {
    unloadForm(frmVelModel::kName);
    return showModelWindow(keepChart);
}

void MDIVEL::showMatrixViewer() {
    unloadForm(frmmatrix::kName);
    auto* v = new frmmatrix(ctx_);
    QMdiSubWindow* sub = mdi_->addSubWindow(v, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                   Qt::WindowCloseButtonHint);
    connect(v, &frmmatrix::closeRequested, this, [this, v] {
        // the viewer's own button: forget it now, let it go after the click
        ctx_.registry.unregisterForm(v);
        if (QMdiSubWindow* s = subOf(v)) s->close();
    });
    const int w = std::max(px(3720), v->sizeHint().width() + 16), h = std::max(py(4260), v->sizeHint().height() + 30);
    // Left and width are turned into twips because MatrixViewerLeft calculates in twips and its
    // result goes through px again. The top goes straight into setGeometry and stays in pixels.
    // Without a model window left and width count as 0 and the top is py(600).
    int modelLeft = 0, modelTop = 0, modelWidth = 0;
    if (QMdiSubWindow* ms = subOf(modelWindow())) {
        modelLeft = plat::pixelsToTwipsX(ms->x());
        modelTop = ms->y();
        modelWidth = plat::pixelsToTwipsX(ms->width());
    }
    sub->setGeometry(px(vel::MatrixViewerLeft(modelLeft, modelWidth, plat::pixelsToTwipsX(w))), modelWindow() ? modelTop : py(600), w, h);
    sub->show();
}

// The editor's method is looked up by its name at run time, so it must stay a slot or an invokable
// method called exactly TimeCallFromVelModel with one int. A renamed method would still compile
// and simply not be reached.
void MDIVEL::timeUnitChanged(int index) {
    // The open data editor shows the converted times and the same unit. The
    // concentration-time chart is drawn again in the new unit when it is open
    // beside its window.
    if (QWidget* editor = ctx_.registry.form("frmDatedit"))
        QMetaObject::invokeMethod(editor, "TimeCallFromVelModel", Q_ARG(int, index));
    if (ctx_.registry.IsFormLoaded("frmVGraph2D"))
        if (auto* ct = dynamic_cast<plat::DiagramWindow*>(ctx_.registry.form(plat::frmPrepareTimeDiagram))) ct->drawDiagram();
}

// ---------------------------------------------------------------- simulation windows

namespace {

// The window is addressed through the FormControls interface, so its class need not be known here;
// a widget without that interface is left as it is.
void setMitPunkten(QWidget* ct, bool enabled) {
    if (auto* f = dynamic_cast<plat::FormControls*>(ct)) f->setEnabled("chkMitPunkten", plat::kNoIndex, enabled);
}

} // namespace

void MDIVEL::mnuctGraph_Click() {
    auto& ws = ctx_.ws;
    for (const char* name : {"frmBlutalkohol", "frmBatch", "frmRKconti", "frmRohrreaktor", "frmKaskade", "frmVerweilzeit",
                             "frmVFitting"})
        unloadForm(name);
    // The modes are set before showForm, so a window made there already finds the new values in
    // the workspace.
    ws.RohrAktiv = ws.KaskadeAktiv = ws.RKcontiAktiv = ws.RateModus = 0;
    ws.AuswModus = 0;
    unloadForm(plat::frmPrepareTimeDiagram.data());
    QWidget* ct = showForm(plat::frmPrepareTimeDiagram.data());
    if (!ct) return;
    setMitPunkten(ct, true);
    // the concentration-time chart stays open beside the fresh window
    reloadModelWindow(true);
    // Rebuilding the model window activates it. The diagram's own window is therefore brought to
    // the front afterwards, unless it is hidden.
    if (QMdiSubWindow* sub = subOf(ct); sub && sub->isVisible()) mdi_->setActiveSubWindow(sub);
}

// Differs from mnuctGraph_Click in three ways: the chart window is closed at the start, an open
// frmPrepareTimeDiagram is kept and only shown again, and the model window is rebuilt without the
// request to keep the chart.
void MDIVEL::mnuvtGraph_Click() {
    auto& ws = ctx_.ws;
    for (const char* name : {"frmVGraph2D", "frmBlutalkohol", "frmBatch", "frmRKconti", "frmRohrreaktor", "frmKaskade",
                             "frmVFitting"})
        unloadForm(name);
    ws.RohrAktiv = ws.KaskadeAktiv = ws.RKcontiAktiv = 0;
    ws.AuswModus = 0;
    ws.RateModus = vel::kTrue;
    QWidget* ct = showForm(plat::frmPrepareTimeDiagram.data());
    if (!ct) return;
    setMitPunkten(ct, false);
    reloadModelWindow();
    if (QMdiSubWindow* sub = subOf(ct); sub && sub->isVisible()) mdi_->setActiveSubWindow(sub);
}

// ---------------------------------------------------------------- start-up

void MDIVEL::startUp(const std::string& programFolder, const std::vector<std::string>& args) {
    // The workspace gets its folders, unit and default rate constants before showModelWindow,
    // because Form_Load restores the controls from it. A project named on the command line comes
    // last and then replaces these defaults.
    auto& ws = ctx_.ws;
    ws.DezimalKomma = vel::toFlag(plat::systemDecimalSeparator() == ',');
    ws.StandardFarben = vel::kTrue;
    ws.setScreenPlaces(plat::screenWidthTwips(), plat::screenHeightTwips());
    // Decided once: a program folder that is not writable keeps the session
    // and the protocol in the user's data folder.
    const plat::UserFolders places = plat::decideUserFolders(programFolder);
    ws.setProgramFolder(programFolder, places.files, places.dialogs);
    tool_[8]->setEnabled(false);
    tool_[16]->setEnabled(false);
    ws.LastSessionGeladen = 0;
    ws.EnzymRS = vel::kTrue;
    ws.ZeitEinheit = "s";
    ws.ZeitIndexAlt = 1;
    item("mnuEditDat")->setEnabled(false);
    ws.ProtFileName = vel::SetAutoProtName(places.files);
    if (!places.programFolderWritable) ws.ProtFileName = places.files + "/" + ws.ProtFileName;
    vel::GoToProgramFolder(programFolder);
    ctx_.services.SetDefaultRateConstants();

    showModelWindow();
    phantom_ = new QWidget;
    phantom_->setObjectName("frmPhantomV");
    phantom_->setWindowTitle("Hauptfenster");
    QMdiSubWindow* ps = mdi_->addSubWindow(phantom_, Qt::SubWindow | Qt::FramelessWindowHint);
    ps->setGeometry(0, 0, 0, 0);
    ps->show();
    ctx_.registry.registerForm("frmPhantomV", phantom_);
    // Showing the phantom can take the activation away from the model window, so it is handed back
    // here.
    if (QMdiSubWindow* ms = subOf(modelWindow())) mdi_->setActiveSubWindow(ms);

    ws.ProjFile = vel::ProjFileFromArgs(args);
    if (!ws.ProjFile.empty()) {
        std::string dataFile;
        int16_t ok = 0;
        ctx_.services.ReadProjectFile(ws.ProjFile, dataFile, ok);
        // Runs before ok is tested, so that the controls match the workspace even when the project
        // was read only in part.
        reloadModelWindow();
        if (ok != 0) {
            if (!dataFile.empty()) {
                vel::GoToProgramFolder(ws.ProgramFolder);
                const std::string path = dataPathOf(ws.ProjFile, dataFile);
                int16_t loaded = 0;
                ctx_.services.LoadExpFile(path, false, loaded);
                if (loaded != 0) {
                    ctx_.services.AnalyseExpData();
                    ws.DatFile = path;
                    ctx_.services.SetC0FromExpData();
                    tool_[16]->setEnabled(ws.AnzMesspunkte > 0);
                }
            }
            // The menu item is enabled even when the project brought no points, as
            // mnuEditDat_Click opens nothing at a count of 0. The toolbar button follows the count
            // itself.
            item("mnuEditDat")->setEnabled(true);
            enableProjectControls();
            vel::GoToProgramFolder(ws.ProgramFolder);
            ShowProjectStatus(ws.DatFile);
        }
    }
    ws.FarbeKopf = vel::rgb(255, 255, 255);
}

// ---------------------------------------------------------------- project and data

void MDIVEL::enableProjectControls() {
    // The commands for new data and for saving can each be reached by a menu item and by a toolbar
    // button. Both must be switched together, or one way would stay grey: 14 goes with mnuNeudat,
    // 8 with mnuSaveProject.
    item("mnuNeudat")->setEnabled(true);
    tool_[14]->setEnabled(true);
    item("mnuSaveProject")->setEnabled(true);
    tool_[8]->setEnabled(true);
}

void MDIVEL::enableDataControls() {
    item("mnuEditDat")->setEnabled(true);
    tool_[16]->setEnabled(true);
}

bool MDIVEL::askBeforeReplacingData() {
    // Loading replaces the measured data: changed data are offered for saving
    // first, and Cancel keeps them.
    const auto& ws = ctx_.ws;
    // True means that loading may go on. Without changes, or with no points to lose, the user is
    // not asked at all.
    if (ws.ExpGeaendert == 0 || ws.AnzMesspunkte <= 0) return true;
    int16_t cancel = 0;
    ctx_.services.AskSaveChangedData(cancel);
    return cancel == 0;
}

std::string MDIVEL::dataPathOf(const std::string& projectPath, const std::string& dataName) const {
    // The project names its data file without folder: it lies beside the
    // project, else in the program folder; never wherever the current folder is.
    return vel::ProjectDataFilePath(projectPath, dataName, ctx_.ws.ProgramFolder);
}

// Expects that the caller has already asked about changed data. The new points must be in the
// workspace before AnalyseExpData and SetC0FromExpData work on them, and an open fit is told last,
// when the values are complete. After a failed load DatFile is empty, so the status that follows
// names no data file.
void MDIVEL::loadProjectData(const std::string& projectPath, const std::string& dataName, bool lastSession) {
    auto& ws = ctx_.ws;
    const std::string dataFile = dataPathOf(projectPath, dataName);
    ws.DatAnfuegen = 0;
    vel::GoToProgramFolder(ws.ProgramFolder);
    int16_t loaded = 0;
    ctx_.services.LoadExpFile(dataFile, false, loaded);
    if (loaded == 0) {
        // a failed load is not reported as a loaded file
        ws.DatFile.clear();
        return;
    }
    ws.DatFile = dataFile;
    enableDataControls();
    ctx_.services.AnalyseExpData();
    ws.LastSessionGeladen = lastSession ? vel::kTrue : vel::toFlag(vel::SameFileName(dataFile, ws.LastSessionFile));
    ctx_.services.SetC0FromExpData();
    // a fit left open (the menu's load keeps it) takes the new points up
    if (auto* v = dynamic_cast<plat::MeasuredDataView*>(ctx_.registry.form(plat::frmVFitting))) v->measuredDataChanged();
}

// The question about changed data comes before the project is read, so Cancel leaves the model and
// the data as they were. A failed read ends the command before a control is enabled or the model
// window rebuilt. Exceptions end here in a message box and do not leave the handler.
void MDIVEL::mnuLoadLastSession_Click() {
    auto& ws = ctx_.ws;
    try {
        unloadForm("frmBlutalkohol");
        if (!askBeforeReplacingData()) return;
        std::string dataFile;
        int16_t ok = 0;
        ctx_.services.ReadProjectFile(ws.LastSessionFile, dataFile, ok);
        if (ok == 0) return;
        enableProjectControls();
        if (!dataFile.empty()) loadProjectData(ws.LastSessionFile, dataFile, true);
        reloadModelWindow();
        ShowProjectStatus(ws.DatFile);
    } catch (const std::exception& e) {
        ctx_.msgs.msgBox(std::string("Message from Sub mnuLoadLastSession\r\n") + e.what(), plat::Critical, kNotPossible);
    }
}

// The toolbar's load first closes the diagram, chart and fit windows. The menu's load leaves them
// open, which is why loadProjectData has to tell an open fit about the new points.
void MDIVEL::mnuLoadProject_Click(bool fromToolbar) {
    auto& ws = ctx_.ws;
    if (fromToolbar) {
        unloadForm(plat::frmPrepareTimeDiagram.data());
        unloadForm("frmVGraph2D");
        unloadForm(plat::frmVFitting.data());
    }
    unloadForm("frmBlutalkohol");
    if (!askBeforeReplacingData()) return;
    std::string dataFile;
    int16_t ok = 0, cancelled = 0;
    ctx_.services.LoadProjectDialog(ws.ProjFile, dataFile, ok, cancelled);
    if (cancelled != 0 || ok == 0) return;
    enableProjectControls();
    if (!dataFile.empty()) loadProjectData(ws.ProjFile, dataFile, false);
    reloadModelWindow();
    ShowProjectStatus(ws.DatFile);
}

void MDIVEL::mnuSaveProject_Click() {
    unloadForm("frmBlutalkohol");
    std::string chosen;
    // the saved file is the current project from now on, so the status names it
    if (ctx_.services.SaveProjectDialog(chosen) && !chosen.empty()) ctx_.ws.ProjFile = chosen;
}

// Callers pass ws.DatFile itself, and path is a reference to it, so nothing called from here may
// change that string before the text is built. An empty path skips the file and passes no head to
// ProjectStatusText; a file that cannot be read ends the method without a status box.
void MDIVEL::ShowProjectStatus(const std::string& path) {
    auto& ws = ctx_.ws;
    vel::GoToProgramFolder(ws.ProgramFolder);
    vel::DataFileHead head;
    if (!path.empty()) {
        int16_t ok = 0;
        ctx_.services.ViewExpFile(path, head.comment, head.unit, head.count, ok);
        if (ok == 0) return; // the reader has reported it
        ws.DatKommentar = head.comment;
        const QFileInfo fi(QString::fromStdString(path));
        head.fileDate = QLocale::system().toString(fi.lastModified(), QLocale::ShortFormat).toStdString();
    }
    ctx_.msgs.msgBox(vel::ProjectStatusText(ws, path, path.empty() ? nullptr : &head), plat::Information, "Projektstatus");
}

void MDIVEL::mnuNeudat_Click() {
    auto& ws = ctx_.ws;
    unloadForm("frmBlutalkohol");
    // The data go only when the empty editor can open to receive new ones.
    if (!ctx_.registry.IsFormLoaded("frmDatedit") && factories_.count("frmDatedit") == 0) return;
    if (ws.AnzMesspunkte > 0 &&
        ctx_.msgs.msgBox("Es wird Daten-Neueingabe erwartet;\r\nder vorhandene Datensatz wird gelöscht.\r\n\r\nMöchten Sie das?",
                         plat::Exclamation | plat::YesNo, "Warnung") == plat::AnsNo)
        return;
    // The points and the file name are cleared before the editor is built, so that it starts
    // empty. An editor still open has to be unloaded as well, because showForm would only raise it
    // with the old values.
    vel::redim(ws.ExpData, 1);
    ws.AnzMesspunkte = 0;
    ws.LambdaInf = 0;
    ws.DatFile.clear();
    unloadForm("frmDatedit");
    showForm("frmDatedit");
}

void MDIVEL::mnuEditDat_Click() {
    unloadForm("frmBlutalkohol");
    if (ctx_.ws.AnzMesspunkte > 0) showForm("frmDatedit");
}

void MDIVEL::mnuEditXY_Click() {
    unloadForm("frmBlutalkohol");
    if (QWidget* w = showForm("frmXYEdit")) w->setFocus();
}

// The numbers are those given out in buildToolbar. 2 and 14 are the same command. 23 and 25
// trigger the menu actions, so whatever is wired to those also serves the toolbar, and a disabled
// action does nothing here either.
void MDIVEL::Toolbar1_ButtonClick(int button) {
    unloadForm("frmBlutalkohol");
    switch (button) {
    case 2: case 14: mnuNeudat_Click(); break;
    case 4: mnuLoadLastSession_Click(); break;
    case 6: mnuLoadProject_Click(true); break;
    case 8: mnuSaveProject_Click(); break;
    case 16: mnuEditDat_Click(); break;
    case 23: item("mnuToolArrhenius")->trigger(); break;
    case 25: item("mnuToolEyring")->trigger(); break;
    case 29: mnuEditXY_Click(); break;
    case 36: ShowProjectStatus(ctx_.ws.DatFile); break;
    default: break;
    }
}

// ---------------------------------------------------------------- help, info, Dosmo

void MDIVEL::mnuHilfeHinweis_Click() {
    const std::string text =
        "Die umfangreiche HTML-Hilfe ist ein wichtiger\r\n"
        "Bestandteil des Programms.\r\n"
        "\r\n"
        "Wenn die Hilfe nicht funktionieren sollte:\r\n"
        "   Überprüfen Sie zuerst, ob die Hilfe-Datei VELORAN.CHM\r\n"
        "   im VELORAN-Arbeitsverzeichnis existiert.\r\n"
        "\r\n"
        "   Überprüfen Sie dann im Datei-Explorer, ob Ihr\r\n"
        "   Windows-System überhaupt CHM-Dateien starten kann.\r\n"
        "   (Achtung: Es gibt Programme, die sinnloserweise die\r\n"
        "   Datei-Extension CHM für andere Zwecke verwenden.) ";
    ctx_.msgs.msgBox(text, plat::Exclamation, "Hinweis zur HTML-Hilfe");
}

void MDIVEL::mnuInfo_Click() { ctx_.msgs.msgBox(kVersion, plat::Information, "VELORAN"); }

void MDIVEL::mnuDosmo_Click() {
    const std::string folder = ctx_.ws.ProgramFolder;
    // Adds the slash only where it is missing: "/opt/v" and "/opt/v/" both give "/opt/v/dosmo". An
    // empty folder gives the bare name "dosmo" instead of a path from the root.
    const std::string path = folder.empty() || folder.back() == '/' ? folder + "dosmo" : folder + "/dosmo";
    bool started = false;
    try {
        started = ctx_.starter.startDetached(path);
    } catch (...) {
        // An exception from the starter counts as a failed start, so both cases end in the same
        // message.
        started = false;
    }
    if (!started)
        ctx_.msgs.msgBox("Datei Dosmo.EXE nicht im TARMINO-Verzeichnis gefunden", plat::Critical, kNotPossible);
}

// ---------------------------------------------------------------- editor context menus

void MDIVEL::prepareEditMenu(int which) {
    // Paste depends on text in the clipboard. Copy and erase depend on the point count of the
    // editor concerned: AnzMesspunkte for menu 1, AnzXYPunkte for menu 2. Greying "mnuErase"
    // closes its two subcommands with it.
    const QString n = QString::number(which);
    const QClipboard* cb = QGuiApplication::clipboard();
    item("mnuPaste" + n)->setEnabled(cb && !cb->text().isEmpty());
    const bool points = which == 1 ? ctx_.ws.AnzMesspunkte > 0 : ctx_.ws.AnzXYPunkte > 0;
    item("mnuErase" + n)->setEnabled(points);
    item("mnuCopy" + n)->setEnabled(points);
}

void MDIVEL::popupEditMenu(int which, const QPoint& globalPos) {
    // popup() returns at once, and the chosen command runs later through its action. Opening the
    // menu emits aboutToShow, so prepareEditMenu has run before it is seen. A number other than 1
    // or 2 finds no menu and does nothing.
    if (QMenu* m = menu("mnuEdit" + QString::number(which))) m->popup(globalPos);
}

void MDIVEL::onEditor(const char* form, void (plat::EditorGridCommands::*command)()) {
    // The command is a pointer to a method of the interface, so one helper serves the four
    // commands of both editors. If the editor is not loaded the cast gives null and the command is
    // dropped.
    if (auto* editor = dynamic_cast<plat::EditorGridCommands*>(ctx_.registry.form(form))) (editor->*command)();
}

// ---------------------------------------------------------------- exit

bool MDIVEL::mnuExit_Click() {
    // False means that the program goes on. Both questions come before the first write, so a
    // Cancel leaves the session file and the help windows untouched.
    auto& ws = ctx_.ws;
    vel::GoToProgramFolder(ws.ProgramFolder);
    if (ws.ExpGeaendert != 0 && ws.AnzMesspunkte > 0) {
        int16_t cancel = 0;
        ctx_.services.AskSaveChangedData(cancel);
        if (cancel != 0) return false; // Cancel, or a save that did not happen, keeps the program running
    }
    if (!askWritePendingProtocol()) return false;
    // While the blood-alcohol exercise is open ModelNr is its 500, which no
    // project reader accepts: the session keeps the model it replaced.
    if (ws.ModelNr < 1 || ws.ModelNr > 20) ws.ModelNr = chosenModel_;
    ctx_.services.WriteProjectFile(ws.LastSessionFile);
    vel::DeleteEmptyProtocolFile(ws.FilesFolder, ws.ProtFileName);
    ctx_.help.closeAll();
    // Must be set before the window is closed: closeEvent reads it and then accepts without asking
    // or writing again. exit(0) ends the event loop itself, so the program also stops when other
    // top-level windows are still open.
    ended_ = true;
    QCoreApplication::exit(0);
    return true;
}

void MDIVEL::closeEvent(QCloseEvent* ev) {
    // On the way through the Exit command ended_ is already true and the handler is skipped. With
    // the window's own close button mnuExit_Click runs here for the first time, and its refusal
    // keeps the window open.
    if (ended_ || mnuExit_Click()) ev->accept();
    else ev->ignore();
}
