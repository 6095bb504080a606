#pragma once
// The protocol sheet: Dosmo's protocol text, editable, printed, saved as a
// text file, copied to the clipboard ready for a spreadsheet, or cleared.
#include "labcalc/dosmo_state.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPrinter;
class QPushButton;

class frmDruckblatt : public QWidget {
    Q_OBJECT
public:
    frmDruckblatt(dosmo::DosmoState& state, plat::Messages& msg, plat::FileDialogs& dialoge, std::string programFolder,
                  QWidget* parent = nullptr);

    /** Shows `ProtokollText` in the text box (after each calculation). */
    void zeigeProtokoll();

    void cmdPrint_Click();
    void cmdFile_Click();
    void cmdCtrlC_Click();
    void cmdDeleteList_Click();

    /** The printer dialog: sets up `printer` and returns false when cancelled
     *  (tests replace it with a PDF printer). */
    void setDruckDialog(std::function<bool(QPrinter&)> dialog) { druckDialog_ = std::move(dialog); }

    /** The printed pages: for each copy a new page, 7 empty lines and the
     *  text's lines, continued on further pages of `zeilenJeSeite` lines. */
    static std::vector<QStringList> druckSeiten(const std::string& text, int zeilenJeSeite, int kopien);

    QPlainTextEdit* text1() const { return text1_; }
    QPushButton* cmdClose() const { return cmdClose_; }
    QPushButton* cmdPrint() const { return cmdPrint_; }
    QPushButton* cmdFile() const { return cmdFile_; }
    QPushButton* cmdCtrlC() const { return cmdCtrlC_; }
    QPushButton* cmdDeleteList() const { return cmdDeleteList_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void drucke(QPrinter& printer);

    dosmo::DosmoState& s_;
    plat::Messages& msg_;
    plat::FileDialogs& dialoge_;
    std::string programmOrdner_;
    std::function<bool(QPrinter&)> druckDialog_;
    QPlainTextEdit* text1_;
    QPushButton* cmdClose_;
    QPushButton* cmdPrint_;
    QPushButton* cmdFile_;
    QPushButton* cmdCtrlC_;
    QPushButton* cmdDeleteList_;
};
