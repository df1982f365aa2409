// Where the movie lies on the screen, and how large.
#include <algorithm>
#include <cmath>

#include "foundation/file_system.h"
#include "host/flash_engine.h"
#include "player/characters/movie_clip.h"
#include "player/display/draw_clip.h"

namespace {

struct MovieSize {
    double width;
    double height;

    TSize scaledBy(double scale) const { return {saturate<int>(width * scale), saturate<int>(height * scale)}; }
};

MovieSize movieSize(const _ddPlayer& player) {
    return {std::abs(fixedToDouble(player.playClip->width)), std::abs(fixedToDouble(player.playClip->height))};
}

bool hasArea(const TRect& rect) { return rect.Width() != 0 && rect.Height() != 0; }

// A positive percentage wins: 150 gives 1.5. Otherwise the movie is fitted whole into the
// rectangle with its proportions kept: 200 x 100 in 400 x 300 gives min(2, 3) = 2. A rectangle
// without area or a movie without size gives 1, which also avoids dividing by zero.
double scaleFor(MovieSize movie, const TRect& rect, int percent) {
    if (percent > 0) return percent / 100.0;
    if (!hasArea(rect) || movie.width == 0 || movie.height == 0) return 1;
    return std::min(rect.Width() / movie.width, rect.Height() / movie.height);
}

void setRootMatrix(_ddPlayer& player, const _ddMatrix& matrix) { ddPlayer_setRootMatrix(&player, matrix); }

// Replaces the offset and does not add to it, so repeated moves do not pile up. The scale stays.
_ddMatrix movedTo(_ddMatrix matrix, TPoint position) {
    matrix.tx = pixelsToFixed(position.x);
    matrix.ty = pixelsToFixed(position.y);
    return matrix;
}

}  // namespace

// Needs a player and the engine lock; neither is checked here.
void CFlashEngine::SetFlashRect(int percent) {
    _ddPlayer& player = *iPlayer;
    const double scale = scaleFor(movieSize(player), iMovieRect, percent);
    if (iFullScreen) iMovieRect.SetSize(PetFileSystem::GetScreenSize());

    // An empty rectangle only gives a position, and the stage is as large as the movie comes out.
    const TSize stage =
        hasArea(iMovieRect) ? TSize(iMovieRect.Width(), iMovieRect.Height()) : movieSize(player).scaledBy(scale);
    player.screenWidth = stage.width;
    player.screenHeight = stage.height;
    // The rectangle's corner is applied at most once: as the player's position in a window, or
    // through the root matrix when full screen keeps its place. Plain full screen starts at 0, 0.
    const TPoint corner = iDisplayMode == DisplayMode::kWindow ? iMovieRect.topLeft : TPoint();
    ddPlayer_setPosition(&player, corner.x, corner.y, false);
    // Once the host has set bounds of its own, a new size must not overwrite them.
    if (!iHostSetsUpdateBounds) ddPlayer_setUpdateBounds(&player, 0, 0, stage.width, stage.height, false);

    const _ddMatrix scaling = dd_makeScalingMatrix(doubleToFixed(scale), doubleToFixed(scale));
    const bool inPlace = iDisplayMode == DisplayMode::kFullScreenInPlace;
    setRootMatrix(player, inPlace ? movedTo(scaling, iMovieRect.topLeft) : scaling);
    iInput.follow(&player);
}

void CFlashEngine::SizeChanged(const TRect& rect, int percent) {
    const EngineScope lock;
    // An equal rectangle ends this early, whatever the percentage.
    if (!iPlayer || rect == iMovieRect) return;
    // Read before the movie is suspended, so that one that was not playing is not started below.
    const bool wasPlaying = iPlaying;
    iMovieRect = rect;
    SetFlashRect(percent);
    // Stays set until Display has finished the next frame.
    iPlayer->sizeChanged = true;
    // Unlike a pause this keeps the pending tick and callbacks: frames go on while a window is dragged to its size.
    Suspend(PauseFlag::kRedraw);
    if (wasPlaying) Play();
    SizeChangedCallback();
}

