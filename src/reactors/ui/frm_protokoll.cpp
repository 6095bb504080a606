/*
 * Moves reactor results into the workspace's protocol table and later turns that table into a CSV
 * file and clipboard text. Recording appends rows and marks the protocol as open; nothing reaches
 * the disk until cmdOpenNew_Click hands a copy of the workspace to the background work. Its ending
 * runs back in the window, where it takes over the file name, fills the clipboard, picks the next
 * free name and empties the table. Closing passes through Form_QueryUnload, which starts a pending
 * write and finishes it before the window goes. An empty ProtFileName stands for "no free name"
 * throughout.
 */
#include "reactors/ui/frm_protokoll.h"

#include "platform/sim_form.h"
#include "platform/ui/background_work.h"
#include "platform/ui/screen.h"
#include "reactors/protocol_file.h"
#include "platform/run_error.h"
#include "shared/general.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

constexpr const char* kTitle = "Ergebnis-Protokoll";

QString q(const std::string& s) { return QString::fromStdString(s); }

// Inside the MDI area the subwindow is what gets moved and closed, not the widget in it. Without
// such a parent, or with none at all, the cast gives null and the widget is its own frame.
QWidget* frameOf(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
    return w;
}

} // namespace

// Form_Load writes to the labels, buttons and combo box, so build has to run before it.
frmProtokoll::frmProtokoll(SimContext& ctx) : QWidget(), ctx_(ctx), fileCopy_(std::make_unique<plat::BackgroundWork>()) {
    setObjectName(kName);
    setWindowTitle("  Ergebnis-Protokoll schreiben");
    setProperty("plat.fixedChildFrame", true);
    build();
    ctx_.app.registry.registerForm(kName, this);
    Form_Load();
}

frmProtokoll::~frmProtokoll() { ctx_.app.registry.unregisterForm(this); }

void frmProtokoll::build() {
    auto* top = new QVBoxLayout(this);
    auto* fra = new QGroupBox("... als Excel-lesbares File und in Clipboard ");
    fra->setObjectName("fraProtokoll");
    auto* g = new QGridLayout(fra);
    Label16 = new QLabel("File geöffnet:");
    Label16->setObjectName("Label16");
    lblProtText2 = new QLabel;
    lblProtText2->setObjectName("lblProtText2");
    lblProtText2->setWordWrap(true);
    lblProtText2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmdRecordResult = new QPushButton("Ergebnis-Protokoll schreiben");
    cmdRecordResult->setObjectName("cmdRecordResult");
    cmdRecordResult->setToolTip(" Protokoll-Text in CSV-Datei schreiben ");
    cmdOpenNew = new QPushButton("File schließen / neues File öffnen;\nProtokoll-Text zum Clipboard senden");
    cmdOpenNew->setObjectName("cmdOpenNew");
    cmdOpenNew->setToolTip(" Clipboard-Formatierung Excel-kompatibel, Achtung: alter Clipboard-Inhalt wird gelöscht ");
    g->addWidget(Label16, 0, 0);
    g->addWidget(lblProtText2, 1, 0);
    g->addWidget(cmdRecordResult, 2, 0);
    g->addWidget(cmdOpenNew, 3, 0);
    top->addWidget(fra);

    auto* fraSep = new QGroupBox("Trennzeichen für CSV-Datei");
    fraSep->setObjectName("fraSep");
    auto* gs = new QVBoxLayout(fraSep);
    cmbSep = new QComboBox;
    cmbSep->setObjectName("cmbSep");
    cmbSep->setToolTip(" Semikolon empfohlen ");
    gs->addWidget(cmbSep);
    top->addWidget(fraSep);

    auto* buttons = new QHBoxLayout;
    cmdHelp = new QPushButton("Hilfe");
    cmdHelp->setObjectName("cmdHelp");
    cmdHelp->setToolTip(" ein begonnenes File wird geschlossen ");
    cmdClose = new QPushButton("Schließen <Esc> ");
    cmdClose->setObjectName("cmdClose");
    cmdClose->setToolTip(" ein geöffnetes Protokoll-File wird geschlossen ");
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdClose);
    top->addLayout(buttons);

    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limits Escape to the moments when the focus is in this window or one of its children, so it
    // does not close this window while another one is being used.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, cmdClose, &QPushButton::click);
    connect(cmdRecordResult, &QPushButton::clicked, this, [this] { cmdRecordResult_Click(); });
    connect(cmdOpenNew, &QPushButton::clicked, this, [this] { cmdOpenNew_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ctx_.app.help.showTopic(8520); });
    // The frame is the ancestor of the button whose signal is still being handled, so it is
    // destroyed with deleteLater once control is back in the event loop. The close before it
    // delivers the closeEvent that writes pending rows.
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        ctx_.app.registry.unregisterForm(this);
        QWidget* f = frameOf(this);
        f->close();
        f->deleteLater();
    });
    connect(cmbSep, &QComboBox::currentIndexChanged, this, [this](int i) { cmbSep_Click(i); });
}

