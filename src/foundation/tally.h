// A share of a running total that is given back when its holder ends.
#pragma once

#include <cstddef>

/// The total must outlive it.
class Tally {
public:
    Tally() = default;
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;
    ~Tally() { release(); }

    /// In place of any earlier share.
    void count(size_t& total, size_t share = 1) noexcept {
        release();
        total_ = &total;
        share_ = share;
        total += share;
    }

    void release() noexcept {
        if (total_) *total_ -= share_;
        total_ = nullptr;
    }

private:
    size_t* total_ = nullptr;
    size_t share_ = 0;
};
