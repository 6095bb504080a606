// Page 1 of the design dialog: the legend and the curve labels.
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"

QWidget* frmVGraph2D_Gestaltung::buildLegendTab() { return new QWidget; }
QWidget* frmVGraph2D_Gestaltung::buildLabelTab() { return new QWidget; }
