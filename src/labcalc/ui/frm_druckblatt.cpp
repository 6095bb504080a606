#include "labcalc/ui/frm_druckblatt.h"

#include "platform/ui/screen.h"

#include "labcalc/protocol.h"
#include "labcalc/ui/dosmo_look.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextCursor>

#include <filesystem>

using namespace dosmo;
using namespace dosmo::ui;

namespace {

QString qtZeilen(const std::string& crlf) { return QString::fromStdString(crlf).replace("\r\n", "\n"); }
std::string crlfZeilen(const QString& t) { return QString(t).replace("\n", "\r\n").toStdString(); }

} // namespace

frmDruckblatt::frmDruckblatt(DosmoState& state, plat::Messages& msg, plat::FileDialogs& dialoge,
                             std::string programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), s_(state), msg_(msg),
      dialoge_(dialoge), programmOrdner_(std::move(programFolder)) {
    setWindowTitle("Ergebnis-Tabelle (editierbar)");
    setFont(dosmoSchrift());
    druckDialog_ = [this](QPrinter& p) {
        QPrintDialog d(&p, this);
        d.setWindowTitle("Drucken einer MDB-Liste");
        d.setOption(QAbstractPrintDialog::PrintSelection, false);
        d.setOption(QAbstractPrintDialog::PrintPageRange, false);
        d.setOption(QAbstractPrintDialog::PrintToFile, false);
        d.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
        return d.exec() == QDialog::Accepted;
    };

    text1_ = new QPlainTextEdit(this);
    text1_->setTabChangesFocus(true); // Tab goes on to the next control, as in every box
    text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text1_->setFont(festeSchrift(9.6));
    platziere(text1_, 0, 0, 9732, 4332);
    connect(text1_, &QPlainTextEdit::textChanged, this, [this] { s_.ProtokollText = crlfZeilen(text1_->toPlainText()); });

    cmdClose_ = new QPushButton("Schließen <Esc>", this);
    cmdPrint_ = new QPushButton("Liste drucken", this);
    cmdFile_ = new QPushButton("File schreiben (.TXT)", this);
    cmdCtrlC_ = new QPushButton("=> Clipboard Excel-formatiert", this);
    cmdCtrlC_->setToolTip(" für Excel-Export: kopiert markierten Tabellenteil bzw. gesamte Tabelle in Clibboard "
                          "(mit <Strg><C> unformatiert) ");
    cmdDeleteList_ = new QPushButton("Liste löschen", this);
    gruenerKnopf(cmdPrint_);
    gruenerKnopf(cmdCtrlC_);
    cmdCtrlC_->setFont(dosmoSchrift(7)); // the longest caption still fits its place
    platziere(cmdClose_, 360, 4560, 1660, 512);
    platziere(cmdPrint_, 2280, 4560, 1660, 512);
    platziere(cmdFile_, 4200, 4560, 1660, 512);
    platziere(cmdCtrlC_, 6120, 4560, 1660, 512);
    platziere(cmdDeleteList_, 8040, 4560, 1660, 492);
    escDrueckt(cmdClose_, this);
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdPrint_, &QPushButton::clicked, this, &frmDruckblatt::cmdPrint_Click);
    connect(cmdFile_, &QPushButton::clicked, this, &frmDruckblatt::cmdFile_Click);
    connect(cmdCtrlC_, &QPushButton::clicked, this, &frmDruckblatt::cmdCtrlC_Click);
    connect(cmdDeleteList_, &QPushButton::clicked, this, &frmDruckblatt::cmdDeleteList_Click);

    resize(px(10080, this), pxY(4332 + 1270, this));
    zeigeProtokoll();
}

void frmDruckblatt::zeigeProtokoll() {
    const QString t = qtZeilen(s_.ProtokollText);
    if (text1_->toPlainText() != t) text1_->setPlainText(t);
}

void frmDruckblatt::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // the sheet keeps to the top of the screen, below the main window's menu
    if (isWindow() && isVisible() && y() != plat::topBelowMainMenu(this)) move(x(), plat::topBelowMainMenu(this));
    const int h = height(), w = width();
    text1_->setGeometry(0, 0, std::max(0, w - px(100, this)), std::max(0, h - pxY(1270, this)));
    const int top = h - pxY(1100, this);
    // The designed lefts, but a button whose caption made it wider than its
    // place pushes the next one on: none runs under its neighbour.
    const double lefts[] = {360, 2280, 4200, 6120, 8040};
    QPushButton* const knoepfe[] = {cmdClose_, cmdPrint_, cmdFile_, cmdCtrlC_, cmdDeleteList_};
    int frei = 0;
    for (size_t i = 0; i < std::size(knoepfe); ++i) {
        const int x = std::max(px(lefts[i], this), frei);
        knoepfe[i]->move(x, top);
        frei = x + knoepfe[i]->width() + px(60, this);
    }
    zeigeProtokoll();
}

