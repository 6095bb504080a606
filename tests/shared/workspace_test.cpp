#include "shared/workspace.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using vel::Workspace;

struct StartValue {
    const char* name;
    std::function<double(const Workspace&)> get;
    double expected;
};

// Every start value that is not 0 / empty, plus a sample of those that are.
const std::vector<StartValue>& startValues() {
    static const std::vector<StartValue> table{
        // kinetic model
        {"ModelNr", [](const Workspace& w) { return w.ModelNr; }, 2},
        {"DiagrammTyp", [](const Workspace& w) { return w.DiagrammTyp; }, 0},
        {"kConst(1)", [](const Workspace& w) { return w.kConst[1]; }, 0.15},
        {"kConst(2)", [](const Workspace& w) { return w.kConst[2]; }, 0},
        {"kConst(3)", [](const Workspace& w) { return w.kConst[3]; }, 0},
        {"c0(1)", [](const Workspace& w) { return w.c0[1]; }, 0},
        {"StoichMatrix(1,1)", [](const Workspace& w) { return w.StoichMatrix[1][1]; }, 0},
        {"nOrdnung", [](const Workspace& w) { return w.nOrdnung; }, 1.5},
        {"ContiModus", [](const Workspace& w) { return w.ContiModus; }, 3},
        {"NKaskade", [](const Workspace& w) { return w.NKaskade; }, 0},
        {"NVerweil", [](const Workspace& w) { return w.NVerweil; }, 1},
        {"RuehrerAnimation", [](const Workspace& w) { return w.RuehrerAnimation; }, 0},
        {"MMDiagramm", [](const Workspace& w) { return w.MMDiagramm; }, 0},
        {"MMNormiert", [](const Workspace& w) { return w.MMNormiert; }, -1},
        {"cSMax", [](const Workspace& w) { return w.cSMax; }, 0.15f},
        {"EnzymRS", [](const Workspace& w) { return w.EnzymRS; }, -1},
        // time unit
        {"ZeitIndex", [](const Workspace& w) { return w.ZeitIndex; }, 0},
        {"ZeitIndexAlt", [](const Workspace& w) { return w.ZeitIndexAlt; }, 1},
        // curves
        {"AnzIntervalle", [](const Workspace& w) { return w.AnzIntervalle; }, 0},
        {"ubound(tSim)", [](const Workspace& w) { return vel::ubound(w.tSim); }, 300},
        {"ubound(cSimQ)", [](const Workspace& w) { return vel::ubound(w.cSimQ); }, 300},
        {"ubound(rSimA)", [](const Workspace& w) { return vel::ubound(w.rSimA); }, 300},
        {"ubound(SplineX)", [](const Workspace& w) { return vel::ubound(w.SplineX); }, -1},
        {"SplineY empty", [](const Workspace& w) { return w.SplineY.empty(); }, 1},
        {"SplineGlaettung", [](const Workspace& w) { return w.SplineGlaettung; }, 0},
        // measured data
        {"ubound(ExpData)", [](const Workspace& w) { return vel::ubound(w.ExpData); }, 1},
        {"AnzMesspunkte", [](const Workspace& w) { return w.AnzMesspunkte; }, 0},
        {"ExpGeaendert", [](const Workspace& w) { return w.ExpGeaendert; }, 0},
        {"ubound(TempListe)", [](const Workspace& w) { return vel::ubound(w.TempListe); }, -1},
        // evaluation
        {"AuswModus", [](const Workspace& w) { return w.AuswModus; }, 0},
        {"kTGesetz", [](const Workspace& w) { return w.kTGesetz; }, 1},
        {"ArrhA", [](const Workspace& w) { return w.ArrhA; }, 100},
        {"EA", [](const Workspace& w) { return w.EA; }, 100},
        {"hAkt", [](const Workspace& w) { return w.hAkt; }, 0},
        {"ubound(RegKoeff)", [](const Workspace& w) { return vel::ubound(w.RegKoeff); }, 5},
        // chart hand-off and chart state
        {"Graf.Herkunft", [](const Workspace& w) { return w.Graf.Herkunft; }, 0},
        {"Graf.PosB", [](const Workspace& w) { return w.Graf.PosB; }, 0},
        {"Bereiche.rcSMax", [](const Workspace& w) { return w.Bereiche.rcSMax; }, 0},
        {"KurvenZufuegen", [](const Workspace& w) { return w.KurvenZufuegen; }, 0},
        {"MitExpPunkten", [](const Workspace& w) { return w.MitExpPunkten; }, 0},
        {"ubound(KurvenPunkte)", [](const Workspace& w) { return vel::ubound(w.KurvenPunkte); }, 2000},
        {"KurvenPunkte(0).x", [](const Workspace& w) { return w.KurvenPunkte[0].x; }, 0},
        {"ubound(ExternPunkte)", [](const Workspace& w) { return vel::ubound(w.ExternPunkte); }, -1},
        {"AnzKurven", [](const Workspace& w) { return w.AnzKurven; }, 0},
        {"KurveFrei(24)", [](const Workspace& w) { return w.KurveFrei[24]; }, 0},
        {"ZWerte(24,8000,1)", [](const Workspace& w) { return w.ZWerte.at(24).at(8000)[1]; }, 0},
        {"AktFarbe", [](const Workspace& w) { return w.AktFarbe; }, 0xFF0000},
        {"StandardFarben", [](const Workspace& w) { return w.StandardFarben; }, -1},
        {"FarbeKopf", [](const Workspace& w) { return w.FarbeKopf; }, 0xFFFFFF},
        {"LegendeSichtbar", [](const Workspace& w) { return w.LegendeSichtbar; }, 0},
        // files and protocol
        {"LastSessionGeladen", [](const Workspace& w) { return w.LastSessionGeladen; }, 0},
        {"DezimalKomma", [](const Workspace& w) { return w.DezimalKomma; }, 0},
        {"AnzProtZeilen", [](const Workspace& w) { return w.AnzProtZeilen; }, 0},
        {"ProtTab empty", [](const Workspace& w) { return w.ProtTab.empty(); }, 1},
        // teaching simulations
        {"MCModus", [](const Workspace& w) { return w.MCModus; }, 0},
        {"MCFarbeA", [](const Workspace& w) { return w.MCFarbeA; }, 0x0000FF},
        {"MCFarbeP", [](const Workspace& w) { return w.MCFarbeP; }, 0xFF0000},
        {"BAKInit", [](const Workspace& w) { return w.BAKInit; }, -1},
        {"BAKOhneAbbau", [](const Workspace& w) { return w.BAKOhneAbbau; }, 0},
        {"BAKStart(1)", [](const Workspace& w) { return w.BAKStart[1]; }, 0},
        {"BAKStart(2)", [](const Workspace& w) { return w.BAKStart[2]; }, -1},
        {"BAKStart(8)", [](const Workspace& w) { return w.BAKStart[8]; }, -1},
        {"BAKKurve(999)", [](const Workspace& w) { return w.BAKKurve[999]; }, 0},
        // window places
        {"VelModelTop", [](const Workspace& w) { return w.VelModelTop; }, 0},
        {"MonteCarloLeft", [](const Workspace& w) { return w.MonteCarloLeft; }, 0},
        {"ArrheniusRechnerTop", [](const Workspace& w) { return w.ArrheniusRechnerTop; }, 500},
        {"ArrheniusRechnerLeft", [](const Workspace& w) { return w.ArrheniusRechnerLeft; }, 2500},
        {"BlutalkoholLeft", [](const Workspace& w) { return w.BlutalkoholLeft; }, 1500},
        {"CalcTangenteTop", [](const Workspace& w) { return w.CalcTangenteTop; }, 900},
        {"CalcTangenteLeft", [](const Workspace& w) { return w.CalcTangenteLeft; }, 50},
        {"VCmnDlgTop", [](const Workspace& w) { return w.VCmnDlgTop; }, 216},
        {"VCmnDlgLeft", [](const Workspace& w) { return w.VCmnDlgLeft; }, 20},
        {"VFittingLeft", [](const Workspace& w) { return w.VFittingLeft; }, 80},
        {"PrepareTimeDiagramLeft", [](const Workspace& w) { return w.PrepareTimeDiagramLeft; }, 60},
        {"BatchLeft", [](const Workspace& w) { return w.BatchLeft; }, 50},
        {"RKcontiLeft", [](const Workspace& w) { return w.RKcontiLeft; }, 50},
        {"RohrreaktorLeft", [](const Workspace& w) { return w.RohrreaktorLeft; }, 50},
        {"SimTabelleTop", [](const Workspace& w) { return w.SimTabelleTop; }, 120},
        {"SimTabelleLeft", [](const Workspace& w) { return w.SimTabelleLeft; }, 400},
        {"VerweilCalcTop", [](const Workspace& w) { return w.VerweilCalcTop; }, 3000},
        {"VerweilCalcLeft", [](const Workspace& w) { return w.VerweilCalcLeft; }, 120},
        {"VerweilzeitTop", [](const Workspace& w) { return w.VerweilzeitTop; }, 0},
        {"GraphTopA", [](const Workspace& w) { return w.GraphTopA; }, 500},
        {"GraphLeftA", [](const Workspace& w) { return w.GraphLeftA; }, 5900},
        {"GraphTopB", [](const Workspace& w) { return w.GraphTopB; }, 800},
        {"GraphLeftB", [](const Workspace& w) { return w.GraphLeftB; }, 14000},
        {"GraphWidthB", [](const Workspace& w) { return w.GraphWidthB; }, 9000},
        {"GraphHeightB", [](const Workspace& w) { return w.GraphHeightB; }, 6300},
    };
    return table;
}

