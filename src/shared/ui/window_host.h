#pragma once
// What the windows need of the main window they open in: its MDI area, the
// opening of windows by name, the kinetic-model window, and the menu items,
// toolbar buttons and context menus that a window enables or pops up. The
// main window implements it, tests use the real one; the windows see this
// and never the main window's own headers.
#include <QString>

#include <functional>
#include <string>

class QAction;
class QMdiArea;
class QPoint;
class QWidget;

class WindowHost {
public:
    /** The main window itself: the parent of the top-level tool windows. */
    virtual QWidget* mainWidget() = 0;
    /** The MDI area the windows open in. */
    virtual QMdiArea* mdiArea() const = 0;
    /** Lets a window be opened by name from the menus. */
    virtual void registerWindowFactory(const std::string& name, std::function<QWidget*()> make) = 0;
    /** Shows the window of that name as an MDI child, creating it when not loaded;
     *  nullptr when none is registered under that name or it could not be made. */
    virtual QWidget* showForm(const std::string& name) = 0;
    /** Unloads the window of that name when it is loaded (its close handler runs). */
    virtual void unloadForm(const std::string& name) = 0;
    /** Shows the kinetic-model window, loading it when it is not loaded. */
    virtual void showModelForm() = 0;
    /** The kinetic-model window; nullptr when it is not loaded. */
    virtual QWidget* modelForm() const = 0;
    /** A menu item by control name, arrays as "mnuctAusw(1)"; nullptr when unknown. */
    virtual QAction* item(const QString& name) const = 0;
    /** Toolbar button 1..36. */
    virtual QAction* toolButton(int n) const = 0;
    /** Pops up an editor context menu (1 data editor, 2 x-y editor) at a global place. */
    virtual void popupEditMenu(int which, const QPoint& globalPos) = 0;

protected:
    ~WindowHost() = default;
};
