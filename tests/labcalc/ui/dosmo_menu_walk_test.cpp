// Every item of Dosmo's menu bar and every button of its toolbar, chosen as a
// user would: each opens its window or does its command, and an item added
// without a command shows up here.
#include "labcalc/ui/frm_calc_molmasse.h"
#include "labcalc/ui/frm_dos_options.h"
#include "labcalc/ui/frm_gemische.h"
#include "labcalc/ui/frm_units.h"
#include "labcalc/ui/mdi_dosmo.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

using namespace dosmo;

namespace {

struct DosmoWalk : ::testing::Test {
    QTemporaryDir ordner;
    DosmoState s;
    testing_support::ScriptedMessages msg;
    testing_support::ScriptedFileDialogs dialoge;
    std::vector<QUrl> geoeffnet;
    int enden = 0;
    std::unique_ptr<MDIDosmo> w;

    void SetUp() override { starte(); }
    void starte() {
        w = std::make_unique<MDIDosmo>(s, msg, nullptr, ordner.path().toStdString());
        w->setProgrammEnde([this] { ++enden; });
        w->setUrlOeffner([this](const QUrl& u) { geoeffnet.push_back(u); });
        w->setDateiDialoge(&dialoge);
        w->show();
        QApplication::processEvents();
    }
    /** True when this tool window is open and the active child. */
    bool vorn(QWidget* tool) const { return tool && tool->isVisible() && w->mdiArea()->activeSubWindow() == w->rahmen(tool); }
    /** True when this top-level window is shown. */
    static bool gezeigt(QWidget* fenster) { return fenster && fenster->isVisible(); }
};

/** Every item of the menu bar a user can reach, by caption. */
std::map<QString, QAction*> menuePunkte(QMenuBar* bar) {
    std::map<QString, QAction*> out;
    for (QAction* a : bar->actions()) {
        if (!a->isVisible()) continue;
        if (!a->menu()) out[a->text()] = a;
        else
            for (QAction* b : a->menu()->actions())
                if (!b->isSeparator() && b->isVisible()) out[b->text()] = b;
    }
    return out;
}

} // namespace

TEST_F(DosmoWalk, EveryMenuItemOpensItsWindowOrDoesItsCommand) {
    const std::map<QString, std::function<bool(DosmoWalk&)>> rows = {
        {"Einheitenumrechnung", [](DosmoWalk& t) { return t.vorn(t.w->units()); }},
        {"Vorgabe Stoffmengenanteile => Massenanteile", [](DosmoWalk& t) { return t.vorn(t.w->gemische()) && t.s.MischModus == 1; }},
        {"Vorgabe Massenanteile          => Stoffmengenanteile", [](DosmoWalk& t) { return t.vorn(t.w->gemische()) && t.s.MischModus == 2; }},
        {"Vorgabe Einwaage                =>  Stoffmengen- und Massenanteile",
         [](DosmoWalk& t) { return t.vorn(t.w->gemische()) && t.s.MischModus == 3; }},
        {"Vorgabe Massenanteile und Probevolumen           => Einwaage-Rezeptur",
         [](DosmoWalk& t) { return t.vorn(t.w->gemische()) && t.s.MischModus == 4; }},
        {"Vorgabe Stoffmengenanteile und Probevolumen   => Einwaage-Rezeptur",
         [](DosmoWalk& t) { return t.vorn(t.w->gemische()) && t.s.MischModus == 5; }},
        {" Molmasse-Rechner", [](DosmoWalk& t) { return t.vorn(t.w->molCalc()); }},
        {"Optionen", [](DosmoWalk& t) { return gezeigt(t.w->options()); }},
        {"go to Homepage / Update", [](DosmoWalk& t) { return t.geoeffnet.size() == 1; }},
        {"Copyright / Version", [](DosmoWalk& t) { return t.msg.shown.size() == 1 && t.msg.last().title == "Labor-Programm Dosmo"; }},
    };
    std::set<QString> items, named;
    for (const auto& [caption, a] : menuePunkte(w->menuBar())) items.insert(caption);
    for (const auto& [caption, check] : rows) named.insert(caption);
    EXPECT_EQ(items, named) << "an item without a row: what does it do?";

    for (const auto& [caption, check] : rows) {
        SCOPED_TRACE(caption.toStdString());
        w.reset();
        msg.shown.clear();
        geoeffnet.clear();
        starte();
        // the converter is open at start; its item brings it back after another tool
        if (caption == "Einheitenumrechnung") w->mnuMolCalc_Click();
        QAction* a = menuePunkte(w->menuBar())[caption];
        ASSERT_NE(a, nullptr);
        if (a->parent() != w->menuBar())
            for (QAction* top : w->menuBar()->actions())
                if (top->menu() && top->menu()->actions().contains(a)) emit top->menu()->aboutToShow();
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(check(*this)) << caption.toStdString();
    }
}

TEST_F(DosmoWalk, EveryToolbarButtonDoesItsCommand) {
    auto toolbarKnoepfe = [this] {
        std::vector<QAction*> k;
        for (QAction* a : w->toolbar1()->actions())
            if (!a->isSeparator() && a->isVisible() && !qobject_cast<QWidgetAction*>(a)) k.push_back(a);
        return k;
    };
    ASSERT_EQ(toolbarKnoepfe().size(), 3u) << "last session, load, save";

    // "letzte Sitzung laden": the molar-mass calculator of the session comes back
    w->mnuMolCalc_Click();
    w->close();  // writes the session
    ASSERT_EQ(enden, 1);
    starte();
    w->mnuUnit_Click();
    ASSERT_TRUE(vorn(w->units()));
    const std::vector<QAction*> knoepfe = toolbarKnoepfe();
    EXPECT_EQ(knoepfe[0]->toolTip(), " letzte Sitzung  laden  ");
    knoepfe[0]->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(vorn(w->molCalc()));

    // loading and saving ask for the file
    EXPECT_EQ(knoepfe[1]->toolTip(), " eine gespeicherte Sitzung  laden ");
    knoepfe[1]->trigger();
    ASSERT_EQ(dialoge.asked.size(), 1u);
    EXPECT_EQ(dialoge.asked.back().title, "Projekt laden");
    EXPECT_EQ(knoepfe[2]->toolTip(), " aktuelle Sitzung speichern unter... ");
    knoepfe[2]->trigger();
    ASSERT_EQ(dialoge.asked.size(), 2u);
    EXPECT_EQ(dialoge.asked.back().title, "Projekt speichern unter ...");

    // the two buttons at the right end end the program
    const int vorher = enden;
    w->picture1()->click();
    EXPECT_EQ(enden, vorher + 1);
    w.reset();
    starte();
    w->cmdExit()->click();
    EXPECT_EQ(enden, vorher + 2);
}
