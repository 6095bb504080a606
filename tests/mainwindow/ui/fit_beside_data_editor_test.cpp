// A fit beside the measured-data editor, in the program with all its windows:
// editing the points the fit was computed from takes its ± away at once and
// draws the curves of the parameters its boxes show over the new points, as
// the fit opened anew on them would; the fit keeps its mode and its law.
#include "chart/ui/frm_vgraph2d.h"
#include "evaluation/ui/exp_data_grid.h"
#include "evaluation/ui/frm_datedit.h"
#include "evaluation/ui/frm_vfitting.h"
#include "mainwindow/model_choice.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "platform/numtext.h"
#include "support/property.h"
#include "support/ui/auto_fit.h"
#include "support/ui/menu_choice.h"
#include "support/ui/whole_veloran.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointF>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Points = std::vector<std::array<double, 3>>; // t, c(A), T

/** A data file (unit s) of these points, every other column 0. */
std::string dataFileOf(const Points& pts) {
    std::string s = "Versuch\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n" +
                    std::to_string(pts.size()) + "\r\n";
    for (const auto& p : pts)
        s += QString("%1,%2,0,0,0,0,0,%3,0,0,0,0,0\r\n").arg(p[0], 0, 'g', 17).arg(p[1], 0, 'g', 17).arg(p[2]).toStdString();
    return s;
}

/** The same points as a table copied to the clipboard: t, c(A) .. c(Q), k and T. */
QString clipboardOf(const Points& pts) {
    QString s;
    for (const auto& p : pts) s += QString("%1\t%2\t0\t0\t0\t0\t0\t%3\r\n").arg(p[0], 0, 'g', 17).arg(p[1], 0, 'g', 17).arg(p[2]);
    return s;
}

/** What the fitting window and its chart show of the points and the curve. */
struct FitView {
    QString c0A, rms;
    std::vector<QPointF> points, curve;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    bool operator==(const FitView&) const = default;
};

std::ostream& operator<<(std::ostream& o, const FitView& v) {
    o << "c(A,0) " << v.c0A.toStdString() << ", RMS " << v.rms.toStdString() << ", x " << v.xMin << ".." << v.xMax << ", y "
      << v.yMin << ".." << v.yMax << ", points";
    for (const QPointF& p : v.points) o << " (" << p.x() << "; " << p.y() << ")";
    o << ", curve of " << v.curve.size();
    if (!v.curve.empty()) o << " from (" << v.curve.front().x() << "; " << v.curve.front().y() << ") to x " << v.curve.back().x();
    return o;
}


/** The number a box shows, whichever separator it shows it with. */
double boxValue(const QLineEdit* box) { return num::val(box->text().replace(',', '.').toStdString()); }

/** Expects the RMS a window shows to be `expected` to the digits it shows
 *  (4 decimals, or 5 significant digits below 0.1). */
void expectShownRms(std::optional<float> shown, double expected) {
    ASSERT_TRUE(shown) << "no RMS shown; expected " << expected;
    const double unit = expected < 0.1 ? std::pow(10.0, std::floor(std::log10(expected)) - 4) : 1e-4;
    EXPECT_NEAR(*shown, expected, 0.51 * unit + 1e-7 * expected);
}

