// The yardstick of scripts/startup_time.sh: an empty Qt window of the main
// window's size, shown maximised as it is and timed by the same watcher, so
// the difference between the two medians is what VELORAN adds at its start.
// (Without a window manager, as under Xvfb, a window keeps its own size when
// maximised; painting a smaller one would flatter the yardstick.)
#include "platform/ui/first_paint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle("leer");
    w.resize(1280, 860); // the main window's size before it is maximised
    plat::reportFirstPaint(&w);
    w.showMaximized();
    return app.exec();
}
