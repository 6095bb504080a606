#pragma once
// An automatic fit as a user starts it: "automat.", then "Start Auto-Fitting",
// and the window's events handled until the fit has shown its result (it runs
// beside the event loop).
#include "evaluation/ui/frm_vfitting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>

namespace testing_support {

/** True when the fit ended within a minute. */
inline bool runAutoFit(frmVFitting& w) {
    w.optManuAuto(1)->click();
    bool done = false;
    const QMetaObject::Connection c = QObject::connect(&w, &frmVFitting::fitFinished, &w, [&done] { done = true; });
    w.cmdAutoFitting->click();
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    QObject::disconnect(c);
    return done;
}

} // namespace testing_support
