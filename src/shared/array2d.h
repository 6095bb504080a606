#pragma once
// Two-dimensional array with lower bounds 0 and inclusive upper bounds, like the
// workspace tables (species slot, point) and the regression matrix (row,
// column). Routines that index it check their bounds up front and then use the
// unchecked operator(); at() checks and raises the subscript error.
#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "platform/run_error.h"

namespace vel {

template <class T>
class Array2D {
public:
    Array2D() = default;
    /** Dimensions (0 To upper1, 0 To upper2), all elements T{}. */
    Array2D(int upper1, int upper2) { redim(upper1, upper2); }

    /** Re-dimensions to (0 To upper1, 0 To upper2) and clears every element;
     *  a negative bound leaves the array without elements. */
    void redim(int upper1, int upper2) {
        if (upper1 < 0 || upper2 < 0) {
            n1_ = n2_ = 0;
            data_.clear();
            return;
        }
        n1_ = upper1 + 1;
        n2_ = upper2 + 1;
        data_.assign(static_cast<std::size_t>(n1_) * static_cast<std::size_t>(n2_), T{});
    }

    /** Upper bound of the first / second index; -1 without elements. */
    int ubound1() const { return n1_ - 1; }
    int ubound2() const { return n2_ - 1; }
    bool inBounds(int i, int j) const { return i >= 0 && i < n1_ && j >= 0 && j < n2_; }

    T& operator()(int i, int j) { return data_[static_cast<std::size_t>(i) * n2_ + j]; }
    const T& operator()(int i, int j) const { return data_[static_cast<std::size_t>(i) * n2_ + j]; }

    /** New bounds, the elements inside both old and new bounds kept. */
    void redimPreserve(int upper1, int upper2) {
        Array2D<T> grown(upper1, upper2);
        for (int i = 0; i < std::min(n1_, grown.n1_); ++i)
            for (int j = 0; j < std::min(n2_, grown.n2_); ++j)
                grown(i, j) = (*this)(i, j);
        *this = std::move(grown);
    }
    /** No elements. */
    void clear() {
        n1_ = n2_ = 0;
        data_.clear();
    }
    bool empty() const { return data_.empty(); }

    /** Row i as a span, so a[i][j] reads like the two-index form. */
    std::span<T> operator[](int i) { return {data_.data() + static_cast<std::size_t>(i) * n2_, static_cast<std::size_t>(n2_)}; }
    std::span<const T> operator[](int i) const {
        return {data_.data() + static_cast<std::size_t>(i) * n2_, static_cast<std::size_t>(n2_)};
    }

    T& at(int i, int j) {
        if (!inBounds(i, j)) raise(RunErrorCode::Subscript);
        return (*this)(i, j);
    }
    const T& at(int i, int j) const {
        if (!inBounds(i, j)) raise(RunErrorCode::Subscript);
        return (*this)(i, j);
    }

private:
    int n1_ = 0;
    int n2_ = 0;
    std::vector<T> data_;
};

} // namespace vel
