// The fitting window, the rate-from-spline and Arrhenius/Eyring calculators
// and the menu commands that open them, on VELORAN's main window and the
// program's own routines.
#include "chart/ui/frm_vgraph2d.h"
#include "evaluation/ui/evaluation_windows.h"
#include "evaluation/ui/frm_arrhenius_rechner.h"
#include "evaluation/ui/frm_calc_tangente.h"
#include "evaluation/ui/frm_vfitting.h"
#include "evaluation/fitting.h"
#include "mainwindow/model_choice.h"
#include "mainwindow/ui/evaluation_menu.h"
#include "platform/ui/locale_numbers.h"
#include "mainwindow/ui/fitting_menu.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "mainwindow/ui/mdi_vel.h"
#include "reactors/ui/frm_batch.h"
#include "reactors/ui/frm_prepare_time_diagram.h"
#include "reactors/ui/sim_windows.h"
#include "platform/numtext.h"
#include "shared/numerics.h"
#include "engine/conc_at_time.h"
#include "engine/time_course.h"
#include "support/fuzzy.h"
#include "support/fit_reference.h"
#include "support/flat_valley_points.h"
#include "support/kinked_minimum.h"
#include "support/refused_threads.h"
#include "support/ui/auto_fit.h"
#include "support/ui/beside_the_loop.h"
#include "support/ui/loop_until.h"
#include "support/ui/real_app.h"
#include "support/ui/system_decimal.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMdiArea>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

namespace {

/** Selects the box's text and types `text` key by key, as a user does. */
void typeInto(QLineEdit* box, const char* text) {
    box->setFocus();
    box->selectAll();
    for (const char* c = text; *c; ++c) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(*c)));
        QApplication::sendEvent(box, &press);
    }
}

class FittingWindowTest : public ::testing::Test, protected testing_support::RealApp {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        main = std::make_unique<MDIVEL>(ctx);
        main->resize(1600, 1000);
        main->show();
        InstallSimulationWindows(*main, sim);
        InstallEvaluationCommands(*main, chartCtx);
        InstallEvaluationWindows(*main, sim);
        InstallFittingCommands(*main, chartCtx);
        main->registerWindowFactory("frmDatedit", [this]() -> QWidget* {
            auto* w = new QWidget;
            registry.registerForm("frmDatedit", w);
            return w;
        });
        main->startUp(dir.path().toStdString(), {});
    }
    void TearDown() override {
        main.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    /** Measured points (t, c(A), T) as the data editor would leave them. */
    void data(const std::vector<std::array<double, 3>>& points, std::function<void(vel::MessPunkt&, int)> more = {}) {
        vel::redim(ws.ExpData, static_cast<int>(points.size()));
        ws.AnzMesspunkte = static_cast<int16_t>(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            vel::MessPunkt& p = ws.ExpData[i + 1];
            p.t = points[i][0];
            p.c[1] = points[i][1];
            p.T = points[i][2];
            if (more) more(p, static_cast<int>(i + 1));
        }
        services.AnalyseExpData();
        services.SetC0FromExpData();
    }
    void trigger(const char* item) {
        main->item(item)->trigger();
        QApplication::processEvents();
    }
    frmVFitting* fitting() const { return registry.formAs<frmVFitting>(frmVFitting::kName); }
    frmVGraph2D* chart() const { return registry.formAs<frmVGraph2D>(frmVGraph2D::kName); }
    double box(int i) const { return fitting()->inp(i)->text().toDouble(); }

    /** Switches to automatic, starts the fit and waits for its end (the window stays live meanwhile). */
    void autoFit() {
        ASSERT_TRUE(testing_support::runAutoFit(*fitting()));
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(hourglass.count(), 0);
    }

    /** The automatic rate-constant fit of `model` to `points` (t, c1..c5) on
     *  the species of the bits of `ticked`, from the start values typed: the
     *  window shows a result, the minimum of the objective computed in the
     *  test, with the standard errors of the values shown. */
    void expectAFitAtTheMinimum(int model, const std::vector<std::array<double, 6>>& points, int ticked,
                                const std::vector<const char*>& start, bool alongTheFloor = false) {
        std::vector<std::array<double, 3>> pts;
        for (const auto& p : points) pts.push_back({p[0], p[1], 0});
        data(pts, [&points](vel::MessPunkt& p, int i) {
            for (std::size_t j = 1; j <= 5; ++j) p.c[j] = points[std::size_t(i - 1)][j];
        });
        ws.ModelNr = static_cast<int16_t>(model);
        vel::SetModelFlags(ws);
        trigger("mnuctFitting");
        frmVFitting* w = fitting();
        ASSERT_NE(w, nullptr);
        w->optManuAuto(1)->click();
        for (int j = 1; j <= 5; ++j) w->chkConcFQS(j)->setChecked((ticked >> j & 1) != 0);
        const int n = static_cast<int>(start.size());
        for (int j = 0; j < n; ++j) typeInto(w->inp(10 + j), start[std::size_t(j)]);
        msgs.shown.clear();
        autoFit();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        // the fit as the window ran it: its workspace and ticked species
        testing_support::FitCase c;
        c.ws = ws;
        c.n = n;
        for (int j = 1; j <= 5; ++j) {
            c.species[std::size_t(j)] = !w->chkConcFQS(j)->isHidden() && w->chkConcFQS(j)->isChecked();
            EXPECT_EQ((ticked >> j & 1) != 0, c.species[std::size_t(j)]) << "species " << j;
        }
        vel::FitVector shown{};
        std::array<std::string, 4> stdDevs{};
        for (int j = 1; j <= n; ++j) {
            shown[std::size_t(j)] = num::val(w->inp(9 + j)->text().replace(',', '.').toStdString());
            EXPECT_FALSE(w->lblStdDev(j)->isHidden()) << j;
            stdDevs[std::size_t(j)] = w->lblStdDev(j)->text().toStdString();
        }
        EXPECT_EQ("", testing_support::ResultFaults(c, shown, stdDevs, 3));
        if (alongTheFloor) {
            EXPECT_EQ("", testing_support::ValleyFloorFaults(c, shown));
        }
        w->cmdClose->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    /** What a temperature fit shows as its result, checked: the standard
     *  deviations beside both parameters, and the minimum of the objective
     *  computed in the test to their shown digits. The values shown. */
    vel::FitVector expectATemperatureFitAtTheMinimum(frmVFitting* w) {
        testing_support::FitCase c;
        c.ws = ws;
        c.n = 2;
        vel::FitVector shown{};
        std::array<std::string, 4> stdDevs{};
        for (int j = 1; j <= 2; ++j) {
            shown[std::size_t(j)] = num::val(w->inp(9 + j)->text().replace(',', '.').toStdString());
            EXPECT_FALSE(w->lblStdDev(j)->isHidden()) << j;
            stdDevs[std::size_t(j)] = w->lblStdDev(j)->text().toStdString();
        }
        EXPECT_EQ("", testing_support::ResultFaults(c, shown, stdDevs));
        return shown;
    }

    /** The automatic first-order temperature fit of `points` (t, c(A), T)
     *  with the law `law` (1 Arrhenius, 2 Eyring). */
    frmVFitting* openTemperatureFit(const std::vector<std::array<double, 3>>& points, int law) {
        data(points);
        trigger("mnuNonIsothermFitting(1)");
        frmVFitting* w = fitting();
        if (!w) return nullptr;
        w->optkTFunktion(law)->click();
        w->optManuAuto(1)->click();
        return w;
    }

    /** The order fit of `points` from the program's start values k1 = 0.15, n = 1.5. */
    frmVFitting* openOrderFit(const std::vector<std::array<double, 3>>& points) {
        data(points);
        ws.kConst[1] = 0.15;
        ws.nOrdnung = 1.5f;
        trigger("mnuROFitting");
        return fitting();
    }

    /** The manual fit of model 2 to `points` from k1 = 0.15, beside its chart. */
    frmVFitting* openFirstOrderFit(const std::vector<std::array<double, 3>>& points) {
        data(points);
        ws.ModelNr = 2;
        ws.kConst[1] = 0.15;
        trigger("mnuctFitting");
        EXPECT_NE(chart(), nullptr);
        return fitting();
    }

    /** "Input bestätigen" and the chart after it: the boxes of its title and
     *  of the fit's parameter line, which is shown. */
    std::pair<QRect, QRect> drawnTitleAndLine(frmVFitting* w) {
        w->cmdDrawNewCurve->click();
        plat::Chart2D& ch = *chart()->Chart2D1;
        ch.replotNow();
        const plat::ChartText line = ch.subtitle(), title = ch.header();
        EXPECT_TRUE(line.shown);
        return {QRect(title.location, ch.textSize(title)), QRect(line.location, ch.textSize(line))};
    }

    QTemporaryDir dir;
    SimContext sim{ctx, chartCtx, dialogs};
    std::unique_ptr<MDIVEL> main;
};

const QRegularExpression kStdDevPattern("^\\d[.,]\\d E[+-]\\d+$"); // the system decimal separator

/** What of a fit's result the window and its chart show: every member is
 *  empty after a fit without a result. */
struct NothingOfAResult {
    QString rms, chartLine;
    bool deviations = false;
    bool operator==(const NothingOfAResult&) const = default;
};
std::ostream& operator<<(std::ostream& o, const NothingOfAResult& n) {
    return o << "RMS \"" << n.rms.toStdString() << "\", chart line \"" << n.chartLine.toStdString() << "\", ± "
             << (n.deviations ? "shown" : "hidden");
}
NothingOfAResult nothingOfAResult(const frmVFitting* w, const frmVGraph2D* chart) {
    NothingOfAResult n;
    n.rms = w->lblFQS->text();
    if (chart && chart->Chart2D1->subtitle().shown) n.chartLine = chart->Chart2D1->subtitle().text;
    for (int j = 1; j <= 3; ++j) n.deviations = n.deviations || !w->lblStdDev(j)->isHidden() || !w->lblPlusMinus(j)->isHidden();
    return n;
}

TEST_F(FittingWindowTest, OrderAndRateConstantOfSecondOrderData) {
    std::vector<std::array<double, 3>> pts;
    for (int t = 0; t <= 60; t += 5) pts.push_back({double(t), 1.0 / (1.0 + 0.05 * t), 0});
    data(pts);
    ws.kConst[1] = 0.15; // the program's start values
    ws.nOrdnung = 1.5f;
    trigger("mnuROFitting");
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    frmVFitting* w = fitting();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ws.ModelNr, 20);
    EXPECT_EQ(ws.AuswModus, 2);
    ASSERT_NE(chart(), nullptr);
    // the measured points and the first model curve
    plat::Chart2D& ch = *chart()->Chart2D1;
    EXPECT_EQ(ch.pointCount(frmVGraph2D::kPointGroup, 1), int(pts.size()));
    EXPECT_GT(ch.pointCount(frmVGraph2D::kCurveGroup, 1), 50);
    EXPECT_EQ(w->Label7->text(), "kin. Modell: A => P, Fitting der Rkt.-ordnung");
    EXPECT_EQ(w->frak(2)->title(), "Reaktionsordnung n");

    autoFit();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().title << ": " << msgs.last().text;
    EXPECT_EQ(QString::number(box(11), 'f', 3), "2.000");
    EXPECT_EQ(QString::number(box(10), 'f', 4), "0.0500");
    EXPECT_FLOAT_EQ(ws.nOrdnung, float(box(11)));
    for (int j = 1; j <= 2; ++j) {
        EXPECT_FALSE(w->lblStdDev(j)->isHidden());
        EXPECT_FALSE(w->lblPlusMinus(j)->isHidden());
        EXPECT_TRUE(kStdDevPattern.match(w->lblStdDev(j)->text()).hasMatch()) << w->lblStdDev(j)->text().toStdString();
    }
    EXPECT_TRUE(w->lblStdDev(3)->isHidden());
    EXPECT_EQ(w->cmdAutoFitting->text(), "Start\nAuto-Fitting");
    EXPECT_TRUE(ch.subtitle().shown);
    // k1 = 0.05 to the digits the fit resolves (the course under it is exact)
    const QString k1Line = QString::fromStdString("kinet. Modell: " + ws.ModelText[20] + "\nk1 = 0") + QChar(plat::systemDecimalSeparator());
    EXPECT_TRUE(ch.subtitle().text.startsWith(k1Line + "05") || ch.subtitle().text.startsWith(k1Line + "04999"))
        << ch.subtitle().text.toStdString();
    EXPECT_TRUE(ch.subtitle().text.contains(", n = 1.99") || ch.subtitle().text.contains(", n = 2")) << ch.subtitle().text.toStdString();
    EXPECT_TRUE(w->lblFQS->text().contains(" E-")) << "a perfect fit's RMS in the exponent form";
}

