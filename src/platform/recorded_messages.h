#pragma once
// Messages for a computation that runs beside the event loop: it cannot show
// a box itself, so the boxes it asks for are kept (answered with OK) and
// shown by the window once the computation has ended.
#include "platform/messages.h"

#include <string>
#include <vector>

namespace plat {

class RecordedMessages : public Messages {
public:
    struct Box {
        std::string text;
        int style;
        std::string title;
    };
    std::vector<Box> boxes;
    int beeps = 0;

    int msgBox(const std::string& text, int style, const std::string& title) override {
        boxes.push_back({text, style, title});
        return AnsOk;
    }
    void beep() override { ++beeps; }

    /** Shows the kept boxes and beeps on `to`, in their order. */
    void replay(Messages& to) const {
        for (const Box& b : boxes) to.msgBox(b.text, b.style, b.title);
        for (int i = 0; i < beeps; ++i) to.beep();
    }
};

} // namespace plat
