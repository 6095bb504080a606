#pragma once
// The project comment dialog " Datei-Kommentar für Projekt (optional)".
#include "shared/project_file.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace vel {

class CommentInputDialog : public QDialog {
    Q_OBJECT
public:
    explicit CommentInputDialog(Workspace& ws, QWidget* parent = nullptr);

    QPlainTextEdit* txtDatComm() const { return txt_; }
    QPushButton* cmdOK() const { return ok_; }
    QPushButton* cmdAbort() const { return abort_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    Workspace& ws_;
    QPlainTextEdit* txt_;
    QPushButton* ok_;
    QPushButton* abort_;
};

/** Shows the dialog modally for WriteProjectFile. */
class QtCommentInput : public CommentInput {
public:
    explicit QtCommentInput(QWidget* parent = nullptr) : parent_(parent) {}
    void askProjectComment(Workspace& ws) override;

private:
    QWidget* parent_;
};

} // namespace vel
