#pragma once
// The models that have no closed-form time course (7, 9, 10, 13, 14, 15, 18,
// 20) and their packed state vector, which holds only the species taking part:
//   7, 9, 13, 18: A, B, C, P    10: E, S, ES, P    14, 15: A, C, P    20: A, P
// Slots are indexed from 1 like the workspace arrays (element 0 unused). The
// integrator of these models is PackedCourse (packed_course.h).
#include <span>

namespace vel {

/** True for the models integrated numerically. */
bool IsNumericalModel(int model);

/** Number of packed state values of a numerical model (0 for any other). */
int PackedStateSize(int model);

/** The workspace slot of each packed state value 1..m, in order (none for a
 *  model that is not integrated numerically). */
std::span<const int> PackedSlots(int model);

} // namespace vel
