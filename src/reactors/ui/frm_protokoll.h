#pragma once
// The result protocol: appends the result rows of the reactor window that
// opened it to the protocol table, and writes the table as a CSV file (an
// automatic name of the day) and to the clipboard with tabs.
#include "platform/window_commands.h"
#include "simwindow/ui/sim_context.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace plat {
class BackgroundWork;
}
namespace vel {
class BusyScope;
}

class QComboBox;
class QLabel;
class QPushButton;

class frmProtokoll : public QWidget, public plat::WritingWindow {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmProtokoll";
    explicit frmProtokoll(SimContext& ctx);
    ~frmProtokoll() override;

    void cmdRecordResult_Click();
    /** Writes the recorded rows and copies the file to the clipboard, beside
     *  the event loop (see copying), then offers the next name. */
    void cmdOpenNew_Click();
    /** The file is being written and copied; the program takes no input meanwhile. */
    bool copying() const;
    void finishWriting() override;
    void cmbSep_Click(int index);
    /** Writes pending rows, then gives the owner its protocol button back. */
    void Form_QueryUnload();

    /** The date of names and file heads; tests set their own. */
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    QLabel *Label16, *lblProtText2;
    QPushButton *cmdRecordResult, *cmdOpenNew, *cmdHelp, *cmdClose;
    QComboBox* cmbSep;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void Form_Load();
    void showName();
    /** Tells the user that no automatic name is left today. */
    void noNameLeft(const std::string& folder);
    char decimalSep() const;

    SimContext& ctx_;
    std::unique_ptr<plat::BackgroundWork> fileCopy_;
    std::unique_ptr<vel::BusyScope> copyBusy_;
    QPointer<QWidget> owner_;
    int ownerKind_ = 0;
    bool placed_ = false;
    bool unloaded_ = false;
};
