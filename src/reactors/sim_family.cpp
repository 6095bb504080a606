#include "reactors/sim_family.h"

namespace vel {

int NextInputIndex(int index, const std::function<bool(int)>& usable) {
    if (index < 0 || index > kLastWalkedInput) return -1;
    int i = index;
    for (int step = 0; step <= kLastWalkedInput; ++step) {
        i = i + 1 > kLastWalkedInput ? 0 : i + 1;
        if (i == index) return -1;
        if (usable(i)) return i;
    }
    return -1;
}

bool MaskHas(const std::string& mask, int species) {
    return species >= 1 && static_cast<int>(mask.size()) >= species && mask[static_cast<std::size_t>(species - 1)] == '1';
}

bool SpecialScalingOptionEnabled(const std::string& mask, int species, bool ticked) {
    return ticked && MaskHas(mask, species);
}

void AddHistoryEntry(std::vector<std::string>& list, const std::string& entry) {
    list.push_back(entry);
    if (static_cast<int>(list.size()) > kHistoryEntries) list.erase(list.begin());
}

} // namespace vel
