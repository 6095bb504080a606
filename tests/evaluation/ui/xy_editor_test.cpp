// The x-y editor on the real main window and chart, driven through its
// controls: typing, files, paste, conversions, closing and the hand-over.
#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "evaluation/ui/exp_data_grid.h"
#include "evaluation/ui/frm_xy_edit.h"
#include "mainwindow/ui/mdi_vel.h"
#include "reactors/ui/sim_windows.h"
#include "support/gated_threads.h"
#include "support/refused_threads.h"
#include "support/temp_dir.h"
#include "support/ui/beside_the_loop.h"
#include "support/ui/loop_until.h"
#include "support/ui/one_separator.h"
#include "support/ui/paint_counter.h"
#include "support/ui/takes_input.h"
#include "support/ui/real_app.h"
#include "support/ui/system_decimal.h"
#include "support/ui/tab_order.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

void typeKeys(QWidget* w, const QString& keys) {
    for (QChar c : keys) {
        const bool enter = c == '\r';
        QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Return : 0, Qt::NoModifier, enter ? QString("\r") : QString(c));
        QApplication::sendEvent(w, &press);
    }
}

class XYEditorTest : public ::testing::Test, protected testing_support::RealApp {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        sim.printText = [this](const QString& t, const QString&, int) { printed = t; };
        main = std::make_unique<MDIVEL>(ctx);
        main->resize(1600, 1000);
        main->show();
        InstallSimulationWindows(*main, sim);
        InstallXYEditor(*main, sim);
        main->startUp(dir.path().toStdString(), {});
    }
    void TearDown() override { main.reset(); }

    frmXYEdit* open() {
        main->item("mnuEditXY")->trigger();
        QApplication::processEvents();
        return editor();
    }
    frmXYEdit* editor() const { return registry.formAs<frmXYEdit>(frmXYEdit::kName); }
    frmVGraph2D* chart() const { return registry.formAs<frmVGraph2D>(frmVGraph2D::kName); }
    void type(frmXYEdit* w, const QString& x, const QString& y) {
        w->y[0]->selectAll();
        w->y[0]->del();
        typeKeys(w->y[0], x + "\r");
        w->y[1]->selectAll();
        w->y[1]->del();
        typeKeys(w->y[1], y + "\r");
    }
    /** A left click on a grid cell, as the mouse gives it. */
    static void clickCell(frmXYEdit* w, int row, int column) {
        const QModelIndex i = w->Grid->model()->index(row, column);
        w->Grid->scrollTo(i);
        const QPoint at = w->Grid->visualRect(i).center();
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, at, w->Grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w->Grid->viewport(), &e);
        }
    }
    static QString cell(frmXYEdit* w, int row, int column) {
        return w->Grid->model()->index(row, column).data().toString().trimmed();
    }
    /** Saves a picture of the window with its frame when VELORAN_GRAB_DIR names a folder. */
    static void grabWindowTo(QWidget* w, const char* name) {
        QWidget* f = w->parentWidget() ? w->parentWidget() : w;
        const QPixmap pm = f->grab();
        EXPECT_FALSE(pm.isNull());
        if (const char* d = std::getenv("VELORAN_GRAB_DIR")) pm.save(QString("%1/%2.png").arg(d, name));
    }
    void closeEditor() {
        editor()->cmdEsc->click();
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    SimContext sim{ctx, chartCtx, dialogs};
    std::unique_ptr<MDIVEL> main;
    QString printed;
};

TEST_F(XYEditorTest, TypedPointsAreSavedAndReadBack) {
    frmXYEdit* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(cell(w, 0, 2), "leere Liste");
    EXPECT_EQ(w->R1->title(), "Zufügen von Zeile 1");
    EXPECT_FALSE(w->cmdSave->isEnabled());
    type(w, "1.5", "2");
    EXPECT_EQ(w->R1->title(), "Zufügen von Zeile 2");
    type(w, "-0,25", "0.001");  // a typed comma is a point
    ASSERT_EQ(w->points().size(), 2u);
    EXPECT_FLOAT_EQ(w->points()[1].x, -0.25f);
    EXPECT_TRUE(w->changed());
    EXPECT_TRUE(w->cmdSave->isEnabled());

    const std::string path = dir.filePath("p.XY").toStdString();
    dialogs.answers.push_back(plat::FileChoice{path, "p.XY"});
    w->txtComment->setText("Kommentar");
    w->cmdSave->click();
    EXPECT_FALSE(w->changed());
    EXPECT_EQ(testing_support::readBytes(path), "Kommentar\r\n.1500000E+01;.2000000E+01\r\n-.2500000E+00;.1000000E-02\r\n");

    closeEditor();
    w = open();
    dialogs.answers.push_back(plat::FileChoice{path, "p.XY"});
    w->cmdLoad->click();
    ASSERT_EQ(w->points().size(), 2u);
    EXPECT_FLOAT_EQ(w->points()[1].y, 0.001f);
    EXPECT_EQ(w->txtComment->text(), "Kommentar");
    EXPECT_EQ(w->windowTitle(), QString("geladen: %1 (2 Datenzeilen)").arg(dir.filePath("p.XY")));
    EXPECT_TRUE(w->optInputMode[1]->isChecked());
}

