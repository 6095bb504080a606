#pragma once
// A bare MDI main window with the menu switch, as VELORAN's main window has it.
#include "platform/ui/mdi_menus.h"

#include <QMainWindow>
#include <QMdiArea>

namespace testing_support {

class MdiShell : public QMainWindow {
public:
    MdiShell() : mdi_(new QMdiArea(this)) {
        setCentralWidget(mdi_);
        new plat::MdiMenuSwitch(this, mdi_);
        resize(1024, 720);
    }
    QMdiArea* mdiArea() const { return mdi_; }

private:
    QMdiArea* mdi_;
};

} // namespace testing_support
