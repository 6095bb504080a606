// Page 1 of the design dialog: the legend and the curve labels.
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"

#include "platform/ui/rgb_colour.h"
#include "shared/workspace.h"

QWidget* frmVGraph2D_Gestaltung::buildLegendTab() { return new QWidget; }
QWidget* frmVGraph2D_Gestaltung::buildLabelTab() { return new QWidget; }

void frmVGraph2D_Gestaltung::showLegendColours() {
    if (cmdLegFColor) setSwatch(cmdLegFColor, plat::colorOfRgb(ws_.LegendeTextFarbe));
    if (cmdLegBColor) setSwatch(cmdLegBColor, plat::colorOfRgb(ws_.LegendeFarbe));
}
