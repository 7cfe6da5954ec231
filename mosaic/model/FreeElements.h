#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// The free elements of a control array, the lowest first: a bit for each
// element, so that the tens of thousands a mosaic's tiles leave free after
// File > New cost a few kilobytes, not a tree node each.
class FreeElements {
public:
    FreeElements() = default;
    FreeElements(std::initializer_list<int16_t> free) {
        for (const int16_t index : free)
            insert(index);
    }

    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    // The lowest free element; only when there is one.
    int16_t lowest() const {
        while (!free_[lowest_])
            ++lowest_;
        return static_cast<int16_t>(lowest_);
    }
    // Each of these leaves an element that already is, or is not, free as
    // it is.
    void insert(int16_t index) {
        const auto at = static_cast<size_t>(index);
        if (at >= free_.size())
            free_.resize(at + 1);
        if (free_[at])
            return;
        free_[at] = true;
        ++count_;
        if (at < lowest_)
            lowest_ = at;
    }
    void erase(int16_t index) {
        const auto at = static_cast<size_t>(index);
        if (at >= free_.size() || !free_[at])
            return;
        free_[at] = false;
        --count_;
    }

private:
    std::vector<bool> free_;
    size_t count_ = 0;
    mutable size_t lowest_ = 0; // no element below it is free
};
