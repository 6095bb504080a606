#pragma once
// The value table "  Ergebnis der Modellrechnung": the course the
// concentration-time window has just computed, as editable text that can be
// copied, saved as a .TXT file and printed. Shown modally.
#include "simwindow/ui/sim_context.h"

#include <QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmSimTabelle : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmSimTabelle";
    explicit frmSimTabelle(SimContext& ctx);
    ~frmSimTabelle() override;

    /** Shows the window modally (through SimContext::runModal when set). */
    void showModal();

    void Form_Resize();
    void cmdClipboard_Click();
    void cmdSaveTable_Click();
    void cmdPrint_Click();
    /** The table text that saving and printing use. */
    const std::string& tableText() const { return table_; }

    QPlainTextEdit* txtSimTabelle;
    QLabel* Label1;
    QPushButton *cmdClipboard, *cmdSaveTable, *cmdPrint, *cmdCloseSimTab;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    /** Every way of closing ends here (button, Esc, close box). */
    void done(int result) override;

private:
    void rememberPlace();
    /** Widens the window to its widest table line. */
    void fitToColumns();
    SimContext& ctx_;
    std::string table_;
};
