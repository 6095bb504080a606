// The stirred tank and the cascade show every digit of their steady states,
// or say why they cannot: the searches that gave up where the steady state
// exists, the digits a conversion typed close to 1 keeps, the refusal of
// digits that the typed numbers do not decide; and a property that types
// random inputs into both windows, presses Start and reads their boxes.
#include "reactors/conti_property.h"
#include "reactors/rest_reference.h"
#include "reactors/ui/conti_window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace reactor_test;

class ContiAccuracyTest : public testing_support::ContiWindowFixture {
protected:
    /** The text of a box as the windows' own number reader takes it: the
     *  decimal sign as a point, whatever the system's is. */
    static std::string pointed(std::string text) {
        for (char& c : text)
            if (c == ',') c = '.';
        return text;
    }
    std::string shown(SimWindowBase* w, const char* name, int index) const { return pointed(w->boxText(name, index)); }

    /** Types a case into the model window and the reactor window: model,
     *  order, mode, feeds, constants and the given quantities. */
    void typeInto(SimWindowBase* w, const Typed& t, QRadioButton* const* modes) {
        chooseModel(t.model);
        if (t.model == 20) main->modelWindow()->txtOrdnung()->setText(QString::fromStdString(t.order));
        modes[t.mode]->click();
        for (int s = 1; s <= 5; ++s)
            if (shows(t.model, s)) enter(w, s - 1, QString::fromStdString(t.feed[static_cast<std::size_t>(s)]));
        for (int i = 1; i <= constantsOf(t.model); ++i) enter(w, 9 + i, QString::fromStdString(t.k[static_cast<std::size_t>(i)]));
        const std::string* given[] = {&t.U, &t.V, &t.VStrom, &t.tau};
        for (int box : vel::ContiModeBoxesOf(t.mode).given)
            enter(w, box, QString::fromStdString(*given[box - vel::kBoxU]));
    }

    /** Presses the tank's "Start" for the typed case; what it shows and says. */
    Outcome runTank(frmRKconti* w, const Typed& t, TankTexts& texts) {
        typeInto(w, t, w->optCalcConti);
        msgs.shown.clear();
        w->cmdCalc->click();
        Outcome o = outcomeOfBoxes();
        o.result = msgs.shown.empty() || (msgs.shown.size() == 1 && msgs.last().title == "Hinweis");
        texts.U = shown(w, "Inp", vel::kBoxU);
        texts.V = shown(w, "Inp", vel::kBoxV);
        texts.VStrom = shown(w, "Inp", vel::kBoxVStrom);
        texts.tau = shown(w, "Inp", vel::kBoxTau);
        for (int s = 1; s <= 5; ++s) texts.c[static_cast<std::size_t>(s)] = shown(w, "Inp", 4 + s);
        if (o.result) {
            w->findChild<QPushButton*>("cmdShowKsi")->click();
            const std::string prefix = "ksi(1)/(mol/L) = ";
            texts.ksi1 = pointed(w->caption("lblTextKsi_1").substr(prefix.size()));
            texts.ksi2 = twoReactions(t.model) ? pointed(w->caption("lblTextKsi_2").substr(prefix.size())) : "";
        }
        return o;
    }

