// A long text placed many times would multiply a small movie into gigabytes, so placed texts take their glyphs from
// one stock, which the engine lock guards. What the stock cannot supply is not shown.
#pragma once

#include <algorithm>
#include <cstddef>

#include "foundation/limits.h"

class GlyphShare {
public:
    GlyphShare() = default;
    GlyphShare(const GlyphShare&) = delete;
    GlyphShare& operator=(const GlyphShare&) = delete;
    ~GlyphShare() { stock_ += held_; }

    /// Gives back what it holds, takes up to `wanted` glyphs and answers how many it got.
    size_t claim(size_t wanted) noexcept {
        stock_ += held_;
        held_ = std::min(wanted, stock_);
        stock_ -= held_;
        return held_;
    }

private:
    static inline size_t stock_ = limits::kLiveGlyphs;
    size_t held_ = 0;
};
