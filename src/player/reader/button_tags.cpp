// Buttons: the records that fill their states, their scripts and their sounds.
#include <bit>

#include "player/characters/button.h"
#include "player/reader/tags.h"

namespace {

// A button of the first version has a single script and no conditions in the file, so its script
// is given this one.
constexpr uint16_t kReleaseInside = 0x08;
// The low four bits of a record's flags, one for each state that shows the character.
constexpr uint8_t kAllStates = 0x0F;
// The size and the conditions, which the size counts.
constexpr int kConditionHeaderBytes = 4;

// False at the end record.
bool readButtonRecord(const ddMovieClip* clip, _ddReader* reader, ddButton* button, int version) {
    const uint8_t flags = readByte(reader);
    if (flags == 0) return false;
    ddCharacter* character = readCharacter(clip, reader);
    const int depth = readUInt16(reader);
    const _ddMatrix matrix = readMatrix(reader);
    // Records of version 1 hold no colour transform. Reading one there would take bytes of the
    // next record.
    const _ddCXform cxform = version == 2 ? readCXform(reader, true) : ddEmptyCXform;
    // A character counts once for each state it appears in: flags of 0x0B have three state bits
    // set and cost three items.
    reader->account.chargeItems(std::popcount<uint8_t>(flags & kAllStates));
    ddButton_addCharacter(button, character, depth, matrix, cxform, Flags<ButtonRecordState>::fromWord(flags));
    return true;
}

void readButtonRecords(const ddMovieClip* clip, _ddReader* reader, ddButton* button, int version) {
    while (isIntact(reader) && readButtonRecord(clip, reader, button, version)) {
    }
}

// Answers the size of the record, which is 0 for the last.
int readButton2ActionCondition(ddButton* button, _ddReader* reader) {
    const int size = readUInt16(reader);
    const uint16_t conditions = readUInt16(reader);
    if (!isIntact(reader)) return 0;
    // A size of 20 leaves 16 bytes for the script. A size below 4 would give a negative length and
    // is raised to 0, while a size of 0 gives the script the rest of the tag.
    const ReaderFence record(reader, size == 0 ? restOfTag(reader) : std::max(size - kConditionHeaderBytes, 0));
    ddButton_addAction(button, readScript(reader), conditions);
    return size;
}

}  // namespace

void readDefineButton(ddMovieClip* clip, _ddReader* reader) {
    const uint16_t id = readUInt16(reader);
    const auto button = dd_newButton();
    readButtonRecords(clip, reader, button.get(), 1);
    ddButton_addAction(button.get(), readScript(reader), kReleaseInside);
    // The id is bound after the records are read, so they cannot refer to the button being built.
    defineCharacter(clip, reader, id, button);
}

void readDefineButton2(ddMovieClip* clip, _ddReader* reader) {
    const uint16_t id = readUInt16(reader);
    const auto button = dd_newButton();
    button->menuFlag = readByte(reader);
    // Only whether the word is 0 matters. Its value is not used to find the actions, which are
    // read from where the records end.
    const bool hasActions = readUInt16(reader) != 0;
    readButtonRecords(clip, reader, button.get(), 2);
    while (hasActions && hasMore(reader) && readButton2ActionCondition(button.get(), reader) != 0) {
    }
    defineCharacter(clip, reader, id, button);
}

void readDefineButtonSound(ddMovieClip* clip, _ddReader* reader) {
    auto* button = characterAs<ddButton>(readCharacter(clip, reader));
    if (!button) return;
    for (const int transition : ddButton::kSoundTransitions) {
        const uint16_t soundId = readUInt16(reader);
        // An id of 0 means that this transition is silent, and no sound info follows it. The next
        // id comes at once.
        if (soundId == 0) continue;
        auto instance = readSoundInfo(reader, soundId);
        // Sounds added before the damage stay with the button.
        if (isIntact(reader)) ddButton_addSoundInstance(button, std::move(instance), transition);
    }
}
