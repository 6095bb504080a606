// The concentration-time window's value table and the batch and tube
// windows with the time given, driven through their boxes and buttons over
// random inputs the boxes accept: every number they show against the exact
// course computed in the test (exact_course.h). The core properties
// (course_property_test.cpp, time_given_property_test.cpp) draw many more
// cases through the windows' own routines; these few prove the windows show
// what those routines give.
#include "engine/exact_course.h"
#include "engine/numerical_models.h"
#include "engine/property_draws.h"
#include "mainwindow/model_choice.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "platform/numtext.h"
#include "reactors/reactor_calc.h"
#include "reactors/outlet_reference.h"
#include "reactors/time_diagram.h"
#include "reactors/ui/frm_prepare_time_diagram.h"
#include "reactors/ui/frm_rohrreaktor.h"
#include "reactors/ui/frm_sim_tabelle.h"
#include "reactors/ui/reactor_window_fixture.h"
#include "support/crlf_lines.h"
#include "support/ui/system_decimal.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <limits>
#include <iomanip>
#include <sstream>

namespace {

using engine_test::KineticsDraw;
using engine_test::LongSpecies;

/** A number as a user types it. */
QString typed(double v) { return testing_support::typedNumber(v); }

/** The shown text is the exact value to its seven significant digits (the
 *  Single it was rounded to may move the last one by a unit where the
 *  value lies near a half, and by half the Single's spacing beyond the
 *  half unit of the rounding to seven digits: 1.04 units at 9.89E-13, where
 *  that spacing is 1.08 units; a value below the Single's normal range has
 *  only the digits a Single keeps there). */
testing::AssertionResult shownRight(const std::string& text, long double exact, char sep = '.') {
    std::string t = text;
    for (char& c : t)
        if (c == sep) c = '.';
    const double v = num::val(t);
    const long double e = std::fabs(exact);
    const long double unit = e > 0 ? std::pow(10.0L, std::floor(std::log10(e)) - 6) : 0;
    const float single = std::fabs(static_cast<float>(e));
    const long double spacing = std::nextafter(single, std::numeric_limits<float>::infinity()) - single;
    const long double allowed = std::max(1.01L * unit, 0.5L * unit + 0.5001L * spacing);
    if (std::fabs(v - exact) <= allowed + 1.4e-45L) return testing::AssertionSuccess();
    std::ostringstream s;
    s.precision(12);
    s << "shows \"" << text << "\", exact " << static_cast<double>(exact);
    return testing::AssertionFailure() << s.str();
}

class TimeGivenWindowProperty : public testing_support::ReactorWindowFixture {
protected:
    void SetUp() override {
        sim.runModal = [this](QWidget& w) {
            if (auto* table = qobject_cast<frmSimTabelle*>(&w)) tableText = table->tableText();
        };
        ReactorWindowFixture::SetUp();
    }
    /** The model with its constants typed into the model window's order box. */
    void choose(const KineticsDraw& d) {
        chooseModel(d.model);
        if (d.model == 20) {
            QLineEdit* order = main->modelWindow()->findChild<QLineEdit*>("txtOrdnung");
            ASSERT_NE(order, nullptr);
            enter(order, typed(d.order));
            testing_support::typeKeys(order, "\r");
        }
    }
    std::string tableText;
};

/** The fixed example beside the properties. */
class StiffBatchWindow : public TimeGivenWindowProperty {};

constexpr auto shows = reactor_test::showsSpecies;

} // namespace

