/*
 * Implements a cursor over either a stdio file or bytes in memory, behind the same three slots for
 * reading, testing for the end and seeking. Bytes in memory are mostly taken straight from
 * `buffer`, and a read that comes up short in a slot raises `overrun`. Bit reads leave the rest of
 * the last byte in the reader; byte reads and most records drop it first. A fence shortens the
 * buffer to one block for a while, so whatever reads inside it meets the end of the block as the
 * end of the data.
 */
#include "player/reader/reader.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "player/characters/movie_clip.h"

namespace {

std::FILE* fileOf(const _ddReader* reader) { return static_cast<std::FILE*>(reader->source); }

uint32_t fileRead(_ddReader* reader, std::span<uint8_t> destination) {
    reader->offset += static_cast<uint32_t>(destination.size());
    return static_cast<uint32_t>(std::fread(destination.data(), 1, destination.size(), fileOf(reader)));
}

// True only after a read has hit the end, whereas bufferIsEOF is true as soon as the offset
// reaches the size.
bool fileIsEOF(const _ddReader* reader) { return std::feof(fileOf(reader)) != 0; }

void fileSetOffset(_ddReader* reader, uint32_t offset) {
    reader->offset = offset;
    // fseek takes a signed long, hence the clamp. When it succeeds it also clears the end-of-file
    // mark that fileIsEOF tests.
    std::fseek(fileOf(reader), clampToInt32(offset), SEEK_SET);
}

std::span<const uint8_t> bufferRead_noAlloc(_ddReader* reader, size_t length) {
    // bufferSetOffset accepts any offset, and subspan must not be given one beyond the end.
    if (reader->offset >= reader->buffer.size()) return {};
    const auto bytes = reader->buffer.subspan(reader->offset, std::min<size_t>(length, ddReader_getRemaining(reader)));
    reader->offset += static_cast<uint32_t>(bytes.size());
    return bytes;
}

uint32_t bufferRead(_ddReader* reader, std::span<uint8_t> destination) {
    const auto bytes = bufferRead_noAlloc(reader, destination.size());
    std::copy(bytes.begin(), bytes.end(), destination.begin());
    return static_cast<uint32_t>(bytes.size());
}

bool bufferIsEOF(const _ddReader* reader) { return reader->offset >= reader->size; }

void bufferSetOffset(_ddReader* reader, uint32_t offset) { reader->offset = offset; }

void lookAt(_ddReader* reader, std::span<const uint8_t> bytes) {
    // Capped at INT_MAX so that a count of remaining bytes fits an int.
    reader->buffer = bytes.first(std::min<size_t>(bytes.size(), INT_MAX));
    reader->size = static_cast<uint32_t>(reader->buffer.size());
}

// How much of a block is there to be read.
uint32_t claimBlock(_ddReader* reader, int length) {
    // Blocks begin on a byte boundary. With 4 bytes left, a length of 10 gives 4 and sets
    // `overrun`; a length of -3 gives 0 and sets nothing.
    byteAlign(reader);
    const auto wanted = static_cast<uint32_t>(std::max(length, 0));
    if (wanted > ddReader_getRemaining(reader)) reader->overrun = true;
    return std::min(wanted, ddReader_getRemaining(reader));
}

int readWidth(_ddReader* reader, int bits) { return static_cast<int>(readBits(reader, bits)); }

// Two terms of a matrix, from 16.16.
void readFactors(_ddReader* reader, int32_t* first, int32_t* second) {
    const int bits = readWidth(reader, 5);
    for (int32_t* factor : {first, second}) {
        *factor = nearest(static_cast<float>(readSBits(reader, bits)) / 65536.0f * kFixedOne);
    }
}

void readTerms(_ddReader* reader, int bits, std::span<int> terms) {
    for (int& term : terms) term = readSBits(reader, bits);
}

}  // namespace

ReaderPtr dd_newReader(_ddReader::ReadSlot read, _ddReader::IsEofSlot isEOF, _ddReader::SetOffsetSlot setOffset,
                       void* source, uint32_t size) {
    ReaderPtr reader(new _ddReader);
    reader->read = read;
    reader->isEOF = isEOF;
    reader->setOffset = setOffset;
    reader->source = source;
    reader->size = size;
    reader->playClip = dd_newMovieClip(nullptr);
    return reader;
}