// The order fit's second row is the order n: its check box and its unit say so,
// in the fitting window and in the stirred tank opened after the fit; the rate
// constant of the n-th order carries its unit. Another fit names k2 again.
// A model with B chosen, its c(B,0) emptied in the batch reactor, then data
// of A alone: the fits of A => P of order n (the order fit, or model 20
// chosen in the model window) ask for no c(B,0).
TEST_F(FittingWindowTest, AFitOfAModelWithoutBAsksForNoCOfB) {
    std::vector<std::array<double, 3>> pts;
    for (int t = 0; t <= 60; t += 5) pts.push_back({double(t), 1.0 / (1.0 + 0.05 * t), 0});
    for (const int before : {4, 7, 12, 17, 19})
        for (const char* item : {"mnuROFitting", "mnuctFitting"}) {
            SCOPED_TRACE(std::to_string(before) + " " + item);
            main->modelWindow()->optTyp(vel::OptionIndexOf(before))->click();
            QApplication::processEvents();
            ASSERT_EQ(ws.ModelNr, before);
            trigger("mnuBatchR");
            auto* batch = registry.formAs<frmBatch>(frmBatch::kName);
            ASSERT_NE(batch, nullptr);
            batch->inp(1)->setFocus();
            batch->inp(1)->selectAll();
            QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(batch->inp(1), &erase);
            ASSERT_TRUE(batch->inp(1)->text().isEmpty());
            msgs.shown.clear();
            batch->cmdCalcBatch->click();
            QApplication::processEvents();
            ASSERT_FALSE(msgs.shown.empty());
            EXPECT_NE(msgs.last().text.find("- noch keine gültige Eingabe einer Anfangskonzentration c(B,0)"), std::string::npos)
                << msgs.last().text;
            data(pts);
            if (std::string(item) == "mnuctFitting") {
                main->modelWindow()->optTyp(vel::OptionIndexOf(20))->click();
                QApplication::processEvents();
                ASSERT_EQ(ws.ModelNr, 20);
            }
            msgs.shown.clear();
            trigger(item);
            EXPECT_TRUE(msgs.shown.empty()) << msgs.last().title << ": " << msgs.last().text;
            ASSERT_NE(fitting(), nullptr);
            EXPECT_EQ(ws.ModelNr, 20);
            fitting()->cmdClose->click();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
}

TEST_F(FittingWindowTest, AFeedOfAModelChosenBeforeEntersNeitherCurveNorChart) {
    // A + P => 2 P + Q run in the batch window with c(Q,0) = 100 ...
    main->modelWindow()->optTyp(vel::OptionIndexOf(16))->click();
    QApplication::processEvents();
    trigger("mnuBatchR");
    auto* batch = registry.formAs<frmBatch>(frmBatch::kName);
    ASSERT_NE(batch, nullptr);
    batch->optInpSelect[0]->click();
    for (const auto& [i, v] : {std::pair{0, "1"}, {4, "100"}, {10, ".1"}, {14, "10"}}) typeInto(batch->inp(i), v);
    batch->cmdCalcBatch->click();
    QApplication::processEvents();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    ASSERT_EQ(ws.c0[5], 100.0);
    // ... then A + P => 2 P, which has no Q, fitted to c(A) within 1
    std::vector<std::array<double, 3>> pts;
    for (int t = 0; t <= 50; t += 5) pts.push_back({double(t), 1.0 - 0.015 * t, 0});
    data(pts);
    main->modelWindow()->optTyp(vel::OptionIndexOf(5))->click();
    QApplication::processEvents();
    trigger("mnuctFitting");
    frmVFitting* w = fitting();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->inp(4)->isHidden());
    msgs.shown.clear();
    w->cmdDrawNewCurve->click();
    QApplication::processEvents();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_LT(ws.Bereiche.KonzMax, 1.1f) << "the chart of A and P";
    EXPECT_EQ(ws.c0[5], 0.0) << "the feed the project file keeps";
}

TEST_F(FittingWindowTest, OrderRowIsNamedNAndTheRateConstantCarriesItsUnit) {
    std::vector<std::array<double, 3>> pts;
    for (int t = 0; t <= 60; t += 5) pts.push_back({double(t), 1.0 / (1.0 + 0.05 * t), 0});
    data(pts);
    trigger("mnuROFitting");
    frmVFitting* w = fitting();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->chkFixed(2)->text().toStdString(), "n-Wert fixiert");
    EXPECT_EQ(w->chkFixed(1)->text().toStdString(), "k1-Wert fixiert");
    const QString nthOrder = "/((L/mol)^(n-1)/s)";
    EXPECT_EQ(w->findChild<QLabel*>("unit1")->text(), nthOrder) << w->findChild<QLabel*>("unit1")->text().toStdString();
    EXPECT_EQ(w->findChild<QLabel*>("unit2")->text(), "");

    trigger("mnuKontRK");
    QWidget* tank = registry.form("frmRKconti");
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->findChild<QLabel*>("Bz(6)")->text(), "n");
    EXPECT_EQ(tank->findChild<QLabel*>("unit1")->text(), nthOrder) << tank->findChild<QLabel*>("unit1")->text().toStdString();
    EXPECT_EQ(tank->findChild<QLabel*>("unit2")->text(), "") << "the order has no unit";

    main->modelWindow()->optTyp(2)->click();
    trigger("mnuctFitting");
    ASSERT_NE(fitting(), nullptr);
    EXPECT_EQ(fitting()->chkFixed(2)->text().toStdString(), "k2-Wert fixiert");
}

// Each parameter box keeps its place and a gap to the name and unit before
// it, however the window was used before: opened afresh for the order fit,
// again after a k fit, and again after an order fit.
TEST_F(FittingWindowTest, TheParameterBoxesKeepTheirPlaceBesideTheirNames) {
    std::vector<std::array<double, 3>> pts;
    for (int t = 0; t <= 60; t += 5) pts.push_back({double(t), 1.0 / (1.0 + 0.05 * t), 0});
    data(pts);
    struct Place {
        int box, gap;
    };
    auto placeOf = [this](int j) {
        frmVFitting* w = fitting();
        QApplication::processEvents();
        const QWidget* name = w->control("Bz", 4 + j);
        const QWidget* unit = w->control("unit" + std::to_string(j));
        int right = name->geometry().right();
        if (unit->isVisible() && !qobject_cast<const QLabel*>(unit)->text().isEmpty()) right = unit->geometry().right();
        return Place{w->inp(9 + j)->x(), w->inp(9 + j)->x() - right - 1};
    };
    std::vector<std::array<Place, 3>> uses;
    for (const char* item : {"mnuROFitting", "mnuctFitting", "mnuROFitting", "mnuROFitting"}) {
        if (std::string(item) == "mnuctFitting") ws.ModelNr = 2;
        trigger(item);
        ASSERT_NE(fitting(), nullptr);
        if (std::string(item) == "mnuctFitting") continue;
        uses.push_back({placeOf(1), placeOf(2), Place{}});
    }
    for (const auto& use : uses)
        for (int j = 1; j <= 2; ++j) {
            const Place& p = use[std::size_t(j - 1)];
            EXPECT_EQ(p.box, uses[0][std::size_t(j - 1)].box) << "box " << j << " of use " << (&use - uses.data() + 1);
            EXPECT_GE(p.gap, 4) << "box " << j << " of use " << (&use - uses.data() + 1);
        }
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) main->grab().save(QString(out) + "/fitting_order_again.png");
}

TEST_F(FittingWindowTest, FirstOrderRateConstantWithItsStandardDeviationBesideTheChart) {
    const double k = 0.0437;
    std::vector<std::array<double, 3>> pts;
    for (int t = 0; t <= 50; t += 5) pts.push_back({double(t), std::exp(-k * t), 0});
    data(pts);
    ws.ModelNr = 2;
    ws.kConst[1] = 0.1;
    trigger("mnuctFitting");
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    frmVFitting* w = fitting();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->frak(3)->isEnabled() == false);
    EXPECT_TRUE(w->inp(11)->isHidden());
    autoFit();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(w->inp(10)->text(), "0.0437");
    EXPECT_FUZZY(k, ws.kConst[1], 1e-6);
    EXPECT_TRUE(kStdDevPattern.match(w->lblStdDev(1)->text()).hasMatch()) << w->lblStdDev(1)->text().toStdString();

    // look at it: the window after the fit beside the chart with points and curve
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) main->grab().save(QString(out) + "/fitting_first_order.png");

    // a hand change hides the deviations again
    w->optManuAuto(0)->click();
    w->slider(1, false)->setValue(10);
    EXPECT_TRUE(w->lblStdDev(1)->isHidden());

}

// When the system starts no thread for the fit, or the thread it started ends
// before the fit began, "Start Auto-Fitting" says so at once and gives the
// windows back as they were before the press: the main window enabled, no busy
// pointer, the button's caption back, no result and no deviation; the next
// press fits and the window closes.
TEST_F(FittingWindowTest, AFitWhoseThreadCannotStartLeavesTheWindowsAsTheyWere) {
    using When = testing_support::RefusedThreads::When;
    const struct {
        When when;
        std::string reason;
    } cases[] = {
        {When::AtTheStart, std::make_error_code(std::errc::resource_unavailable_try_again).message()},
        {When::Late, "Der Thread endete, bevor die Arbeit begann."},
    };
    const double k = 0.0437;
    std::vector<std::array<double, 3>> pts;
    for (int t = 0; t <= 50; t += 5) pts.push_back({double(t), std::exp(-k * t), 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        frmVFitting* w = openFirstOrderFit(pts);
        ASSERT_NE(w, nullptr);
        w->optManuAuto(1)->click();
        const QString start = w->inp(10)->text();
        msgs.shown.clear();
        {
            testing_support::RefusedThreads none(c.when);
            // the press returns at once and the test waits a bounded time for
            // the fit's end: one that never comes back fails here, no hang
            testing_support::BesideTheLoop besideTheLoop;
            w->cmdAutoFitting->click();
            testing_support::loopUntil([w] { return !w->fitRunning(); });
        }
        ASSERT_FALSE(w->fitRunning()) << "the fit did not come back";
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_NE(msgs.last().text.find("Das Fitting konnte nicht gestartet werden"), std::string::npos)
            << msgs.last().text;
        EXPECT_NE(msgs.last().text.find(c.reason), std::string::npos) << msgs.last().text;
        EXPECT_EQ(msgs.last().title, "Parameter-Fitting");
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(hourglass.count(), 0);
        EXPECT_EQ(w->cmdAutoFitting->text(), "Start\nAuto-Fitting");
        EXPECT_EQ(w->inp(10)->text(), start) << "no result";
        EXPECT_EQ(nothingOfAResult(w, chart()), NothingOfAResult{});

        msgs.shown.clear();
        autoFit();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        EXPECT_EQ(w->inp(10)->text(), "0.0437");
        auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->close());
        QApplication::processEvents();
    }
}

TEST_F(FittingWindowTest, SlidersAndTypedValues) {
    data({{{0, 1, 0}}, {{10, 0.6, 0}}, {{20, 0.37, 0}}});
    ws.ModelNr = 2;
    ws.kConst[1] = 0.05;
    trigger("mnuctFitting");
    frmVFitting* w = fitting();
    ASSERT_NE(w, nullptr);
    struct Case {
        bool fine;
        int v;
        double factor;
    };
    for (const Case& c : std::vector<Case>{{false, -90, 0.1}, {false, 900, 10}, {true, 100, 1.1}, {true, -100, 0.9}}) {
        const double before = ws.FitPar[1];
        w->slider(1, c.fine)->setValue(c.v);
        EXPECT_FUZZY(before * c.factor, ws.FitPar[1], 1e-6);
        EXPECT_EQ(ws.kConst[1], ws.FitPar[1]);
        EXPECT_EQ(w->slider(1, c.fine)->value(), 0) << "springs back";
    }
    EXPECT_FALSE(w->SliderReset);
    // a typed value and Enter draw the curve of that value
    w->inp(10)->setFocus();
    w->inp(10)->selectAll();
    for (const char* key : {"0", ".", "0", "6"}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(w->inp(10), &press);
    }
    EXPECT_EQ(w->inp(10)->text(), "0.06");
    EXPECT_EQ(ws.kConst[1], 0.06);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(w->inp(10), &enter);
    EXPECT_TRUE(chart()->Chart2D1->subtitle().text.endsWith(testing_support::sysDecQ("k1 = 0.06"))) << chart()->Chart2D1->subtitle().text.toStdString();
    w->inp(10)->setText("0");
    EXPECT_EQ(ws.FitPar[1], 1e-8);
    EXPECT_EQ(ws.kConst[1], 1e-8);
}

