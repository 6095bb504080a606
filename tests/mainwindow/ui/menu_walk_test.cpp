// Every item of VELORAN's menu bar (the chart window's menus in it too) and
// every toolbar button, chosen as a user would in the program with all its
// windows: each opens its window or does its command, and an item added
// without a command shows up here.
#include "mainwindow/model_choice.h"
#include "chart/ui/frm_vgraph2d.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "support/ui/whole_veloran.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

/** What the program has to hold before the command makes sense to a user. */
enum class Needs { Nothing, KineticData, EnzymeData, Session, BloodAlcoholOpen };

/** What a command is seen to do. */
struct Outcome {
    enum Kind { Window, Help, Box, OpenDialog, SaveDialog, Starts, Ends } kind;
    const char* what = "";  // window name, box title or program
    int topic = 0;
};
Outcome opens(const char* window) { return {Outcome::Window, window}; }
Outcome helpPage(int topic) { return {Outcome::Help, "", topic}; }
Outcome box(const char* title) { return {Outcome::Box, title}; }
const Outcome asksForFile{Outcome::OpenDialog};
const Outcome asksWhereToSave{Outcome::SaveDialog};

struct Command {
    Needs needs;
    int model;  // the model the user chooses first; 0 keeps the start's
    Outcome outcome;
};

// One row per visible item of the menu bar.
const std::map<std::string, Command> kMenuCommands = {
    {"mnuLoadLastSession", {Needs::Session, 0, box("Projektstatus")}},
    {"mnuLoadProject", {Needs::Nothing, 0, asksForFile}},
    {"mnuSaveProject", {Needs::Nothing, 0, asksWhereToSave}},
    {"mnuStatus", {Needs::Nothing, 0, box("Projektstatus")}},
    {"mnuNeudat", {Needs::Nothing, 0, opens("frmDatedit")}},
    {"mnuEditDat", {Needs::KineticData, 0, opens("frmDatedit")}},
    {"mnuEditXY", {Needs::Nothing, 0, opens("frmXYEdit")}},
    {"mnuExit", {Needs::Nothing, 0, {Outcome::Ends}}},
    {"mnuModel", {Needs::BloodAlcoholOpen, 0, opens("frmVelModel")}},
    {"mnuctFitting", {Needs::KineticData, 2, opens("frmVFitting")}},
    {"mnuROFitting", {Needs::KineticData, 2, opens("frmVFitting")}},
    {"mnuctAusw(1)", {Needs::KineticData, 2, opens("frmVGraph2D")}},
    {"mnuctAusw(2)", {Needs::KineticData, 3, opens("frmVGraph2D")}},
    {"mnuctAusw(3)", {Needs::KineticData, 4, opens("frmVGraph2D")}},
    {"mnuNonIsothermFitting(1)", {Needs::KineticData, 2, opens("frmVFitting")}},
    {"mnuNonIsothermFitting(2)", {Needs::KineticData, 3, opens("frmVFitting")}},
    {"mnuLambdaAusw(1)", {Needs::KineticData, 2, opens("frmVGraph2D")}},
    {"mnuLambdaAusw(2)", {Needs::KineticData, 3, opens("frmVGraph2D")}},
    {"mnuLambdaAusw(3)", {Needs::KineticData, 4, opens("frmVGraph2D")}},
    {"mnukT(1)", {Needs::KineticData, 2, opens("frmVGraph2D")}},
    {"mnukT(2)", {Needs::KineticData, 2, opens("frmVGraph2D")}},
    {"mnuSubMichMent(0)", {Needs::EnzymeData, 10, opens("frmVGraph2D")}},
    {"mnuSubMichMent(1)", {Needs::EnzymeData, 10, opens("frmVGraph2D")}},
    {"mnuSubMichMent(2)", {Needs::EnzymeData, 10, opens("frmVGraph2D")}},
    {"mnuSubTangente(1)", {Needs::KineticData, 2, opens("frmCalcTangente")}},
    {"mnuSubTangente(2)", {Needs::KineticData, 2, opens("frmCalcTangente")}},
    {"mnuSubTangente(3)", {Needs::KineticData, 2, opens("frmCalcTangente")}},
    {"mnuSubTangente(4)", {Needs::KineticData, 2, opens("frmCalcTangente")}},
    {"mnuSubTangente(5)", {Needs::KineticData, 2, opens("frmCalcTangente")}},
    {"mnuctGraph", {Needs::Nothing, 0, opens("frmPrepareTimeDiagram")}},
    {"mnuvtGraph", {Needs::Nothing, 0, opens("frmPrepareTimeDiagram")}},
    {"mnuBatchR", {Needs::Nothing, 0, opens("frmBatch")}},
    {"mnuRohrR", {Needs::Nothing, 0, opens("frmRohrreaktor")}},
    {"mnuKontRK", {Needs::Nothing, 0, opens("frmRKconti")}},
    {"mnuKaskade", {Needs::Nothing, 0, opens("frmKaskade")}},
    {"mnuVerweilzeitVisual", {Needs::Nothing, 0, opens("frmVerweilzeit")}},
    {"mnuVerweilzeitVerteilung", {Needs::Nothing, 0, opens("frmVerweilCalc")}},
    {"mnuSubMonteCarlo(0)", {Needs::Nothing, 0, opens("frmMonteCarlo")}},
    {"mnuSubMonteCarlo(1)", {Needs::Nothing, 0, opens("frmMonteCarlo")}},
    {"Blutalkohol", {Needs::Nothing, 0, opens("frmBlutalkohol")}},
    {"mnuDosmo", {Needs::Nothing, 0, {Outcome::Starts, "dosmo"}}},
    {"mnuAboutVel", {Needs::Nothing, 0, helpPage(10260)}},
    {"mnuIndex", {Needs::Nothing, 0, helpPage(10270)}},
    {"mnuHilfeHinweis", {Needs::Nothing, 0, box("Hinweis zur HTML-Hilfe")}},
    {"mnuTip", {Needs::Nothing, 0, helpPage(11124)}},
    {"mnuProjektInfo", {Needs::Nothing, 0, box("Projektstatus")}},
    {"mnuInfo", {Needs::Nothing, 0, box("VELORAN")}},
};

