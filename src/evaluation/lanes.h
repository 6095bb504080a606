#pragma once
// Doubles side by side in the lanes of a vector register: each lane does the
// operations of one scalar sum, so its result keeps every bit of that sum.
// Two lanes everywhere; four where the processor has them (the callers
// compile a version of their loop for each, the four-lane one marked
// VEL_WIDE_LANES, and take it where WideLanes() says so).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vel {

template <std::size_t W>
struct LaneTypes;
template <>
struct LaneTypes<2> {
    using Values = double __attribute__((vector_size(16)));
    using Mask = std::int64_t __attribute__((vector_size(16)));
};
template <>
struct LaneTypes<4> {
    using Values = double __attribute__((vector_size(32)));
    using Mask = std::int64_t __attribute__((vector_size(32)));
};
template <std::size_t W>
using Lanes = typename LaneTypes<W>::Values;
template <std::size_t W>
using LaneMask = typename LaneTypes<W>::Mask;

#if defined(__x86_64__) && defined(__GNUC__)
#define VEL_WIDE_LANES [[gnu::target("avx2")]]
inline bool WideLanes() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
#define VEL_WIDE_LANES
inline bool WideLanes() { return false; }
#endif

/** x in every lane of v, its bits as they are. (The lanes are passed by
 *  reference: a vector is never an argument or a result of a call between
 *  code of the two widths.) */
template <std::size_t W>
[[gnu::always_inline]] inline void Splat(double x, Lanes<W>& v) {
    v = (Lanes<W>)(LaneMask<W>{} + std::bit_cast<std::int64_t>(x));
}

/** W doubles from `from` into the lanes of v. */
template <std::size_t W>
[[gnu::always_inline]] inline void LoadLanes(const double* from, Lanes<W>& v) {
    std::memcpy(&v, from, sizeof v);
}

} // namespace vel
