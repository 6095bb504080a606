#pragma once
// The base of every simulation window (concentration-time window, reactor
// windows, fitting window): the named-control contract plat::SimForm over the
// window's real controls and invisible placeholders, and the family handlers
// that are the same on every window: numeric keys with the edit flag and the
// Enter walk, selecting a box's text on focus, the add-curves and
// special-scaling boxes, standard values, help, close and the remembered
// position.
//
// A window builds its controls, registers each under its contract name
// (registerControl / makeInp), declares placeholders for the names it carries
// without use (addPlaceholder), and calls wireFamily() once. Its own change
// handler of the input boxes is Inp_Change; it acts on a user's edit only
// while InputTyped is set (takeInputTyped()), so the program's own writes into
// a box never count as edits.
#include "platform/control_store.h"
#include "platform/sim_form.h"
#include "reactors/reactor_calc.h"
#include "shared/ui/sim_context.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BackgroundCalc;
class QLabel;
class QLayout;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;
class QRadioButton;

class SimWindowBase : public QWidget, public plat::SimForm {
    Q_OBJECT
public:
    /** `name` is the window's name in the registry ("frmBatch", ...); `top`
     *  and `left` its remembered position in the workspace (twips). */
    SimWindowBase(SimContext& ctx, const char* name, int16_t& top, int16_t& left);
    ~SimWindowBase() override;

    // ---- the control contract
    using plat::SimForm::setText;
    using plat::SimForm::text;
    // both bases name these; the contract's forms take a control name
    using QWidget::setEnabled;
    using plat::SimForm::setEnabled;
    using QWidget::setVisible;
    using plat::SimForm::setVisible;
    using QWidget::setToolTip;
    using plat::SimForm::setToolTip;
    bool hasControl(std::string_view name, int index = plat::kNoIndex) const override;
    void setText(std::string_view name, int index, plat::Prop p, const std::string& value) override;
    std::string text(std::string_view name, int index, plat::Prop p) const override;
    void setNum(std::string_view name, int index, plat::Prop p, int value) override;
    int num(std::string_view name, int index, plat::Prop p) const override;
    void focusWindow() override;

    /** The real control of a name, nullptr for a placeholder or an unknown name. */
    QWidget* control(std::string_view name, int index = plat::kNoIndex) const;
    template <class W>
    W* controlAs(std::string_view name, int index = plat::kNoIndex) const {
        return qobject_cast<W*>(control(name, index));
    }
    /** Input box Inp(index), nullptr for a placeholder. */
    QLineEdit* inp(int index) const;
    const char* formName() const { return name_; }

    // ---- the family handlers
    /** Numeric key filter, edit flag and Enter walk of the input boxes. */
    void Inp_KeyPress(int index, int& keyAscii);
    void Inp_GotFocus(int index);
    void chkDelDiagram_Click();
    void chkSpecialScaling_Click();
    void optSpecialScaling_Click(int index);
    void cmdReset_k_Click();
    /** Opens the window's help topic; the answer is ignored. */
    void showHelp(int contextId);
    /** Stores the position for the program run; never cancels the unload. */
    void Form_QueryUnload();
    /** Unloads the window itself (from one of its own handlers). */
    void unloadSelf();

    /** Set by a user's keyboard edit of an input box. */
    int16_t InputTyped = 0;
    /** Reads and clears InputTyped: true when the change being handled is the user's. */
    bool takeInputTyped();

    // ---- the reactor windows (batch, tube, stirred tank, cascade)
    /** Shows the extents of reaction of the last run. */
    void cmdShowKsi_Click();
    void cmdCloseKsi_Click();
    /** Opens the protocol window, which takes this window's result rows. */
    void cmdProtocol_Click();
    /** Closes the protocol window (writing its pending rows), then this window. */
    void cmdEsc_Click();
    /** Set from loading until a run enables cmdProtocol. */
    int16_t FirstCalc = -1;
    /** True while a calculation of this window runs beside the event loop. */
    bool calculating() const;

signals:
    /** A calculation that ran beside the event loop has ended and shown its results. */
    void calculationFinished();

protected:
    /** Registers a control under its contract name (index kNoIndex for a plain control). */
    void registerControl(std::string_view name, int index, QWidget* w);
    /** A real input box Inp(index) with the family's key and focus handling. */
    QLineEdit* makeInp(int index);
    /** Declares an invisible placeholder that keeps what is written to it. */
    void addPlaceholder(std::string_view name, int index = plat::kNoIndex, const std::string& caption = {});
    /** Connects the family's boxes and buttons that the window carries. */
    void wireFamily();
    /** Routes key presses of a box (not an Inp box) through a KeyAscii handler. */
    void filterKeys(QLineEdit* box, std::function<void(int&)> handler);
    /** Selects the whole text of a box when it gets the focus. */
    void selectOnFocus(QLineEdit* box);

