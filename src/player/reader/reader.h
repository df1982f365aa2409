// The cursor through which a movie is read. Integers are little-endian and bit fields run from the most significant
// bit; twips become 1/1024 pixel on the way in. No read fails: past the end every byte is 0xFF, and `overrun` is set.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/holders.h"
#include "graphics/cxform.h"
#include "graphics/matrix.h"
#include "graphics/rect.h"
#include "player/reader/movie_account.h"

struct ddMovieClip;

struct _ddReader {
    using ReadSlot = uint32_t (*)(_ddReader*, std::span<uint8_t> destination);
    using IsEofSlot = bool (*)(const _ddReader*);
    using SetOffsetSlot = void (*)(_ddReader*, uint32_t offset);

    static constexpr uint32_t kNoBackground = 0xFFFFFFFF;

    uint32_t offset = 0;
    /// The low `bitsLeft` bits of the last byte are still to be read.
    uint32_t bitBuffer = 0;
    int bitsLeft = 0;
    bool overrun = false;

    /// The bytes of a buffer source, which are read without going through the slots. Empty for any other source.
    std::span<const uint8_t> buffer;
    /// What `buffer` looks at, when the reader owns it.
    std::vector<uint8_t> ownBuffer;
    /// What the slots of any other source read from.
    void* source = nullptr;
    uint32_t size = 0;
    ReadSlot read = nullptr;
    IsEofSlot isEOF = nullptr;
    SetOffsetSlot setOffset = nullptr;

    int version = 0;
    /// Frames a second; above 0 once a movie has been read.
    float frameRate = 0;
    uint32_t movieLength = 0;
    uint32_t backgroundColor = kNoBackground;
    /// The definition being built. Whoever wants it to outlive the reader shares it or moves it out.
    std::shared_ptr<ddMovieClip> playClip;

    // These last only while the tags are read.
    /// The drawing position of a shape, in twips.
    int32_t penX = 0;
    int32_t penY = 0;
    std::vector<uint8_t> jpegTables;
    std::vector<std::shared_ptr<const void>> dictionary;
    MovieAccount account;
};

void dd_destroyReader(_ddReader* reader);
using ReaderPtr = Owned<_ddReader, dd_destroyReader>;

/// The source stays the caller's in all three, and is needed until readMovie returns.
ReaderPtr dd_newReader(_ddReader::ReadSlot read, _ddReader::IsEofSlot isEOF, _ddReader::SetOffsetSlot setOffset,
                       void* source, uint32_t size);
ReaderPtr dd_newFileReader(std::FILE* file);
ReaderPtr dd_newBufferReader(std::span<const uint8_t> bytes);

/// Reads on from the start of other bytes: the reader's own, or borrowed ones.
void ddReader_setBuffer(_ddReader* reader, std::vector<uint8_t> bytes);
void ddReader_borrowBuffer(_ddReader* reader, std::span<const uint8_t> bytes);

/// Builds the play clip: 0, or -1 for a file that is no movie, cannot be inflated or asks for more than the limits
/// allow. A damaged tag is skipped. It may run on any thread, and the reader lets go of its source on success.
int readMovie(_ddReader* reader);

inline uint32_t ddReader_getOffset(const _ddReader* reader) { return reader->offset; }
inline void ddReader_setOffset(_ddReader* reader, uint32_t offset) { reader->setOffset(reader, offset); }
inline bool ddReader_isEOF(const _ddReader* reader) { return reader->isEOF(reader); }
/// While a tag is read, what is left of that tag.
inline uint32_t ddReader_getRemaining(const _ddReader* reader) {
    return reader->offset < reader->size ? reader->size - reader->offset : 0;
}
inline float ddReader_getFrameRate(const _ddReader* reader) { return reader->frameRate; }
inline ddMovieClip* ddReader_getPlayclip(const _ddReader* reader) { return reader->playClip.get(); }
inline uint32_t ddReader_getBackgroundColor(const _ddReader* reader) { return reader->backgroundColor; }

/// Keeps a table of strings alive until the movie has been read.
void ddReader_addDictionary(_ddReader* reader, std::shared_ptr<const void> table);

/// While it lives, a buffer source ends `length` bytes on. Then the reader stands there, whatever has been read.
class ReaderFence {
public:
    ReaderFence(_ddReader* reader, uint32_t length);
    ~ReaderFence();
    ReaderFence(const ReaderFence&) = delete;
    ReaderFence& operator=(const ReaderFence&) = delete;

private:
    _ddReader* reader_;
    std::span<const uint8_t> outerBuffer_;
    bool outerOverrun_;
};

// Bytes and bits

int getCharFromSlot(_ddReader* reader);

/// -1 at the end of the data.
inline int getChar(_ddReader* reader) {
    if (reader->offset < reader->buffer.size()) return reader->buffer[reader->offset++];
    return getCharFromSlot(reader);
}

/// Drops the pending bits, as every read of whole bytes does.
inline void byteAlign(_ddReader* reader) {
    reader->bitBuffer = 0;
    reader->bitsLeft = 0;
}

/// `count` is 0 to 32.
uint32_t readBits(_ddReader* reader, int count);
int32_t readSBits(_ddReader* reader, int count);

/// -1 at the end of the data.
inline int readUInt8(_ddReader* reader) {
    byteAlign(reader);
    return getChar(reader);
}
/// 0xFF at the end of the data.
inline uint8_t readByte(_ddReader* reader) { return static_cast<uint8_t>(readUInt8(reader)); }
inline int8_t readSInt8(_ddReader* reader) { return static_cast<int8_t>(readUInt8(reader)); }
inline uint16_t readUInt16(_ddReader* reader) {
    const uint8_t low = readByte(reader);
    return static_cast<uint16_t>(low | readByte(reader) << 8);
}
inline int16_t readSInt16(_ddReader* reader) { return static_cast<int16_t>(readUInt16(reader)); }
inline uint32_t readUInt32(_ddReader* reader) {
    const uint32_t low = readUInt16(reader);
    return low | uint32_t{readUInt16(reader)} << 16;
}
inline int32_t readSInt32(_ddReader* reader) { return static_cast<int32_t>(readUInt32(reader)); }
/// The high word comes first.
double readDouble(_ddReader* reader);

// Blocks. Each is cut to the bytes that are there, and a length below 0 counts as 0.

void skipBytes(_ddReader* reader, int length);
std::vector<uint8_t> readBlock(_ddReader* reader, int length);
/// A view of a buffer source, good for as long as the source is.
std::span<const uint8_t> readBlock_noAlloc(_ddReader* reader, int length);
/// Answers the number of bytes read.
uint32_t readBlockIntoBuffer(_ddReader* reader, std::span<uint8_t> destination);

/// Up to a 0 byte. Movies rely on a tab and a line feed arriving as the two characters \t and \n.
std::string readString(_ddReader* reader);

// Records

_ddRect readRect(_ddReader* reader);
_ddMatrix readMatrix(_ddReader* reader);
_ddCXform readCXform(_ddReader* reader, bool hasAlpha);
uint32_t readRGB(_ddReader* reader);
uint32_t readRGBA(_ddReader* reader);