TEST(Workspace, StartValues) {
    const Workspace ws;
    for (const auto& v : startValues())
        EXPECT_EQ(v.get(ws), v.expected) << v.name;

    EXPECT_EQ(ws.ZeitEinheit, "s");
    EXPECT_EQ(ws.ListSep, ";");
    EXPECT_EQ(ws.CrLf, "\r\n");
    EXPECT_EQ(ws.SpeziesMaske, "");
    EXPECT_EQ(ws.DatFile, "");
    EXPECT_EQ(ws.Graf.Titel, "");
    EXPECT_EQ(ws.ModelText[0], "");
    EXPECT_EQ(ws.ModelText[1], "A => P   (n = 0)");
    EXPECT_EQ(ws.ModelText[10], "E + S <=> ES => P + E");
    EXPECT_EQ(ws.ModelText[12], "A + B <=> 2P");
    EXPECT_EQ(ws.ModelText[20], "A => P, n-ter Ordnung ");
}

TEST(Workspace, ZeitFaktorTable) {
    const Workspace ws;
    const auto& z = ws.ZeitFaktor;
    EXPECT_EQ(z[4][0], 31536000.0);  // a year of 365 days
    EXPECT_EQ(z[0][1], 1.0 / 60);
    EXPECT_EQ(z[1][0], 60.0);
    EXPECT_EQ(z[3][4], 1.0 / 365);
    EXPECT_EQ(z[4][1], 525600.0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(z[i][i], 1.0);
        for (int j = 0; j < 5; ++j)
            EXPECT_NEAR(z[i][j] * z[j][i], 1.0, 1e-15) << i << "," << j;
    }
}

