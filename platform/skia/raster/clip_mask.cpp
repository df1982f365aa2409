/*
 * Fills, combines and recycles byte coverage, stored row after row with no gap between rows. A
 * mask comes zeroed from the pool; it then takes a prepared sweep, or is raised and multiplied
 * with other masks. Shared ownership alone tells the pool which masks it may hand out again.
 */
#include "skia/raster/clip_mask.h"

#include "skia/raster/pixels.h"
#include "skia/raster/rasterizer.h"

namespace {

constexpr uint64_t kMaxMaskBytes = uint64_t{64} << 20;
constexpr size_t kMaxMasks = 1024;

struct MaskSink {
    void beginRow(int y) { row = &mask.coverage[mask.offsetOf(mask.bounds.left, y)]; }
    void pixel(int x, unsigned coverage) const { row[x - mask.bounds.left] = coverage; }
    void run(int x, int length, unsigned coverage) const {
        std::fill_n(row + (x - mask.bounds.left), length, coverage);
    }

    SkClipMask& mask;
    uint8_t* row = nullptr;
};

}  // namespace

void SkClipMask::reset(const SkIRect& rect) {
    bounds = rect;
    coverage.assign(static_cast<size_t>(rect.width()) * rect.height(), 0);
}

// Relies on the zeroes left by `reset`: a sweep passes over runs without coverage, so whatever
// stood there would remain.
void SkClipMask::paint(Rasterizer& rasterizer, bool antiAlias) {
    MaskSink sink{*this};
    rasterizer.sweep(antiAlias, sink);
}

void SkClipMask::multiply(const SkClipMask& other) {
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        uint8_t* row = &coverage[offsetOf(bounds.left, y)];
        std::transform(row, row + bounds.width(), other.at(bounds.left, y), row,
                       [](uint8_t a, uint8_t b) { return multiplyCoverage(a, b); });
    }
}

void SkClipMask::raise(const SkIRect& rect, const SkClipMask* other) {
    for (int y = rect.top; y < rect.bottom; ++y) {
        uint8_t* row = &coverage[offsetOf(rect.left, y)];
        if (!other) {
            std::fill_n(row, rect.width(), kOpaque);
            continue;
        }
        std::transform(row, row + rect.width(), other->at(rect.left, y), row,
                       [](uint8_t a, uint8_t b) { return std::max(a, b); });
    }
}

bool SkClipMask::isOpaque() const {
    return std::ranges::all_of(coverage, [](uint8_t value) { return value == kOpaque; });
}

std::shared_ptr<SkClipMask> ClipMaskPool::take(const SkIRect& bounds) {
    const auto isSpare = [](const std::shared_ptr<SkClipMask>& mask) { return mask.use_count() == 1; };
    const auto hasRoom = [&] {
        uint64_t bytes = uint64_t{1} * bounds.width() * bounds.height();
        // Capacity counts, not size, because `reset` keeps the storage: a mask that once held 1000
        // x 1000 still costs a million bytes when reused for 10 x 10.
        for (const auto& mask : masks_) bytes += mask->coverage.capacity();
        return bytes <= kMaxMaskBytes && masks_.size() < kMaxMasks;
    };
    // Spares are given up only when the request does not fit beside them; the second test then
    // weighs just the masks in use.
    if (!hasRoom()) {
        std::erase_if(masks_, isSpare);
        if (!hasRoom()) return nullptr;
    }
    const auto spare = std::ranges::find_if(masks_, isSpare);
    // Returning copies the pointer, which lifts the count to two, so the mask is no spare until
    // its holders let go.
    const auto& mask = spare != masks_.end() ? *spare : masks_.emplace_back(std::make_shared<SkClipMask>());
    mask->reset(bounds);
    return mask;
}