TEST_F(XYEditorTest, TheRowJustTakenStaysTheCurrentRow) {
    frmXYEdit* w = open();
    QApplication::clipboard()->setText("1\t10\r\n2\t20\r\n3\t30\r\n4\t40\r\n");
    w->cmdClipEinfuegen->click();
    ASSERT_EQ(w->points().size(), 4u);
    clickCell(w, 2, 2);
    EXPECT_EQ(w->R1->title(), "Editieren Zeile 3");
    EXPECT_EQ(w->y[1]->text().trimmed(), "30");

    // "+" in the x box overwrites point 3 and the editor stays on it.
    w->y[0]->selectAll();
    typeKeys(w->y[0], "9+");
    EXPECT_EQ(w->points()[2].x, 9.0f);
    EXPECT_EQ(w->R1->title(), "Editieren Zeile 3");
    EXPECT_EQ(w->y[0]->text().trimmed(), "9");
    EXPECT_EQ(w->Grid->currentIndex().row(), 2);
    EXPECT_EQ(cell(w, 2, 2), "9");

    w->y[1]->selectAll();
    typeKeys(w->y[1], "33");
    w->OKinput->click();
    EXPECT_EQ(w->points()[2].x, 9.0f);
    EXPECT_EQ(w->points()[2].y, 33.0f);
    EXPECT_EQ(w->points()[0].x, 1.0f);
    EXPECT_EQ(w->points()[0].y, 10.0f);
    EXPECT_EQ(cell(w, 2, 3), "33");
    EXPECT_EQ(w->lblZeile->text().trimmed(), "Zeile 3");
}

TEST_F(XYEditorTest, AnAddedPointBecomesTheCurrentRow) {
    frmXYEdit* w = open();
    type(w, "1", "10");
    type(w, "2", "20");
    type(w, "3", "30");
    EXPECT_EQ(w->Grid->currentIndex().row(), 2);
    EXPECT_EQ(w->R1->title(), "Zufügen von Zeile 4");
    w->cmdAus->click();
    EXPECT_TRUE(vel::xy::isInactive(w->points()[2]));
    EXPECT_FALSE(vel::xy::isInactive(w->points()[0]));
    EXPECT_EQ(w->Grid->model()->index(2, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(w->Grid->model()->index(0, 1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    w->Grid->clearSelection();
    msgs.answers.push_back(plat::AnsNo);
    w->cmdErase->click();
    EXPECT_EQ(msgs.last().text, "Zeile 3 wirklich entfernen?");
    EXPECT_EQ(w->points().size(), 3u);
}

TEST_F(XYEditorTest, TheEmptyListsRowTakesNoTyping) {
    frmXYEdit* w = open();
    for (int column = 0; column < 4; ++column) {
        clickCell(w, 0, column);
        bool opened = false;
        for (Qt::Key k : {Qt::Key_F2, Qt::Key_5, Qt::Key_Return}) {
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_5 ? "5" : k == Qt::Key_Return ? "\r" : "");
            QWidget* target = w->Grid;
            for (QLineEdit* e : w->Grid->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible()) target = e;
            opened = opened || target != w->Grid;
            QApplication::sendEvent(target, &press);
        }
        EXPECT_FALSE(opened) << column;
        EXPECT_EQ(cell(w, 0, column), column == 2 ? "leere Liste" : "") << column;
        EXPECT_EQ(w->Grid->model()->index(0, column).data(Qt::CheckStateRole), QVariant()) << column;
    }
    EXPECT_TRUE(w->points().empty());
    EXPECT_FALSE(w->changed());
}

TEST_F(XYEditorTest, CellsTakeATypedValueOnEnterAndTheGridKeysWork) {
    frmXYEdit* w = open();
    QApplication::clipboard()->setText("1\t10\r\n2\t20\r\n");
    w->cmdClipEinfuegen->click();
    clickCell(w, 1, 3);
    auto typeInCell = [w](const QString& keys) {
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(w->Grid, &f2);
        QWidget* e = w->Grid->cellEditor();
        ASSERT_NE(e, nullptr);
        qobject_cast<QLineEdit*>(e)->clear();
        typeKeys(e, keys);
    };
    typeInCell("2.5\r");  // typed with a point, shown and read with the system's separator
    EXPECT_EQ(w->points()[1].y, 2.5f);
    EXPECT_EQ(cell(w, 1, 3).toStdString(), testing_support::sysDec("2.5"));
    EXPECT_EQ(w->y[1]->text().trimmed().toStdString(), testing_support::sysDec("2.5"));
    EXPECT_EQ(w->points()[1].x, 2.0f);

    typeInCell("9e99\r");  // outside the Single range: said, and the point keeps its value
    EXPECT_NE(msgs.last().text.find("9e99"), std::string::npos) << msgs.last().text;
    EXPECT_EQ(w->points()[1].y, 2.5f);
    if (QWidget* e = w->Grid->cellEditor()) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(e, &esc);
    }

    // Ctrl+C copies the marked cells, Delete offers the marked rows for removal.
    w->Grid->selectionModel()->select(QItemSelection(w->Grid->model()->index(0, 2), w->Grid->model()->index(1, 3)),
                                      QItemSelectionModel::ClearAndSelect);
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c");
    QApplication::sendEvent(w->Grid, &copy);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), testing_support::sysDec("1\t10\r\n2\t2.5"));
    msgs.answers.push_back(plat::AnsYes);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w->Grid, &del);
    EXPECT_EQ(msgs.last().text, "Zeilen 1 bis 2 wirklich entfernen?");
    EXPECT_TRUE(w->points().empty());
    EXPECT_EQ(cell(w, 0, 2), "leere Liste");
}