// Sizes and corner are divided by the scale: a stage 480 wide at 1.5 is reported as 480 / 1.5 + 1
// = 321. The corner is 0, 0 unless full screen keeps its place, where 30, 60 becomes 20, 40.
void CFlashEngine::SizeChangedCallback() {
    if (!iPlayer || !IsExistCallBack(kSizeChangeCallback)) return;
    const double scale = GetScale();
    const TPoint corner = iDisplayMode == DisplayMode::kFullScreenInPlace ? iMovieRect.topLeft : TPoint();
    CallBack(kSizeChangeCallback, intValues({saturate<int>(iPlayer->screenWidth / scale + 1),
                                             saturate<int>(iPlayer->screenHeight / scale + 1),
                                             saturate<int>(corner.x / scale), saturate<int>(corner.y / scale)}));
}

// `keepPosition` counts only together with `fullScreen`.
void CFlashEngine::SetDisplay(bool fullScreen, bool keepPosition) {
    const EngineScope lock;
    iDisplayMode = DisplayMode::kWindow;
    if (fullScreen) iDisplayMode = keepPosition ? DisplayMode::kFullScreenInPlace : DisplayMode::kFullScreen;
    if (iDisplayMode == DisplayMode::kFullScreen) iMovieRect.topLeft = {};
    if (std::exchange(iFullScreen, fullScreen) == fullScreen) return;

    TRect screen = iMovieRect;
    screen.SetSize(PetFileSystem::GetScreenSize());
    // Handing over the present scale as a percentage, 1.5 as 150, keeps SetFlashRect from fitting
    // the movie to the screen anew.
    SizeChanged(screen, saturate<int>(GetScale() * 100));
}

void CFlashEngine::SetPositionInC(int x, int y, bool keepMatrix) {
    constexpr int kMovedEvent = 14;
    const EngineScope lock;
    if (!iPlayer) return;
    // Taken before the corner moves, because the size is the distance between the corners: moving
    // only the first corner of a 100 wide rectangle by 10 would leave it 90 wide.
    const TSize size(iMovieRect.Width(), iMovieRect.Height());
    iMovieRect.topLeft = {x, y};
    iMovieRect.SetSize(size);
    if (!keepMatrix) setRootMatrix(*iPlayer, movedTo(iPlayer->rootMatrix, {x, y}));
    ddPlayer_setPosition(iPlayer.get(), x, y, iHostSetsUpdateBounds);
    iInput.follow(iPlayer.get());
    // Moving may have exposed parts of the movie. This notes them, so that the host's next
    // `update` draws them.
    NoteExposure();

    DrawNow();
    if (IsExistCallBack(kPhoneCallback)) CallBack(kPhoneCallback, intValues({kMovedEvent, x, y}));
}

// Moves the movie from the engine's side, so the host is told as well. The root matrix is left
// alone.
void CFlashEngine::SetPostion(TPoint position) {
    const EngineScope lock;
    if (!iPlayer) return;
    SetPositionInC(position.x, position.y, true);
    CallJavaSetPosition(position.x, position.y);
}

TPoint CFlashEngine::GetPosition() {
    const EngineScope lock;
    return iPlayer ? TPoint(iPlayer->screenX, iPlayer->screenY) : TPoint();
}

TSize CFlashEngine::GetSize() {
    const EngineScope lock;
    return iPlayer ? TSize(iPlayer->screenWidth, iPlayer->screenHeight) : TSize();
}

TSize CFlashEngine::GetInitialSize() {
    const EngineScope lock;
    if (!iPlayer) return {};
    const MovieSize movie = movieSize(*iPlayer);
    return {saturate<int>(movie.width / GetScale()), saturate<int>(movie.height / GetScale())};
}

// Read back from the root matrix, without its sign. With no player or a zero factor it is 1, so
// callers can divide by it unchecked.
double CFlashEngine::GetScale() {
    const EngineScope lock;
    return iPlayer && iPlayer->rootMatrix.a != 0 ? std::abs(fixedToDouble(iPlayer->rootMatrix.a)) : 1;
}