// The first-order data of a lab course: k1 = .09978017 from a start of 0.15.
const std::vector<std::array<double, 3>> kFirstOrder = {
    {{0, 1.000, 0}}, {{5, 0.610, 0}}, {{10, 0.365, 0}}, {{20, 0.138, 0}}, {{30, 0.050, 0}}, {{40, 0.018, 0}}, {{60, 0.0025, 0}}};

/** A click on another window and back on `w`: the window is activated again. */
void activateAgain(QWidget* other, QWidget* w) {
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    sub->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
    sub->mdiArea()->setActiveSubWindow(sub);
    QApplication::processEvents();
}

// The labels of the fit's curves (c(P) ends near the top of the range) stand
// inside the plot and clear of the chart's title and the fit's parameter line.
TEST_F(FittingWindowTest, CurveLabelsStandClearOfTheTitleAndTheParameterLine) {
    for (const char* k : {"0,1", "0,3", "0,05"}) {
        SCOPED_TRACE(k);
        frmVFitting* w = fitting() ? fitting() : openFirstOrderFit(kFirstOrder);
        ASSERT_NE(w, nullptr);
        typeInto(w->inp(10), k);
        const auto [titleBox, lineBox] = drawnTitleAndLine(w);
        const plat::Chart2D& ch = *chart()->Chart2D1;
        int shown = 0;
        for (int slot = 1; slot <= frmVGraph2D::kCurves; ++slot) {
            const QRect box = ch.labelRect(slot);
            if (box.isEmpty()) continue;
            ++shown;
            const std::string what = ch.label(slot).text.toStdString();
            EXPECT_TRUE(ch.plotRect().contains(box)) << what;
            EXPECT_FALSE(box.intersects(lineBox)) << what << " under the parameter line";
            EXPECT_FALSE(box.intersects(titleBox)) << what << " under the title";
        }
        EXPECT_EQ(shown, 2);
    }
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) main->grab().save(QString(out) + "/fitting_curve_labels.png");
}

// The chart's title and the fit's parameter line stand above the plot: no
// measured point lies under them, also where the points reach the top of
// the range (data that stay at 0.5, the start's curve drawn with them).
TEST_F(FittingWindowTest, TitleAndParameterLineCoverNoPoint) {
    std::vector<std::array<double, 3>> constant;
    for (int t = 0; t <= 30; t += 5) constant.push_back({double(t), 0.5, 0});
    using Points = std::vector<std::array<double, 3>>;
    for (const Points* points : std::initializer_list<const Points*>{&constant, &kFirstOrder}) {
        frmVFitting* w = openFirstOrderFit(*points);
        ASSERT_NE(w, nullptr);
        const auto [titleBox, lineBox] = drawnTitleAndLine(w);
        const plat::Chart2D& ch = *chart()->Chart2D1;
        EXPECT_LE(lineBox.bottom(), ch.plotRect().top()) << "the parameter line stands above the plot";
        EXPECT_LE(titleBox.bottom(), ch.plotRect().top()) << "the title stands above the plot";
        for (const auto& p : *points) {
            const QPointF at = ch.toPixel(p[0], p[1]);
            EXPECT_TRUE(ch.plotRect().contains(at.toPoint())) << p[0] << "; " << p[1];
            EXPECT_FALSE(lineBox.contains(at.toPoint()) || titleBox.contains(at.toPoint())) << p[0] << "; " << p[1];
        }
        w->cmdClose_Click();
    }
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) main->grab().save(QString(out) + "/fitting_title_over_points.png");
}

TEST_F(FittingWindowTest, OnAGermanSystemAnActivationKeepsTypedAndFittedConstants) {
    // An activation writes k into its box with the system's separator; the
    // start-up sets this flag where the system writes 0,75.
    ws.DezimalKomma = vel::kTrue;
    frmVFitting* w = openFirstOrderFit(kFirstOrder);
    ASSERT_NE(w, nullptr);
    const struct {
        const char* typed;
        double k;
    } cases[] = {{"0,02", 0.02}, {"4.5", 4.5}, {"0.25", 0.25}};
    for (const auto& c : cases) {
        typeInto(w->inp(10), c.typed);
        w->cmdDrawNewCurve->click();
        activateAgain(chart(), w);
        EXPECT_FLOAT_EQ(float(ws.kConst[1]), float(c.k)) << c.typed;
        EXPECT_FLOAT_EQ(float(ws.FitPar[1]), float(c.k)) << c.typed;
        EXPECT_TRUE(chart()->Chart2D1->subtitle().text.endsWith(QString::fromStdString("k1 = " + num::systemText(float(c.k), plat::systemDecimalSeparator()))))
            << c.typed << ": " << chart()->Chart2D1->subtitle().text.toStdString();
    }
    // one coarse slider step from the typed value, not from what was left of it
    typeInto(w->inp(10), "0,02");
    w->cmdDrawNewCurve->click();
    activateAgain(chart(), w);
    w->slider(1, false)->setValue(50);
    EXPECT_FUZZY(0.03, ws.kConst[1], 1e-6);

    // the fitted constant survives the next activation and reaches the c-t window
    typeInto(w->inp(10), "0,15");
    autoFit();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_FUZZY(0.09978017, ws.kConst[1], 1e-6);
    activateAgain(chart(), w);
    EXPECT_FUZZY(0.09978017, ws.kConst[1], 1e-6);
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) main->grab().save(QString(out) + "/fitting_activated_again.png");
    trigger("mnuctGraph");
    auto* ct = registry.formAs<frmPrepareTimeDiagram>(frmPrepareTimeDiagram::kName);
    ASSERT_NE(ct, nullptr);
    EXPECT_FUZZY(0.09978017, num::val(ct->kCombo(1)->currentText().toStdString()), 1e-6)
        << ct->kCombo(1)->currentText().toStdString();
}

