#pragma once
// The isothermal tube (plug-flow) reactor: inlet concentrations, rate
// constants, flow velocity and one of reaction time, tube length or
// conversion; computes the other two and the outlet, shows the extents, draws
// the profile along the tube and colours the outlet arrow of its picture.
#include "reactors/ui/reactor_window.h"

#include <array>

class QLabel;
class QRadioButton;
namespace plat {
class TwipsPicture;
}

class frmRohrreaktor : public ReactorWindowBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmRohrreaktor";
    explicit frmRohrreaktor(SimContext& ctx);

    void reinit() override { InitRohr(); }
    /** Resets results and picture for a new model, order or input. */
    void InitRohr();
    void Form_Load();
    void Form_Activate() override;
    void optInpSelect_Click(int index) override;
    void cmdCalcRohr_Click();
    /** The profile along the tube: the chart is flagged for the tube first. */
    void cmdDiagram_Click() override;
    /** The meander tube with its outlet arrow coloured by the conversion U. */
    void DrawRohr(double U);

    QPushButton *cmdCalcRohr, *cmdReset_k;
    QRadioButton* optInpSelect[3];
    QLabel *Label7, *Label8;
    plat::TwipsPicture* picture;

protected:
    void Inp_Change(int index) override;
    std::string inputName(int index) const override;

private:
    void build();
    /** The results of a calculation that has ended (beside the event loop or at once). */
    void showCalculation(vel::CalcOutcome r, const std::string& error, int mode);
    /** The boxes of the two quantities of t, l and U(A) a run computes. */
    std::array<int, 2> resultBoxes() const;
    /** After a run without result: no box shows a value an earlier run left. */
    void dropResults();
    void storeResultRow();
};
