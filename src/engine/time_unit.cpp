#include "engine/time_unit.h"

#include "shared/model_setup.h"

namespace vel {

void ChangeTimeUnit(Workspace& ws, plat::Forms& forms, int index, int oldIndex) {
    if (index >= 0 && index <= 4) ws.ZeitEinheit = kZeitEinheiten[static_cast<std::size_t>(index)];

    if (index != oldIndex) {
        const double F = zeitFaktor(ws, oldIndex, index);
        const bool rateData = ws.ModelNr == 10 && ws.EnzymRS != 0;
        for (int i = 1; i <= ws.AnzMesspunkte && i <= ubound(ws.ExpData); ++i) {
            MessPunkt& p = ws.ExpData[static_cast<std::size_t>(i)];
            p.t = rateData ? p.t / F : p.t * F;
            p.k /= F;  // the rate constant of a k-T point is per time unit too
        }
        ws.tMax *= F;
        ws.tReaktor *= F;
        for (int i = 1; i <= 3; ++i) ws.kConst[static_cast<std::size_t>(i)] /= F;
        ws.vRohr /= F;
        ws.VStrom /= F;
    }

    UpdateTimeUnitLabels(ws, forms);

    const std::string& u = ws.ZeitEinheit;
    if (plat::FormControls* w = forms.loadedForm(plat::frmRohrreaktor)) {
        w->setCaption("Label8", plat::kNoIndex, "v / (m/" + u + ")");
        w->setText("Inp", 16, boxText(ws, ws.vRohr));
        w->setText("Inp", 14, boxText(ws, ws.tReaktor));
    }
    if (plat::FormControls* w = forms.loadedForm(plat::frmRKconti)) {
        w->setText("Inp", 15, boxText(ws, ws.VStrom));
        w->setText("Inp", 16, boxText(ws, ws.tReaktor));
    }
    if (plat::FormControls* w = forms.loadedForm(plat::frmKaskade)) {
        w->setText("Inp", 15, boxText(ws, ws.VStrom));
        w->setText("Inp", 16, boxText(ws, ws.tReaktor));
        // Without stages there is no time per tank to show.
        if (ws.NKaskade != 0)
            w->setCaption("lblZeitProKessel", plat::kNoIndex,
                          "Verweilzeit pro Kessel: " + boxText(ws, ws.tReaktor / ws.NKaskade) + " " + u);
    }
    if (plat::FormControls* w = forms.loadedForm(plat::frmBatch)) w->setText("Inp", 14, boxText(ws, ws.tReaktor));
    if (plat::FormControls* w = forms.loadedForm(plat::frmPrepareTimeDiagram)) w->setText("kCombo", 0, boxText(ws, ws.tMax));
    if (index >= 0 && index <= 4)
        if (plat::FormControls* w = forms.loadedForm(plat::frmVelModel)) w->select("optZeit", index);
}

} // namespace vel
