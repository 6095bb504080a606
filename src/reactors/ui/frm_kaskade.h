#pragma once
// The isothermal cascade of 2 to 7 equal stirred tanks at steady state: two
// of total residence time, tank volume and volumetric flow are given; the
// window computes the third and every stage's outlet, colours the tanks stage
// by stage on a timer, turns the stirrers, hands one protocol row per stage
// to the protocol and draws the staircase over the stages or the outlet over
// the residence time.
#include "shared/array2d.h"
#include "shared/general.h"
#include "reactors/ui/reactor_window.h"

#include <QTimer>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class StirrerAnimation;
namespace plat {
class TwipsPicture;
}

class frmKaskade : public ReactorWindowBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmKaskade";
    static constexpr int kNarrowWidth = 10200, kWideWidth = 13980;  // twips
    /** Pause after each tank is coloured, and after each empty tank drawn for a new count (ms). */
    static constexpr int kColourPauseMs = 300, kDrawPauseMs = 20;

    explicit frmKaskade(SimContext& ctx);
    ~frmKaskade() override;

    void reinit() override { InitCascade(); }
    /** Back to "no result": N empty yellow tanks, stage boxes emptied. */
    void InitCascade();
    void Form_Load();
    void Form_Activate() override;
    void optCalcKask_Click(int index);
    void txtNKask_Change();
    void cmdStart_Click();
    void cmdDiagram2_Click();
    void chkAnimation_Click();
    /** Colours stage i by U[i] (clamped into 0..1 in the array). */
    void FillCascadeStage(int i);
    /** Draws the empty tank i with its liquid coloured for U. */
    void DrawCascadeStage(int i, double U);

    /** A drawing sequence (stages coloured one by one, or tanks drawn for a
     *  new count) is running; the window takes no input meanwhile. */
    bool sequenceRunning() const { return sequenceTimer_.isActive(); }
    /** One step of the running sequence (its timer's tick). */
    void sequenceStep();
    QTimer& sequenceTimer() { return sequenceTimer_; }
    StirrerAnimation& stirrers() { return *stirrers_; }
    plat::TwipsPicture& picture() { return *picture_; }
    int widthTwips() const { return widthTwips_; }
    const std::vector<double>& UStufe() const { return UStufe_; }

    QLineEdit* txtNKask;
    QPushButton *cmdStart, *cmdDiagram2, *cmdReset_k;
    QRadioButton* optCalcKask[5];
    QCheckBox* chkAnimation;
    QLabel *Label1, *Label7, *lblZeitProKessel;

protected:
    void Inp_Change(int index) override;
    std::string inputName(int index) const override { return contiInputName(index, "das Volumen V eines Kessels", "die mittlere Gesamt-Verweilzeit t"); }
    void cmdDiagram_Click() override;
    void closeEvent(QCloseEvent* e) override;

private:
    enum class Sequence { None, Colour, Draw };
    void build();
    QWidget* buildStagePanel();
    /** Stage panel for N stages; `reset`: boxes read-only and emptied, U 0;
     *  else the tanks from 3 on are drawn by the drawing sequence. */
    void layoutStages(bool reset);
    void showSpeciesOfStages();
    void setPerTankCaption(double totalTime);
    void stopSequence();
    void beginSequence(Sequence kind, int intervalMs);
    void finishColouring();
    void startStirrers();
    char decimalSep() const;
    int stages() const { return ws_.NKaskade; }

    double VKessel = 0;
    std::vector<double> UStufe_;
    vel::Array2D<double> cStufe_;

    plat::TwipsPicture* picture_ = nullptr;
    QWidget* pictureClip_ = nullptr;
    QWidget* shield_ = nullptr;
    std::array<QGroupBox*, 8> fraAusgang_{};
    std::array<QLabel*, 8> lblUA_{};
    std::unique_ptr<StirrerAnimation> stirrers_;
    QTimer sequenceTimer_;
    Sequence sequence_ = Sequence::None;
    std::optional<vel::BusyScope> sequenceBusy_; // while a sequence runs
    int sequenceNext_ = 0;
    int widthTwips_ = kNarrowWidth;
    bool inNChange_ = false;
    bool loaded_ = false;
};