// The value table of the concentration-time window, concentrations or rates.
TEST_F(TimeGivenWindowProperty, TheValueTableShowsTheExactCourse) {
    testing_support::checkProperty(25, [this] {
        const KineticsDraw d = *engine_test::drawKinetics();
        const double tMax = *engine_test::drawTime(1e-30, 3.4e38);
        const bool rates = *rc::gen::arbitrary<bool>();
        RC_LOG() << d.Text() << std::setprecision(17) << ", t(max) " << tMax << (rates ? ", rates" : "") << "\n";
        main->item(rates ? "mnuvtGraph" : "mnuctGraph")->trigger();
        QApplication::processEvents();
        auto* w = registry.formAs<frmPrepareTimeDiagram>(frmPrepareTimeDiagram::kName);
        RC_ASSERT(w != nullptr);
        choose(d);
        for (int s = 1; s <= 5; ++s)
            if (w->inp(s - 1)->isVisibleTo(w)) enter(w->inp(s - 1), typed(d.c0[static_cast<std::size_t>(s)]));
        for (int i = 1; i <= 3; ++i)
            if (w->kCombo(i)->isVisibleTo(w)) enter(w->kCombo(i)->lineEdit(), typed(d.k[static_cast<std::size_t>(i)]));
        enter(w->kCombo(0)->lineEdit(), typed(tMax));
        msgs.shown.clear();
        tableText.clear();
        w->cmdListe->click();
        // the exact course of what the window read
        std::array<double, 4> k{0, ws.kConst[1], ws.kConst[2], ws.kConst[3]};
        std::array<double, 6> c0{0, ws.c0[1], ws.c0[2], ws.c0[3], ws.c0[4], ws.c0[5]};
        if (!msgs.shown.empty()) {
            // refused only where the inputs leave the Single range: model
            // 10's Michaelis constant, or a rate of the course
            const std::string m = msgs.last().text;
            w->cmdClose->click();
            QApplication::processEvents();
            const long double km = (static_cast<long double>(k[2]) + k[3]) / k[1];
            if (ws.ModelNr == 10 && km > std::numeric_limits<float>::max() && m.find("Michaelis-Konstante") != std::string::npos)
                return;
            std::array<bool, 6> mask{};
            for (std::size_t s = 1; s <= 5; ++s) mask[s] = shows(ws, s);
            if (m.find("Berechnungsfehler") != std::string::npos &&
                engine_test::BeyondSingleOnRows(ws.ModelNr, k, c0, ws.nOrdnung, ws.tMax, mask))
                return;
            RC_FAIL("message: " + m);
        }
        const auto lines = testing_support::crlfLines(tableText);
        const std::size_t first = rates ? 4 : 3;
        RC_ASSERT(lines.size() == first + 201);

        engine_test::ExactCourse exact(ws.ModelNr, k, c0, ws.nOrdnung, ws.tSim[200]);
        const char sep = testing_support::sysDec(".")[0];
        for (int i = 0; i <= 200; ++i) {
            const long double t = ws.tSim[static_cast<std::size_t>(i)];
            LongSpecies y = exact.At(t);
            LongSpecies r{}, terms{};
            engine_test::exactRates(ws.ModelNr, k, ws.nOrdnung, y, r, terms);
            std::vector<std::string> cells;
            std::stringstream line(lines[first + static_cast<std::size_t>(i)].substr(6));
            for (std::string cell; std::getline(line, cell, '\t');) cells.push_back(cell);
            RC_ASSERT(cells.size() == 5u);
            for (int col = 1; col <= 4; ++col) {
                const int slot = vel::TableColumnSlot(ws.ModelNr, col);
                if (slot == 0) continue;
                const auto s = static_cast<std::size_t>(slot);
                std::string cell = cells[static_cast<std::size_t>(col)];
                cell.erase(cell.find_last_not_of(' ') + 1);
                if (rates) {
                    // a rate to seven digits of the terms it is the difference of
                    std::string c = cell;
                    for (char& ch : c)
                        if (ch == sep) ch = '.';
                    const long double allowed = 1e-6L * std::fabs(r[s]) + 1e-9L * terms[s] + 1.4e-45L;
                    if (!(std::fabs(num::val(c) - r[s]) <= allowed))
                        RC_FAIL("row " + std::to_string(i) + " rate of slot " + std::to_string(slot) + ": shows " + cell);
                } else if (auto right = shownRight(cell, y[s], sep); !right) {
                    RC_FAIL("row " + std::to_string(i) + " slot " + std::to_string(slot) + ": " + right.message());
                }
            }
        }
        w->cmdClose->click();
        QApplication::processEvents();
    });
}

