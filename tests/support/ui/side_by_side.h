#pragma once
// Two windows grabbed side by side into one PNG, to look at a dialog beside its chart.
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace testing_support {

inline bool saveSideBySide(QWidget* left, QWidget* right, const QString& path) {
    const QImage a = left->grab().toImage(), b = right->grab().toImage();
    QImage both(a.width() + b.width() + 10, std::max(a.height(), b.height()), QImage::Format_RGB32);
    both.fill(Qt::lightGray);
    QPainter p(&both);
    p.drawImage(0, 0, a);
    p.drawImage(a.width() + 10, 0, b);
    p.end();
    return both.save(path);
}

} // namespace testing_support
