#include "mainwindow/ui/mdi_vel.h"

#include "platform/ui/mdi_menus.h"

#include <QMdiArea>

MDIVEL::MDIVEL(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    setWindowTitle("VELORAN");
    setCentralWidget(mdi_);
    // The chart window brings its own menu bar while it is the active child.
    new plat::MdiMenuSwitch(this, mdi_);
    resize(1024, 720);
}
