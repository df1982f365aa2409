// A few bytes of a movie can ask for a great deal of memory, again and again. Whatever takes more room than its bytes
// did is charged here before it is made. Nothing is paid back, so the account bounds the work of reading as well.
#pragma once

#include <cstdint>

#include "foundation/limits.h"

class MovieAccount {
public:
    /// False when the movie cannot afford it, and from then on.
    bool charge(uint64_t bytes) noexcept {
        bytes_ += bytes;
        return !overdrawn();
    }
    bool chargeItems(uint64_t count) noexcept {
        items_ += count;
        return !overdrawn();
    }

    bool overdrawn() const noexcept { return bytes_ > limits::kDefinitionBytes || items_ > limits::kTimelineItems; }

private:
    uint64_t bytes_ = 0;
    uint64_t items_ = 0;
};
