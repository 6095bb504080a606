// Page 1 of the design dialog, the sheet: colour schemes, plot-area frame,
// margins, grid and the axis colour.
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"

QWidget* frmVGraph2D_Gestaltung::buildGridTab() { return new QWidget; }
QWidget* frmVGraph2D_Gestaltung::buildFrameTab() { return new QWidget; }
QWidget* frmVGraph2D_Gestaltung::buildSchemeTab() { return new QWidget; }
QWidget* frmVGraph2D_Gestaltung::buildMarginTab() { return new QWidget; }
