#pragma once
// The base of the reactor windows (batch, tube, stirred tank, cascade): what
// they share beyond the simulation windows' contract. The extents frame, the
// protocol and close buttons, the result boxes and the protocol button's first
// enabling, the calculation guarded beside the event loop with its messages,
// the engine run under the busy pointer, the diagram frame and its hand-over
// to the chart, and the modes and quantities of the stirred tank and the
// cascade.
#include "reactors/reactor_calc.h"
#include "simwindow/ui/sim_window.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BackgroundCalc;
class QLabel;
class QLayout;
class QPushButton;
class QRadioButton;

/** How a reactor window tells a calculation that gave no result. */
struct NoResultMessages {
    const char* errorTitle; // a run-time error or the engine's failure
    bool diagramWaits;      // the diagram button disabled until the next result
};

class ReactorWindowBase : public SimWindowBase {
    Q_OBJECT
public:
    ReactorWindowBase(SimContext& ctx, const char* name, int16_t& top, int16_t& left);
    ~ReactorWindowBase() override;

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
    bool calculating() const override;
    /** The rate constants of the shown boxes into the workspace, as a run
     *  takes them: a change of the time unit converts the constants that
     *  stand beside the results, not a k1 an evaluation stored meanwhile. */
    void takeShownConstants();

protected:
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
    /** Writes a result into Inp(index) as every box is written (vel::boxText:
     *  "0.15", a digit before the point); nothing beyond the Single range. */
    void showResult(int index, double value);
    /** The number a box shows, read as every box is read (num::val: a decimal comma or point). */
    double shownValue(int index) const;
    /** The feed c(i,0) and the rate constants of the shown boxes, as the
     *  boxes show them, into the workspace: a run computes with what stands
     *  beside it, also where another window (an evaluation storing its k)
     *  changed the workspace's constants meanwhile. */
    void takeShownFeedAndConstants();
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
    /** The names of the stirred tank's and the cascade's quantities V (`volume`),
     *  V* and tau (`residenceTime`) in a refusal; the other boxes as every window names them. */
    std::string contiInputName(int index, const char* volume, const char* residenceTime) const;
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
    /** "Berechnungsfehler aufgetreten", titled `title`, with the text of the
     *  run-time error that ended the calculation when there is one. */
    void sayCalcError(const std::string& title, const std::string& error = {});
    /** A run-time error that ended a calculation or its checks, told as `how` says. */
    void calcFailed(const std::string& error, const NoResultMessages& how);
    /** The outcome of a calculation run by runCalculation: true when it gave a
     *  result to show; otherwise the run-time error that ended it, the refusal
     *  of an outcome that is no result (vel::RefusalOf, with `search`, `t` and
     *  `tube` as there) or the engine's failure is told as `how` says. */
    bool calcGaveResult(vel::CalcOutcome r, const std::string& error, bool search, double t, bool tube,
                        const NoResultMessages& how);
    /** "Diagramm": the course of the model from 0 to tReaktor to the chart. */
    void drawReactorDiagram();
    /** The curves of the model's own diagram kind (DiagrammTyp set to it) to
     *  the chart: added to the open chart while KurvenZufuegen is set, else
     *  in a new chart window. */
    void handCurvesToChart();
    /** Marks the current mean residence time tReaktor in the open chart. */
    void markResidenceTime();
    /** Handler of the diagram frame's cmdDiagram. */
    virtual void cmdDiagram_Click() { drawReactorDiagram(); }

private:
    std::unique_ptr<BackgroundCalc> calc_;
};