// Whichever writer fills the input row (the row picked, a cell left as it
// was with Enter, a conversion), its boxes write the number as the list
// beside them does: a digit before the separator ("0,622902", never " ,622902").
TEST_F(XYEditorTest, TheInputRowWritesItsNumbersAsTheListDoes) {
    frmXYEdit* w = open();
    QApplication::clipboard()->setText(QString::fromStdString(testing_support::sysDec("0.5\t0.622902\r\n-0.25\t-0.75\r\n")));
    w->cmdClipEinfuegen->click();
    ASSERT_EQ(w->points().size(), 2u);
    auto look = [w](const std::string& what) {
        testing_support::expectLeadingDigitInBoxes(w, what);
        testing_support::expectOneSeparator(w, what);
    };
    clickCell(w, 0, 3);
    look("row 1 picked");
    EXPECT_EQ(w->y[1]->text().toStdString(), testing_support::sysDec("0.622902"));
    EXPECT_EQ(cell(w, 0, 3), w->y[1]->text()) << "the box shows what the list shows";
    clickCell(w, 1, 2);
    look("row 2 picked");
    EXPECT_EQ(w->y[0]->text().toStdString(), testing_support::sysDec("-0.25"));

    // Enter on a cell left as it was
    clickCell(w, 0, 3);
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(w->Grid, &f2);
    ASSERT_NE(w->Grid->cellEditor(), nullptr);
    typeKeys(w->Grid->cellEditor(), "\r");
    look("a cell left as it was");
    EXPECT_EQ(w->y[1]->text().toStdString(), testing_support::sysDec("0.622902"));

    // y = y * W, then the row picked again
    w->cmdManip->click();
    w->optManip[2]->click();
    w->txtW->selectAll();
    w->txtW->del();
    typeKeys(w->txtW, "0.5");
    w->cmdExecManip->click();
    clickCell(w, 0, 3);
    look("converted");
    EXPECT_EQ(w->y[1]->text().toStdString(), testing_support::sysDec("0.311451"));
}

TEST_F(XYEditorTest, TheContextMenuSetsMarkedCellsToZeroAndCopiesThem) {
    frmXYEdit* w = open();
    QApplication::clipboard()->setText("1\t10\r\n2\t20\r\n3\t30\r\n");
    w->cmdClipEinfuegen->click();
    // y of rows 2 and 3 (grid column 3) marked
    w->Grid->selectionModel()->select(QItemSelection(w->Grid->model()->index(1, 3), w->Grid->model()->index(2, 3)),
                                      QItemSelectionModel::ClearAndSelect);
    main->item("mnuSubDelNull2")->trigger();
    ASSERT_EQ(w->points().size(), 3u);
    EXPECT_EQ(w->points()[0].y, 10.0f);
    EXPECT_EQ(w->points()[1].y, 0.0f);
    EXPECT_EQ(w->points()[2].y, 0.0f);
    EXPECT_EQ(w->points()[1].x, 2.0f);
    EXPECT_EQ(cell(w, 1, 3), "0");
    w->Grid->selectionModel()->select(QItemSelection(w->Grid->model()->index(0, 1), w->Grid->model()->index(1, 3)),
                                      QItemSelectionModel::ClearAndSelect);
    main->item("mnuCopy2")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "\t1\t10\r\n\t2\t0");
}

