// The sounds of a movie. Each record has a shared_ptr of its own and holds no script object, so the mixing thread can
// keep one, and be the last to drop it, without holding the movie.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "player/characters/character.h"

/// Only MP3 is played.
enum class SoundFormat {
    Unknown = -1,
    NativeEndian = 0,
    Adpcm = 1,
    Mp3 = 2,
    LittleEndian = 3,
    Nellymoser = 6,
};

struct SoundEncoding {
    SoundFormat format = SoundFormat::NativeEndian;
    /// 0 to 3 for 5.5, 11, 22 and 44 kHz.
    int rate = 0;
    /// In bits.
    int sampleSize = 8;
    bool stereo = false;
};

struct ddSound final : ddCharacter, SoundEncoding {
    static constexpr CharacterType kType = CharacterType::Sound;
    ddSound() : ddCharacter(kType) {}

    /// The MP3 frames of a movie's sound follow a seek word of two bytes.
    std::vector<uint8_t> data;
    uint32_t sampleCount = 0;
    int latency = 0;
};

std::shared_ptr<ddSound> dd_newSound(SoundFormat format, int rate, int sampleSize, bool stereo, uint32_t sampleCount,
                                     std::vector<uint8_t> data, int latency);

struct EnvelopePoint {
    /// In 44 kHz samples.
    uint32_t position = 0;
    /// 0.5 is full volume.
    float left = 0;
    float right = 0;
};

/// One start or stop of a sound.
struct ddSoundInstance {
    /// The next older instance of the frame.
    std::shared_ptr<ddSoundInstance> next;
    uint32_t soundId = 0;
    /// Looked up when the instance is first played.
    std::shared_ptr<ddSound> sound;
    bool stop = false;
    bool noMultiple = false;
    /// In 44 kHz samples.
    uint32_t inPoint = 0;
    uint32_t outPoint = 0;
    uint32_t loopCount = 1;
    std::vector<EnvelopePoint> envelope;
};

std::shared_ptr<ddSoundInstance> dd_newSoundInstance(uint32_t soundId);

inline void ddSoundInstance_setStopFlag(ddSoundInstance* instance) { instance->stop = true; }
inline void ddSoundInstance_setNoMultipleFlag(ddSoundInstance* instance) { instance->noMultiple = true; }
inline void ddSoundInstance_setInPoint(ddSoundInstance* instance, uint32_t point) { instance->inPoint = point; }
inline void ddSoundInstance_setOutPoint(ddSoundInstance* instance, uint32_t point) { instance->outPoint = point; }
inline void ddSoundInstance_setLoopCount(ddSoundInstance* instance, uint32_t count) { instance->loopCount = count; }
inline void ddSoundInstance_addEnvelopePoint(ddSoundInstance* instance, uint32_t position, float left, float right) {
    instance->envelope.push_back({position, left, right});
}

struct SoundStreamFormat : SoundEncoding {
    /// Of an average block.
    int sampleCount = 0;
    int latency = 0;
};

/// One frame of streaming sound. Several clips may play it at once, so how much of it is used is theirs to know.
struct ddSoundStreamBlock : SoundEncoding {
    std::vector<uint8_t> data;
    int sampleCount = 0;
    int seek = 0;
    std::shared_ptr<ddSoundStreamBlock> next;
    /// No earlier block leads to this one.
    bool first = true;
};

std::shared_ptr<ddSoundStreamBlock> dd_newSoundStreamBlock(SoundFormat format, int rate, int sampleSize, bool stereo,
                                                           int sampleCount, std::vector<uint8_t> data, int seek);
