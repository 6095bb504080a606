#pragma once
// An MDI child with a menu bar of its own: while it is the active child, its
// menus stand in the main window's menu bar in place of the main menus, which
// return as soon as another child becomes active or the child goes away.
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace plat {

/** A window that brings its own menu bar: the top-level menus, in order. */
class OwnMenuBar {
public:
    virtual ~OwnMenuBar() = default;
    virtual QList<QAction*> menuBarActions() const = 0;
};

class MdiMenuSwitch : public QObject {
    Q_OBJECT
public:
    /** Watches the MDI area of `main`; made a child of the area, so of(area) finds it. */
    MdiMenuSwitch(QMainWindow* main, QMdiArea* area);
    /** The switch installed on an MDI area, or nullptr. */
    static MdiMenuSwitch* of(QMdiArea* area);

    /** Puts the main menus back (the child's own menu stays until it is active again). */
    Q_SLOT void showMainMenu();
    /** True while a child's own menus stand in the menu bar. */
    bool showingChildMenu() const { return childShown_; }

private:
    void onActivated(QMdiSubWindow* sub);
    void showChildMenu(QWidget* child, const QList<QAction*>& actions);

    QMainWindow* main_;
    QMdiArea* area_;
    QList<QAction*> mainActions_;
    QPointer<QWidget> shownFor_;
    bool childShown_ = false;
};

} // namespace plat