TEST_F(XYEditorTest, NothingIsLostOnAFailedLoadSaveOrClose) {
    frmXYEdit* w = open();
    type(w, "1", "2");
    // An unreadable file leaves the list as it is and names the file and line.
    const std::string bad = dir.filePath("bad.XY").toStdString();
    testing_support::writeBytes(bad, "k\r\n1;2\r\n3\r\n");
    msgs.answers.push_back(plat::AnsNo);  // not saving the changed list first
    dialogs.answers.push_back(plat::FileChoice{bad, "bad.XY"});
    w->cmdLoad->click();
    EXPECT_NE(msgs.last().text.find("Zeile 3"), std::string::npos) << msgs.last().text;
    ASSERT_EQ(w->points().size(), 1u);
    EXPECT_EQ(w->points()[0].x, 1.0f);

    // A save that fails keeps the changes and the window.
    msgs.answers.push_back(plat::AnsYes);
    dialogs.answers.push_back(plat::FileChoice{dir.filePath("no/such/folder/x.XY").toStdString(), "x.XY"});
    closeEditor();
    EXPECT_EQ(msgs.last().title, "Message from Sub SaveXY");
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->changed());

    // The close box asks as well; Cancel keeps the list.
    msgs.answers.push_back(plat::AnsCancel);
    qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
    QApplication::processEvents();
    ASSERT_NE(editor(), nullptr);
    msgs.answers.push_back(plat::AnsNo);
    closeEditor();
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(XYEditorTest, PasteConvertRemoveAndPrint) {
    frmXYEdit* w = open();
    QApplication::clipboard()->setText("1\t2\r\n3\t0\r\n5,5\t4\r\n");
    w->cmdClipEinfuegen->click();
    ASSERT_EQ(w->points().size(), 3u);
    EXPECT_FLOAT_EQ(w->points()[2].x, 5.5f);
    EXPECT_TRUE(w->changed());

    w->optManip[1]->click();  // ln(y) with y = 0 among the active points
    w->cmdExecManip->click();
    EXPECT_NE(msgs.last().text.find("Mit den vorliegenden Daten ist diese Aktion nicht ausführbar."), std::string::npos);
    EXPECT_EQ(w->points()[0].y, 2.0f);
    w->optManip[2]->click();
    w->txtW->setText("10");
    w->cmdExecManip->click();
    EXPECT_EQ(w->points()[1].y, 0.0f);
    EXPECT_EQ(w->points()[2].y, 40.0f);

    clickCell(w, 1, 2);
    w->cmdAus->click();
    w->cmdPrint->click();
    EXPECT_NE(printed.indexOf("           1"), -1);
    EXPECT_EQ(printed.indexOf("           2 "), -1);

    w->Grid->selectionModel()->select(QItemSelection(w->Grid->model()->index(1, 0), w->Grid->model()->index(2, 3)),
                                      QItemSelectionModel::ClearAndSelect);
    msgs.answers.push_back(plat::AnsYes);
    w->cmdErase->click();
    EXPECT_EQ(msgs.last().text, "Zeilen 2 bis 3 wirklich entfernen?");
    ASSERT_EQ(w->points().size(), 1u);
}

TEST_F(XYEditorTest, ItsChartTakesNoCurvesOtherWindowsDraw) {
    frmXYEdit* w = open();
    type(w, "1", "10");
    type(w, "2", "20");
    w->cmdDrawXY->click();
    ASSERT_NE(chart(), nullptr);
    EXPECT_TRUE(chart()->Chart2D1->header().text.isEmpty());
    // A window adding its curves presses "Zeichne Kurve" after GrafZentrale:
    // the editor's chart leaves them pending.
    ws.KurvenZuZeichnen = 1;
    chart()->drawPendingCurves();
    EXPECT_EQ(chart()->Chart2D1->pointCount(frmVGraph2D::kCurveGroup, 1), 0);
    EXPECT_EQ(ws.KurvenZuZeichnen, 1);
    EXPECT_EQ(ws.AnzKurven, 0);
}