// The batch window and the tube window (time or length given): the outlet,
// U(A) and the extents, or the refusal of a time beyond the integrated
// models' bound.
TEST_F(TimeGivenWindowProperty, BatchAndTubeShowTheExactOutlet) {
    testing_support::checkProperty(30, [this] {
        const KineticsDraw d = *engine_test::drawKinetics();
        const int window = *testing_support::anyOf(0, 3);  // batch, tube with t, tube with l
        const double t = *engine_test::drawTime(1e-30, 3.4e38);
        RC_LOG() << d.Text() << std::setprecision(17) << ", window " << window << ", t " << t << "\n";
        SimWindowBase* w = window == 0 ? static_cast<SimWindowBase*>(openBatch()) : static_cast<SimWindowBase*>(openTube());
        RC_ASSERT(w != nullptr);
        choose(d);
        if (window == 0) static_cast<frmBatch*>(w)->optInpSelect[0]->click();
        else static_cast<frmRohrreaktor*>(w)->optInpSelect[window - 1]->click();
        for (int s = 1; s <= 5; ++s)
            if (w->inp(s - 1)->isVisibleTo(w)) enter(w, s - 1, typed(d.c0[static_cast<std::size_t>(s)]));
        for (int i = 1; i <= 3; ++i)
            if (w->inp(9 + i)->isVisibleTo(w)) enter(w, 9 + i, typed(d.k[static_cast<std::size_t>(i)]));
        if (window > 0) enter(w, 16, "1");  // v = 1: the length is the time
        enter(w, window == 2 ? 15 : 14, typed(t));
        msgs.shown.clear();
        if (window == 0) static_cast<frmBatch*>(w)->cmdCalcBatch->click();
        else static_cast<frmRohrreaktor*>(w)->cmdCalcRohr->click();
        QApplication::processEvents();
        if (vel::IsNumericalModel(d.model) && d.model != 20 && t > vel::kMaxNumericalTime) {  // the time typed, or the length at v = 1
            RC_ASSERT(msgs.shown.size() == 1u);
            RC_ASSERT(msgs.last().text.find("zu lang") != std::string::npos);
        } else {
            std::array<double, 4> k{0, ws.kConst[1], ws.kConst[2], ws.kConst[3]};
            std::array<double, 6> c0{0, ws.c0[1], ws.c0[2], ws.c0[3], ws.c0[4], ws.c0[5]};
            const double tRun = window == 2 ? ws.lRohr / ws.vRohr : ws.tReaktor;
            engine_test::ExactCourse exact(ws.ModelNr, k, c0, ws.nOrdnung, tRun);
            LongSpecies y = exact.At(tRun);
            if (!msgs.shown.empty()) {
                // refused only where a value the window shows lies beyond its
                // box: U(A) of -1.2E+41 where 3.4E+38 of P gives back A and B
                // fed at 9.3E-04 until A = P
                const std::string m = msgs.last().text;
                if (m.find("Die Ergebnisse liegen") == std::string::npos || !reactor_test::beyondTheBoxes(ws, y, exact.Change()))
                    RC_FAIL("message: " + m);
                w->findChild<QPushButton*>("cmdEsc")->click();
                QApplication::processEvents();
                return;
            }
            // the outlet, U(A) and the extents against the reference; where
            // the long double one cannot tell (a change below 1e-19 of the
            // feeds), against the quadruple one. That one adds up each
            // change step by step, to about 1e-30 of the concentrations it
            // passes: within ten times that it cannot tell U(A) (of the
            // feeds; the table test below shows such U(A) against their
            // closed forms) nor an extent (of the species it is read from).
            w->findChild<QPushButton*>("cmdShowKsi")->click();
            const char sep = testing_support::sysDec(".")[0];
            long double feeds = 0;
            for (std::size_t s = 1; s <= 5; ++s) feeds += std::fabs(static_cast<long double>(c0[s]));
            auto within = [&](std::string text, long double exact, long double slack) {
                for (char& ch : text)
                    if (ch == ',') ch = '.';
                return std::fabs(num::val(text) - exact) <= slack;
            };
            auto wrong = [&](bool quadruple) -> std::string {
                for (int s = 1; s <= 5; ++s) {
                    if (!shows(ws, static_cast<std::size_t>(s))) continue;
                    if (auto right = shownRight(box(w, 4 + s), y[static_cast<std::size_t>(s)]); !right)
                        return "c_end slot " + std::to_string(s) + ": " + right.message();
                }
                const long double U = -exact.Change()[1] / c0[1];
                if (auto right = shownRight(box(w, 13), U); !right && !(quadruple && within(box(w, 13), U, 1e-29L * feeds / c0[1])))
                    return std::string("U(A): ") + right.message();
                const auto ksi = reactor_test::extents(ws, exact.Change());
                // the species each extent is read from
                const std::array<std::size_t, 3> from = ws.ModelNr == 7    ? std::array<std::size_t, 3>{0, 2, 4}
                                                        : ws.ModelNr == 11 ? std::array<std::size_t, 3>{0, 4, 5}
                                                                           : std::array<std::size_t, 3>{0, 1, 4};
                const std::string prefix = "ksi(1)/(mol/L) = ";
                for (std::size_t i = 1; i <= (ws.EineReaktion != 0 ? 1u : 2u); ++i) {
                    const std::string text = w->caption("lblTextKsi_" + std::to_string(i)).substr(prefix.size());
                    const long double passed = std::fabs(static_cast<long double>(c0[from[i]])) + std::fabs(y[from[i]]);
                    if (auto right = shownRight(text, ksi[i], sep); !right && !(quadruple && within(text, ksi[i], 1e-29L * passed)))
                        return "ksi " + std::to_string(i) + ": " + right.message();
                }
                return {};
            };
            std::string fault = wrong(false);
            if (!fault.empty() && exact.CanRecheck()) {
                y = exact.Recheck(tRun);
                fault = wrong(true);
            }
            if (!fault.empty()) RC_FAIL(fault);
        }
        w->findChild<QPushButton*>("cmdEsc")->click();
        QApplication::processEvents();
    });
}

