#pragma once
// The model families the properties count their outcomes under.

namespace reactor_test {

/** The model family a run is counted under. */
inline const char* familyOf(int model) {
    switch (model) {
    case 6: case 7: case 9: case 11: return "two reactions (6 7 9 11)";
    case 10: case 13: case 14: case 15: case 18: return "enzyme, reversible step (10 13 14 15 18)";
    case 8: case 12: case 17: case 19: return "one equilibrium (8 12 17 19)";
    default: return "one reaction (1-5 16 20)";
    }
}

} // namespace reactor_test