TEST_F(XYEditorTest, HandOverToAClosedAndAnOpenChart) {
    frmXYEdit* w = open();
    type(w, "1", "10");
    type(w, "2", "20");
    type(w, "3", "30");
    w->cmdDrawXY->click();
    ASSERT_NE(chart(), nullptr);
    EXPECT_FLOAT_EQ(ws.Graf.xmin, 0.9f);
    EXPECT_FLOAT_EQ(ws.Graf.xmax, 3.1f);
    EXPECT_FLOAT_EQ(ws.Graf.ymin, 9.0f);
    EXPECT_FLOAT_EQ(ws.Graf.ymax, 31.0f);
    EXPECT_EQ(ws.Graf.Titel, "Punkte x - y");
    plat::Chart2D& ch = *chart()->Chart2D1;
    EXPECT_EQ(ch.pointCount(frmVGraph2D::kPointGroup, 1), 3);

    // Sets 2 and 3 follow; set 3's legend line and tab name the editor, and
    // curve label 3 keeps its visibility.
    const bool label3 = ch.label(3).shown;
    w->cmdDrawXY->click();
    w->cmdDrawXY->click();
    EXPECT_EQ(chart()->objGestaltung->tabPunkte[2].caption, "P. 3");
    // The set's number stands once in its legend line, and the legend stays inside the plot frame.
    EXPECT_EQ(ch.seriesLabel(frmVGraph2D::kPointGroup, 3), "P.3  Punkt(e) von XY-Editor");
    EXPECT_EQ(chart()->objGestaltung->txtLegPoints[3], "Punkt(e) von XY-Editor");
    ch.replotNow();
    EXPECT_TRUE(ch.plotRect().contains(ch.legendRect())) << "legend " << ch.legendRect().left() << ".."
                                                           << ch.legendRect().right() << ", plot ..." << ch.plotRect().right();
    EXPECT_EQ(ch.label(3).shown, label3);

    // As a curve into the open chart: its range stays.
    w->optIsPoints[0]->click();
    w->cmdDrawXY->click();
    EXPECT_EQ(ch.pointCount(frmVGraph2D::kCurveGroup, 1), 3);
    EXPECT_FLOAT_EQ(ws.Graf.xmax, 3.1f);

    w->optIsPoints[1]->click();
    for (int i = 4; i <= 12; ++i) w->cmdDrawXY->click();
    EXPECT_TRUE(msgs.shown.empty());
    w->cmdDrawXY->click();
    ASSERT_FALSE(msgs.shown.empty());
    EXPECT_EQ(msgs.last().text, "Es dürfen max. 12 Punktsätze geladen werden.\r\nLöschen Sie evtl. die vorhandenen Messpunkte.");

    // A set emptied since makes room for the next hand-over.
    ch.setPointCount(frmVGraph2D::kPointGroup, 5, 0);
    const std::size_t boxes = msgs.shown.size();
    w->cmdDrawXY->click();
    EXPECT_EQ(msgs.shown.size(), boxes);
    EXPECT_EQ(ch.pointCount(frmVGraph2D::kPointGroup, 5), 3);
    ch.replotNow();
    EXPECT_TRUE(ch.plotRect().contains(ch.legendRect())) << "twelve sets and a curve";
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) main->grab().save(QString(out) + "/xy_editor.png");
}

TEST_F(XYEditorTest, EmptyListsAndTheChartsMenuItem) {
    frmXYEdit* w = open();
    w->cmdDrawXY->click();
    EXPECT_EQ(msgs.last().text, "leere Datenliste");
    type(w, "1", "1");
    EXPECT_FALSE(w->cmdAus->isEnabled());  // one point: ticked in the grid instead
    w->Grid->model()->setData(w->Grid->model()->index(0, 1), Qt::Checked, Qt::CheckStateRole);
    w->cmdDrawXY->click();
    EXPECT_EQ(msgs.last().text, "leere Liste!");
    EXPECT_EQ(ws.ExternPunkte[0].x, 0.0f);

    w->Grid->model()->setData(w->Grid->model()->index(0, 1), Qt::Unchecked, Qt::CheckStateRole);
    w->cmdDrawXY->click();
    ASSERT_NE(chart(), nullptr);
    // The chart's menu item closes the editor (asking about the changed list)
    // and opens an empty one.
    msgs.answers.push_back(plat::AnsNo);
    chart()->mnuManuXY->trigger();
    QApplication::processEvents();
    ASSERT_NE(editor(), nullptr);
    EXPECT_NE(editor(), w);
    EXPECT_TRUE(editor()->points().empty());
}

} // namespace

// A file far larger than an x-y file can be (a 1 GB line) is refused before it
// is read, with its name, and the list stays.
TEST_F(XYEditorTest, AFileFarTooLargeIsRefusedBeforeItIsRead) {
    frmXYEdit* w = open();
    type(w, "1", "2");
    const std::string huge = dir.filePath("riesig.XY").toStdString();
    testing_support::writeBytes(huge, "");
    std::filesystem::resize_file(huge, 1ull << 30);
    msgs.answers.push_back(plat::AnsNo);  // not saving the changed list first
    dialogs.answers.push_back(plat::FileChoice{huge, "riesig.XY"});
    w->cmdLoad->click();
    EXPECT_NE(msgs.last().text.find("zu groß"), std::string::npos) << msgs.last().text;
    EXPECT_NE(msgs.last().text.find(huge), std::string::npos) << msgs.last().text;
    ASSERT_EQ(w->points().size(), 1u);
    EXPECT_EQ(w->points()[0].y, 2.0f);
}

