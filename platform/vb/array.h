#pragma once
// A one-dimensional VB array: a lower bound of its own, ReDim (fresh default
// elements) and ReDim Preserve (keeps what still fits). Assignment copies, as
// VB arrays do. An array that was never dimensioned has no bounds: LBound
// and UBound raise "Subscript out of range", like any index outside the bounds.
#include <vb/error.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace vb {

template <class T>
class Array {
public:
    Array() = default;
    // Dim a(lower To upper). upper may be lower - 1 for an empty array
    // (what Split gives for an empty text).
    Array(int32_t lower, int32_t upper) { redim(lower, upper); }
    // A list of elements starting at lower (VB's Array(...) and literals).
    static Array of(std::initializer_list<T> items, int32_t lower = 0)
    {
        return fromVector(std::vector<T>(items), lower);
    }
    static Array fromVector(std::vector<T> items, int32_t lower = 0)
    {
        Array a;
        a.items_ = std::move(items);
        a.lower_ = lower;
        a.allocated_ = true;
        return a;
    }

    void redim(int32_t lower, int32_t upper)
    {
        checkRange(lower, upper);
        items_.assign(size_t(int64_t(upper) - lower + 1), T{});
        lower_ = lower;
        allocated_ = true;
    }
    // ReDim a(upper): lower bound 0.
    void redim(int32_t upper) { redim(0, upper); }
    // ReDim Preserve: only the upper bound may change; an array that was never
    // dimensioned simply gets these bounds.
    void redimPreserve(int32_t lower, int32_t upper)
    {
        checkRange(lower, upper);
        if (allocated_ && lower != lower_)
            raiseError(errSubscriptOutOfRange);
        items_.resize(size_t(int64_t(upper) - lower + 1));
        lower_ = lower;
        allocated_ = true;
    }
    void redimPreserve(int32_t upper) { redimPreserve(allocated_ ? lower_ : 0, upper); }
    // Erase: back to never dimensioned.
    void erase()
    {
        items_.clear();
        lower_ = 0;
        allocated_ = false;
    }

    bool isAllocated() const { return allocated_; }
    int32_t lbound() const
    {
        if (!allocated_)
            raiseError(errSubscriptOutOfRange);
        return lower_;
    }
    int32_t ubound() const
    {
        if (!allocated_)
            raiseError(errSubscriptOutOfRange);
        return int32_t(int64_t(lower_) + int64_t(items_.size()) - 1);
    }
    // Element count (0 when never dimensioned).
    int32_t count() const { return int32_t(items_.size()); }

    T& operator()(int32_t i) { return items_[offset(i)]; }
    const T& operator()(int32_t i) const { return items_[offset(i)]; }
    T& operator[](int32_t i) { return items_[offset(i)]; }
    const T& operator[](int32_t i) const { return items_[offset(i)]; }

    std::span<T> span() { return items_; }
    std::span<const T> span() const { return items_; }
    const std::vector<T>& vector() const { return items_; }
    T* data() { return items_.data(); }
    const T* data() const { return items_.data(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    friend bool operator==(const Array& a, const Array& b)
    {
        return a.allocated_ == b.allocated_ && a.lower_ == b.lower_ && a.items_ == b.items_;
    }

private:
    static void checkRange(int32_t lower, int32_t upper)
    {
        if (int64_t(upper) < int64_t(lower) - 1)
            raiseError(errSubscriptOutOfRange);
    }
    size_t offset(int32_t i) const
    {
        const int64_t k = int64_t(i) - lower_;
        if (!allocated_ || k < 0 || k >= int64_t(items_.size()))
            raiseError(errSubscriptOutOfRange);
        return size_t(k);
    }

    std::vector<T> items_;
    int32_t lower_ = 0;
    bool allocated_ = false;
};

template <class T>
int32_t LBound(const Array<T>& a) { return a.lbound(); }
template <class T>
int32_t UBound(const Array<T>& a) { return a.ubound(); }

} // namespace vb
