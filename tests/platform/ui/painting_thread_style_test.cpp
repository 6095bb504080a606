// The programs' style: wide toolbars and tall group boxes, whose long runs of
// translucent pixels Qt hands in pieces to its thread pool under the
// application's style, are painted by the painting thread alone, and every
// pixel as the application's style paints it.
#include "support/ui/painting_thread.h"

#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QMainWindow>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testing_support::HeldPool;
using testing_support::ProgramsStyle;

std::unique_ptr<QWidget> withToolbar(Qt::ToolBarArea area, QSize size) {
    auto w = std::make_unique<QMainWindow>();
    auto* bar = new QToolBar("Werkzeuge");
    bar->setMovable(false);
    for (const char* text : {"Ar", "Ey", "XY"}) bar->addAction(text);
    w->addToolBar(area, bar);
    w->setCentralWidget(new QWidget);
    w->resize(size);
    return w;
}

std::unique_ptr<QWidget> groupBox(const char* title, QSize size) {
    auto box = std::make_unique<QGroupBox>(title);
    auto* rows = new QVBoxLayout(box.get());
    for (const char* text : {"0. Ordnung A => P", "1. Ordnung A => P", "2. Ordnung 2A => P"})
        rows->addWidget(new QRadioButton(text));
    box->resize(size);
    return box;
}

/** Painted with the pool held; true in `handedOver` where work went to it. */
QImage paintedHeld(QWidget& w, int patience, bool& handedOver) {
    HeldPool held(patience);
    QImage image = w.grab().toImage();
    handedOver = held.workWasHandedOver();
    return image;
}

} // namespace

TEST(PaintingThreadStyle, PaintsWideToolbarsAndTallGroupBoxesAloneAndAsTheStyleDoes) {
    const struct {
        const char* what;
        std::function<std::unique_ptr<QWidget>()> make;
    } cases[] = {
        {"toolbar across a wide window", [] { return withToolbar(Qt::TopToolBarArea, {1600, 300}); }},
        {"toolbar down a tall window", [] { return withToolbar(Qt::LeftToolBarArea, {400, 1000}); }},
        {"tall group box with a title", [] { return groupBox(" einfache Reaktionen", {640, 570}); }},
        {"tall group box without one", [] { return groupBox("", {300, 900}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto w = c.make();
        bool handedOver = false;
        // the case is one Qt hands over: the pool's holder gives up soon
        const QImage plain = paintedHeld(*w, 200, handedOver);
        ASSERT_TRUE(handedOver) << "Qt keeps these fills on the painting thread itself now";
        ProgramsStyle style;
        const QImage ours = paintedHeld(*w, 10000, handedOver);
        EXPECT_FALSE(handedOver) << "a fill went to the pool and waited for it";
        EXPECT_TRUE(ours == plain) << "some pixels differ";
    }
}
