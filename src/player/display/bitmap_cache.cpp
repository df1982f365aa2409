#include "player/display/bitmap_cache.h"

#include "action/classes/movie_clip_class.h"
#include "graphics/render.h"
#include "player/characters/movie_clip.h"
#include "player/display/draw_clip.h"
#include "player/image_clip.h"
#include "player/player.h"
#include "skia/sk_canvas.h"
#include "skia/sk_image_encoder.h"
#include "skia/sk_shader.h"

namespace {

constexpr int kPngQuality = 100;

/// The player's cache renderer, or one of its own for a cache within the cache that has that.
class CacheRender {
public:
    CacheRender(_ddPlayer* player, ddImage* image) : player_(player) {
        if (std::exchange(player->cacheRenderInUse, true)) own_ = std::make_unique<_ddRender>();
        RenderInit(get(), image);
    }
    ~CacheRender() {
        ddRender_unbind(get());
        if (!own_) player_->cacheRenderInUse = false;
    }
    CacheRender(const CacheRender&) = delete;
    CacheRender& operator=(const CacheRender&) = delete;

    _ddRender* get() const { return own_ ? own_.get() : player_->cacheRender.get(); }

private:
    _ddPlayer* player_;
    std::unique_ptr<_ddRender> own_;
};

_ddMatrix withoutTranslation(_ddMatrix matrix) {
    matrix.tx = matrix.ty = 0;
    return matrix;
}

/// From the coordinates of a clip that lies under `matrix` to its cache's space.
_ddMatrix intoCache(const ddBitmapCache* cache, const _ddMatrix& matrix) {
    return cache->ownMatrix ? cache->cacheMatrix : withoutTranslation(matrix);
}

/// From there to where that clip lies.
_ddMatrix outOfCache(const ddBitmapCache* cache, const _ddMatrix& matrix) {
    if (!cache->ownMatrix) return dd_makeTranslationMatrix(matrix.tx, matrix.ty);
    return ddMatrix_multiply(matrix, ddMatrix_invert(cache->cacheMatrix));
}

/// Where the image of that clip is shown: without a cache matrix, on the nearest whole pixels.
_ddMatrix shownAt(const ddBitmapCache* cache, const _ddMatrix& matrix) {
    if (cache->ownMatrix) return outOfCache(cache, matrix);
    const auto snapped = [](int32_t at) { return pixelsToFixed(nearest(fixedToDouble(at))); };
    return dd_makeTranslationMatrix(snapped(matrix.tx), snapped(matrix.ty));
}

/// From the pixels of the image to the cache's space.
_ddMatrix outOfImage(const ddBitmapCache* cache) {
    return dd_makeTranslationMatrix(cache->contentRect.xmin, cache->contentRect.ymin);
}

SkBitmap bitmapOf(const ddBitmapCache* cache) {
    SkBitmap bitmap;
    ddImageToSkBitmap(&bitmap, cache->image.get());
    return bitmap;
}

/// A transparent image for the content rectangle. All caches of a player together get the memory of one large image.
bool prepareImage(ddBitmapCache* cache) {
    const auto pixels = [](int32_t length) {
        return static_cast<int>((int64_t{length} + kFixedFraction) >> kFixedShift);
    };
    const int width = pixels(ddRect_getWidth(cache->contentRect));
    const int height = pixels(ddRect_getHeight(cache->contentRect));
    if (cache->image && cache->image->width == width && cache->image->height == height) {
        ddImage_clearBlack(cache->image.get());
        return true;
    }

    ddBitmapCache_dropImage(cache);
    size_t& inUse = cache->player->cachedImageBytes;
    const int64_t bytes = int64_t{width} * height * int64_t{sizeof(uint32_t)};
    if (width <= 0 || height <= 0 || static_cast<uint64_t>(bytes) > limits::kImageBytes - inUse) return false;
    cache->image = dd_newImage(width, height);
    if (!cache->image) return false;
    cache->imageBytes.count(inUse, static_cast<size_t>(bytes));
    cache->shader =
        SkShader::CreateBitmapShader(bitmapOf(cache), SkShader::TileMode::kClamp, SkShader::TileMode::kClamp);
    return true;
}

/// Draws the clip's children into the image. `around` and `matrix` are what the clip itself is being drawn with.
void redraw(ddBitmapCache* cache, _ddDrawClip* clip, const DrawTarget& around, const _ddMatrix& matrix,
            const _ddCXform& cxform) {
    const bool prepared = prepareImage(cache);
    cache->needsRedraw = false;
    cache->contentCXform = cxform;
    if (!prepared) return;

    const CacheRender render(cache->player, cache->image.get());
    const _ddMatrix intoImage = ddMatrix_invert(outOfImage(cache));
    const _ddMatrix fromAround = ddMatrix_multiply(intoImage, ddMatrix_invert(outOfCache(cache, matrix)));
    const DrawTarget target{.image = cache->image.get(),
                            .dirty = ddUpdateList_everything(),
                            .render = render.get(),
                            .drawsLeft = around.drawsLeft,
                            .fromStage = ddMatrix_multiply(fromAround, around.fromStage)};
    ddDisplayList_drawInImage(&clip->displayList, target, ddMatrix_multiply(intoImage, intoCache(cache, matrix)),
                              cxform);
}

/// The children's bounds are in the cache's space, so they say nothing about what is dirty.
void drawUncached(_ddDrawClip* clip, DrawTarget target, const _ddMatrix& matrix, const _ddCXform& cxform) {
    target.dirty = ddUpdateList_everything();
    ddDisplayList_drawInImage(&clip->displayList, target, matrix, cxform);
}

void drawImage(const ddBitmapCache* cache, _ddRender* render, const _ddMatrix& matrix) {
    const _ddMatrix placement = ddMatrix_multiply(shownAt(cache, matrix), outOfImage(cache));
    if (!cache->ownMatrix) {
        return render->canvas->drawBitmap(bitmapOf(cache), fixedToFloat(placement.tx), fixedToFloat(placement.ty));
    }

    const SkMatrix mapping = ddMatrixToSkMatrix(placement);
    SkPath& outline = render->scratchPath;
    outline.reset();
    outline.addRect(ddRectToSkRect(ddImage_getRect(cache->image.get())));
    outline.transform(mapping);
    cache->shader->setLocalMatrix(mapping);
    SkPaint paint;
    paint.setShader(cache->shader);
    paint.setFilterBitmap(true);
    render->canvas->drawPath(outline, paint);
}

}  // namespace

