#pragma once
// Colours are kept in the workspace as RGB values with red in the lowest byte.
#include <QColor>

#include <cstdint>

namespace plat {

inline QColor colorOfRgb(int32_t v) { return QColor(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff); }
inline int32_t rgbOfColor(const QColor& c) { return int32_t(c.red() | (c.green() << 8) | (c.blue() << 16)); }

} // namespace plat