/** The RMS the window shows, read back as a number; nothing while it shows none. */
std::optional<double> shownRms(const frmVFitting* w) {
    QString t = w->lblFQS->text();
    if (w->lblFQS->isHidden() || t.trimmed().isEmpty()) return std::nullopt;
    t.replace(',', '.').remove(' ');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

/** RMS of first-order data c(A) = exp(-k t) at k, over every point: as the window divides. */
double firstOrderRms(const std::vector<std::array<double, 3>>& pts, double k) {
    double S = 0;
    for (const auto& p : pts) S += std::pow(std::exp(-k * p[0]) - p[1], 2);
    return std::sqrt(S / double(pts.size()));
}

bool deviationsShown(const frmVFitting* w) { return !w->lblStdDev(1)->isHidden() || !w->lblPlusMinus(1)->isHidden(); }

// Every way to change what a fit's ±, RMS and chart line were computed with
// takes them away; the next drawing shows the RMS and line of the new
// parameters, computed here from the data. An activation that changes nothing keeps them.
TEST_F(FittingWindowTest, DeviationsRmsAndChartLineStandOnlyBesideTheParametersTheyBelongTo) {
    ws.DezimalKomma = vel::kTrue;
    frmVFitting* w = openFirstOrderFit(kFirstOrder);
    ASSERT_NE(w, nullptr);
    auto subtitle = [this]() -> QString {
        if (!chart()) return {}; // a model choice closes the chart
        const plat::ChartText t = chart()->Chart2D1->subtitle();
        return t.shown ? t.text : QString();
    };
    const double kFit = 0.09978017;
    struct Case {
        const char* change;
        std::function<void()> act;
        std::optional<double> kAfter; // the parameter after the change when the window draws at once, else none
    };
    auto chooseUnit = [this](int i) {
        main->modelWindow()->optZeit(i)->click();
        QApplication::processEvents();
    };
    const Case cases[] = {
        {"typed without Enter", [w] { typeInto(w->inp(10), "0,07"); }, std::nullopt},
        {"coarse slider", [w] { w->slider(1, false)->setValue(10); }, kFit * 1.1},
        {"fine slider", [w] { w->slider(1, true)->setValue(10); }, kFit * 1.01},
        {"species taken", [w] { w->chkConcFQS(1)->setChecked(false); }, kFit},
        {"time unit", [&] { chooseUnit(1); }, std::nullopt},
        {"data", [&] {
             ws.ExpData[3].c[1] = 0.5;
             activateAgain(main->modelWindow(), w);
         }, std::nullopt},
        {"model", [&] {
             main->modelWindow()->optTyp(3)->click();
             QApplication::processEvents();
         }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // a good automatic fit first
        msgs.shown.clear();
        chooseUnit(0);
        main->modelWindow()->optTyp(2)->click();
        data(kFirstOrder);
        w = fitting();
        ASSERT_NE(w, nullptr);
        w->chkConcFQS(1)->setChecked(true);
        typeInto(w->inp(10), "0,15");
        autoFit();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        ASSERT_NEAR(ws.kConst[1], kFit, 1e-6);
        ASSERT_TRUE(deviationsShown(w));
        ASSERT_TRUE(shownRms(w));
        EXPECT_FUZZY(firstOrderRms(kFirstOrder, ws.kConst[1]), *shownRms(w), 1e-3);
        ASSERT_TRUE(subtitle().contains("k1 =")) << subtitle().toStdString();
        w->optManuAuto(0)->click();
        // nothing changed: an activation keeps them
        activateAgain(main->modelWindow(), w);
        EXPECT_TRUE(deviationsShown(w));
        EXPECT_TRUE(shownRms(w));
        EXPECT_FALSE(subtitle().isEmpty());

        c.act();
        EXPECT_FALSE(deviationsShown(w)) << w->lblStdDev(1)->text().toStdString();
        if (c.kAfter) {
            // drawn at once: the RMS and line of the parameters now shown
            ASSERT_TRUE(shownRms(w));
            const double expected = std::string(c.change) == "species taken" ? 0.0 : firstOrderRms(kFirstOrder, *c.kAfter);
            EXPECT_FUZZY_ABS(expected, *shownRms(w), 1e-3, 1e-9);
            EXPECT_TRUE(subtitle().endsWith(QString::fromStdString("k1 = " + num::systemText(float(ws.kConst[1]), plat::systemDecimalSeparator()))))
                << subtitle().toStdString();
            continue;
        }
        EXPECT_FALSE(shownRms(w)) << w->lblFQS->text().toStdString();
        EXPECT_TRUE(subtitle().isEmpty()) << subtitle().toStdString();
        // nor does an activation bring them back
        activateAgain(main->modelWindow(), w);
        EXPECT_FALSE(deviationsShown(w));
        EXPECT_FALSE(shownRms(w)) << w->lblFQS->text().toStdString();
        if (std::string(c.change) != "typed without Enter") continue;
        // Enter draws the typed value with its own RMS and line
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(w->inp(10), &enter);
        ASSERT_TRUE(shownRms(w));
        EXPECT_FUZZY(firstOrderRms(kFirstOrder, 0.07), *shownRms(w), 1e-3);
        EXPECT_TRUE(subtitle().endsWith(testing_support::sysDecQ("k1 = 0.07"))) << subtitle().toStdString();
        EXPECT_FALSE(deviationsShown(w));
    }
}

TEST_F(FittingWindowTest, OnAGermanSystemAnActivationKeepsTheFittedOrder) {
    ws.DezimalKomma = vel::kTrue;
    std::vector<std::array<double, 3>> pts;
    for (int t = 0; t <= 60; t += 5) pts.push_back({double(t), 1.0 / (1.0 + 0.05 * t), 0});
    frmVFitting* w = openOrderFit(pts);
    ASSERT_NE(w, nullptr);
    autoFit();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    const double k = ws.kConst[1];
    const float n = ws.nOrdnung;
    EXPECT_NEAR(n, 2.0f, 1e-3f);
    activateAgain(chart(), w);
    EXPECT_FUZZY(k, ws.kConst[1], 1e-6);
    EXPECT_FLOAT_EQ(ws.nOrdnung, n);
    EXPECT_FLOAT_EQ(float(ws.FitPar[2]), n);
    EXPECT_FLOAT_EQ(float(ws.kConst[2]), n);
    // the model window shows the fitted order when the next simulation opens
    trigger("mnuctGraph");
    ASSERT_NE(main->modelWindow(), nullptr);
    EXPECT_FLOAT_EQ(ws.nOrdnung, n);
    EXPECT_FLOAT_EQ(float(num::val(main->modelWindow()->txtOrdnung()->text().toStdString())), n)
        << main->modelWindow()->txtOrdnung()->text().toStdString();
}

TEST_F(FittingWindowTest, ParametersBeyondWhatTheBoxesHoldAreRefused) {
    // A number a Single box cannot hold is refused as it is entered, naming
    // the parameter: the box takes back what it held and nothing beyond the
    // range is stored, so no curve and no fit starts from it.
    frmVFitting* w = openFirstOrderFit(kFirstOrder);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(chart()->Chart2D1->subtitle().shown);
    const QString held = w->inp(10)->text();
    const double k1 = ws.FitPar[1];
    for (const char* entered : {"1E40", "-1E40", "1E400"}) {
        msgs.shown.clear();
        QApplication::clipboard()->setText(entered);
        w->inp(10)->setFocus();
        w->inp(10)->selectAll();
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
        QApplication::sendEvent(w->inp(10), &paste);
        ASSERT_EQ(msgs.shown.size(), 1u) << entered;
        EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
        EXPECT_EQ(msgs.last().text,
                  std::string("Die Zahl \"") + entered + "\" für die Geschwindigkeitskonstante k1 liegt außerhalb des Zahlenbereichs.");
        EXPECT_EQ(w->inp(10)->text(), held) << entered;
        EXPECT_EQ(ws.FitPar[1], k1) << entered;
        // the curve and RMS shown before still belong to the value the box holds
        EXPECT_TRUE(chart()->Chart2D1->subtitle().shown) << entered;
        EXPECT_FALSE(w->lblFQS->text().isEmpty()) << entered;
    }
    // typed key by key, the key that leaves the range is the one refused
    msgs.shown.clear();
    typeInto(w->inp(10), "1E40");
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(w->inp(10)->text(), "1E4");
    EXPECT_EQ(ws.FitPar[1], 1E4);
    // the order of an order fit likewise
    trigger("mnuROFitting");
    w = fitting();
    ASSERT_NE(w, nullptr);
    msgs.shown.clear();
    typeInto(w->inp(11), "1E39");
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().text, "Die Zahl \"1E39\" für die Reaktionsordnung n liegt außerhalb des Zahlenbereichs.");
    EXPECT_FLOAT_EQ(float(ws.FitPar[2]), 1E3f);
}

TEST_F(FittingWindowTest, TooFewActivePointsAndAllParametersFixed) {
    // three points, two of them excluded: one point cannot carry one parameter
    data({{{0, 1, 0}}, {{10, 0.6, 0}}, {{20, 0.37, 0}}}, [](vel::MessPunkt& p, int i) {
        if (i > 1) p.exclude = vel::kTrue;
    });
    ws.ModelNr = 2;
    ws.Anzct = 3; // the c-t data exist; the fit itself counts only the active points
    trigger("mnuctFitting");
    frmVFitting* w = fitting();
    ASSERT_NE(w, nullptr);
    w->optManuAuto(1)->click();
    w->cmdAutoFitting->click();
    ASSERT_FALSE(msgs.shown.empty());
    EXPECT_EQ(msgs.last().text, "Die Zahl der Messpunkte muss größer als die Zahl der Parameter sein!\r\n"
                                "Ergänzen Sie die Daten im Dateneditor.");
    EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
    EXPECT_FALSE(w->fitRunning());

    // with enough points and the only parameter fixed: no step, no error
    for (int i = 2; i <= 3; ++i) ws.ExpData[std::size_t(i)].exclude = 0;
    msgs.shown.clear();
    w->chkFixed(1)->setChecked(true);
    const double k1 = ws.FitPar[1];
    autoFit();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(ws.FitPar[1], k1);
    EXPECT_TRUE(w->lblStdDev(1)->text() == "0.0 E+0" || w->lblStdDev(1)->text() == "0,0 E+0") << w->lblStdDev(1)->text().toStdString();
}

// First-order points at 300, 330 and 360 K of A = 1e6 /s and EA = 30000 J/mol.
constexpr double kArrheniusA = 1e6, kArrheniusEA = 30000;
std::vector<std::array<double, 3>> arrheniusData() {
    std::vector<std::array<double, 3>> pts;
    for (double T : {300.0, 330.0, 360.0})
        for (int i = 0; i <= 6; ++i) {
            const double kT = kArrheniusA * std::exp(-kArrheniusEA / (vel::kGasConstant * T)), t = i / 6.0;
            pts.push_back({t, std::exp(-kT * t), T});
        }
    return pts;
}

TEST_F(FittingWindowTest, NonIsothermalFirstOrderRecoversArrheniusParameters) {
    const double A = kArrheniusA, EA = kArrheniusEA;
    data(arrheniusData());
    main->toolButton(23)->trigger(); // the calculator, open beside the fit
    trigger("mnuNonIsothermFitting(1)");
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    frmVFitting* w = fitting();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ws.AuswModus, 6);
    EXPECT_EQ(w->Label7->text(), " kinet. Modell: A => P, 1. Ord.");
    EXPECT_EQ(w->frak(1)->title(), "Arrhenius-Präexponentialfaktor A");
    EXPECT_EQ(w->caption("unit1"), "/(1/s)");
    EXPECT_FALSE(w->optkTFunktion(1)->isHidden());
    EXPECT_EQ(ws.AnzKurven, 3) << "one curve per temperature";
    // from the window's start values A = EA = 100
    EXPECT_EQ(ws.FitPar[1], 100);
    EXPECT_EQ(ws.FitPar[2], 100);
    autoFit();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().title << ": " << msgs.last().text;
    EXPECT_FUZZY(A, ws.ArrhA, 1e-3);
    EXPECT_FUZZY(EA, ws.EA, 1e-3);
    EXPECT_FUZZY(A, box(10), 1e-3);
    EXPECT_FUZZY(EA, box(11), 1e-3);
    EXPECT_EQ(ws.AnzKurven, 3);
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) main->grab().save(QString(out) + "/fitting_non_isothermal.png");
    // the calculator was activated after the drawing and shows the fitted parameters
    auto* calc = registry.formAs<frmArrheniusRechner>(frmArrheniusRechner::kName);
    ASSERT_NE(calc, nullptr);
    EXPECT_FUZZY(A, calc->txtInpArrh(0)->text().toDouble(), 1e-3);
    EXPECT_EQ(calc->lblkEinheit->text(), "1/s");
    // an activation keeps the temperature parameters in their boxes
    main->modelWindow()->parentWidget()->setFocus();
    qobject_cast<QMdiSubWindow*>(main->modelWindow()->parentWidget())->mdiArea()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow*>(main->modelWindow()->parentWidget()));
    w->focusWindow();
    QApplication::processEvents();
    EXPECT_FUZZY(A, box(10), 1e-3);
    EXPECT_FUZZY(EA, ws.EA, 1e-3);

    // Eyring: both inputs become 1 and the entropy shows
    w->optkTFunktion(2)->click();
    EXPECT_EQ(ws.kTGesetz, 2);
    EXPECT_EQ(ws.EyringFaktor, 1);
    EXPECT_EQ(ws.hAkt, 1);
    EXPECT_FALSE(w->lblAktEntropie->isHidden());
    EXPECT_EQ(w->frak(1)->title(), "mol. Aktivierungs-Entropie s#");
    // from these starts k = T exp(-1/(R T)) is about 300/s and every model
    // value after t = 0 underflows; within a factor 10 of them it does not,
    // and the fit goes on from there to the result
    autoFit();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().title << ": " << msgs.last().text;
    EXPECT_GT(ws.hAkt, 20000);
    EXPECT_FALSE(w->lblStdDev(1)->isHidden());
    double s = 0;
    ASSERT_TRUE(vel::EyringEntropy(ws, ws.EyringFaktor, s));
    EXPECT_EQ(ws.sAkt, s);
    // with the point of the boxes beside it, whatever the system writes
    EXPECT_EQ(w->lblAktEntropie->text().toStdString(), vel::EntropyCaption(s, false, '.'));
    EXPECT_TRUE(chart()->Chart2D1->subtitle().text.contains("Eyring h# =")) << chart()->Chart2D1->subtitle().text.toStdString();

    // The chart counts the curves of these fits itself: a kind whose
    // calculation gives no curve ends the press instead of retaking a slot.
    ws.DiagrammTyp = 112;
    ws.KurvenZuZeichnen = 2;
    ws.KurvenPunkte[0].x = 0;
    chart()->cmdDraw_Click();
    EXPECT_EQ(ws.KurvenZuZeichnen, 0);
}

// Temperature fits started near their minimum find it: the typed start
// values are the fit's (an activation energy above 1E04 is no reason to start
// from 100, where every model value underflows), and the steps do not depend
// on how far A and EA differ in scale. The minimum is the test's own, of the
// objective written out here in long double.
TEST_F(FittingWindowTest, TemperatureFitsStartedNearTheirMinimumFindIt) {
    const double t297[] = {0, 470.4, 940.8, 1411, 1882, 2352, 2822};
    const double c297[] = {1, 0.61301, 0.368217, 0.218534, 0.136306, 0.0817363, 0.0504988};
    const double t367[] = {0, 57.08, 114.2, 171.3, 228.3, 285.4, 342.5};
    const double c367[] = {1, 0.602515, 0.365377, 0.22193, 0.13553, 0.0824299, 0.0494746};
    std::vector<std::array<double, 3>> pts;
    for (int i = 0; i < 7; ++i) pts.push_back({t297[i], c297[i], 297.1});
    for (int i = 0; i < 7; ++i) pts.push_back({t367[i], c367[i], 366.9});
    testing_support::KinkedObjective objective;
    objective.deviations = [&pts](const testing_support::SearchPoint& x) {
        std::vector<long double> d;
        for (const auto& p : pts) d.push_back(std::exp(-x[0] * std::exp(-x[1] / (8.3145L * p[2])) * p[0]) - p[1]);
        return d;
    };
    for (std::size_t i = 1; i <= pts.size(); ++i) objective.point.push_back(static_cast<int>(i));
    const auto minimum = testing_support::KinkedMinimum(objective, {71.8L, 27474.0L});
    data(pts);
    trigger("mnuNonIsothermFitting(1)");
    frmVFitting* w = fitting();
    ASSERT_NE(w, nullptr);
    w->optManuAuto(1)->click();
    struct Start {
        const char *A, *EA;
    } starts[] = {{"53.9", "2.71E04"}, {"53,9", "2,71E+04"}, {"718", "2747"}, {"7.18", "274740"}};
    for (const Start& s : starts) {
        SCOPED_TRACE(std::string(s.A) + " / " + s.EA);
        typeInto(w->inp(10), s.A);
        typeInto(w->inp(11), s.EA);
        msgs.shown.clear();
        autoFit();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        EXPECT_FALSE(w->lblStdDev(1)->isHidden());
        EXPECT_FALSE(w->lblStdDev(2)->isHidden());
        const testing_support::SearchPoint shown{num::val(w->inp(10)->text().replace(',', '.').toStdString()),
                                                 num::val(w->inp(11)->text().replace(',', '.').toStdString())};
        // A and EA trade off closely: held at EA's shown digits, A lies some
        // ten units of its last digit from the minimum's (71.78377)
        testing_support::ExpectShownMinimum(objective, shown, minimum, 20);
    }
}

