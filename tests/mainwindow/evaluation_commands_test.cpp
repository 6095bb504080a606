// The straight-line evaluation commands: their checks, questions and the hand-over.
#include "mainwindow/evaluation_commands.h"

#include "shared/exp_statistics.h"
#include "shared/workspace.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Notes each window action as text in the order it happens, so a test can check the sequence as
// well as the fact. The list grows across several commands within a test. IsDataEditorLoaded
// leaves no entry, since it is a query.
struct FakeWindows : vel::EvaluationWindows {
    std::vector<std::string> calls;
    bool editorLoaded = false;
    void UnloadBloodAlcohol() override { calls.push_back("unload BAK"); }
    void UnloadChart() override { calls.push_back("unload chart"); }
    bool IsDataEditorLoaded() override { return editorLoaded; }
    void ShowDataEditor() override { calls.push_back("editor"); }
    void UnloadDataEditor() override { calls.push_back("unload editor"); }
    void NewDataEntry() override { calls.push_back("new data"); }
    void GrafZentrale(int kind) override { calls.push_back("chart " + std::to_string(kind)); }
};

class EvaluationCommandsTest : public ::testing::Test {
protected:
    // The defaults let a test name just the columns it needs. An excl of -1 deactivates the point,
    // which still counts in AnzMesspunkte.
    void point(double t, double cA, double cB = 0, double T = 0, double k = 0, int16_t excl = 0) {
        // Points are numbered from 1, so entry 0 is a dummy and the count is always size - 1. The
        // first point creates it.
        if (ws.AnzMesspunkte == 0) ws.ExpData.resize(1);
        vel::MessPunkt p;
        p.t = t, p.c[1] = cA, p.c[2] = cB, p.T = T, p.k = k, p.exclude = excl;
        ws.ExpData.push_back(p);
        ws.AnzMesspunkte = static_cast<int16_t>(ws.ExpData.size() - 1);
        // Run after each point, because the commands rely on figures derived from the data;
        // without it they would judge an earlier set of points.
        vel::AnalyseExpData(ws, nullptr);
    }
    vel::Workspace ws;
    testing_support::ScriptedMessages msg;
    FakeWindows win;
};

TEST_F(EvaluationCommandsTest, NoDataAsksForNewEntry) {
    // The answer has to be queued before the command runs, as the question is asked in the middle
    // of it.
    msg.answers = {plat::AnsYes};
    vel::mnuAuswertung_Click(ws, msg, win);
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.last().text, "Keine experimentellen Daten vorhanden\r\nGeben Sie Daten im Dateneditor ein (=> Neueingabe).\r\n"
                               "(Dateneingabe mit OK abschließen!)\r\n\r\nzur Dateneingabe NEU?");
    EXPECT_EQ(msg.last().style, plat::Critical | plat::YesNo);
    EXPECT_EQ(win.calls, std::vector<std::string>{"new data"});
    // With data but the editor open: refused.
    point(0, 1), point(1, 0.5);
    win.editorLoaded = true;
    vel::mnuAuswertung_Click(ws, msg, win);
    EXPECT_EQ(msg.last().text, "vor der Auswertung ist der Editor\r\nfür experimentelle Daten zu schließen!");
}

TEST_F(EvaluationCommandsTest, FirstOrderNeedsTwoActivePoints) {
    // The second point is excluded, which leaves one active point out of two: the check must count
    // active points and not AnzMesspunkte.
    point(0, 1), point(1, 0.5, 0, 0, 0, -1);
    msg.answers = {plat::AnsYes};
    EXPECT_FALSE(vel::mnuctAusw_Click(ws, msg, win, 1));
    EXPECT_EQ(msg.last().text, "Es müssen mindestens 2 (aktive) exper. c-t-Datensätze vorhanden sein!\r\n"
                               "Ergänzen Sie die Daten im Dateneditor\r\n"
                               "bzw. heben Sie Deaktivierungen von Datenpunkten auf.\r\n\r\n\r\njetzt zum Dateneditor?");
    EXPECT_EQ(msg.last().title, " Ausführung nicht möglich ");
    // The blood alcohol window is closed before the check, so this happens even when the command
    // is refused. The chart is left open.
    EXPECT_EQ(win.calls, (std::vector<std::string>{"unload BAK", "editor"}));
    EXPECT_EQ(ws.DiagrammTyp, 0);
    // Now two of three points are active, enough for a straight line. The excluded one stays
    // excluded.
    point(2, 0.25);
    EXPECT_TRUE(vel::mnuctAusw_Click(ws, msg, win, 1));
    // Only the last entry is compared, since the list still holds the calls of the refused
    // attempt.
    EXPECT_EQ(win.calls.back(), "chart -5");
    EXPECT_EQ(ws.ModelNr, 2);
    EXPECT_EQ(ws.DiagrammTyp, -5);
    EXPECT_LT(ws.Bereiche.LncAMin, ws.Bereiche.LncAMax);  // ranges computed
}