// The example of the stiff runs refused with "Überlauf": model 14 with
// k3 = 1E7 overflowed the 16-bit count of sub-steps; the answer is smooth
// after a ten-millionth of a second. Exact from the exponential of the
// linear model.
TEST_F(StiffBatchWindow, AStiffRunIsComputedNotRefusedWithOverflow) {
    frmBatch* w = openBatch();
    chooseModel(14);
    w->optInpSelect[0]->click();
    for (auto [index, text] : {std::pair{0, "1"}, {10, "0.15"}, {11, "0.1"}, {12, "1E7"}, {14, "1"}}) enter(w, index, text);
    w->cmdCalcBatch->click();
    QApplication::processEvents();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    const auto exact = engine_test::LinearCourse(14, {0, 0.15, 0.1, 1e7}, {0, 1, 0, 0, 0, 0}).At(1);
    EXPECT_TRUE(shownRight(box(w, 5), exact[1]));
    EXPECT_TRUE(shownRight(box(w, 7), exact[3]));
    EXPECT_TRUE(shownRight(box(w, 8), exact[4]));
    EXPECT_TRUE(shownRight(box(w, 13), 1 - exact[1]));
}

// A conversion of a millionth of a millionth beside a fast exchange of the
// species A turns into (C <=> P, in equilibrium from the feed on): U(A)
// keeps its seven digits, although the exchange moves C and P by half a
// mol/L within the time. Exact from the Taylor series of the course.
TEST_F(StiffBatchWindow, ATinyConversionBesideAFastExchangeKeepsItsDigits) {
    struct Case {
        int model;
        std::array<double, 6> c0;
        std::array<double, 4> k;
    };
    for (const Case& c : {Case{13, {0, 1, 1, 1, 0, 0}, {0, 1e-12, 1, 1}}, Case{14, {0, 1, 0, 1, 0, 0}, {0, 1e-12, 1, 1}},
                          Case{15, {0, 1, 0, 0, 1000, 0}, {0, 1e-6, 1, 1}}}) {
        frmBatch* w = openBatch();
        chooseModel(c.model);
        w->optInpSelect[0]->click();
        for (int s = 1; s <= 5; ++s)
            if (w->inp(s - 1)->isVisibleTo(w)) enter(w, s - 1, typed(c.c0[static_cast<std::size_t>(s)]));
        for (int i = 1; i <= 3; ++i) enter(w, 9 + i, typed(c.k[static_cast<std::size_t>(i)]));
        enter(w, 14, "1");
        msgs.shown.clear();
        w->cmdCalcBatch->click();
        QApplication::processEvents();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        engine_test::ExactCourse exact(c.model, c.k, c.c0, 1, 1);
        const LongSpecies y = exact.At(1);
        EXPECT_TRUE(shownRight(box(w, 13), -exact.Change()[1] / c.c0[1])) << "model " << c.model;
        for (int s = 1; s <= 5; ++s)
            if (shows(ws, static_cast<std::size_t>(s))) {
                EXPECT_TRUE(shownRight(box(w, 4 + s), y[static_cast<std::size_t>(s)])) << "model " << c.model << " slot " << s;
            }
        w->findChild<QPushButton*>("cmdEsc")->click();
        QApplication::processEvents();
    }
}