// An Eyring fit started within a factor 10 of its minimum (A 0.0351 and EA
// 76500 against .1680975 and 9517.956), where every rate constant of the
// start is some 1E-11: the first step took EA to its lower bound, where S
// stays lower than anywhere near the start, and the fit from the lowest
// point near the start was never tried ("nicht verändert"). It finds the
// minimum of the objective computed in the test.
TEST_F(FittingWindowTest, AnEyringFitStartedWhereNoRateConstantShowsFindsTheMinimum) {
    const std::vector<std::array<double, 3>> pts = {
        {0, 1, 354.3},           {0.1493, 0.70371, 354.3},  {0.2987, 0.495091, 354.3}, {0.448, 0.3484, 354.3},
        {0, 1, 359.3},           {0.1493, 0.688847, 359.3}, {0.2987, 0.474392, 359.3}, {0.448, 0.326783, 359.3}};
    frmVFitting* w = openTemperatureFit(pts, 2);
    ASSERT_NE(w, nullptr);
    typeInto(w->inp(10), "0.0351");
    typeInto(w->inp(11), "76500");
    msgs.shown.clear();
    autoFit();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(2, int(ws.kTGesetz));
    expectATemperatureFitAtTheMinimum(w);
}

// Rate-constant fits of three constants started within a factor 10 of
// their minimum find it: the first unscaled steps took a constant the data
// hardly fix to its lower bound, where the fit stayed ("Grenze seines
// Bereichs"), or the steps ran off along such a constant. The data are the
// models' own courses from known constants, computed by the test's
// reference and typed to six digits; the shown result is checked against
// the objective computed in the test: no move of the shown values by up to
// three units of their last digit, in any combination, lowers it.
TEST_F(FittingWindowTest, RateConstantFitsStartedWithinAFactor10OfTheirMinimumFindIt) {
    struct Row {
        const char* what;
        int model, ticked;
        vel::FitVector k;
        double cA0, cB0, step;
        int points;
        const char* start[3];
    } rows[] = {
        {"model 18 on C", 18, 3, {0, 2.616, 2.626e-4, 0.01223}, 0.001063, 0.0003297, 40.69, 6, {"0.2616", "2.626E-05", "0.001828"}},
        {"model 13 on C", 13, 3, {0, 10000, 484.9, 60.4}, 0.1812, 0.1255, 2.154e-05, 11, {"3791", "1466", "29.83"}},
        {"model 13 on P", 13, 4, {0, 0.01937, 0.007612, 0.0005464}, 0.2305, 0.1715, 18.91, 11, {"0.05412", "0.035", "0.001423"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const testing_support::FitCase course =
            testing_support::CourseFitCase(row.model, row.k, row.cA0, row.cB0, row.step, row.points, row.ticked, {});
        std::vector<std::array<double, 6>> pts;
        for (int i = 1; i <= course.ws.AnzMesspunkte; ++i) {
            const vel::MessPunkt& p = course.ws.ExpData[std::size_t(i)];
            pts.push_back({p.t, p.c[1], p.c[2], p.c[3], p.c[4], p.c[5]});
        }
        expectAFitAtTheMinimum(row.model, pts, 1 << row.ticked, {row.start[0], row.start[1], row.start[2]});
    }
}

// Fits on data that decide their parameters, each as a user enters it
// (points to six digits, species ticked, start values typed), which ended
// without a result: the window shows one, the minimum of the objective
// computed in the test (no move of the shown values by up to three units of
// their last digit, in any combination, lowers it), with the standard errors
// of the values shown.
// - A + B <=> P on B and P, every point after t = 0 at equilibrium but for
//   a remnant of the approach: the data fix the equilibrium constant far
//   better than the time scale (the columns of k1 and k2 stand apart by a
//   sine of 5E-05), yet a hundred times beyond what the forward
//   differences' own error could make of parallel columns ("no standard
//   errors" had been said).
// - Three constants along a long narrow valley, where the shown value of
//   one constant lies far from its minimum's (half a unit of its last
//   digit away), and the others make up for it a thousand units of theirs
//   along the valley: the moves on the shown values, one parameter or a
//   few at a time, made up a sliver of the way each, and ran out of
//   evaluations on it, or went there, went back to the minimum between
//   the shown values and set out again ("vor dem Minimum angehalten").
TEST_F(FittingWindowTest, FitsOnDataThatDecideTheirParametersShowAResult) {
    struct Row {
        const char* what;
        int model, ticked; // species, a bit each
        std::vector<std::array<double, 6>> points; // t, c1..c5
        std::vector<const char*> start;
    } rows[] = {
        {"A + B <=> P at equilibrium early", 17, 1 << 2 | 1 << 4,
         {{0, 1000, 300, 0, 0, 0},
          {79.91, 970.122, 270.122, 0, 29.8775, 0},
          {159.8, 970.122, 270.122, 0, 29.8778, 0},
          {239.7, 970.123, 270.122, 0, 29.8776, 0},
          {319.6, 970.122, 270.122, 0, 29.8774, 0}},
         {"1.619E-06", "0.0142"}},
        {"A => C => P; A => Q on C: a narrow valley of k2 and k3", 14, 1 << 3,
         {{0, 0.202, 0, 0, 0, 0},
          {5.706e-05, 0.179793, 0, 0.0221478, 5.77169e-05, 0},
          {0.0001141, 0.160033, 0, 0.0417441, 0.00022031, 0},
          {0.0001712, 0.14243, 0, 0.0590921, 0.000476262, 0},
          {0.0002282, 0.126787, 0, 0.0743972, 0.000814972, 0},
          {0.0002853, 0.11284, 0, 0.0879379, 0.00122032, 0}},
         {"1263", "24.95", "83.46"}},
        {"model 13 on A, B, C and P: k1 midway between two shown values", 13, 1 << 1 | 1 << 2 | 1 << 3 | 1 << 4,
         testing_support::FlatValleyPoints(),
         {"29090", "3.955", "2258"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        expectAFitAtTheMinimum(row.model, row.points, row.ticked, row.start);
    }
}

// Model 13 on A, B, C and P, k1 midway between two of its shown values: the
// window takes c(A,0) and c(B,0) from the first point as Singles, so that
// the floor of the valley of k2 and k3 (k1 held at 10000.03) lies elsewhere
// than with the typed digits as Doubles; its lowest shown values are
// 20.18385 / 777.1378. The fit showed 20.18413 / 777.1487, 28 units of k2
// along the floor, where S stands 6.2E-05 of itself higher (300 times the
// integrated model's noise), and no move of up to three units lowered it:
// a step along the floor is one unit of k2 and four of k3.
TEST_F(FittingWindowTest, AFitAlongAFlatValleyShowsTheLowestShownValuesOfItsFloor) {
    expectAFitAtTheMinimum(13, testing_support::FlatValleyPoints(), 1 << 1 | 1 << 2 | 1 << 3 | 1 << 4,
                           {"29090", "3.955", "2258"}, true);
}

// Arrhenius and Eyring: a change of the law takes the other law's ±, RMS and
// chart line away, a fit without result brings none back, and the entropy of
// an Eyring fit stays beside its factor when the window is activated again.
TEST_F(FittingWindowTest, TheLawsFitsKeepNoResultsOfTheOtherLaw) {
    data(arrheniusData());
    trigger("mnuNonIsothermFitting(1)");
    frmVFitting* w = fitting();
    ASSERT_NE(w, nullptr);
    auto subtitle = [this]() -> QString {
        const plat::ChartText t = chart()->Chart2D1->subtitle();
        return t.shown ? t.text : QString();
    };
    autoFit();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_TRUE(deviationsShown(w));
    EXPECT_TRUE(shownRms(w));
    EXPECT_TRUE(subtitle().contains("Arrhenius-A =")) << subtitle().toStdString();

    // Eyring: the inputs 1 / 1, nothing of the Arrhenius fit beside them
    w->optkTFunktion(2)->click();
    EXPECT_FALSE(deviationsShown(w));
    EXPECT_FALSE(shownRms(w)) << w->lblFQS->text().toStdString();
    EXPECT_TRUE(subtitle().isEmpty()) << subtitle().toStdString();
    // the entropy of the factor 1 per K and s, computed here, with the point
    // of the boxes beside it
    auto entropyOf = [](double factor) {
        return QString::fromStdString(
            vel::EntropyCaption(std::log(factor * 6.62618e-34 / 1.38066e-23) * vel::kGasConstant, false, '.'));
    };
    EXPECT_EQ(w->lblAktEntropie->text(), entropyOf(1));

    // a fit without a result (its limits allow no evaluation beyond the
    // start; from 100 / 100 the fit now finds the minimum): still nothing shown
    typeInto(w->inp(10), "100");
    typeInto(w->inp(11), "100");
    frmVFitting::adjustFitSettings = [](vel::FitSettings& s) { s.evaluationsPerParameter = 0; };
    autoFit();
    frmVFitting::adjustFitSettings = nullptr;
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().title, "Parameter-Fitting");
    EXPECT_FALSE(deviationsShown(w));
    EXPECT_FALSE(shownRms(w)) << w->lblFQS->text().toStdString();
    EXPECT_FALSE(subtitle().contains("Arrhenius")) << subtitle().toStdString();

    // a good Eyring fit; its entropy, ± and RMS stay through an activation
    msgs.shown.clear();
    typeInto(w->inp(10), "0.1");
    typeInto(w->inp(11), "1000");
    autoFit();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    const QString entropy = w->lblAktEntropie->text(), rms = w->lblFQS->text();
    EXPECT_EQ(entropy, entropyOf(ws.EyringFaktor));
    EXPECT_TRUE(deviationsShown(w));
    for (int round = 0; round < 2; ++round) {
        activateAgain(chart(), w);
        EXPECT_EQ(w->lblAktEntropie->text(), entropy);
        EXPECT_EQ(w->lblFQS->text(), rms);
        EXPECT_TRUE(deviationsShown(w));
        EXPECT_TRUE(subtitle().contains("Eyring h# =")) << subtitle().toStdString();
    }
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) main->grab().save(QString(out) + "/fitting_eyring_activated_again.png");

    // back to Arrhenius: the Eyring results go
    w->optkTFunktion(1)->click();
    EXPECT_FALSE(deviationsShown(w));
    EXPECT_FALSE(shownRms(w));
    EXPECT_TRUE(subtitle().isEmpty()) << subtitle().toStdString();
    EXPECT_TRUE(w->lblAktEntropie->isHidden());
}

TEST_F(FittingWindowTest, ATemperatureWithoutAFiniteRateConstantDrawsNoCurveAndNoMessage) {
    std::vector<std::array<double, 3>> pts;
    for (double T : {300.0, 330.0, 360.0})
        for (int i = 0; i <= 4; ++i) pts.push_back({i / 4.0, std::exp(-0.5 * i / 4.0), T});
    data(pts);
    trigger("mnuNonIsothermFitting(1)");
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    frmVFitting* w = fitting();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ws.AnzKurven, 3);
    // EA = -1E7: exp(-EA/(R T)) leaves the Double range at every temperature
    w->inp(11)->setText("-1E7");
    w->cmdDrawNewCurve->click();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(ws.AnzKurven, 0);
    w->inp(11)->setText("100");
    w->cmdDrawNewCurve->click();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(ws.AnzKurven, 3);
}

TEST_F(FittingWindowTest, StartsFromWhichTheFitCannotMoveSearchTheRangeOfK) {
    // first-order data of k = 0.1: from k1 = 100 or 1000, and within a factor
    // 10 of them, every model value after t = 0 is below 1e-21 and the fit
    // cannot move there: it searches the range of k1 from there, and fits
    // (it said "nicht verändert" before, though the data fix k1); from 5
    // (where it cannot move either, but near it can), 0.15 or 1.5 it fits
    // as well; from 200000 or 1E30 k1 is lowered to its upper bound 1E05,
    // where every model value after t = 0 is 0, and the fit searches the
    // range from there (it said "endete an der oberen Grenze" before). The
    // minimum is the one every start gives.
    data({{{0, 1.000, 0}}, {{5, 0.610, 0}}, {{10, 0.365, 0}}, {{20, 0.138, 0}}, {{30, 0.050, 0}}, {{40, 0.018, 0}},
          {{60, 0.0025, 0}}});
    ws.ModelNr = 2;
    ws.kConst[1] = 0.15;
    trigger("mnuctFitting");
    frmVFitting* w = fitting();
    ASSERT_NE(w, nullptr);
    w->optManuAuto(1)->click();
    struct Case {
        const char* typed;
        double start;
        bool fitted;
    } cases[] = {{"100", 100, true}, {"1000", 1000, true}, {"5", 5, true},         {"0.15", 0.15, true},
                 {"1,5", 1.5, true},  {"200000", 2e5, true},  {"1E30", 1e30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        msgs.shown.clear();
        w->inp(10)->setFocus();
        w->inp(10)->selectAll();
        for (const char ch : std::string(c.typed)) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w->inp(10), &press);
        }
        ASSERT_EQ(ws.FitPar[1], c.start);
        const QString typed = w->inp(10)->text();
        std::optional<NothingOfAResult> beside;
        msgs.whileShown = [&](const testing_support::ShownBox&) { beside = nothingOfAResult(w, chart()); };
        autoFit();
        msgs.whileShown = nullptr;
        if (c.fitted) {
            ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
            EXPECT_NEAR(box(10), 0.0997802, 1e-7);
            EXPECT_EQ(ws.kConst[1], ws.FitPar[1]);
            EXPECT_FALSE(w->lblStdDev(1)->isHidden());
            continue;
        }
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.last().title, "Parameter-Fitting");
        EXPECT_EQ(msgs.last().style, plat::Exclamation);
        EXPECT_EQ(msgs.last().text, testing_support::sysDec(
                                        "Das Fitting hat kein Ergebnis gefunden.\r\n"
                                        "Die Parameter wurden nicht verändert: Bei diesen Startwerten hängen die "
                                        "Modellwerte praktisch nicht von ihnen ab.\r\n\r\n"
                                        "Die Startwerte bleiben erhalten.\r\n\r\n"
                                        "- Mit den Startwerten k1 = 0.1 gelingt das Fitting.\r\n"));
        // the start stays where the user put it, and nothing poses as a result
        EXPECT_EQ(w->inp(10)->text(), typed);
        EXPECT_EQ(ws.FitPar[1], c.start);
        EXPECT_EQ(ws.kConst[1], c.start);
        ASSERT_TRUE(beside);
        EXPECT_EQ(*beside, NothingOfAResult{}) << "beside the message";
        EXPECT_EQ(nothingOfAResult(w, chart()), NothingOfAResult{});
        if (c.start == 100)
            if (const char* out = std::getenv("VELORAN_GRAB_DIR")) main->grab().save(QString(out) + "/fitting_no_result.png");
    }
}