// The toolbar's buttons by number, and the two help buttons at its end.
const std::map<int, Command> kToolButtons = {
    {2, {Needs::Nothing, 0, opens("frmDatedit")}},
    {4, {Needs::Session, 0, box("Projektstatus")}},
    {6, {Needs::Nothing, 0, asksForFile}},
    {8, {Needs::KineticData, 0, asksWhereToSave}},
    {14, {Needs::Nothing, 0, opens("frmDatedit")}},
    {16, {Needs::KineticData, 0, opens("frmDatedit")}},
    {23, {Needs::Nothing, 0, opens("frmArrheniusRechner")}},
    {25, {Needs::Nothing, 0, opens("frmArrheniusRechner")}},
    {29, {Needs::Nothing, 0, opens("frmXYEdit")}},
    {36, {Needs::Nothing, 0, box("Projektstatus")}},
};

/** Rates r(P) over substrate concentrations c(S), as the enzyme evaluations read them. */
std::string enzymeData() {
    std::string s = "Enzym\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n6\r\n";
    for (int i = 1; i <= 6; ++i) {
        const double S = 0.02 * i, r = 0.01 * S / (0.05 + S);
        s += QString("%1,0,%2,0,0,0,0,0,0,0,0,0,0\r\n").arg(QString::number(r, 'g', 9), QString::number(S, 'g', 9)).toStdString();
    }
    return s;
}

class MenuWalk : public ::testing::Test, protected testing_support::WholeVeloran {
protected:
    void SetUp() override { startVeloran(); }
    void TearDown() override { endVeloran(); }

    void prepare(const Command& c) {
        // the model first: the project written for the data keeps it
        if (c.model != 0) main->modelWindow()->optTyp(vel::OptionIndexOf(c.model))->click();
        switch (c.needs) {
        case Needs::Nothing: break;
        case Needs::KineticData: loadProject(firstOrderData()); break;
        case Needs::EnzymeData: loadProject(enzymeData()); break;
        case Needs::Session: ASSERT_TRUE(services.WriteProjectFile(ws.LastSessionFile)); break;
        case Needs::BloodAlcoholOpen: main->item("Blutalkohol")->trigger(); break;
        }
        QApplication::processEvents();
    }

