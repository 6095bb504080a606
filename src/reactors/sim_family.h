#pragma once
// What the simulation windows share and what holds without a screen: the
// Enter walk over the input boxes, the species rule of the special y scaling
// and the value lists of the concentration-time window's combo boxes.
#include <functional>
#include <string>
#include <vector>

namespace vel {

/** Highest index of an input box the Enter walk visits (Inp(0..16)). */
inline constexpr int kLastWalkedInput = 16;

/** Target of Enter in input box `index`: the next index (17 wraps to 0) whose
 *  box `usable` accepts (shown and not locked); -1 when the box lies beyond
 *  Inp(16) (Enter is only consumed there) or no other box is usable. */
int NextInputIndex(int index, const std::function<bool(int)>& usable);

/** True when option `species` (1..5) of the special scaling may be chosen:
 *  the box is ticked and the model has that species (character of `mask`). */
bool SpecialScalingOptionEnabled(const std::string& mask, int species, bool ticked);

/** True when character `species` (1..5) of a species mask is "1". */
bool MaskHas(const std::string& mask, int species);

/** Most entries a combo box's value list keeps. */
inline constexpr int kHistoryEntries = 8;

/** Appends an entry to a value list and drops the oldest when the list then
 *  holds more than eight; equal values are kept apart. */
void AddHistoryEntry(std::vector<std::string>& list, const std::string& entry);

} // namespace vel
