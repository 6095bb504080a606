// The measured-data editor on VELORAN's main window and the program's own
// routines, driven through its grid, boxes and buttons, the main window's
// menus and the model window's time unit.
#include "evaluation/ui/data_editor_windows.h"
#include "evaluation/ui/exp_data_grid.h"
#include "evaluation/ui/frm_datedit.h"
#include "mainwindow/ui/evaluation_menu.h"
#include "mainwindow/model_choice.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "mainwindow/ui/mdi_vel.h"
#include "platform/ui/locale_numbers.h"
#include "platform/ui/screen.h"
#include "reactors/ui/sim_windows.h"
#include "shared/data_file.h"
#include "platform/numtext.h"
#include "platform/ui/number_box.h"
#include "support/temp_dir.h"
#include "support/ui/one_separator.h"
#include "support/ui/system_decimal.h"
#include "support/ui/real_app.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using testing_support::TempDir;

void typeKeys(QWidget* w, const QString& keys) {
    for (QChar c : keys) {
        const bool enter = c == '\r';
        QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Return : 0, Qt::NoModifier, enter ? QString("\r") : QString(c));
        QApplication::sendEvent(w, &press);
    }
}

vel::MessPunkt pt(double t, double cA, double T = 0, double k = 0, int16_t exclude = 0) {
    vel::MessPunkt p;
    p.t = t;
    p.c[1] = cA;
    p.T = T;
    p.k = k;
    p.exclude = exclude;
    return p;
}

class DataEditorWindowTest : public ::testing::Test, protected testing_support::RealApp {
protected:
    void SetUp() override {
        main = std::make_unique<MDIVEL>(ctx);
        main->resize(1400, 1000);
        main->show();
        InstallSimulationWindows(*main, sim);
        InstallEvaluationCommands(*main, chartCtx);
        InstallDataEditor(*main, editorCtx);
        main->startUp(dir.path().string(), {});
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        main.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    void setPoints(std::vector<vel::MessPunkt> pts) {
        ws.ExpData.assign(1, vel::MessPunkt{});
        ws.ExpData.insert(ws.ExpData.end(), pts.begin(), pts.end());
        ws.AnzMesspunkte = static_cast<int16_t>(pts.size());
        ws.ExpGeaendert = 0;
        main->item("mnuEditDat")->setEnabled(true);
    }
    frmDatedit* editor() const { return registry.formAs<frmDatedit>(frmDatedit::kName); }
    frmDatedit* openWith(std::vector<vel::MessPunkt> pts) {
        setPoints(std::move(pts));
        main->item("mnuEditDat")->trigger();
        return editor();
    }
    QString cell(int row, int column) const {
        return editor()->model()->index(row, column).data().toString().trimmed();
    }
    void selectRows(int r1, int r2, int c1 = 0, int c2 = 10) {
        ExpDataModel* m = editor()->model();
        editor()->grid()->setCurrentIndex(m->index(r1, c1));
        editor()->grid()->selectionModel()->select(QItemSelection(m->index(r1, c1), m->index(r2, c2)),
                                                   QItemSelectionModel::ClearAndSelect);
    }
    /** Writes a data file with the given unit and points. */
    std::string dataFile(const std::string& name, const std::string& unit, std::vector<vel::MessPunkt> pts) {
        vel::Workspace src;
        src.ZeitEinheit = unit;
        src.DatKommentar = "Kommentar " + name;
        src.ExpData.assign(1, vel::MessPunkt{});
        src.ExpData.insert(src.ExpData.end(), pts.begin(), pts.end());
        src.AnzMesspunkte = static_cast<int16_t>(pts.size());
        const std::string path = dir.file(name);
        EXPECT_TRUE(vel::WriteDataFile(src, path, msgs));
        return path;
    }
    void chooseFile(const std::string& path) {
        vel::FileOpenResult r;
        r.cancelled = false;
        r.fullPath = path;
        r.fileName = vel::StripPath(path);
        r.folder = vel::FolderOf(path);
        openDialog.answers.push_back(r);
    }
    bool shown(const std::string& title) const {
        for (const auto& b : msgs.shown)
            if (b.title == title) return true;
        return false;
    }
    frmVGraph2D* chart() const { return registry.formAs<frmVGraph2D>(frmVGraph2D::kName); }

    TempDir dir;
    SimContext sim{ctx, chartCtx, dialogs};
    DataEditorContext editorCtx{ctx, chartCtx, dialogs, openDialog};
    std::unique_ptr<MDIVEL> main;
};

} // namespace