    struct Before {
        std::size_t boxes, topics, saves, opens, starts;
    };
    Before before() const { return {msgs.shown.size(), help.topics.size(), dialogs.asked.size(), openDialog.asked.size(), started.started.size()}; }

    /** Checks that the outcome came about; `what` names the command. */
    void expectOutcome(const Outcome& o, const Before& b, const std::string& what) {
        const std::string boxes = msgs.shown.size() > b.boxes ? " (box: " + msgs.shown[b.boxes].title + ": " + msgs.shown[b.boxes].text + ")" : "";
        switch (o.kind) {
        case Outcome::Window: {
            QWidget* w = registry.form(o.what);
            ASSERT_NE(w, nullptr) << what << " opens " << o.what << boxes;
            EXPECT_TRUE(w->isVisible()) << what << boxes;
            EXPECT_EQ(msgs.shown.size(), b.boxes) << what << " opens without a refusal or warning" << boxes;
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
                EXPECT_EQ(main->mdiArea()->activeSubWindow(), sub) << what << ": " << o.what << " is the active window";
            }
            break;
        }
        case Outcome::Help:
            ASSERT_EQ(help.topics.size(), b.topics + 1) << what;
            EXPECT_EQ(help.topics.back(), o.topic) << what;
            break;
        case Outcome::Box:
            ASSERT_GT(msgs.shown.size(), b.boxes) << what << " shows a box";
            EXPECT_EQ(msgs.shown.back().title, o.what) << what << boxes;
            break;
        case Outcome::OpenDialog: EXPECT_EQ(openDialog.asked.size(), b.opens + 1) << what << boxes; break;
        case Outcome::SaveDialog: EXPECT_EQ(dialogs.asked.size(), b.saves + 1) << what << boxes; break;
        case Outcome::Starts:
            ASSERT_EQ(started.started.size(), b.starts + 1) << what << boxes;
            EXPECT_EQ(QFileInfo(QString::fromStdString(started.started.back())).fileName().toStdString(), o.what);
            break;
        case Outcome::Ends: EXPECT_TRUE(main->ended()) << what << boxes; break;
        }
    }
};

/** Every item below `m` that a user can reach, with the menus on its way. */
void reachable(QMenu* m, std::vector<QMenu*> way, std::vector<std::pair<std::vector<QMenu*>, QAction*>>& out) {
    way.push_back(m);
    for (QAction* a : m->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        if (a->menu()) reachable(a->menu(), way, out);
        else out.push_back({way, a});
    }
}

std::vector<std::pair<std::vector<QMenu*>, QAction*>> menuBarItems(QMenuBar* bar, const QString& except) {
    std::vector<std::pair<std::vector<QMenu*>, QAction*>> out;
    for (QAction* top : bar->actions()) {
        if (!top->isVisible() || top->objectName() == except) continue;
        if (top->menu()) reachable(top->menu(), {}, out);
        else out.push_back({{}, top});
    }
    return out;
}

} // namespace

TEST_F(MenuWalk, EveryItemOfTheMenuBarAndEveryToolbarButtonHasARow) {
    // the window list is walked on its own below
    std::set<std::string> items, rows;
    for (const auto& [way, a] : menuBarItems(main->mainMenuBar(), "mnuFenster")) items.insert(a->objectName().toStdString());
    for (const auto& [name, c] : kMenuCommands) rows.insert(name);
    EXPECT_EQ(items, rows) << "an item without a row: what does it do?";
    std::set<int> buttons, buttonRows;
    for (int n = 1; n <= 36; ++n)
        if (QAction* a = main->toolButton(n); a && !a->isSeparator() && a->isVisible()) buttons.insert(n);
    for (const auto& [n, c] : kToolButtons) buttonRows.insert(n);
    EXPECT_EQ(buttons, buttonRows);
}

class MenuItemWalk : public MenuWalk, public ::testing::WithParamInterface<std::string> {};