// A parameter that ends at a bound of its range was not fitted: the window
// says so as for every fit without a result, keeps the start values and
// shows nothing that reads as the fit's result: no ±, and neither the RMS nor
// the chart's parameter line of the start curve (constant data: RMS 0,2691
// stood beside "Das Fitting hat kein Ergebnis gefunden").
TEST_F(FittingWindowTest, FitsThatEndAtABoundGiveAMessageNotAResult) {
    std::vector<std::array<double, 3>> constant;
    for (int t = 0; t <= 30; t += 5) constant.push_back({double(t), 0.5, 0});
    struct Case {
        const char* what;
        const std::vector<std::array<double, 3>>& points;
        const char* typed; // nullptr: the window's start 0.15
        std::string reason, advice;
    } cases[] = {
        // (a start beyond the upper bound, 200000 or 1E30, now finds the minimum: StartsFromWhichTheFitCannotMove...)
        {"data that stay at 0.5", constant, nullptr,
         "Der Parameter k1 endete an der unteren Grenze seines Bereichs (1E-07) und ist damit nicht gefittet.",
         "- Wählen Sie ein anderes kinetisches Modell."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmVFitting* w = openFirstOrderFit(c.points);
        ASSERT_NE(w, nullptr);
        w->optManuAuto(1)->click();
        if (c.typed) typeInto(w->inp(10), c.typed);
        const QString box = w->inp(10)->text();
        const double start = ws.FitPar[1];
        msgs.shown.clear();
        std::optional<NothingOfAResult> beside;
        msgs.whileShown = [&](const testing_support::ShownBox&) { beside = nothingOfAResult(w, chart()); };
        autoFit();
        msgs.whileShown = nullptr;
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.last().title, "Parameter-Fitting");
        EXPECT_EQ(msgs.last().style, plat::Exclamation);
        const std::string& text = msgs.last().text;
        EXPECT_EQ(text.rfind("Das Fitting hat kein Ergebnis gefunden.\r\n" + c.reason + "\r\n\r\nDie Startwerte bleiben erhalten.", 0), 0u) << text;
        EXPECT_NE(text.find(testing_support::sysDec(c.advice)), std::string::npos) << text;
        // the start stays, and nothing of the bound poses as a result
        EXPECT_EQ(w->inp(10)->text(), box);
        EXPECT_EQ(ws.FitPar[1], start);
        EXPECT_EQ(ws.kConst[1], start);
        ASSERT_TRUE(beside);
        EXPECT_EQ(*beside, NothingOfAResult{}) << "beside the message";
        EXPECT_EQ(nothingOfAResult(w, chart()), NothingOfAResult{});
        // drawn by hand again, the start's curve has its RMS and line
        w->optManuAuto(0)->click();
        w->cmdDrawNewCurve->click();
        EXPECT_FALSE(w->lblFQS->text().isEmpty());
        EXPECT_TRUE(chart()->Chart2D1->subtitle().shown);
        w->cmdClose_Click();
    }
}

// Eyring from a typed 0 (or 1E-300) for both parameters: both start at their
// lower bound 1E-07. Over rates that rise with the temperature, the closed
// form's own slopes carry h# off its bound to the result a start near it
// gives (its forward differences had left it there); over rates that fall
// with it, h# ends at its bound: the window says so and keeps the typed values.
TEST_F(FittingWindowTest, AnEyringFitThatEndsAtTheBoundOfHSaysSo) {
    for (const double EA : {30000.0, -3000.0}) {
        SCOPED_TRACE(EA);
        std::vector<std::array<double, 3>> pts;
        const double A = EA > 0 ? 1e6 : 1e-3;
        for (double T : {300.0, 330.0, 360.0})
            for (int i = 0; i <= 6; ++i) pts.push_back({i / 6.0, std::exp(-A * std::exp(-EA / (vel::kGasConstant * T)) * i / 6.0), T});
        frmVFitting* w = openTemperatureFit(pts, 2);
        ASSERT_NE(w, nullptr);
        std::string near;
        if (EA > 0) {
            typeInto(w->inp(10), "1000");
            typeInto(w->inp(11), "27000");
            msgs.shown.clear();
            autoFit();
            ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
            near = w->inp(10)->text().toStdString() + " " + w->inp(11)->text().toStdString();
        }
        for (const char* typed : {"0", "1E-300"}) {
            SCOPED_TRACE(typed);
            typeInto(w->inp(10), typed);
            typeInto(w->inp(11), typed);
            const QString factor = w->inp(10)->text(), h = w->inp(11)->text();
            msgs.shown.clear();
            autoFit();
            if (EA > 0) {
                ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
                EXPECT_FALSE(w->lblStdDev(2)->isHidden());
                EXPECT_EQ(near, w->inp(10)->text().toStdString() + " " + w->inp(11)->text().toStdString());
                EXPECT_GT(ws.hAkt, 20000);
                continue;
            }
            ASSERT_EQ(msgs.shown.size(), 1u);
            const std::string& text = msgs.last().text;
            EXPECT_NE(text.find("Der Parameter h# endete an der unteren Grenze seines Bereichs (1E-07) und ist damit nicht gefittet."),
                      std::string::npos)
                << text;
            EXPECT_EQ(w->inp(10)->text(), factor);
            EXPECT_EQ(w->inp(11)->text(), h);
            EXPECT_TRUE(w->lblStdDev(2)->isHidden());
        }
        w->cmdClose_Click();
    }
}

/** The k of first-order data c(A) = exp(-k t) with the least sum of squares,
 *  by bisection on the derivative of the sum (it falls, then rises, over
 *  these data's range). */
