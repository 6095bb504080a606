#pragma once
// Tab through a window as a user does: from the control that has the focus,
// Tab after Tab, until the focus comes back. Every control a user works with
// (boxes, buttons, lists, check boxes, combo boxes) is reached on the way,
// and the focus leaves each one again.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

/** The name a fault report gives a control. */
inline std::string controlName(const QWidget* w) {
    QString n = w->objectName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) n += " \"" + b->text() + "\"";
    return std::string(w->metaObject()->className()) + " " + n.toStdString();
}

/** The controls of `root` a user tabs to: shown, enabled, taking the focus
 *  by Tab. */
inline std::vector<QWidget*> tabStops(const QWidget* root) {
    std::vector<QWidget*> stops;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (w->focusProxy()) continue;
        const bool works = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                           qobject_cast<QAbstractItemView*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                           qobject_cast<QPlainTextEdit*>(w);
        // the line edit of a combo box is reached with its box
        if (works && !(qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget()))) stops.push_back(w);
    }
    return stops;
}

/** The controls Tab reached from `start`, in order, until the focus came
 *  back to one it had; `stuck` is the control Tab did not leave, if any. */
struct TabWalk {
    std::vector<QWidget*> order;
    QWidget* stuck = nullptr;
};

/** The control that has the focus (a combo box for its line edit). */
inline QWidget* focusedControl() {
    QWidget* f = QApplication::focusWidget();
    if (auto* c = f ? qobject_cast<QComboBox*>(f->parentWidget()) : nullptr; c && c->lineEdit() == f) return c;
    return f;
}

inline TabWalk tabWalk(QWidget* start, int most = 400) {
    TabWalk walk;
    start->window()->activateWindow();  // the focus lives in the active window
    QApplication::processEvents();
    if (QApplication::activeWindow() != start->window()) QApplication::setActiveWindow(start->window());
    start->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    for (int i = 0; i < most; ++i) {
        QWidget* f = focusedControl();
        if (!f || std::find(walk.order.begin(), walk.order.end(), f) != walk.order.end()) break;
        walk.order.push_back(f);
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        QApplication::processEvents();
        if (focusedControl() == f) {
            walk.stuck = f;
            break;
        }
    }
    return walk;
}

/** What is wrong with the Tab order of `root`, one line per fault: controls
 *  Tab never reaches from `start`, and a control the focus does not leave. */
inline std::vector<std::string> tabOrderFaults(QWidget* root, QWidget* start) {
    std::vector<std::string> faults;
    const std::vector<QWidget*> stops = tabStops(root);
    // a window that takes no focus itself (or whose last focus is on a page
    // not shown) starts at its first control
    if ((!(start->focusPolicy() & Qt::TabFocus) || !start->isVisibleTo(root)) && !stops.empty()) start = stops.front();
    const TabWalk walk = tabWalk(start);
    const std::set<QWidget*> reached(walk.order.begin(), walk.order.end());
    // Tab enters a group of radio buttons at one of them, the arrow keys move inside it
    auto groupReached = [&reached](QWidget* w) {
        const auto* r = qobject_cast<QRadioButton*>(w);
        if (!r || !r->autoExclusive()) return false;
        for (QRadioButton* other : r->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (other->autoExclusive() && reached.count(other)) return true;
        return false;
    };
    std::vector<std::string> missed;
    for (QWidget* w : stops)
        if (!reached.count(w) && !groupReached(w)) missed.push_back("Tab never reaches " + controlName(w));
    // a control may keep Tab for itself only where there is nothing else to go to
    if (walk.stuck && !missed.empty()) faults.push_back("Tab stays in " + controlName(walk.stuck));
    faults.insert(faults.end(), missed.begin(), missed.end());
    if (!faults.empty()) {
        std::string o = "Tab went:";
        for (QWidget* w : walk.order) o += " [" + controlName(w) + "]";
        faults.push_back(o);
    }
    return faults;
}

/** The Tab order of `root` reaches every control from `start` and comes round. */
inline void expectTabReachesEveryControl(QWidget* root, QWidget* start, const std::string& what) {
    for (const std::string& f : tabOrderFaults(root, start)) ADD_FAILURE() << what << ": " << f;
}

} // namespace testing_support