// A conversion of 1e-29 and less: its digits come from the rates, not from
// c(A,0) - c(A). Exact from the closed forms at a conversion so small that A
// and B (E and S) stay at their feeds to 1e-28: model 9 (A + B => C => P, A
// = B), U = k1 B t / (1 + k1 B t); model 10 (E + S <=> ES => P + E), the
// complex ES = k1 E S (1 - exp(-(k2 + k3) t)) / (k2 + k3) and U = ES / E.
TEST_F(StiffBatchWindow, AConversionFarBelowTheFeedsDigitsKeepsItsOwn) {
    struct Case {
        int model;
        std::array<double, 4> k;
        double t;
    };
    for (const Case& c : {Case{9, {0, 1e-12, 156336851.79921496, 0}, 1.2792889053238884e-05},
                          Case{10, {0, 1e-12, 1.56e8, 1e-12}, 1.28e-05}, Case{10, {0, 1e-12, 156336851.79921496, 1e-12}, 1.28e-05},
                          Case{9, {0, 1e-12, 1, 0}, 1e-3}}) {
        frmBatch* w = openBatch();
        chooseModel(c.model);
        w->optInpSelect[0]->click();
        for (int s : {0, 1, 3}) enter(w, s, "1E-12");
        enter(w, 2, c.model == 9 ? "1E-12" : "0");  // C, or no complex ES at the start
        for (int i = 1; i <= 3; ++i)
            if (w->inp(9 + i)->isVisibleTo(w)) enter(w, 9 + i, typed(c.k[static_cast<std::size_t>(i)]));
        enter(w, 14, typed(c.t));
        msgs.shown.clear();
        w->cmdCalcBatch->click();
        QApplication::processEvents();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        const long double k1 = ws.kConst[1], k2 = ws.kConst[2], k3 = ws.kConst[3], a = ws.c0[1], b = ws.c0[2], t = c.t;
        long double u;
        if (c.model == 9) {
            u = k1 * b * t / (1 + k1 * b * t);
        } else {
            const long double q = k2 + k3;
            u = k1 * a * b * -std::expm1(-q * t) / q / a;
        }
        EXPECT_TRUE(shownRight(box(w, 13), u)) << "model " << c.model << ", k2 " << c.k[2];
        w->findChild<QPushButton*>("cmdEsc")->click();
        QApplication::processEvents();
    }
}

// A + B => C; A + C => P with a fast first reaction and a little more B
// than half of A: once B is gone, C exceeds A by d = 2 c(B,0) - c(A,0) for
// good, and that difference, far below the feeds, sets A's last digits
// (7.033186E-09 was shown for 7.033189E-09 at k2 t = 1.42E08). Exact in the test: after the
// first reaction A1 = c(A,0) - c(B,0), then dA/dt = -k2 A (A + d), so
// A = d / (e^(d k2 t) (1 + d / A1) - 1), C = A + d, P = (c(A,0) - A - C) / 2.
TEST_F(StiffBatchWindow, AnExcessOfBFarBelowTheFeedsKeepsItsDigitsInTheSecondReaction) {
    struct Case {
        const char *a0, *b0, *k1, *k2, *t;
    };
    for (const Case& c : {Case{"2.29098421724017", "1.14549210862009", "1E12", "1421.846", "1E05"},
                          Case{"1", "0.5000000001", "1E12", "10", "1E05"}, Case{"1", "0.5000001", "1E10", "200", "1E05"}}) {
        frmBatch* w = openBatch();
        chooseModel(7);
        w->optInpSelect[0]->click();
        enter(w, 0, c.a0);
        enter(w, 1, c.b0);
        enter(w, 2, "0");
        enter(w, 3, "0");
        enter(w, 10, c.k1);
        enter(w, 11, c.k2);
        enter(w, 14, c.t);
        msgs.shown.clear();
        w->cmdCalcBatch->click();
        QApplication::processEvents();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        const long double A0 = ws.c0[1], B0 = ws.c0[2], k2 = ws.kConst[2], t = ws.tReaktor;
        const long double A1 = A0 - B0, d = B0 - A1;
        const long double e = std::expm1(d * k2 * t);
        const long double A = d / (e + d / A1 * (1 + e)), C = A + d;
        EXPECT_TRUE(shownRight(box(w, 5), A)) << c.a0 << " / " << c.b0;
        EXPECT_TRUE(shownRight(box(w, 7), C)) << c.a0 << " / " << c.b0;
        EXPECT_TRUE(shownRight(box(w, 8), (A0 - A - C) / 2)) << c.a0 << " / " << c.b0;
        w->findChild<QPushButton*>("cmdEsc")->click();
        QApplication::processEvents();
    }
}

