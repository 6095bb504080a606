#pragma once
// Looking at a dialog: every control of it shows whole.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

/** Every shown control below `root` lies inside its parent, and labels, buttons
 *  and text boxes are not squeezed below the size their content needs. */
inline void expectControlsWhole(const QWidget* root, const std::string& what) {
    for (const QWidget* c : root->findChildren<QWidget*>()) {
        if (!c->isVisible() || !c->parentWidget()) continue;
        const std::string which = what + " " + c->metaObject()->className() + " " + c->objectName().toStdString();
        EXPECT_TRUE(c->parentWidget()->rect().contains(c->geometry())) << which;
        if (qobject_cast<const QLabel*>(c) || qobject_cast<const QAbstractButton*>(c) ||
            qobject_cast<const QLineEdit*>(c)) {
            EXPECT_GE(c->width(), c->minimumSizeHint().width()) << which;
            EXPECT_GE(c->height(), c->minimumSizeHint().height()) << which;
        }
    }
}

} // namespace testing_support