    /** Presses the cascade's "Start" for the typed case. */
    Outcome runCascade(frmKaskade* w, const Typed& t, CascadeTexts& texts) {
        typeInto(w, t, w->optCalcKask);
        enter(w->txtNKask, QString::number(t.N));
        finish(w);
        msgs.shown.clear();
        w->cmdStart->click();
        finish(w);
        Outcome o = outcomeOfBoxes();
        o.result = msgs.shown.empty() || (msgs.shown.size() == 1 && msgs.last().title == "Hinweis");
        texts.quantity = shown(w, "Inp", t.mode == 2 ? vel::kBoxTau : t.mode == 3 ? vel::kBoxVStrom : vel::kBoxV);
        texts.U = shown(w, "Inp", vel::kBoxU);
        texts.stage.assign(static_cast<std::size_t>(t.N) + 1, {});
        texts.label.assign(static_cast<std::size_t>(t.N) + 1, "");
        for (int k = 1; k <= t.N; ++k) {
            for (int s = 1; s <= 5; ++s)
                texts.stage[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)] = shown(w, "cA", 5 * (k - 1) + s);
            texts.label[static_cast<std::size_t>(k)] = pointed(w->caption("lblUA", k));
        }
        return o;
    }

    /** The enzyme model chosen beside the window has no steady state there:
     *  refused as the main menu refuses it, and no outlet shown. */
    template <class Texts>
    static std::string enzymeRefused(const Outcome& o, const Texts& outlet) {
        if (o.result) return "a steady state of the enzyme model shown";
        if (o.said != "Sorry, hieran wird noch gearbeitet") return "the enzyme model refused with: " + o.said;
        for (const std::string& c : outlet)
            if (!c.empty()) return "an outlet shown beside the refusal: " + c;
        return {};
    }

    Outcome outcomeOfBoxes() const {
        Outcome o;
        for (const auto& box : msgs.shown) {
            if (box.title == " Ausführung nicht möglich ") o.said += box.text;
            if (box.text.find("Berechnungsfehler aufgetreten") != std::string::npos) o.calcError = true;
        }
        return o;
    }
};

Typed tankCase(int model, int mode, std::array<std::string, 6> feed, std::array<std::string, 4> k, std::string U,
               std::string V, std::string VStrom, std::string tau, std::string order = "1.5") {
    Typed t;
    t.model = model;
    t.mode = mode;
    t.feed = std::move(feed);
    t.k = std::move(k);
    t.U = std::move(U);
    t.V = std::move(V);
    t.VStrom = std::move(VStrom);
    t.tau = std::move(tau);
    t.order = std::move(order);
    return t;
}

} // namespace