// Model 8 (A <=> P) with k2 far above k1: the equilibrium holds all but a
// trillionth of the feed as A, and A comes out within a rounding of the
// total. That is the answer, not the sign of a course gone wrong. Exact in
// the test from the exponential of the linear model.
TEST_F(TimeGivenWindowProperty, AnEquilibriumHoldingTheWholeFeedIsShown) {
    struct Case {
        double a0, p0, k2, t;
    };
    for (const Case& c : {Case{1e-12, 1e-12, 19952.623, 1e3}, Case{1e-12, 1e-12, 23988.329, 1e3},
                          Case{1e-12, 1.00000875323924e-12, 344175.705438256, 1}, Case{1, 1, 1e6, 1},
                          Case{7, 3, 100, 1e3}}) {
        frmBatch* w = openBatch();
        chooseModel(8);
        w->optInpSelect[0]->click();
        enter(w, 0, typed(c.a0));
        enter(w, 3, typed(c.p0));
        enter(w, 10, "1E-12");
        enter(w, 11, typed(c.k2));
        enter(w, 14, typed(c.t));
        msgs.shown.clear();
        w->cmdCalcBatch->click();
        QApplication::processEvents();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        const std::array<double, 6> c0{0, ws.c0[1], 0, 0, ws.c0[4], 0};
        engine_test::ExactCourse exact(8, {0, ws.kConst[1], ws.kConst[2], 0}, c0, 1, c.t);
        const LongSpecies y = exact.At(c.t);
        EXPECT_TRUE(shownRight(box(w, 5), y[1])) << "c(P,0) " << c.p0 << ", k2 " << c.k2 << ", t " << c.t;
        EXPECT_TRUE(shownRight(box(w, 8), y[4])) << "c(P,0) " << c.p0 << ", k2 " << c.k2 << ", t " << c.t;
        EXPECT_TRUE(shownRight(box(w, 13), -exact.Change()[1] / c0[1])) << "c(P,0) " << c.p0 << ", k2 " << c.k2 << ", t " << c.t;
        w->findChild<QPushButton*>("cmdEsc")->click();
        QApplication::processEvents();
    }
}

