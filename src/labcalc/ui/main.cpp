// Dosmo, the laboratory calculator: start of the program.
#include "labcalc/dosmo_state.h"
#include "labcalc/ui/mdi_dosmo.h"
#include "platform/ui/qt_messages.h"

#include "platform/ui/german_ui.h"
#include "platform/ui/guarded_application.h"

#include "platform/ui/first_paint.h"
#include "platform/ui/painting_thread_style.h"
#include "platform/ui/start_beside.h"

#include <QApplication>

int main(int argc, char** argv) {
    plat::StartBeside beside; // reads the font configuration while the application connects to the display
    plat::GuardedApplication app(argc, argv);
    beside.applicationMade();
    QApplication::setApplicationName("Dosmo");
    plat::paintOnThePaintingThread();
    plat::installGermanQtTexts(app);
    dosmo::DosmoState state;
    plat::QtMessages messages;
    app.setMessages(&messages);
    MDIDosmo w(state, messages);
    messages.setParent(&w);
    QApplication::setWindowIcon(w.windowIcon()); // top-level windows too
    plat::reportFirstPaint(&w);
    w.show();
    const int result = app.exec();
    beside.join(); // long done; before the application object goes
    app.setMessages(nullptr); // the message boxes end before the application object
    return result;
}
