#pragma once
// Windows the core writes to by control name, as plain records: which
// windows are loaded and what was last written into each control.
#include "platform/forms.h"

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace testing_support {

class FakeForm : public plat::FormControls {
public:
    using Key = std::pair<std::string, int>;
    std::map<Key, std::string> text, caption, toolTip;
    std::map<Key, bool> enabled;
    std::vector<Key> selected;
    /** Runs after a text is written, as the window's change handler would. */
    std::function<void(const std::string& control, int index, const std::string& text)> onText;

    void setText(std::string_view c, int i, const std::string& t) override {
        text[{std::string(c), i}] = t;
        if (onText) onText(std::string(c), i, t);
    }
    void setCaption(std::string_view c, int i, const std::string& t) override { caption[{std::string(c), i}] = t; }
    void setEnabled(std::string_view c, int i, bool e) override { enabled[{std::string(c), i}] = e; }
    void setToolTip(std::string_view c, int i, const std::string& t) override { toolTip[{std::string(c), i}] = t; }
    void select(std::string_view c, int i) override { selected.emplace_back(std::string(c), i); }

    std::string textOf(const std::string& c, int i = plat::kNoIndex) const { return find(text, c, i); }
    std::string captionOf(const std::string& c, int i = plat::kNoIndex) const { return find(caption, c, i); }

private:
    static std::string find(const std::map<Key, std::string>& m, const std::string& c, int i) {
        auto it = m.find({c, i});
        return it == m.end() ? "<unset>" : it->second;
    }
};

class FakeForms : public plat::Forms {
public:
    std::map<std::string, FakeForm, std::less<>> loaded;

    FakeForm& open(std::string_view name) { return loaded[std::string(name)]; }
    bool IsFormLoaded(std::string_view name) const override { return loaded.find(name) != loaded.end(); }
    plat::FormControls* loadedForm(std::string_view name) override {
        auto it = loaded.find(name);
        return it == loaded.end() ? nullptr : &it->second;
    }
};

} // namespace testing_support
