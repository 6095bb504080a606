// Dosmo, the laboratory calculator: start of the program.
#include "labcalc/dosmo_state.h"
#include "labcalc/ui/mdi_dosmo.h"
#include "platform/ui/qt_messages.h"

#include "platform/ui/german_ui.h"
#include "platform/ui/guarded_application.h"

#include "platform/ui/first_paint.h"
#include "platform/ui/font_start.h"

#include <QApplication>

int main(int argc, char** argv) {
    plat::FontStart fonts; // beside the application object's connection to the display
    plat::GuardedApplication app(argc, argv);
    QApplication::setApplicationName("Dosmo");
    plat::installGermanQtTexts(app);
    dosmo::DosmoState state;
    plat::QtMessages messages;
    app.setMessages(&messages);
    fonts.join();
    MDIDosmo w(state, messages);
    messages.setParent(&w);
    QApplication::setWindowIcon(w.windowIcon()); // top-level windows too
    plat::reportFirstPaint(&w);
    w.show();
    const int result = app.exec();
    app.setMessages(nullptr); // the message boxes end before the application object
    return result;
}
