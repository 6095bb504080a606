#pragma once
// "Reakt.-geschwindigkeit r(i) berechnen": concentration and rate read off
// the Akima spline that the chart draws through the points of one measured
// species, at a typed time; a slider smooths the spline.
#include "evaluation/ui/calc_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

class frmCalcTangente : public CalcWindowBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmCalcTangente";
    explicit frmCalcTangente(SimContext& ctx);

    void cmdCalc_Click();
    void SliderGlaettung_Change();
    void cmdClose_Click();

    QLineEdit *txtX, *txtyResult, *txtyStrichResult;
    QLabel *lblZeit, *lblr, *Label4;
    QSlider* SliderGlaettung;
    QPushButton *cmdCalc, *cmdClose, *cmdHelp;
};
