#pragma once
// A Messages that records every box and answers from a script; without a
// scripted answer it presses the box's default button.
#include "platform/messages.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct ShownBox {
    std::string text;
    int style = 0;
    std::string title;
};

class ScriptedMessages : public plat::Messages {
public:
    std::vector<ShownBox> shown;
    std::deque<int> answers;
    int beeps = 0;
    /** Called while a box stands, before it is answered: what the windows show beside it. */
    std::function<void(const ShownBox&)> whileShown;

    int msgBox(const std::string& text, int style, const std::string& title) override;
    void beep() override { ++beeps; }

    /** The default answer of a box of this style: its first button, or the one DefaultButtonN names. */
    static int defaultAnswer(int style);
    const ShownBox& last() const { return shown.back(); }
};

} // namespace testing_support
