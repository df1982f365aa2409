/*
 * Builds definitions and answers lookups in them. Content goes into the open frame until nextFrame
 * closes it, and a label takes the count of closed frames as its index. Characters go into the
 * dictionary that a movie owns and its sprites share. The theme pass then walks the placed
 * characters from one definition down through its sprites, marking each definition so that it is
 * walked once.
 */
#include "player/characters/movie_clip.h"

#include <algorithm>
#include <unordered_set>

#include "action/function.h"
#include "foundation/ascii.h"
#include "player/characters/shape_character.h"
#include "player/characters/text_field.h"

namespace {

void dd_destroyMovieClip(ddMovieClip* definition) { delete definition; }

int frameIndexOfDigits(std::string_view digits) {
    int number = 0;
    // The product is taken in 64 bits so that it cannot overflow before the clamp. "12" gives 1,
    // then 12, and so index 11; "0" and "1" both give index 0.
    for (const char digit : digits) number = clampToInt32(int64_t{number} * 10 + (digit - '0'));
    return std::max(number - 1, 0);
}

// Sprites nest as deep as a movie has ids, so the pass keeps a list of its own instead of recursing.
struct ThemePass {
    const ThemeColors& theme;
    std::vector<ddMovieClip*> waiting = {};
    std::unordered_set<const ddShapeCharacter*> recolored = {};

    // Null and characters of other types fail all three casts and are passed over.
    void visit(ddCharacter* character) {
        if (auto* shape = characterAs<ddShapeCharacter>(character)) {
            // A shape placed many times is entered once, or the theme would be applied again to
            // fills it has already changed.
            if (theme.empty() || !recolored.insert(shape).second) return;
            for (_ddFill& fill : shape->shape->fills) ddFill_ThemeChange(&fill, theme);
        } else if (auto* field = characterAs<ddTextField>(character)) {
            ddTextField_ThemeChange(field, theme);
        } else if (auto* clip = characterAs<ddMovieClip>(character)) {
            // Marked when queued and not when walked, so a clip placed twice waits only once. The
            // mark outlives the pass.
            if (!std::exchange(clip->preTreated, true)) waiting.push_back(clip);
        }
    }
};

void ddMovieClip_preTreatClip(ddMovieClip* definition, const ThemeColors& theme) {
    ThemePass pass{theme};
    // The definition goes through the same check as its sprites: if it is marked already, nothing
    // waits and the loop does not run.
    pass.visit(definition);
    while (!pass.waiting.empty()) {
        const ddMovieClip* clip = pass.waiting.back();
        pass.waiting.pop_back();
        for (const _ddTimelineFrame& frame : clip->timeline->frames) {
            for (const _ddTimelineItem& item : frame.items) pass.visit(item.character);
        }
    }
}

}  // namespace

ddMovieClip::ddMovieClip() : ddCharacter(kType), timeline(dd_newTimeline()) {}
// Kept out of the header, where _ddActionFunction is only declared while the symbols hold a Ref to
// it.
ddMovieClip::~ddMovieClip() = default;

MovieClipPtr dd_newMovieClip(ddCharacterList* dictionary) {
    MovieClipPtr definition(new ddMovieClip, dd_destroyMovieClip);
    if (!dictionary) {
        definition->ownDictionary = dd_newCharacterList();
        dictionary = definition->ownDictionary.get();
        // Both links are weak, so the definition does not keep itself alive. A sprite learns its
        // movie only when it is added to the dictionary.
        dictionary->movie = definition;
        definition->movie = definition;
    }
    // A sprite only borrows this pointer, so the movie that owns the dictionary must outlive its
    // use.
    definition->dictionary = dictionary;
    return definition;
}

void ddMovieClip_nextFrame(ddMovieClip* definition) {
    if (definition->framesRead == ddMovieClip::kMaxFrames) return;
    // The timeline starts with one frame. With a header count of 3, the first two calls open a
    // frame each and the third only counts.
    if (++definition->framesRead < definition->headerFrameCount) ddTimeline_nextFrame(definition->timeline.get());
}

void ddMovieClip_addFrameLabel(ddMovieClip* definition, std::string_view name) {
    definition->frameLabels.push_back({definition->framesRead, std::string(name)});
}

