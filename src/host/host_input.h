// Touches and keys on their way from the host's threads to a frame. The input lock is held only to note an event or to
// take it over, never while a script runs, so the host's UI thread does not wait for a dialog that it has to answer.
#pragma once

#include <optional>

#include "foundation/PetThread/critical_section.h"
#include "foundation/screen_rect.h"
#include "graphics/matrix.h"
#include "player/player_input.h"

/// The host's numbers. Any other is ignored.
enum class PointerAction : int { kDown = 0, kUp = 1, kMove = 2, kLongPress = 3 };

/// What a touch has to tell the script callback: a drag, the end of one, or a long press.
struct PointerReport {
    PointerAction action{};
    TPoint point;
    TPoint downPoint{-1, -1};
    /// From the movie's corner.
    TPoint relative{-1, -1};
};

class HostInput {
public:
    explicit HostInput(int dpi);

    /// Input goes to `player`, or nowhere, and finds it as it lies on the screen now. Under the engine lock, whenever
    /// that changes and before the player is destroyed.
    void follow(_ddPlayer* player);
    /// Runs the handlers of the keys that are down and of the points that have come. Under the engine lock.
    void deliver(_ddPlayer* player);
    /// Frees the slots of the keys that have been delivered and are over.
    void retireKeys();

    // From any thread. Without a player they do nothing, and the keys answer false.
    bool hasPlayer() const;
    std::optional<PointerReport> touch(PointerAction action, TPoint point);
    bool keyDown(int code);
    bool keyUp(int code);

private:
    void press(TPoint point);
    std::optional<PointerReport> release(TPoint point);
    std::optional<PointerReport> move(TPoint point);
    void queuePoint(TPoint point, PointType type);
    TPoint relative(TPoint point) const;

    const int iTouchSlop;

    mutable CriticalSection iInputLock;
    /// Only its atomic fields are touched here.
    _ddPlayer* player_ = nullptr;
    TPoint position_;
    TSize size_;
    _ddMatrix rootMatrix_;
    ddPointList points_;
    TPoint iDownPoint;
    TPoint iLastPoint;
    PointerAction iLastAction = PointerAction::kDown;
};