// The list's limit through "Daten laden": a file of 32,767 points whose lines
// carry further columns (as an *.LRG file does) loads whole; one of a point
// more, followed by lines that could not be read at all, is refused at the
// point too many with the file, its line and the limit, and the list stays.
TEST_F(XYEditorTest, AFileOfMorePointsThanTheListHoldsIsRefusedAtThePointTooMany) {
    frmXYEdit* w = open();
    std::string full = "Messreihe\r\n";
    for (int i = 1; i <= vel::xy::kMaxPoints; ++i) full += std::to_string(i) + ";0.5;7;8;Spalte\r\n";
    const std::string fits = dir.filePath("voll.LRG").toStdString(), over = dir.filePath("zuviel.XY").toStdString();
    testing_support::writeBytes(fits, full);
    testing_support::writeBytes(over, full + "1;2\r\n" + std::string(100000, '#'));
    dialogs.answers.push_back(plat::FileChoice{fits, "voll.LRG"});
    w->cmdLoad->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    ASSERT_EQ(int(w->points().size()), vel::xy::kMaxPoints);
    EXPECT_EQ(w->points().back().x, float(vel::xy::kMaxPoints));
    EXPECT_EQ(w->windowTitle().toStdString(), "geladen: " + fits + " (32767 Datenzeilen)");

    dialogs.answers.push_back(plat::FileChoice{over, "zuviel.XY"});
    w->cmdLoad->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    const std::string& text = msgs.last().text;
    EXPECT_NE(text.find("höchstens 32767 Punkte"), std::string::npos) << text;
    EXPECT_NE(text.find(over), std::string::npos) << text;
    EXPECT_NE(text.find("Zeile 32769"), std::string::npos) << text;
    ASSERT_EQ(int(w->points().size()), vel::xy::kMaxPoints) << "the list stays as it was";
    EXPECT_EQ(w->points().back().x, float(vel::xy::kMaxPoints));
}

// An x-y file is read beside the event loop: while it is read the press has
// long returned, the list stays as it was, the window keeps painting, the busy
// pointer shows and the program takes no input. Then the file's points replace
// the list; a file that cannot be read is named and the list stays.
TEST_F(XYEditorTest, AnXYFileIsReadBesideTheEventLoop) {
    frmXYEdit* w = open();
    type(w, "1", "2");
    const std::string good = dir.filePath("drei.XY").toStdString(), bad = dir.filePath("kaputt.XY").toStdString();
    testing_support::writeBytes(good, "Reihe\r\n1;0.5\r\n2;0.25\r\n3;0.125\r\n");
    testing_support::writeBytes(bad, "Reihe\r\n1;0.5\r\n77\r\n");
    testing_support::BesideTheLoop besideTheLoop;
    int loaded = 0;
    QObject::connect(w, &frmXYEdit::xyLoaded, w, [&loaded] { ++loaded; });
    {
        testing_support::GatedThreads gate;
        std::optional<testing_support::PaintCounter> painted(std::in_place, w);
        msgs.answers.push_back(plat::AnsNo); // not saving the typed list first
        dialogs.answers.push_back(plat::FileChoice{good, "drei.XY"});
        w->cmdLoad->click();
        ASSERT_TRUE(w->xyLoading());
        EXPECT_EQ(hourglass.count(), 1);
        EXPECT_FALSE(testing_support::takesKey(w->txtComment)) << "no input while the file is read";
        w->update();
        EXPECT_TRUE(testing_support::loopRunsAndPaints(*painted))
            << "the window paints while the file is read";
        EXPECT_TRUE(w->xyLoading());
        EXPECT_EQ(w->points().size(), 1u) << "the list stays as it was until the file is read";
        EXPECT_EQ(loaded, 0);
        gate.open();
        ASSERT_TRUE(testing_support::loopUntil([w] { return !w->xyLoading(); }));
    }
    EXPECT_TRUE(msgs.shown.size() == 1u) << "the one question before the load";
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(hourglass.count(), 0);
    ASSERT_EQ(w->points().size(), 3u);
    EXPECT_EQ(w->points()[2].y, 0.125f);
    EXPECT_EQ(w->txtComment->text(), "Reihe");
    EXPECT_EQ(w->windowTitle(), QString("geladen: %1 (3 Datenzeilen)").arg(QString::fromStdString(good)));
    EXPECT_TRUE(testing_support::takesKey(w->txtComment)) << "input again";

    msgs.shown.clear();
    dialogs.answers.push_back(plat::FileChoice{bad, "kaputt.XY"});
    w->cmdLoad->click();
    ASSERT_TRUE(testing_support::loopUntil([w] { return !w->xyLoading(); }));
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_NE(msgs.last().text.find(bad), std::string::npos) << msgs.last().text;
    EXPECT_NE(msgs.last().text.find("Zeile 3"), std::string::npos) << msgs.last().text;
    EXPECT_EQ(loaded, 1);
    ASSERT_EQ(w->points().size(), 3u) << "the list stays as it was";
    EXPECT_EQ(w->txtComment->text(), "Reihe");
}