TEST_P(MenuItemWalk, OpensItsWindowOrDoesItsCommand) {
    const std::string& name = GetParam();
    const Command& c = kMenuCommands.at(name);
    prepare(c);
    bool found = false;
    for (const auto& [way, a] : menuBarItems(main->mainMenuBar(), "mnuFenster")) {
        if (a->objectName().toStdString() != name) continue;
        found = true;
        const Before b = before();
        for (QMenu* m : way) emit m->aboutToShow();  // opening the menus on the way
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
        QApplication::processEvents();
        expectOutcome(c.outcome, b, name);
    }
    EXPECT_TRUE(found) << name << " is an item a user reaches";
}

std::vector<std::string> menuRows() {
    std::vector<std::string> v;
    for (const auto& [name, c] : kMenuCommands) v.push_back(name);
    return v;
}

std::string testName(const std::string& item) {
    std::string s;
    for (char ch : item) s += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Veloran, MenuItemWalk, ::testing::ValuesIn(menuRows()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return testName(p.param); });

class ToolButtonWalk : public MenuWalk, public ::testing::WithParamInterface<int> {};

TEST_P(ToolButtonWalk, OpensItsWindowOrDoesItsCommand) {
    const int n = GetParam();
    const Command& c = kToolButtons.at(n);
    prepare(c);
    const Before b = before();
    ASSERT_TRUE(main->toolButton(n)->isEnabled());
    main->toolButton(n)->trigger();
    QApplication::processEvents();
    expectOutcome(c.outcome, b, "button " + std::to_string(n));
}

std::vector<int> buttonRows() {
    std::vector<int> v;
    for (const auto& [n, c] : kToolButtons) v.push_back(n);
    return v;
}

INSTANTIATE_TEST_SUITE_P(Veloran, ToolButtonWalk, ::testing::ValuesIn(buttonRows()));

TEST_F(MenuWalk, TheTwoHelpButtonsOfTheToolbarShowTheirPages) {
    main->cmdUebungen()->click();
    main->cmdErstnutzer()->click();
    EXPECT_EQ(help.topics, (std::vector<int>{11225, 11223}));
}

namespace {

/** A caption as the menu shows it: without its "&", blanks run together. */
QString shownCaption(QString text) {
    text.remove('&');
    return text.simplified();
}

/** The page's text without its tags, its entities read. */
QString pageText(const QString& html) {
    QString t = html;
    t.remove(QRegularExpression("<[^>]*>"));
    t.replace("&gt;", ">").replace("&lt;", "<").replace("&amp;", "&");
    return t.simplified();
}

/** The help pages' texts (tags dropped), by file name. */
std::vector<std::pair<QString, QString>> helpPages() {
    std::vector<std::pair<QString, QString>> pages;
    for (const QString& page : QDir(":/help").entryList({"*.html"})) {
        QFile f(":/help/" + page);
        if (f.open(QIODevice::ReadOnly)) pages.push_back({page, pageText(QString::fromUtf8(f.readAll()))});
    }
    return pages;
}

/** The item at the end of a menu path ("Daten", "letzte Sitzung laden") of
 *  the menu bar, the menus on its way; null when a step has no such caption. */
QAction* menuItemOf(QMenuBar* bar, const QStringList& path, std::vector<QMenu*>* way = nullptr) {
    QList<QAction*> level = bar->actions();
    QAction* found = nullptr;
    for (const QString& caption : path) {
        found = nullptr;
        for (QAction* a : level)
            if (!a->isSeparator() && a->isVisible() && shownCaption(a->text()) == caption) found = a;
        if (!found) return nullptr;
        if (found->menu() && way) way->push_back(found->menu());
        level = found->menu() ? found->menu()->actions() : QList<QAction*>{};
    }
    return found;
}

/** The steps of a path "„Daten“ › „letzte Sitzung laden“" after its first. */
QStringList furtherSteps(const QString& steps) {
    static const QRegularExpression step(" › „([^“]*)“");
    QStringList path;
    for (auto it = step.globalMatch(steps); it.hasNext();) path << it.next().captured(1);
    return path;
}

} // namespace

