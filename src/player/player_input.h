// What host threads hand to a player, and how the draw thread dispatches it. Host threads write under the engine's
// input lock, which a timer's or a callback's script does not hold: so whatever a script can read is atomic.
#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "graphics/rect.h"

struct _ddDrawClip;
struct _ddPlayer;
struct ddDrawButton;

struct ddKeySlot {
    /// 0 marks a free slot.
    std::atomic<int> code = 0;
    std::atomic<int> pressCount = 0;
    std::atomic<bool> delivered = false;
    std::atomic<bool> released = false;
};

using KeyTable = std::array<ddKeySlot, 10>;

/// A point of any other type is ignored.
enum class PointType { Down = 1, Up = 2 };

/// Guarded by the input lock.
struct ddPointList {
    struct Point {
        /// In pixels of the host's surface.
        int x = 0;
        int y = 0;
        PointType type{};
    };

    std::vector<Point> points;
};

void ddPointList_addPoint(ddPointList* list, int x, int y, PointType type);

/// Stores the pointer position, given in whole pixels from the movie's corner. On any thread.
void ddPlayer_setPointer(_ddPlayer* player, int x, int y);

/// Dispatches the queued points in order. True when a listener, a clip or a button took one.
bool ddPlayer_doPointer(_ddPlayer* player);

// These run a handler list and then the listeners of Mouse or Key, and answer whether one of those ran. Scripts ask the
// player for the point and the key code, so the caller stores those first.
bool ddPlayer_doMouseDown(_ddPlayer* player, int x, int y);
bool ddPlayer_doMouseUp(_ddPlayer* player, int x, int y);
bool ddPlayer_doKeyDown(_ddPlayer* player, int code);
bool ddPlayer_doKeyUp(_ddPlayer* player, int code);

/// Drags, and moves buttons through their hover states. In pixels; true while the pointer is over the active button.
bool ddPlayer_doMouseMove(_ddPlayer* player, int x, int y);
/// In pixels.
ddDrawButton* ddPlayer_findButtonAt(_ddPlayer* player, int x, int y);

/// The constraint is in the coordinates of the clip's parent; the empty rectangle leaves the clip free.
void ddPlayer_startDrag(_ddPlayer* player, _ddDrawClip* clip, bool lockCenter, const _ddRect& constraint);
void ddPlayer_stopDrag(_ddPlayer* player);
