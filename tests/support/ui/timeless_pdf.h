#pragma once
// A picture file's bytes without a PDF's creation time, the one part that
// differs from one write to the next (SVG bytes pass unchanged).
#include <QByteArray>
#include <QRegularExpression>
#include <QString>

namespace testing_support {

inline QByteArray timeless(const QByteArray& picture) {
    return QString::fromLatin1(picture).remove(QRegularExpression(QStringLiteral("/CreationDate \\(D:[^)]*\\)"))).toLatin1();
}

} // namespace testing_support
