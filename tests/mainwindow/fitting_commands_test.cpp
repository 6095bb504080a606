// The fitting and calculator commands: their checks and questions, and which
// windows they close and open in which order.
#include "mainwindow/fitting_commands.h"

#include "engine/exp_c0.h"
#include "shared/exp_statistics.h"
#include "shared/workspace.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// Records the calls in order, together with the model or chart number the workspace holds at that
// very moment. That way a test sees when a command changes ModelNr or DiagrammTyp, not merely the
// final value.
struct FakeWindows : vel::FittingWindows {
    std::vector<std::string> calls;
    // The transparent comparison std::less<> lets count accept a string_view directly, without
    // building a string first.
    std::set<std::string, std::less<>> loaded;
    vel::Workspace* ws = nullptr;
    void UnloadBloodAlcohol() override { calls.push_back("unload frmBlutalkohol"); }
    void UnloadChart() override { calls.push_back("unload chart"); }
    bool IsDataEditorLoaded() override { return false; }
    void ShowDataEditor() override { calls.push_back("editor"); }
    void UnloadDataEditor() override {}
    void NewDataEntry() override {}
    void GrafZentrale(int kind) override { calls.push_back("chart " + std::to_string(kind)); }
    void Unload(std::string_view name) override {
        // erase returns the number of elements removed, so unloading a window that is not open
        // leaves no entry. UnloadChart and UnloadBloodAlcohol, by contrast, are noted on every
        // call.
        if (loaded.erase(std::string(name))) calls.push_back("unload " + std::string(name));
    }
    bool IsLoaded(std::string_view name) override { return loaded.count(name) != 0; }
    void Show(std::string_view name) override {
        // Marked as loaded at once, so that a later IsLoaded or Unload in the same command finds
        // the window.
        loaded.insert(std::string(name));
        calls.push_back("show " + std::string(name) + " model " + std::to_string(ws->ModelNr));
    }
    void ReloadModelWindow() override { calls.push_back("model window " + std::to_string(ws->ModelNr)); }
    void Focus(std::string_view name) override { calls.push_back("focus " + std::string(name)); }
    void PressDrawNewCurve() override { calls.push_back("draw kind " + std::to_string(ws->DiagrammTyp)); }
};

class FittingCommandsTest : public ::testing::Test {
protected:
    // The fake reads the workspace in Show, ReloadModelWindow and PressDrawNewCurve, so the
    // pointer must be set before any command runs.
    FittingCommandsTest() { win.ws = &ws; }
    void point(double t, double cA, double T = 0) {
        // Setting AnzMesspunkte back to 0 is enough to start over: the next call cuts the list
        // down to the unused entry 0, which drops the old points.
        if (ws.AnzMesspunkte == 0) ws.ExpData.resize(1);
        vel::MessPunkt p;
        p.t = t, p.c[1] = cA, p.T = T;
        ws.ExpData.push_back(p);
        ws.AnzMesspunkte = static_cast<int16_t>(ws.ExpData.size() - 1);
        vel::AnalyseExpData(ws, nullptr);
        // Has to follow the analysis of each new point, as the fits take c(A,0) from here. Without
        // a point at t = 0 there is no such value.
        vel::SetC0FromExpData(ws);
    }
    vel::Workspace ws;
    testing_support::ScriptedMessages msg;
    FakeWindows win;
};

TEST_F(FittingCommandsTest, KFittingWithOnePointOffersTheEditor) {
    point(0, 1);
    for (int answer : {plat::AnsYes, plat::AnsNo}) {
        // Cleared in each round so that back() below speaks of this answer and not of the round
        // before.
        win.calls.clear();
        msg.answers = {answer};
        EXPECT_FALSE(vel::mnuctFitting_Click(ws, msg, win));
        EXPECT_EQ(msg.last().text, "zuwenig experimentelle c-t-Daten!\r\nErgänzen Sie die Daten im Dateneditor.\r\n\r\n"
                                   "jetzt zum Dateneditor?");
        EXPECT_EQ(msg.last().style, plat::Critical | plat::YesNo);
        EXPECT_EQ(msg.last().title, " Ausführung nicht möglich ");
        EXPECT_EQ(ws.AuswModus, 0) << "refused: the mode stays as the command found it";
        // With No, the last thing noted is the closing of the blood alcohol window, which comes
        // before the check. The chart has not been touched in either case.
        EXPECT_EQ(win.calls.back(), answer == plat::AnsYes ? "editor" : "unload frmBlutalkohol");
    }
}