void frmProtokoll::Form_Load() {
    auto& ws = ctx_.app.ws;
    showName();
    // Rows recorded in an earlier opening may still be waiting in the workspace; ProtOffen then
    // keeps the write button usable at once.
    cmdOpenNew->setEnabled(ws.ProtOffen != 0);
    // every opening starts with the semicolon
    ws.ListSep = ";";
    // Clearing and filling a combo box changes its current index, which would call cmbSep_Click
    // halfway through. The first item added is already current afterwards, so setCurrentIndex(0)
    // emits nothing and the handler is called directly.
    cmbSep->blockSignals(true);
    cmbSep->clear();
    cmbSep->addItems({"Semikolon", "Komma", "Tab"});
    cmbSep->blockSignals(false);
    cmbSep->setCurrentIndex(0);
    cmbSep_Click(0);
    QWidget* owner = nullptr;
    ctx_.app.registry.FindOpenSimForm(owner, ownerKind_);
    // Held as a QPointer, which turns null if the reactor window is destroyed first; showEvent and
    // Form_QueryUnload test for that.
    owner_ = owner;
}

void frmProtokoll::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Placed once, at the first showing with a living owner, so a later show event does not undo a
    // move by the user.
    if (placed_ || !owner_) return;
    placed_ = true;
    // against the owner's right edge (40 twips inside it), bottom edges aligned
    const QWidget* o = frameOf(owner_);
    QWidget* f = frameOf(this);
    f->adjustSize();
    // With an owner at y 100 and 300 high, a frame 250 high lands at y 150; one 500 high would get
    // -100 and is held at 0, keeping its title bar reachable.
    f->move(o->x() + o->width() - plat::twipsToPixelsX(40, this), std::max(0, o->y() + o->height() - f->height()));
}

void frmProtokoll::showName() {
    const auto& ws = ctx_.app.ws;
    lblProtText2->setText(ws.ProtFileName.empty() ? QString("(kein freier Dateiname)") : q(vel::ProtFilePath(ws)));
}

char frmProtokoll::decimalSep() const { return ctx_.app.ws.DezimalKomma != 0 ? ',' : '.'; }

void frmProtokoll::cmbSep_Click(int index) {
    // Same order as the items added in Form_Load; the two lists must change together. An index of
    // -1, meaning no selection, leaves the separator alone.
    static const char* const kSep[] = {";", ",", "\t"};
    if (index >= 0 && index <= 2) ctx_.app.ws.ListSep = kSep[index];
}

void frmProtokoll::cmdRecordResult_Click() {
    auto& ws = ctx_.app.ws;
    const std::string& nl = ws.CrLf;
    // A warning, not a refusal: recording goes on. With a decimal comma, 1,5 in a comma-separated
    // line reads as the two fields 1 and 5.
    if (ws.ListSep == "," && ws.DezimalKomma != 0)
        ctx_.app.msgs.msgBox("Bei Computereinstellung \"Deutschland\" (Dezimalzeichen Komma)" + nl +
                                 "ist Komma als Dateitrennzeichen nicht sinnvoll; der Clipboard-Inhalt" + nl +
                                 "ist nicht mehr Excel-kompatibel." + nl + "Empfehlung: Semikolon",
                             plat::Exclamation, "Warnung");
    // The cascade leaves one row per stage of its last run; they are taken
    // all, whatever the stage count shows now.
    const bool cascade = ctx_.app.registry.IsFormLoaded(plat::frmKaskade);
    // The upper bound is the last index counted from 0, so the row count is one more: a bound of 4
    // means 5 rows. Zero recorded rows leave ProtOffen and the button untouched.
    if (vel::RecordResultRows(ws, cascade ? ws.ErgZeilen.ubound2() + 1 : 0) == 0) {
        ctx_.app.msgs.msgBox("Es liegt noch kein Berechnungsergebnis vor, das protokolliert werden könnte.", plat::Exclamation,
                             "Hinweis");
        return;
    }
    ws.ProtOffen = vel::kTrue;
    // Kept in the workspace because the rows can outlive this window; cmdOpenNew_Click takes the
    // kind from there and not from ownerKind_.
    ws.ProtOwnerKind = static_cast<int16_t>(ownerKind_);
    cmdOpenNew->setEnabled(true);
}

void frmProtokoll::noNameLeft(const std::string& folder) {
    ctx_.app.msgs.msgBox(vel::NoProtNameLeftText(folder), plat::Exclamation, kTitle);
}

