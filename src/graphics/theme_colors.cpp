/*
 * Pairs up two tables and searches them in order, comparing with both alphas cleared, so that
 * opacity never decides a match.
 */
#include "graphics/theme_colors.h"

#include "graphics/color.h"

ThemeColors::ThemeColors(std::span<const uint32_t> keys, std::span<const uint32_t> replacements) {
    for (size_t i = 0; i < keys.size() && i < replacements.size(); ++i) pairs_.push_back({keys[i], replacements[i]});
}

std::optional<uint32_t> ThemeColors::lookUp(uint32_t color) const {
    for (const Pair& pair : pairs_) {
        if (withAlpha(pair.key, 0) == withAlpha(color, 0)) return withAlpha(pair.replacement, alphaOf(color));
    }
    return std::nullopt;
}
