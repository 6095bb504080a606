#pragma once
// Both programs speak German: the dialogs Qt brings along (file, colour, font
// and print dialogs) get Qt's own German texts.
class QCoreApplication;

namespace plat {

/** Installs Qt's German translation of its own dialogs; false when it is not installed. */
bool installGermanQtTexts(QCoreApplication& app);

} // namespace plat