void dd_destoryBitmapCache(ddBitmapCache* cache) { delete cache; }

BitmapCachePtr dd_newBitmapCache(_ddPlayer* player) {
    BitmapCachePtr cache(new ddBitmapCache);
    cache->player = player;
    return cache;
}

void ddBitmapCache_setCacheMatrix(ddBitmapCache* cache, bool on, const _ddMatrix& matrix) {
    if (on == cache->ownMatrix && withoutTranslation(matrix) == cache->cacheMatrix) return;
    cache->ownMatrix = on;
    cache->cacheMatrix = withoutTranslation(matrix);
    cache->lastMatrix = ddEmptyMatrix;
    ddBitmapCache_dropImage(cache);
}

void ddBitmapCache_dropImage(ddBitmapCache* cache) {
    cache->shader = nullptr;
    cache->image = nullptr;
    cache->imageBytes.release();
    cache->needsRedraw = true;
}

void ddBitmapCache_getUpdateList(ddBitmapCache* cache, _ddDrawClip* clip, ddUpdateList* list, const _ddMatrix& matrix) {
    ddUpdateList_clear(&cache->ownList);
    ddDisplayList_getUpdateList(&clip->displayList, &cache->ownList, intoCache(cache, matrix));
    const _ddRect& content = clip->displayList.bounds;

    // Movies rely on a clip of one frame with a cache matrix being rendered once, whatever goes on inside it.
    const bool frozen = cache->ownMatrix && cache->image && ddDrawClip_getTotalFrames(clip) == 1;
    // An image that is drawn pixel for pixel has room for the soft edges around its content.
    const _ddRect area = ddRect_integerRect(cache->ownMatrix ? content : ddRect_grow(content, kFixedOne));
    const bool changed = !frozen && (!ddUpdateList_isEmpty(&cache->ownList) || area != cache->contentRect);
    if (changed) {
        cache->contentRect = area;
        cache->needsRedraw = true;
    }

    clip->bounds = ddMatrix_applyRect(shownAt(cache, matrix), cache->ownMatrix ? cache->contentRect : content);
    clip->reach = ddRect_containRect(clip->bounds, ddMatrix_applyRect(shownAt(cache, matrix), clip->displayList.reach));
    if (changed || matrix != cache->lastMatrix) ddUpdateList_includeChange(list, cache->drawnRect, clip->bounds);
    cache->drawnRect = clip->bounds;
    cache->lastMatrix = matrix;
}

