/*
 * Stores characters in a vector indexed by id, so a lookup by id is a range check and an index,
 * while a search for a record scans the slots.
 */
#include "player/characters/character_list.h"

#include <algorithm>

CharacterListPtr dd_newCharacterList() { return CharacterListPtr(new ddCharacterList); }

void dd_destroyCharacterList(ddCharacterList* list) { delete list; }

void ddCharacterList_addCharacter(ddCharacterList* list, uint16_t id, std::shared_ptr<ddCharacter> character) {
    if (id >= list->slots.size()) list->slots.resize(size_t{id} + 1);
    std::shared_ptr<ddCharacter>& slot = list->slots[id];
    // Kept before the slot is overwritten below, which could otherwise free the old character.
    if (slot) list->replaced.push_back(slot);
    if (character) character->movie = list->movie;
    slot = std::move(character);
}

// A replaced character is not found, since only the slots are searched.
int ddCharacterList_findCharacter(const ddCharacterList* list, const ddCharacter* character) {
    const auto holdsIt = [&](const auto& slot) { return slot.get() == character; };
    return character && std::any_of(list->slots.begin(), list->slots.end(), holdsIt) ? 1 : -1;
}

ddCharacter* ddCharacterList_getCharacter(const ddCharacterList* list, int id) {
    return id >= 0 && id < std::ssize(list->slots) ? list->slots[id].get() : nullptr;
}