TEST_F(DataEditorWindowTest, NewOpensTheEmptyEditorAndTypedRowsBecomePoints) {
    setPoints({pt(1, 1), pt(2, 0.5)});
    msgs.answers = {plat::AnsYes};
    main->item("mnuNeudat")->trigger();
    frmDatedit* ed = editor();
    ASSERT_NE(ed, nullptr) << "NEU opens the editor";
    EXPECT_EQ(msgs.last().title, "Warnung");
    EXPECT_EQ(ws.AnzMesspunkte, 0);
    EXPECT_EQ(cell(0, 2), "leere Liste");
    EXPECT_EQ(ed->lblZeile()->text(), "Zeile 1");
    EXPECT_TRUE(ed->optInputMode(0)->isChecked());
    EXPECT_EQ(ed->windowTitle(), " Eingabe von Messpunkten  (unbenannt)");
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) ed->parentWidget()->grab().save(QString(out) + "/datedit_empty.png");

    // nine zeros: a beep and no point
    ed->button("OKinput")->click();
    EXPECT_EQ(msgs.beeps, 1);
    EXPECT_EQ(ws.AnzMesspunkte, 0);

    // t = 0 and c(A) = 1 with Enter through the boxes; the last Enter takes the row in
    typeKeys(ed->y(1), "1");
    for (int i = 0; i < 9; ++i) typeKeys(ed->y(i), "\r");
    ASSERT_EQ(ws.AnzMesspunkte, 1);
    EXPECT_EQ(cell(0, 3), "1");
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_EQ(ed->lblZeile()->text(), "Zeile 2");
    // the boxes keep their texts; edit shortcuts pass the key filter
    ed->y(0)->setText("10");
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    QApplication::sendEvent(ed->y(0), &selectAll);
    EXPECT_EQ(ed->y(0)->selectedText(), "10");
    // change t and take the row in with "+"
    ed->y(1)->setText("0.5");
    typeKeys(ed->y(0), "+");
    ASSERT_EQ(ws.AnzMesspunkte, 2);
    EXPECT_EQ(ws.ExpData[2].t, 10);
    EXPECT_EQ(ws.ExpData[2].c[1], 0.5);
    EXPECT_EQ(ws.ExpGeaendert, -1);
    EXPECT_TRUE(main->item("mnuEditDat")->isEnabled());
    EXPECT_TRUE(main->toolButton(16)->isEnabled());

    // a row adding up to 0 is a point (t = 1, c(P) = -1 of a difference measurement)
    ed->y(0)->setText("1");
    ed->y(1)->setText("0");
    ed->y(4)->setText("-1");
    ed->button("OKinput")->click();
    EXPECT_EQ(ws.AnzMesspunkte, 3);

    // edit mode rewrites the picked point
    ed->grid()->setCurrentIndex(ed->model()->index(1, 2));
    ed->rowPick(1, 2);
    ed->optInputMode(1)->click();
    EXPECT_EQ(ed->y(0)->text(), "10");
    ed->y(0)->setText("20");
    ed->button("OKinput")->click();
    EXPECT_EQ(ws.AnzMesspunkte, 3);
    EXPECT_EQ(ws.ExpData[2].t, 20);

    // c(A) with a temperature: the hint on non-isothermal data comes once per opening
    ed->y(1)->setText("1");
    ed->y(7)->setText("298.15");
    ed->button("OKinput")->click();
    ed->button("OKinput")->click();
    EXPECT_EQ(std::count_if(msgs.shown.begin(), msgs.shown.end(),
                            [](const auto& b) { return b.title == "einmaliger Hinweis"; }),
              1);
    ed->button("cmdHelp")->click();
    EXPECT_EQ(help.topics.back(), 8505);
}

TEST_F(DataEditorWindowTest, NewWithoutTheEditorDeletesNothing) {
    MDIVEL bare(ctx);  // no editor installed
    ws.AnzMesspunkte = 2;
    vel::redim(ws.ExpData, 2);
    bare.mnuNeudat_Click();
    EXPECT_EQ(ws.AnzMesspunkte, 2);
}

