/*
 * A single switch gives a model's packed size, from which both the slot list and the
 * numerical-or-not answer follow.
 */
#include "engine/numerical_models.h"

namespace vel {

bool IsNumericalModel(int model) { return PackedStateSize(model) > 0; }

int PackedStateSize(int model) {
    switch (model) {
    case 7: case 9: case 10: case 13: case 18: return 4;
    case 14: case 15: return 3;
    case 20: return 2;
    default: return 0;
    }
}

std::span<const int> PackedSlots(int model) {
    // Static, because the returned spans still point into these arrays after the call.
    static constexpr int four[] = {1, 2, 3, 4}, three[] = {1, 3, 4}, two[] = {1, 4};
    switch (PackedStateSize(model)) {
    case 4: return four;
    case 3: return three;
    case 2: return two;
    default: return {};
    }
}

} // namespace vel