    // ---- conventions of the reactor calculations
    /** The extents frame fraKsi with lblTextKsi_1, lblTextKsi_2 and
     *  cmdCloseKsi, and the button cmdShowKsi with `showCaption`; both wired. */
    QWidget* makeKsiFrame();
    QPushButton* makeShowKsi(const char* showCaption);
    /** cmdEsc (Esc presses it), cmdHelp (topic `helpId`) and cmdProtocol, wired. */
    QPushButton* makeEscButton(const char* caption);
    QPushButton* makeHelpButton(int helpId);
    QPushButton* makeProtocolButton();
    /** Runs `calc` on a copy of the workspace beside the event loop (long
     *  runs keep the windows painting under the busy pointer). Afterwards
     *  its results tReaktor and cEnd are the workspace's when it succeeded
     *  (a failed run leaves the workspace as it was), the boxes it asked
     *  for are shown, and `done` gets its outcome, the text of a run-time
     *  error that ended it ("" when none) and the copy it ran on (for
     *  results beyond those two). */
    void runCalculation(std::function<vel::CalcOutcome(vel::Workspace&, plat::Messages&)> calc,
                        std::function<void(vel::CalcOutcome, const std::string&, const vel::Workspace&)> done);
    /** Writes a result as Single text into Inp(index); nothing beyond the Single range. */
    void showResult(int index, double value);
    /** The number a box shows, read as the boxes are read (decimal point only). */
    double shownValue(int index) const;
    /** Input problems: one critical box with the window's title. */
    void refuse(const std::string& message, const std::string& title);
    /** After the input checks: the order reset written back, and a message
     *  shown with `title`; true when the inputs were refused. */
    bool refuseInputs(const std::string& message, bool orderReset, const std::string& title);
    /** Which of the boxes the checks depend on the model shows. */
    vel::ReactorInputsShown shownInputs() const;
    /** The single result row with the feed, outlet and rate constants as
     *  their boxes show them; the other columns 0. */
    void storeShownConcentrationsAndConstants();
    /** Writes the order reset of a check into the model window's order box. */
    void resetOrderBox();
    /** After a shown result: the extents and diagram buttons enabled, and on
     *  the first run the protocol button. */
    void resultDone();
    /** Texts written with the system's decimal comma (or pasted with one)
     *  get the point the boxes are read with; true when the text changed, in
     *  which case the change handler has run again on the new text. */
    bool keepDecimalPoint(int index);
    /** Model 20: Label7 names the model with its order n ("0.00"). */
    void showOrderInModelCaption();
    /** Which of Inp(1), Inp(11), Inp(12) the model shows. */
    bool boxShown(int index) const;
    /** The diagram frame: cmdDiagram, chkDelDiagram with `addCaption`,
     *  chkSpecialScaling and optSpecialScaling(0..4); cmdDiagram runs
     *  drawReactorDiagram(). */
    QWidget* makeDiagramFrame(const char* title, const char* diagramTip, const char* addCaption);
    /** Label7, the model caption across the top (yellow, centred, bordered). */
    QLabel* makeModelCaption();
    /** A label registered under its control name. */
    QLabel* makeLabel(const char* name, const char* caption);
    /** lblStoff(first..first+4) "A".."Q" beside Inp(first..first+4); the
     *  result boxes (first 5) are light yellow. */
    QLayout* makeSpeciesBoxes(int first);
    /** The left column of a reactor window: two headings, the feed boxes,
     *  the picture, the result heading Label3 (enabled with the special
     *  scaling), its unit heading and the result boxes. Labels as name, caption. */
    QLayout* makeSpeciesColumn(const std::array<std::pair<const char*, const char*>, 4>& labels, QWidget* picture);
    /** Frame1 " Vorgabe einer Größe " (with an empty grid) and its options
     *  optInpSelect(0..) with `captions`; choosing one runs optInpSelect_Click. */
    QWidget* makePrescribedFrame(std::initializer_list<const char*> captions, QRadioButton** options);
    /** The choice of the prescribed quantity of a reactor window. */
    virtual void optInpSelect_Click(int) {}
    /** The row `labelName` "t /", lblZeitEinheit and Inp(14). */
    QLayout* makeTimeRow(const char* labelName);
    /** Rahmen5 with cmdReset_k, Bz(5..7), unit1..unit3 and Inp(10..12). */
    QWidget* makeRateConstants(QPushButton*& reset);
    /** The row of buttons at the bottom of a reactor window. */
    QLayout* makeBottomRow(std::initializer_list<QWidget*> buttons);
    /** Loading: the special scaling as the workspace holds it. */
    void loadSpecialScaling();
    /** Activation: the add-curves box usable only while the chart holds curves. */
    void activateAddCurves();
    /** Activation: the conversion caption Label5 and the tooltips of the
     *  conversion option and Inp(13) for a reversible model or not. */
    void showConversionRange(int conversionOption);
    /** Locks the input boxes `boxes` light yellow, except the prescribed
     *  ones, which are open and white. */
    void markPrescribed(const std::vector<int>& boxes, const std::vector<int>& prescribed);
    /** The stirred tank's and the cascade's choice of the two prescribed
     *  quantities (ContiModus): their boxes open, the other two locked. */
    void chooseContiMode(int mode);
    /** Reads the continuous reactor's quantities as their boxes show them:
     *  U(A) into ws.UA (unless `withConversion` is false), the volume into V,
     *  the flow into ws.VStrom, the mean residence time into ws.tReaktor. */
    void readContiQuantities(double& V, bool withConversion = true);
    /** Runs an engine calculation under the busy pointer: `calc` sets its
     *  flag when it fails, and a run-time error it throws counts as a
     *  failure too. True when it succeeded. */
    bool runEngine(const std::function<void(int16_t& failed)>& calc);
    /** The same, a failure told as "Berechnungsfehler aufgetreten" titled `title`. */
    bool runEngineOrSay(const std::function<void(int16_t& failed)>& calc, const std::string& title);
    /** "Berechnungsfehler aufgetreten", titled `title`. */
    void sayCalcError(const std::string& title);
    /** "Diagramm": the course of the model from 0 to tReaktor to the chart. */
    void drawReactorDiagram();
    /** The curves of the diagram kind DiagrammTyp to the chart: added to the
     *  open chart while KurvenZufuegen is set, else in a new chart window. */
    void handCurvesToChart();
    /** Marks the current mean residence time tReaktor in the open chart. */
    void markResidenceTime();
    /** Handler of the diagram frame's cmdDiagram. */
    virtual void cmdDiagram_Click() { drawReactorDiagram(); }

    /** Change handler of Inp(index); runs for every change of the text. */
    virtual void Inp_Change(int) {}
    /** Runs when the window becomes the active child (also after loading). */
    virtual void Form_Activate() {}

    QWidget* frame() const; // the MDI sub-window, or the window itself
    QMdiSubWindow* subWindow() const;

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

    SimContext& ctx_;
    vel::Workspace& ws_;
    /** The window's height follows its controls (rows a model hides leave no gap). */
    bool fitHeight_ = false;

private:
    bool boxUsable(int index) const;
    using Key = std::pair<std::string, int>;
    const char* name_;
    int16_t& top_;
    int16_t& left_;
    std::map<Key, QWidget*> controls_;
    std::map<Key, std::map<plat::Prop, int>> geometry_; // Top/Height written to controls a layout places
    plat::ControlStore placeholders_;
    std::map<QObject*, std::pair<QLineEdit*, std::function<void(int&)>>> keyHandlers_;
    std::map<QObject*, QLineEdit*> focusSelect_;
    bool placed_ = false;
    int heightPx_ = 0; // height the model choice asked for (0 = none)
    std::unique_ptr<BackgroundCalc> calc_;
};
