#pragma once
// The measured-data editor: the one measured data set of the workspace in a
// grid, an input row for typing points, sorting, excluding, the clipboard,
// data files, drawing the points and the program-wide time unit. Handlers of
// one concern live in frm_datedit_<concern>.cpp.
#include "chart/ui/frm_vgraph2d.h"
#include "evaluation/data_editor.h"
#include "shared/ui/app_context.h"
#include "platform/file_dialogs.h"
#include "platform/forms.h"
#include "platform/ui/registry_forms.h"
#include "platform/window_commands.h"
#include "shared/file_open.h"

#include <QWidget>

#include <array>
#include <map>
#include <string>

class ExpCellDelegate;
class ExpDataGrid;
class ExpDataModel;
class WindowHost;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

/** What the editor needs of the program around it; the running program
 *  fills it once, tests with their fakes. */
struct DataEditorContext {
    AppContext& app;
    ChartContext& chart;
    plat::FileDialogs& dialogs;        // the save dialog
    vel::FileOpenDialog& openDialog;   // the program's own file-open dialog
    WindowHost* main = nullptr;        // menus and toolbar the editor enables
};

class frmDatedit : public QWidget, public plat::FormControls, public plat::EditorGridCommands {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmDatedit";
    explicit frmDatedit(DataEditorContext& ctx, QWidget* parent = nullptr);
    ~frmDatedit() override;

    // Controls reached by name: ConfigureDataEditor and the unit captions.
    void setText(std::string_view control, int index, const std::string& text) override;
    void setCaption(std::string_view control, int index, const std::string& caption) override;
    void setEnabled(std::string_view control, int index, bool enabled) override;
    void setToolTip(std::string_view control, int index, const std::string& tip) override;
    void select(std::string_view control, int index) override;

    /** The control of this name and index (as "y", 3), nullptr when there is none. */
    QWidget* control(std::string_view name, int index = plat::kNoIndex) const;

    // ---- the grid and the input row
    void Form_Load();
    void FillDataGrid();
    /** Loads point row + 1 into the input row (a click on the grid). */
    void rowPick(int row, int column, bool giveFocus = true);
    void Grid_DblClick(int row, int column);
    void optInputMode_Click(int index);
    void OKinput_Click();
    void TSort_Click();
    void TemperaturSort_Click();
    void cmdApply_Click();
    void OK_Click();
    void cmdHelp_Click();

    // ---- clipboard, erasing, exclusion
    void CopyMarkedCells();
    void cmdClipEinfuegen_Click();
    void cmdErase_Click();
    void ZeroMarkedCells();
    void cmdAus_Click();
    // The main window's context menu of the grid.
    void copyMarkedCells() override { CopyMarkedCells(); }
    void pasteClipboard() override { cmdClipEinfuegen_Click(); }
    void zeroMarkedCells() override { ZeroMarkedCells(); }
    void removeMarkedRows() override { cmdErase_Click(); }

    // ---- files, drawing, time unit
    void cmdLoadFile_Click();
    void cmdAddFile_Click();
    void cmdSave_Click();
    void cmdDraw_ct_Click();
    void cmdDraw_rcS_Click();
    void cmdDraw_Tk_Click();
    void optZeit_Click(int index);
    /** The model window changed the program-wide unit: refill the grid and
     *  select the same unit here (nothing is converted again). */
    Q_INVOKABLE void TimeCallFromVelModel(int index);

    ExpDataGrid* grid() const { return grid_; }
    ExpDataModel* model() const { return model_; }
    QLineEdit* y(int i) const { return y_[static_cast<std::size_t>(i)]; }
    QLineEdit* lambdaInfin() const { return lambda_infin_; }
    QPlainTextEdit* txtComment() const { return txtComment_; }
    QRadioButton* optInputMode(int i) const { return optInputMode_[static_cast<std::size_t>(i)]; }
    QRadioButton* optZeit(int i) const { return optZeit_[static_cast<std::size_t>(i)]; }
    QLabel* lblZeile() const { return lblZeile_; }
    QLabel* lbl6() const { return Lbl6_; }
    QPushButton* button(const char* name) const;
    int aktZeile() const { return AktZeile_; }
    bool editMode() const { return EditModus_ != 0; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QPushButton* makeButton(const char* name, const QString& caption, const QString& tip = {});
    void name(QWidget* w, const std::string& n, int index = plat::kNoIndex);
    /** Writes a box's text from code: its change handler must not count it as the user's edit. */
    void writeBox(QLineEdit* box, const QString& text);
    /** The decimal sign of the window: the grid's, the system's (one
     *  separator per window, the input row's boxes included). */
    char separator() const;
    /** lambda(inf) as its box shows it, written as the grid writes numbers. */
    QString lambdaText() const;
    void yKey(int box, int& key);
    void lambdaInfinChanged();
    void commentChanged();
    void cellEntered(int row, int column, const QString& text, bool unchanged);
    void cellKeyAccepted(int row);
    void checkEdited(int row, bool ticked);
    void setCaptionText(const QString& text);
    void showEmptyList();
    void markChanged();
    /** Tells a window showing results of the points that they have changed. */
    void tellDataViews();
    void setDataMenus(bool points);
    void selectUnitOption(int index);
    void drawPoints(int kind);
    void sortBy(vel::SortKey key);
    void afterLoad();
    void configure();
    vel::InputRow readInputRow() const;

    DataEditorContext& ctx_;
    vel::Workspace& ws_;
    plat::RegistryForms forms_;

    ExpDataModel* model_ = nullptr;
    ExpCellDelegate* delegate_ = nullptr;
    ExpDataGrid* grid_ = nullptr;
    std::array<QLineEdit*, 9> y_{};
    std::array<QLabel*, 7> Bz1_{};
    std::array<QLabel*, 10> lblKopf_{};
    std::array<QRadioButton*, 2> optInputMode_{};
    std::array<QRadioButton*, 5> optZeit_{};
    QLineEdit* lambda_infin_ = nullptr;
    QPlainTextEdit* txtComment_ = nullptr;
    QLabel* lblZeile_ = nullptr;
    QLabel* Lbl6_ = nullptr;
    std::map<std::string, QWidget*> byName_;  // "y(3)", "tsort": the controls by lower-case name

    int16_t EditModus_ = 0;
    int AktZeile_ = 1;
    bool HinweisOffen_ = true;
    std::string titleText_;
    bool writing_ = false;       // the program writes a box: not the user's edit
    bool unitChanging_ = false;  // this editor's unit change is under way
    bool placed_ = false;
    bool appliedByOk_ = false;   // "OK" has taken the data over: the close does not again
};