// The help pages name menus as a user finds them: every "Menü" is followed by
// its path, „Daten“ › „letzte Sitzung laden“, and each step is a caption of
// the menu bar or of the menu before it.
TEST_F(MenuWalk, EveryMenuPathTheHelpPagesNameExists) {
    const auto pages = helpPages();
    ASSERT_FALSE(pages.empty()) << "the help pages are built in";
    const QRegularExpression pathAt("^Menü „([^“]*)“((?: › „[^“]*“)*)");
    for (const auto& [page, text] : pages) {
        for (qsizetype at = text.indexOf("Menü"); at >= 0; at = text.indexOf("Menü", at + 1)) {
            const QString from = text.mid(at);
            const auto m = pathAt.match(from);
            ASSERT_TRUE(m.hasMatch()) << page.toStdString() << ": a menu without its path: " << from.left(60).toStdString();
            const QStringList path = QStringList{m.captured(1)} + furtherSteps(m.captured(2));
            EXPECT_NE(menuItemOf(main->mainMenuBar(), path), nullptr)
                << page.toStdString() << ": no such menu item: " << path.join(" › ").toStdString();
        }
    }
}

// A window a page names together with its menu item opens from that item
// under the title the page gives it.
TEST_F(MenuWalk, EveryWindowTheHelpPagesOpenByMenuHasTheirTitle) {
    const QRegularExpression windowAt("Fenster „([^“]*)“ \\(Menü „([^“]*)“((?: › „[^“]*“)*)\\)");
    int named = 0;
    for (const auto& [page, text] : helpPages()) {
        for (auto it = windowAt.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            const QString title = m.captured(1);
            SCOPED_TRACE(page.toStdString() + ": " + title.toStdString());
            // each from a fresh start: an open window may bring its own menus into the bar
            if (named > 0) {
                endVeloran();
                startVeloran();
            }
            std::vector<QMenu*> way;
            QAction* item = menuItemOf(main->mainMenuBar(), QStringList{m.captured(2)} + furtherSteps(m.captured(3)), &way);
            ASSERT_NE(item, nullptr);
            ASSERT_EQ(item->menu(), nullptr) << "the path ends at an item, not a menu";
            const auto row = kMenuCommands.find(item->objectName().toStdString());
            ASSERT_NE(row, kMenuCommands.end());
            ASSERT_EQ(row->second.outcome.kind, Outcome::Window);
            prepare(row->second);
            for (QMenu* menu : way) emit menu->aboutToShow();
            item->trigger();
            QApplication::processEvents();
            QWidget* w = registry.form(row->second.outcome.what);
            ASSERT_NE(w, nullptr);
            // the data editor's title goes on with the data file's name
            EXPECT_TRUE(w->windowTitle().trimmed().startsWith(title)) << w->windowTitle().toStdString();
            ++named;
        }
    }
    EXPECT_GT(named, 0);
}

// "Fenster" lists the open windows; choosing one brings it to the front.
TEST_F(MenuWalk, WindowMenuBringsEachOpenWindowToTheFront) {
    main->item("mnuBatchR")->trigger();
    main->item("mnuEditXY")->trigger();
    QApplication::processEvents();
    QMenu* list = main->menu("mnuFenster");
    emit list->aboutToShow();
    QStringList captions;
    for (QAction* a : list->actions()) captions << a->text();
    EXPECT_TRUE(captions.contains("Batch-Reaktor, isotherm")) << captions.join(" | ").toStdString();
    EXPECT_GE(captions.size(), 3) << "the model window, the reactor and the x-y editor";
    for (int i = 0; i < captions.size(); ++i) {
        emit list->aboutToShow();
        QAction* a = list->actions().at(i);
        a->trigger();
        QApplication::processEvents();
        ASSERT_NE(main->mdiArea()->activeSubWindow(), nullptr);
        EXPECT_EQ(main->mdiArea()->activeSubWindow()->windowTitle().trimmed(), captions[i]);
    }
}

// An item of the chart's menus that puts back what a fresh chart shows, and
// the item that takes it away first.
const std::map<QString, QString> kTakenAwayFirst = {
    {"&Einfügen... > alle Kurvenetiketts", "&Löschen... > alle Kurvenetiketts"},
};

