#pragma once
// The single-point calculator "  Einzelpunkt-Rechner": concentrations of the
// current model at a typed time (c(S) in the Michaelis-Menten mode), beside
// the chart window that opened it.
#include "simwindow/ui/sim_context.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class frmVGraphCalc : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmVGraphCalc";
    explicit frmVGraphCalc(SimContext& ctx);
    ~frmVGraphCalc() override;

    void Form_Load();
    void txtX_KeyPress(int& keyAscii);
    void cmdGraphCalcExec_Click();

    QLabel *lblXEingabe, *lblZeit;
    QLineEdit* txtX;
    std::array<QLabel*, 5> lblRes{}, lblResult{};
    QPushButton *cmdGraphCalcExec, *cmdCloseGraphCalc;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void closeEvent(QCloseEvent* e) override;

private:
    SimContext& ctx_;
};

/** The chart's button "SingleCalc": refuses rate curves, otherwise shows the
 *  calculator (loading it when needed) and gives it the focus. */
void cmdSingleCalc_Click(SimContext& ctx);
