#pragma once
// The base of the two small evaluation calculators (rate from a spline,
// Arrhenius/Eyring): a fixed MDI child registered by name, with its
// remembered place, numeric boxes that select their text on focus, Esc on
// the close button and an activation handler run whenever it becomes the
// active child.
#include "simwindow/ui/sim_context.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>

class QLineEdit;
class QPushButton;

class CalcWindowBase : public QWidget {
    Q_OBJECT
public:
    CalcWindowBase(SimContext& ctx, const char* name, int16_t& top, int16_t& left);
    ~CalcWindowBase() override;

    /** Makes this the active child (its activation handler runs) and gives it the focus. */
    void activate();
    /** Unloads the window (its place is stored). */
    void unloadSelf();

protected:
    /** Runs when the window becomes the active child (also after loading). */
    virtual void Form_Activate() {}
    /** A numeric box: CheckNumKey filter (Ctrl+C/V pass), `enter` on Enter, text selected on focus. */
    void numericBox(QLineEdit* box, std::function<void()> enter);
    /** Esc presses the button. */
    void cancelButton(QPushButton* b);
    QWidget* frame() const;

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

    SimContext& ctx_;
    vel::Workspace& ws_;

private:
    void activated();
    void fitContents();
    int16_t& top_;
    int16_t& left_;
    bool placed_ = false;
    std::map<QObject*, std::pair<QLineEdit*, std::function<void()>>> boxes_;
};