/** VELORAN with all its windows, and what a test of a fit beside the data editor reads. */
class FitBesideEditor : protected testing_support::WholeVeloran {
protected:
    void choose(const char* item) { testing_support::chooseMenuItem(*main, item); }
    frmVFitting* fitting() const { return registry.formAs<frmVFitting>(frmVFitting::kName); }
    frmDatedit* editor() const { return registry.formAs<frmDatedit>(frmDatedit::kName); }
    QString subtitle() const {
        auto* c = registry.formAs<frmVGraph2D>(frmVGraph2D::kName);
        return c && c->Chart2D1->subtitle().shown ? c->Chart2D1->subtitle().text : QString();
    }
    void autoFit() { ASSERT_TRUE(testing_support::runAutoFit(*fitting())); }
    frmVGraph2D* chart() const { return registry.formAs<frmVGraph2D>(frmVGraph2D::kName); }
    QWidget* activeWindow() const {
        QMdiSubWindow* sub = main->findChild<QMdiArea*>()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    /** The RMS the fit shows, as the Single it stands for; none while it shows none. */
    std::optional<float> shownRms() const {
        const QString t = fitting()->lblFQS->text().trimmed();
        if (t.isEmpty()) return std::nullopt;
        return static_cast<float>(num::val(QString(t).replace(',', '.').remove(' ').toStdString()));
    }
    /** The RMS of first-order curves c(A) =
     *  exp(-k(T) t), k(T) = A exp(-EA/(R T)), over the active points. */
    double temperatureRms(double a, double ea) const {
        double S = 0;
        int n = 0;
        for (int i = 1; i <= ws.AnzMesspunkte; ++i) {
            const vel::MessPunkt& p = ws.ExpData[i];
            if (p.exclude != 0) continue;
            S += std::pow(std::exp(-a * std::exp(-ea / (8.3145 * p.T)) * p.t) - p.c[1], 2);
            ++n;
        }
        return std::sqrt(S / n);
    }
    /** The c(A,0) box, the RMS, the chart's points of A, its axes and the first curve. */
    FitView view() const {
        FitView v;
        v.c0A = fitting()->inp(0)->text();
        v.rms = fitting()->lblFQS->text();
        if (frmVGraph2D* c = chart()) {
            plat::Chart2D& ch = *c->Chart2D1;
            for (int i = 1; i <= ch.pointCount(frmVGraph2D::kPointGroup, 1); ++i)
                v.points.emplace_back(ch.x(frmVGraph2D::kPointGroup, 1, i), ch.y(frmVGraph2D::kPointGroup, 1, i));
            for (int i = 1; i <= ch.pointCount(frmVGraph2D::kCurveGroup, 1); ++i)
                v.curve.emplace_back(ch.x(frmVGraph2D::kCurveGroup, 1, i), ch.y(frmVGraph2D::kCurveGroup, 1, i));
            v.xMin = ch.axisMin(plat::ChartAxis::X);
            v.xMax = ch.axisMax(plat::ChartAxis::X);
            v.yMin = ch.axisMin(plat::ChartAxis::Y);
            v.yMax = ch.axisMax(plat::ChartAxis::Y);
        }
        return v;
    }
    static void activate(QWidget* w) {
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        sub->mdiArea()->setActiveSubWindow(sub);
        QApplication::processEvents();
    }
    /** c(A) of point `row` typed into the editor's grid and taken with Enter. */
    void editConcentration(int row, const QString& text) {
        ExpDataGrid* g = editor()->grid();
        const QModelIndex c = editor()->model()->index(row, 3);
        g->setCurrentIndex(c);
        g->edit(c);
        auto* box = qobject_cast<QLineEdit*>(g->cellEditor());
        ASSERT_NE(box, nullptr);
        box->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(box, &enter);
        QApplication::processEvents();
    }
};

class FitBesideDataEditorTest : public ::testing::Test, protected FitBesideEditor {
protected:
    void SetUp() override { startVeloran(); }
    void TearDown() override { endVeloran(); }
};

} // namespace

TEST_F(FitBesideDataEditorTest, EditedPointsTakeTheFitsResultsAwayAndLeaveItsMode) {
    loadProject(temperatureData());
    msgs.shown.clear(); // the project's status
    main->modelWindow()->optTyp(vel::OptionIndexOf(2))->click();
    choose("mnuNonIsothermFitting(1)");
    frmVFitting* w = fitting();
    ASSERT_NE(w, nullptr);
    autoFit();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    ASSERT_FALSE(w->lblStdDev(1)->isHidden());
    ASSERT_FALSE(w->lblFQS->text().isEmpty());
    const QString a = w->inp(10)->text(), ea = w->inp(11)->text();

    // the editor opens beside the fit: nothing has changed yet
    choose("mnuEditDat");
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(ws.AuswModus, 6) << "the fit beside the editor keeps its mode";
    EXPECT_FALSE(w->lblStdDev(1)->isHidden());
    EXPECT_FALSE(w->lblFQS->text().isEmpty());

    // a point edited: the fit's ± go while the editor is still active, and the
    // curves of the parameters shown are drawn over the new points with their RMS
    editConcentration(3, "0,5");
    EXPECT_EQ(ws.ExpData[4].c[1], 0.5);
    EXPECT_TRUE(w->lblStdDev(1)->isHidden());
    EXPECT_TRUE(w->lblPlusMinus(1)->isHidden());
    expectShownRms(shownRms(), temperatureRms(num::val(a.toStdString()), num::val(ea.toStdString())));
    EXPECT_TRUE(subtitle().contains("Arrhenius-A = " + a + ", EA = " + ea)) << subtitle().toStdString();
    EXPECT_EQ(activeWindow(), editor()) << "the editor keeps the input";
    editor()->button("cmdApply")->click();

    // back in the fit: still Arrhenius with the parameters of its boxes
    activate(w);
    EXPECT_EQ(ws.AuswModus, 6);
    EXPECT_EQ(w->frak(1)->title(), "Arrhenius-Präexponentialfaktor A");
    EXPECT_EQ(w->inp(10)->text(), a);
    EXPECT_EQ(w->inp(11)->text(), ea);
    EXPECT_FLOAT_EQ(float(ws.ArrhA), float(w->inp(10)->text().toDouble()));
    EXPECT_FLOAT_EQ(float(ws.EA), float(w->inp(11)->text().toDouble()));
    EXPECT_TRUE(w->lblStdDev(1)->isHidden());
    // drawn again: one curve per temperature and the line of the parameters shown
    w->optManuAuto(0)->click();
    w->cmdDrawNewCurve->click();
    EXPECT_EQ(ws.AnzKurven, 3);
    expectShownRms(shownRms(), temperatureRms(num::val(a.toStdString()), num::val(ea.toStdString())));
    EXPECT_TRUE(subtitle().contains("Arrhenius-A = " + a + ", EA = " + ea)) << subtitle().toStdString();
}