ReaderPtr dd_newFileReader(std::FILE* file) {
    std::fseek(file, 0, SEEK_END);
    // ftell answers -1 on failure, which becomes a size of 0.
    const int32_t size = std::max(clampToInt32(std::ftell(file)), 0);
    std::rewind(file);
    return dd_newReader(fileRead, fileIsEOF, fileSetOffset, file, size);
}

ReaderPtr dd_newBufferReader(std::span<const uint8_t> bytes) {
    ReaderPtr reader = dd_newReader(bufferRead, bufferIsEOF, bufferSetOffset, nullptr, 0);
    lookAt(reader.get(), bytes);
    return reader;
}

void dd_destroyReader(_ddReader* reader) { delete reader; }

// Replaces all three slots, so a reader that began on a file goes on in memory. The pending bits
// and the overrun belong to the old bytes and are dropped with them. The new bytes are not copied
// and must outlive their use.
void ddReader_borrowBuffer(_ddReader* reader, std::span<const uint8_t> bytes) {
    reader->read = bufferRead;
    reader->isEOF = bufferIsEOF;
    reader->setOffset = bufferSetOffset;
    reader->source = nullptr;
    reader->offset = 0;
    reader->overrun = false;
    byteAlign(reader);
    lookAt(reader, bytes);
}

void ddReader_setBuffer(_ddReader* reader, std::vector<uint8_t> bytes) {
    // Stored before it is looked at, since `buffer` points into this vector. Views of the previous
    // own bytes are no longer valid afterwards.
    reader->ownBuffer = std::move(bytes);
    ddReader_borrowBuffer(reader, reader->ownBuffer);
}

void ddReader_addDictionary(_ddReader* reader, std::shared_ptr<const void> table) {
    reader->dictionary.push_back(std::move(table));
}

// The outer overrun is put aside, so that damage inside the block shows up on its own and is
// forgotten when the fence ends.
ReaderFence::ReaderFence(_ddReader* reader, uint32_t length)
    : reader_(reader), outerBuffer_(reader->buffer), outerOverrun_(std::exchange(reader->overrun, false)) {
    // At offset 100 a length of 20 keeps the first 120 bytes, so offsets still count from the
    // start of the source. A length that reaches the end or beyond changes nothing.
    if (length < ddReader_getRemaining(reader)) lookAt(reader, outerBuffer_.first(reader->offset + length));
}

ReaderFence::~ReaderFence() {
    // Has to come before the outer buffer is restored, while `size` still marks the end of the
    // block.
    ddReader_setOffset(reader_, reader_->size);
    byteAlign(reader_);
    lookAt(reader_, outerBuffer_);
    reader_->overrun = outerOverrun_;
}

// Where getChar lands once `buffer` is used up or was never set. At the end of the data `overrun`
// gets set on the way.
int getCharFromSlot(_ddReader* reader) {
    uint8_t byte = 0;
    return readBlockIntoBuffer(reader, {&byte, 1}) == 1 ? byte : -1;
}

uint32_t readBits(_ddReader* reader, int count) {
    uint64_t bits = reader->bitBuffer;
    int available = reader->bitsLeft;
    // With 3 bits left and 10 wanted, one more byte makes 11: the top 10 are the answer and 1
    // stays behind. Up to 7 left over plus 32 need more than 32 bits, hence the 64-bit
    // accumulator. The -1 at the end of the data shifts in eight ones.
    for (; available < count; available += 8) bits = bits << 8 | static_cast<uint8_t>(getChar(reader));
    reader->bitsLeft = available - count;
    reader->bitBuffer = static_cast<uint32_t>(bits) & ((1u << reader->bitsLeft) - 1);
    return static_cast<uint32_t>(bits >> reader->bitsLeft);
}

int32_t readSBits(_ddReader* reader, int count) {
    // A shift by 32 would be undefined.
    if (count == 0) return 0;
    const int unused = 32 - count;
    // Moves the sign bit of the field to the top and back down, copying it: the five bits 11110
    // give -2.
    return static_cast<int32_t>(readBits(reader, count) << unused) >> unused;
}