// When the system starts no thread to read the file, the load is refused with
// the file named and the reason, and the list stays.
TEST_F(XYEditorTest, WithoutAThreadTheLoadIsRefusedAndTheListStays) {
    frmXYEdit* w = open();
    type(w, "1", "2");
    const std::string good = dir.filePath("drei.XY").toStdString();
    testing_support::writeBytes(good, "Reihe\r\n1;0.5\r\n2;0.25\r\n3;0.125\r\n");
    for (auto when : {testing_support::RefusedThreads::When::AtTheStart, testing_support::RefusedThreads::When::Late}) {
        testing_support::BesideTheLoop besideTheLoop;
        testing_support::RefusedThreads none(when);
        msgs.shown.clear();
        msgs.answers.push_back(plat::AnsNo);
        dialogs.answers.push_back(plat::FileChoice{good, "drei.XY"});
        w->cmdLoad->click();
        ASSERT_TRUE(testing_support::loopUntil([w] { return !w->xyLoading(); }));
        ASSERT_EQ(msgs.shown.size(), 2u);
        EXPECT_NE(msgs.last().text.find(good), std::string::npos) << msgs.last().text;
        EXPECT_NE(msgs.last().text.find("Thread"), std::string::npos) << msgs.last().text;
        ASSERT_EQ(w->points().size(), 1u);
        EXPECT_EQ(w->points()[0].y, 2.0f);
        EXPECT_EQ(hourglass.count(), 0);
    }
}

namespace {

/** n rows "i TAB i/2" ended by CR LF, as a spreadsheet copies them. */
QString rows(int n) {
    QString t;
    t.reserve(n * 16);
    for (int i = 1; i <= n; ++i) t += QString("%1\t%2\r\n").arg(i).arg(i * 0.5);
    return t;
}

} // namespace

// The full list of 32,767 points: the last numbers show whole, and a caption
// that counts the rows counts them after every change of their number.
TEST_F(XYEditorTest, TheFullListShowsItsNumbersAndItsCount) {
    frmXYEdit* w = open();
    ASSERT_NE(w, nullptr);
    // four typed, one removed: the caption counts three
    for (int i = 1; i <= 4; ++i) type(w, QString::number(i), "1");
    w->Grid->selectionModel()->select(QItemSelection(w->Grid->model()->index(3, 0), w->Grid->model()->index(3, 3)),
                                      QItemSelectionModel::ClearAndSelect);
    msgs.answers.push_back(plat::AnsYes);
    w->cmdErase->click();
    EXPECT_EQ(w->windowTitle().toStdString(), "geladen:  (3 Datenzeilen)");
    // a paste from the first row on fills the list to its end
    clickCell(w, 0, 2);
    QApplication::clipboard()->setText(rows(vel::xy::kMaxPoints));
    w->cmdClipEinfuegen->click();
    ASSERT_TRUE(msgs.shown.size() == 1) << msgs.last().text;
    ASSERT_EQ(int(w->points().size()), vel::xy::kMaxPoints);
    EXPECT_EQ(w->windowTitle().toStdString(), "geladen:  (32767 Datenzeilen)");
    // the last rows in view: every cell's text fits its column
    w->Grid->scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(cell(w, 32766, 0), "32767");
    for (int c = 0; c < 4; ++c)
        EXPECT_LE(static_cast<QAbstractItemView*>(w->Grid)->sizeHintForColumn(c), w->Grid->columnWidth(c)) << "column " << c;
    grabWindowTo(w, "xy_editor_32767_rows");
    // one row less, one row more: the caption follows
    w->Grid->selectionModel()->select(QItemSelection(w->Grid->model()->index(0, 0), w->Grid->model()->index(0, 3)),
                                      QItemSelectionModel::ClearAndSelect);
    msgs.answers.push_back(plat::AnsYes);
    w->cmdErase->click();
    EXPECT_EQ(w->windowTitle().toStdString(), "geladen:  (32766 Datenzeilen)");
    w->optInputMode[0]->click();
    type(w, "9", "9");
    EXPECT_EQ(w->windowTitle().toStdString(), "geladen:  (32767 Datenzeilen)");
}

// Opened, the editor takes what is typed into its x box, and Tab goes on to
// the y box, as its selected text promises.
TEST_F(XYEditorTest, TypingStartsInTheXBoxOnOpening) {
    for (int round = 0; round < 2; ++round) {
        frmXYEdit* w = open();
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        QWidget* first = QApplication::focusWidget();
        EXPECT_EQ(first, w->y[0]) << round << ": " << (first ? first->metaObject()->className() : "nothing") << " "
                                  << (first ? first->objectName().toStdString() : "");
        for (const QString k : {"7", "\t", "8"}) {
            QWidget* f = QApplication::focusWidget();
            ASSERT_NE(f, nullptr);
            const bool tab = k == "\t";
            QKeyEvent press(QEvent::KeyPress, tab ? Qt::Key_Tab : 0, Qt::NoModifier, k);
            QApplication::sendEvent(f, &press);
            QApplication::processEvents();
        }
        EXPECT_EQ(w->y[0]->text().toStdString(), "7") << round;
        EXPECT_EQ(w->y[1]->text().toStdString(), "8") << round;
        closeEditor();  // nothing was taken into the list: no question
        ASSERT_EQ(editor(), nullptr);
    }
}

