#include "mainwindow/ui/mdi_vel.h"

#include <QMdiArea>

MDIVEL::MDIVEL(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    setWindowTitle("VELORAN");
    setCentralWidget(mdi_);
    resize(1024, 720);
}
