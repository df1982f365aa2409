/*
 * Keeps the items of a frame sorted by depth while they are edited in any order. Additions that
 * cannot simply be appended collect in a multimap, and removals mark sorted items. The next call
 * of all() merges both through applyEdits, while find and remove work on the unmerged state and
 * look at the added items first, because those are newer.
 */
#include "player/characters/timeline_items.h"

#include <algorithm>
#include <map>

namespace {

bool liesBelow(const _ddTimelineItem& item, int depth) { return item.depth < depth; }

// An empty optional accepts any character, but one that holds null accepts only items without a
// character.
bool matches(const _ddTimelineItem& item, std::optional<const ddCharacter*> character) {
    return !item.removed && (!character || item.character == *character);
}

_ddTimelineItem* findSorted(std::vector<_ddTimelineItem>& items, int depth,
                            std::optional<const ddCharacter*> character) {
    auto item = std::lower_bound(items.begin(), items.end(), depth, liesBelow);
    for (; item != items.end() && item->depth == depth; ++item) {
        if (matches(*item, character)) return &*item;
    }
    return nullptr;
}

/// Where items of that depth begin. Tags mostly come in ascending or descending depth, and either end is found at once.
template <class Map>
auto lowerBound(Map& items, int depth) {
    // With depths 3 to 7 present, 2 gives the beginning and 9 the end; only a depth such as 5
    // needs the search.
    if (items.empty() || depth <= items.begin()->first) return items.begin();
    if (depth > items.rbegin()->first) return items.end();
    return items.lower_bound(depth);
}

}  // namespace

// A removal from the sorted items only marks the item, and makes sure that there is an Edits.
struct TimelineItems::Edits {
    /// Newer than every sorted item of the same depth.
    std::multimap<int, _ddTimelineItem> added;
};

// These stand here and not in the header because the unique_ptr needs the complete Edits to
// destroy it.
TimelineItems::TimelineItems() = default;
TimelineItems::TimelineItems(std::span<const _ddTimelineItem> sorted) : sorted_(sorted.begin(), sorted.end()) {}
TimelineItems::TimelineItems(TimelineItems&&) noexcept = default;
TimelineItems::~TimelineItems() = default;

_ddTimelineItem* TimelineItems::add(int depth) {
    _ddTimelineItem item;
    item.depth = depth;
    // After depths 1 and 4, a 6 is appended directly. Another 4 has to go ahead of the old one, so
    // it takes the slower way.
    if (!edits_ && (sorted_.empty() || liesBelow(sorted_.back(), depth))) return &sorted_.emplace_back(item);
    auto& added = edits().added;
    // The hint is the first entry of that depth, so the new item lands before its equals.
    return &added.emplace_hint(lowerBound(added, depth), depth, item)->second;
}

_ddTimelineItem* TimelineItems::find(int depth) {
    if (edits_) {
        const auto added = lowerBound(edits_->added, depth);
        if (added != edits_->added.end() && added->first == depth) return &added->second;
    }
    return findSorted(sorted_, depth, {});
}

void TimelineItems::remove(int depth, std::optional<const ddCharacter*> character) {
    // Creates the Edits even if nothing was added. Without it, all() would skip applyEdits and
    // still show the marked item.
    auto& added = edits().added;
    for (auto [item, end] = added.equal_range(depth); item != end; ++item) {
        if (!matches(item->second, character)) continue;
        added.erase(item);
        return;
    }
    if (_ddTimelineItem* item = findSorted(sorted_, depth, character)) item->removed = true;
}

TimelineItems::Edits& TimelineItems::edits() {
    if (!edits_) edits_ = std::make_unique<Edits>();
    return *edits_;
}

void TimelineItems::applyEdits() const {
    std::erase_if(sorted_, [](const _ddTimelineItem& item) { return item.removed; });
    std::vector<_ddTimelineItem> merged;
    merged.reserve(sorted_.size() + edits_->added.size());
    auto kept = sorted_.begin();
    // The strict comparison puts added items before kept ones of equal depth: kept 1, 4, 6 and
    // added 4, 5 give 1, new 4, old 4, 5, 6.
    for (auto& [depth, item] : edits_->added) {
        while (kept != sorted_.end() && liesBelow(*kept, depth)) merged.push_back(std::move(*kept++));
        merged.push_back(std::move(item));
    }
    std::move(kept, sorted_.end(), std::back_inserter(merged));
    sorted_ = std::move(merged);
    // Comes last, since the loop moves items out of the edits; from here all() returns the list
    // without merging.
    edits_.reset();
}
