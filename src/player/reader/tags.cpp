#include "player/reader/tags.h"

#include "action/interpreter/action_reader.h"

namespace {

// About what the largest of the character records takes before it holds anything.
constexpr size_t kCharacterBytes = 512;

}  // namespace

void defineCharacter(ddMovieClip* clip, _ddReader* reader, uint16_t id, std::shared_ptr<ddCharacter> character) {
    reader->account.charge(kCharacterBytes);
    if (isIntact(reader)) ddMovieClip_addCharacter(clip, id, std::move(character));
}

ActionPtr readScript(_ddReader* reader) {
    // At worst every byte becomes a record.
    const int length = restOfTag(reader);
    if (!reader->account.charge(sizeof(_ddAction) + uint64_t{sizeof(_ddActionOpcode)} * length)) return nullptr;
    return readAction(reader, length);
}
