// The fitting window's rules and texts, and the two calculators, without
// their windows.
#include "evaluation/calculators.h"
#include "evaluation/fitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shared/akima_spline.h"
#include "platform/numtext.h"
#include "support/fuzzy.h"

namespace {

using vel::Workspace;

// Points are counted from 1: the count is raised first and then used as the new point's index, so
// ExpData[0] holds no measurement. The reference is taken after the array has been resized,
// because growing may move the elements. The concentration goes into c[1], the slot of species A,
// and exclude = 0 leaves the point active.
void addPoint(Workspace& ws, double t, double cA, int16_t exclude = 0) {
    ++ws.AnzMesspunkte;
    vel::redimPreserve(ws.ExpData, ws.AnzMesspunkte);
    auto& pt = ws.ExpData[ws.AnzMesspunkte];
    pt.t = t;
    pt.c[1] = cA;
    pt.exclude = exclude;
}

TEST(FittingRules, SlidersStepRelativelyAndATypedZeroBecomesTiny) {
    struct Case {
        int v;
        bool fine;
        double factor;
    };
    // The expected factors are 1 + v/100 for a coarse step and 1 + v/1000 for a fine one: -90
    // coarse gives 0.1 and 900 gives 10, while 100 fine gives just 1.1. The step is relative, so v
    // = 0 leaves 0.05 as it is.
    for (const Case& c : std::vector<Case>{{-90, false, 0.1}, {900, false, 10.0}, {100, true, 1.1}, {-100, true, 0.9},
                                           {0, false, 1.0}}) {
        SCOPED_TRACE(c.v);
        EXPECT_NEAR(c.factor * 0.05, vel::SliderStep(0.05, c.v, c.fine), 1e-15);
    }
    // Zero and text that is not a number both end as 1e-8, so a value that is scaled by a factor
    // can still be moved away from it. Negative input is not replaced: -1 passes through
    // unchanged.
    EXPECT_EQ(1e-8, vel::FitInputValue("0"));
    EXPECT_EQ(1e-8, vel::FitInputValue("abc"));
    EXPECT_EQ(1e-8, vel::FitInputValue(""));
    EXPECT_EQ(2.5, vel::FitInputValue(" 2.5"));
    EXPECT_EQ(-1.0, vel::FitInputValue("-1"));
}

TEST(FittingRules, EachParameterGoesWhereModeAndLawSay) {
    struct Case {
        int mode, law, j;
        // A pointer to member lets one table name a different destination field per row. The last
        // row shows that parameter 3 goes to kConst[3] even in a temperature mode, since both laws
        // have named fields for just the first two.
        double Workspace::*target; // nullptr: kConst(j)
    };
    const std::vector<Case> cases{
        {1, 1, 1, nullptr}, {1, 1, 2, nullptr}, {1, 1, 3, nullptr},    {6, 1, 1, &Workspace::ArrhA},
        {6, 1, 2, &Workspace::EA}, {7, 2, 1, &Workspace::EyringFaktor}, {7, 2, 2, &Workspace::hAkt}, {6, 2, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " law " << c.law << " p" << c.j);
        Workspace ws;
        ws.AuswModus = static_cast<uint8_t>(c.mode);
        ws.kTGesetz = static_cast<uint8_t>(c.law);
        // 4.25 is exactly representable in binary, also as a Single, so the exact comparison below
        // holds whichever field receives it.
        ws.FitPar[static_cast<std::size_t>(c.j)] = 4.25;
        vel::ApplyFitParameter(ws, c.j);
        EXPECT_EQ(4.25, c.target ? ws.*c.target : ws.kConst[static_cast<std::size_t>(c.j)]);
    }
    // The order of model 20 is a Single, and k2 carries it as well.
    Workspace ws;
    ws.AuswModus = 2;
    // Singles near 2 lie about 2.4E-7 apart, so 2.0000001 rounds to 2.0 when stored in nOrdnung.
    // k2 has to carry that rounded value and not the double from FitPar, otherwise the two copies
    // of the order would differ.
    ws.FitPar[2] = 2.0000001;
    vel::ApplyFitParameter(ws, 2);
    EXPECT_EQ(2.0000001f, ws.nOrdnung);
    EXPECT_EQ(static_cast<double>(ws.nOrdnung), ws.kConst[2]);
}

TEST(FittingRules, EntropyOfTheEyringFactorFollowsTheTimeUnit) {
    // A fresh workspace counts time in seconds here: the first factor is passed per second without
    // ZeitIndex being set.
    Workspace ws;
    double s = 0;
    // kB/h per K and second gives s# = 0
    ASSERT_TRUE(vel::EyringEntropy(ws, vel::kBoltzmann / vel::kPlanck, s));
    EXPECT_NEAR(0.0, s, 1e-9);
    ws.ZeitIndex = 1; // per minute: the factor is 60 times larger for the same s#
    ASSERT_TRUE(vel::EyringEntropy(ws, 60 * vel::kBoltzmann / vel::kPlanck, s));
    EXPECT_NEAR(0.0, s, 1e-9);
    // 7 is a marker. An entropy needs the logarithm of the factor, which does not exist for zero
    // or a negative value, so the call reports false and must leave the output argument as the
    // caller had it.
    s = 7;
    EXPECT_FALSE(vel::EyringEntropy(ws, 0.0, s));
    EXPECT_FALSE(vel::EyringEntropy(ws, -1.0, s));
    EXPECT_EQ(7, s);
    EXPECT_EQ(" -50.3 J/(mol K)", vel::EntropyCaption(-50.3, false, '.'));
    // With the flag set the digits after the decimal sign go, but the sign itself stays: -50.3
    // becomes "-50,". The caption also starts with a blank in both forms.
    EXPECT_EQ(" -50, J/(mol K)", vel::EntropyCaption(-50.3, true, ','));
}

TEST(FittingRules, DisplayTexts) {
    EXPECT_EQ("1.9 E-4", vel::StdDevText(1.9109e-4, '.'));
    // Two rules in one value: the sign is dropped, and a mantissa that rounds up to ten is carried
    // into the exponent. 9.999 E+3 at one decimal would read 10.0 E+3 and has to come out as 1,0
    // E+4.
    EXPECT_EQ("1,0 E+4", vel::StdDevText(-9999, ','));
    EXPECT_EQ("0.0 E+0", vel::StdDevText(0, '.'));
    EXPECT_EQ("1.2346 E-2", vel::RmsText(0.0123456f, '.'));
    // 0.5 is written plainly with four decimals, while 0.0123 above and the zero below take the
    // exponent form.
    EXPECT_EQ("0.5000", vel::RmsText(0.5f, '.'));
    // A single point yields an rms of 0, not the 0.2 that the root of 0.04/1 would give. With four
    // points the divisor is the full count: the root of 0.04/4 is 0.1.
    EXPECT_EQ("0.0000 E+0", vel::RmsText(vel::FitRms(0.04, 1), '.'));
    EXPECT_FLOAT_EQ(0.1f, vel::FitRms(0.04, 4));
    // sums of squares beyond a Single, of values far above 1 or far below it
    for (const double rms : {3e19, 1e30, 1e-20, 1e-30}) EXPECT_FLOAT_EQ(static_cast<float>(rms), vel::FitRms(4 * rms * rms, 4)) << rms;
}

TEST(FittingRules, SumOfSquaresAndRmsCountOnlyTheActivePointsOfTheChosenSpecies) {
    Workspace ws;
    ws.AuswModus = 1;
    ws.ModelNr = 2;
    addPoint(ws, 1, 0.5);
    addPoint(ws, 2, 0.3);
    addPoint(ws, 3, 9.0, vel::kTrue); // excluded: neither in S nor in the divisor
    // The second member of the engine supplies the model values; the other four stay empty because
    // this calculation does not need them. The model answers 0.6 for A at any time and signals a
    // failure through err, not through the value.
    vel::FitEngine engine{{}, [](Workspace&, int, double t, vel::SpeciesArray& c, int16_t& err) {
                              err = t == 2.0 ? -1 : 0; // this point's model value fails
                              c[1] = 0.6;
                          },
                          {},
                          {},
                          {}};
    const vel::SpeciesChoice a{false, true};
    // Only the point at t = 1 contributes: (0.5 - 0.6)² = 0.01. The failed point at t = 2 would
    // have added 0.09, but its value is skipped.
    EXPECT_NEAR(0.01, vel::CalcFQS(ws, a, engine), 1e-15);
    // The count is 2 although one model value failed: it follows the exclusion marks and the
    // chosen species, not the success of the model. With no species chosen, both the sum and the
    // count are 0.
    EXPECT_EQ(2, vel::DisplayedFitPoints(ws, a));
    EXPECT_EQ(0.0, vel::CalcFQS(ws, vel::SpeciesChoice{}, engine));
    EXPECT_EQ(0, vel::DisplayedFitPoints(ws, vel::SpeciesChoice{}));
}

TEST(FittingRules, CurveChecksCollectEveryObjection) {
    Workspace ws;
    ws.ModelNr = 20;
    ws.AuswModus = 2;
    // An order of -1 and a k1 of 0 are wrong at the same time, and both lines must appear, the
    // order first. k2 is 0 too but draws no objection, because the second box of this mode stands
    // for n.
    ws.nOrdnung = -1;
    ws.kConst = {0, 0, 0, 0};
    ws.SpeziesMaske = "10010";
    ws.ParMaske = "110";
    EXPECT_EQ("- nur n > 0 erlaubt\r\n- Geschwindigkeitskonstante k1 muss größer Null sein\r\n",
              vel::CheckFitCurveInputs(ws));
    ws.ModelNr = 5;
    ws.AuswModus = 1;
    // k1 = 1 passes, k2 = 0 is reported, and k3 = 0 is not, since the third digit of ParMaske is
    // 0.
    ws.kConst = {0, 1, 0, 0};
    ws.SpeziesMaske = "11010";
    ws.ParMaske = "110";
    EXPECT_EQ("- noch keine gültige Eingabe einer Anfangskonzentration c(B,0)\r\n"
              "- für Autokatalyse muss ein (geringes) c(P,0) gegeben sein, sonst springt die Reaktion nicht an \r\n"
              "- Geschwindigkeitskonstante k2 muss größer Null sein\r\n",
              vel::CheckFitCurveInputs(ws));
}

TEST(FittingRules, ChartLineNamesTheParametersOfTheMode) {
    Workspace ws;
    ws.ModelNr = 20;
    ws.AuswModus = 2;
    ws.ParMaske = "110";
    ws.kConst[1] = 0.05;
    ws.nOrdnung = 2;
    // The second entry reads "n" and takes its value from nOrdnung, not from kConst[2]. The
    // decimal sign passed in affects the numbers, while the comma between the entries stays.
    EXPECT_EQ("kinet. Modell: " + ws.ModelText[20] + "\r\nk1 = 0.05, n = 2", vel::FitHeaderText(ws, '.'));
    EXPECT_EQ("kinet. Modell: " + ws.ModelText[20] + "\r\nk1 = 0,05, n = 2", vel::FitHeaderText(ws, ','));
    ws.ModelNr = 2;
    ws.AuswModus = 6;
    ws.ArrhA = 1e6;
    ws.EA = 30000;
    EXPECT_EQ("kinet. Modell: " + ws.ModelText[2] + "\r\nArrhenius-A = 1000000, EA = 30000 J/mol", vel::FitHeaderText(ws, ','));
    ws.kTGesetz = 2;
    // Under the second law the line shows the entropy sAkt and the enthalpy hAkt. The blanks
    // before "Eyring" and at the end belong to the expected text.
    ws.sAkt = -50.5;
    ws.hAkt = 40000;
    EXPECT_EQ("kinet. Modell: " + ws.ModelText[2] + "\r\n Eyring s# = -50,5 J/(mol K), Eyring h# = 40000 J/mol ",
              vel::FitHeaderText(ws, ','));
    ws.AuswModus = 1;
    ws.ParMaske = "111";
    // Index 0 is a filler, as the constants count from 1. The numbers keep their significant
    // digits: 0.04980363 appears in full, and 1.5e-7 switches to the exponent form with two
    // exponent digits.
    ws.kConst = {0, 0.04980363, 1.5e-7, 2};
    EXPECT_EQ("kinet. Modell: " + ws.ModelText[2] + "\r\nk1 = 0,04980363, k2 = 1,5E-07, k3 = 2", vel::FitHeaderText(ws, ','));
}

// Builds a finished run without running a fit. Slot 0 of state is unused; the three parameter
// slots default to 1, and the tests for bounds overwrite them with kParAtUpper or kParAtLower.
vel::FitRun endedAs(vel::FitOutcome outcome, std::array<int, 4> state = {0, 1, 1, 1}) {
    vel::FitRun run;
    run.outcome = outcome;
    run.state = state;
    return run;
}

// A fit's results belong to its basis: every input of the fit changes it,
// a constant the model does not have and the law of an isothermal fit do not.
TEST(FittingRules, TheBasisOfAFitsResultsChangesWithEveryInputOfTheFit) {
    Workspace ws;
    ws.AuswModus = 1;
    ws.ModelNr = 2;
    // Only the first parameter is fitted, which is why changing FitPar[3] below must leave the
    // basis equal, while setting the mask to "110" brings k2 in and changes it.
    ws.ParMaske = "100";
    ws.FitPar = {0, 0.1, 0.2, 0.3};
    addPoint(ws, 0, 1);
    addPoint(ws, 10, 0.4);
    const vel::SpeciesChoice species{false, true};
    const vel::FitBasis before = vel::FitBasisOf(ws, species);
    struct Case {
        const char* change;
        // Lambdas without a capture convert to this plain function pointer, so every change has to
        // work through the workspace it is handed.
        void (*apply)(Workspace&);
        bool differs;
    };
    const Case cases[] = {
        {"k1", [](Workspace& w) { w.FitPar[1] = 0.11; }, true},
        {"k3 of a model without it", [](Workspace& w) { w.FitPar[3] = 9; }, false},
        {"k2 fitted", [](Workspace& w) { w.ParMaske = "110"; }, true},
        {"law of an isothermal fit", [](Workspace& w) { w.kTGesetz = 2; }, false},
        {"law of a temperature fit", [](Workspace& w) { w.AuswModus = 6, w.kTGesetz = 2; }, true},
        {"mode", [](Workspace& w) { w.AuswModus = 2; }, true},
        {"model", [](Workspace& w) { w.ModelNr = 3; }, true},
        {"order", [](Workspace& w) { w.nOrdnung = 2; }, true},
        {"time unit", [](Workspace& w) { w.ZeitIndex = 1; }, true},
        {"c0", [](Workspace& w) { w.c0[1] = 2; }, true},
        {"a concentration", [](Workspace& w) { w.ExpData[2].c[1] = 0.5; }, true},
        {"a time", [](Workspace& w) { w.ExpData[2].t = 11; }, true},
        {"a point excluded", [](Workspace& w) { w.ExpData[2].exclude = -1; }, true},
        {"a point added", [](Workspace& w) { addPoint(w, 20, 0.2); }, true},
        {"a rate constant of the points", [](Workspace& w) { w.ExpData[2].k = 5; }, false},
    };
    for (const Case& c : cases) {
        // Each change works on its own copy. Otherwise the changes would pile up, and a row that
        // expects an equal basis would fail because of an earlier row. ws itself must stay
        // untouched, as it is compared with "before" once more after the loop.
        Workspace changed = ws;
        c.apply(changed);
        EXPECT_EQ(!(vel::FitBasisOf(changed, species) == before), c.differs) << c.change;
    }
    EXPECT_FALSE(vel::FitBasisOf(ws, vel::SpeciesChoice{false, true, false, false, true}) == before) << "species";
}

// The fitting window shows a chart of the points only where its opening
// would: two points with a concentration, with c(A,0); for the temperature
// fits, points at several temperatures (and c(A,0) for 2A => P).
TEST(FittingRules, ThePointsCarryTheFitsChartAsItsOpeningAsks) {
    // The rows sit at the edges of the rule: two points are enough and one is not, and 1e-9 counts
    // as no starting concentration although it is above zero. For modes 6 and 7, nichtIsotherm =
    // -1 means true; 21 points at one temperature are still refused.
    struct Case {
        int mode, anzct, nichtIsotherm;
        float cA0;
        bool carries;
    } cases[] = {
        {1, 2, 0, 1.0f, true},   {1, 1, 0, 1.0f, false}, {1, 0, 0, 0.0f, false}, {1, 5, 0, 0.0f, false},
        {2, 3, 0, 0.5f, true},   {2, 3, 0, 1e-9f, false}, {6, 21, -1, 1.0f, true}, {6, 21, 0, 1.0f, false},
        {7, 1, -1, 1.0f, false}, {7, 4, -1, 1.0f, true}, {7, 4, -1, 0.0f, false},
    };
    for (const Case& c : cases) {
        Workspace ws;
        ws.AuswModus = static_cast<uint8_t>(c.mode);
        ws.Anzct = static_cast<int16_t>(c.anzct);
        ws.NichtIsotherm = static_cast<int16_t>(c.nichtIsotherm);
        ws.c0Exp[1] = c.cA0;
        EXPECT_EQ(vel::FitPointsCarryAChart(ws), c.carries) << c.mode << " " << c.anzct << " " << c.nichtIsotherm << " " << c.cA0;
    }
}

TEST(FittingRules, AFitWithoutResultSaysWhyAndFromWhereItSucceeds) {
    Workspace ws;
    ws.AuswModus = 2;
    ws.ParMaske = "110";
    // The suggested start lists just the parameters set in ParMaske, so the third slot is left
    // out. Entries are separated by semicolons because the comma may be the decimal sign: "k1 =
    // 0,1; n = 1".
    const std::string order = vel::FitFailureText(ws, endedAs(vel::FitOutcome::NotImproved), vel::FitVector{0, 0.1, 1, 0}, ',');
    EXPECT_EQ(order, "Das Fitting hat kein Ergebnis gefunden.\r\n"
                     "Die Summe der Fehlerquadrate ist nicht kleiner als mit den Startwerten.\r\n\r\n"
                     "Die Startwerte bleiben erhalten.\r\n\r\n"
                     "- Mit den Startwerten k1 = 0,1; n = 1 gelingt das Fitting.\r\n");

    ws.AuswModus = 1;
    ws.ParMaske = "101";
    // Without a start that is known to succeed, the text falls back to general advice: start
    // values of the expected size, or another model.
    const std::string none = vel::FitFailureText(ws, endedAs(vel::FitOutcome::NoStdErrors), std::nullopt, '.');
    EXPECT_EQ(none, "Das Fitting hat kein Ergebnis gefunden.\r\n"
                    "Die Standardabweichungen der Parameter lassen sich nicht berechnen: Die Messwerte legen die "
                    "Parameter nicht fest.\r\n\r\n"
                    "Die Startwerte bleiben erhalten.\r\n\r\n"
                    "- Versuchen Sie Startwerte in der erwarteten Größenordnung (Kurve im manuellen Modus an die "
                    "Messwerte annähern).\r\n"
                    "- Wählen Sie ein anderes kinetisches Modell.\r\n");

    // a parameter at a bound of its range is named with the bound, in the
    // bounds of the mode (p(1) of the temperature fits reaches 1E+18)
    ws.ParMaske = "110";
    // Each parameter at a bound gets its own sentence with that bound, so k1 shows 100000 and k2
    // shows 1E-07. The third has state 1 and is not mentioned.
    const std::string bound = vel::FitFailureText(ws, endedAs(vel::FitOutcome::AtBound, {0, vel::kParAtUpper, vel::kParAtLower, 1}),
                                                  vel::FitVector{0, 0.1, 0.01, 0}, ',');
    EXPECT_EQ(bound, "Das Fitting hat kein Ergebnis gefunden.\r\n"
                     "Der Parameter k1 endete an der oberen Grenze seines Bereichs (100000) und ist damit nicht gefittet.\r\n"
                     "Der Parameter k2 endete an der unteren Grenze seines Bereichs (1E-07) und ist damit nicht gefittet.\r\n\r\n"
                     "Die Startwerte bleiben erhalten.\r\n\r\n"
                     "- Mit den Startwerten k1 = 0,1; k2 = 0,01 gelingt das Fitting.\r\n");
    ws.AuswModus = 6;
    ws.kTGesetz = 2;
    const std::string eyring = vel::FitFailureText(ws, endedAs(vel::FitOutcome::AtBound, {0, vel::kParAtUpper, 1, 1}), std::nullopt, '.');
    // The search text ends with the blank line that closes the block of reasons. It thereby also
    // shows that no sentence about the second parameter follows, whose state is 1.
    EXPECT_NE(eyring.find("Der Parameter Eyring-Faktor endete an der oberen Grenze seines Bereichs (1E+18) und ist "
                          "damit nicht gefittet.\r\n\r\n"),
              std::string::npos)
        << eyring;
    EXPECT_NE(eyring.find("- Wählen Sie ein anderes kinetisches Modell."), std::string::npos) << "no start to name";

    ws.AuswModus = 1;
    // startS and endS keep the defaults of FitRun here, which do not count as progress, so the
    // text says that the start values stay.
    const std::string shortOf = vel::FitFailureText(ws, endedAs(vel::FitOutcome::StoppedShort), std::nullopt, '.');
    EXPECT_EQ(shortOf, "Das Fitting hat kein Ergebnis gefunden.\r\n"
                       "Das Fitting hat vor dem Minimum angehalten: Eine Änderung eines Parameters in seiner letzten "
                       "angezeigten Stelle verkleinert die Summe der Fehlerquadrate noch.\r\n\r\n"
                       "Die Startwerte bleiben erhalten.\r\n\r\n"
                       "- Versuchen Sie Startwerte in der erwarteten Größenordnung (Kurve im manuellen Modus an die "
                       "Messwerte annähern).\r\n");
    // A limit that ended the fit is named; past the start, the values
    // reached stay and "Start" goes on from them (repeating from the start
    // would run the same course).
    const std::string stopped = "Das Fitting hat vor dem Minimum angehalten: Eine Änderung eines Parameters in seiner "
                                "letzten angezeigten Stelle verkleinert die Summe der Fehlerquadrate noch.\r\n\r\n";
    const std::string goesOn = "Die erreichten Werte stehen in den Eingabefeldern: \"Start\" setzt das Fitting von dort "
                               "fort.\r\n\r\n"
                               "- Wiederholen Sie das Fitting und/oder verbessern Sie die\r\n"
                               "  Startwerte durch Annäherung der Kurve(n) an die Messwerte.\r\n";
    const std::string startStays = "Die Startwerte bleiben erhalten.\r\n\r\n"
                                   "- Versuchen Sie Startwerte in der erwarteten Größenordnung (Kurve im manuellen Modus "
                                   "an die Messwerte annähern).\r\n";
    // The two inputs act independently: iterationLimit merely puts its sentence in front, while
    // endS below startS decides between going on and staying. Equal sums, as in the last row, are
    // no progress.
    struct Limited {
        bool iterationLimit;
        double startS, endS;
        std::string text;
    } limits[] = {
        {true, 2.0, 1.0, "Maximale Iterationszahl erreicht.\r\n" + stopped + goesOn},
        {false, 2.0, 1.0, stopped + goesOn},
        {true, 2.0, 2.0, "Maximale Iterationszahl erreicht.\r\n" + stopped + startStays},
    };
    for (const Limited& l : limits) {
        vel::FitRun limited = endedAs(vel::FitOutcome::StoppedShort);
        limited.iterationLimit = l.iterationLimit;
        limited.startS = l.startS;
        limited.endS = l.endS;
        EXPECT_EQ(vel::FitFailureText(ws, limited, std::nullopt, '.'), "Das Fitting hat kein Ergebnis gefunden.\r\n" + l.text)
            << l.iterationLimit << " " << l.endS;
        // The flag must agree with the text: if they differed, the message would announce reached
        // values while the boxes still held the start, or the reverse.
        EXPECT_EQ(vel::FitKeepsReachedValues(limited), l.endS < l.startS);
    }
    // only a fit a limit stopped short keeps what it reached: at a bound, not
    // moved or without standard errors the start stays
    for (vel::FitOutcome o : {vel::FitOutcome::Fitted, vel::FitOutcome::NotMoved, vel::FitOutcome::NotImproved,
                              vel::FitOutcome::NoStdErrors, vel::FitOutcome::RunError, vel::FitOutcome::AtBound}) {
        // The run is given everything that would otherwise speak for keeping the values, a sum
        // that fell from 2 to 1 and a reached limit, so the outcome alone can be the reason for
        // false.
        vel::FitRun run = endedAs(o);
        run.startS = 2.0;
        run.endS = 1.0;
        run.iterationLimit = true;
        EXPECT_FALSE(vel::FitKeepsReachedValues(run)) << static_cast<int>(o);
    }

    // the names the boxes of each mode and law stand for
    struct Case {
        int mode, law;
        const char* names[3];
    } cases[] = {{1, 1, {"k1", "k2", "k3"}}, {2, 1, {"k1", "n", "k3"}}, {6, 1, {"A", "EA", "EA"}}, {7, 2, {"Eyring-Faktor", "h#", "h#"}}};
    for (const Case& c : cases) {
        ws.AuswModus = static_cast<uint8_t>(c.mode);
        ws.kTGesetz = static_cast<uint8_t>(c.law);
        // Modes below 6 have three names to check and the temperature modes two; the third name in
        // their rows is a filler that is not read. j counts from 1, the array from 0.
        for (int j = 1; j <= 2 + (c.mode < 6); ++j) EXPECT_EQ(c.names[j - 1], vel::FitParameterName(ws, j)) << c.mode;
    }
}

TEST(RateCalculator, ArrheniusAndEyringInBothUnits) {
    // The last argument converts from the chosen time unit to seconds. The Arrhenius factor is
    // taken in the chosen unit, so k stays 17.39476 and the value per second is 17.39476/60 =
    // 0.2899126.
    const double perMinute = 1.0 / 60.0;
    const auto a = vel::ArrheniusRate(1e10, 50000, 298.15, 1.0);
    EXPECT_EQ("17.39476", vel::RateResultText(a, false));
    EXPECT_EQ("17.39476", vel::RateResultText(a, true));
    const auto am = vel::ArrheniusRate(1e10, 50000, 298.15, perMinute);
    EXPECT_EQ("17.39476", vel::RateResultText(am, false));
    EXPECT_EQ("0.2899126", vel::RateResultText(am, true));
    const auto e = vel::EyringRate(0, 50000, 298.15, 1.0);
    EXPECT_EQ("10806.29", vel::RateResultText(e, true));
    const auto em = vel::EyringRate(0, 50000, 298.15, perMinute);
    // Eyring goes the other way round: the equation yields a value per second, and the rate per
    // minute is 60 times that.
    EXPECT_FUZZY(60 * e.kSec, em.k, 1e-12);
    // Zero kelvin would mean a division by zero. The third case has an exponent of about 401,
    // which makes k roughly 1E+204: finite as a double but far beyond a Single, and still shown as
    // "Err".
    for (const auto& bad : {vel::ArrheniusRate(1e10, 50000, 0, 1.0), vel::EyringRate(0, 50000, 0, 1.0),
                            vel::ArrheniusRate(1e30, -1e6, 300, 1.0)}) {
        EXPECT_EQ("Err", vel::RateResultText(bad, false));
        EXPECT_EQ("Err", vel::RateResultText(bad, true));
    }
    EXPECT_EQ(" 2.083644E+10", num::singleText(static_cast<float>(vel::BoltzmannOverPlanck())));
    EXPECT_EQ("((mol/L)^(1-n))/min", vel::RateUnit(0, "min", false));
    // The last argument asks for the unit per second and overrides the "min" passed in. The blank
    // after the slash is part of the text.
    EXPECT_EQ("1/ s", vel::RateUnit(6, "min", true));
    EXPECT_EQ("L/(mol h)", vel::RateUnit(7, "h", false));
}

TEST(RateCalculator, SplineGivesValueAndSlopeOnlyFromTablesOfTheCurrentData) {
    Workspace ws;
    // The data lie on a straight line, which an Akima spline reproduces. The expected results can
    // thus be worked out by hand: at t = 3, between the points at 2 and 4, c = 1 - 0.3 = 0.7 and
    // the slope is -0.1.
    for (double t : {0.0, 1.0, 2.0, 4.0, 6.0}) addPoint(ws, t, 1 - 0.1 * t);
    ws.SplineSpezies = 1;
    EXPECT_FALSE(vel::SplineRateAt(ws, 3).cOk) << "no tables yet";
    // the tables as the chart builds them for diagram kind 100
    const int n = ws.AnzMesspunkte;
    vel::redim(ws.SplineX, n + 5);
    for (auto* t : {&ws.SplineY, &ws.AkimaKoeff1, &ws.AkimaKoeff2, &ws.AkimaKoeff3, &ws.AkimaKoeff4}) t->redim(5, n + 5);
    // Element 0 carries the number of points the tables were built from, and the times start at
    // index 1. Row 1 of SplineY matches SplineSpezies = 1 set above.
    ws.SplineX[0] = n;
    for (int k = 1; k <= n; ++k) {
        ws.SplineX[static_cast<std::size_t>(k)] = ws.ExpData[static_cast<std::size_t>(k)].t;
        ws.SplineY(1, k) = ws.ExpData[static_cast<std::size_t>(k)].c[1];
    }
    vel::BuildAkimaSpline(1, n, 0, ws.SplineX, ws.SplineY, ws.AkimaKoeff1, ws.AkimaKoeff2, ws.AkimaKoeff3, ws.AkimaKoeff4);
    const vel::SplinePoint p = vel::SplineRateAt(ws, 3);
    ASSERT_TRUE(p.cOk && p.rOk);
    EXPECT_NEAR(0.7, p.c, 1e-12);
    EXPECT_NEAR(-0.1, p.r, 1e-12);
    EXPECT_TRUE(vel::SplineTimeAccepted(0, 6.3f));
    // The upper end is included. 6.3f widens to about 6.3000002, so the double 6.3 does not fall
    // outside through rounding.
    EXPECT_TRUE(vel::SplineTimeAccepted(6.3, 6.3f));
    EXPECT_FALSE(vel::SplineTimeAccepted(6.31, 6.3f));
    EXPECT_FALSE(vel::SplineTimeAccepted(-0.01, 6.3f));
    // another data set, or forgotten tables: no result rather than the old one
    addPoint(ws, 8, 0.2);
    EXPECT_FALSE(vel::SplineRateAt(ws, 3).cOk);
    // Taking the count back to 5 makes it match the tables again, so the missing result below
    // comes from clearing them and not from the extra point.
    --ws.AnzMesspunkte;
    vel::ClearSplineTables(ws);
    const vel::SplinePoint none = vel::SplineRateAt(ws, 3);
    EXPECT_FALSE(none.cOk || none.rOk);
    EXPECT_EQ("r(B) = dc(B)/dt =  ", vel::SplineRateCaption(2));
    // Index 0 stands for no species: the brackets stay empty and the rest of the caption is
    // unchanged.
    EXPECT_EQ("r() = dc()/dt =  ", vel::SplineRateCaption(0));
}

} // namespace
