// The colours that the host swaps for others in a movie.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class ThemeColors {
public:
    ThemeColors() = default;
    /// Copies the pairs that both tables have.
    ThemeColors(std::span<const uint32_t> keys, std::span<const uint32_t> replacements);

    bool empty() const { return pairs_.empty(); }

    /// The replacement of the first key with the red, green and blue of `color`, with the alpha of `color`.
    std::optional<uint32_t> lookUp(uint32_t color) const;

private:
    struct Pair {
        uint32_t key;
        uint32_t replacement;
    };
    std::vector<Pair> pairs_;
};
