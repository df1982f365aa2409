// The definition of a movie clip: a whole movie, which owns a dictionary, or a sprite, which shares its movie's. Once
// built it changes only in its init action, its registered classes, its dynamic interval and its theme colours. A
// definition that scripts have run in holds script objects: drop it under the engine lock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/counted.h"
#include "player/characters/character_list.h"
#include "player/characters/sound.h"
#include "player/characters/timeline.h"

struct _ddActionFunction;
class ThemeColors;

/// The kind of file that a definition was loaded from.
enum class ClipKind { Other = 0, Movie = 1, Image = 3 };

struct FrameLabel {
    int frame = 0;
    std::string name;
};

struct LibrarySymbol {
    int characterId = 0;
    std::string name;
    Ref<_ddActionFunction> registeredClass;
};

struct ddMovieClip final : ddCharacter {
    static constexpr CharacterType kType = CharacterType::MovieClip;
    static constexpr int kMaxFrames = INT16_MAX;
    /// The header frame count of a clip made for a video file.
    static constexpr int kVideoFrameCount = -1;

    ddMovieClip();
    ~ddMovieClip() override;

    int framesRead = 0;
    int headerFrameCount = 0;
    int bytesLoaded = 0;
    int bytesTotal = 0;
    /// The stage, in 1/1024 pixel.
    int32_t width = 0;
    int32_t height = 0;
    std::vector<FrameLabel> frameLabels;
    std::vector<LibrarySymbol> librarySymbols;
    TimelinePtr timeline;
    ddCharacterList* dictionary = nullptr;
    /// Null for a sprite.
    CharacterListPtr ownDictionary;
    /// Null once it has run.
    std::shared_ptr<_ddAction> initAction;
    std::optional<SoundStreamFormat> streamFormat;
    bool preTreated = false;
    /// In milliseconds, for a movie that was loaded into a clip.
    int frameInterval = 0;
    /// A script has added the frame interval to the player's, and may take it out again.
    bool dynamicInterval = false;
    ClipKind kind = ClipKind::Other;
};

using MovieClipPtr = std::shared_ptr<ddMovieClip>;

/// With one empty frame. Given no dictionary, it makes its own and is its own `movie`.
MovieClipPtr dd_newMovieClip(ddCharacterList* dictionary);

/// Closes a frame. Beyond the header's frame count the tags go on changing the last one.
void ddMovieClip_nextFrame(ddMovieClip* definition);

void ddMovieClip_addFrameLabel(ddMovieClip* definition, std::string_view name);
/// The index of the frame, or -1. Digits count frames from 1, but only in a definition that has some label.
int ddMovieClip_findFrameLabel(const ddMovieClip* definition, std::string_view name);

void ddMovieClip_addLibrarySymbol(ddMovieClip* definition, int id, std::string_view name);
void ddMovieClip_registerClass(ddMovieClip* definition, std::string_view name, _ddActionFunction* classFunction);
/// Whether there is a symbol of that name, in any case. Its character and its class may each be null.
bool ddMovieClip_findLibrarySymbol(const ddMovieClip* definition, std::string_view name, ddCharacter** outCharacter,
                                   _ddActionFunction** outClass);

/// Does nothing when this very record is already in the dictionary.
void ddMovieClip_addCharacter(ddMovieClip* definition, uint16_t id, std::shared_ptr<ddCharacter> character);
inline ddCharacter* ddMovieClip_getCharacter(const ddMovieClip* definition, int id) {
    return ddCharacterList_getCharacter(definition->dictionary, id);
}
/// The sound with that id, or null. Holding it does not hold the movie.
std::shared_ptr<ddSound> ddMovieClip_shareSound(const ddMovieClip* definition, int id);

void ddMovieClip_addSoundInstance(ddMovieClip* definition, std::shared_ptr<ddSoundInstance> instance);
void ddMovieClip_setSoundStreamFormat(ddMovieClip* definition, SoundFormat format, int rate, int sampleSize,
                                      bool stereo, int sampleCount, int latency);
/// Format 0 without a stream.
SoundFormat ddMovieClip_getSoundStreamFormat(const ddMovieClip* definition);
/// Does nothing without a stream format.
void ddMovieClip_addSoundStreamBlock(ddMovieClip* definition, int sampleCount, int seek, std::vector<uint8_t> data);

/// The theme pass: re-colours the shapes and edit texts that the definition and its sprites place, once a definition.
void ddMovieClip_PreTreatment(ddMovieClip* definition, const _ddMatrix& matrix, const _ddCXform& cxform,
                              const ThemeColors& theme, bool apply);

inline ddCharacterList* ddMovieClip_getCharList(const ddMovieClip* definition) { return definition->dictionary; }
inline void ddMovieClip_addInitAction(ddMovieClip* definition, std::shared_ptr<_ddAction> action) {
    definition->initAction = std::move(action);
}
inline void ddMovieClip_setWidth(ddMovieClip* definition, int32_t width) { definition->width = width; }
inline void ddMovieClip_setHeight(ddMovieClip* definition, int32_t height) { definition->height = height; }
inline int32_t ddMovieClip_getWidth(const ddMovieClip* definition) { return definition->width; }
inline int32_t ddMovieClip_getHeight(const ddMovieClip* definition) { return definition->height; }
inline int ddMovieClip_getBytesLoaded(const ddMovieClip* definition) { return definition->bytesLoaded; }
inline int ddMovieClip_getBytesTotal(const ddMovieClip* definition) { return definition->bytesTotal; }
inline int ddMovieClip_getFramesLoaded(const ddMovieClip* definition) { return definition->framesRead; }
inline int ddMovieClip_getFramesTotal(const ddMovieClip* definition) {
    return static_cast<int>(definition->timeline->frames.size());
}
/// Null for an index that names no frame.
inline const _ddTimelineFrame* ddMovieClip_getFrame(const ddMovieClip* definition, int index) {
    return ddTimeline_getFrame(definition->timeline.get(), index);
}
inline void ddMovieClip_setDynamicInterval(ddMovieClip* definition, bool dynamic) {
    definition->dynamicInterval = dynamic;
}