void frmDruckblatt::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The sheet opens at the top of the screen (below the main window's menu,
    // which it must not cover), wide enough for its buttons, with its text
    // from the first line.
    const int noetig = cmdDeleteList_->geometry().right() + px(360, this);
    if (width() < noetig) resize(noetig, height());
    if (isWindow() && y() != plat::topBelowMainMenu(this)) move(x(), plat::topBelowMainMenu(this));
    text1_->moveCursor(QTextCursor::Start);
    text1_->ensureCursorVisible();
}

void frmDruckblatt::cmdDeleteList_Click() { text1_->clear(); }

void frmDruckblatt::cmdPrint_Click() {
    if (s_.MischModus < 4 && s_.AnzKomponenten > 5)
        msg_.msgBox("Im folgenden Fenster \"Druckereinstellung\" bitte Querformat wählen", plat::Exclamation, "Hinweis");
    QPrinter printer;
    if (!druckDialog_(printer)) return;
    drucke(printer);
}

std::vector<QStringList> frmDruckblatt::druckSeiten(const std::string& text, int zeilenJeSeite, int kopien) {
    const QStringList zeilen = qtZeilen(text + "\r\n").split('\n');
    std::vector<QStringList> seiten;
    for (int kopie = 0; kopie < kopien; ++kopie) {
        QStringList seite;
        for (int i = 0; i < 7; ++i) seite << QString();
        for (const QString& z : zeilen) {
            if (seite.size() >= std::max(8, zeilenJeSeite)) {
                seiten.push_back(seite);
                seite.clear();
            }
            seite << z;
        }
        seiten.push_back(seite);
    }
    return seiten;
}

void frmDruckblatt::drucke(QPrinter& printer) {
    // Every copy is printed by us, each starting on a new page.
    const int kopien = std::max(1, printer.copyCount());
    printer.setCopyCount(1);
    QPainter p;
    if (!p.begin(&printer)) return; // no printer: ends silently
    QFont f("Courier New", 10);
    f.setStyleHint(QFont::TypeWriter);
    f.setFamilies({"Courier New", "Courier", "Liberation Mono", "DejaVu Sans Mono"});
    p.setFont(f);
    const QFontMetrics fm(f, &printer);
    const int zeile = fm.lineSpacing();
    const int hoehe = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    const auto seiten = druckSeiten(s_.ProtokollText, hoehe / zeile, kopien);
    for (size_t i = 0; i < seiten.size(); ++i) {
        if (i > 0) printer.newPage();
        for (int k = 0; k < seiten[i].size(); ++k) p.drawText(0, k * zeile + fm.ascent(), seiten[i][k]);
    }
    p.end();
}

void frmDruckblatt::cmdFile_Click() {
    plat::FileDialogRequest r;
    r.title = "Protokoll speichern unter ...";
    r.fileName = s_.ProtDateiName;
    r.initialDir = programmOrdner_;
    r.defaultExt = ".TXT";
    r.filter = "Text (*.TXT)|*.TXT";
    const auto wahl = dialoge_.saveFile(r);
    if (!wahl) return;
    s_.ProtDateiName = wahl->fileTitle;
    std::string fehler;
    // A failed save is reported, so nobody believes the protocol is kept.
    if (!SchreibProtFile(wahl->path, s_.ProtokollText, fehler))
        msg_.msgBox(fehler + "\r\n\r\n" + wahl->path, plat::Critical, "Protokoll nicht gespeichert");
}

void frmDruckblatt::cmdCtrlC_Click() {
    QClipboard* cb = QGuiApplication::clipboard();
    cb->clear();
    text1_->setFocus();
    const QTextCursor c = text1_->textCursor();
    std::string text, zeile;
    if (c.hasSelection()) {
        text = crlfZeilen(c.selectedText().replace(QChar::ParagraphSeparator, '\n'));
        zeile = "Der markierte Text befindet sich nun formatiert in der Zwischenablage";
    } else {
        text = s_.ProtokollText;
        zeile = "Der gesamte Text befindet sich nun formatiert in der Zwischenablage";
    }
    cb->clear();
    cb->setText(QString::fromStdString(protokollFuerTabelle(text, s_.DezimalKomma != 0)));
    msg_.msgBox(zeile + "\r\nund kann in eine Excel-Tabelle kopiert werden.", plat::Information,
                "in Zwischenablage kopieren");
}
