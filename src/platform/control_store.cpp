#include "platform/control_store.h"

namespace plat {

void ControlStore::declare(std::string_view name, int index) {
    Values& v = controls_[{controlKey(name), index}];
    v.nums.emplace(Prop::Visible, 1);
    v.nums.emplace(Prop::Enabled, 1);
}

void ControlStore::declareArray(std::string_view name, int first, int last) {
    for (int i = first; i <= last; ++i) declare(name, i);
}

bool ControlStore::hasControl(std::string_view name, int index) const {
    return controls_.count({controlKey(name), index}) != 0;
}

void ControlStore::setText(std::string_view name, int index, Prop p, const std::string& value) {
    auto it = controls_.find({controlKey(name), index});
    if (it == controls_.end()) return;
    it->second.texts[p] = value;
    writes.push_back({it->first.first, index, p, value, 0});
}

std::string ControlStore::text(std::string_view name, int index, Prop p) const {
    auto it = controls_.find({controlKey(name), index});
    if (it == controls_.end()) return {};
    auto t = it->second.texts.find(p);
    return t == it->second.texts.end() ? std::string() : t->second;
}

void ControlStore::setNum(std::string_view name, int index, Prop p, int value) {
    auto it = controls_.find({controlKey(name), index});
    if (it == controls_.end()) return;
    it->second.nums[p] = value;
    writes.push_back({it->first.first, index, p, {}, value});
}

int ControlStore::num(std::string_view name, int index, Prop p) const {
    auto it = controls_.find({controlKey(name), index});
    if (it == controls_.end()) return 0;
    auto n = it->second.nums.find(p);
    return n == it->second.nums.end() ? 0 : n->second;
}

} // namespace plat
