#include "platform/ui/mdi_menus.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace plat {

MdiMenuSwitch::MdiMenuSwitch(QMainWindow* main, QMdiArea* area) : QObject(area), main_(main), area_(area) {
    setObjectName("MdiMenuSwitch");
    connect(area, &QMdiArea::subWindowActivated, this, &MdiMenuSwitch::onActivated);
}

MdiMenuSwitch* MdiMenuSwitch::of(QMdiArea* area) {
    return area ? area->findChild<MdiMenuSwitch*>("MdiMenuSwitch", Qt::FindDirectChildrenOnly) : nullptr;
}

void MdiMenuSwitch::onActivated(QMdiSubWindow* sub) {
    QWidget* child = sub ? sub->widget() : nullptr;
    if (auto* own = dynamic_cast<OwnMenuBar*>(child)) {
        showChildMenu(child, own->menuBarActions());
        return;
    }
    // Null comes also when the whole program loses the focus: keep the child's
    // menus then, as long as the child is still there.
    if (!sub && shownFor_ && area_->subWindowList().contains(qobject_cast<QMdiSubWindow*>(shownFor_->parentWidget())))
        return;
    showMainMenu();
}

void MdiMenuSwitch::showChildMenu(QWidget* child, const QList<QAction*>& actions) {
    QMenuBar* bar = main_->menuBar();
    if (!childShown_) mainActions_ = bar->actions();
    for (QAction* a : bar->actions()) bar->removeAction(a);
    bar->addActions(actions);
    if (shownFor_ != child) {
        if (shownFor_) disconnect(shownFor_, &QObject::destroyed, this, &MdiMenuSwitch::showMainMenu);
        // The child going away brings the main menus back.
        connect(child, &QObject::destroyed, this, &MdiMenuSwitch::showMainMenu);
    }
    shownFor_ = child;
    childShown_ = true;
}

void MdiMenuSwitch::showMainMenu() {
    if (!childShown_) return;
    QMenuBar* bar = main_->menuBar();
    for (QAction* a : bar->actions()) bar->removeAction(a);
    bar->addActions(mainActions_);
    mainActions_.clear();
    if (shownFor_) disconnect(shownFor_, &QObject::destroyed, this, &MdiMenuSwitch::showMainMenu);
    shownFor_ = nullptr;
    childShown_ = false;
}

} // namespace plat
