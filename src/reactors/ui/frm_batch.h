#pragma once
// The isothermal batch reactor: initial concentrations, rate constants and
// either the reaction time or the conversion of A; computes the end
// concentrations or the time the conversion needs, shows the extents, draws
// the course, hands a result row to the protocol and colours the vessel.
#include "reactors/ui/reactor_window.h"

class QLabel;
class QRadioButton;
namespace plat {
class TwipsPicture;
}

class frmBatch : public ReactorWindowBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmBatch";
    explicit frmBatch(SimContext& ctx);

    void reinit() override { InitBatch(); }
    /** Resets results and picture for a new model, order or input. */
    void InitBatch();
    void Form_Load();
    void Form_Activate() override;
    void optInpSelect_Click(int index) override;
    void cmdCalcBatch_Click();
    /** The vessel with its liquid coloured by the conversion U. */
    void DrawBatchReactor(double U);

    QPushButton *cmdCalcBatch, *cmdReset_k;
    QRadioButton* optInpSelect[2];
    QLabel* Label7;
    plat::TwipsPicture* picture;

protected:
    void Inp_Change(int index) override;
    std::string inputName(int index) const override;
    const char* refusalTitle() const override { return "keine Ausführung möglich"; }

private:
    void build();
    /** The results of a calculation that has ended (beside the event loop or at once). */
    void showCalculation(vel::CalcOutcome r, const std::string& error, bool conversion);
    /** The box of the quantity a run computes besides the outlet: U(A), or t when U(A) is given. */
    int resultBox() const;
    /** After a run without result: no box shows a value an earlier run left. */
    void dropResults();
    void storeResultRow();
};