// The stepping searches of models 7 and 20 gave up where the steady state
// exists (a trial that overshot ended the search; a step of an absolute 1e-8
// from x = 1e-8 never found a smaller extent) or stopped a few digits short.
TEST_F(ContiAccuracyTest, SearchesThatGaveUpFindTheSteadyState) {
    frmRKconti* tank = openTank();
    ASSERT_NE(tank, nullptr);
    struct Case {
        Typed t;
        std::vector<std::pair<int, const char*>> exact;  // boxes whose text the issue gives
    };
    const Case cases[] = {
        {tankCase(7, 3, {"", "2", "1", "0", "0", "0"}, {"", "0.1", "0.05", "0"}, "0", "0.1", "0", "1E-12"),
         {{vel::kBoxU, "1E-13"}, {7, "2E-13"}, {8, "2E-26"}}},
        {tankCase(20, 3, {"", "1E-08", "0", "0", "0", "0"}, {"", "1", "0", "0"}, "0", "0.1", "0", "1", "1"),
         {{vel::kBoxU, "0.5"}, {5, "5E-09"}, {8, "5E-09"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t.describe());
        TankTexts texts;
        const Outcome o = runTank(tank, c.t, texts);
        ASSERT_TRUE(o.result) << (msgs.shown.empty() ? "" : msgs.last().text);
        for (auto [box, text] : c.exact) EXPECT_EQ(shown(tank, "Inp", box), text) << "Inp(" << box << ")";
        EXPECT_EQ(judgeTank(c.t, o, texts), "");
    }

    frmKaskade* cascade = openCascade();
    ASSERT_NE(cascade, nullptr);
    Typed seven = tankCase(7, 3, {"", "1", "0.001", "0", "0", "0"}, {"", "1", "1", "0"}, "0", "0.1", "0", "1");
    seven.N = 2;
    Typed order = tankCase(20, 3, {"", "1E-08", "0", "0", "0", "0"}, {"", "1", "0", "0"}, "0", "0.1", "0", "1", "1");
    order.N = 2;
    for (const Typed& t : {seven, order}) {
        SCOPED_TRACE(t.describe());
        CascadeTexts texts;
        const Outcome o = runCascade(cascade, t, texts);
        ASSERT_TRUE(o.result) << (msgs.shown.empty() ? "" : msgs.last().text);
        EXPECT_EQ(judgeCascade(t, o, texts), "");
    }
    // n = 1, tau 1/2 per tank: c(A) = 1E-08 / 1.5^2
    EXPECT_EQ(shown(cascade, "cA", 6), "4.444444E-09");
}

// 1 - U of a conversion typed close to 1 comes from the typed digits: the
// binary U held it to a few digits only.
TEST_F(ContiAccuracyTest, AConversionTypedCloseToOneKeepsItsDigits) {
    frmRKconti* w = openTank();
    ASSERT_NE(w, nullptr);
    struct Case {
        Typed t;
        const char* cA;
        const char* tau;
    };
    const Case cases[] = {
        // first order: c(A) = 1E-12, t = U / (k (1 - U))
        {tankCase(2, 0, {"", "1", "0", "0", "0", "0"}, {"", "0.15", "0", "0"}, "0.999999999999", "0.1", "0", "0"),
         "1E-12", "6.666667E+12"},
        // zero order: t = U c(A,0) / k
        {tankCase(1, 1, {"", "1", "0", "0", "0", "0"}, {"", "1", "0", "0"}, "0.99999998", "0", "2", "0"), "2E-08", "1"},
        // B fed as much as A takes: c(B) = c(A) = 1E-12 of the typed digits
        {tankCase(4, 0, {"", "1", "1", "0", "0", "0"}, {"", "0.5", "0", "0"}, "0.999999999999", "1", "0", "0"),
         "1E-12", "2E+24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t.describe());
        TankTexts texts;
        const Outcome o = runTank(w, c.t, texts);
        ASSERT_TRUE(o.result) << (msgs.shown.empty() ? "" : msgs.last().text);
        EXPECT_EQ(texts.c[1], c.cA);
        EXPECT_EQ(texts.tau, c.tau);
        EXPECT_EQ(judgeTank(c.t, o, texts), "");
    }
}

// Near the equilibrium, or with B nearly used up, the last binary digits of
// the typed numbers decide the digits of the result: they are refused as not
// exact enough, naming the quantity and the inputs; a little farther away
// every digit is shown.
TEST_F(ContiAccuracyTest, DigitsTheTypedNumbersDoNotDecideAreRefused) {
    frmRKconti* w = openTank();
    ASSERT_NE(w, nullptr);
    // U(eq) = k1 / (k1 + k2) = 0.8864306784660...: the U lies 1E-11 below it
    const Typed nearEquilibrium = tankCase(8, 1, {"", "0.007742", "0", "0", "0", "0"}, {"", "0.001202", "0.000154", "0"},
                                           "0.886430678456", "0", "0.7093", "0");
    const Typed nearlyNoB = tankCase(4, 0, {"", "1", "0.5", "0", "0", "0"}, {"", "2", "0", "0"}, "0.4999999999", "1", "0", "0");
    for (const Typed& t : {nearEquilibrium, nearlyNoB}) {
        SCOPED_TRACE(t.describe());
        TankTexts texts;
        const Outcome o = runTank(w, t, texts);
        ASSERT_FALSE(o.result);
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
        EXPECT_EQ(msgs.last().text.rfind("Die Ergebnisse lassen sich nicht genau genug berechnen:\r\n", 0), 0u)
            << msgs.last().text;
        EXPECT_NE(msgs.last().text.find("- Die mittlere Verweilzeit t ist für U(A) ="), std::string::npos) << msgs.last().text;
        EXPECT_EQ(judgeTank(t, o, texts), "");
        // no value stays that this run did not give
        for (int box : vel::ContiModeBoxesOf(t.mode).computed) EXPECT_EQ(shown(w, "Inp", box), "") << "Inp(" << box << ")";
        EXPECT_EQ(texts.c[1], "");
        EXPECT_FALSE(w->enabled("cmdProtocol"));
    }
    EXPECT_NE(msgs.last().text.find("und V = 1 nicht auf 7 Stellen bestimmt"), std::string::npos) << msgs.last().text;

    // A first-order A <=> P with U given: the outlet is c(A,0) (1 - U) and
    // c(A,0) U whatever the residence time, so only t and V are named, even
    // where a small move of k1 would already put U beyond the equilibrium
    TankTexts first;
    ASSERT_FALSE(runTank(w, nearEquilibrium, first).result);
    EXPECT_EQ(msgs.last().text.find("Die Ergebnisse sind"), std::string::npos) << msgs.last().text;

    Typed farther = nearEquilibrium;
    farther.U = "0.8864";  // 3.4E-5 below U(eq)
    TankTexts texts;
    const Outcome o = runTank(w, farther, texts);
    ASSERT_TRUE(o.result) << msgs.last().text;
    EXPECT_EQ(judgeTank(farther, o, texts), "");
}

// A <=> P with U given, typed to 34 decimals 1E-26..1E-16 of U short of
// its rest or beyond (the rest of an endless residence time). Where the
// rounding of the inputs (half the spacing of each Double, and of 1 - U,
// the smaller) moves the rest by more than that, they decide no residence
// time, nor whether there is one: "nicht genau genug". Beyond the rest by
// more than they move it the conversion is never reached; short of it by
// far more the tank shows V = V* U / (k1 (1 - U) - k2 U).
TEST_F(ContiAccuracyTest, AConversionWithinTheInputsReachOfTheRestIsNotExact) {
    frmRKconti* w = openTank();
    ASSERT_NE(w, nullptr);
    struct Row {
        const char *k1, *k2;
        std::vector<std::pair<int, int>> beyond, shortOf;  // U +- m 10^-e as {m, e}
    };
    const Row rows[] = {
        {"0.15", "0.2", {{1, 21}, {1, 19}, {1, 18}}, {{1, 21}, {1, 19}}},
        {"1E9", "0.3", {{1, 26}, {15, 26}, {1, 21}, {1, 18}}, {{1, 26}, {1, 16}}},
    };
    for (const Row& r : rows) {
        const double k1 = num::val(r.k1), k2 = num::val(r.k2);
        const RestOfOneReaction rest(8, 1, 0, k1, k2);
        for (bool isBeyond : {true, false}) {
            for (const auto& [m, e] : isBeyond ? r.beyond : r.shortOf) {
                const __float128 d = m * tenTo(e), U = isBeyond ? rest.U + d : rest.U - d;
                const long double apart = static_cast<long double>(d / rest.reach);
                const Typed t = tankCase(8, 1, {"", "1", "0", "0", "0", "0"}, {"", r.k1, r.k2, "0"}, quadText(U), "0", "1", "0");
                SCOPED_TRACE(t.describe() + (isBeyond ? ", beyond" : ", short of") + " the rest by " +
                             std::to_string(static_cast<double>(apart)) + " times the inputs' reach");
                ASSERT_TRUE(apart < 0.5L || apart > 2) << "a row on the line";
                TankTexts texts;
                const Outcome o = runTank(w, t, texts);
                const std::string said = msgs.shown.empty() ? "" : msgs.last().text;
                if (apart < 0.5L) {
                    EXPECT_EQ(said.rfind("Die Ergebnisse lassen sich nicht genau genug berechnen:\r\n", 0), 0u) << said;
                } else if (isBeyond) {
                    EXPECT_NE(said.find("nicht erreichbar"), std::string::npos) << said;
                } else {
                    ASSERT_TRUE(o.result) << said;
                    const __float128 left = 1 - U;
                    EXPECT_TRUE(showsValue(texts.V, static_cast<long double>(U / (k1 * left - k2 * U)), 2e-8L)) << texts.V;
                }
            }
        }
    }
}

// The line lies at half a unit of the seventh digit: A <=> P with the
// conversion asked for, or the feed, a little short of the equilibrium, so
// that the rounding of the typed numbers' Doubles moves a shown value by a
// little less or a little more than that. Below the line every value is
// shown, above it the run is refused, in the tank and in the cascade alike.
TEST_F(ContiAccuracyTest, TheLineLiesAtHalfAUnitOfTheSeventhDigit) {
    struct Row {
        Typed t;
        bool cascade;
        double halfUnits;  // the largest move of a seventh digit by the test's own steady state
    };
    // U(eq) = (K c(A,0) - c(P,0)) / ((1 + K) c(A,0)) = 0.752386300..., K = 2.5 / 0.75
    auto tank = [](const char* U) {
        return tankCase(8, 0, {"", "1.37", "0", "0", "0.1", "0"}, {"", "2.5", "0.75", "0"}, U, "1.2", "0", "0");
    };
    // c(P,0) 3E-09 short of K c(A,0): a tiny extent in each of three tanks
    auto cascade = [](const char* tau) {
        Typed t = tankCase(8, 3, {"", "1.37", "0", "0", "4.5666666529666671", "0"}, {"", "2.5", "0.75", "0"}, "0", "1.2",
                           "0", tau);
        t.N = 3;
        return t;
    };
    const Row rows[] = {
        {tank("0.75238629930488488"), false, 0.79},
        {tank("0.75238629945536206"), false, 1.55},
        {cascade("1"), true, 0.47},
        {cascade("0.1"), true, 1.39},
        // A + B <=> 2 P, B fed far above A and P near the equilibrium: what
        // the stages carry to the next, a Double and what it misses, moves
        // no digit; the typed digits alone decide
        {[] {
             Typed t = tankCase(12, 2, {"", "7.19e-09", "1.879204e-06", "0", "5.9604685334256769e-08", "0"},
                                {"", "2.629408e+11", "1e+12", "0"}, "0", "7.363914", "5430.905", "1e-12");
             t.N = 3;
             return t;
         }(),
         true, 0.61},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.t.describe());
        const R open = row.cascade ? cascadeReach(row.t).open : tankReach(row.t).open;
        EXPECT_NEAR(static_cast<double>(open), row.halfUnits, 0.01);
        Outcome o;
        std::string wrong;
        if (row.cascade) {
            frmKaskade* w = openCascade();
            ASSERT_NE(w, nullptr);
            CascadeTexts texts;
            o = runCascade(w, row.t, texts);
            wrong = judgeCascade(row.t, o, texts);
        } else {
            frmRKconti* w = openTank();
            ASSERT_NE(w, nullptr);
            TankTexts texts;
            o = runTank(w, row.t, texts);
            wrong = judgeTank(row.t, o, texts);
        }
        EXPECT_EQ(o.result, row.halfUnits < 1) << o.said;
        if (!o.result) {
            EXPECT_TRUE(saysNotExact(o)) << o.said;
        }
        EXPECT_EQ(wrong, "");
    }
}

// A feed an earlier model's run left stays in its box, hidden, when a model
// without that species is chosen; it is no input of the chosen model, so the
// refusals that name the feeds name only the chosen model's.
TEST_F(ContiAccuracyTest, RefusalsNameOnlyTheFeedsOfTheChosenModel) {
    enum Window { Batch, Tube, Tank };
    struct Case {
        Window window;
        int model, mode;
        std::vector<std::pair<int, const char*>> typed; // box, text
        std::string line;
    };
    const std::string beyond = "- Die Ergebnisse liegen für c(A,0) = 3E+38, c(P,0) = 3E+38 außerhalb des Zahlenbereichs\r\n";
    const Case cases[] = {
        {Batch, 2, 0, {{0, "3E38"}, {3, "3E38"}, {10, "0.15"}, {14, "10"}}, beyond},
        {Tube, 2, 0, {{0, "3E38"}, {3, "3E38"}, {10, "0.15"}, {14, "10"}, {16, "1"}}, beyond},
        // A + B <=> 2 P 5E-12 short of its equilibrium
        {Tank, 17, 0,
         {{0, "1e-12"}, {1, "1e-12"}, {3, "1e-12"}, {10, "1e-12"}, {11, "1e-12"}, {13, "-0.999999999995"}, {14, "1e-12"}},
         "- Die Ergebnisse sind für c(A,0) = 1E-12, c(B,0) = 1E-12, c(P,0) = 1E-12 nicht auf 7 Stellen bestimmt\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        SimWindowBase* w = c.window == Batch  ? static_cast<SimWindowBase*>(openBatch())
                           : c.window == Tube ? static_cast<SimWindowBase*>(openTube())
                                              : static_cast<SimWindowBase*>(openTank());
        ASSERT_NE(w, nullptr);
        ws.c0 = {0, 0, 0.25, 0.375, 0, 0.125}; // B, C and Q as runs of other models leave them
        chooseModel(c.model);
        ASSERT_TRUE(w->inp(2)->isHidden());
        ASSERT_TRUE(w->inp(4)->isHidden());
        if (auto* b = dynamic_cast<frmBatch*>(w)) b->optInpSelect[0]->click();
        if (auto* t = dynamic_cast<frmRohrreaktor*>(w)) t->optInpSelect[0]->click();
        if (auto* t = dynamic_cast<frmRKconti*>(w)) t->optCalcConti[c.mode]->click();
        for (const auto& [index, text] : c.typed) enter(w, index, text);
        msgs.shown.clear();
        if (auto* b = dynamic_cast<frmBatch*>(w)) b->cmdCalcBatch->click();
        if (auto* t = dynamic_cast<frmRohrreaktor*>(w)) t->cmdCalcRohr->click();
        if (auto* t = dynamic_cast<frmRKconti*>(w)) t->cmdCalc->click();
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
        EXPECT_NE(msgs.last().text.find(c.line), std::string::npos) << msgs.last().text;
        w->close();
        QApplication::processEvents();
    }
}

// Where the typed numbers decide every digit, the windows show them, even
// where the steady state magnifies the rounding of the numbers held as
// Doubles many times over; a refusal stays only where the inputs, each moved
// within the rounding of its type (a rate constant a Single), move a shown
// value by more than half a unit of its seventh digit. Each row's reference
// is the test's own steady state (judgeTank, judgeCascade).
TEST_F(ContiAccuracyTest, ResultsTheTypedDigitsDecideAreShown) {
    frmRKconti* tank = openTank();
    ASSERT_NE(tank, nullptr);
    struct Row {
        Typed t;
        bool shown;
        std::vector<std::pair<int, const char*>> exact;  // boxes and their texts
    };
    const Row rows[] = {
        // zero order: t = c(A,0) U / k, c(A) = c(A,0) (1 - U), U typed with a comma
        {tankCase(1, 0, {"", "1", "0", "0", "0", "0"}, {"", "0.15", "0", "0"}, "0,99999999", "1", "0", "0"),
         true,
         {{vel::kBoxTau, "6.666667"}, {5, "1E-08"}}},
        {tankCase(7, 0, {"", "1", "1", "0", "0", "0"}, {"", "0.15", "0.2", "0"}, "1E-06", "1", "0", "0"), true, {}},
        {tankCase(7, 0, {"", "1", "1", "0", "0", "0"}, {"", "0.15", "0.1", "0"}, "1E-06", "1", "0", "0"), true, {}},
        // the outlet magnifies the Doubles' rounding, not beyond the seventh digit
        {tankCase(8, 0, {"", "9.204981", "0", "0", "17.76957", "0"}, {"", "7.56", "0.0467245", "0"}, ".981999754914438",
                  "5.20734790445797E-11", "0", "0"),
         true,
         {{vel::kBoxVStrom, "1.921436E-18"}, {vel::kBoxTau, "2.710134E+07"}}},
        // 3E-08 below U(eq) = 3/7: t = 42857140 of the typed digits, which the
        // rounding of the Doubles they are held in moves by 2E-09 of itself
        {tankCase(8, 0, {"", "1", "0", "0", "0", "0"}, {"", "0.15", "0.2", "0"}, "0,4285714", "1", "0", "0"),
         true,
         {{vel::kBoxTau, "4.285714E+07"}, {5, "0.5714286"}}},
        // A, B and C fed alike at 3.4E+38: A and C take each other's place, and
        // the balance of A, c(C) - c(A) - 2 ksi(1), holds no term above 1E+26
        {tankCase(7, 4, {"", "3.4e+38", "3.4e+38", "3.4e+38", "8.22018391338931e-05", "0"}, {"", "5.93e-21", "185735.1", "0"},
                  "0", "0.838293151477184", "23471.77", "2.56477236321249e-06"),
         true,
         {{5, "8.307337E+12"}, {7, "8.591604E+25"}}},
        // B fed at half of A, U 1.1E-10 below the half it allows: c(B) = 1.3997452E-18,
        // t = 1.162172296E+14, V = 129307.938; U held as a Double is off by at most
        // 2.8E-17, which moves t and V by 0.58 and 0.65 of half a unit of their
        // seventh digit (t = 1.162173E+14 and V = 129308 of the Double U lie within it)
        {tankCase(12, 1, {"", "1.268e-08", "6.34e-09", "0", "0", "0"}, {"", "6147.24460776458", "5.963258e-25", "0"},
                  "0.49999999988961", "0", "1.11264e-09", "0"),
         true,
         {{6, "1.399745E-18"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.t.describe());
        // the reference reads the conversion as typed, whichever separator
        Typed meantAs = row.t;
        std::replace(meantAs.U.begin(), meantAs.U.end(), ',', '.');
        TankTexts texts;
        const Outcome o = runTank(tank, row.t, texts);
        ASSERT_EQ(o.result, row.shown) << (msgs.shown.empty() ? "" : msgs.last().text);
        if (!row.shown) {
            EXPECT_TRUE(saysNotExact(o)) << o.said;
        }
        for (auto [box, text] : row.exact) EXPECT_EQ(shown(tank, "Inp", box), text) << "Inp(" << box << ")";
        EXPECT_EQ(judgeTank(meantAs, o, texts), "");
    }

    frmKaskade* cascade = openCascade();
    ASSERT_NE(cascade, nullptr);
    // k tau 1.7E+26 per tank: A and B fall to 1.66E-12 and then 9.877231E-20
    Typed four = tankCase(4, 3, {"", "467.6142", "467.6142", "0", "0", "0"}, {"", "1E-12", "0", "0"}, "0", "7.526271E+33",
                          "0", "3.4E+38");
    four.N = 2;
    CascadeTexts texts;
    const Outcome o = runCascade(cascade, four, texts);
    ASSERT_TRUE(o.result) << (msgs.shown.empty() ? "" : msgs.last().text);
    EXPECT_EQ(shown(cascade, "cA", 6), "9.877231E-20");
    EXPECT_EQ(shown(cascade, "cA", 7), "9.877231E-20");
    EXPECT_EQ(judgeCascade(four, o, texts), "");
}

// What each stage changes is carried apart from its inlet, so a small change
// of a large inlet (a feed at the equilibrium of A <=> C, A and B fed alike
// and nearly used up) reaches the next stage whole: the cascade shows these
// values, each against the test's own stages, where it said "nicht genau
// genug" although the typed numbers decide every digit.
TEST_F(ContiAccuracyTest, CascadeCarriesWhatEachStageChanged) {
    frmKaskade* cascade = openCascade();
    ASSERT_NE(cascade, nullptr);
    struct Row {
        int model, mode, N;
        std::array<std::string, 6> feed;
        std::array<std::string, 4> k;
        std::string V, VStrom, tau;
    };
    const Row rows[] = {
        {4, 4, 7, {"", "0.440841617839935", "0.440841617839935", "0", "27203.2966084074", "0"}, {"", "3.32e+09", "0", "0"}, "0",
         "7.47992852773951e-26", "2.473041e+13"},
        {9, 2, 4, {"", "8.645182e+15", "8.645182e+15", "0", "0", "0"}, {"", "1.664735e-09", "8.3236750000000002e-10", "0"},
         "1.79e+09", "3.59e-07", "0"},
        {13, 4, 6, {"", "0.9557212", "0.9557212", "0", "0", "0"}, {"", "1.817353e-11", "4e-11", "75"}, "0",
         "0.0889168779720176", "3.4e+38"},
        {18, 2, 6, {"", "1.588341e-10", "1.588341e-10", "0", "0", "0"}, {"", "8.361884e+32", "1.3694534563797e-07", "1832532.64834821"},
         "1.33e-10", "3.43511277259946e-13", "0"},
        {15, 2, 2, {"", "1e+03", "0", "1000", "264580.4", "0"}, {"", "1.816701e-12", "1.816701e-12", "1.09336327227563e-18"},
         "1.09e-06", "8.01e+09", "0"},
        // the first stage takes 5.4E-17 of C, which doubles what A loses in the second
        {15, 3, 2, {"", "1e+03", "0", "1e+03", "0", "0"}, {"", "1e-12", "1e-12", "1e-12"}, "1e-12", "0",
         "1.08420217248551e-07"},
    };
    for (const Row& row : rows) {
        Typed t = tankCase(row.model, row.mode, row.feed, row.k, "0", row.V, row.VStrom, row.tau);
        t.N = row.N;
        SCOPED_TRACE(t.describe());
        CascadeTexts texts;
        const Outcome o = runCascade(cascade, t, texts);
        EXPECT_TRUE(o.result) << (msgs.shown.empty() ? "" : msgs.last().text);
        EXPECT_EQ(judgeCascade(t, o, texts), "");
    }
    // A <=> C => P is linear: each stage moves the inlet by d with (1 + tau K) d
    // = -tau K c_in, K = [[k1, -k2], [-k1, k2 + k3]] on (A, C); summed from the
    // feed as changes, whose own digits a long double keeps
    const R k = 1e-12L, tau = 1.08420217248551e-07L / 2, feed = 1000;
    R dA = 0, dC = 0;
    for (int stage = 1; stage <= 2; ++stage) {
        // tau K c_in, the feed's part first (k1 = k2: A <=> C at rest there)
        const R ra = tau * (k * dA - k * dC), rc = tau * (-k * dA + 2 * k * dC) + tau * k * feed;
        const R a11 = 1 + tau * k, a12 = -tau * k, a21 = -tau * k, a22 = 1 + 2 * tau * k, det = a11 * a22 - a12 * a21;
        dA += (-ra * a22 + rc * a12) / det;
        dC += (-rc * a11 + ra * a21) / det;
    }
    EXPECT_EQ(shown(cascade, "Inp", vel::kBoxU), num::systemText(static_cast<float>(-dA / feed), '.', 7));
    EXPECT_EQ(shown(cascade, "Inp", vel::kBoxU), "8.816208E-39");
}

// Random inputs typed into the two windows as a user would, Start pressed,
// the boxes read: each against the reference, or a refusal with a reason
// that holds.
using ContiWindowProperty = ContiAccuracyTest;
TEST_F(ContiWindowProperty, WindowsShowTheSteadyStatesOfRandomInputs) {
    frmRKconti* tank = openTank();
    ASSERT_NE(tank, nullptr);
    testing_support::checkProperty(12, [&] {
        Typed t = drawTyped({0, 1, 2, 3, 4}, false);
        t.U = t.mode <= 1 ? sizeFree([] { return typed(*testing_support::logUniform(1e-9, 0.999), 7); }) : "0";
        RC_LOG() << t.describe() << "\n";
        TankTexts texts;
        const Outcome o = runTank(tank, t, texts);
        const std::string wrong = t.model == 10 ? enzymeRefused(o, texts.c) : judgeTank(t, o, texts);
        if (!wrong.empty()) RC_FAIL(wrong);
    });
    // the menu opens no cascade while the enzyme model 10 of a last tank case is chosen
    chooseModel(1);
    frmKaskade* cascade = openCascade();
    ASSERT_NE(cascade, nullptr);
    testing_support::checkProperty(8, [&] {
        const Typed t = drawTyped({2, 3, 4}, true);
        RC_LOG() << t.describe() << "\n";
        CascadeTexts texts;
        const Outcome o = runCascade(cascade, t, texts);
        const std::string wrong = t.model == 10 ? enzymeRefused(o, texts.stage.back()) : judgeCascade(t, o, texts);
        if (!wrong.empty()) RC_FAIL(wrong);
    });
}
