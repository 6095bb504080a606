#pragma once
// "   Optionen" of the Monte Carlo game: the pause after each step, the size
// and filling of the simulated points and the colours of A and P. OK stores
// them and applies them to an open game window; Cancel stores nothing.
#include "teaching/ui/teaching_context.h"

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

class frmVOption : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmVOption";
    /** Smallest and largest point size of the up-down buttons. */
    static constexpr int kMinPointSize = 1, kMaxPointSize = 30;

    explicit frmVOption(TeachingContext& ctx);
    ~frmVOption() override;

    void Form_Load();
    void cmdAColor_Click();
    void cmdPColor_Click();
    void cmdOK_Click();
    void cmdClose_Click();
    /** The up-down control: +1 or -1 on the number shown in Label56. */
    void UpDown1_PointSize_Change(int step);

    int32_t NeueFarbeA = 0, NeueFarbeP = 0;

    QSlider* Slider_geschwindigkeit = nullptr;
    QLabel *Label56 = nullptr, *Label2 = nullptr;
    QToolButton *UpDown1_Up = nullptr, *UpDown1_Down = nullptr;
    QCheckBox* chkSolidPoints = nullptr;
    QPushButton *cmdAColor = nullptr, *cmdPColor = nullptr, *cmdOK = nullptr, *cmdClose = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void build();
    void pickColour(QPushButton* button, int32_t& colour, const char* label);
    void unload();

    TeachingContext& ctx_;
    vel::Workspace& ws_;
};
