#pragma once
// "Zeitverlauf des Blutalkohol-Abbaus im menschlichen Körper": the person
// (sex with r, body mass, RD, beta60), a drinking bout of up to eight glasses
// and the hand-off of the curve (model and diagram kind 500) to the engine
// and the chart window.
#include "simwindow/ui/sim_window.h"
#include "teaching/ui/teaching_context.h"

#include <array>
#include <map>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmBlutalkohol : public SimWindowBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmBlutalkohol";
    static constexpr int kGlasses = 8;

    explicit frmBlutalkohol(TeachingContext& ctx);

    void Form_Load();
    void Form_Activate() override;
    void Form_QueryUnload_Blutalkohol();
    void SetBAKStandard();

    // Handlers.
    void txtAlkGehalt_Change(int i);
    void txtGlasVol_Change(int i);
    void txtStartZeit_Change(int i);
    void cmbkres_Click(int i);
    void cmdDeleteTabelle_Click();
    void optrWert_Click(int index);
    void optBAKModel_Click(int index);
    void optBAKUnit_Click(int index);
    void txtKoerpermasse_Change();
    void txtRD_Change();
    void txtb60_Change();
    void txt_tmaxGraph_Change();
    void chkDelDiagram_Click_BAK();
    void cmdDiagramm_Click();
    void cmdCloseGraph_Click();
    void cmdRecht_Click();
    void cmdBeispiel_Click();
    void cmdClose_Click();
    void UhrzeitZuStartzeit(int i);
    /** Runs the checks before drawing; false after showing the first failure. */
    bool PruefeBAKParameter();

    // Controls (glass arrays from index 1).
    QGroupBox *fraBAKParameter, *Frame1, *Frame3, *Frame4, *Frame5, *fraBAKModel, *fraUnit;
    std::array<QRadioButton*, 2> optrWert{};
    std::array<QLabel*, 2> Label7{};
    QLabel *Label3, *Label4, *Label5, *Label11;
    QLineEdit *txt_r0, *txt_r1, *txtKoerpermasse, *txtRD, *txtb60, *txtkres, *txt_tmaxGraph;
    QPushButton *cmdStandardWerte, *cmdDeleteTabelle, *cmdBeispiel, *cmdDiagramm, *cmdCloseGraph, *cmdRecht, *cmdHelp,
        *cmdClose;
    std::array<QLineEdit*, kGlasses + 1> txtGlasVol{}, txtAlkGehalt{}, AlkMas{}, txtStartZeit{}, txt_h{}, txt_m{};
    std::array<QComboBox*, kGlasses + 1> cmbkres{};
    std::array<QRadioButton*, 3> optBAKModel{};
    std::array<QRadioButton*, 2> optBAKUnit{};
    QCheckBox* chkDelDiagram = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void build();
    /** Writes a box's text; a text already standing there runs no change handler. */
    static void put(QLineEdit* box, const QString& text);
    void selectSpeed(int glass, int entry);
    bool showsNoSpeed(int glass) const;
    void showMass(int glass);
    /** A glass's volume or vol-% from its box; 0, after a message naming the
     *  box, for a number beyond the Single range. */
    float glassValue(QLineEdit* box, const std::string& name);
    void boldOnly(std::initializer_list<QWidget*> normal, std::initializer_list<QWidget*> bold);
    void keys(QLineEdit* box, bool dropSeparators, std::function<void()> onEnter);

    TeachingContext& tctx_;
    int16_t ModelNrAlt = 0, DiagrammTypAlt = 0;
    std::array<int, kGlasses + 1> uhrMinuteDesTages_{};
    bool closing_ = false;
    std::map<const QLineEdit*, QString> heldText_; // the last text of a person's box that a Single holds
};
