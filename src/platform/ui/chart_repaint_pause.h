#pragma once
// A run of chart changes that repaints once: repainting is suspended for the
// life of the object and resumed (as it was before) on every way out.
#include "platform/ui/chart2d.h"

namespace plat {

class RepaintPause {
public:
    explicit RepaintPause(Chart2D& ch) : ch_(ch), was_(ch.repaintOn()) { ch_.setRepaint(false); }
    ~RepaintPause() { ch_.setRepaint(was_); }
    RepaintPause(const RepaintPause&) = delete;
    RepaintPause& operator=(const RepaintPause&) = delete;

private:
    Chart2D& ch_;
    bool was_;
};

} // namespace plat
