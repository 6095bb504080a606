#pragma once
// "Berechnung Verweilzeit-Verteilung": density E and cumulative F of the
// residence time of one stirred tank or a cascade of N equal tanks, drawn
// into the chart window one curve per button press.
#include "simwindow/ui/sim_context.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmVerweilCalc : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmVerweilCalc";

    explicit frmVerweilCalc(SimContext& ctx);
    ~frmVerweilCalc() override;

    void Form_Load();
    void txtVR_Change();
    void txtVPunkt_Change();
    void txtNKask_Change();
    void optxAchse_Click(int index);
    void cmdDiaE_RK_Click() { drawCurve(true); }
    void cmdDiaF_RK_Click() { drawCurve(false); }
    void cmdCloseDiag_Click();

    float VGesamt = 0.05f;
    float VPunkt = 0.004f;
    double tMittel = 12.5;
    bool XAchseT = true;

    QLineEdit *txtNKask, *txtVR, *txtVPunkt, *txttm;
    QLabel *Label1, *Label2, *Label4, *Label5, *Label6, *Label7;
    QGroupBox *Frame1, *frKessel, *Frame5, *Frame6;
    QRadioButton* optxAchse[2];
    QPushButton *cmdDiaE_RK, *cmdDiaF_RK, *cmdCloseDiag, *cmdHelp, *cmdEsc;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    /** Reads a Single box into `value`; a number beyond the Single range is
     *  refused, naming the box, and the box shows `value` again. */
    bool readSingle(QLineEdit* box, const char* name, float& value);
    void drawCurve(bool densityE);
    void setKesselCaptions(const char* single);
    void showModelWindow(bool on);
    QWidget* frame() const;

    SimContext& ctx_;
    bool loaded_ = false;
    /** Closed already: the frame's close that follows changes nothing more. */
    bool closed_ = false;
};

/** Registers the calculator with the main window's window factories. */
class WindowHost;
void InstallResidenceWindows(WindowHost& main, SimContext& ctx);