TEST_F(DataEditorWindowTest, CellsShowTheirTextAndPointsKeepTheirDigits) {
    const char sep = plat::systemDecimalSeparator();
    const QString micro = QString("1") + QChar(sep) + "000000E-06";
    frmDatedit* ed = openWith({pt(0.1234567891, 0.000001), pt(0.05, 0.2, 0, 0, -1), pt(0.01, 0.3)});
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(cell(0, 3), micro);
    EXPECT_EQ(cell(0, 2), QString("0") + QChar(sep) + "1234568");
    EXPECT_EQ(ed->model()->index(1, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // the input row gets the whole value, with the grid's separator
    EXPECT_EQ(ed->y(0)->text(), QString("0") + QChar(sep) + "1234567891") << "the input row gets the whole value, as the grid writes it";

    // a paste into other rows, a sort and a save leave the unedited time whole
    QGuiApplication::clipboard()->setText("5\t0.1\r\n");
    ed->grid()->setCurrentIndex(ed->model()->index(2, 2));
    ed->button("cmdClipEinfuegen")->click();
    EXPECT_EQ(ws.ExpData[3].t, 5);
    ed->button("TSort")->click();
    EXPECT_EQ(ws.ExpData[1].t, 0.05);
    EXPECT_EQ(ws.ExpData[1].exclude, -1) << "the exclusion goes with its point";
    EXPECT_EQ(ws.ExpData[2].t, 0.1234567891);
    dialogs.answers.push_back(plat::FileChoice{dir.file("roh.VE3"), "roh.VE3"});
    ed->button("cmdSave")->click();
    EXPECT_EQ(ws.ExpGeaendert, 0);
    EXPECT_EQ(ws.ExpData[2].t, 0.1234567891);
    EXPECT_EQ(editor()->windowTitle(), " Experimentelle Daten, Editieren von Messpunkten  (roh.VE3)");
}

// The input row shows a point's numbers with every digit the point holds
// (it cut a typed 0,12345678901234567 to 15 digits, and taking the row in
// again changed the point), from their first digit, whole within the
// columns' 14 characters, and as the list writes them (a digit before the
// separator): a number typed or loaded comes back into the row as it is,
// and taking the row in again changes nothing.
TEST_F(DataEditorWindowTest, TheInputRowShowsAndKeepsEveryDigitOfAPoint) {
    const vel::MessPunkt loaded[] = {pt(-1.23456789012345E-100, 0.622902, 298.15), pt(123456789.012345, 1.5E-07, 0, 0.0001234567)};
    frmDatedit* ed = openWith({loaded[0], loaded[1]});
    ASSERT_NE(ed, nullptr);
    ws.LambdaInf = 0.25;
    main->unloadForm(frmDatedit::kName);
    main->item("mnuEditDat")->trigger();
    ed = editor();
    ASSERT_NE(ed, nullptr);
    ed->optInputMode(0)->click(); // a new point
    const QString typed[] = {"0,12345678901234567", "0,98765432109876543"};
    for (int i = 0; i < 2; ++i) {
        ed->y(i)->setFocus();
        ed->y(i)->selectAll();
        ed->y(i)->del();
        QTest::keyClicks(ed->y(i), typed[i]);
        EXPECT_EQ(ed->y(i)->text().size(), typed[i].size()) << "every key typed is in the box";
    }
    ed->button("OKinput")->click();
    ASSERT_EQ(ws.AnzMesspunkte, 3);
    EXPECT_EQ(ws.ExpData[3].t, num::val("0.12345678901234567"));
    EXPECT_EQ(ws.ExpData[3].c[1], num::val("0.98765432109876543"));

    const int columns[] = {2, 3, 9, 10};  // t, c(A), T, k
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row + 1);
        const vel::MessPunkt before = ws.ExpData[static_cast<std::size_t>(row + 1)];
        ed->optInputMode(1)->click();
        ed->rowPick(row, 2);
        testing_support::expectLeadingDigitInBoxes(ed, "row picked");
        testing_support::expectOneSeparator(ed, "row picked");
        for (int column : columns) {
            QLineEdit* box = ed->y(column - 2);
            if (box->text().size() <= 14) {
                EXPECT_TRUE(plat::showsWholeText(box)) << column << ": " << box->text().toStdString();
            }
            EXPECT_EQ(box->cursorPosition(), 0) << "the number shows from its first digit";
        }
        EXPECT_EQ(num::val(ed->y(0)->text().toStdString()), before.t) << ed->y(0)->text().toStdString();
        EXPECT_EQ(num::val(ed->y(1)->text().toStdString()), before.c[1]) << ed->y(1)->text().toStdString();
        if (ed->y(8)->isEnabled()) {
            EXPECT_EQ(num::val(ed->y(8)->text().toStdString()), before.k) << ed->y(8)->text().toStdString();
        }
        // taken in again as it stands
        ed->button("OKinput")->click();
        const vel::MessPunkt& after = ws.ExpData[static_cast<std::size_t>(row + 1)];
        EXPECT_EQ(after.t, before.t);
        EXPECT_EQ(after.c[1], before.c[1]);
        EXPECT_EQ(after.T, before.T);
        EXPECT_EQ(after.k, before.k);
    }
    EXPECT_EQ(ed->lambdaInfin()->text().toStdString(), testing_support::sysDec("0.25"));
}

