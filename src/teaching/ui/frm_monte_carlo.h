#pragma once
// "Reaktionsablauf als Zufallsspiel": the Monte Carlo game on a board of
// molecules beside a small chart of the simulated and the predicted numbers of
// A and P. A run is a timer stepper: each tick draws molecules until a pause
// is due or its time slice is used up, so the window stays responsive and
// closing it or pressing Stop ends the run at once.
#include "teaching/monte_carlo.h"
#include "teaching/ui/teaching_context.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace plat {
class Chart2D;
}

class frmMonteCarlo : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmMonteCarlo";

    explicit frmMonteCarlo(TeachingContext& ctx);
    ~frmMonteCarlo() override;

    // Events and procedures of the window.
    void Form_Load();
    void Form_Resize();
    void Form_QueryUnload();
    void cmdStart_Click();
    void cmdStop_Click();
    void cmdContinue_Click();
    void cmdRefresh_Click();
    void optN0_Click(int index);
    void optGK_Click(int index);
    void chkFlashOn_Click();
    void cmdClipboard_Click();
    void cmdOptions_Click();
    void cmdHelp_Click();
    /** One tick of a run (the timer calls it; tests may call it instead of waiting). */
    void Timer_Tick();
    /** Applies the options' symbol size and shape to the simulated series. */
    void applyPointStyle();

    bool running() const { return running_; }
    const teach::MonteCarloGame& game() const { return game_; }
    const teach::BoardSize& board() const { return board_; }
    float K() const { return K_; }
    int modus() const { return modus_; }
    /** The board as the screen shows it, flashes included. */
    QImage boardPicture() const { return picture_; }
    /** Centre of molecule i in window pixels. */
    QPointF moleculeCentre(long index) const;
    int16_t BlitzAn = 0;
    int16_t StoppFlag = 0;
    int16_t WeiterModus = 0;

    // Controls.
    plat::Chart2D* Chart2D2 = nullptr;
    QWidget* fraHeadline = nullptr;
    QLabel *Label3, *lblA, *lblP, *PfeilHin, *PfeilRueck, *lblBildText;
    QPushButton *cmdClipboard, *cmdOptions, *cmdHelp, *cmdClose, *cmdRefresh, *cmdStop, *cmdContinue, *cmdStart;
    QCheckBox* chkFlashOn = nullptr;
    QGroupBox *Frame1, *Frame2;
    std::array<QRadioButton*, 6> optN0{};
    std::array<QRadioButton*, 3> optGK{};

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildControls();
    void setupChart();
    void SetMCAchsen();
    void CalcAndDrawCurve(int serie);
    void ZeichneMCKurve(int serie, std::vector<vel::PunktXY>& buffer);
    void ZeichneBrett();
    void ZeichneMolekuel(long index, int32_t farbe);
    void AddMCPunkt(double ax, double ay, double px, double py, long nr);
    void SetzeBedienungAus();
    void SetzeBedienungEin();
    void beginRun();
    void endRun();
    void chooseFont(QRadioButton* const* buttons, int count, int chosen);
    void layoutOptionRow(QGroupBox* box, QRadioButton* const* buttons, const int* lefts, int count);
    int buttonStep(const QWidget* b) const;
    /** The headline letters in the colours of A and P. */
    void colourHeadline();
    /** Width the window needs to show its frames and its row of buttons side by side. */
    int neededWidth() const;
    QWidget* frame() const;

    TeachingContext& ctx_;
    vel::Workspace& ws_;
    teach::MonteCarloGame game_;
    teach::BoardSize board_{};
    float K_ = 0.5f;
    int modus_ = 1;
    bool running_ = false;
    bool placed_ = false;
    QTimer timer_;
    // The board: a persistent picture in window pixels and the flash discs shown over it.
    QImage picture_;
    std::vector<QRectF> flashes_;
    double brettX_ = 0, brettY_ = 0, seite_ = 0; // twips
    double zelle_ = 0, radius_ = 0, blitzRadius_ = 0;
};
