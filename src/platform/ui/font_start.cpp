#include "platform/ui/font_start.h"

#include "platform/thread_start.h"

#ifdef VELORAN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <system_error>

namespace plat {

FontStart::FontStart() {
#ifdef VELORAN_HAVE_FONTCONFIG
    try {
        reader_ = startThread([] { FcInit(); });
    } catch (const std::system_error&) {
        // Qt reads the configuration itself at the first text
    }
#endif
}

FontStart::~FontStart() { join(); }

void FontStart::join() {
    if (reader_.joinable()) reader_.join();
}

} // namespace plat