long double firstOrderMinimum(const std::vector<std::array<double, 3>>& pts) {
    auto slope = [&pts](long double k) {
        long double d = 0;
        for (const auto& p : pts) {
            const long double e = std::exp(-k * p[0]);
            d += -2 * (e - p[1]) * p[0] * e;
        }
        return d;
    };
    long double lo = 0.01L, hi = 1.0L;
    for (int i = 0; i < 200; ++i) {
        const long double mid = (lo + hi) / 2;
        (slope(mid) < 0 ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

long double firstOrderSum(const std::vector<std::array<double, 3>>& pts, long double k) {
    long double S = 0;
    for (const auto& p : pts) S += std::pow(std::exp(-k * p[0]) - p[1], 2);
    return S;
}

/** The text the k box shows for a first-order fit of pts: of the values a box
 *  can show beside the minimum, the one whose sum of squares is lowest (the
 *  Single nearest the minimum may round to the neighbour of that value). */
std::string shownFirstOrderMinimum(const std::vector<std::array<double, 3>>& pts) {
    const double near = testing_support::shownValue(static_cast<double>(firstOrderMinimum(pts)));
    double best = near;
    for (int dir : {-1, 1}) {
        const double v = testing_support::nextShownValue(near, dir);
        if (firstOrderSum(pts, v) < firstOrderSum(pts, best)) best = v;
    }
    return num::systemText(static_cast<float>(best), '.'); // as the boxes write it
}

/** Limits of the automatic fit lowered for one fit, as a long or stalled fit meets them. */
class FitLimits {
public:
    explicit FitLimits(std::function<void(vel::FitSettings&)> lower) { frmVFitting::adjustFitSettings = std::move(lower); }
    ~FitLimits() { frmVFitting::adjustFitSettings = nullptr; }
    FitLimits(const FitLimits&) = delete;
    FitLimits& operator=(const FitLimits&) = delete;
};

// A fit a limit ended short of its minimum keeps what it reached: the boxes,
// the model and the curve take the values, whose sum of squares is below the
// start's, but no ±, RMS or chart line poses as a result, and the message
// says that "Start" goes on from there; pressing it does, to the minimum
// (found here by bisection). A limit met before any step leaves the start.
TEST_F(FittingWindowTest, AFitALimitEndedKeepsWhatItReachedAndStartGoesOn) {
    const std::string goesOn = "Die erreichten Werte stehen in den Eingabefeldern: \"Start\" setzt das Fitting von dort fort.";
    const std::string startStays = "Die Startwerte bleiben erhalten.";
    struct Case {
        const char* limit;
        std::function<void(vel::FitSettings&)> lower;
        bool keeps;             // the values reached are kept
        bool iterationLimit;    // the message names the iteration limit
    } cases[] = {
        {"the iteration after one step, and the search at once",
         [](vel::FitSettings& s) {
             s.jacobianLimit = 1;
             s.searchEvaluationsPerParameter = 0;
         },
         true, true},
        {"the search after the iteration",
         [](vel::FitSettings& s) { s.searchEvaluationsPerParameter = 0; }, true, false},
        {"no evaluation beyond the start", [](vel::FitSettings& s) { s.evaluationsPerParameter = 0; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        frmVFitting* w = openFirstOrderFit(kFirstOrder);
        ASSERT_NE(w, nullptr);
        w->optManuAuto(1)->click();
        typeInto(w->inp(10), "0,15");
        const QString start = w->inp(10)->text();
        msgs.shown.clear();
        std::optional<NothingOfAResult> beside;
        msgs.whileShown = [&](const testing_support::ShownBox&) { beside = nothingOfAResult(w, chart()); };
        {
            FitLimits limits(c.lower);
            autoFit();
        }
        msgs.whileShown = nullptr;
        ASSERT_EQ(msgs.shown.size(), 1u);
        const std::string& text = msgs.last().text;
        EXPECT_EQ(msgs.last().title, "Parameter-Fitting");
        EXPECT_EQ(text.rfind("Das Fitting hat kein Ergebnis gefunden.\r\n", 0), 0u) << text;
        EXPECT_EQ(text.find("Maximale Iterationszahl erreicht.") != std::string::npos, c.iterationLimit) << text;
        EXPECT_EQ(text.find(goesOn) != std::string::npos, c.keeps) << text;
        EXPECT_EQ(text.find(startStays) != std::string::npos, !c.keeps) << text;
        // no ±, RMS or chart line, also while the message stands
        ASSERT_TRUE(beside);
        EXPECT_EQ(*beside, NothingOfAResult{});
        EXPECT_EQ(nothingOfAResult(w, chart()), NothingOfAResult{});
        const double k = ws.FitPar[1];
        EXPECT_EQ(ws.kConst[1], k);
        if (!c.keeps) {
            EXPECT_EQ(w->inp(10)->text(), start);
            EXPECT_EQ(k, 0.15);
            continue;
        }
        EXPECT_EQ(w->inp(10)->text().toStdString(), num::systemText(float(k), '.'));
        EXPECT_NE(k, 0.15);
        EXPECT_LT(firstOrderSum(kFirstOrder, k), firstOrderSum(kFirstOrder, 0.15)) << k;
        // the curve is that of the values kept
        plat::Chart2D& ch = *chart()->Chart2D1;
        const int last = ch.pointCount(frmVGraph2D::kCurveGroup, 1);
        ASSERT_GT(last, 1);
        const double t = ch.x(frmVGraph2D::kCurveGroup, 1, last);
        EXPECT_NEAR(ch.y(frmVGraph2D::kCurveGroup, 1, last), std::exp(-k * t), 1e-6 * std::exp(-k * t) + 1e-12) << t;

        // "Start" goes on from the values kept, to the minimum
        msgs.shown.clear();
        autoFit();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        EXPECT_EQ(w->inp(10)->text().toStdString(), shownFirstOrderMinimum(kFirstOrder));
        EXPECT_TRUE(deviationsShown(w));
        EXPECT_FALSE(w->lblFQS->text().isEmpty());
        w->cmdClose_Click();
    }
}

// An automatic fit runs beside the event loop: the press returns at once, the
// windows are not greyed (no window repaints for it), keep painting under the
// busy pointer and take no click and no key until the result is shown.
TEST_F(FittingWindowTest, AnAutomaticFitRunsBesideTheLoopAndTakesNoInputUntilItsResult) {
    frmVFitting* w = openFirstOrderFit(kFirstOrder);
    ASSERT_NE(w, nullptr);
    w->optManuAuto(1)->click();
    testing_support::BesideTheLoop beside;
    bool done = false;
    QObject::connect(w, &frmVFitting::fitFinished, w, [&done] { done = true; });
    msgs.shown.clear();
    w->cmdAutoFitting->click();
    EXPECT_TRUE(w->fitRunning()) << "the press returns before the result";
    EXPECT_FALSE(done);
    EXPECT_EQ(w->cmdAutoFitting->text(), "warte...");
    EXPECT_EQ(hourglass.count(), 1) << "the busy pointer";
    EXPECT_TRUE(main->isEnabled()) << "nothing greyed";
    EXPECT_TRUE(w->cmdClose->isEnabled());
    EXPECT_FALSE(testing_support::takesClick(w->cmdClose)) << "no click until the result";
    EXPECT_FALSE(testing_support::takesKey(w->inp(10))) << "no key until the result";
    EXPECT_EQ(fitting(), w);
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(done);
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_FALSE(w->fitRunning());
    EXPECT_EQ(hourglass.count(), 0);
    EXPECT_EQ(w->inp(10)->text().toStdString(), shownFirstOrderMinimum(kFirstOrder));
    EXPECT_TRUE(deviationsShown(w));
    EXPECT_EQ(w->cmdAutoFitting->text(), "Start\nAuto-Fitting");
    EXPECT_TRUE(testing_support::takesKey(w->inp(10))) << "the input comes back with the result";
}

// The order fit stops where the shown digits no longer change: k and n are
// those of the minimum of the same objective (the engine's course against
// the points), found by an independent search.
TEST_F(FittingWindowTest, TheOrderFitShowsTheDigitsOfTheMinimum) {
    std::vector<std::array<double, 3>> pts;
    const double noise[] = {0, 0.004, -0.006, 0.003, 0.005, -0.004, 0.002, -0.003, 0.004};
    for (int i = 0; i <= 8; ++i) {
        const double t = 7.5 * i;
        pts.push_back({t, std::round((std::pow(1 + 0.7 * 0.09 * t, -1 / 0.7) + noise[i]) * 1e4) / 1e4, 0});
    }
    frmVFitting* w = openOrderFit(pts);
    ASSERT_NE(w, nullptr);
    autoFit();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_FALSE(w->lblStdDev(1)->isHidden());

    // the objective from the closed form of the n-th order, the order taken as the Single it goes through
    testing_support::KinkedObjective objective;
    objective.deviations = [this](const testing_support::SearchPoint& x) {
        std::vector<long double> d;
        const long double n = static_cast<float>(x[1]);
        for (int i = 1; i <= ws.AnzMesspunkte; ++i)
            d.push_back(testing_support::orderNRemaining(ws.c0[1], x[0], n, ws.ExpData[std::size_t(i)].t) - ws.ExpData[std::size_t(i)].c[1]);
        return d;
    };
    for (int i = 1; i <= ws.AnzMesspunkte; ++i) objective.point.push_back(i);
    const auto minimum = testing_support::KinkedMinimum(objective, {0.09L, 1.7L}, {4, 0});
    const testing_support::SearchPoint shown{num::val(w->inp(10)->text().toStdString()), num::val(w->inp(11)->text().toStdString())};
    // k1 and n are closely correlated: k1 at the shown order lies a few units from the minimum's
    testing_support::ExpectShownMinimum(objective, shown, minimum, 3);
}

// With several species ticked the window's objective has a kink wherever a
// deviation changes sign; the fit goes on where its steps stall there, to
// the minimum. The example of the report, A => P; A => Q on A, P and Q.
TEST_F(FittingWindowTest, AFitOfSeveralSpeciesEndsAtTheMinimumOfTheWindowsObjective) {
    const double pq[8][2] = {{0, 0},           {.135227, .045403}, {.247874, .082376}, {.413332, .137123},
                             {.532206, .173002}, {.624017, .208717}, {.701631, .236126}, {.722779, .245548}};
    data({{{0, 1, 0}}, {{1, .819475, 0}}, {{2, .670845, 0}}, {{4, .449201, 0}}, {{6, .300874, 0}}, {{9, .164947, 0}}, {{13, .07378, 0}},
          {{20, .018309, 0}}},
         [&pq](vel::MessPunkt& p, int i) {
             p.c[4] = pq[i - 1][0];
             p.c[5] = pq[i - 1][1];
         });
    ws.ModelNr = 11;
    ws.kConst = {0, 0.15, 0.05, 0}; // the model's standard values
    trigger("mnuctFitting");
    frmVFitting* w = fitting();
    ASSERT_NE(w, nullptr);
    for (int j : {1, 4, 5}) EXPECT_TRUE(w->chkConcFQS(j)->isChecked()) << j;
    autoFit();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    // the minimum lies on a kink at .1501561, .050080666: of the shown values
    // beside it, .05008066 comes lower than .05008067
    EXPECT_EQ(w->inp(10)->text(), "0.1501561");
    EXPECT_EQ(w->inp(11)->text(), "0.05008066");
    for (int j = 1; j <= 2; ++j) EXPECT_FALSE(w->lblStdDev(j)->isHidden());
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) main->grab().save(QString(out) + "/fitting_three_species.png");

    // the same objective from the closed form, minimised apart from the fit
    testing_support::KinkedObjective objective;
    objective.deviations = [this](const testing_support::SearchPoint& k) {
        std::vector<long double> d;
        for (int i = 1; i <= ws.AnzMesspunkte; ++i) {
            const vel::MessPunkt& p = ws.ExpData[std::size_t(i)];
            const long double K = k[0] + k[1], e = std::exp(-K * p.t);
            d.push_back(e - p.c[1]);
            d.push_back(k[0] / K * (1 - e) - p.c[4]);
            d.push_back(k[1] / K * (1 - e) - p.c[5]);
        }
        return d;
    };
    for (int i = 1; i <= ws.AnzMesspunkte; ++i)
        for (int j = 0; j < 3; ++j) objective.point.push_back(i);
    const auto minimum = testing_support::KinkedMinimum(objective, {0.15L, 0.05L});
    const testing_support::SearchPoint shown{num::val(w->inp(10)->text().toStdString()), num::val(w->inp(11)->text().toStdString())};
    testing_support::ExpectShownMinimum(objective, shown, minimum, 1);
}

// A first-order fit ends at the least-squares minimum from every start the
// user may type (11 points of A => P near k 0.1 with a little scatter, typed
// to four digits): the starts of the report gave four different k1 around
// it. The minimum is the test's own, of the closed form in long double.
TEST_F(FittingWindowTest, AFirstOrderFitEndsAtTheLeastSquaresMinimumFromEveryStart) {
    const std::vector<std::array<double, 3>> pts = {
        {{0, 1, 0}},       {{3, 0.7439, 0}},  {{6, 0.5471, 0}},   {{9, 0.4091, 0}},
        {{12, 0.2983, 0}}, {{15, 0.2261, 0}}, {{18, 0.1622, 0}},  {{21, 0.1243, 0}},
        {{24, 0.09011, 0}}, {{27, 0.06838, 0}}, {{30, 0.04891, 0}}};
    frmVFitting* w = openFirstOrderFit(pts);
    ASSERT_NE(w, nullptr);
    w->optManuAuto(1)->click();
    for (const char* start : {"0,15", "0,1", "1E-6", "0,2", "0.15", "5"}) {
        SCOPED_TRACE(start);
        typeInto(w->inp(10), start);
        msgs.shown.clear();
        autoFit();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        EXPECT_EQ(w->inp(10)->text().toStdString(), shownFirstOrderMinimum(pts));
        EXPECT_FALSE(w->lblStdDev(1)->isHidden());
    }
}

// Temperature fits from the window's own start values (A and EA 100; 1 and 1
// after the change to Eyring) on data that fix both parameters: every
// model value of those starts has run to its end before the first point, and
// the window said "Die Parameter wurden nicht verändert". The fit searches
// the range of the boxes from there and shows the minimum of the objective
// computed in the test. The data: the report's 8 exact points of k = 1000
// exp(-27000/(R T)), first order, and the same times for k = 3 T
// exp(-27000/(R T)) and for 2A => P, typed to six digits; and a slower
// reaction drawn by the fit properties.
TEST_F(FittingWindowTest, TemperatureFitsFromTheWindowsOwnStartsFindTheMinimum) {
    const std::vector<std::array<double, 3>> reported = {
        {0, 1, 300},  {50, 0.369603, 300}, {100, 0.136606, 300}, {150, 0.0504901, 300},
        {0, 1, 340},  {15, 0.344055, 340}, {30, 0.118374, 340},  {45, 0.040727, 340}};
    // A slower reaction, whose minimum lies far below the start's box in A
    // (one of 160 drawn fits that the set of starts over the range misses,
    // and the box around the values from the slope of ln k over 1/T holds)
    std::vector<std::array<double, 3>> slower;
    for (const double T : {259.2, 294.3})
        for (int i = 0; i <= 6; ++i) slower.push_back({137.5 * i, 0, T});
    struct Row {
        const char* what;
        int order, law;
        double A, EA; // the constants of the course the data are typed from
        const std::vector<std::array<double, 3>>& times;
    } rows[] = {
        {"first order, Arrhenius from 100 / 100", 1, 1, 1000, 27000, reported},
        {"first order, Eyring from 1 / 1", 1, 2, 3, 27000, reported},
        {"second order, Arrhenius from 100 / 100", 2, 1, 1000, 27000, reported},
        {"second order, Eyring from 1 / 1", 2, 2, 3, 27000, reported},
        {"first order, Arrhenius from 100 / 100, a slower reaction", 1, 1, 0.7145, 11500, slower},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::array<double, 3>> pts = row.times;
        if (row.order == 2 || row.law == 2 || &row.times != &reported)
            for (auto& p : pts) {
                const long double T = p[2], e = std::exp(-row.EA / (static_cast<long double>(vel::kGasConstant) * T));
                const long double k = row.law == 1 ? row.A * e : row.A * T * e;
                const long double c = row.order == 1 ? std::exp(-k * p[0]) : 1 / (1 + 2 * k * p[0]);
                char text[32];
                std::snprintf(text, sizeof text, "%.6Lg", c);
                p[1] = num::val(text);
            }
        data(pts);
        // the model chosen in the model window opens the fit of its order
        main->modelWindow()->optTyp(vel::OptionIndexOf(row.order == 1 ? 2 : 3))->click();
        QApplication::processEvents();
        ws.kTGesetz = 1; // Arrhenius, as a fresh program has it
        trigger(row.order == 1 ? "mnuNonIsothermFitting(1)" : "mnuNonIsothermFitting(2)");
        frmVFitting* w = fitting();
        ASSERT_NE(w, nullptr);
        w->optManuAuto(1)->click();
        if (row.law == 2) w->optkTFunktion(2)->click();
        EXPECT_EQ(ws.FitPar[1], row.law == 1 ? 100 : 1);
        EXPECT_EQ(ws.FitPar[2], row.law == 1 ? 100 : 1);
        msgs.shown.clear();
        autoFit();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        const vel::FitVector shown = expectATemperatureFitAtTheMinimum(w);
        // beside the minimum the report gives (A and EA trade off: a few units of A's last digit)
        if (&row.times == &reported && row.order == 1 && row.law == 1) {
            EXPECT_NEAR(shown[1], 999.9886, 5e-4);
            EXPECT_NEAR(shown[2], 26999.97, 0.02);
        }
        // and near the constants the data were computed from
        EXPECT_NEAR(shown[1], row.A, 1e-4 * row.A);
        EXPECT_NEAR(shown[2], row.EA, 4e-5 * row.EA);
        w->cmdClose->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

TEST_F(FittingWindowTest, CommandsRefuseWhatTheDataCannotCarry) {
    data({{{0, 1, 0}}});
    ws.ModelNr = 2;
    msgs.answers = {plat::AnsYes};
    trigger("mnuctFitting");
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().text, "zuwenig experimentelle c-t-Daten!\r\nErgänzen Sie die Daten im Dateneditor.\r\n\r\n"
                                "jetzt zum Dateneditor?");
    EXPECT_TRUE(registry.IsFormLoaded("frmDatedit"));
    EXPECT_EQ(ws.AuswModus, 0) << "refused: no fitting mode without its window";
    EXPECT_EQ(fitting(), nullptr);
    main->unloadForm("frmDatedit");

    // without a point at t = 0 the data hold no c(A,0): the k fit refuses as
    // the order fit does, instead of fitting to a c(A,0) of 1 from elsewhere
    data({{{5, 0.6, 0}}, {{10, 0.36, 0}}});
    for (const char* item : {"mnuROFitting", "mnuctFitting"}) {
        SCOPED_TRACE(item);
        msgs.shown.clear();
        trigger(item);
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.last().text, "keine Anfangskonzentration c(A,0) gefunden");
        EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
        EXPECT_EQ(fitting(), nullptr);
    }
}

TEST_F(FittingWindowTest, ArrheniusAndEyringCalculator) {
    main->toolButton(23)->trigger();
    QApplication::processEvents();
    auto* calc = registry.formAs<frmArrheniusRechner>(frmArrheniusRechner::kName);
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->windowTitle(), "Arrhenius-Rechner");
    EXPECT_EQ(calc->txtInpArrh(0)->text(), "0");
    EXPECT_EQ(calc->txtInpArrh(2)->text(), "298.15");
    EXPECT_EQ(calc->lblkEinheit->text(), "((mol/L)^(1-n))/s");
    calc->txtInpArrh(0)->setText("1E10");
    calc->txtInpArrh(1)->setText("50000");
    calc->cmdCalc->click();
    EXPECT_EQ(calc->txtkResult->text(), "17.39476");
    EXPECT_EQ(calc->txtksecResult->text(), "17.39476");
    ws.ZeitEinheit = "min";
    calc->cmdCalc->click();
    EXPECT_EQ(calc->txtksecResult->text(), "0.2899126");
    calc->txtInpArrh(2)->setText("0");
    calc->cmdCalc->click();
    EXPECT_EQ(calc->txtkResult->text(), "Err");
    EXPECT_EQ(calc->txtksecResult->text(), "Err");
    // activation resets T and reloads the (never stored) Arrhenius parameters
    main->showModelWindow();
    calc->activate();
    EXPECT_EQ(calc->txtInpArrh(2)->text(), "298.15");
    EXPECT_EQ(calc->txtInpArrh(0)->text(), "0");
    EXPECT_TRUE(calc->txtkResult->text().isEmpty());

    ws.ZeitEinheit = "s";
    main->toolButton(25)->trigger();
    QApplication::processEvents();
    calc = registry.formAs<frmArrheniusRechner>(frmArrheniusRechner::kName);
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->windowTitle(), "Eyring-Rechner");
    EXPECT_EQ(calc->txtInpArrh(3)->text(), "2.083644E+10");
    calc->txtInpArrh(1)->setText("50000");
    calc->cmdCalc->click();
    EXPECT_EQ(calc->txtksecResult->text(), "10806.29");
    EXPECT_EQ(ws.hAkt, 50000);
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) main->grab().save(QString(out) + "/eyring_calculator.png");
}

TEST_F(FittingWindowTest, RateFromTheSplineThroughOneSpecies) {
    data({{{0, 1, 0}}, {{1, 0.9, 0}}, {{2, 0.8, 0}}, {{4, 0.6, 0}}, {{6, 0.4, 0}}});
    // species without any positive value cannot be chosen
    QMenu* sub = main->menu("mnuCalcTangente");
    QMetaObject::invokeMethod(sub, "aboutToShow");
    EXPECT_TRUE(main->item("mnuSubTangente(1)")->isEnabled());
    EXPECT_FALSE(main->item("mnuSubTangente(2)")->isEnabled());

    trigger("mnuSubTangente(1)");
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    auto* calc = registry.formAs<frmCalcTangente>(frmCalcTangente::kName);
    ASSERT_NE(calc, nullptr);
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(calc->lblr->text(), "r(A) = dc(A)/dt =  ");
    calc->txtX->setText("3");
    calc->cmdCalc->click();
    EXPECT_NEAR(calc->txtyResult->text().toDouble(), 0.7, 1e-6);
    EXPECT_NEAR(calc->txtyStrichResult->text().toDouble(), -0.1, 1e-6);
    calc->txtX->setText("100");
    calc->cmdCalc->click();
    EXPECT_EQ(msgs.beeps, 1);
    calc->SliderGlaettung->setValue(20);
    EXPECT_FLOAT_EQ(ws.SplineGlaettung, 0.1f);
    EXPECT_GT(chart()->Chart2D1->pointCount(frmVGraph2D::kCurveGroup, 1), 10);
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) main->grab().save(QString(out) + "/spline_calculator.png");

    // two equal times: the calculator opens after the spline test's message, without a chart
    data({{{0, 1, 0}}, {{1, 0.9, 0}}, {{1, 0.8, 0}}, {{4, 0.6, 0}}});
    trigger("mnuSubTangente(1)");
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().title, "Test auf Spline-Anwendbarkeit der exper. Daten");
    calc = registry.formAs<frmCalcTangente>(frmCalcTangente::kName);
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(chart(), nullptr);
    calc->txtX->setText("0");
    calc->cmdCalc->click();
    EXPECT_EQ(calc->txtyResult->text(), "Err") << "no spline of these data: no stale value";
    calc->cmdClose->click();
    QApplication::processEvents();
    EXPECT_FALSE(registry.IsFormLoaded(frmCalcTangente::kName));
}


