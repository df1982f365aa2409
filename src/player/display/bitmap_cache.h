// The offscreen image of a clip's children. While a clip is cached, its children's update pass runs in the cache's own
// space: the clip's matrix without its translation, or the cache matrix. So moving the clip changes nothing in there,
// and the image is only drawn elsewhere.
#pragma once

#include <memory>

#include "graphics/image.h"
#include "graphics/update_list.h"
#include "player/display/drawable.h"

class SkShader;
struct _ddActionMovieClip;
struct _ddDrawClip;
struct ddDisplayList;

struct ddBitmapCache {
    /// It outlives the cache, and lends it the renderer.
    _ddPlayer* player = nullptr;

    /// The image is rendered under `cacheMatrix`, which has no translation, and mapped to wherever the clip is.
    bool ownMatrix = false;
    _ddMatrix cacheMatrix = ddIdentityMatrix;

    /// Null before the first redraw, and for content that is empty or too large.
    ImagePtr image;
    Tally imageBytes;
    std::shared_ptr<SkShader> shader;
    /// What the image shows, in the cache's space, and under which colour transform.
    _ddRect contentRect;
    _ddCXform contentCXform;
    bool needsRedraw = true;

    /// The changes of the last update pass, in the cache's space.
    ddUpdateList ownList;
    /// The clip's matrix at that pass, and where the image then lay.
    _ddMatrix lastMatrix = ddEmptyMatrix;
    _ddRect drawnRect;
};

void dd_destoryBitmapCache(ddBitmapCache* cache);
using BitmapCachePtr = Owned<ddBitmapCache, dd_destoryBitmapCache>;
BitmapCachePtr dd_newBitmapCache(_ddPlayer* player);

void ddBitmapCache_setCacheMatrix(ddBitmapCache* cache, bool on, const _ddMatrix& matrix);
/// Gives the memory of the image back.
void ddBitmapCache_dropImage(ddBitmapCache* cache);

/// The passes of a cached clip; `matrix` and `cxform` include the clip's own. The update pass sets its bounds.
void ddBitmapCache_getUpdateList(ddBitmapCache* cache, _ddDrawClip* clip, ddUpdateList* list, const _ddMatrix& matrix);
void ddBitmapCache_drawInImage(ddBitmapCache* cache, _ddDrawClip* clip, const DrawTarget& target,
                               const _ddMatrix& matrix, const _ddCXform& cxform);
/// Maps a point from the space of the cached clip's bounds to that of its children's bounds.
void ddBitmapCache_toContent(const ddBitmapCache* cache, int* x, int* y);
/// The other way, for a rectangle.
_ddRect ddBitmapCache_fromContent(const ddBitmapCache* cache, const _ddRect& rect);

/// Renders the part `area` of the clip's children into the image, under `matrix` without its translation. Without an
/// area it takes all of them. It leaves their bounds alone. Afterwards there may be no image.
void ddBitmapCache_reDrawCache(ddBitmapCache* cache, const _ddMatrix& matrix, const _ddCXform& cxform,
                               _ddDrawClip* clip, const _ddRect* area);
/// False without an image, or when the file is not written.
bool ddBitmapCache_createPNGByCache(const ddBitmapCache* cache, const char* path);
/// Replaces the picture of an image clip by a snapshot under `matrix`, which looks the same and takes less memory.
void ddBitmapCache_changeExternBitmapMemory(ddBitmapCache* cache, _ddActionMovieClip* object, const _ddMatrix& matrix);
