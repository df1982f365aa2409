// Draws into a bitmap through a clip. The clip only chooses pixels: those that it lets through get the very values
// that they would get without it, so a frame redrawn in pieces equals the frame drawn whole.
#pragma once

#include <memory>
#include <string_view>

#include "skia/sk_bitmap.h"
#include "skia/sk_matrix.h"
#include "skia/sk_paint.h"
#include "skia/sk_path.h"
#include "skia/sk_region.h"

/// Coordinates are the bitmap's own. A canvas serves one thread at a time, and different canvases may draw at once.
/// Once warm, neither drawing nor clipping allocates.
class SK_API SkCanvas {
public:
    /// Without a bitmap the clip is empty and nothing is drawn.
    SkCanvas();
    explicit SkCanvas(const SkBitmap& bitmap);
    ~SkCanvas();

    /// Draws into the bitmap's pixels from now on. Forgets all saves; the clip becomes the whole bitmap.
    void setBitmapDevice(const SkBitmap& bitmap);

    /// Saves and restores the clip. A restore without a save does nothing.
    void save();
    void restore();
    /// One more than the saves that are open.
    int getSaveCount() const;

    /// The pixels that drawing may touch, valid until the canvas next changes. After an antialiased clipPath these
    /// are the pixels of the path's box, and the region carries the path's coverage with it (see SkRegion). So a plain
    /// copy of it, handed unchanged to clipRegion with kReplace, brings back that very clip, soft edges included,
    /// whatever was saved, clipped and restored in between. Empty the copy afterwards, and the coverage is reused.
    const SkRegion& getTotalClip() const;

    // The clip never reaches outside the bitmap. These answer whether it still holds a pixel. A union keeps soft
    // edges: each pixel is covered as much as the more of the two covers it. A path joins by union with the pixels
    // that it covers at least by half.
    bool clipRegion(const SkRegion& region, SkRegion::Op op);
    /// Edges are rounded to the nearest pixel.
    bool clipRect(const SkRect& rect, SkRegion::Op op);
    /// The path counts as filled, by its own fill type. When the coverage of all clips in use would pass 64 MiB, the
    /// clip becomes empty.
    bool clipPath(const SkPath& path, SkRegion::Op op, bool antiAlias);

    /// Fills the whole clip.
    void drawPaint(const SkPaint& paint);
    void drawColor(SkColor color, SkXfermode::Mode mode = SkXfermode::Mode::kSrcOver);
    void drawRect(const SkRect& rect, const SkPaint& paint);
    /// A path outside the clip's bounds costs a few comparisons. One whose edges cross millions of pixels draws
    /// nothing.
    void drawPath(const SkPath& path, const SkPaint& paint);

    /// The paint, which may be null, gives alpha, filter, mode and flags; its shader and style are not used.
    void drawBitmap(const SkBitmap& bitmap, float x, float y, const SkPaint* paint = nullptr);
    void drawBitmapMatrix(const SkBitmap& bitmap, const SkMatrix& matrix, const SkPaint* paint = nullptr);

    /// Fills the glyphs from x along the baseline y; each starts at the nearest whole pixel.
    void drawText(std::u16string_view text, float x, float y, const SkPaint& paint);

private:
    struct State;
    std::unique_ptr<State> state_;
};
