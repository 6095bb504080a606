#pragma once
// Choosing an item of VELORAN's menu bar as a user does: the menus on the way
// open first (their opening handlers enable or disable the items), then the
// item is chosen and the events it caused are handled.
#include "mainwindow/ui/mdi_vel.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace testing_support {

inline void chooseMenuItem(MDIVEL& main, const char* item) {
    for (QMenu* m : main.findChildren<QMenu*>())
        if (m->actions().contains(main.item(item))) emit m->aboutToShow();
    main.item(item)->trigger();
    QApplication::processEvents();
}

} // namespace testing_support
