#pragma once
// The isothermal continuous stirred tank at steady state: of conversion,
// reaction volume, volumetric flow and mean residence time the user
// prescribes two (five calculation modes); the window computes the other two
// and the outlet, colours the tank by the conversion, turns its stirrer,
// hands a result row to the protocol and draws the outlet over the residence
// time.
#include "reactors/ui/reactor_window.h"

#include <memory>

class QCheckBox;
class QLabel;
class QRadioButton;
class StirrerAnimation;
namespace plat {
class TwipsPicture;
}

class frmRKconti : public ReactorWindowBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmRKconti";
    /** The tank stands this much higher than a tank of the cascade (twips). */
    static constexpr double kTankUp = 400;
    /** Centre and rows of the stirrer blade, in window twips. */
    static constexpr double kBladeX = 1020, kBladeTop = 3700 - kTankUp, kBladeBottom = 3900 - kTankUp;

    explicit frmRKconti(SimContext& ctx);
    ~frmRKconti() override;

    void reinit() override { InitRKconti(); }
    /** Back to "no result": empty outlet, still empty tank, buttons off. */
    void InitRKconti();
    void Form_Load();
    void Form_Activate() override;
    void optCalcConti_Click(int index);
    void cmdCalc_Click();
    void cmdStop_Click() { InitRKconti(); }
    void chkAnimation_Click();
    /** The tank with liquid and outflow coloured by the conversion U. */
    void DrawRKcontiReactor(double U);

    StirrerAnimation& stirrer() { return *stirrer_; }
    /** The reaction volume the window keeps (m^3). */
    double VReaktor = 0;

    QPushButton *cmdCalc, *cmdStop, *cmdReset_k, *cmfHelp;
    QRadioButton* optCalcConti[5];
    QCheckBox* chkAnimation;
    QLabel* Label7;
    plat::TwipsPicture* picture;

protected:
    void Inp_Change(int index) override;
    std::string inputName(int index) const override { return contiInputName(index, "das Reaktionsvolumen V", "die mittlere Verweilzeit t"); }
    void cmdDiagram_Click() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void storeResultRow();
    std::unique_ptr<StirrerAnimation> stirrer_;
};
