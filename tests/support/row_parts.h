#pragma once
// A long table test split into parts that run side by side: with
// VELORAN_ROW_PART=k/n the table's loop takes rows k, k + n, k + 2n, ...
// (k from 1), so n runs of the test with k = 1..n take every row once; CMake
// registers such a test once per part (see CMakeLists.txt). Without the
// variable every row runs.
//   for (const Row& row : testing_support::rowsOfThisPart(rows)) ...
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace testing_support {

/** The part of the table this run takes, {k, n} with 1 <= k <= n; {1, 1}
    without VELORAN_ROW_PART. A malformed value fails the test. */
inline std::pair<std::size_t, std::size_t> rowPart() {
    const char* s = std::getenv("VELORAN_ROW_PART");
    if (!s || !*s) return {1, 1};
    std::size_t k = 0, n = 0;
    const char* end = s + std::strlen(s);
    auto [p, e1] = std::from_chars(s, end, k);
    if (e1 == std::errc() && p != end && *p == '/') {
        auto [q, e2] = std::from_chars(p + 1, end, n);
        if (e2 == std::errc() && q == end && k >= 1 && k <= n) return {k, n};
    }
    ADD_FAILURE() << "VELORAN_ROW_PART=" << s << " is not k/n with 1 <= k <= n";
    return {1, 1};
}

/** The rows of `rows` this run takes, in their order. */
template <typename Rows>
auto rowsOfThisPart(const Rows& rows) {
    using Row = std::remove_cv_t<std::remove_reference_t<decltype(*std::begin(rows))>>;
    const auto [k, n] = rowPart();
    std::vector<std::reference_wrapper<const Row>> mine;
    std::size_t i = 0;
    for (const Row& row : rows) {
        if (i++ % n == k - 1) mine.emplace_back(row);
    }
    EXPECT_FALSE(mine.empty()) << "part " << k << " of " << n << " holds no row of " << i;
    return mine;
}

} // namespace testing_support
