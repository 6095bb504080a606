#pragma once
// Icons from images compiled into the program or into Qt, read straight from
// their resources. Neither the icon theme nor the image-format plugins are
// consulted: a theme lookup or QIcon(fileName) loads and asks every image
// plugin first, which delays the first paint of the main window noticeably.
#include <QIcon>
#include <QStyle>

#include <initializer_list>

namespace plat {

// An icon from PNG resources, one file per size (e.g. ":/icons/x_32.png").
QIcon pngIcon(std::initializer_list<const char*> resources);

// The standard toolbar image for `sp` as Qt draws it without an icon theme;
// images Qt has no compiled-in file for come from the style. Given the size
// it is first shown at (device pixels), the image for that size is read on
// the start's thread (platform/ui/start_beside.h) ahead of the first paint.
QIcon builtInIcon(QStyle::StandardPixmap sp, const QStyle& style, QSize shownAt = {});

// Whether an image read ahead waits for its first paint (for the tests).
bool readAheadWaiting(const QString& resource);

} // namespace plat