// Points changed while the fit is open (typed or pasted in the editor, a file
// loaded there, a project loaded) reach the fit at once, as if it had been
// opened anew on them: c(A,0) of the new point at t = 0, the chart's points
// and axes, the curve from c(A,0) over the whole new time and its RMS. The
// editor keeps the input meanwhile. Two first-order points at c(A,0) = 0,5
// become four at c(A,0) = 1, two of them beyond the old time axis.
TEST_F(FitBesideDataEditorTest, TheOpenFitTakesChangedPointsAsIfOpenedAnew) {
    const double k = 0.05;
    const Points before = {{0, 0.5, 0}, {10, 0.5 * std::exp(-10 * k), 0}};
    Points after;
    for (int t = 0; t <= 30; t += 10) after.push_back({double(t), std::exp(-k * t), 0});
    const std::string afterFile = dir.file("after.VE3");
    testing_support::writeBytes(afterFile, dataFileOf(after));
    const std::function<void()> changes[] = {
        [&] { // typed into the grid and the input boxes
            choose("mnuEditDat");
            for (int row : {0, 1}) editConcentration(row, QString::number(after[row][1], 'g', 17));
            editor()->optInputMode(0)->click();
            for (int row : {2, 3}) {
                editor()->y(0)->setText(QString::number(after[row][0]));
                editor()->y(1)->setText(QString::number(after[row][1], 'g', 17));
                editor()->button("OKinput")->click();
            }
        },
        [&] { // pasted over the points
            choose("mnuEditDat");
            editor()->grid()->setCurrentIndex(editor()->model()->index(0, 2));
            QGuiApplication::clipboard()->setText(clipboardOf(after));
            editor()->button("cmdClipEinfuegen")->click();
        },
        [&] { // a file loaded in the editor
            choose("mnuEditDat");
            openDialog.answers.push_back({.cancelled = false, .fullPath = afterFile, .fileName = "after.VE3", .folder = dir.path().string()});
            editor()->button("cmdLoadFile")->click();
        },
        [&] { loadProject(dataFileOf(after)); }, // a project loaded from the main menu
    };
    const char* const what[] = {"typed", "pasted", "loaded in the editor", "project loaded"};
    for (std::size_t c = 0; c < std::size(changes); ++c) {
        SCOPED_TRACE(what[c]);
        ws.ExpGeaendert = 0; // the last case's points go without a question
        main->unloadForm(frmDatedit::kName);
        loadProject(dataFileOf(before));
        main->modelWindow()->optTyp(vel::OptionIndexOf(2))->click();
        choose("mnuctFitting");
        frmVFitting* w = fitting();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(boxValue(w->inp(0)), 0.5);
        ASSERT_EQ(view().points.size(), 2u);
        msgs.shown.clear();

        changes[c]();
        QApplication::processEvents();
        ASSERT_EQ(ws.AnzMesspunkte, 4);
        ASSERT_EQ(fitting(), w) << "the fit stays open";
        if (c < 3) {
            EXPECT_EQ(activeWindow(), editor()) << "the editor keeps the input";
        }
        const FitView now = view();
        EXPECT_EQ(boxValue(w->inp(0)), 1.0) << now;
        EXPECT_EQ(ws.c0[1], 1.0);
        ASSERT_EQ(now.points.size(), after.size()) << now;
        // the chart holds its points as Single
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(now.points[i], QPointF(after[i][0], static_cast<float>(after[i][1]))) << now;
        EXPECT_LE(now.xMin, 0) << now;
        EXPECT_GE(now.xMax, 30) << now;
        EXPECT_GE(now.yMax, 1) << now;
        ASSERT_FALSE(now.curve.empty()) << now;
        EXPECT_EQ(now.curve.front(), QPointF(0, 1)) << now;
        EXPECT_GE(now.curve.back().x(), 30) << now;
        // the RMS of the curve drawn over the new points, as computed here
        double S = 0;
        for (const auto& p : after) S += std::pow(std::exp(-ws.kConst[1] * p[0]) - p[1], 2);
        expectShownRms(shownRms(), std::sqrt(S / 4));
        EXPECT_TRUE(msgs.shown.empty() || c == 3) << msgs.last().text; // a project load reports its status

        // as the fitting window opened anew on these points shows them
        w->cmdClose->click();
        QApplication::processEvents();
        choose("mnuctFitting");
        ASSERT_NE(fitting(), nullptr);
        EXPECT_EQ(view(), now);
    }
}

