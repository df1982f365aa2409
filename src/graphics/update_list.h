// The dirty rectangles of a frame. The list always covers every rectangle that was put into it, and including never
// makes it longer than kMaxRects, so that each operation costs the same however much moves.
#pragma once

#include <span>
#include <vector>

#include "foundation/holders.h"
#include "graphics/rect.h"

struct ddUpdateList {
    /// Beyond this many, a finer clip costs more than the pixels that it spares.
    static constexpr size_t kMaxRects = 32;

    /// A slot that was merged into another holds the empty rectangle until the list is constrained or cleared.
    std::vector<_ddRect> rects;
};

void dd_destroyUpdateList(ddUpdateList* list);
using UpdateListPtr = Owned<ddUpdateList, dd_destroyUpdateList>;
UpdateListPtr dd_newUpdateList();

/// Keeps the memory for the next frame.
inline void ddUpdateList_clear(ddUpdateList* list) { list->rects.clear(); }
inline bool ddUpdateList_isEmpty(const ddUpdateList* list) { return list->rects.empty(); }
/// Valid until the list changes.
inline std::span<const _ddRect> ddUpdateList_getRects(const ddUpdateList* list) { return list->rects; }

/// Adds the rectangle with a margin of one pixel for antialiased edges, and merges it with those that it meets.
void ddUpdateList_includeRect(ddUpdateList* list, const _ddRect& rect);
/// The same without the margin.
void ddUpdateList_includeRect2(ddUpdateList* list, const _ddRect& rect);
/// Includes where a thing was and where it is now: as one rectangle when the two meet.
void ddUpdateList_includeChange(ddUpdateList* list, const _ddRect& old, const _ddRect& now);
/// Appends the rectangle as it is.
void ddUpdateList_AddRect(ddUpdateList* list, const _ddRect& rect);

/// Drops what does not meet `bounds` and cuts the rest to them.
void ddUpdateList_constrainToRect(ddUpdateList* list, const _ddRect& bounds);
void ddUpdateList_makeIntegerRects(ddUpdateList* list);

/// On whole pixels, as ddRect_intersectsRect.
bool ddUpdateList_intersectsRect(const ddUpdateList* list, const _ddRect& rect);
_ddRect ddUpdateList_containingRect(const ddUpdateList* list);