void ddBitmapCache_drawInImage(ddBitmapCache* cache, _ddDrawClip* clip, const DrawTarget& target,
                               const _ddMatrix& matrix, const _ddCXform& cxform) {
    // A mask needs outlines, and an image is no use at another size than the one that the update pass planned it for.
    if (target.asMask || intoCache(cache, matrix) != intoCache(cache, cache->lastMatrix)) {
        return drawUncached(clip, target, matrix, cxform);
    }
    if (cache->needsRedraw || cxform != cache->contentCXform) redraw(cache, clip, target, matrix, cxform);
    if (!cache->image) return drawUncached(clip, target, matrix, cxform);
    if (target.render->canvas) drawImage(cache, target.render, matrix);
}

void ddBitmapCache_toContent(const ddBitmapCache* cache, int* x, int* y) {
    ddMatrix_apply_inverse(shownAt(cache, cache->lastMatrix), x, y);
}

_ddRect ddBitmapCache_fromContent(const ddBitmapCache* cache, const _ddRect& rect) {
    return ddRect_isEmpty(rect) ? rect : ddMatrix_applyRect(shownAt(cache, cache->lastMatrix), rect);
}

void ddBitmapCache_reDrawCache(ddBitmapCache* cache, const _ddMatrix& matrix, const _ddCXform& cxform,
                               _ddDrawClip* clip, const _ddRect* area) {
    // Children that were placed in this frame have no bounds yet, and would not be drawn.
    ddPlayer_updateBounds(cache->player);
    cache->contentRect =
        area ? *area : ddMatrix_applyRect(intoCache(cache, matrix), ddDisplayList_getRect(&clip->displayList));

    const int64_t pixels =
        int64_t{wholePixel(ddRect_getWidth(cache->contentRect))} * wholePixel(ddRect_getHeight(cache->contentRect));
    if (!ScriptTurn::chargeBytes(static_cast<size_t>(std::clamp<int64_t>(pixels * 4, 0, limits::kImageBytes)))) {
        return ddBitmapCache_dropImage(cache);
    }
    int drawsLeft = limits::kDrawsPerFrame;
    redraw(cache, clip, {nullptr, nullptr, nullptr, &drawsLeft}, matrix, cxform);
    ScriptTurn::charge(ScriptTurn::kStepsPerObject * static_cast<size_t>(limits::kDrawsPerFrame - drawsLeft));
}

bool ddBitmapCache_createPNGByCache(const ddBitmapCache* cache, const char* path) {
    return cache->image && SkImageEncoder::EncodeFile(path, bitmapOf(cache), SkImageEncoder::Type::kPNG, kPngQuality);
}

void ddBitmapCache_changeExternBitmapMemory(ddBitmapCache* cache, _ddActionMovieClip* object, const _ddMatrix& matrix) {
    _ddDrawClip* clip = object ? object->clip.get() : nullptr;
    if (!clip || !clip->definition || clip->definition->kind != ClipKind::Image) return;

    const _ddMatrix scaling = withoutTranslation(matrix);
    if (!cache->image) {
        ddBitmapCache_setCacheMatrix(cache, true, scaling);
        // Untinted, because the new clip keeps the old one's colour transform.
        ddBitmapCache_reDrawCache(cache, scaling, ddEmptyCXform, clip, nullptr);
    }
    if (!cache->image) return;

    const MovieClipPtr snapshot = dd_newMovieClip(nullptr);
    ddPlayer_getShapeByImage(snapshot.get(), std::move(cache->image));
    snapshot->kind = ClipKind::Image;
    ddBitmapCache_dropImage(cache);
    const _ddMatrix unscaled = ddMatrix_multiply(clip->matrix, ddMatrix_invert(scaling));
    ddDrawClip_replaceDefinition(clip, snapshot, ddMatrix_multiply(unscaled, outOfImage(cache)));
}
