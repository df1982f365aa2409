// The sounds that a mixer is playing, and what each adds to a pass. A record has its own decoder and its own place in
// the data, and holds that data, so it outlasts the movie that it came from.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/weak.h"
#include "player/characters/sound.h"
#include "player/sound/mp3_decoder.h"

struct _ddDrawClip;

/// An event sound.
struct ddPlayingSound {
    /// Under the engine lock; the mixing thread does not look at it.
    Weak<_ddDrawClip> clip;
    /// It has an MP3 sound.
    std::shared_ptr<const ddSoundInstance> instance;
    /// The instance's at the start: a script may change that one.
    uint32_t loopCount = 1;

    uint32_t loopsDone = 0;
    size_t offset = 0;
    /// In 44 kHz samples, over all loops.
    uint64_t position = 0;
    /// Data that gives no samples is not worth another loop.
    bool heardInThisLoop = false;
    /// The cut before the data's end left this loop no frame, so it is heard to the end.
    bool wholeLoop = false;
    bool active = true;
    /// Made by the first pass.
    MP3DecoderPtr decoder;
};

struct ddStreamingSound {
    /// Under the engine lock; the mixing thread does not look at it.
    Weak<_ddDrawClip> clip;
    /// Holds the whole chain.
    std::shared_ptr<const ddSoundStreamBlock> firstBlock;

    /// The block that the decode buffer is filled from, and how much of it has been. Null once the stream has ended.
    const ddSoundStreamBlock* block = nullptr;
    size_t used = 0;
    /// Frames straddle blocks, so they are decoded from here.
    std::vector<uint8_t> decodeBuffer;
    /// The last block has been read, and the guard put after it.
    bool drained = false;
    bool active = true;
    /// Made by the first pass.
    MP3DecoderPtr decoder;

    int blocksDone = 0;
    /// The clip's play head when the stream started.
    int startFrame = 0;
    /// What `blocksDone` was when the animation last asked.
    int framesSeen = 0;
};

// `outRate` is a rate index that is not above the sound's. `index` counts the sounds that are in the pass already: the
// first is written and the others are averaged in. False when the sound had ended before this pass.
bool ddMP3Decoder_decodePlayingSound(_ddSampleBuffer* buffers, ddPlayingSound* playing, int outRate, bool stereo,
                                     int index);
bool ddMP3Decoder_decodeStreamSound(_ddSampleBuffer* buffers, ddStreamingSound* stream, int outRate, bool stereo,
                                    int index);

/// The gain, from 0 to 1, at a position in output samples. `factor` is 44 kHz over the output's rate.
float computeEnvelopeLeft(uint64_t position, std::span<const EnvelopePoint> points, uint32_t factor);
float computeEnvelopeRight(uint64_t position, std::span<const EnvelopePoint> points, uint32_t factor);
