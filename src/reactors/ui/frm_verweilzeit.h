#pragma once
// "Visualisierung: Verweilzeit eines Tracers": a dose of dye in tank 1 of one
// to six stirred tanks is washed through the cascade step by step; the tanks
// show its concentration, the outlet series goes to the chart afterwards. The
// flow runs on a timer, so Stopp and closing the window act between steps.
#include "platform/window_commands.h"
#include "reactors/tracer.h"
#include "simwindow/ui/sim_context.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class WindowHost;
class StirrerAnimation;
namespace plat {
class TwipsPicture;
}

class frmVerweilzeit : public QWidget, public plat::StoppableWindow {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmVerweilzeit";
    static constexpr int kNarrowWidth = 9940, kWideWidth = 13980;  // twips

    explicit frmVerweilzeit(SimContext& ctx);
    ~frmVerweilzeit() override;

    void Form_Load();
    void Form_Activate();
    void txtNKask_Change();
    void cmdIndikatorfarbe_Click();
    void cmdStartFlow_Click();
    void cmdVZStop_Click();
    void stopRun() override { cmdVZStop_Click(); }
    void StopCascade();
    void cmdDiagram_Click();
    void chkAnimation_Click();
    /** One step of the running flow (the flow timer's tick). */
    void flowStep();

    bool flowing() const { return flowTimer_.isActive(); }
    const vel::TracerFlow& flow() const { return flow_; }
    QTimer& flowTimer() { return flowTimer_; }
    StirrerAnimation& stirrers() { return *stirrers_; }
    plat::TwipsPicture& picture() { return *picture_; }
    /** Window width in twips the tanks need (wider for six). */
    int widthTwips() const { return widthTwips_; }

    QLineEdit* txtNKask;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    QPushButton *cmdIndikatorfarbe, *cmdStartFlow, *cmdVZStop, *cmdDiagram, *cmdHelp, *cmdEsc;
    QCheckBox* chkAnimation;
    QSlider* Slider_verzoegerung;
    std::array<QLabel*, 7> lblMessung{};  // 1..6

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void DrawTracerTank(int i);
    void FillTracerTank(int i);
    void drawPipes();
    void setButtonGreen(QPushButton* b, bool green);
    void setIdleControlsEnabled(bool on);
    void finishFlow();
    QWidget* frame() const;

    SimContext& ctx_;
    vel::Workspace& ws_;
    vel::TracerFlow flow_{1};
    QTimer flowTimer_;
    plat::TwipsPicture* picture_ = nullptr;
    QWidget* pictureClip_ = nullptr;
    std::unique_ptr<StirrerAnimation> stirrers_;
    int widthTwips_ = kNarrowWidth;
    bool loaded_ = false;
    /** Closed already: the frame's close that follows changes nothing more. */
    bool closed_ = false;
    bool inNChange_ = false;
};

/** Registers the tracer window with the main window's window factories. */
void InstallTracerWindow(WindowHost& main, SimContext& ctx);
