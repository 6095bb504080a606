#pragma once
// The concentration-time window: initial concentrations, t(max) and k1..k3 of
// the current model; draws the concentration-time or rate-time curves (or, for
// model 10, the Michaelis-Menten diagram) in the chart window and lists them in
// the value table.
#include "platform/window_commands.h"
#include "simwindow/ui/sim_window.h"

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class frmPrepareTimeDiagram : public SimWindowBase, public plat::DiagramWindow {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmPrepareTimeDiagram";
    explicit frmPrepareTimeDiagram(SimContext& ctx);

    /** The model window's reset after an order change (model 20 caption). */
    void reinit() override { InitSimulation(); }
    void InitSimulation();

    void Form_Load();
    void Form_Activate() override;
    void kCombo_Change(int index);
    void kCombo_KeyPress(int index, int& keyAscii);
    void txtS0max_Change();
    void chkMitPunkten_Click();
    void chkNormiert_Click();
    void cmdMMdiagram_Click();
    void cmdDrawctDiagram_Click();
    void drawDiagram() override { cmdDrawctDiagram_Click(); }
    void cmdMichaelisListe_Click();
    void cmdListe_Click();
    void cmdClose_Click();

    QComboBox* kCombo(int i) const { return kCombo_[static_cast<std::size_t>(i)]; }
    QPushButton *cmdDrawctDiagram, *cmdListe, *cmdMMdiagram, *cmdMichaelisListe, *cmdClose, *cmdReset_k, *cmdHelp,
        *cmdHelpDiagramme;
    QCheckBox *chkMitPunkten, *chkDelDiagram, *chkSpecialScaling, *chkNormiert;
    QLabel *Label7, *lblMichaelisK1, *lblMichaelisK2, *lblS0max, *unit4;
    QLineEdit* txtS0max;
    QWidget* fraMichaelis;

private:
    void build();
    void addHistory();
    bool shown(const char* name, int index) const { return visible(name, index); }
    std::array<QComboBox*, 4> kCombo_{};
    std::array<QString, 4> comboText_{}; // the last text of each combo box that a Single holds
};
