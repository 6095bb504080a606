// VELORAN: start of the program.
#include "mainwindow/ui/mdi_vel.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("VELORAN");
    MDIVEL w;
    w.show();
    return app.exec();
}
