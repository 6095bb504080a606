#pragma once
// "Punkte eingeben/editieren (X-Y-Editor)": a free list of x-y points, typed,
// pasted, loaded from x-y files, converted, printed, saved and handed to the
// chart as a point set or a curve. The list belongs to the window alone.
#include "evaluation/xy_list.h"
#include "platform/window_commands.h"
#include "simwindow/ui/sim_context.h"

#include <QWidget>

#include <functional>
#include <memory>

class BackgroundCalc;
class ExpCellDelegate;
class ExpDataGrid;
class XYListModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class WindowHost;

class frmXYEdit : public QWidget, public plat::EditorGridCommands {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmXYEdit";

    /** `popupMenu` pops up the main window's x-y editor context menu at a global point. */
    frmXYEdit(SimContext& ctx, std::function<void(const QPoint&)> popupMenu = {});
    ~frmXYEdit() override;

    void Form_Load();
    void optInputMode_Click(int index);
    /** Takes the two input boxes into the list (append or overwrite the current row). */
    void OKinput_Click();
    void FillXYGrid();
    void SetXYButtons();
    void cmdErase_Click();
    void ZeroMarkedCells();
    void cmdAus_Click();
    void XSort_Click();
    void YSort_Click();
    void cmdChangeXY_Click();
    /** Reads the chosen x-y file beside the event loop; its points replace the
     *  list once it has been read (xyLoaded), a file that cannot be read is
     *  named and changes nothing. */
    void cmdLoad_Click();
    /** Whether an x-y file is being read. */
    bool xyLoading() const;
    void cmdSave_Click();
    /** The closing question; true when the user cancelled (or a save did not happen). */
    bool XYSaveFrage();
    void cmdClipEinfuegen_Click();
    void CopyMarkedCells();
    void cmdExecManip_Click();
    void cmdPrint_Click();
    void cmdDrawXY_Click();
    // The main window's context menu of the grid.
    void copyMarkedCells() override { CopyMarkedCells(); }
    void pasteClipboard() override { cmdClipEinfuegen_Click(); }
    void zeroMarkedCells() override { ZeroMarkedCells(); }
    /** Removes nothing while the list is empty (the erase button is disabled then). */
    void removeMarkedRows() override;

    const vel::xy::XYList& points() const { return XYPunkte; }
    bool changed() const { return XYGeaendert; }

    // Controls.
    QGroupBox *R1, *fraManipulation, *Frame3, *Frame5, *fraXYComment;
    QRadioButton *optInputMode[2], *optManip[6], *optIsPoints[2];
    QLabel *lblZeile, *lblW;
    QLineEdit *y[2], *txtW, *txtComment;
    ExpDataGrid* Grid;
    QPushButton *OKinput, *cmdLoad, *cmdSave, *cmdClipEinfuegen, *cmdManip, *cmdChangeXY, *cmdExecManip,
        *cmdCloseManip, *XSort, *YSort, *cmdAus, *cmdErase, *cmdPrint, *cmdHelp, *cmdEsc, *cmdDrawXY,
        *cmdClipboard, *cmdEraseSelected;

signals:
    /** A file's points have replaced the list. */
    void xyLoaded();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void buildControls();
    void selectRow(int row);
    /** Makes the row current (x cell) without loading it into the input row. */
    void makeCurrent(int row);
    void cellEntered(int row, int column, const QString& text, bool unchanged);
    void cellKeyAccepted(int row);
    void checkEdited(int row, bool ticked);
    void setCount();
    void showLoadedCaption();
    /** First and last marked row (0-based); last < 0 when nothing is marked. */
    std::pair<int, int> markedRows() const;
    char decimalSep() const;
    /** A point's value as the boxes and the list write it ("0,622902"). */
    QString shown(float v) const;
    QWidget* frame() const;
    bool saveXY();

    SimContext& ctx_;
    vel::Workspace& ws_;
    std::function<void(const QPoint&)> popupMenu_;
    std::unique_ptr<BackgroundCalc> load_; // reads x-y files beside the event loop
    vel::xy::XYList XYPunkte;
    XYListModel* model_ = nullptr;
    ExpCellDelegate* delegate_ = nullptr;
    bool EditModus = false;
    bool XYGeaendert = false;
    int AktZeile = 1;
    double EingabeX = 0, EingabeY = 0;
    int ManipTyp = 0;
    bool loaded_ = false;
    /** The close was answered and accepted: the frame's own close that follows asks nothing more. */
    bool closed_ = false;
    bool filling_ = false;
    /** The caption counts the rows (after a load or a removal) and follows their number. */
    bool countInCaption_ = false;
};

/** Registers the x-y editor with the main window's window factories. */
void InstallXYEditor(WindowHost& main, SimContext& ctx);
