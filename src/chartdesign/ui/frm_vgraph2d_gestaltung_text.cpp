// Page 4 of the design dialog: header, extra line and axis titles.
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"

void frmVGraph2D_Gestaltung::buildTextPage() {}
