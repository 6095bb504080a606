#pragma once
// The fitting window " k-Fitting manuell / automatisch": fits the rate
// constants of the current model, the order and k of model 20, or the
// Arrhenius/Eyring parameters of non-isothermal data to the measured points,
// by hand (typed values, coarse and fine sliders) or automatically by the
// Marquardt-Nash method, and shows the model curve(s) over the points in the
// chart with the RMS of the fit.
#include "evaluation/fit_problem.h"
#include "evaluation/fitting.h"
#include "platform/window_commands.h"
#include "shared/general.h"
#include "simwindow/ui/sim_window.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BackgroundCalc;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QGroupBox;

class frmVFitting : public SimWindowBase, public plat::DiagramWindow, public plat::MeasuredDataView {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmVFitting";
    explicit frmVFitting(SimContext& ctx);
    ~frmVFitting() override;

    void Form_Load();
    void Form_Activate() override;
    void optManuAuto_Click(int index);
    void optkTFunktion_Click(int index);
    void chkFixed_Click(int index);
    void chkConcFQS_Click();
    /** Checks the parameters, simulates and draws the model curve(s). */
    void cmdDrawNewCurve_Click();
    void drawDiagram() override { cmdDrawNewCurve_Click(); }
    /** The data editor or a load has changed the measured points: the
     *  window takes them up as when it opens (see takeMeasuredData). */
    void measuredDataChanged() override;
    /** A new model or order: what belonged to the old one goes; the initial
     *  concentrations stay those of the data, which the model's defaults
     *  would otherwise replace where the data hold none. */
    void reinit() override;
    /** Starts the automatic fit; it runs beside the event loop and ends in fitFinished(). */
    void cmdAutoFitting_Click();
    void Slider_Change(int j, bool fine);
    void ShowFQSAndHeader();
    void cmdClose_Click();

    /** True while an automatic fit is running. */
    bool fitRunning() const;
    bool calculating() const override { return fitRunning(); }

    /** Changes the settings of the next automatic fits; tests lower their
     *  limits with it to see how the window ends a fit a limit ended. */
    static inline std::function<void(vel::FitSettings&)> adjustFitSettings;

    QSlider* slider(int j, bool fine) const { return (fine ? fein_ : grob_)[static_cast<std::size_t>(j)]; }
    QCheckBox* chkFixed(int j) const { return chkFixed_[static_cast<std::size_t>(j)]; }
    QCheckBox* chkConcFQS(int j) const { return chkConcFQS_[static_cast<std::size_t>(j)]; }
    QLabel* lblStdDev(int j) const { return lblStdDev_[static_cast<std::size_t>(j)]; }
    QLabel* lblPlusMinus(int j) const { return lblPlusMinus_[static_cast<std::size_t>(j)]; }
    QRadioButton* optManuAuto(int i) const { return optManuAuto_[static_cast<std::size_t>(i)]; }
    QRadioButton* optkTFunktion(int i) const { return optkTFunktion_[static_cast<std::size_t>(i)]; }
    QGroupBox* frak(int j) const { return frak_[static_cast<std::size_t>(j)]; }

    QPushButton *cmdDrawNewCurve, *cmdAutoFitting, *cmdClose, *cmdHelp;
    QLabel *Label7, *lblFQS, *lblAktEntropie;

    std::array<int16_t, 4> ParFixiert{};
    bool SliderReset = false;

signals:
    /** An automatic fit has ended and its results are shown. */
    void fitFinished();

protected:
    void Inp_Change(int index) override;
    std::string inputName(int index) const override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    struct FitJob;
    void build();
    /** Shows what an automatic fit found: its parameters when it fitted or
     *  when a limit ended it past the start, and with them its ± only when it fitted. */
    void finishFit(FitJob& job);
    /** The parameters a fit reached into the model, the boxes and the curve. */
    void applyFitParameters(const vel::FitVector& p);
    /** Checks the parameters and draws the model curve(s) with the RMS; a
     *  refusal is shown only when `tell`, else the chart just keeps no curve. */
    void drawCurves(bool tell);
    /** The measured points as they stand now: c(A,0) and c(B,0), the species
     *  they hold, the chart's axes, points and curve(s), as at the window's
     *  opening; the ± of a fit of other points go. The window that had the
     *  input keeps it. */
    void takeMeasuredData();
    /** Shows, enables and ticks the species check boxes as the points have them. */
    void showSpecies();
    /** No RMS and no chart line: none stands for the parameters shown. */
    void clearQuality();
    /** c(A,0) and c(B,0) of the data into the model and their boxes. */
    void showDataConcentrations();
    /** Why the points cannot carry a fit, in the words of the fit's opening. */
    std::string missingPoints() const;
    bool eyringMode() const;
    /** Entropy from the Eyring factor into sAkt and the caption; false (with the message) when it has none. */
    bool updateEntropy(bool wholeNumber);
    /** The entropy of the Eyring factor the window holds, without a message
     *  (an activation); the bare caption when the factor has none. */
    void showEntropy();
    void hideStdDevs();
    /** What the window's results would be computed from now. */
    vel::FitBasis basis() const;
    /** Takes away the ±, the RMS and the chart line whose parameters, mode,
     *  law, model, time unit or data have changed since they were computed. */
    void dropStaleResults();
    vel::SpeciesChoice speciesChoice() const;
    void notPossible(const std::string& text);
    void activateCalculator();
    /** The fit's mode (AuswModus) back into the workspace: a straight-line
     *  evaluation beside the window clears it for its own chart; the fitting
     *  commands set it before they show the window, and no mode of 0 is one
     *  of the window's. A temperature fit also takes its own model back. */
    void takeOwnMode();
    /** The parameters the boxes show (FitPar) into the model's constants
     *  before a drawing or a fit: an evaluation stores its k meanwhile. */
    void takeShownParameters();
    /** The end time of the fit's curves: the chart's x maximum, and at least
     *  the time of the points, which the chart's range then holds as well. */
    void takeCurveTimeRange();

    std::array<QSlider*, 4> grob_{}, fein_{};
    std::array<QCheckBox*, 4> chkFixed_{};
    std::array<QCheckBox*, 6> chkConcFQS_{};
    std::array<QLabel*, 4> lblStdDev_{}, lblPlusMinus_{};
    std::array<QRadioButton*, 2> optManuAuto_{};
    std::array<QRadioButton*, 3> optkTFunktion_{};
    std::array<QGroupBox*, 4> frak_{};
    std::vector<QWidget*> scaleLabels_[4];
    /** The basis of the RMS and chart line shown, and of the ± shown; none while none is shown. */
    std::optional<vel::FitBasis> drawnFor_, fittedFor_;
    bool loaded_ = false;
    bool sliding_ = false;
    bool sized_ = false;
    bool dataPending_ = false; // the new points are taken up once the change has ended
    bool chartWanted_ = false; // a chart was open when they changed
    uint8_t mode_ = 0;         // the fit's mode, as its command set it
    int16_t chosenModel_ = 0;  // a model chosen beside a temperature fit, taken when it closes
    std::vector<vel::FitBasis::Point> takenPoints_; // the points the window shows
    std::unique_ptr<BackgroundCalc> calc_;
};