TEST(Workspace, MachineDependentStartValues) {
    Workspace ws;
    ws.setProgramFolder("/opt/veloran");
    for (const auto* dir : {&ws.ProgramFolder, &ws.DatDir, &ws.ProjDir, &ws.OC2Dir, &ws.XYDir, &ws.TabDir})
        EXPECT_EQ(*dir, "/opt/veloran");
    EXPECT_EQ(ws.LastSessionFile, "/opt/veloran/VelLastSession.VC3");
    EXPECT_EQ(ws.HelpFile, "/opt/veloran/veloran.chm");

    ws.setScreenPlaces(16000, 12000);
    EXPECT_EQ(ws.VelModelLeft, 9400);
    EXPECT_EQ(ws.GraphWidthA, 8800);
    EXPECT_EQ(ws.GraphHeightA, 8400);

    // A huge screen must not break the start-up: limited to the Integer range.
    ws.setScreenPlaces(1e6, 1e6);
    EXPECT_EQ(ws.VelModelLeft, 32767);
    EXPECT_EQ(ws.GraphWidthA, 32767);
    EXPECT_EQ(vel::toIntegerTwips(2.5), 2);  // halves to even, as the runtime converts
    EXPECT_EQ(vel::toIntegerTwips(-40000), -32768);
}

TEST(Workspace, Array2DBoundsAndPreserve) {
    vel::Array2D<float> a(21, 1);
    EXPECT_EQ(a.ubound1(), 21);
    EXPECT_EQ(a.ubound2(), 1);
    a(3, 1) = 7;
    a[21][1] = 9;
    a.redimPreserve(21, 3);  // grows by rows of the protocol, contents kept
    EXPECT_EQ(a(3, 1), 7);
    EXPECT_EQ(a[21][1], 9);
    EXPECT_EQ(a(3, 3), 0);
    EXPECT_THROW(a.at(22, 0), vel::RunError);
    EXPECT_THROW(a.at(0, -1), vel::RunError);
    a.redim(1, 1);
    EXPECT_EQ(a(1, 1), 0);
    a.clear();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.ubound1(), -1);
}

} // namespace