TEST_F(FittingCommandsTest, KFittingOpensAFreshWindowThenThePointsThenTheFirstCurve) {
    point(0, 1), point(10, 0.6);
    ws.ModelNr = 4;
    // Both windows are open beforehand, so their unloading appears in the list. An already open
    // fitting window is closed and shown again instead of being reused.
    win.loaded = {"frmVFitting", "frmBatch"};
    ASSERT_TRUE(vel::mnuctFitting_Click(ws, msg, win));
    // Old windows go first, then the fitting window and the model window open, and chart -9 brings
    // up the points. Just before drawing, DiagrammTyp changes to the model number, hence "draw
    // kind 4". The focus returns to the fitting window last, since the chart would otherwise keep
    // it.
    EXPECT_EQ(win.calls, (std::vector<std::string>{"unload frmBlutalkohol", "unload chart", "unload frmBatch",
                                                   "unload frmVFitting", "show frmVFitting model 4", "model window 4",
                                                   "focus frmVFitting", "chart -9", "draw kind 4", "focus frmVFitting"}));
    EXPECT_EQ(ws.MitExpPunkten, vel::kTrue);
    EXPECT_EQ(ws.DiagrammTyp, 4);
    // the model-10 r(P)-c(S) data are refused before anything closes
    ws.ModelNr = 10;
    // Model 10 alone is not refused; it is this flag, marking r(P)-c(S) data, that makes a fit
    // over time senseless.
    ws.EnzymRS = vel::kTrue;
    win.calls.clear();
    EXPECT_FALSE(vel::mnuctFitting_Click(ws, msg, win));
    EXPECT_EQ(msg.last().title, "Warnung");
    EXPECT_EQ(msg.last().text, "Diese Auswertungsmethode ist nur sinnvoll, wenn für das kinetische Modell\r\n"
                               "\"Enzymreaktion\" Konzentrations-Zeit-Daten zur Verfügung gestellt werden.\r\n"
                               "(Option \"c-t-Auswertung\").\r\n\r\nStellen Sie sicher, dass c-t-Daten geladen sind.");
    EXPECT_EQ(win.calls, std::vector<std::string>{"unload frmBlutalkohol"});
}

TEST_F(FittingCommandsTest, OrderFitNeedsTheInitialConcentrationAndSetsModel20AfterShowing) {
    // The earliest point lies at t = 5, so no initial concentration can be found although there
    // are enough points.
    point(5, 0.8), point(10, 0.6);
    EXPECT_FALSE(vel::mnuROFitting_Click(ws, msg, win));
    EXPECT_EQ(msg.last().text, "keine Anfangskonzentration c(A,0) gefunden");
    EXPECT_EQ(ws.AuswModus, 0) << "refused: the mode stays as the command found it";
    EXPECT_FALSE(win.IsLoaded("frmVFitting"));
    // Makes point() start a new list, this time with a value at t = 0.
    ws.AnzMesspunkte = 0;
    point(0, 1), point(5, 0.8), point(10, 0.6);
    ws.ModelNr = 2;
    win.loaded = {"frmVFitting"}; // reused, not reloaded
    win.calls.clear();
    ASSERT_TRUE(vel::mnuROFitting_Click(ws, msg, win));
    // The window is shown while the model is still 2, and the model window follows with 20.
    // Setting 20 earlier would change the first entry, setting it later the second. There is no
    // unload entry for frmVFitting, since it is reused.
    EXPECT_EQ(win.calls, (std::vector<std::string>{"unload frmBlutalkohol", "unload chart", "show frmVFitting model 2",
                                                   "model window 20", "focus frmVFitting", "chart -9", "draw kind 20",
                                                   "focus frmVFitting"}));
}

