// The character dictionary of a movie. A character that has been in it lives as long as the dictionary does, also once
// another has taken its id, because timelines and fills still point at it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/holders.h"
#include "player/characters/character.h"

struct ddCharacterList {
    /// By id, up to the greatest one stored.
    std::vector<std::shared_ptr<ddCharacter>> slots;
    std::vector<std::shared_ptr<ddCharacter>> replaced;
    /// The definition that owns the dictionary. Every character that is added learns it.
    std::weak_ptr<ddMovieClip> movie;
};

void dd_destroyCharacterList(ddCharacterList* list);
using CharacterListPtr = Owned<ddCharacterList, dd_destroyCharacterList>;

CharacterListPtr dd_newCharacterList();
void ddCharacterList_addCharacter(ddCharacterList* list, uint16_t id, std::shared_ptr<ddCharacter> character);
/// 1 when this very record is in some slot, else -1.
int ddCharacterList_findCharacter(const ddCharacterList* list, const ddCharacter* character);
/// Null for an id that names nothing.
ddCharacter* ddCharacterList_getCharacter(const ddCharacterList* list, int id);
