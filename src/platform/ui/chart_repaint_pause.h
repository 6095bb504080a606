#pragma once
// A run of chart changes that repaints once: repainting is suspended for the
// life of the object and resumed (as it was before) on every way out; at once,
// or `queued` from the event loop (a long redraw then does not lengthen the
// handler that made the changes).
#include "platform/ui/chart2d.h"

namespace plat {

class RepaintPause {
public:
    explicit RepaintPause(Chart2D& ch, bool queued = false) : ch_(ch), was_(ch.repaintOn()), queued_(queued) {
        ch_.setRepaint(false);
    }
    ~RepaintPause() { ch_.setRepaint(was_, queued_); }
    RepaintPause(const RepaintPause&) = delete;
    RepaintPause& operator=(const RepaintPause&) = delete;

private:
    Chart2D& ch_;
    bool was_;
    bool queued_;
};

} // namespace plat
