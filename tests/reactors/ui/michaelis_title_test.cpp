// The chart titles that carry a number: the Michaelis constant KM = (k2 +
// k3) / k1 of the enzyme model in the titles of the batch and tube charts,
// of the c-t and r-t charts and of the Michaelis-Menten diagram. Each chart
// shows KM of the constants its curves were computed with, written as a
// Single in the title's own form (a point whatever the system writes, a
// leading blank, no 0 before the point, up to seven digits, the exponent
// outside 1E-04..1E+07): on a German system too.
#include "chart/ui/frm_vgraph2d.h"
#include "platform/ui/chart2d.h"
#include "reactors/ui/frm_prepare_time_diagram.h"
#include "reactors/ui/reactor_window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MichaelisTitleTest : public testing_support::ReactorWindowFixture {
protected:
    frmVGraph2D* chart() const { return registry.formAs<frmVGraph2D>(frmVGraph2D::kName); }
    std::string title() const { return chart() ? chart()->Chart2D1->header().text.toStdString() : std::string("(no chart)"); }
    void settle() {
        for (int i = 0; i < 200; ++i) QApplication::processEvents();
    }
    /** Opens the batch (tube) window for the enzyme model, types E(0) 0,5,
     *  S(0) 5, the constants, t 10 (and v 1) and presses its calculation. */
    SimWindowBase* computeEnzyme(bool tube, const char* k1, const char* k2, const char* k3) {
        SimWindowBase* w = tube ? static_cast<SimWindowBase*>(openTube()) : openBatch();
        if (!w) return nullptr;
        chooseModel(10);
        enter(w, 0, "0,5");
        enter(w, 1, "5");
        enter(w, 10, k1);
        enter(w, 11, k2);
        enter(w, 12, k3);
        enter(w, 14, "10");
        if (tube) enter(w, 16, "1");
        msgs.shown.clear();
        w->controlAs<QPushButton>(tube ? "cmdCalcRohr" : "cmdCalcBatch")->click();
        settle();
        return w;
    }
    frmPrepareTimeDiagram* openCt(const char* menu) {
        main->item(menu)->trigger();
        QApplication::processEvents();
        return registry.formAs<frmPrepareTimeDiagram>(frmPrepareTimeDiagram::kName);
    }
};

/** Constants typed (German keys: the comma) and the title's end, written
 *  out by hand from (k2 + k3) / k1; whether a course of them is computed
 *  (the last is too stiff for one). */
struct Row {
    const char *k1, *k2, *k3, *km;
    bool runs;
};
const std::vector<Row>& rows() {
    static const std::vector<Row> r = {
        {"0,15", "0,01", "0,005", " .1", true},  // the user's constants
        {"2", "3", "4", " 3.5", true},
        {"3", "0,5", "0,5", " .3333333", true},
        {"1,5", "1,5E-9", "1,5E-9", " 2E-09", true},    // tiny
        {"1E-9", "0,01", "0,005", " 1.5E+07", true},    // huge
        {"1E-20", "1E10", "2E10", " 3E+30", false},
    };
    return r;
}

constexpr const char* kBatchTitle = "Enzymreaktion n. Michaelis-Menten E + S <=> ES => P + E,  KM/(mol/L) = (k< + k3) / k> = ";
constexpr const char* kRateTitle =
    "Reaktionsgeschw. r(i) = (dc(i)/dt), Enzymrkt. E + S <=> ES => P * E,  KM/(mol/L) = (k< + k3) / k> = ";
constexpr const char* kMichaelisTitle = "Enzymreaktion n. Michaelis-Menten; Michaelis-Konstante KM/(mol/L) =";

} // namespace

// The batch computed with the typed constants and drawn: the title ends in
// their KM (it showed KM = 0, a value no window had set); the tube beside it.
TEST_F(MichaelisTitleTest, BatchAndTubeChartsTitleTheKMOfTheirConstants) {
    for (const bool tube : {false, true}) {
        for (const Row& r : rows()) {
            if (!r.runs) continue;
            SCOPED_TRACE(std::string(tube ? "tube" : "batch") + " k1 " + r.k1 + ", k2 " + r.k2 + ", k3 " + r.k3);
            SimWindowBase* w = computeEnzyme(tube, r.k1, r.k2, r.k3);
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
            w->controlAs<QPushButton>("cmdDiagram")->click();
            settle();
            ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
            // the tube's profile over its length carries no number
            EXPECT_EQ(title(), tube ? std::string("Konzentrationsprofil im Rohrreaktor") : kBatchTitle + std::string(r.km));
            if (!tube && &r == &rows().front() && chart()) testing_support::grabWindow(chart(), "batch_enzyme_chart");
        }
    }
}

// The c-t and r-t charts and the Michaelis-Menten diagram of the c-t window,
// and the window's own caption of KM.
TEST_F(MichaelisTitleTest, ConcentrationRateAndMichaelisChartsTitleTheKMOfTheirConstants) {
    for (const char* menu : {"mnuctGraph", "mnuvtGraph"})
        for (const Row& r : rows()) {
            SCOPED_TRACE(std::string(menu) + " k1 " + r.k1 + ", k2 " + r.k2 + ", k3 " + r.k3);
            frmPrepareTimeDiagram* w = openCt(menu);
            ASSERT_NE(w, nullptr);
            chooseModel(10);
            const char* typed[] = {nullptr, r.k1, r.k2, r.k3};
            for (int i = 1; i <= 3; ++i) enter(w->kCombo(i)->lineEdit(), typed[i]);
            EXPECT_EQ(w->lblMichaelisK1->text().toStdString(), "Michaelis-Konstante KM/(mol/L) = (k< + k3) / k> =" + std::string(r.km));
            msgs.shown.clear();
            if (r.runs) {
                w->cmdDrawctDiagram->click();
                settle();
                ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
                EXPECT_EQ(title(), (std::string(menu) == "mnuctGraph" ? kBatchTitle : kRateTitle) + std::string(r.km));
            }
            w->cmdMMdiagram->click();
            settle();
            ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
            EXPECT_EQ(title(), kMichaelisTitle + std::string(r.km));
        }
}

// Constants each within the Single range whose KM no Single holds: the batch
// refuses them as the c-t window does, naming the constants, before its
// chart could title them; the tube, whose chart shows no KM, computes.
TEST_F(MichaelisTitleTest, TheBatchRefusesAKMBeyondTheSingleRange) {
    for (const bool tube : {false, true}) {
        SCOPED_TRACE(tube ? "tube" : "batch");
        SimWindowBase* w = computeEnzyme(tube, "1E-30", "1E9", "1");
        ASSERT_NE(w, nullptr);
        if (tube) {
            for (const auto& m : msgs.shown) EXPECT_EQ(m.text.find("Michaelis"), std::string::npos) << m.text;
            continue;
        }
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.last().text,
                  "- Die Michaelis-Konstante KM = (k< + k3) / k> liegt für k1 = 1E-30, k2 = 1000000000 und k3 = 1 außerhalb des "
                  "Zahlenbereichs\r\n");
        EXPECT_FALSE(w->enabled("cmdDiagram"));
    }
}
