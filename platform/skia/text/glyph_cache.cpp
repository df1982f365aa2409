#include "skia/text/glyph_cache.h"

#include <bit>
#include <mutex>
#include <unordered_map>

#include "skia/raster/rasterizer.h"
#include "skia/text/system_fonts.h"

namespace {

constexpr size_t kGenerationBytes = 384 * 1024;
/// A picture is cut to this many pixels around its origin, whatever a font says.
constexpr int kPictureReach = 4 * static_cast<int>(kMaxPictureSize);

/// Glyphs are kept in two generations. When the young one is full the old one is dropped, and a glyph that is used
/// moves back to the young one, so what a frame needs stays while the rest ages out.
class GlyphCache {
public:
    /// Never destroyed: other threads may still be drawing while the process exits.
    static GlyphCache& shared() {
        static GlyphCache* const cache = std::make_unique<GlyphCache>().release();
        return *cache;
    }

    SkPaint::FontMetrics metrics() const { return fonts_.metrics(); }

    /// A size of 0 asks for the outline.
    std::shared_ptr<const Glyph> get(char32_t code, float size, bool antiAlias) {
        const uint64_t key = uint64_t{std::bit_cast<uint32_t>(size)} << 32 | code << 1 | uint32_t{antiAlias};
        const std::lock_guard lock(mutex_);
        if (const auto found = young_.find(key); found != young_.end()) return found->second;

        Generation::node_type aged = old_.extract(key);
        std::shared_ptr<const Glyph> glyph = aged ? aged.mapped() : load(code, size, antiAlias);
        if (youngBytes_ + bytesOf(*glyph) > kGenerationBytes) {
            std::swap(young_, old_);
            young_.clear();
            youngBytes_ = 0;
        }
        youngBytes_ += bytesOf(*glyph);
        young_.emplace(key, glyph);
        return glyph;
    }

private:
    using Generation = std::unordered_map<uint64_t, std::shared_ptr<const Glyph>>;

    static size_t bytesOf(const Glyph& glyph) {
        constexpr size_t kBookkeeping = 128;
        return sizeof glyph + kBookkeeping + glyph.outline.points().size_bytes() + glyph.outline.verbs().size_bytes() +
               glyph.picture.coverage.size();
    }

    std::shared_ptr<const Glyph> load(char32_t code, float size, bool antiAlias) {
        auto glyph = std::make_shared<Glyph>();
        glyph->advance = fonts_.loadGlyph(code, outline_);
        if (size == 0) {
            glyph->outline = outline_;
        } else {
            paintOutline(size, antiAlias, glyph->picture);
        }
        return glyph;
    }

    void paintOutline(float size, bool antiAlias, SkClipMask& picture) {
        // The rasterizer knows no negative coordinates, so the glyph is painted in the middle of a square.
        constexpr SkIRect kSquare{0, 0, 2 * kPictureReach, 2 * kPictureReach};
        SkMatrix placement;
        placement.setTranslate(kPictureReach, kPictureReach);
        placement.setScaleX(size);
        placement.setScaleY(size);
        outline_.transform(placement);

        SkIRect box = outline_.getBounds().roundOut();
        if (!box.intersect(kSquare) || !rasterizer_.fill(outline_, kSquare, box)) return;
        picture.reset(box);
        picture.paint(rasterizer_, antiAlias);
        picture.bounds = {box.left - kPictureReach, box.top - kPictureReach, box.right - kPictureReach,
                          box.bottom - kPictureReach};
    }

    std::mutex mutex_;
    SystemFonts fonts_;
    Rasterizer rasterizer_;
    SkPath outline_;
    Generation young_;
    Generation old_;
    size_t youngBytes_ = 0;
};

}  // namespace

SkPaint::FontMetrics fontMetricsPerEm() { return GlyphCache::shared().metrics(); }

std::shared_ptr<const Glyph> glyphOutline(char32_t code) { return GlyphCache::shared().get(code, 0, false); }

std::shared_ptr<const Glyph> glyphPicture(char32_t code, float size, bool antiAlias) {
    return GlyphCache::shared().get(code, size, antiAlias);
}