// Tab goes through the window as it reads: the input row, the list, the
// buttons on its right from the top, the comment and the row at the bottom;
// the list lets Tab go on instead of keeping it for its cells.
TEST_F(XYEditorTest, TabReachesEveryButtonInReadingOrder) {
    frmXYEdit* w = open();
    ASSERT_NE(w, nullptr);
    QGuiApplication::clipboard()->setText("1\t10\r\n2\t20\r\n3\t30\r\n");
    w->cmdClipEinfuegen->click();
    testing_support::expectTabReachesEveryControl(w, w->y[0], "x-y editor");
    // the groups of option buttons are entered at one of them: left out here
    std::vector<QWidget*> order;
    for (QWidget* c : testing_support::tabWalk(w->y[0]).order)
        if (!qobject_cast<QRadioButton*>(c)) order.push_back(c);
    const std::vector<QWidget*> expected = {w->y[0],    w->y[1],    w->OKinput,  w->Grid,    w->cmdLoad,
                                            w->cmdSave, w->cmdClipEinfuegen, w->cmdManip, w->XSort, w->YSort,
                                            w->cmdAus,  w->cmdErase, w->cmdPrint, w->txtComment, w->cmdDrawXY,
                                            w->cmdHelp, w->cmdEsc};
    ASSERT_EQ(order.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(order[i], expected[i]) << i << ": " << testing_support::controlName(order[i]);
}

// Tabbing into the list and on keeps its current row: the row the user was
// at (here the last of 32,767), not row 1 after a round through the cells.
TEST_F(XYEditorTest, TabbingIntoTheListKeepsItsCurrentRow) {
    frmXYEdit* w = open();
    ASSERT_NE(w, nullptr);
    QString rows;
    for (int i = 1; i <= 32767; ++i) rows += QString("%1\t%2\r\n").arg(i).arg(i * 2);
    QGuiApplication::clipboard()->setText(rows);
    w->cmdClipEinfuegen->click();
    clickCell(w, 32766, 2);
    EXPECT_EQ(w->y[0]->text().trimmed(), "32767");
    w->y[0]->setFocus();
    for (QWidget* at : {static_cast<QWidget*>(w->y[0]), static_cast<QWidget*>(w->y[1]), static_cast<QWidget*>(w->OKinput)}) {
        at->setFocus(Qt::TabFocusReason);
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
        QApplication::sendEvent(at, &tab);
        QApplication::processEvents();
    }
    ASSERT_EQ(QApplication::focusWidget(), w->Grid);
    EXPECT_EQ(w->Grid->currentIndex().row(), 32766);
    // and Tab in the list goes on to the next button, not round to row 1
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    QApplication::sendEvent(w->Grid, &tab);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->cmdLoad);
    EXPECT_EQ(w->Grid->currentIndex().row(), 32766);
    EXPECT_EQ(w->y[0]->text().trimmed(), "32767");
}

// One question, one answer: a changed list asks once whichever way the editor
// is closed; "Nein" closes it without saving, "Ja" saves the list once.
TEST_F(XYEditorTest, ClosingAChangedListAsksOnce) {
    struct Way {
        const char* name;
        std::function<void(frmXYEdit*)> close;
    };
    const std::vector<Way> ways = {
        {"Schließen <Esc>", [](frmXYEdit* w) { w->cmdEsc->click(); }},
        {"Esc", [](frmXYEdit* w) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(w->y[0], &esc);
         }},
        {"the frame's close box", [](frmXYEdit* w) { qobject_cast<QMdiSubWindow*>(w->parentWidget())->close(); }},
    };
    for (const Way& way : ways)
        for (int answer : {plat::AnsNo, plat::AnsYes}) {
            SCOPED_TRACE(std::string(way.name) + (answer == plat::AnsYes ? ", Ja" : ", Nein"));
            frmXYEdit* w = open();
            ASSERT_NE(w, nullptr);
            type(w, "1,5", "2");
            ASSERT_TRUE(w->changed());
            const std::size_t boxes = msgs.shown.size(), saves = dialogs.asked.size();
            const std::string file = dir.filePath("asked.XY").toStdString();
            std::filesystem::remove(file);
            msgs.answers.push_back(answer);
            if (answer == plat::AnsYes) dialogs.answers.push_back(plat::FileChoice{file, "asked.XY"});
            way.close(w);
            for (int i = 0; i < 3; ++i) QApplication::processEvents();
            EXPECT_EQ(editor(), nullptr) << "closed";
            ASSERT_EQ(msgs.shown.size(), boxes + 1) << "asked once: " << msgs.last().text;
            EXPECT_NE(msgs.last().text.find("Jetzt speichern?"), std::string::npos);
            EXPECT_EQ(dialogs.asked.size(), saves + (answer == plat::AnsYes ? 1 : 0)) << "saved only when asked to";
            EXPECT_EQ(std::filesystem::exists(file), answer == plat::AnsYes);
            msgs.answers.clear();
            dialogs.answers.clear();
        }
}