TEST_F(DataEditorWindowTest, EnterInACellStoresTheValueAndLeavingDoesNot) {
    frmDatedit* ed = openWith({pt(0, 1, 300), pt(10, 0.5, 300)});
    ExpDataGrid* g = ed->grid();
    const QModelIndex t = ed->model()->index(1, 9);
    g->setCurrentIndex(t);
    g->edit(t);
    auto* box = qobject_cast<QLineEdit*>(g->cellEditor());
    ASSERT_NE(box, nullptr);
    box->setText("298,15");
    typeKeys(box, "\r");
    EXPECT_EQ(ws.ExpData[2].T, 298.15);
    // the box beside the grid shows it with the window's separator, the grid's
    EXPECT_EQ(ed->y(7)->text(), ws.DezimalKomma ? "298,15" : "298.15");
    EXPECT_EQ(ws.ExpGeaendert, -1);

    // typed keys pass the filter with the system's separator; Esc takes nothing
    ws.ExpGeaendert = 0;
    const QModelIndex c = ed->model()->index(0, 3);
    g->setCurrentIndex(c);
    g->edit(c);
    box = qobject_cast<QLineEdit*>(g->cellEditor());
    ASSERT_NE(box, nullptr);
    box->selectAll();
    typeKeys(box, "0x.7");
    EXPECT_EQ(box->text(), ws.DezimalKomma ? "0,7" : "0.7") << "letters are dropped";
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box, &esc);
    EXPECT_EQ(ws.ExpData[1].c[1], 1) << "leaving the cell without Enter leaves the point";
    EXPECT_EQ(ws.ExpGeaendert, -1) << "a typed key counts as a change";
}

