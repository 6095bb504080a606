#pragma once
// The Arrhenius/Eyring calculator: k at a temperature from A and EA, or from
// the activation enthalpy and entropy, in the program's time unit and per
// second. Every activation reloads law, parameters and units from the workspace.
#include "evaluation/ui/calc_window.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmArrheniusRechner : public CalcWindowBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmArrheniusRechner";
    explicit frmArrheniusRechner(SimContext& ctx);

    void Form_Activate() override;
    void cmdCalc_Click();

    QLineEdit* txtInpArrh(int i) const { return txtInpArrh_[static_cast<std::size_t>(i)]; }
    QLabel *lblFormel, *lblUnitEA, *lblUnitk0, *lblRO, *lblk0Eyring, *lblk0, *lblEA, *lblTK, *lblkEinheitsec, *lblkEinheit;
    QLineEdit *txtksecResult, *txtkResult;
    QPushButton *cmdCalc, *cmdClose;

private:
    std::array<QLineEdit*, 4> txtInpArrh_{};
};
