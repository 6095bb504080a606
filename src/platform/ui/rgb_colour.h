#pragma once
// The program's colour values (Long RGB: red in the low byte) as Qt colours and back.
#include "shared/workspace.h"

#include <QColor>

#include <cstdint>

namespace plat {

inline QColor colorOfRgb(int32_t v) { return QColor(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff); }
inline int32_t rgbOfColor(const QColor& c) { return vel::rgb(c.red(), c.green(), c.blue()); }

} // namespace plat
