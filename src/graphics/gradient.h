// The colour stops of a gradient fill, in the order in which the movie gives them.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/holders.h"

struct ddGradientEntry {
    static constexpr uint16_t kLastRatio = 255 * 256;

    /// The movie's ratio x 256.
    uint16_t ratio = 0;
    uint32_t color = 0;
    /// The colour as the movie gave it, which themes look up.
    uint32_t keyColor = 0;
    /// Colours from this entry toward the next, if any; `rampStep` is slots per unit of ratio, in 16.16.
    std::vector<uint32_t> ramp;
    int32_t rampStep = 0;
};

struct ddGradient {
    std::vector<ddGradientEntry> entries;
    /// Where the last look-up ended: neighbouring pixels ask for neighbouring ratios.
    size_t current = 0;
};

void dd_destroyGradient(ddGradient* gradient);
using GradientPtr = Owned<ddGradient, dd_destroyGradient>;
GradientPtr dd_newGradient();
GradientPtr dd_newGradient_copy(const ddGradient* gradient);

/// Makes room for `count` more entries.
void ddGradient_AllocGradEntry(ddGradient* gradient, int count);
/// Entries of equal ratio form a sharp step, but at ratio 0 the later one replaces the earlier.
void ddGradient_add(ddGradient* gradient, uint32_t color, uint8_t ratio);
/// Appends an entry whatever its ratio. The two gradients of a morph pair their entries by place, as the file does, so
/// they replace none.
void ddGradient_append(ddGradient* gradient, uint32_t color, uint8_t ratio);
void ddGradient_set(ddGradient* gradient, size_t index, uint32_t color, uint8_t ratio);

/// Makes `out` the blend of the entries of the same place in `start` and `end`, added as a plain shape's are, so that
/// it draws as that shape would; `ratio` is the share of `end` in 65536.
void ddGradient_interpolate(ddGradient* out, const ddGradient* start, const ddGradient* end, uint32_t ratio);

/// The colour at a 16-bit ratio: that of the entry below it, or of that entry's ramp. 0 without entries.
uint32_t ddGradient_getColor(ddGradient* gradient, int ratio);

/// A gradient keeps nothing that is derived from its colours, so a theme change has nothing to renew.
inline void ddGradient_ClearBackupColor(ddGradient*) {}
inline void ddGradient_BackupColor(ddGradient*) {}
