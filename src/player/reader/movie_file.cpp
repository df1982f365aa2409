// The file header and the tag loops of a movie and of its sprites.
#include <algorithm>
#include <array>
#include <new>
#include <optional>

#include "build_settings.h"
#include "player/reader/inflater.h"
#include "player/reader/tag_codes.h"
#include "player/reader/tags.h"

namespace {

constexpr float kDefaultFrameRate = 12;
// Covers the small things that a tag leaves behind: a label, a name, a link.
constexpr size_t kTagBytes = 64;

void readDefineSprite(ddMovieClip* parent, _ddReader* reader);

enum class Scope { Movie, MovieOrSprite };

struct TagEntry {
    constexpr TagEntry(Tag tag, TagReader read, Scope scope = Scope::Movie) : tag(tag), scope(scope), read(read) {}

    Tag tag;
    Scope scope;
    TagReader read;
};

template <int version>
void readLossless(ddMovieClip* clip, _ddReader* reader) {
    readDefineBitsLossless(clip, reader, version);
}

constexpr TagEntry kTags[] = {
    {Tag::ShowFrame, readShowFrame, Scope::MovieOrSprite},
    {Tag::DefineShape, readDefineShape},
    {Tag::PlaceObject, readPlaceObject, Scope::MovieOrSprite},
    {Tag::RemoveObject, readRemoveObject, Scope::MovieOrSprite},
    {Tag::DefineBits, readDefineBitsJpeg},
    {Tag::DefineButton, readDefineButton},
    {Tag::JpegTables, readJpegTables},
    {Tag::SetBackgroundColor, readBackgroundColor},
    {Tag::DefineFont, readDefineFont},
    {Tag::DefineText, readDefineText},
    {Tag::DoAction, readClipAction, Scope::MovieOrSprite},
    {Tag::DefineFontInfo, readFontInfo},
    {Tag::DefineSound, readDefineSound},
    {Tag::StartSound, readStartSound, Scope::MovieOrSprite},
    {Tag::SoundStreamHead, readSoundStreamHead, Scope::MovieOrSprite},
    {Tag::SoundStreamBlock, readSoundStreamBlock, Scope::MovieOrSprite},
    {Tag::DefineBitsLossless, readLossless<1>},
    {Tag::DefineBitsJpeg2, readDefineBitsJpeg2},
    {Tag::DefineShape2, readDefineShape2},
    {Tag::PlaceObject2, readPlaceObject2, Scope::MovieOrSprite},
    {Tag::RemoveObject2, readRemoveObject2, Scope::MovieOrSprite},
    {Tag::DefineShape3, readDefineShape3},
    {Tag::DefineText2, readDefineText2},
    {Tag::DefineButton2, readDefineButton2},
    {Tag::DefineBitsJpeg3, readDefineBitsJpeg3},
    {Tag::DefineBitsLossless2, readLossless<2>},
    {Tag::DefineEditText, readTextField},
    {Tag::DefineSprite, readDefineSprite},
    {Tag::FrameLabel, readFrameLabel, Scope::MovieOrSprite},
    {Tag::SoundStreamHead2, readSoundStreamHead, Scope::MovieOrSprite},
    {Tag::DefineMorphShape, readDefineMorphShape},
    {Tag::DefineFont2, readDefineFont2},
    {Tag::ExportAssets, readLibrarySymbol},
    {Tag::DoInitAction, readInitClipAction},
    {Tag::DefineFontInfo2, readFontInfo2},
};

using ReadersByCode = std::array<TagReader, static_cast<size_t>(Tag::FileAttributes)>;

constexpr ReadersByCode indexReaders(bool inSprite) {
    ReadersByCode readers{};
    for (const TagEntry& entry : kTags) {
        if (!inSprite || entry.scope == Scope::MovieOrSprite) readers[static_cast<size_t>(entry.tag)] = entry.read;
    }
    return readers;
}

constexpr ReadersByCode kMovieReaders = indexReaders(false);
constexpr ReadersByCode kSpriteReaders = indexReaders(true);

struct TagHeader {
    int code;
    uint32_t length;
};

// None for a header that is cut off or has a negative length, since nothing tells where the next one starts.
std::optional<TagHeader> readTagHeader(_ddReader* reader) {
    const int word = readUInt16(reader);
    const int32_t length = (word & kLongLengthMark) == kLongLengthMark ? readSInt32(reader) : word & kLongLengthMark;
    if (!isIntact(reader) || length < 0) return std::nullopt;
    return TagHeader{word >> kShortLengthBits, static_cast<uint32_t>(length)};
}

void readTag(const ReadersByCode& readers, const TagHeader& tag, ddMovieClip* clip, _ddReader* reader) {
    const ReaderFence body(reader, tag.length);
    const TagReader read = tag.code >= 0 && tag.code < std::ssize(readers) ? readers[tag.code] : nullptr;
    if (read && reader->account.charge(kTagBytes)) read(clip, reader);
}

int readFrameCount(_ddReader* reader) { return std::min<int>(readUInt16(reader), ddMovieClip::kMaxFrames); }

// It is the tag's length that ends a sprite, not its End tag. A sprite keeps what came before any damage.
void readSpriteTags(ddMovieClip* sprite, _ddReader* reader) {
    const ReaderFence tags(reader, ddReader_getRemaining(reader));
    while (const auto tag = readTagHeader(reader)) readTag(kSpriteReaders, *tag, sprite, reader);
}

void readDefineSprite(ddMovieClip* parent, _ddReader* reader) {
    const uint16_t id = readUInt16(reader);
    const MovieClipPtr sprite = dd_newMovieClip(ddMovieClip_getCharList(parent));
    sprite->headerFrameCount = readFrameCount(reader);
    readSpriteTags(sprite.get(), reader);
    // Only now can it be placed, so no sprite holds itself.
    defineCharacter(parent, reader, id, sprite);
}

bool readScrambledAttribute(_ddReader* reader, uint32_t tagLength) {
    const ReaderFence body(reader, tagLength);
    return hasMore(reader) && (readByte(reader) & kScrambledAttribute) != 0;
}

void readTags(_ddReader* reader) {
    std::string_view key;
    size_t keyIndex = 0;
    while (auto tag = readTagHeader(reader)) {
        if (!key.empty()) tag->code -= key[keyIndex++ % key.size()];
        if (Tag{tag->code} == Tag::End || ddReader_getOffset(reader) >= reader->movieLength) break;
        if (Tag{tag->code} != Tag::FileAttributes) {
            readTag(kMovieReaders, *tag, ddReader_getPlayclip(reader), reader);
        } else if (readScrambledAttribute(reader, tag->length)) {
            key = build_settings::kTagKey;
            keyIndex = 0;
        }
    }
}

// None when the stream is damaged or holds more than `capacity` bytes.
std::optional<std::vector<uint8_t>> inflateBody(std::span<const uint8_t> stream, size_t capacity) {
    constexpr size_t kFirstStep = 64 * 1024;
    Inflater inflater(stream);
    std::vector<uint8_t> body;
    size_t length = 0;
    while (length == body.size() && length <= capacity && !inflater.finished()) {
        // The byte beyond the capacity tells a stream that ends there from one that goes on.
        const size_t size = std::min(std::max(length * 2, stream.size() + kFirstStep), capacity + 1);
        body.reserve(size);
        body.resize(size);
        length += inflater.read(std::span(body).subspan(length)).size();
    }
    if (!inflater.finished() || length > capacity) return std::nullopt;
    body.resize(length);
    return body;
}

// Makes the plain body the reader's source. The body of a plain movie in memory is read where it lies.
bool openBody(_ddReader* reader) {
    const int first = getChar(reader);
    if ((first != 'F' && first != 'C') || getChar(reader) != 'W' || getChar(reader) != 'S') return false;
    reader->version = readByte(reader);
    const uint32_t fileLength = readUInt32(reader);
    if (reader->overrun || fileLength < kFileHeaderBytes) return false;

    const bool compressed = first == 'C';
    const uint32_t available = ddReader_getRemaining(reader);
    const uint32_t stored = compressed ? available : std::min(available, fileLength - kFileHeaderBytes);
    if (stored > limits::kMovieBytes) return false;
    const bool inMemory = !reader->buffer.empty();
    std::vector<uint8_t> copy = readBlock(reader, inMemory ? 0 : static_cast<int>(stored));
    const auto bytes = inMemory ? readBlock_noAlloc(reader, static_cast<int>(stored)) : std::span<const uint8_t>(copy);

    if (compressed) {
        auto body = inflateBody(bytes, std::min<size_t>(fileLength, limits::kMovieBytes));
        if (!body) return false;
        ddReader_setBuffer(reader, std::move(*body));
    } else if (inMemory) {
        ddReader_borrowBuffer(reader, bytes);
    } else {
        ddReader_setBuffer(reader, std::move(copy));
    }
    // Scripts are told the length of a plain movie with its header, and that of a compressed one without.
    reader->movieLength = reader->size + (compressed ? 0 : kFileHeaderBytes);
    return true;
}

bool readStage(_ddReader* reader) {
    ddMovieClip* clip = ddReader_getPlayclip(reader);
    clip->bytesLoaded = clip->bytesTotal = static_cast<int>(reader->movieLength);
    const _ddRect stage = readRect(reader);
    ddMovieClip_setWidth(clip, ddRect_getWidth(stage));
    ddMovieClip_setHeight(clip, ddRect_getHeight(stage));
    const uint16_t rate = readUInt16(reader);
    reader->frameRate = rate != 0 ? static_cast<float>(rate) / 256 : kDefaultFrameRate;
    clip->headerFrameCount = readFrameCount(reader);
    return isIntact(reader);
}

bool readBody(_ddReader* reader) {
    const bool hasStage = readStage(reader);
    if (hasStage) readTags(reader);
    ddReader_setBuffer(reader, {});
    reader->jpegTables = std::vector<uint8_t>();
    reader->dictionary.clear();
    return hasStage && !reader->account.overdrawn();
}

}  // namespace

int readMovie(_ddReader* reader) {
    try {
        return openBody(reader) && readBody(reader) ? 0 : -1;
    } catch (const std::bad_alloc&) {
        // A small phone runs out of memory before a movie reaches the limits.
        return -1;
    }
}
