// The tags that make up frames: placing and removing, scripts, labels and exported names.
#include <bit>

#include "action/action_block.h"
#include "player/reader/tags.h"

namespace {

// Each bit tells whether its field is present. The fields stand in the tag in the order of the
// bits, lowest first, and an absent one takes no bytes.
enum class PlaceFlag : uint8_t {
    Character = 0x02,
    Matrix = 0x04,
    CXform = 0x08,
    Ratio = 0x10,
    Name = 0x20,
    ClipDepth = 0x40,
    ClipActions = 0x80,
};

// An event record with this bit has a key code ahead of its script.
constexpr uint32_t kKeyCodeEvent = 0x400000;
constexpr int kLastVersionWithShortEvents = 5;

// Clip depths are read through this as well, so they stay comparable with the depths of the items.
int readDepth(_ddReader* reader) { return readUInt16(reader) - kFileDepthOffset; }

// The item that a placement changes, charged to the movie if it is new.
_ddTimelineItem* claimItem(ddMovieClip* clip, _ddReader* reader, int depth) {
    // Only a depth that is still free costs an item, so moving the same one again and again in a
    // frame is not charged here.
    if (!ddTimeline_findItem(clip->timeline.get(), depth)) reader->account.chargeItems(1);
    return ddTimeline_claimItem(clip->timeline.get(), depth);
}

uint32_t readEventFlags(_ddReader* reader) {
    // The width holds for the leading flags, for each record and for the 0 that ends the list.
    // With the wrong one every later record would be misread.
    return reader->version > kLastVersionWithShortEvents ? readUInt32(reader) : readUInt16(reader);
}

// A script serves only the lowest of its events, and runs before any that the event already has.
void readClipActions(_ddReader* reader, _ddTimelineItem* item) {
    skipBytes(reader, 2);
    // Read only to get past them, as each record brings its own flags.
    readEventFlags(reader);
    // The earlier frames share the item's table, so the scripts go into a copy.
    std::shared_ptr<ClipActions> actions;
    for (uint32_t events = readEventFlags(reader); events != 0 && hasMore(reader); events = readEventFlags(reader)) {
        // The length covers the key code too. The fence is gone before the loop reads the next
        // flags, also after a continue, so a record that is not read to its end does not disturb
        // the next.
        const ReaderFence record(reader, readUInt32(reader));
        if (events & kKeyCodeEvent) skipBytes(reader, 1);
        if (!hasMore(reader)) continue;
        // The copy is made and charged once for the whole list, at the first record with content.
        // If there is none, the item keeps the table it shares.
        if (!actions) {
            reader->account.charge(sizeof(ClipActions));
            actions = std::make_shared<ClipActions>(item->clipActions ? *item->clipActions : ClipActions());
            item->clipActions = actions;
        }
        // Flags of 0x06 have bit 1 as their lowest, which gives slot 1. A slot beyond the table is
        // passed over without reading its script.
        const size_t slot = std::countr_zero(events);
        if (const ActionPtr script = slot < actions->size() ? readScript(reader) : nullptr) {
            // The new script becomes the head and links to the old one. Only the new script is
            // changed, so the chains that earlier frames hold stay as they were.
            script->next = std::exchange((*actions)[slot], script);
        }
    }
}

}  // namespace

void readShowFrame(ddMovieClip* clip, _ddReader* reader) {
    // The old total is the index of the frame about to be added. If none was added the lookup
    // gives null, and nothing is charged.
    const int framesBefore = ddMovieClip_getFramesTotal(clip);
    ddMovieClip_nextFrame(clip);
    if (const _ddTimelineFrame* added = ddMovieClip_getFrame(clip, framesBefore)) {
        reader->account.charge(sizeof(_ddTimelineFrame));
        // A frame is charged for everything on it, not just for what changed: 100 items that stay
        // for 10 frames cost 1000.
        reader->account.chargeItems(added->items.size());
    }
}

