// A placed video: a window on the media player's frame buffer. There is one media player, and it belongs to the newest
// of these drawables. Every other has no frame, like one whose file did not open: it is empty and has ended.
#pragma once

#include <string>

#include "graphics/image.h"
#include "player/display/drawable.h"

class VideoView;
struct ddVideoCharacter;

struct _ddDrawVideo final : _ddDrawable {
    static constexpr DrawableType kType = DrawableType::Video;
    _ddDrawVideo() : _ddDrawable(kType) {}
    ~_ddDrawVideo() override;

    void getUpdateList(ddUpdateList* list, const _ddMatrix& parentMatrix) override;
    void drawInImage(const DrawTarget& target, const _ddMatrix& parentMatrix, const _ddCXform& parentCXform) override;
    _ddRect getRect() override;

    /// Over the media player's buffer; null when that is not this drawable's.
    SkBitmapPtr frame;
    /// To the stage, as of the last update pass.
    _ddMatrix lastMatrix = ddEmptyMatrix;
    /// The view that shows its frames under this drawable's matrix, if any does.
    Weak<VideoView> view;
};

/// Takes the media player over and starts the file. The turn pays for the opening; one that cannot opens nothing.
DrawableHolder<_ddDrawVideo> dd_newDrawVideo(const std::string& path);
DrawablePtr ddVideoCharacter_instantiate(const ddVideoCharacter* character);

/// True for null too.
bool ddDrawVideo_isEnd(const _ddDrawVideo* video);