TEST_F(DataEditorWindowTest, PasteRemoveZeroAndExcludeThroughButtonsAndContextMenu) {
    msgs.answers.clear();
    main->item("mnuNeudat")->trigger();
    frmDatedit* ed = editor();
    ASSERT_NE(ed, nullptr);
    QGuiApplication::clipboard()->setText("1\t0.9\r\n2\t0.8\r\n3\t0.7\r\n");
    // the right mouse button over the grid pops up the main window's menu
    emit ed->grid()->customContextMenuRequested(QPoint(10, 10));
    EXPECT_TRUE(main->menu("mnuEdit1")->isVisible());
    main->menu("mnuEdit1")->hide();
    EXPECT_TRUE(main->item("mnuPaste1")->isEnabled());
    EXPECT_FALSE(main->item("mnuCopy1")->isEnabled()) << "an empty editor offers only the paste";
    main->item("mnuPaste1")->trigger();
    ASSERT_EQ(ws.AnzMesspunkte, 3);
    EXPECT_EQ(ws.ExpGeaendert, -1);
    EXPECT_TRUE(ed->optInputMode(1)->isChecked());
    EXPECT_EQ(cell(0, 2), "1");

    // 4 lines at row 3: row 3 overwritten, rows 4 to 6 appended; then remove rows 2 to 4
    ed->grid()->setCurrentIndex(ed->model()->index(2, 2));
    QGuiApplication::clipboard()->setText("3\t0.7\r\n4\t0.6\r\n5\t0.5\r\n6\t0.4");
    ed->button("cmdClipEinfuegen")->click();
    ASSERT_EQ(ws.AnzMesspunkte, 6);
    selectRows(1, 3);
    msgs.answers = {plat::AnsNo};
    main->item("mnuSubDelLine1")->trigger();
    EXPECT_EQ(msgs.last().text, "Zeilen 2 bis 4 wirklich entfernen?");
    EXPECT_EQ(msgs.last().title, "WARNUNG");
    EXPECT_EQ(ws.AnzMesspunkte, 6);
    selectRows(1, 3);
    msgs.answers = {plat::AnsYes};
    ed->button("cmdErase")->click();
    ASSERT_EQ(ws.AnzMesspunkte, 3);
    EXPECT_EQ(ws.ExpData[1].t, 1);
    EXPECT_EQ(ws.ExpData[2].t, 5);
    EXPECT_EQ(ws.ExpData[3].t, 6);
    EXPECT_EQ(cell(1, 0), "2");

    // copy through the context menu gives the shown texts
    selectRows(0, 1, 2, 3);
    main->prepareEditMenu(1);
    main->item("mnuCopy1")->trigger();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith("1             \t0")) << copied.toStdString();
    EXPECT_EQ(copied.count('\r'), 1);

    // Delete zeroes the marked cells; the check box and the button exclude
    ws.ExpGeaendert = 0;
    selectRows(2, 2, 3, 3);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(ed->grid(), &del);
    EXPECT_EQ(ws.ExpData[3].c[1], 0);
    EXPECT_EQ(ws.ExpData[3].t, 6);
    EXPECT_EQ(ws.ExpGeaendert, -1);
    ws.ExpGeaendert = 0;
    ed->model()->setData(ed->model()->index(1, 1), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(ws.ExpData[2].exclude, -1);
    EXPECT_EQ(ws.ExpGeaendert, -1);
    EXPECT_EQ(ed->aktZeile(), 2);
    ed->button("cmdAus")->click();
    EXPECT_EQ(ws.ExpData[2].exclude, 0);
    EXPECT_EQ(ed->model()->index(1, 1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // removing every row leaves the empty list in add mode
    selectRows(0, 2);
    msgs.answers = {plat::AnsYes};
    ed->button("cmdErase")->click();
    EXPECT_EQ(ws.AnzMesspunkte, 0);
    EXPECT_EQ(cell(0, 2), "leere Liste");
    EXPECT_EQ(ed->lblZeile()->text(), "Zeile 1");
    EXPECT_TRUE(ed->optInputMode(0)->isChecked());
    ed->button("cmdErase")->click();
    EXPECT_EQ(msgs.beeps, 1) << "nothing to remove";
}

TEST_F(DataEditorWindowTest, TimeUnitIsConvertedOnceFromEitherWindow) {
    ws.kConst[1] = 0.5;
    frmDatedit* ed = openWith({pt(0, 1), pt(3600, 0.5)});
    ASSERT_TRUE(ed->optZeit(0)->isChecked());
    ed->optZeit(2)->click();  // s -> h
    EXPECT_EQ(ws.ZeitEinheit, "h");
    EXPECT_DOUBLE_EQ(ws.ExpData[2].t, 1);
    EXPECT_DOUBLE_EQ(ws.kConst[1], 1800);
    EXPECT_TRUE(main->modelWindow()->optZeit(2)->isChecked());
    EXPECT_EQ(cell(1, 2), "1");
    ed->optZeit(2)->click();  // again: nothing
    EXPECT_DOUBLE_EQ(ws.ExpData[2].t, 1);

    main->modelWindow()->optZeit(1)->click();  // h -> min in the model window
    EXPECT_DOUBLE_EQ(ws.ExpData[2].t, 60);
    EXPECT_DOUBLE_EQ(ws.kConst[1], 30);
    EXPECT_TRUE(ed->optZeit(1)->isChecked());
    EXPECT_EQ(cell(1, 2), "60");
}

TEST_F(DataEditorWindowTest, ModelChoiceReconfiguresTheOpenEditor) {
    frmDatedit* ed = openWith({pt(0, 1), pt(10, 0.5)});
    ASSERT_TRUE(ed->y(1)->isEnabled());
    main->modelWindow()->optTyp_Click(vel::OptionIndexOf(10));
    ASSERT_EQ(ws.ModelNr, 10);
    EXPECT_FALSE(ed->y(1)->isEnabled()) << "r(P)-c(S) data: only the rate and c(S)";
    EXPECT_TRUE(ed->y(2)->isEnabled());
    EXPECT_EQ(qobject_cast<QLabel*>(ed->control("Bz1", 3))->text(), "c(S)/(mol/L)");
    main->modelWindow()->optMichMent(1)->click();  // c-t data of the enzyme model
    EXPECT_TRUE(ed->y(1)->isEnabled());
}

TEST_F(DataEditorWindowTest, LoadingTakesTheFilesUnitAndAppendingConverts) {
    const std::string minutes = dataFile("min.VE3", "min", {pt(0, 1), pt(2, 0.5), pt(4, 0.25)});
    const std::string seconds = dataFile("s.VE3", "s", {pt(360, 0.1)});
    ws.kConst[1] = 0.5;
    frmDatedit* ed = openWith({pt(1, 1)});
    ws.ExpGeaendert = 0;
    chooseFile(minutes);
    ed->button("cmdLoadFile")->click();
    EXPECT_EQ(ws.ZeitEinheit, "min");
    EXPECT_TRUE(ed->optZeit(1)->isChecked());
    EXPECT_TRUE(main->modelWindow()->optZeit(1)->isChecked());
    EXPECT_EQ(ws.ExpData[2].t, 2) << "loading converts nothing";
    EXPECT_EQ(ws.kConst[1], 0.5);
    EXPECT_EQ(ws.ExpGeaendert, 0);
    EXPECT_EQ(ed->txtComment()->toPlainText(), "Kommentar min.VE3");
    EXPECT_TRUE(main->item("mnukT(1)")->isEnabled());
    EXPECT_TRUE(ed->editMode());
    EXPECT_EQ(ed->windowTitle(), " Experimentelle Daten, Editieren von Messpunkten  (min.VE3)");

    chooseFile(seconds);
    ed->button("cmdAddFile")->click();
    ASSERT_EQ(ws.AnzMesspunkte, 4);
    EXPECT_EQ(ws.ZeitEinheit, "min");
    EXPECT_DOUBLE_EQ(ws.ExpData[4].t, 6) << "360 s appended as 6 min";
    EXPECT_TRUE(ed->optZeit(1)->isChecked());
    EXPECT_EQ(ws.ExpGeaendert, -1) << "the data set differs from its file now";

    // changed data are offered for saving before a load; Cancel keeps them
    msgs.answers = {plat::AnsCancel};
    ed->button("cmdLoadFile")->click();
    EXPECT_EQ(msgs.last().title, "WARNUNG");
    EXPECT_EQ(ws.AnzMesspunkte, 4);
    // a file that cannot be read keeps the data set
    testing_support::writeBytes(dir.file("kaputt.VE3"), "x\r\nmin\r\nkopf\r\n2\r\n1,2\r\n");
    msgs.answers = {plat::AnsNo};
    chooseFile(dir.file("kaputt.VE3"));
    ed->button("cmdLoadFile")->click();
    EXPECT_TRUE(shown("Meldung von LoadExpFile"));
    EXPECT_EQ(ws.AnzMesspunkte, 4);
    EXPECT_EQ(ws.ExpGeaendert, -1);
}

// What follows the announced points is read once: a file whose points are
// followed by 300,000 blank lines (as a broken export leaves them) loads, and
// one with a stray line after them is refused at that line; either at once.
TEST_F(DataEditorWindowTest, BlankLinesAfterThePointsAreReadOnce) {
    const std::string points = dataFile("punkte.VE3", "s", {pt(0, 1), pt(2, 0.5)});
    std::string lines;
    for (std::size_t i = 0; i < 300000; ++i) lines += " \r\n";
    const std::string trailing = testing_support::readBytes(points) + lines;
    testing_support::writeBytes(dir.file("leer.VE3"), trailing);
    testing_support::writeBytes(dir.file("rest.VE3"), trailing + "  3,0.25\r\n");
    frmDatedit* ed = openWith({pt(1, 1)});
    ws.ExpGeaendert = 0;
    chooseFile(dir.file("leer.VE3"));
    ed->button("cmdLoadFile")->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(ws.AnzMesspunkte, 2);

    chooseFile(dir.file("rest.VE3"));
    ed->button("cmdLoadFile")->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().title, "Meldung von LoadExpFile");
    EXPECT_NE(msgs.last().text.find("Zeile: " + std::to_string(6 + 300000 + 1)), std::string::npos) << msgs.last().text;
    EXPECT_EQ(ws.AnzMesspunkte, 2) << "the data set stays";
}

TEST_F(DataEditorWindowTest, AppendingBeyondTheProgramsLimitIsRefusedBeforeReading) {
    const std::string two = dataFile("zwei.VE3", "s", {pt(1, 1), pt(2, 0.5)});
    frmDatedit* ed = openWith(std::vector<vel::MessPunkt>(32766, pt(1, 1)));
    chooseFile(two);
    ed->button("cmdAddFile")->click();
    EXPECT_EQ(msgs.last().text, "Die 2 Messpunkte aus zwei.VE3 ergäben mit den vorhandenen 32766 Messpunkten "
                                "mehr als 32767 Messpunkte.\r\nEs wurde nichts angefügt.");
    EXPECT_EQ(ws.AnzMesspunkte, 32766);
    EXPECT_EQ(ws.ExpGeaendert, 0);
}

TEST_F(DataEditorWindowTest, DrawingPutsTheActivePointsOfTheKindIntoTheChart) {
    frmDatedit* ed = openWith({pt(0, 1, 300, 0.01), pt(10, 0.5, 310, 0.02, -1), pt(20, 0.25, 320, 0.04)});
    ed->button("cmdApply")->click();
    ed->cmdDraw_ct_Click();
    ASSERT_NE(chart(), nullptr);
    plat::Chart2D& ch = *chart()->Chart2D1;
    ASSERT_EQ(ch.pointCount(2, 1), 3);
    EXPECT_FLOAT_EQ(ch.y(2, 1, 1), 1);
    EXPECT_EQ(ch.y(2, 1, 2), plat::kChartHole) << "the excluded point is left out";
    EXPECT_EQ(ws.DiagrammTyp, -1);

    ed->cmdDraw_Tk_Click();
    ASSERT_NE(chart(), nullptr);
    plat::Chart2D& kt = *chart()->Chart2D1;
    EXPECT_EQ(ws.DiagrammTyp, -2);
    ASSERT_EQ(kt.pointCount(2, 6), 3);
    EXPECT_FLOAT_EQ(kt.y(2, 6, 3), 0.04f);

    // r(P)-c(S): the rate stands in the time column, c(S) in column cB
    ws.ModelNr = 10;
    ws.EnzymRS = -1;
    for (int i = 1; i <= 3; ++i) ws.ExpData[static_cast<std::size_t>(i)].c[2] = 0.1 * i;
    ed->cmdDraw_rcS_Click();
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(ws.DiagrammTyp, -15);
    EXPECT_FLOAT_EQ(chart()->Chart2D1->y(2, 6, 3), 20);

    for (int i = 1; i <= 3; ++i) ws.ExpData[static_cast<std::size_t>(i)].exclude = -1;
    ed->cmdDraw_ct_Click();
    EXPECT_EQ(msgs.last().text,
              "Alle c-t-Punkte deaktiviert!\r\nHeben Sie Deaktivierungen von Datenpunkten auf.\r\n");
    EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
    EXPECT_EQ(msgs.last().style & plat::Critical, plat::Critical);
}

// The k-T and r(P)-c(S) points the editor draws lie inside the chart's range
// whatever their magnitude and sign: no box warns of points outside it.
TEST_F(DataEditorWindowTest, DrawnPointsOfAnyMagnitudeLieInsideTheChart) {
    const auto allInside = [this] {
        const plat::Chart2D& ch = *chart()->Chart2D1;
        int n = 0;
        for (int i = 1; i <= ch.pointCount(2, 6); ++i) {
            const double x = ch.x(2, 6, i), y = ch.y(2, 6, i);
            if (y == plat::kChartHole) continue;
            ++n;
            EXPECT_TRUE(ch.axisMin(plat::ChartAxis::X) <= x && x <= ch.axisMax(plat::ChartAxis::X)) << x;
            EXPECT_TRUE(ch.axisMin(plat::ChartAxis::Y) <= y && y <= ch.axisMax(plat::ChartAxis::Y)) << y;
        }
        return n;
    };
    frmDatedit* ed = openWith({pt(0, 0, 300, 6.7e-27), pt(0, 0, 310, -1e-21), pt(0, 0, 320, 3.7e-22)});
    ed->button("cmdApply")->click();
    ed->cmdDraw_Tk_Click();
    ASSERT_NE(chart(), nullptr);
    EXPECT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(allInside(), 3);

    // r(P)-c(S): the rate stands in the time column, c(S) in column cB
    ws.ModelNr = 10;
    ws.EnzymRS = -1;
    const double rates[] = {2e-30, -1e-29, 5e-30};
    for (int i = 1; i <= 3; ++i) {
        vel::MessPunkt& p = ws.ExpData[static_cast<std::size_t>(i)];
        p.t = rates[i - 1], p.k = p.T = 0, p.c[2] = 1e-25 * i;
    }
    msgs.shown.clear();
    ed->cmdDraw_rcS_Click();
    ASSERT_NE(chart(), nullptr);
    EXPECT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(allInside(), 3);
}

TEST_F(DataEditorWindowTest, EveryChangeMakesTheExitOfferToSave) {
    const std::string file = dataFile("basis.VE3", "s", {pt(0, 1), pt(10, 0.5), pt(20, 0.25)});
    const std::string more = dataFile("mehr.VE3", "s", {pt(30, 0.1)});
    frmDatedit* ed = openWith({pt(1, 1)});
    struct Change { const char* what; std::function<void()> act; };
    const Change changes[] = {
        {"cell edit", [&] {
             ed->grid()->edit(ed->model()->index(0, 3));
             typeKeys(ed->grid()->cellEditor(), "7\r");
         }},
        {"paste", [&] {
             QGuiApplication::clipboard()->setText("5\t0.1");
             ed->button("cmdClipEinfuegen")->click();
         }},
        {"zeroing", [&] {
             selectRows(0, 0, 3, 3);
             ed->button("cmdEraseSelected")->click();
         }},
        {"exclusion", [&] { ed->button("cmdAus")->click(); }},
        {"lambda at infinity", [&] { typeKeys(ed->lambdaInfin(), "5"); }},
        {"comment", [&] { typeKeys(ed->txtComment(), "x"); }},
        {"append", [&] {
             chooseFile(more);
             ed->button("cmdAddFile")->click();
         }},
    };
    for (const Change& c : changes) {
        chooseFile(file);
        msgs.answers = {plat::AnsNo};
        ed->button("cmdLoadFile")->click();
        ASSERT_EQ(ws.ExpGeaendert, 0) << c.what;
        c.act();
        EXPECT_EQ(ws.ExpGeaendert, -1) << c.what;
    }
    const std::size_t before = msgs.shown.size();
    msgs.answers = {plat::AnsCancel};
    EXPECT_FALSE(main->mnuExit_Click());
    ASSERT_GT(msgs.shown.size(), before);
    EXPECT_EQ(msgs.last().text, "Die experimentellen Daten wurden geändert.\r\nJetzt speichern?");
}

TEST_F(DataEditorWindowTest, EvaluationQuestionOpensTheEditorAlsoWithoutPoints) {
    // "jetzt zum Dateneditor?" of the first-order evaluation, answered Yes, with no point at all
    ASSERT_EQ(ws.AnzMesspunkte, 0);
    main->item("mnuctAusw(1)")->setEnabled(true);
    msgs.answers = {plat::AnsYes};
    main->item("mnuctAusw(1)")->trigger();
    EXPECT_NE(msgs.last().text.find("jetzt zum Dateneditor?"), std::string::npos);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(cell(0, 2), "leere Liste");
}

TEST_F(DataEditorWindowTest, OkAppliesClosesAndRemembersThePlace) {
    frmDatedit* ed = openWith({pt(0, 1), pt(10, 0.5)});
    auto* sub = qobject_cast<QMdiSubWindow*>(ed->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->move(150, 90);
    ed->button("OK")->click();
    QApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(ws.DateditLeft, plat::pixelsToTwipsX(150));
    EXPECT_EQ(ws.c0Exp[1], 1.0f) << "Übernehmen took the start concentration";
    EXPECT_TRUE(main->toolButton(8)->isEnabled());
    EXPECT_TRUE(main->item("mnuEditDat")->isEnabled());
}

// Non-isothermal data of two temperatures with a largest t of 50: each way of
// taking the data over asks the warning once, whatever the answer ("OK,
// Übernehmen und Schließen" asked it twice, once itself and once by the close).
TEST_F(DataEditorWindowTest, EveryWayOfApplyingAsksTheNonIsothermalWarningOnce) {
    enum How { Ok, Apply, CloseBox };
    const struct {
        How how;
        plat::MsgAnswer answer;
        bool closes;
        int arrhA;  // No goes on with the start values of the non-isothermal fit
    } cases[] = {{Ok, plat::AnsNo, true, 100},     {Ok, plat::AnsYes, true, 7},      {Apply, plat::AnsNo, false, 100},
                 {Apply, plat::AnsYes, false, 7}, {CloseBox, plat::AnsNo, true, 100}, {CloseBox, plat::AnsYes, true, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.how)) + (c.answer == plat::AnsYes ? ", Yes" : ", No"));
        ws.ArrhA = 7;
        frmDatedit* ed = openWith({pt(0, 1, 300), pt(50, 0.5, 300), pt(0, 1, 310), pt(40, 0.4, 310)});
        ASSERT_NE(ed, nullptr);
        msgs.shown.clear();
        msgs.answers = {c.answer, c.answer};
        if (c.how == Ok) ed->button("OK")->click();
        else if (c.how == Apply) ed->button("cmdApply")->click();
        else ed->parentWidget()->close();
        QApplication::processEvents();
        EXPECT_EQ(std::count_if(msgs.shown.begin(), msgs.shown.end(),
                                [](const auto& b) { return b.title == " Warnung für nicht-isothermes Fitting "; }),
                  1);
        EXPECT_EQ(editor() == nullptr, c.closes);
        EXPECT_EQ(ws.ArrhA, c.arrhA);
        if (editor()) {
            msgs.answers = {plat::AnsNo};
            editor()->parentWidget()->close();
            QApplication::processEvents();
        }
        ASSERT_EQ(editor(), nullptr);
    }
}