int ddMovieClip_findFrameLabel(const ddMovieClip* definition, std::string_view name) {
    if (definition->frameLabels.empty()) return -1;
    // Digits are tried first, so a label named "12" cannot be found by its name. The index is not
    // checked against the timeline here.
    if (std::all_of(name.begin(), name.end(), isAsciiDigit)) return frameIndexOfDigits(name);
    const FrameLabel* label = findIgnoreCase(definition->frameLabels, name);
    return label ? label->frame : -1;
}

void ddMovieClip_addLibrarySymbol(ddMovieClip* definition, int id, std::string_view name) {
    definition->librarySymbols.push_back({id, std::string(name), nullptr});
}

void ddMovieClip_registerClass(ddMovieClip* definition, std::string_view name, _ddActionFunction* classFunction) {
    std::vector<LibrarySymbol>& symbols = definition->librarySymbols;
    // The symbol must have been added before; an unknown name is ignored. The search result is
    // const, so the entry is reached again by its index.
    if (const LibrarySymbol* symbol = findIgnoreCase(symbols, name)) {
        symbols[symbol - symbols.data()].registeredClass = classFunction;
    }
}

bool ddMovieClip_findLibrarySymbol(const ddMovieClip* definition, std::string_view name, ddCharacter** outCharacter,
                                   _ddActionFunction** outClass) {
    const LibrarySymbol* symbol = findIgnoreCase(definition->librarySymbols, name);
    // Both out parameters are left as they were when the name is unknown.
    if (!symbol) return false;
    *outCharacter = ddMovieClip_getCharacter(definition, symbol->characterId);
    *outClass = symbol->registeredClass.get();
    return true;
}

void ddMovieClip_addCharacter(ddMovieClip* definition, uint16_t id, std::shared_ptr<ddCharacter> character) {
    // A character that knows no movie is in no dictionary, which spares every fresh one the search.
    const bool mayBeThere = character && !character->movie.expired();
    // The search is by record and not by id, so a character that is there under one id is not
    // stored under a second.
    if (mayBeThere && ddCharacterList_findCharacter(definition->dictionary, character.get()) == 1) return;
    ddCharacterList_addCharacter(definition->dictionary, id, std::move(character));
}

std::shared_ptr<ddSound> ddMovieClip_shareSound(const ddMovieClip* definition, int id) {
    // This also proves that the id is in range for the slot access below.
    if (!characterAs<ddSound>(ddMovieClip_getCharacter(definition, id))) return nullptr;
    // Copies the slot's own pointer; one from shareCharacter would hold the movie instead.
    return std::static_pointer_cast<ddSound>(definition->dictionary->slots[id]);
}

void ddMovieClip_addSoundInstance(ddMovieClip* definition, std::shared_ptr<ddSoundInstance> instance) {
    ddTimeline_addSoundInstance(definition->timeline.get(), std::move(instance));
}

void ddMovieClip_setSoundStreamFormat(ddMovieClip* definition, SoundFormat format, int rate, int sampleSize,
                                      bool stereo, int sampleCount, int latency) {
    definition->streamFormat = SoundStreamFormat{{format, rate, sampleSize, stereo}, sampleCount, latency};
}

SoundFormat ddMovieClip_getSoundStreamFormat(const ddMovieClip* definition) {
    return definition->streamFormat ? definition->streamFormat->format : SoundFormat{};
}

void ddMovieClip_addSoundStreamBlock(ddMovieClip* definition, int sampleCount, int seek, std::vector<uint8_t> data) {
    // The format must be set first, because the block takes its encoding from it and only the
    // count, seek and data from the caller.
    if (!definition->streamFormat) return;
    const SoundStreamFormat& stream = *definition->streamFormat;
    ddTimeline_addSoundStreamBlock(definition->timeline.get(),
                                   dd_newSoundStreamBlock(stream.format, stream.rate, stream.sampleSize, stream.stereo,
                                                          sampleCount, std::move(data), seek));
}

void ddMovieClip_PreTreatment(ddMovieClip* definition, const _ddMatrix&, const _ddCXform&, const ThemeColors& theme,
                              bool apply) {
    if (apply) ddMovieClip_preTreatClip(definition, theme);
}
