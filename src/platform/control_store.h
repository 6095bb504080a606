#pragma once
// A SimForm that keeps its controls' properties in a table: the placeholders
// of a window that has no use for a name, and the fake window of the tests,
// which also records every write in order.
#include "platform/sim_form.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace plat {

class ControlStore : public SimForm {
public:
    struct Write {
        std::string name;   // lower-case key
        int index;
        Prop prop;
        std::string text;   // for text properties
        int value;          // for number properties
    };

    /** Declares a control (or one element of a control array); only declared
     *  controls take writes. Visible and Enabled start true. */
    void declare(std::string_view name, int index = kNoIndex);
    /** Declares elements first..last of a control array. */
    void declareArray(std::string_view name, int first, int last);

    using SimForm::setText;
    using SimForm::text;
    bool hasControl(std::string_view name, int index = kNoIndex) const override;
    void setText(std::string_view name, int index, Prop p, const std::string& value) override;
    std::string text(std::string_view name, int index, Prop p) const override;
    void setNum(std::string_view name, int index, Prop p, int value) override;
    int num(std::string_view name, int index, Prop p) const override;
    void focusWindow() override { ++focusCount; }

    /** Every write, in order. */
    std::vector<Write> writes;
    int focusCount = 0;

private:
    struct Values {
        std::map<Prop, std::string> texts;
        std::map<Prop, int> nums;
    };
    using Key = std::pair<std::string, int>;
    std::map<Key, Values> controls_;
};

} // namespace plat
