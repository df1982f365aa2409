/*
 * Builds the frames of a timeline one after another and keeps what links them. Placing, removing,
 * actions and sounds change the last frame, until ddTimeline_nextFrame closes it and appends a
 * copy of its items. Actions are chained in the order they come, sounds newest first, and stream
 * blocks are linked across frames through earlierStreamBlock.
 */
#include "player/characters/timeline.h"

#include <algorithm>

#include "action/action_block.h"
#include "player/characters/sound.h"

namespace {

constexpr size_t kButtonFrames = 4;

TimelinePtr newTimeline(size_t frameCount) {
    TimelinePtr timeline(new _ddTimeline);
    timeline->frames.resize(frameCount);
    return timeline;
}

}  // namespace

TimelinePtr dd_newTimeline() { return newTimeline(1); }
TimelinePtr dd_newButtonTimeline() { return newTimeline(kButtonFrames); }

void dd_destroyTimeline(_ddTimeline* timeline) { delete timeline; }

void ddTimeline_nextFrame(_ddTimeline* timeline) {
    const _ddTimelineFrame& closed = timeline->frames.back();
    // A frame without a block leaves the pointer alone. With blocks in frames 0 and 3 only, it
    // still names the block of frame 0 when that of frame 3 arrives.
    if (closed.streamBlock) timeline->earlierStreamBlock = closed.streamBlock.get();
    // Only the items carry over; actions and sounds start empty. The new frame is complete before
    // push_back may move the vector, after which `closed` must not be used.
    timeline->frames.push_back({TimelineItems(closed.items.all()), {}, nullptr, {}, {}});
}

_ddTimelineItem* ddTimeline_addItem(_ddTimeline* timeline, int depth, int frameIndex) {
    // The index is not checked: it must name an existing frame.
    return timeline->frames[frameIndex].items.add(depth);
}

_ddTimelineItem* ddTimeline_findItem(_ddTimeline* timeline, int depth) {
    return timeline->frames.back().items.find(depth);
}

_ddTimelineItem* ddTimeline_claimItem(_ddTimeline* timeline, int depth) {
    _ddTimelineItem* item = ddTimeline_findItem(timeline, depth);
    return item ? item : timeline->frames.back().items.add(depth);
}

const _ddTimelineItem* ddTimeline_findItemAllFrame(const _ddTimeline* timeline, int depth) {
    for (const _ddTimelineFrame& frame : timeline->frames) {
        // The search needs ascending depths, which hold because begin() works pending edits in
        // first. Of several items at the depth it finds the first, which is the newest.
        const auto item = std::partition_point(frame.items.begin(), frame.items.end(),
                                               [&](const _ddTimelineItem& other) { return other.depth < depth; });
        if (item != frame.items.end() && item->depth == depth) return &*item;
    }
    return nullptr;
}

void ddTimeline_placeCharacter(_ddTimeline* timeline, ddCharacter* character, int depth, const _ddMatrix& matrix,
                               const _ddCXform& cxform, int ratio, int clipDepth) {
    _ddTimelineItem* item = ddTimeline_claimItem(timeline, depth);
    // Matrix and colour transform are overwritten on every call, unlike the character, ratio and
    // clip depth.
    if (character) item->character = character;
    item->matrix = matrix;
    item->cxform = cxform;
    if (ratio != -1) item->ratio = static_cast<uint16_t>(ratio);
    if (clipDepth != kNoClipDepth) item->clipDepth = clipDepth;
}

void ddTimeline_placeButtonCharacter(_ddTimeline* timeline, ddCharacter* character, int frameIndex, int depth,
                                     const _ddMatrix& matrix, const _ddCXform& cxform) {
    // Adds without looking for an item at that depth, so a button state can hold several
    // characters at one depth.
    _ddTimelineItem* item = ddTimeline_addItem(timeline, depth, frameIndex);
    item->character = character;
    item->matrix = matrix;
    item->cxform = cxform;
}

void ddTimeline_removeItem(_ddTimeline* timeline, int depth) { timeline->frames.back().items.remove(depth); }

void ddTimeline_removeCharacter(_ddTimeline* timeline, const ddCharacter* character, int depth) {
    timeline->frames.back().items.remove(depth, character);
}

void ddTimeline_addAction(_ddTimeline* timeline, ActionPtr action) {
    if (!action) return;
    _ddTimelineFrame& frame = timeline->frames.back();
    // The link must be picked before lastAction changes, and lastAction set before the move
    // empties `action`. The first block goes into `actions`, later ones into the `next` of the
    // block before.
    ActionPtr& link = frame.lastAction ? frame.lastAction->next : frame.actions;
    frame.lastAction = action.get();
    link = std::move(action);
}

void ddTimeline_addSoundInstance(_ddTimeline* timeline, std::shared_ptr<ddSoundInstance> instance) {
    std::shared_ptr<ddSoundInstance>& newest = timeline->frames.back().soundInstances;
    // Starts A, B and C are thus read as C, B, A. The instance must not be null.
    instance->next = std::move(newest);
    newest = std::move(instance);
}

void ddTimeline_addSoundStreamBlock(_ddTimeline* timeline, std::shared_ptr<ddSoundStreamBlock> block) {
    if (timeline->earlierStreamBlock) {
        // A second block in the same frame also takes over this link, so the stream skips the one
        // it replaces.
        timeline->earlierStreamBlock->next = block;
        block->first = false;
    }
    timeline->frames.back().streamBlock = std::move(block);
}
