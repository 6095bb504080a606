/*
 * Shows the computed course as an editable text table and copies, saves or prints it. Form_Resize
 * builds the text from the workspace and puts it into the box; edits flow back through the
 * textChanged handler into table_. The box holds bare line feeds while table_ holds CR LF, so each
 * transfer between them converts. Saving and printing work from table_, the clipboard from the box
 * itself. The window's position is kept in the workspace from one opening to the next.
 */
#include "reactors/ui/frm_sim_tabelle.h"

#include "platform/ui/screen.h"
#include "platform/ui/text_printer.h"
#include "reactors/time_diagram.h"
#include "shared/general.h"
#include "platform/run_error.h"
#include "platform/textfile.h"
#include "shared/workspace.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>


frmSimTabelle::frmSimTabelle(SimContext& ctx) : ctx_(ctx) {
    setObjectName(kName);
    setWindowTitle("  Ergebnis der Modellrechnung");
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* top = new QVBoxLayout(this);
    txtSimTabelle = new QPlainTextEdit;
    txtSimTabelle->setTabChangesFocus(true); // Tab goes on to the next control, as in every box
    txtSimTabelle->setObjectName("txtSimTabelle");
    QFont f("Courier New");
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(7.8);
    txtSimTabelle->setFont(f);
    txtSimTabelle->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtSimTabelle->setToolTip(" Rechte Maustaste: Kopieren in Zwischenablage möglich ");
    top->addWidget(txtSimTabelle);
    Label1 = new QLabel("Tabelle kann editiert werden; Werte können in eine Excel-Tabelle kopiert werden");
    top->addWidget(Label1);
    auto* row = new QHBoxLayout;
    cmdClipboard = new QPushButton("Copy to Clipboard");
    cmdClipboard->setToolTip("... hier nur die gesamte Tabelle; für einen Ausschnitt nutze \"Copy & Paste\" nach Markierung ");
    cmdSaveTable = new QPushButton("File schreiben");
    cmdSaveTable->setToolTip(" .TXT-File mit Trennzeichen Tab ");
    cmdPrint = new QPushButton("Tabelle drucken");
    cmdCloseSimTab = new QPushButton("Schließen <Esc>");
    cmdCloseSimTab->setStyleSheet("background-color: #c0ffc0;");
    for (QPushButton* b : {cmdClipboard, cmdSaveTable, cmdPrint, cmdCloseSimTab}) {
        // Push buttons in a QDialog are auto-default; switched off, none of them is pressed by
        // Enter.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    top->addLayout(row);
    connect(txtSimTabelle, &QPlainTextEdit::textChanged, this, [this] {
        // the box shows bare line feeds; the table, its file and the printout keep CR LF
        QString t = txtSimTabelle->toPlainText();
        t.replace("\n", "\r\n");
        table_ = t.toStdString();
    });
    connect(cmdClipboard, &QPushButton::clicked, this, [this] { cmdClipboard_Click(); });
    connect(cmdSaveTable, &QPushButton::clicked, this, [this] { cmdSaveTable_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCloseSimTab, &QPushButton::clicked, this, &QDialog::reject); // Esc presses it too
    ctx_.app.registry.registerForm(kName, this);

    const auto& ws = ctx_.app.ws;
    resize(plat::twipsToPixelsX(9000), plat::twipsToPixelsY(7000));
    move(plat::twipsToPixelsX(ws.SimTabelleLeft), plat::twipsToPixelsY(ws.SimTabelleTop));
    plat::keepOffMainMenu(this);
    // Fills the box first, because fitToColumns measures the lines it finds there.
    Form_Resize();
    fitToColumns();
}

void frmSimTabelle::fitToColumns() {
    // As wide as the widest line, so that no column (cP of a five-species
    // model, the only data column of the Michaelis-Menten table) hides behind
    // the scroll bar; never wider than the screen.
    const QFontMetrics fm(txtSimTabelle->font());
    int widest = 0;
    for (const QString& line : txtSimTabelle->toPlainText().split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    const QMargins m = layout()->contentsMargins();
    // Adds to the widest line what surrounds it: document margin and frame on both sides, the
    // vertical scroll bar, the layout margins and one average character to spare.
    const int needed = widest + static_cast<int>(2 * txtSimTabelle->document()->documentMargin()) +
                       2 * txtSimTabelle->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                       m.left() + m.right() + fm.averageCharWidth();
    // Only widens, never narrows. The screen limit is applied afterwards and therefore wins: a
    // need of 2100 pixels on a screen 1920 wide gives 1920.
    int w = std::max(width(), needed);
    if (const QScreen* screen = this->screen()) w = std::min(w, screen->availableGeometry().width());
    resize(w, height());
}

frmSimTabelle::~frmSimTabelle() { ctx_.app.registry.unregisterForm(this); }

// When runModal is set it does the waiting instead of exec. If it returns with the window still
// open, close() is called so that the position is remembered on this path too.
void frmSimTabelle::showModal() {
    setModal(true);
    if (ctx_.runModal) {
        show();
        ctx_.runModal(*this);
        if (isVisible()) close();
    } else {
        exec();
    }
}

void frmSimTabelle::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Form_Resize();
}

void frmSimTabelle::Form_Resize() {
    const auto& ws = ctx_.app.ws;
    // The setting DezimalKomma chooses the decimal sign, so 0.5 reads 0,5 when it is not 0.
    table_ = vel::SimTableText(ws, ws.DezimalKomma != 0 ? ',' : '.');
    // The line ends of the box are its own; the table keeps CR LF.
    QString shown = QString::fromStdString(table_);
    shown.replace("\r\n", "\n");
    // table_ already holds the text with its own line ends; without the blocker, setPlainText
    // would trigger textChanged and rebuild table_ from the box. The block lasts until the
    // function returns.
    QSignalBlocker block(txtSimTabelle);
    txtSimTabelle->setPlainText(shown);
}

// Stores twips rather than pixels, the unit the constructor converts back from when it places the
// window.
void frmSimTabelle::rememberPlace() {
    auto& ws = ctx_.app.ws;
    ws.SimTabelleLeft = vel::toIntegerTwips(plat::pixelsToTwipsX(x(), this));
    ws.SimTabelleTop = vel::toIntegerTwips(plat::pixelsToTwipsY(y(), this));
}

void frmSimTabelle::closeEvent(QCloseEvent* e) {
    rememberPlace();
    QDialog::closeEvent(e);
}

void frmSimTabelle::done(int result) {
    // Read before QDialog::done hides the window, while its position is still the one the user
    // saw.
    rememberPlace();
    QDialog::done(result);
}

void frmSimTabelle::cmdClipboard_Click() {
    QClipboard* cb = QApplication::clipboard();
    cb->clear();
    // Takes the whole text whatever is selected, and turns the line feeds of the box into CR LF
    // for the programs it is pasted into.
    QString t = txtSimTabelle->toPlainText();
    t.replace("\n", "\r\n");
    cb->setText(t);
}

void frmSimTabelle::cmdSaveTable_Click() {
    auto& ws = ctx_.app.ws;
    plat::FileDialogRequest r;
    r.title = "Tabelle speichern unter ...";
    r.filter = "Text (*.TXT)|*.TXT";
    r.defaultExt = ".TXT";
    // The program folder, unless it is write-protected: then where tables went last.
    r.initialDir = ws.FilesFolder.empty() || ws.FilesFolder == ws.ProgramFolder ? ws.ProgramFolder : ws.TabDir;
    r.fileName = ws.TabFileTitel;
    const auto choice = ctx_.dialogs.saveFile(r);
    if (!choice) return; // cancelled: nothing changes, no message
    // Title and folder are remembered before the write, so they serve as the next proposal even if
    // writing fails. A path without a folder part leaves TabDir as it was.
    ws.TabFileTitel = choice->fileTitle;
    if (const std::string folder = vel::FolderOf(choice->path); !folder.empty()) ws.TabDir = folder;
    // Through a temporary file: a failed write keeps the old table and says so.
    try {
        vel::writeFileReplacing(choice->path, vel::SimTableFileBytes(table_));
    } catch (const vel::RunError& e) {
        ctx_.app.msgs.msgBox(std::string(e.what()) + "\r\n\r\n" + choice->path, plat::Critical,
                             "Tabelle nicht gespeichert");
    }
}

void frmSimTabelle::cmdPrint_Click() {
    // Prints table_ with edits included, plus a closing line end. A printText set in the context
    // takes the place of the real printer.
    QString t = QString::fromStdString(table_) + "\r\n";
    if (ctx_.printText) ctx_.printText(t, "COURIER NEW", 10);
    else plat::printPlainText(t, "COURIER NEW", 10);
}