// The chart window's own menus, which stand in the menu bar while the chart is
// the active window: every item a user can choose there does something one
// can see, answer or find on the clipboard.
TEST_F(MenuWalk, EveryItemOfTheChartsMenusDoesSomething) {
    int printers = 0;
    auto drawChart = [this, &printers]() -> frmVGraph2D* {
        windows->chart.choosePrinter = [&printers](QPrinter&) {
            ++printers;
            return false;  // the user cancels the print dialog
        };
        loadProject(firstOrderData());
        main->modelWindow()->optTyp(2)->click();
        main->item("mnuctGraph")->trigger();
        QApplication::processEvents();
        registry.form("frmPrepareTimeDiagram")->findChild<QAbstractButton*>("cmdDrawctDiagram")->click();
        QApplication::processEvents();
        return registry.formAs<frmVGraph2D>(frmVGraph2D::kName);
    };
    // What a user can see, answer or paste; an item that does nothing changes none of it.
    auto seen = [this, &printers](frmVGraph2D* chart) {
        QApplication::processEvents();
        QStringList s;
        s << QString::number(msgs.shown.size()) << QString::number(help.topics.size()) << QString::number(dialogs.asked.size())
          << QString::number(printers) << QGuiApplication::clipboard()->text()
          << QString::number(QGuiApplication::clipboard()->image().cacheKey());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) s << w->objectName() << w->windowTitle();
        for (QAction* a : main->mainMenuBar()->actions()) s << a->text();
        if (main->mdiArea()->activeSubWindow()) s << main->mdiArea()->activeSubWindow()->windowTitle();
        const QImage picture = chart->grab().toImage();
        s << QString::number(qHashBits(picture.constBits(), static_cast<std::size_t>(picture.sizeInBytes())));
        return s.join('|');
    };
    // the items by their captions on the way, found again in each fresh program
    std::vector<QStringList> ways;
    std::function<void(QMenu*, QStringList)> collect = [&](QMenu* m, QStringList way) {
        way << m->title();
        for (QAction* a : m->actions()) {
            if (a->isSeparator()) continue;
            if (a->menu()) collect(a->menu(), way);
            else ways.push_back(way + QStringList{a->text()});
        }
    };
    frmVGraph2D* chart = drawChart();
    ASSERT_NE(chart, nullptr);
    for (QAction* top : chart->menuBarActions()) {
        if (top->menu()) collect(top->menu(), {});
        else ways.push_back({top->text()});
    }
    QGuiApplication::clipboard()->clear();
    int walked = 0;
    for (const QStringList& way : ways) {
        SCOPED_TRACE(way.join(" > ").toStdString());
        endVeloran();
        startVeloran();
        chart = drawChart();
        ASSERT_NE(chart, nullptr);
        // Opens the menus on the way as a user would; the item, or nullptr
        // where a menu on the way or the item is not there for a user.
        auto reach = [&](const QStringList& path) -> QAction* {
            QList<QAction*> level = chart->menuBarActions();
            QAction* item = nullptr;
            for (const QString& caption : path) {
                item = nullptr;
                for (QAction* a : level)
                    if (a->text() == caption) item = a;
                if (!item || !item->isVisible() || !item->isEnabled()) return nullptr;
                if (item->menu()) {
                    emit item->menu()->aboutToShow();
                    level = item->menu()->actions();
                }
            }
            return item;
        };
        // an item that puts back what the chart shows already is chosen after taking it away
        if (const auto first = kTakenAwayFirst.find(way.join(" > ")); first != kTakenAwayFirst.end()) {
            QAction* away = reach(first->second.split(" > "));
            ASSERT_NE(away, nullptr) << first->second.toStdString();
            away->trigger();
        }
        QAction* item = reach(way);
        if (!item) continue;  // not there for a user in this chart
        const QString before = seen(chart);
        item->trigger();
        EXPECT_NE(seen(chart), before) << "nothing happened";
        ++walked;
    }
    EXPECT_GT(walked, 20) << "the items of a chart with curves and measured points";
}

