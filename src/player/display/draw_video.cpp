/*
 * Opens a video file on the single media player and shows the player's frame buffer as a drawable.
 * Opening first takes the frame from the drawable that had the player, then lays a new bitmap over
 * the buffer. From then on the update pass derives the bounds from the bitmap's size, and the draw
 * pass paints it with the buffer locked. A null frame stands for every way of having no picture,
 * so drawing and the end check test it before they use the player.
 */
#include "player/display/draw_video.h"

#include "action/script_turn.h"
#include "foundation/jni/java_env.h"
#include "graphics/render.h"
#include "player/characters/video_character.h"
#include "player/display/video_view.h"
#include "player/media_player_shell.h"
#include "player/sound/audio_stream_player.h"

namespace {

/// Opening reads the file's index and decodes its first frame.
constexpr size_t kStepsPerOpening = 250'000;

/// The drawable that has the media player.
_ddDrawVideo* gOwner = nullptr;

/// Holds the frame buffer still.
class FrameLock {
public:
    FrameLock() { GetMediaPlayerInterface()->lockFrame(); }
    ~FrameLock() { GetMediaPlayerInterface()->unlockFrame(); }
    FrameLock(const FrameLock&) = delete;
    FrameLock& operator=(const FrameLock&) = delete;
};

/// Before the buffer goes.
void dropFrame(_ddDrawVideo* video) {
    video->frame = nullptr;
    if (video->view) video->view->reset();
}

void startVideo(_ddDrawVideo* video, MediaPlayerInterface* player, const std::string& path) {
    // The old owner's bitmap lies over the buffer, so it and its view must let go before the reset
    // below.
    if (gOwner) dropFrame(gOwner);
    gOwner = video;
    player->reset();
    player->setOwner(video);
    player->setTrueColor(1);
    player->setSoundEnabled(1);
    player->setPaced(1);
    player->open(path.c_str());
    player->setAudioDevice(CAudioStreamPlayer::getInstance());
    player->play();

    // Asked back rather than taken from the setTrueColor call above, because the bitmap has to
    // match the format the buffer really has.
    const bool argb = player->isTrueColor();
    int width = 0;
    int height = 0;
    player->getWidth(&width);
    player->getHeight(&height);
    video->frame = videoFrameOver(player->getFrameBuffer(), width, height, argb);
    player->setJavaVm(cached_jvm);
}

void dd_destroyDrawVideo(_ddDrawVideo* video) {
    dropFrame(video);
    // A video that lost the player earlier must leave the newer owner in place.
    if (gOwner == video) gOwner = nullptr;
    if (MediaPlayerInterface* player = GetMediaPlayerInterface()) player->release(video);
}

_ddRect frameRectUnder(const _ddDrawVideo* video, const _ddMatrix& matrix) {
    if (!video->frame) return ddInvalidRect;
    return ddMatrix_applyRect(matrix, dd_makePixelRect(0, 0, video->frame->width(), video->frame->height()));
}

// Any frame of the movie may find a new picture, so a video that stands still is redrawn too.
void ddDrawVideo_getUpdateList(_ddDrawVideo* video, ddUpdateList* list, const _ddMatrix& matrix) {
    video->bounds = frameRectUnder(video, matrix);
    video->lastMatrix = matrix;
    // A video that has just lost its frame has invalid bounds by now, but its old area is still
    // passed on through shownBounds.
    ddUpdateList_includeChange(list, video->shownBounds, video->bounds);
}

void ddDrawVideo_drawInImage(const _ddDrawVideo* video, _ddRender* render, const _ddMatrix& matrix,
                             const _ddCXform& cxform) {
    const FrameLock lock;
    SkiaApplyCxform(cxform, &render->paint, render->filter);
    SkCanvas_drawBitmapMatrix(render->canvas, *video->frame, ddMatrixToSkMatrix(matrix), &render->paint);
    render->paint.reset();
}

}  // namespace

_ddDrawVideo::~_ddDrawVideo() { dd_destroyDrawVideo(this); }

void _ddDrawVideo::getUpdateList(ddUpdateList* list, const _ddMatrix& parentMatrix) {
    ddDrawVideo_getUpdateList(this, list, ddMatrix_multiply(parentMatrix, matrix));
}

void _ddDrawVideo::drawInImage(const DrawTarget& target, const _ddMatrix& parentMatrix, const _ddCXform& parentCXform) {
    // A video adds nothing to a mask. The frame check also covers the lock below, since a frame is
    // only made where there is a player.
    if (!frame || target.asMask) return;
    ddDrawVideo_drawInImage(this, target.render, ddMatrix_multiply(parentMatrix, matrix),
                            ddCXform_compose(parentCXform, cxform));
}

_ddRect _ddDrawVideo::getRect() { return frameRectUnder(this, matrix); }

DrawableHolder<_ddDrawVideo> dd_newDrawVideo(const std::string& path) {
    auto video = makeDrawable<_ddDrawVideo>();
    MediaPlayerInterface* player = GetMediaPlayerInterface();
    // The caller still gets a drawable, just an empty one, and the previous owner keeps the
    // player.
    if (!player || !ScriptTurn::charge(kStepsPerOpening)) return video;
    startVideo(video.get(), player, path);
    // The size is known only after opening, so the pixels are charged here: 320 by 240 costs
    // 76,800 more steps. The result is ignored, so the video stays open even if the turn cannot
    // pay.
    if (video->frame) ScriptTurn::charge(static_cast<size_t>(video->frame->width()) * video->frame->height());
    return video;
}

DrawablePtr ddVideoCharacter_instantiate(const ddVideoCharacter* character) { return dd_newDrawVideo(character->path); }

bool ddDrawVideo_isEnd(const _ddDrawVideo* video) {
    return !video || !video->frame || GetMediaPlayerInterface()->isEnd();
}