double readDouble(_ddReader* reader) {
    // Fetched in a separate statement, as the operands of | have no fixed order.
    const uint64_t high = readUInt32(reader);
    return std::bit_cast<double>(high << 32 | readUInt32(reader));
}

void skipBytes(_ddReader* reader, int length) {
    // claimBlock aligns but leaves the offset alone. For a length of 0 or less it is not called,
    // so pending bits survive.
    if (length > 0) ddReader_setOffset(reader, reader->offset + claimBlock(reader, length));
}

std::vector<uint8_t> readBlock(_ddReader* reader, int length) {
    // Sized by what is left, not by the length in the file, so a damaged length cannot ask for a
    // huge vector.
    std::vector<uint8_t> block(claimBlock(reader, length));
    block.resize(readBlockIntoBuffer(reader, block));
    return block;
}

std::span<const uint8_t> readBlock_noAlloc(_ddReader* reader, int length) {
    return bufferRead_noAlloc(reader, claimBlock(reader, length));
}

uint32_t readBlockIntoBuffer(_ddReader* reader, std::span<uint8_t> destination) {
    if (destination.empty()) return 0;
    const uint32_t count = reader->read(reader, destination);
    if (count < destination.size()) reader->overrun = true;
    return count;
}

std::string readString(_ddReader* reader) {
    std::string text;
    // Only the first byte needs aligning. The loop ends at a 0 byte and equally at the -1 of
    // exhausted data.
    for (int byte = readUInt8(reader); byte > 0; byte = getChar(reader)) {
        switch (byte) {
            case '\t': text += "\\t"; break;
            case '\n': text += "\\n"; break;
            default: text += static_cast<char>(byte);
        }
    }
    return text;
}

_ddRect readRect(_ddReader* reader) {
    byteAlign(reader);
    int sides[4];
    readTerms(reader, readWidth(reader, 5), sides);
    return dd_makeRect(twipsToFixed(sides[0]), twipsToFixed(sides[1]), twipsToFixed(sides[2]), twipsToFixed(sides[3]));
}

_ddMatrix readMatrix(_ddReader* reader) {
    byteAlign(reader);
    _ddMatrix matrix;
    // Each pair of factors has a presence bit, and an absent pair keeps what _ddMatrix starts
    // with. The translation has no such bit, but its width may be 0.
    if (readBits(reader, 1)) readFactors(reader, &matrix.a, &matrix.d);
    if (readBits(reader, 1)) readFactors(reader, &matrix.c, &matrix.b);
    int translation[2];
    readTerms(reader, readWidth(reader, 5), translation);
    matrix.tx = twipsToFixed(translation[0]);
    matrix.ty = twipsToFixed(translation[1]);
    return matrix;
}

_ddCXform readCXform(_ddReader* reader, bool hasAlpha) {
    byteAlign(reader);
    // The add flag comes before the multiply flag, yet the multiply terms come before the add
    // terms.
    const bool hasAdd = readBits(reader, 1);
    const bool hasMult = readBits(reader, 1);
    const int bits = readWidth(reader, 4);
    // Without alpha the fourth multiplier stays kOne and the fourth addend 0, which leaves alpha
    // unchanged.
    const size_t channels = hasAlpha ? 4 : 3;
    int mult[4] = {_ddCXform::kOne, _ddCXform::kOne, _ddCXform::kOne, _ddCXform::kOne};
    int add[4] = {};
    if (hasMult) readTerms(reader, bits, {mult, channels});
    if (hasAdd) readTerms(reader, bits, {add, channels});
    return dd_makeCXform(mult[0], mult[1], mult[2], mult[3], add[0], add[1], add[2], add[3]);
}

uint32_t readRGB(_ddReader* reader) {
    const uint8_t red = readByte(reader);
    const uint8_t green = readByte(reader);
    return makeColor(0xFF, red, green, readByte(reader));
}

uint32_t readRGBA(_ddReader* reader) {
    const uint32_t color = readRGB(reader);
    return withAlpha(color, readByte(reader));
}