TEST_F(DataEditorWindowTest, ScreenshotWithTwentyPointsSomeExcluded) {
    std::vector<vel::MessPunkt> pts;
    for (int i = 0; i < 20; ++i) {
        vel::MessPunkt p = pt(30.0 * i, std::exp(-0.01 * 30 * i), 298.15, 0, i % 6 == 5 ? -1 : 0);
        p.c[4] = 1 - p.c[1];
        p.lambda = static_cast<float>(0.5 + 0.1 * i);
        pts.push_back(p);
    }
    pts[3].c[2] = 0.000001;
    ws.DatFile = dir.file("ester.VE3");
    ws.DatKommentar = "Esterverseifung bei 25 °C";
    ws.LambdaInf = 4.25;
    setPoints(pts);
    services.AnalyseExpData();  // as after loading a file: the draw buttons follow the data
    frmDatedit* ed = openWith(pts);
    ASSERT_NE(ed, nullptr);
    QApplication::processEvents();
    const QImage shot = ed->parentWidget()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(dir.file("datedit.png"))));
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) {
        shot.save(QString(out) + "/datedit.png");
        main->grab().save(QString(out) + "/datedit_main.png");
    }
    // every caption is shown whole
    for (QLabel* l : ed->findChildren<QLabel*>()) {
        if (l->isVisible()) {
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->objectName().toStdString();
        }
    }
    // every control lies inside the window
    for (QWidget* w : ed->findChildren<QWidget*>()) {
        if (w->isVisible() && w->parentWidget() == ed) {
            EXPECT_TRUE(ed->rect().contains(w->geometry())) << w->objectName().toStdString();
        }
    }
}