void readBackgroundColor(ddMovieClip*, _ddReader* reader) {
    const uint32_t color = readRGB(reader);
    if (isIntact(reader)) reader->backgroundColor = color;
}

void readPlaceObject(ddMovieClip* clip, _ddReader* reader) {
    ddCharacter* character = readCharacter(clip, reader);
    const int depth = readDepth(reader);
    const _ddMatrix matrix = readMatrix(reader);
    // The colour transform is optional here and has no flag; only bytes left in the tag show that
    // it is there.
    const _ddCXform cxform = hasMore(reader) ? readCXform(reader, false) : ddEmptyCXform;
    // Checked before the timeline is touched, so a damaged tag leaves no item behind.
    if (!isIntact(reader)) return;
    // Called for the charge on a new depth; the item it returns is not needed.
    claimItem(clip, reader, depth);
    ddTimeline_placeCharacter(clip->timeline.get(), character, depth, matrix, cxform, 0, kNoClipDepth);
}

void readPlaceObject2(ddMovieClip* clip, _ddReader* reader) {
    const auto flags = Flags<PlaceFlag>::fromWord(readByte(reader));
    const int depth = readDepth(reader);
    const _ddTimelineItem* present = ddTimeline_findItem(clip->timeline.get(), depth);
    // Working on a copy lets fields without a flag keep their present values, and a damaged tag
    // changes nothing. A free depth starts from a default item.
    _ddTimelineItem changed = present ? *present : _ddTimelineItem();
    changed.depth = depth;
    if (flags.has(PlaceFlag::Character)) changed.character = readCharacter(clip, reader);
    if (flags.has(PlaceFlag::Matrix)) changed.matrix = readMatrix(reader);
    if (flags.has(PlaceFlag::CXform)) changed.cxform = readCXform(reader, true);
    if (flags.has(PlaceFlag::Ratio)) changed.ratio = readUInt16(reader);
    if (flags.has(PlaceFlag::Name)) changed.name = std::make_shared<const std::string>(readString(reader));
    if (flags.has(PlaceFlag::ClipDepth)) changed.clipDepth = readDepth(reader);
    if (!isIntact(reader)) return;
    // The list of scripts may lack its end mark; those that are there still count.
    if (flags.has(PlaceFlag::ClipActions)) readClipActions(reader, &changed);
    *claimItem(clip, reader, depth) = std::move(changed);
}

void readRemoveObject(ddMovieClip* clip, _ddReader* reader) {
    const ddCharacter* character = readCharacter(clip, reader);
    const int depth = readDepth(reader);
    if (isIntact(reader)) ddTimeline_removeCharacter(clip->timeline.get(), character, depth);
}

void readRemoveObject2(ddMovieClip* clip, _ddReader* reader) {
    const int depth = readDepth(reader);
    if (isIntact(reader)) ddTimeline_removeItem(clip->timeline.get(), depth);
}

void readClipAction(ddMovieClip* clip, _ddReader* reader) {
    ddTimeline_addAction(clip->timeline.get(), readScript(reader));
}

void readInitClipAction(ddMovieClip* clip, _ddReader* reader) {
    // Null when the id belongs to something other than a sprite, in which case the script is
    // dropped.
    auto* sprite = characterAs<ddMovieClip>(readCharacter(clip, reader));
    if (sprite && isIntact(reader)) ddMovieClip_addInitAction(sprite, readScript(reader));
}

void readFrameLabel(ddMovieClip* clip, _ddReader* reader) { ddMovieClip_addFrameLabel(clip, readString(reader)); }

void readLibrarySymbol(ddMovieClip* clip, _ddReader* reader) {
    for (int count = readUInt16(reader); count > 0; --count) {
        const uint16_t id = readUInt16(reader);
        const std::string name = readString(reader);
        reader->account.charge(sizeof(LibrarySymbol));
        // The count is only a claim. This ends the loop where the data does, and the names added
        // so far remain.
        if (!isIntact(reader)) return;
        ddMovieClip_addLibrarySymbol(clip, id, name);
    }
}