// A full table makes a file of megabytes, and its copy in the clipboard as
// many again: the file is written and read back beside the event loop, from a
// copy of the workspace, under the busy pointer; the window takes the
// outcome when both are done.
void frmProtokoll::cmdOpenNew_Click() {
    auto& ws = ctx_.app.ws;
    // Read once and passed to the file writing and to both name searches, so a write that runs
    // past midnight still uses one date.
    const QDate d = today();
    const std::string folder = vel::ProtFolder(ws);
    if (ws.ProtFileName.empty()) {
        // the names of the day were used up when this one was chosen: try again
        const std::string name = vel::FreeProtName(folder, d.year(), d.month(), d.day());
        if (name.empty()) {
            noNameLeft(folder);
            return;
        }
        ws.ProtFileName = folder + name;
    }
    // Shared by the background work and its ending. The work touches nothing but this record and
    // its captured values, so the live workspace and the widgets stay with the window.
    struct Copy {
        vel::Workspace ws;
        std::string writeError, readError;
        std::string taken;  // the chosen name another file took meanwhile
        QString text;
    };
    auto copy = std::make_shared<Copy>();
    copy->ws = ws;
    const int ownerKind = ws.ProtOwnerKind;
    const char sep = decimalSep();
    // Held as a member since the busy pointer must outlast this method; the ending releases it.
    copyBusy_ = std::make_unique<vel::BusyScope>(ctx_.app.hourglass);
    fileCopy_->start(
        [copy, ownerKind, d, sep] {
            vel::Workspace& w = copy->ws;
            // Without open rows the writing is skipped, and whatever file already bears the name
            // is read for the clipboard.
            if (w.ProtOffen != 0 && w.AnzProtZeilen > 0) {
                try {
                    copy->taken = vel::WriteProtFile(w, ownerKind, d.year(), d.month(), d.day(), sep);
                } catch (const vel::RunError& e) {
                    copy->writeError = e.what();
                    return;
                }
            }
            // Worked out after the writing, which may have put another name into the copy.
            const std::string path = vel::ProtFilePath(w);
            std::error_code ec;
            // A file of zero length is removed before the read. The error_code forms do not throw
            // for file system errors, so trouble here is left for the read to report.
            if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 && !ec)
                std::filesystem::remove(path, ec);
            try {
                copy->text = q(vel::ProtClipboardText(path, w.ListSep));
            } catch (const vel::RunError& e) {
                copy->readError = e.what();
            }
        },
        [this, copy, d](const plat::BackgroundWork::Ending& ending) {
            const std::string failure = ending.failure();
            auto& ws = ctx_.app.ws;
            auto& msgs = ctx_.app.msgs;
            // Released before the message boxes below, so they do not appear under the busy
            // pointer.
            copyBusy_.reset();
            // Covers a failure that neither catch block recorded. Counting it as a write error
            // keeps the rows.
            if (!failure.empty() && copy->writeError.empty() && copy->readError.empty()) copy->writeError = failure;
            if (!copy->writeError.empty()) {
                // nothing recorded is lost: the rows stay for the next attempt
                msgs.msgBox("Die Protokoll-Datei konnte nicht geschrieben werden:" + ws.CrLf + copy->writeError, plat::Critical,
                            kTitle);
                showName();
                return;
            }
            ws.ProtFileName = copy->ws.ProtFileName; // the full path once written
            if (!copy->taken.empty())
                msgs.msgBox(vel::ProtNameTakenText(copy->taken, ws.ProtFileName), plat::Exclamation, kTitle);
            // A failed read does not stop the ending: the file is written, so the rows are still
            // cleared, while the old clipboard content stays.
            if (copy->readError.empty()) {
                QGuiApplication::clipboard()->clear();
                QGuiApplication::clipboard()->setText(copy->text);
            } else {
                msgs.msgBox("Die Protokoll-Datei konnte nicht für das Clipboard gelesen werden:" + ws.CrLf + copy->readError,
                            plat::Exclamation, kTitle);
            }
            const std::string next = vel::FreeProtName(vel::ProtFolder(ws), d.year(), d.month(), d.day());
            if (next.empty()) noNameLeft(vel::ProtFolder(ws));
            // When the day's names are used up the name becomes empty, which makes the next
            // cmdOpenNew_Click search again.
            ws.ProtFileName = next.empty() ? std::string() : vel::ProtFolder(ws) + next;
            vel::ClearProtocolTable(ws);
            cmdOpenNew->setEnabled(false);
            showName();
        });
}

bool frmProtokoll::copying() const { return fileCopy_->running(); }

void frmProtokoll::finishWriting() { fileCopy_->finishNow(); }

void frmProtokoll::Form_QueryUnload() {
    // More than one close event can arrive; the flag lets the pending write and the return of the
    // button happen once.
    if (unloaded_) return;
    unloaded_ = true;
    // A window that closes writes its file before it goes.
    if (cmdOpenNew->isEnabled() && !copying()) cmdOpenNew_Click();
    // Also ends a copy begun earlier with the button. Its ending uses this window's members, so it
    // must not be left to run after the window is gone.
    fileCopy_->finishNow();
    // A destroyed owner, or one that is no SimForm, gives null here and is skipped.
    if (auto* owner = dynamic_cast<plat::SimForm*>(owner_.data())) owner->setEnabled("cmdProtocol", plat::kNoIndex, true);
}

void frmProtokoll::closeEvent(QCloseEvent* e) {
    Form_QueryUnload();
    e->accept();
}
