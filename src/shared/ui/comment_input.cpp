#include "shared/ui/comment_input.h"

#include "platform/ui/asking_window.h"
#include "platform/ui/screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vel {

CommentInputDialog::CommentInputDialog(Workspace& ws, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), ws_(ws) {
    setObjectName("frmCommentInput");
    setWindowTitle(QString::fromUtf8(" Datei-Kommentar für Projekt (optional)"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(" Eingabe Kommentartext", this));
    txt_ = new QPlainTextEdit(this);
    txt_->setTabChangesFocus(true); // Tab goes on to the next control, as in every box
    txt_->setObjectName("txtDatComm");
    txt_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txt_->setPlainText(QString::fromStdString(ws.ProjKommentar));
    txt_->installEventFilter(this);
    layout->addWidget(txt_);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("<Abbrechen> = kein Kommentar", this));
    row->addStretch();
    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("cmdOK");
    abort_ = new QPushButton("Abbrechen", this);
    abort_->setObjectName("cmdAbort");
    row->addWidget(ok_);
    row->addWidget(abort_);
    layout->addLayout(row);
    connect(ok_, &QPushButton::clicked, this, [this] {
        // The comment is one line of the project file: line breaks that came
        // in by pasting become blanks.
        QString text = txt_->toPlainText();
        text.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
        ws_.ProjKommentar = text.toStdString();
        accept();
    });
    connect(abort_, &QPushButton::clicked, this, [this] {
        ws_.ProjKommentar.clear();
        reject();
    });
    resize(480, 200);
    move(plat::twipsToPixelsX(ws.CommentInputLeft, this), plat::twipsToPixelsY(ws.CommentInputTop, this));
    plat::keepOffMainMenu(this);
}

bool CommentInputDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txt_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;  // the comment stays one line
        if (key == Qt::Key_Escape) {
            abort_->click();  // Esc presses "Abbrechen"
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CommentInputDialog::keyPressEvent(QKeyEvent* event) {
    // Esc is "Abbrechen" (no comment); only the close box keeps the old one.
    if (event->key() == Qt::Key_Escape) {
        abort_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CommentInputDialog::done(int result) {
    ws_.CommentInputLeft = toIntegerTwips(plat::pixelsToTwipsX(x(), this));
    ws_.CommentInputTop = toIntegerTwips(plat::pixelsToTwipsY(y(), this));
    QDialog::done(result);
}

void QtCommentInput::askProjectComment(Workspace& ws) {
    CommentInputDialog dlg(ws, plat::askingWindow(parent_));
    dlg.exec();
}

} // namespace vel
