#pragma once
// The commands of the evaluation menu that open a window of their own: the
// nonlinear fits (k of the chosen model, order and k, non-isothermal first
// and second order), the rate from a spline through one measured species and
// the Arrhenius/Eyring calculator (also toolbar buttons 23 and 25).
#include "mainwindow/evaluation_commands.h"

#include <array>
#include <string_view>

namespace vel {

/** What the fitting and calculator commands do with windows besides the chart. */
class FittingWindows : public EvaluationWindows {
public:
    /** Unloads the window of that name when it is loaded. */
    virtual void Unload(std::string_view name) = 0;
    virtual bool IsLoaded(std::string_view name) = 0;
    /** Shows the window, loading it when needed. */
    virtual void Show(std::string_view name) = 0;
    /** Unloads the kinetic-model window and shows it again (its load applies ModelNr). */
    virtual void ReloadModelWindow() = 0;
    /** Makes the window the active one. */
    virtual void Focus(std::string_view name) = 0;
    /** Presses the fitting window's "Input bestätigen Zeichne Kurve". */
    virtual void PressDrawNewCurve() = 0;
};

/** "k-Fitting entspr. gewähltem Modell". True when the fitting window opened. */
bool mnuctFitting_Click(Workspace& ws, plat::Messages& msg, FittingWindows& win);
/** "Reaktionsordnung UND k-Fitting für A => P". */
bool mnuROFitting_Click(Workspace& ws, plat::Messages& msg, FittingWindows& win);
/** Non-isothermal fits: 1 first order A => P, 2 second order 2A => P. */
bool mnuNonIsothermFitting_Click(Workspace& ws, plat::Messages& msg, FittingWindows& win, int index);
/** Enabling of the spline items 1..5 when their submenu opens: species with a value > 0. */
std::array<bool, 6> mnuCalcTangente_Click(const Workspace& ws);
/** Rate from the spline through species 1..5. True when the chart opened. */
bool mnuSubTangente_Click(Workspace& ws, plat::Messages& msg, FittingWindows& win, int index);
/** The calculator with cleared parameters: 1 Arrhenius, 2 Eyring. */
void OpenRateCalculator(Workspace& ws, FittingWindows& win, int law);

} // namespace vel