TEST_F(FittingCommandsTest, NonIsothermalFits) {
    // An exact first-order decay with k = 0.01 at a constant 300. The points qualify as T-t-c data
    // but contain a single temperature.
    for (double t : {0.0, 10.0, 20.0}) point(t, std::exp(-0.01 * t), 300);
    // Preconditions of the test: without them the command would be refused, and the warning below
    // would not be reached for the intended reason.
    ASSERT_EQ(ws.AnzTemp, 1);
    ASSERT_NE(ws.NichtIsotherm, 0);
    // a single temperature warns and goes on
    ASSERT_TRUE(vel::mnuNonIsothermFitting_Click(ws, msg, win, 1));
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.last().title, "Warnung");
    EXPECT_EQ(msg.last().text, "Ein Datensatz mit nur einer Temperatur kann hier nicht zu einem \r\n"
                               "sinnvollen Ergebnis hinsichtlich ARRHENIUS- bzw. EYRING-Parametern führen.");
    EXPECT_EQ(ws.AuswModus, 6);
    EXPECT_EQ(ws.ModelNr, 2);
    // The chart type ends as the model number 2, after serving to show the points.
    EXPECT_EQ(ws.DiagrammTyp, 2);
    // second order without c(A,0): refused after the windows have closed
    ws.c0Exp[1] = 0;
    win.calls.clear();
    EXPECT_FALSE(vel::mnuNonIsothermFitting_Click(ws, msg, win, 2));
    EXPECT_EQ(msg.last().text, "Für diesen Fall muss die Anfangskonzentration c(A,0) gegeben sein.");
    // The command had already set the type for the points when it noticed the missing
    // concentration, and it does not take that back. The chart itself is closed, as the next line
    // shows.
    EXPECT_EQ(ws.DiagrammTyp, -9);
    EXPECT_EQ(win.calls.back(), "unload chart");
    // too few T-t-c points: the question, no window
    ws.NichtIsotherm = 0;
    ws.AnzAus = 1;
    msg.answers = {plat::AnsNo};
    EXPECT_FALSE(vel::mnuNonIsothermFitting_Click(ws, msg, win, 1));
    EXPECT_EQ(msg.last().text, "zuwenig experimentelle T-t-c-Daten!\r\nErgänzen Sie die Daten im Dateneditor\r\n"
                               "bzw. heben Sie Deaktivierungen von Datenpunkten auf.\r\n\r\n\r\njetzt zum Dateneditor?");
    // The number of points is checked before the mode is set, so the value of the earlier
    // successful fit remains.
    EXPECT_EQ(ws.AuswModus, 6) << "the mode of the fit that opened before";
}

TEST_F(FittingCommandsTest, SplineItemsAndTheRateCalculator) {
    point(0, 1), point(1, 0.9), point(2, 0.8);
    // The result is indexed by species: A has measured values and its item is enabled, B has none
    // here and stays disabled.
    const auto on = vel::mnuCalcTangente_Click(ws);
    EXPECT_TRUE(on[1]);
    EXPECT_FALSE(on[2]);
    // equal times: the calculator opens, the spline test says why, no chart
    point(2, 0.7);
    // Plants a leftover from an earlier spline. If the command failed without clearing it, later
    // queries would be answered from data that no longer apply.
    ws.SplineX = {3, 0, 1, 2};
    win.loaded = {"frmCalcTangente"};
    EXPECT_FALSE(vel::mnuSubTangente_Click(ws, msg, win, 1));
    EXPECT_EQ(msg.last().title, "Test auf Spline-Anwendbarkeit der exper. Daten");
    // An open calculator is closed and shown afresh. The list ends without a chart entry, because
    // two points at the same time rule out a spline.
    EXPECT_EQ(win.calls, (std::vector<std::string>{"unload chart", "unload frmCalcTangente",
                                                   "show frmCalcTangente model 2", "focus frmCalcTangente"}));
    EXPECT_TRUE(ws.SplineX.empty()) << "no older spline answers for these data";
    // Type and species are set although no chart appears, so they must not be read as a sign that
    // one is open.
    EXPECT_EQ(ws.DiagrammTyp, 100);
    EXPECT_EQ(ws.SplineSpezies, 1);
}

TEST_F(FittingCommandsTest, CalculatorCommandsClearTheParametersOfTheirLawAndReload) {
    // All four parameters start at the same value other than 0, which makes it visible which pair
    // a law clears and which it leaves alone.
    ws.ArrhA = ws.EA = ws.hAkt = ws.sAkt = 5;
    ws.AuswModus = 6;
    win.loaded = {"frmArrheniusRechner"};
    // Law 2 clears hAkt and sAkt and keeps ArrhA; the mode left by a fit goes back to 0. The open
    // calculator is closed and shown again, so it starts with the new law.
    vel::OpenRateCalculator(ws, win, 2);
    EXPECT_EQ(ws.kTGesetz, 2);
    EXPECT_EQ(ws.AuswModus, 0);
    EXPECT_EQ(ws.hAkt, 0);
    EXPECT_EQ(ws.sAkt, 0);
    EXPECT_EQ(ws.ArrhA, 5);
    EXPECT_EQ(win.calls, (std::vector<std::string>{"unload frmArrheniusRechner", "show frmArrheniusRechner model 2"}));
    // The other law clears the other pair, so switching back and forth leaves no old result in
    // either.
    vel::OpenRateCalculator(ws, win, 1);
    EXPECT_EQ(ws.kTGesetz, 1);
    EXPECT_EQ(ws.ArrhA, 0);
    EXPECT_EQ(ws.EA, 0);
}

} // namespace
