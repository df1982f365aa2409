// Event sounds, their starts, and the stream of a timeline. The data is kept as it stands and decoded when it plays.
#include "foundation/flags.h"
#include "player/reader/tags.h"

namespace {

enum class SoundInfoFlag : uint8_t {
    InPoint = 0x01,
    OutPoint = 0x02,
    Loops = 0x04,
    Envelope = 0x08,
    NoMultiple = 0x10,
    Stop = 0x20,
};

// Four bits can hold 16 codes. Those without a case here become Unknown, so later code meets only
// named formats.
SoundFormat knownFormat(int code) {
    switch (const SoundFormat format{code}) {
        case SoundFormat::NativeEndian:
        case SoundFormat::Adpcm:
        case SoundFormat::Mp3:
        case SoundFormat::LittleEndian:
        case SoundFormat::Nellymoser: return format;
        default: return SoundFormat::Unknown;
    }
}

SoundEncoding readEncoding(_ddReader* reader) {
    const uint8_t bits = readByte(reader);
    // From the top: four bits of format, two of rate, one of sample size, one for stereo. 0x2F
    // gives format code 2, rate code 3, 16 bits and stereo.
    return {knownFormat(bits >> 4), bits >> 2 & 3, (bits & 2) != 0 ? 16 : 8, (bits & 1) != 0};
}

// Maps 0 to 65535 onto 0.0 to 1.0.
float readLevel(_ddReader* reader) { return static_cast<float>(readUInt16(reader)) / 65535.0f; }

void readEnvelope(_ddReader* reader, ddSoundInstance* instance) {
    for (int count = readByte(reader); count > 0 && isIntact(reader); --count) {
        const uint32_t position = readUInt32(reader);
        // The position and the left level get locals so that they are read before the right one.
        const float left = readLevel(reader);
        ddSoundInstance_addEnvelopePoint(instance, position, left, readLevel(reader));
    }
}

}  // namespace

std::shared_ptr<ddSoundInstance> readSoundInfo(_ddReader* reader, uint16_t soundId) {
    const auto flags = Flags<SoundInfoFlag>::fromWord(readByte(reader));
    reader->account.charge(sizeof(ddSoundInstance));
    auto instance = dd_newSoundInstance(soundId);
    // A stop needs nothing else: the other flags are ignored and their fields stay unread.
    if (flags.has(SoundInfoFlag::Stop)) {
        ddSoundInstance_setStopFlag(instance.get());
        return instance;
    }
    if (flags.has(SoundInfoFlag::NoMultiple)) ddSoundInstance_setNoMultipleFlag(instance.get());
    // The fields follow in the order of these tests, each only if its flag is set. NoMultiple has
    // no field.
    if (flags.has(SoundInfoFlag::InPoint)) ddSoundInstance_setInPoint(instance.get(), readUInt32(reader));
    if (flags.has(SoundInfoFlag::OutPoint)) ddSoundInstance_setOutPoint(instance.get(), readUInt32(reader));
    if (flags.has(SoundInfoFlag::Loops)) ddSoundInstance_setLoopCount(instance.get(), readUInt16(reader));
    if (flags.has(SoundInfoFlag::Envelope)) readEnvelope(reader, instance.get());
    return instance;
}

void readDefineSound(ddMovieClip* clip, _ddReader* reader) {
    const uint16_t id = readUInt16(reader);
    const auto [format, rate, sampleSize, stereo] = readEncoding(reader);
    const uint32_t sampleCount = readUInt32(reader);
    // The sound data has no length of its own and is whatever the tag still holds behind the
    // header.
    auto sound = dd_newSound(format, rate, sampleSize, stereo, sampleCount, readBlock(reader, restOfTag(reader)), 0);
    defineCharacter(clip, reader, id, std::move(sound));
}

void readStartSound(ddMovieClip* clip, _ddReader* reader) {
    // The id is an argument, so it is read before readSoundInfo reads the flags that come after
    // it.
    auto instance = readSoundInfo(reader, readUInt16(reader));
    // An instance from a damaged tag is dropped here instead of being started with wrong values.
    if (isIntact(reader)) ddMovieClip_addSoundInstance(clip, std::move(instance));
}

void readSoundStreamHead(ddMovieClip* clip, _ddReader* reader) {
    skipBytes(reader, 1);  // The format that the movie would like to be played in.
    const auto [format, rate, sampleSize, stereo] = readEncoding(reader);
    const int sampleCount = readUInt16(reader);
    // Only an MP3 stream has this field, and a head that ends before it counts as a latency of 0.
    const int latency = format == SoundFormat::Mp3 && hasMore(reader) ? readSInt16(reader) : 0;
    if (isIntact(reader))
        ddMovieClip_setSoundStreamFormat(clip, format, rate, sampleSize, stereo, sampleCount, latency);
}

void readSoundStreamBlock(ddMovieClip* clip, _ddReader* reader) {
    // The block does not name its format. It is taken from the clip, so readSoundStreamHead has to
    // have run first.
    const bool isMp3 = ddMovieClip_getSoundStreamFormat(clip) == SoundFormat::Mp3;
    // An MP3 block opens with a sample count and a seek value, four bytes in all. Any other block
    // is data from its first byte, and its byte count is passed on: 400 bytes give 400.
    const int sampleCount = isMp3 ? readUInt16(reader) : restOfTag(reader);
    const int seek = isMp3 ? readUInt16(reader) : 0;
    reader->account.charge(sizeof(ddSoundStreamBlock));
    // Checked before the data is copied, so a block with a broken header adds nothing.
    if (isIntact(reader))
        ddMovieClip_addSoundStreamBlock(clip, sampleCount, seek, readBlock(reader, restOfTag(reader)));
}