TEST_F(EvaluationCommandsTest, SecondOrderKindsFollowTheInitialConcentrations) {
    point(0, 0.1, 0.1), point(1, 0.05, 0.05);
    // The initial concentrations are set by hand because this fixture does not take them from the
    // data. Equal values lead to chart -6, unequal ones to -8.
    ws.c0Exp[1] = 0.1f, ws.c0Exp[2] = 0.1f;
    EXPECT_TRUE(vel::mnuctAusw_Click(ws, msg, win, 3));
    EXPECT_EQ(ws.DiagrammTyp, -6);
    EXPECT_EQ(ws.GleicheC0, vel::kTrue);
    ws.c0Exp[2] = 0.2f;
    ws.ExpData[1].c[2] = 0.2;  // the data's c(B,0) too: the line divides by c(A,0) - c(B,0) of its points
    EXPECT_TRUE(vel::mnuctAusw_Click(ws, msg, win, 3));
    EXPECT_EQ(ws.DiagrammTyp, -8);
    EXPECT_EQ(ws.ModelNr, 4);
    // A concentration this small counts as missing although it is above zero. Kind 2 then
    // complains about c(A,0) alone, kind 3 about both values.
    ws.c0Exp[1] = 5e-9f;
    EXPECT_FALSE(vel::mnuctAusw_Click(ws, msg, win, 2));
    EXPECT_EQ(msg.last().text, "Keine Anfangskonzentration c(A,0) gefunden");
    EXPECT_FALSE(vel::mnuctAusw_Click(ws, msg, win, 3));
    EXPECT_EQ(msg.last().text, "Es werden beide Anfangskonzentrationen c(A,0) und c(B,0) benötigt.");
}

TEST_F(EvaluationCommandsTest, ArrheniusCountsDistinctPairs) {
    // Two points but the same pair twice: a line through them would have no slope, so duplicates
    // count once.
    point(0, 0, 0, 300, 1e-3), point(0, 0, 0, 300, 1e-3);
    EXPECT_FALSE(vel::mnukT_Click(ws, msg, win, 1));
    EXPECT_EQ(msg.last().text, "Es sind mindestens zwei unterschiedliche Paare k - T nötig!\r\n\r\njetzt zum Dateneditor?");
    EXPECT_EQ(ws.ExpData[2].k, 1e-3) << "the data themselves are not changed";
    point(0, 0, 0, 310, 2e-3);
    // The k-T evaluation does not depend on a kinetic model and must leave the chosen one as it
    // was.
    const int16_t model = ws.ModelNr;
    EXPECT_TRUE(vel::mnukT_Click(ws, msg, win, 2));
    EXPECT_EQ(ws.DiagrammTyp, -4);
    EXPECT_EQ(ws.ModelNr, model);
}

TEST_F(EvaluationCommandsTest, EnzymeCommandsNeedTheEnzymeModel) {
    // Here the first column holds rates and c(B) the substrate concentrations, not a course over
    // time.
    point(0.65, 0, 0.5), point(1.02, 0, 1);
    ws.ModelNr = 2;
    EXPECT_FALSE(vel::mnuSubMichMent_Click(ws, msg, win, 0));
    EXPECT_EQ(msg.last().title, "Warnung");
    // Just the decisive part of the long message is compared, so its other wording may change
    // freely.
    EXPECT_NE(msg.last().text.find("\"Enzymreaktion\" mit der Option \"r(P)-c(S)-Auswertung\" eingestellt ist."),
              std::string::npos);
    ws.ModelNr = 10;
    EXPECT_TRUE(vel::mnuSubMichMent_Click(ws, msg, win, 2));
    EXPECT_EQ(ws.DiagrammTyp, -14);
}

TEST_F(EvaluationCommandsTest, ConductivityChecks) {
    point(0, 0.1), point(1, 0.05);
    // No LambdaInf has been given yet, so the two lambda values do not count as usable points and
    // the first attempt fails at the number of data.
    ws.ExpData[1].lambda = 2, ws.ExpData[2].lambda = 5;
    EXPECT_FALSE(vel::mnuLambdaAusw_Click(ws, msg, win, 1));
    EXPECT_EQ(msg.last().text.substr(0, 32), "zuwenig (aktive) experimentelle ");
    ws.LambdaInf = 5e-9;  // HatLambda needs LambdaInf > 0: set, then refused as missing
    EXPECT_FALSE(vel::mnuLambdaAusw_Click(ws, msg, win, 1));
    EXPECT_EQ(msg.last().text, "Keinen Wert lambda(t = infin) gefunden");
    EXPECT_EQ(ws.ModelNr, 2);
    ws.LambdaInf = 10;
    // Unequal concentrations are refused for kind 3. Kind 1, tried next with the same values, goes
    // through because it does not compare the two.
    ws.c0Exp[1] = 0.1f, ws.c0Exp[2] = 0.2f;
    EXPECT_FALSE(vel::mnuLambdaAusw_Click(ws, msg, win, 3));
    EXPECT_EQ(msg.last().text, "Im Augenblick wird nur die Variante c(A,0) = c(B,0) unterstützt.");
    EXPECT_TRUE(vel::mnuLambdaAusw_Click(ws, msg, win, 1));
    EXPECT_EQ(ws.DiagrammTyp, -10);
    EXPECT_EQ(ws.LambdaAuswertung, vel::kTrue);
    // The conductivity command switches LambdaAuswertung on, and opening the c-t evaluation menu
    // switches it off again. Otherwise later c-t evaluations would still find the flag set.
    vel::mnuExpctAuswertung_Click(ws);
    EXPECT_EQ(ws.LambdaAuswertung, 0);
}

} // namespace
