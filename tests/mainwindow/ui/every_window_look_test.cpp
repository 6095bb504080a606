// Every window of VELORAN as it opens in the program on a 1600 x 1000 screen,
// in the states a user brings it to: each caption and value shows whole,
// nothing covers it, and the window lies inside the main window or the screen.
// The suite runs in the C and in a German locale, so both number forms are
// looked at. With VELORAN_GRAB_DIR set the pictures are written there.
#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "evaluation/ui/frm_xy_edit.h"
#include "mainwindow/model_choice.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "shared/ui/comment_input.h"
#include "shared/ui/file_open_dialog.h"
#include "support/ui/controls_whole.h"
#include "support/ui/whole_veloran.h"
#include "teaching/ui/frm_blutalkohol.h"
#include "teaching/ui/frm_monte_carlo.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

class WindowLook : public ::testing::TestWithParam<std::string>, protected testing_support::WholeVeloran {
public:
    /** The states each window is looked at in: what a user does, then the look. */
    static const std::map<std::string, std::function<void(WindowLook&)>>& views();

protected:
    void SetUp() override { startVeloran(); }
    void TearDown() override { endVeloran(); }

    void choose(const char* item) {
        for (QMenu* m : main->findChildren<QMenu*>())  // the menus on the way open first
            if (m->actions().contains(main->item(item))) emit m->aboutToShow();
        main->item(item)->trigger();
        QApplication::processEvents();
    }
    void chooseModel(int model) {
        main->modelWindow()->optTyp(vel::OptionIndexOf(model))->click();
        QApplication::processEvents();
    }
    QWidget* form(const char* name) const { return registry.form(name); }
    /** Clicks the button of that name or caption. */
    static void press(QWidget* w, const char* button) {
        QAbstractButton* b = nullptr;
        for (QAbstractButton* c : w ? w->findChildren<QAbstractButton*>() : QList<QAbstractButton*>())
            if (c->objectName() == button || c->text() == button) b = c;
        ASSERT_NE(b, nullptr) << button;
        b->click();
        QApplication::processEvents();
    }
    /** Replaces a box's text by typing, as a user would. */
    static void type(QWidget* w, const char* box, const QString& text) {
        auto* e = w ? w->findChild<QLineEdit*>(box) : nullptr;
        ASSERT_NE(e, nullptr) << box;
        e->setFocus();
        e->selectAll();
        for (QChar c : text) {
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &k);
        }
        QApplication::processEvents();
    }
    /** Loads a project with ten first-order points that every evaluation can read. */
    void loadMeasuredData() {
        std::string d = "Versuch\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n10\r\n";
        for (int i = 0; i < 10; ++i) {
            const double t = 10.0 * i, a = std::exp(-0.05 * t), T = 300 + 2 * i, k = 1e3 * std::exp(-2000 / T);
            const double row[] = {t, a, a, 0.1 * (1 - a), 1 - a, 0.5 * (1 - a), k, T, 1 + 2 * (1 - a), 3, 0, 0, 0};
            QStringList cells;
            for (double v : row) cells << QString::number(v, 'g', 9);
            d += cells.join(",").toStdString() + "\r\n";
        }
        const std::string dataFile = dir.file("look.VE3"), project = dir.file("look.VC3");
        testing_support::writeBytes(dataFile, d);
        ws.DatFile = dataFile;
        ASSERT_TRUE(services.WriteProjectFile(project));
        vel::FileOpenResult chosen;
        chosen.cancelled = false;
        chosen.fullPath = project;
        chosen.fileName = "look.VC3";
        chosen.folder = dir.path().string();
        openDialog.answers.push_back(chosen);
        choose("mnuLoadProject");
        ASSERT_GT(ws.AnzMesspunkte, 0);
    }

    /** Looks at the window with its frame: every caption and value whole, the
     *  window inside the main window (a child) or the screen. */
    void look(QWidget* w, const std::string& name) {
        ASSERT_NE(w, nullptr) << name;
        QApplication::processEvents();
        QWidget* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
        ASSERT_TRUE(frame->isVisible()) << name;
        testing_support::expectControlsWhole(frame, name);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame))
            EXPECT_TRUE(main->mdiArea()->viewport()->rect().contains(sub->geometry()))
                << name << " lies inside the main window: " << sub->geometry().x() << "," << sub->geometry().y() << " "
                << sub->width() << "x" << sub->height();
        else if (frame != main.get())
            EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(frame->frameGeometry())) << name << " lies on the screen";
        const QPixmap pm = frame->grab();
        EXPECT_FALSE(pm.isNull());
        if (const char* d = std::getenv("VELORAN_GRAB_DIR")) pm.save(QString("%1/%2.png").arg(d, QString::fromStdString(name)));
    }
};

