#pragma once
// What the simulation windows and their satellites (value table, single-point
// calculator) need of the program around them. The running program fills it
// from the main window; tests fill it with their fakes.
#include "chart/ui/frm_vgraph2d.h"
#include "shared/ui/app_context.h"
#include "platform/file_dialogs.h"

#include <QString>

#include <functional>
#include <string>

class QMdiArea;
class QWidget;

struct SimContext {
    AppContext& app;
    ChartContext& chart;
    plat::FileDialogs& dialogs;
    /** The MDI area the windows open in. */
    QMdiArea* mdi = nullptr;
    /** Unloads a window by name when it is loaded (its close handler runs). */
    std::function<void(const std::string&)> unloadForm{};
    /** Shows a window by name, loading it when needed; nullptr when it does not exist. */
    std::function<QWidget*(const std::string&)> showForm{};
    /** Shows a window modally and returns when it is closed; tests drive it
     *  here instead of waiting. Unset: the window's own event loop. */
    std::function<void(QWidget&)> runModal{};
    /** Prints a text in a fixed font; unset: the system's default printer. */
    std::function<void(const QString& text, const QString& family, int pointSize)> printText{};
};