// With A and P ticked, the window's objective squares each point's sum of
// the two absolute deviations: where the curve runs between c(A) and
// c(A,0) - c(P) at every point, that sum is the distance of the two
// measured values whatever k is, and S stands level over a range of k.
// Every k of that range fits as well: the fit ends at the one whose sum of
// the deviations' own squares (the RMS shown) is lowest, from every start.
// The rows: 11 points of A => P near k 0.1, A and P typed to four digits;
// the least-squares point (bisection on the slope of the squares' sum) lies
// within the floor in the first, below it in the second.
TEST_F(FittingWindowTest, AFitOfAAndPOnALevelFloorEndsAtItsLeastSquaresPointFromEveryStart) {
    struct Row {
        const char* what;
        std::vector<std::array<double, 3>> tAP; // t, c(A), c(P)
    } rows[] = {
        {"the squares' lowest point within the floor, as in the report",
         {{0, 1, 0},              {5.14, 0.5974, 0.4019}, {10.28, 0.3581, 0.6425}, {15.42, 0.2138, 0.7855},
          {20.56, 0.1279, 0.872},  {25.7, 0.07673, 0.9242}, {30.84, 0.04623, 0.9549}, {35.98, 0.02804, 0.9728},
          {41.12, 0.016, 0.983},   {46.26, 0.01038, 0.9908}, {51.4, 0.005848, 0.9939}}},
        {"the squares' lowest point below the floor: its lower end",
         {{0, 1, 0},              {5.14, 0.5974, 0.4019}, {10.28, 0.3581, 0.6425}, {15.42, 0.2138, 0.7855},
          {20.56, 0.1279, 0.8723}, {25.7, 0.07673, 0.9242}, {30.84, 0.04623, 0.9549}, {35.98, 0.02804, 0.9728},
          {41.12, 0.016, 0.983},   {46.26, 0.01038, 0.9908}, {51.4, 0.005848, 0.9942}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto& d = row.tAP;
        std::vector<std::array<double, 3>> pts;
        for (const auto& x : d) pts.push_back({x[0], x[1], 0});
        data(pts, [&d](vel::MessPunkt& p, int i) { p.c[4] = d[std::size_t(i - 1)][2]; });
        ws.ModelNr = 2;
        ws.kConst[1] = 0.15;
        trigger("mnuctFitting");
        frmVFitting* w = fitting();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->chkConcFQS(1)->isChecked());
        EXPECT_TRUE(w->chkConcFQS(4)->isChecked());
        w->optManuAuto(1)->click();

        // the window's objective, and the sum of the deviations' squares, in long double
        auto windows = [&d](long double k) {
            long double S = 0;
            for (const auto& x : d) {
                const long double e = std::exp(-k * x[0]), r = std::fabs(e - x[1]) + std::fabs(1 - e - x[2]);
                S += r * r;
            }
            return S;
        };
        auto squares = [&d](long double k) {
            long double S = 0;
            for (const auto& x : d) {
                const long double e = std::exp(-k * x[0]);
                S += (e - x[1]) * (e - x[1]) + (1 - e - x[2]) * (1 - e - x[2]);
            }
            return S;
        };
        // the floor: the lowest S of a fine scan, and the range of k where S stands there
        long double floorS = windows(0.08L), kLo = 0, kHi = 0;
        for (long double k = 0.08L; k < 0.12L; k += 1e-7L) floorS = std::min(floorS, windows(k));
        auto onFloor = [&](long double k) { return windows(k) <= floorS * (1 + 1e-12L); };
        for (long double k = 0.08L; k < 0.12L; k += 1e-7L)
            if (onFloor(k)) {
                if (kLo == 0) kLo = k;
                kHi = k;
            }
        ASSERT_GT(kHi - kLo, 1e-4L * kLo) << "S stands level over a range of k";
        // the squares' lowest point, by bisection on their slope: within the floor or below it
        auto slope = [&d](long double k) {
            long double s = 0;
            for (const auto& x : d) {
                const long double e = std::exp(-k * x[0]);
                s += 2 * ((e - x[1]) - (1 - e - x[2])) * -x[0] * e;
            }
            return s;
        };
        long double lo = 0.01L, hi = 1.0L;
        for (int i = 0; i < 200; ++i) (slope((lo + hi) / 2) < 0 ? lo : hi) = (lo + hi) / 2;
        EXPECT_EQ(onFloor((lo + hi) / 2), &row == &rows[0]);
        // of the values a box can show on the floor, the one whose squares' sum is lowest
        double best = 0;
        for (double v = testing_support::shownValue(static_cast<double>(kLo - 1e-7L)); v <= kHi + 1e-7L;
             v = testing_support::nextShownValue(v, 1))
            if (onFloor(v) && (best == 0 || squares(v) < squares(best))) best = v;
        const std::string expected = num::systemText(static_cast<float>(best), '.');
        for (const char* start : {"0,15", "0,1", "1E-6", "0,2"}) {
            SCOPED_TRACE(start);
            typeInto(w->inp(10), start);
            msgs.shown.clear();
            autoFit();
            ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
            EXPECT_EQ(w->inp(10)->text().toStdString(), expected);
            EXPECT_FALSE(w->lblStdDev(1)->isHidden());
        }
        w->cmdClose->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

} // namespace