// Every fitting mode takes pasted points up as its opening would: the k fit,
// the order fit and the two temperature fits, c(A,0) going from 0,5 to 1.
TEST_F(FitBesideDataEditorTest, EveryFitModeTakesChangedPointsAsIfOpenedAnew) {
    auto firstOrder = [](double c0, std::initializer_list<double> temperatures) {
        Points pts;
        for (double T : temperatures)
            for (int i = 0; i <= 4; ++i) {
                const double k = T > 0 ? 1e6 * std::exp(-30000 / (8.3145 * T)) : 0.05, t = T > 0 ? i / 4.0 : 10.0 * i;
                pts.push_back({t, c0 * std::exp(-k * t), T});
            }
        return pts;
    };
    struct Case {
        const char* menu;
        int model; // chosen before the menu, which offers the temperature fit of its order
        Points before, after;
    } cases[] = {
        {"mnuctFitting", 2, firstOrder(0.5, {0}), firstOrder(1, {0})},
        {"mnuROFitting", 2, firstOrder(0.5, {0}), firstOrder(1, {0})},
        {"mnuNonIsothermFitting(1)", 2, firstOrder(0.5, {300, 330, 360}), firstOrder(1, {300, 330, 360})},
        {"mnuNonIsothermFitting(2)", 3, firstOrder(0.5, {300, 330, 360}), firstOrder(1, {300, 330, 360})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        ws.ExpGeaendert = 0;
        main->unloadForm(frmDatedit::kName);
        main->unloadForm(frmVFitting::kName);
        loadProject(dataFileOf(c.before));
        main->modelWindow()->optTyp(vel::OptionIndexOf(c.model))->click();
        msgs.shown.clear();
        choose(c.menu);
        frmVFitting* w = fitting();
        ASSERT_NE(w, nullptr) << (msgs.shown.empty() ? "" : msgs.last().text);
        ASSERT_EQ(boxValue(w->inp(0)), 0.5);
        msgs.shown.clear();

        choose("mnuEditDat");
        editor()->grid()->setCurrentIndex(editor()->model()->index(0, 2));
        QGuiApplication::clipboard()->setText(clipboardOf(c.after));
        editor()->button("cmdClipEinfuegen")->click();
        QApplication::processEvents();
        ASSERT_EQ(fitting(), w);
        EXPECT_TRUE(msgs.shown.empty()) << msgs.last().text;
        EXPECT_EQ(activeWindow(), editor());
        const FitView now = view();
        EXPECT_EQ(boxValue(w->inp(0)), 1.0) << now;
        EXPECT_EQ(now.points.size(), c.after.size()) << now;
        ASSERT_FALSE(now.curve.empty()) << now;
        EXPECT_EQ(now.curve.front(), QPointF(0, 1)) << now;

        w->cmdClose->click();
        QApplication::processEvents();
        choose(c.menu);
        ASSERT_NE(fitting(), nullptr);
        EXPECT_EQ(view(), now);
    }
}

// The way a user met it: a fit of other data open, new c-t-T data put into
// the empty editor (c(A) = 1 at t = 0), the temperature fit chosen: its
// c(A,0) is that of the new data, every curve starts there, and the fit's
// curves pass through the points.
TEST_F(FitBesideDataEditorTest, ATemperatureFitChosenAfterNewDataStartsFromTheirCA0) {
    loadProject(dataFileOf({{0, 0.5, 0}, {10, 0.3, 0}, {20, 0.2, 0}}));
    main->modelWindow()->optTyp(vel::OptionIndexOf(2))->click();
    choose("mnuctFitting");
    ASSERT_NE(fitting(), nullptr);
    ASSERT_EQ(boxValue(fitting()->inp(0)), 0.5);

    msgs.shown.clear();
    msgs.answers = {plat::AnsYes}; // the old data go
    choose("mnuNeudat");
    ASSERT_NE(editor(), nullptr);
    QApplication::processEvents();
    ASSERT_EQ(msgs.shown.size(), 1u) << msgs.last().text;
    EXPECT_EQ(msgs.last().title, "Warnung");
    EXPECT_EQ(boxValue(fitting()->inp(0)), 0.0) << "no points, no c(A,0)";
    EXPECT_EQ(chart(), nullptr) << "no chart of the old points";
    Points pts;
    for (double T : {300.0, 330.0, 360.0})
        for (int i = 0; i <= 6; ++i) pts.push_back({i / 6.0, std::exp(-1e6 * std::exp(-30000 / (8.3145 * T)) * i / 6.0), T});
    QGuiApplication::clipboard()->setText(clipboardOf(pts));
    editor()->button("cmdClipEinfuegen")->click();
    QApplication::processEvents();
    ASSERT_NE(chart(), nullptr) << "the new points open it again";
    EXPECT_EQ(chart()->Chart2D1->pointCount(frmVGraph2D::kPointGroup, 1), int(pts.size()));
    EXPECT_EQ(activeWindow(), editor());
    editor()->button("cmdApply")->click();
    msgs.shown.clear();

    choose("mnuNonIsothermFitting(1)");
    frmVFitting* w = fitting();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(boxValue(w->inp(0)), 1.0) << w->inp(0)->text().toStdString();
    auto curvesStartAtOne = [this](const char* when) {
        plat::Chart2D& ch = *chart()->Chart2D1;
        int curves = 0;
        for (int s = 1; s <= frmVGraph2D::kCurves; ++s) {
            if (ch.pointCount(frmVGraph2D::kCurveGroup, s) == 0 || ch.x(frmVGraph2D::kCurveGroup, s, 1) != 0) continue;
            if (ch.y(frmVGraph2D::kCurveGroup, s, 1) == 0) continue; // c(P)
            ++curves;
            EXPECT_EQ(ch.y(frmVGraph2D::kCurveGroup, s, 1), 1.0) << when << ": curve " << s;
        }
        EXPECT_EQ(curves, 3) << when << ": one c(A) curve per temperature";
    };
    curvesStartAtOne("from the start values");
    autoFit();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    curvesStartAtOne("fitted");
    EXPECT_NEAR(num::val(w->inp(11)->text().toStdString()), 30000, 1);
    ASSERT_TRUE(shownRms());
    EXPECT_LT(*shownRms(), 1e-5f) << "the curves pass through the points";
}

namespace {

/** One case of the property below: VELORAN started for it and ended after it. */
class FitBesideEditorRun : protected FitBesideEditor {
public:
    FitBesideEditorRun() { startVeloran(); }
    ~FitBesideEditorRun() { endVeloran(); }

    /** The first-order fit open on two points, `after` pasted into the editor
     *  or loaded with a project: the fit shows them as its opening does. */
    void takesUp(const Points& after, bool project) {
        loadProject(dataFileOf({{0, 0.5, 0}, {10, 0.3, 0}}));
        main->modelWindow()->optTyp(vel::OptionIndexOf(2))->click();
        choose("mnuctFitting");
        frmVFitting* w = fitting();
        RC_ASSERT(w != nullptr);
        msgs.shown.clear();
        if (project) {
            loadProject(dataFileOf(after));
            RC_ASSERT(msgs.shown.size() == 1u); // the project's status
            msgs.shown.clear();
        } else {
            choose("mnuEditDat");
            editor()->grid()->setCurrentIndex(editor()->model()->index(0, 2));
            QGuiApplication::clipboard()->setText(clipboardOf(after));
            editor()->button("cmdClipEinfuegen")->click();
        }
        QApplication::processEvents();
        RC_ASSERT(msgs.shown.empty());
        RC_ASSERT(fitting() == w);
        RC_ASSERT(ws.AnzMesspunkte == static_cast<int>(after.size()));

        // c(A,0) is that of the point at t = 0, as the data hold it (Single)
        const float c0 = static_cast<float>(after.front()[1]);
        RC_ASSERT(ws.c0[1] == static_cast<double>(c0));
        RC_ASSERT(std::fabs(boxValue(w->inp(0)) - c0) <= 1e-6 * c0);
        if (c0 < 1e-8f) {
            // no c(A,0) for a fit: no chart, and the fit's opening refuses these points
            RC_ASSERT(chart() == nullptr);
            w->cmdClose->click();
            QApplication::processEvents();
            choose("mnuctFitting");
            RC_ASSERT(fitting() == nullptr);
            RC_ASSERT(msgs.shown.size() == 1u);
            RC_ASSERT(msgs.last().text == std::string("keine Anfangskonzentration c(A,0) gefunden"));
            return;
        }
        const FitView now = view();
        RC_ASSERT(now.points.size() == after.size());
        float tMax = 0, cMax = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            RC_ASSERT(now.points[i] == QPointF(static_cast<float>(after[i][0]), static_cast<float>(after[i][1])));
            tMax = std::max(tMax, static_cast<float>(after[i][0]));
            cMax = std::max(cMax, static_cast<float>(after[i][1]));
        }
        // the axes hold every point, the curve starts at c(A,0) and runs over them
        RC_ASSERT(now.xMin <= 0.0);
        RC_ASSERT(now.xMax >= tMax);
        RC_ASSERT(now.yMax >= cMax);
        RC_ASSERT(!now.curve.empty());
        RC_ASSERT(now.curve.front().x() == 0.0);
        RC_ASSERT(std::fabs(now.curve.front().y() - c0) <= 1e-6 * c0);
        RC_ASSERT(now.curve.back().x() >= tMax);
        // the RMS of the curve drawn, c(A) = c(A,0) exp(-k1 t), over the points
        long double S = 0;
        for (const auto& p : after) S += std::pow(c0 * std::exp(-static_cast<long double>(ws.kConst[1]) * p[0]) - p[1], 2);
        const double rms = static_cast<double>(std::sqrt(S / after.size()));
        const std::optional<float> shown = shownRms();
        RC_ASSERT(shown.has_value());
        const double unit = rms < 0.1 ? std::pow(10.0, std::floor(std::log10(rms)) - 4) : 1e-4;
        RC_ASSERT(std::fabs(*shown - rms) <= 0.51 * unit + 1e-6 * rms);

        // and all of it as the fitting window opened anew on these points shows it
        w->cmdClose->click();
        QApplication::processEvents();
        choose("mnuctFitting");
        RC_ASSERT(fitting() != nullptr);
        RC_ASSERT(view() == now);
    }
};

} // namespace

// Any points the editor takes (times up to 1E5, concentrations from 1E-9 to
// 1000, two to eleven of them), pasted or loaded with a project, reach the
// open fit as its opening would show them, every shown value checked here;
// a c(A,0) below 1E-8, which the fit's opening refuses, leaves no chart.
VELORAN_PROP(FitBesideDataEditorProperty, TheOpenFitTakesAnyPointsAsIfOpenedAnew, 6, [] {
    const int n = *testing_support::anyOf(2, 12);
    const double c0 = *testing_support::logUniform(1e-12, 1e36);
    const double tMax = *testing_support::logUniform(1e-12, 1e36);
    const bool project = *rc::gen::arbitrary<bool>();
    std::vector<double> at;
    for (int i = 1; i < n; ++i) at.push_back(tMax * *testing_support::uniform(1e-3, 1));
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    Points after{{0, c0, 0}};
    for (double t : at) after.push_back({t, c0 * *testing_support::logUniform(1e-3, 1.5), 0});
    FitBesideEditorRun run;
    run.takesUp(after, project);
});
