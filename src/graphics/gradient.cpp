/*
 * Keeps a gradient's stops and finds the colour at a ratio. ddGradient_add and ddGradient_append
 * both write through ddGradient_set, so an entry starts without a ramp. ddGradient_interpolate
 * rebuilds one gradient from two others. ddGradient_getColor walks on from the entry where the
 * last look-up ended, so a look-up changes the gradient.
 */
#include "graphics/gradient.h"

#include <algorithm>

#include "graphics/color.h"

GradientPtr dd_newGradient() { return GradientPtr(new ddGradient); }

GradientPtr dd_newGradient_copy(const ddGradient* gradient) { return GradientPtr(new ddGradient{gradient->entries}); }

void dd_destroyGradient(ddGradient* gradient) { delete gradient; }

void ddGradient_AllocGradEntry(ddGradient* gradient, int count) {
    // A negative count would turn into a huge unsigned size, so it is ignored like 0.
    if (count > 0) gradient->entries.reserve(gradient->entries.size() + count);
}

void ddGradient_add(ddGradient* gradient, uint32_t color, uint8_t ratio) {
    const std::vector<ddGradientEntry>& entries = gradient->entries;
    if (!entries.empty() && ratio == 0 && entries.back().ratio == 0) {
        ddGradient_set(gradient, entries.size() - 1, color, ratio);
    } else {
        ddGradient_append(gradient, color, ratio);
    }
}

void ddGradient_append(ddGradient* gradient, uint32_t color, uint8_t ratio) {
    gradient->entries.emplace_back();
    ddGradient_set(gradient, gradient->entries.size() - 1, color, ratio);
}

void ddGradient_set(ddGradient* gradient, size_t index, uint32_t color, uint8_t ratio) {
    if (index < gradient->entries.size()) {
        // The ratio moves to the high byte, so 255 becomes 65280; an earlier ramp is dropped.
        gradient->entries[index] = {static_cast<uint16_t>(ratio << 8), color, color, {}, 0};
    }
}

// `out` must be neither `start` nor `end`, as its entries are cleared before theirs are read.
void ddGradient_interpolate(ddGradient* out, const ddGradient* start, const ddGradient* end, uint32_t ratio) {
    const uint32_t endShare = ratio & 0xFFFF;
    const uint32_t startShare = 0x10000 - endShare;
    // The entries keep their memory, and the look-up starts afresh on entries that may be fewer.
    out->entries.clear();
    out->current = 0;
    for (size_t i = 0; i < start->entries.size() && i < end->entries.size(); ++i) {
        const ddGradientEntry& from = start->entries[i];
        const ddGradientEntry& to = end->entries[i];
        const uint32_t color = ddColor_add(ddColor_doScale(from.color, (startShare + 127) >> 8),
                                           ddColor_doScale(to.color, (endShare + 127) >> 8));
        // Stored ratios carry 8 extra bits and the shares 16, hence the shift by 24: ratios 0 and
        // 65280 at half give 127. The sum is at most 65280 x 65536, which fits in 32 bits.
        ddGradient_add(out, color, static_cast<uint8_t>((from.ratio * startShare + to.ratio * endShare) >> 24));
    }
}

uint32_t ddGradient_getColor(ddGradient* gradient, int ratio) {
    const std::vector<ddGradientEntry>& entries = gradient->entries;
    if (entries.empty()) return 0;
    const size_t last = entries.size() - 1;
    size_t& current = gradient->current;
    while (current > 0 && ratio < entries[current].ratio) --current;
    while (current < last && entries[current + 1].ratio < ratio) ++current;

    const ddGradientEntry& entry = entries[current];
    if (entry.ramp.empty()) return entry.color;
    if (current == last || ratio <= entry.ratio) return entry.ramp.front();
    // With a rampStep of 256, a ratio 512 past the entry gives slot 2.
    const int64_t slot = (int64_t{ratio - entry.ratio} * entry.rampStep) >> 16;
    return entry.ramp[std::clamp<int64_t>(slot, 0, std::ssize(entry.ramp) - 1)];
}