// A species that the course lifts far above its end and takes back again:
// the enzyme bound and set free (E + S <=> ES => P + E, more E than S, a
// little ES fed), or A and B set free from a feed of C and joined again
// (A + B <=> C => P, B fed at 1E-12). Each run goes on until B (S) is used
// up and C (ES) has gone on to P, so the end follows from the feeds alone:
// c(E) = c(E,0) + c(ES,0), c(P) = c(S,0) + c(ES,0) (U(A) -c(ES,0)/c(E,0));
// c(A) = c(A,0) - c(B,0), c(P) = c(C,0) + c(B,0) (U(A) c(B,0)/c(A,0)). What
// A lost and regained on the way (18 mol/L, 2.7 mol/L) must leave no
// rounding in a change of 9E-12 or 1E-12 (U(A) was shown -1.338258E-13 for
// -1.338228E-13, 1.000089E-12 for 1E-12). The ends are reached far beyond a
// long double's digits: S is bound at k1 c(E) >= 1.5E07 and ES goes at
// k2 + k3 = 157 per time unit; B and C drain at about k3 / 2 = 0.5 per time
// unit once the pair has settled (K = k1 / k2 = 1, c(A) about 1).
TEST_F(StiffBatchWindow, ASpeciesLiftedAndTakenBackLeavesNoRoundingInTheConversion) {
    struct Case {
        int model;
        std::array<double, 6> c0;
        std::array<double, 4> k;
        int window;  // 0: the batch with t given, 2: the tube with its length given
        double t, v, l;
    };
    const std::array<double, 6> enzyme{0, 65.545271413075184, 17.977689076437887, 8.7714510491711957e-12, 0, 0};
    const std::array<double, 4> enzymeK{0, 314195.40526523505, 1.415783799062041e-06, 156.77072417648833};
    const std::array<double, 6> pair{0, 1, 1e-12, 10, 0, 0};
    const std::array<double, 4> pairK{0, 1e3, 1e3, 1};
    // E and S fed alike at 3.7E+25 beside ES at 1.9E-07: both bound at once
    // and set free again, E regains the complex fed (U(A) -5.287618E-33)
    const std::array<double, 6> alike{0, 3.6559532081776175e+25, 3.6559532081776175e+25, 1.9331282710739302e-07, 0, 0};
    const std::array<double, 4> alikeK{0, 858.3322565141616, 4.4847169359009107e+20, 547046898875.33026};
    for (const Case& c : {Case{10, enzyme, enzymeK, 2, 0, 8.9208549282330429e-06, 0.059552930852367313},
                          Case{10, alike, alikeK, 2, 0, 0.00067588141560038736, 0.021315130591135698},
                          Case{10, alike, alikeK, 0, 31.536790477071199, 0, 0},
                          Case{10, enzyme, enzymeK, 0, 1000, 0, 0}, Case{10, enzyme, enzymeK, 0, 0.5, 0, 0},
                          Case{18, pair, pairK, 0, 200, 0, 0}, Case{18, pair, pairK, 2, 0, 0.5, 150}}) {
        SCOPED_TRACE("model " + std::to_string(c.model) + ", window " + std::to_string(c.window));
        SimWindowBase* w = c.window == 0 ? static_cast<SimWindowBase*>(openBatch()) : static_cast<SimWindowBase*>(openTube());
        ASSERT_NE(w, nullptr);
        chooseModel(c.model);
        if (c.window == 0) static_cast<frmBatch*>(w)->optInpSelect[0]->click();
        else static_cast<frmRohrreaktor*>(w)->optInpSelect[1]->click();
        for (int s = 1; s <= 4; ++s) enter(w, s - 1, typed(c.c0[static_cast<std::size_t>(s)]));
        for (int i = 1; i <= 3; ++i) enter(w, 9 + i, typed(c.k[static_cast<std::size_t>(i)]));
        if (c.window == 0) {
            enter(w, 14, typed(c.t));
        } else {
            enter(w, 16, typed(c.v));
            enter(w, 15, typed(c.l));
        }
        msgs.shown.clear();
        if (c.window == 0) static_cast<frmBatch*>(w)->cmdCalcBatch->click();
        else static_cast<frmRohrreaktor*>(w)->cmdCalcRohr->click();
        QApplication::processEvents();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        // the end and what A reacted from the feeds as the window stored them
        LongSpecies in{};
        for (std::size_t s = 1; s <= 5; ++s) in[s] = ws.c0[s];
        const long double reacted = c.model == 10 ? -in[3] : in[2];
        const LongSpecies end = c.model == 10 ? LongSpecies{0, in[1] + in[3], 0, 0, in[4] + in[2] + in[3], 0}
                                              : LongSpecies{0, in[1] - in[2], 0, 0, in[4] + in[3] + in[2], 0};
        const char sep = testing_support::sysDec(".")[0];
        EXPECT_TRUE(shownRight(box(w, 13), reacted / ws.c0[1], sep));
        for (int s : {1, 4}) EXPECT_TRUE(shownRight(box(w, 4 + s), end[static_cast<std::size_t>(s)], sep)) << "slot " << s;
        w->findChild<QPushButton*>("cmdShowKsi")->click();
        const std::string prefix = "ksi(1)/(mol/L) = ";
        EXPECT_TRUE(shownRight(w->caption("lblTextKsi_1").substr(prefix.size()), reacted, sep));
        EXPECT_TRUE(shownRight(w->caption("lblTextKsi_2").substr(prefix.size()), end[4] - in[4], sep));
        w->findChild<QPushButton*>("cmdEsc")->click();
        QApplication::processEvents();
    }
}
