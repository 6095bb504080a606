#pragma once
// The program's own file-open dialog (frmVCmnDlg): folder and file lists and
// a preview of the selected data or project file; Del deletes the selected
// file after asking.
#include "platform/messages.h"
#include "shared/file_open.h"
#include "shared/workspace.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace vel {

class FileOpenDialogWindow : public QDialog, public FileOpenDialog {
    Q_OBJECT
public:
    FileOpenDialogWindow(Workspace& ws, plat::Messages& msgs, QWidget* parent = nullptr);

    FileOpenResult ShowFileOpenDialog(const FileOpenRequest& request) override;

    // Controls, for the window tests.
    QListWidget* filOpenList() const { return files_; }
    QListWidget* dirOpenList() const { return dirs_; }
    QLineEdit* txtOpenFile() const { return txtOpenFile_; }
    QLineEdit* txtDatum() const { return txtDatum_; }
    QPlainTextEdit* Text1() const { return text1_; }
    QLabel* Label7() const { return label7_; }
    QLabel* lblOpenPath() const { return lblOpenPath_; }
    QLabel* lblFileComment() const { return lblFileComment_; }
    QGroupBox* fraView() const { return fraView_; }
    QPushButton* cmdOpenOK() const { return ok_; }
    QPushButton* cmdOpenCancel() const { return cancel_; }
    QToolButton* cmdReturn() const { return up_; }
    /** The folder the lists show. */
    QString folder() const { return folder_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setFolder(const QString& folder);
    void refreshFiles();
    void preview(QListWidgetItem* item);
    void acceptFile();
    void okClicked();
    void deleteSelected();
    void clearPreview();

    Workspace& ws_;
    plat::Messages& msgs_;
    QString folder_;
    QString pattern_ = "*.*";
    bool accepted_ = false;

    QLabel* lblOpenPath_;
    QToolButton* up_;
    QLineEdit* txtOpenFile_;
    QLineEdit* txtDatum_;
    QListWidget* dirs_;
    QListWidget* files_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QGroupBox* fraView_;
    QLabel* lblFileComment_;
    QPlainTextEdit* text1_;
    QLabel* label7_;
};

} // namespace vel
