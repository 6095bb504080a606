// The chart window's menu "&Gestalten...": its items open the design dialog's pages.
#include "chart/ui/frm_vgraph2d.h"

#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"

#include <QAction>
#include <QMenu>

// Fills mnuGestalten, which must already exist, and routes each entry's click to objGestaltung;
// the lambdas read that pointer only when they run, not during wiring.
void frmVGraph2D::wireDesignMenu() {
    mnuKurvenDesign = mnuGestalten->addAction("Kurve");
    connect(mnuKurvenDesign, &QAction::triggered, this, [this] {
        objGestaltung->mnuKurvenDesign_Click();
    });
    mnuPunktDesign = mnuGestalten->addAction("Punktsatz");
    connect(mnuPunktDesign, &QAction::triggered, this, [this] {
        objGestaltung->mnuPunktDesign_Click();
    });
    mnuDesignMore = mnuGestalten->addAction("Diagramm");
    connect(mnuDesignMore, &QAction::triggered, this, [this] {
        objGestaltung->mnuDesignMore_Click();
    });
    mnuBeschriftungen = mnuGestalten->addMenu("Beschriftungen");
    const char* texts[] = {"Kopftext", "Zusatz-Text", "x-Achsenbeschriftung", "y-Achsenbeschriftung",
                           "Kurvenetikett/Legende"};
    // Numbers start at 1, texts at 0: i = 2 adds "Zusatz-Text" and passes 2, as a right click on
    // the chart's footer does, so the order of texts matters.
    for (int i = 1; i <= 5; ++i) {
        mnuTextDesign[std::size_t(i)] = mnuBeschriftungen->addAction(texts[i - 1]);
        // i is captured by value because the loop variable is gone when the item is triggered.
        connect(mnuTextDesign[std::size_t(i)], &QAction::triggered, this, [this, i] {
            objGestaltung->mnuTextDesign_Click(i);
        });
    }
    // Runs at every opening, before the menu appears and so before an item can be chosen.
    connect(mnuGestalten, &QMenu::aboutToShow, this, [this] {
        objGestaltung->mnuDesign_Click();
    });
}