const std::map<std::string, std::function<void(WindowLook&)>>& WindowLook::views() {
    static const std::map<std::string, std::function<void(WindowLook&)>> v = {
        {"main_window", [](WindowLook& t) {
             WindowLook& e = t;
             e.look(&(*e.main), "main_window");
         }},
        {"model_window_enzyme_and_matrix", [](WindowLook& t) {
             WindowLook& e = t;
             e.chooseModel(10);
             e.look((*e.main).modelWindow(), "model_window_enzyme");
             e.press((*e.main).modelWindow(), "cmdShowMatrix");
             e.look(e.form("frmmatrix"), "matrix");
         }},
        {"concentration_time_chart_table_and_single_point", [](WindowLook& t) {
             WindowLook& e = t;
             e.choose("mnuctGraph");
             e.look(e.form("frmPrepareTimeDiagram"), "concentration_time");
             e.press(e.form("frmPrepareTimeDiagram"), "cmdDrawctDiagram");
             e.look(e.form("frmVGraph2D"), "chart");
             (*e.windows).sim.runModal = [&e](QWidget& table) {
                 table.show();
                 e.look(&table, "value_table");
                 table.close();
             };
             e.press(e.form("frmPrepareTimeDiagram"), "cmdListe");
             qobject_cast<frmVGraph2D*>(e.form("frmVGraph2D"))->cmdSingleCalc->click();
             e.look(e.form("frmVGraphCalc"), "single_point");
         }},
        {"rate_time", [](WindowLook& t) {
             WindowLook& e = t;
             e.choose("mnuvtGraph");
             e.look(e.form("frmPrepareTimeDiagram"), "rate_time");
         }},
        {"chart_design", [](WindowLook& t) {
             WindowLook& e = t;
             e.choose("mnuctGraph");
             e.press(e.form("frmPrepareTimeDiagram"), "cmdDrawctDiagram");
             auto* chart = qobject_cast<frmVGraph2D*>(e.form("frmVGraph2D"));
             ASSERT_NE(chart, nullptr);
             emit chart->mnuGestalten->aboutToShow();
             chart->mnuDesignMore->trigger();
             e.look(chart->objGestaltung, "chart_design_sheet");
             chart->mnuKurvenDesign->trigger();
             e.look(chart->objGestaltung, "chart_design_curves");
             chart->mnuTextDesign[1]->trigger();
             e.look(chart->objGestaltung, "chart_design_texts");
         }},
        {"batch_with_result_and_protocol", [](WindowLook& t) {
             WindowLook& e = t;
             e.choose("mnuBatchR");
             QWidget* w = e.form("frmBatch");
             e.type(w, "Inp(0)", "1");
             e.type(w, "Inp(14)", "10");
             e.press(w, "cmdCalcBatch");
             e.press(w, "cmdShowKsi");
             e.look(w, "batch");
             e.press(w, "cmdProtocol");
             e.look(e.form("frmProtokoll"), "protocol");
         }},
        {"tube", [](WindowLook& t) {
             WindowLook& e = t;
             e.choose("mnuRohrR");
             e.look(e.form("frmRohrreaktor"), "tube");
         }},
        {"stirred_tank", [](WindowLook& t) {
             WindowLook& e = t;
             e.choose("mnuKontRK");
             QWidget* w = e.form("frmRKconti");
             e.type(w, "Inp(0)", "1");
             e.type(w, "Inp(16)", "10");
             e.press(w, "cmdCalc");
             e.look(w, "stirred_tank");
         }},
        {"cascade", [](WindowLook& t) {
             WindowLook& e = t;
             e.choose("mnuKaskade");
             e.look(e.form("frmKaskade"), "cascade");
         }},
        {"residence_time_one_and_five_tanks", [](WindowLook& t) {
             WindowLook& e = t;
             e.choose("mnuVerweilzeitVerteilung");
             e.look(e.form("frmVerweilCalc"), "residence_time_1");
             e.type(e.form("frmVerweilCalc"), "txtNKask", "5");
             e.look(e.form("frmVerweilCalc"), "residence_time_5");
         }},
        {"tracer", [](WindowLook& t) {
             WindowLook& e = t;
             e.choose("mnuVerweilzeitVisual");
             e.look(e.form("frmVerweilzeit"), "tracer");
         }},
        {"monte_carlo_and_options", [](WindowLook& t) {
             WindowLook& e = t;
             e.choose("mnuSubMonteCarlo(0)");
             e.look(e.form("frmMonteCarlo"), "monte_carlo_first_order");
             qobject_cast<frmMonteCarlo*>(e.form("frmMonteCarlo"))->cmdOptions->click();
             e.look(e.form("frmVOption"), "monte_carlo_options");
         }},
        {"monte_carlo_equilibrium", [](WindowLook& t) {
             WindowLook& e = t;
             e.choose("mnuSubMonteCarlo(1)");
             e.look(e.form("frmMonteCarlo"), "monte_carlo_equilibrium");
         }},
        {"blood_alcohol", [](WindowLook& t) {
             WindowLook& e = t;
             e.choose("Blutalkohol");
             auto* b = qobject_cast<frmBlutalkohol*>(e.form("frmBlutalkohol"));
             ASSERT_NE(b, nullptr);
             b->cmdBeispiel->click();
             b->cmdDiagramm->click();
             e.look(b, "blood_alcohol");
         }},
        {"data_editor_and_evaluations", [](WindowLook& t) {
             WindowLook& e = t;
             e.choose("mnuNeudat");
             e.look(e.form("frmDatedit"), "data_editor_new");
             e.form("frmDatedit")->parentWidget()->close();
             QApplication::processEvents();
             e.loadMeasuredData();
             e.choose("mnuEditDat");
             e.look(e.form("frmDatedit"), "data_editor_with_points");
             e.form("frmDatedit")->parentWidget()->close();
             QApplication::processEvents();
             e.chooseModel(2);
             e.choose("mnuctAusw(1)");
             e.look(e.form("frmVGraph2D"), "chart_first_order_evaluation");
             e.choose("mnuSubTangente(1)");
             e.look(e.form("frmCalcTangente"), "spline_rate");
         }},
        {"fitting", [](WindowLook& t) {
             WindowLook& e = t;
             e.loadMeasuredData();
             e.chooseModel(2);
             e.choose("mnuctFitting");
             e.look(e.form("frmVFitting"), "fitting_rate_constants");
             e.choose("mnuROFitting");
             e.look(e.form("frmVFitting"), "fitting_order");
             e.choose("mnuKontRK");
             e.look(e.form("frmRKconti"), "stirred_tank_after_order_fit");
             e.chooseModel(2);
             e.choose("mnuNonIsothermFitting(1)");
             e.look(e.form("frmVFitting"), "fitting_arrhenius");
             e.press(e.form("frmVFitting"), "Eyring");
             e.look(e.form("frmVFitting"), "fitting_eyring");
         }},
        {"rate_calculators", [](WindowLook& t) {
             WindowLook& e = t;
             (*e.main).toolButton(23)->trigger();
             e.look(e.form("frmArrheniusRechner"), "arrhenius_calculator");
             (*e.main).toolButton(25)->trigger();
             e.look(e.form("frmArrheniusRechner"), "eyring_calculator");
         }},
        {"xy_editor", [](WindowLook& t) {
             WindowLook& e = t;
             e.choose("mnuEditXY");
             auto* x = qobject_cast<frmXYEdit*>(e.form("frmXYEdit"));
             ASSERT_NE(x, nullptr);
             QGuiApplication::clipboard()->setText("1\t10\r\n2\t20\r\n3\t30\r\n");
             x->cmdClipEinfuegen->click();
             e.look(x, "xy_editor");
         }},
        {"file_open_and_comment_dialogs", [](WindowLook& t) {
             WindowLook& e = t;
             vel::FileOpenDialogWindow open(e.ws, e.msgs, &(*e.main));
             open.show();
             e.look(&open, "file_open_dialog");
             vel::CommentInputDialog comment(e.ws, &(*e.main));
             comment.show();
             e.look(&comment, "comment_dialog");
         }},
    };
    return v;
}

std::vector<std::string> viewNames() {
    std::vector<std::string> n;
    for (const auto& [name, f] : WindowLook::views()) n.push_back(name);
    return n;
}

} // namespace

TEST_P(WindowLook, ShowsEveryCaptionAndValueWhole) { views().at(GetParam())(*this); }

INSTANTIATE_TEST_SUITE_P(Veloran, WindowLook, ::testing::ValuesIn(viewNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });
