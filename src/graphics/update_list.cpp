/*
 * Gathers the areas to repaint as a short list of rectangles. A new one is merged into the first
 * slot that it meets, or else gets a slot of its own; in a full list it goes to the slot that
 * grows least. Merging leaves emptied slots behind, which are cleared out only when room is
 * needed.
 */
#include "graphics/update_list.h"

#include <algorithm>

namespace {

/// ddRect_intersectsRect against one rectangle, with the rounding of both sides done once.
class Meets {
public:
    explicit Meets(const _ddRect& rect) : reach_(ddRect_grow(ddRect_integerRect(rect), kFixedFraction)) {}

    /// An emptied slot starts beyond every coordinate, so it needs no test of its own.
    bool operator()(const _ddRect& slot) const {
        return slot.xmin <= reach_.xmax && slot.xmax >= reach_.xmin && slot.ymin <= reach_.ymax &&
               slot.ymax >= reach_.ymin;
    }

private:
    _ddRect reach_;
};

int64_t areaInPixels(const _ddRect& r) {
    // Multiplied in 64 bits: 50,000 by 50,000 pixels is 2,500,000,000, too much for a signed
    // 32-bit number.
    return int64_t{wholePixel(r.xmax) - wholePixel(r.xmin)} * (wholePixel(r.ymax) - wholePixel(r.ymin));
}

using Slot = std::vector<_ddRect>::iterator;

/// The slot that grows least by taking `rect` in.
Slot cheapestSlot(std::vector<_ddRect>& rects, const _ddRect& rect) {
    auto cheapest = rects.begin();
    int64_t least = INT64_MAX;
    for (auto slot = rects.begin(); slot != rects.end(); ++slot) {
        // A slot of 10 by 10 pixels that becomes 20 by 10 grows by 100.
        const int64_t growth = areaInPixels(ddRect_containRect(*slot, rect)) - areaInPixels(*slot);
        // On a tie the earlier slot stays.
        if (growth >= least) continue;
        least = growth;
        cheapest = slot;
    }
    return cheapest;
}

/// Merges `rect` into `slot`, and then every later slot that the union meets.
void mergeInto(Slot slot, Slot end, const _ddRect& rect) {
    *slot = ddRect_containRect(*slot, rect);
    // Each search starts behind the last slot merged and tests with the union as it is now, so
    // every later slot is visited once. Emptying slots instead of erasing them keeps the iterators
    // valid.
    for (auto later = slot; (later = std::find_if(later + 1, end, Meets(*slot))) != end;) {
        *slot = ddRect_containRect(*slot, *later);
        *later = ddInvalidRect;
    }
}

}  // namespace

UpdateListPtr dd_newUpdateList() { return UpdateListPtr(new ddUpdateList); }

void dd_destroyUpdateList(ddUpdateList* list) { delete list; }

void ddUpdateList_includeRect(ddUpdateList* list, const _ddRect& rect) {
    ddUpdateList_includeRect2(list, ddRect_grow(rect, kFixedOne));
}

void ddUpdateList_includeRect2(ddUpdateList* list, const _ddRect& rect) {
    if (ddRect_isEmpty(rect)) return;
    std::vector<_ddRect>& rects = list->rects;
    const auto met = std::find_if(rects.begin(), rects.end(), Meets(rect));
    if (met != rects.end()) return mergeInto(met, rects.end(), rect);

    // Emptied slots are dropped first, since a merge repaints more than a slot of its own would.
    if (rects.size() >= ddUpdateList::kMaxRects) std::erase_if(rects, ddRect_isEmpty);
    if (rects.size() >= ddUpdateList::kMaxRects) return mergeInto(cheapestSlot(rects, rect), rects.end(), rect);
    rects.push_back(rect);
}

void ddUpdateList_includeChange(ddUpdateList* list, const _ddRect& old, const _ddRect& now) {
    // Places that lie apart stay apart: for 10 by 10 pixels moved 500 sideways, two slots cover
    // 200 pixels, where the union would cover 5,100.
    if (ddRect_intersectsRect(old, now)) return ddUpdateList_includeRect(list, ddRect_containRect(old, now));
    ddUpdateList_includeRect(list, old);
    ddUpdateList_includeRect(list, now);
}

// Skips the merging, the test for empty rectangles and the limit of kMaxRects.
void ddUpdateList_AddRect(ddUpdateList* list, const _ddRect& rect) { list->rects.push_back(rect); }

void ddUpdateList_constrainToRect(ddUpdateList* list, const _ddRect& bounds) {
    // Slots outside the bounds go first, so only those that meet them are cut down.
    std::erase_if(list->rects, [&](const _ddRect& slot) { return !ddRect_intersectsRect(slot, bounds); });
    for (_ddRect& slot : list->rects) slot = ddRect_intersectRect(slot, bounds);
}

void ddUpdateList_makeIntegerRects(ddUpdateList* list) {
    for (_ddRect& slot : list->rects) slot = ddRect_integerRect(slot);
}

bool ddUpdateList_intersectsRect(const ddUpdateList* list, const _ddRect& rect) {
    // Emptiness is tested on the rectangle as given, because Meets works on a rounded and widened
    // one.
    return !ddRect_isEmpty(rect) && std::any_of(list->rects.begin(), list->rects.end(), Meets(rect));
}

_ddRect ddUpdateList_containingRect(const ddUpdateList* list) {
    // Also the answer for an empty list.
    _ddRect all;
    for (const _ddRect& slot : list->rects) all = ddRect_containRect(all, slot);
    return all;
}
