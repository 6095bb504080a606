#pragma once
// The window a message box or a file dialog opens over.
class QWidget;

namespace plat {

/** The window that asks: a modal dialog at work, else the active window, else
 *  `fallback`. While a window that stays on top is shown (the chart design
 *  dialog), a box asked for by any other window opens over that one instead:
 *  beneath it the box could be neither seen nor answered. */
QWidget* askingWindow(QWidget* fallback);

} // namespace plat
