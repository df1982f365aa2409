// The tag readers. Each runs inside a ReaderFence around the body of its tag, so the tag's length is what remains of
// the reader, and none can read into a neighbour. A tag that ends before its fields do is damaged and changes nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "player/characters/movie_clip.h"
#include "player/reader/reader.h"

struct _ddShape;

using TagReader = void (*)(ddMovieClip* clip, _ddReader* reader);

/// Whether all that has been read of the tag was there, and the movie could afford it.
inline bool isIntact(const _ddReader* reader) { return !reader->overrun && !reader->account.overdrawn(); }
/// Whether a list that runs to the end of the tag goes on.
inline bool hasMore(const _ddReader* reader) { return isIntact(reader) && ddReader_getRemaining(reader) > 0; }
inline int restOfTag(const _ddReader* reader) { return static_cast<int>(ddReader_getRemaining(reader)); }

/// Reads an id; null when it names nothing.
inline ddCharacter* readCharacter(const ddMovieClip* clip, _ddReader* reader) {
    return ddMovieClip_getCharacter(clip, readUInt16(reader));
}

/// Adds the character to the dictionary, unless its tag was damaged.
void defineCharacter(ddMovieClip* clip, _ddReader* reader, uint16_t id, std::shared_ptr<ddCharacter> character);

/// The rest of the tag as one action block; null when the movie cannot afford it.
std::shared_ptr<_ddAction> readScript(_ddReader* reader);

// shape_tags.cpp
void readDefineShape(ddMovieClip* clip, _ddReader* reader);
void readDefineShape2(ddMovieClip* clip, _ddReader* reader);
void readDefineShape3(ddMovieClip* clip, _ddReader* reader);
void readDefineMorphShape(ddMovieClip* clip, _ddReader* reader);
/// Gives a record other than the first a type that nothing draws; false when there is no such record.
bool shapeChange(_ddShape* shape, int index);

// bitmap_tags.cpp
/// `version` is 1, or 2 for a bitmap with alpha.
void readDefineBitsLossless(ddMovieClip* clip, _ddReader* reader, int version);
void readJpegTables(ddMovieClip* clip, _ddReader* reader);
void readDefineBitsJpeg(ddMovieClip* clip, _ddReader* reader);
void readDefineBitsJpeg2(ddMovieClip* clip, _ddReader* reader);
void readDefineBitsJpeg3(ddMovieClip* clip, _ddReader* reader);

// text_tags.cpp
void readDefineFont(ddMovieClip* clip, _ddReader* reader);
void readDefineFont2(ddMovieClip* clip, _ddReader* reader);
void readFontInfo(ddMovieClip* clip, _ddReader* reader);
void readFontInfo2(ddMovieClip* clip, _ddReader* reader);
void readDefineText(ddMovieClip* clip, _ddReader* reader);
void readDefineText2(ddMovieClip* clip, _ddReader* reader);
void readTextField(ddMovieClip* clip, _ddReader* reader);

// control_tags.cpp
void readShowFrame(ddMovieClip* clip, _ddReader* reader);
void readBackgroundColor(ddMovieClip* clip, _ddReader* reader);
void readPlaceObject(ddMovieClip* clip, _ddReader* reader);
void readPlaceObject2(ddMovieClip* clip, _ddReader* reader);
void readRemoveObject(ddMovieClip* clip, _ddReader* reader);
void readRemoveObject2(ddMovieClip* clip, _ddReader* reader);
void readClipAction(ddMovieClip* clip, _ddReader* reader);
void readInitClipAction(ddMovieClip* clip, _ddReader* reader);
void readFrameLabel(ddMovieClip* clip, _ddReader* reader);
void readLibrarySymbol(ddMovieClip* clip, _ddReader* reader);

// button_tags.cpp
void readDefineButton(ddMovieClip* clip, _ddReader* reader);
void readDefineButton2(ddMovieClip* clip, _ddReader* reader);
/// The tag loop skips this tag: movies rely on their buttons being silent.
void readDefineButtonSound(ddMovieClip* clip, _ddReader* reader);

// sound_tags.cpp
void readDefineSound(ddMovieClip* clip, _ddReader* reader);
void readStartSound(ddMovieClip* clip, _ddReader* reader);
void readSoundStreamHead(ddMovieClip* clip, _ddReader* reader);
void readSoundStreamBlock(ddMovieClip* clip, _ddReader* reader);
std::shared_ptr<ddSoundInstance> readSoundInfo(_ddReader* reader, uint16_t soundId);
