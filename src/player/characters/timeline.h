// The frames of a clip or a button. Each frame is a full snapshot: it starts as a copy of the one before, so replaying
// it never needs another. A timeline is built while its definition is read, and only read from then on.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "foundation/holders.h"
#include "player/characters/timeline_items.h"

struct ddSoundInstance;
struct ddSoundStreamBlock;

struct _ddTimelineFrame {
    TimelineItems items;
    /// The first block of the frame's chain.
    std::shared_ptr<_ddAction> actions;
    _ddAction* lastAction = nullptr;
    std::shared_ptr<ddSoundStreamBlock> streamBlock;
    /// The newest of the frame's starts and stops; the others follow through `next`.
    std::shared_ptr<ddSoundInstance> soundInstances;
};

struct _ddTimeline {
    /// Never empty.
    std::vector<_ddTimelineFrame> frames;
    /// The latest stream block ahead of the last frame.
    ddSoundStreamBlock* earlierStreamBlock = nullptr;
};

void dd_destroyTimeline(_ddTimeline* timeline);
using TimelinePtr = Owned<_ddTimeline, dd_destroyTimeline>;

/// With one empty frame.
TimelinePtr dd_newTimeline();
/// With the four empty frames of a button: up, over, down and the hit area.
TimelinePtr dd_newButtonTimeline();

// Building. Each acts on the last frame unless it is given another.

void ddTimeline_nextFrame(_ddTimeline* timeline);
_ddTimelineItem* ddTimeline_addItem(_ddTimeline* timeline, int depth, int frameIndex);
_ddTimelineItem* ddTimeline_findItem(_ddTimeline* timeline, int depth);
/// The item at that depth, made if there is none.
_ddTimelineItem* ddTimeline_claimItem(_ddTimeline* timeline, int depth);
/// A null character, and a ratio or clip depth of -1, leave that field as it is.
void ddTimeline_placeCharacter(_ddTimeline* timeline, ddCharacter* character, int depth, const _ddMatrix& matrix,
                               const _ddCXform& cxform, int ratio, int clipDepth);
void ddTimeline_placeButtonCharacter(_ddTimeline* timeline, ddCharacter* character, int frameIndex, int depth,
                                     const _ddMatrix& matrix, const _ddCXform& cxform);
void ddTimeline_removeItem(_ddTimeline* timeline, int depth);
void ddTimeline_removeCharacter(_ddTimeline* timeline, const ddCharacter* character, int depth);
void ddTimeline_addAction(_ddTimeline* timeline, std::shared_ptr<_ddAction> action);
void ddTimeline_addSoundInstance(_ddTimeline* timeline, std::shared_ptr<ddSoundInstance> instance);
/// Replaces the frame's block, and continues the stream of the latest earlier frame that has one.
void ddTimeline_addSoundStreamBlock(_ddTimeline* timeline, std::shared_ptr<ddSoundStreamBlock> block);

// Reading

/// The item at that depth in the earliest frame that has one, or null.
const _ddTimelineItem* ddTimeline_findItemAllFrame(const _ddTimeline* timeline, int depth);

inline std::span<const _ddTimelineFrame> ddTimeline_getFrames(const _ddTimeline* timeline) { return timeline->frames; }
/// Null for an index that names no frame.
inline const _ddTimelineFrame* ddTimeline_getFrame(const _ddTimeline* timeline, int index) {
    return index >= 0 && index < std::ssize(timeline->frames) ? &timeline->frames[index] : nullptr;
}
inline std::span<const _ddTimelineItem> ddTimelineFrame_getItems(const _ddTimelineFrame* frame) {
    return frame->items.all();
}
inline const std::shared_ptr<_ddAction>& ddTimelineFrame_getActions(const _ddTimelineFrame* frame) {
    return frame->actions;
}
inline const std::shared_ptr<ddSoundStreamBlock>& ddTimelineFrame_getSoundStreamBlock(const _ddTimelineFrame* frame) {
    return frame->streamBlock;
}
/// The frame's item above this one, or null.
inline const _ddTimelineItem* ddTimelineItem_getNext(const _ddTimelineFrame* frame, const _ddTimelineItem* item) {
    return item == &frame->items.all().back() ? nullptr : item + 1;
}
inline ddCharacter* ddTimelineItem_getCharacter(const _ddTimelineItem* item) { return item->character; }
inline const std::string* ddTimelineItem_getName(const _ddTimelineItem* item) { return item->name.get(); }
