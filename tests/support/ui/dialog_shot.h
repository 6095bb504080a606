#pragma once
// Looking at a dialog: the chart window and the dialog side by side in one
// picture, and the check that every control of the dialog shows whole.
#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace testing_support {

/** Grabs both windows into one picture at `path`; false when it could not be written. */
inline bool saveBeside(QWidget* left, QWidget* right, const QString& path) {
    const QImage a = left->grab().toImage(), b = right->grab().toImage();
    QImage both(a.width() + b.width() + 10, std::max(a.height(), b.height()), QImage::Format_RGB32);
    both.fill(Qt::lightGray);
    QPainter p(&both);
    p.drawImage(0, 0, a);
    p.drawImage(a.width() + 10, 0, b);
    p.end();
    return both.save(path);
}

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
