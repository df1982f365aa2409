// MP3 frames become 16-bit samples in the two buffers of a pass. The data is not trusted to be what its tag says: a
// frame of any size or rate, or none at all, writes nothing outside the buffers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "foundation/holders.h"

struct mad_pcm;
struct ddMP3Decoder;

/// Of each channel, at the output's rate.
inline constexpr int kPassSamples = 1152;
/// The decoder looks this far past the end of a frame, so the last one of the data needs as many zeros after it.
inline constexpr size_t kMP3GuardBytes = 8;
/// Holds the largest frame and its guard. The decoder looks at no more than this at a time.
inline constexpr size_t kMP3WindowBytes = 4096;

struct _ddSampleBuffer {
    std::array<int32_t, kPassSamples> left{};
    std::array<int32_t, kPassSamples> right{};
};

/// How the frames of one sound go into a pass.
struct SampleLayout {
    /// Every step-th sample is used.
    int step = 1;
    /// Of the output.
    bool stereo = false;
    float leftGain = 1;
    float rightGain = 1;
};

void dd_destroyMP3Decoder(ddMP3Decoder* decoder);
using MP3DecoderPtr = Owned<ddMP3Decoder, dd_destroyMP3Decoder>;
MP3DecoderPtr dd_newMP3Decoder();

/// Decodes the frame that `data` starts with into the buffers at `produced`, and advances that. Answers the bytes
/// consumed: 0 when the data is too short for the frame and its guard. Damaged data is consumed and produces nothing.
size_t ddMP3Decoder_decodeFrame0(ddMP3Decoder* decoder, _ddSampleBuffer* buffers, const SampleLayout& layout,
                                 std::span<const uint8_t> data, bool mix, int* produced);

/// These write a decoded frame at `position`, or average it with what is there, and answer the position after it.
int ddMP3Decoder_getSamples(_ddSampleBuffer* buffers, const mad_pcm& pcm, const SampleLayout& layout, int position);
int ddMP3Decoder_mixSamples(_ddSampleBuffer* buffers, const mad_pcm& pcm, const SampleLayout& layout, int position);

/// From 28 fraction bits to a 16-bit value, rounded and clamped.
constexpr int32_t ddMP3Decoder_scaleSample(int32_t sample) {
    constexpr int32_t kOne = 1 << 28;
    constexpr int32_t kHalfStep = 1 << 12;
    if (sample >= kOne - kHalfStep) return INT16_MAX;
    return sample < -kOne - kHalfStep ? INT16_MIN : (sample + kHalfStep) >> 13;
}

/// Packs `count` samples as interleaved little-endian PCM, or as many as fit. Answers the bytes written.
size_t ddMP3Decoder_getFramePcmData(const _ddSampleBuffer* buffers, bool stereo, size_t count, std::span<uint8_t> out,
                                    size_t offset);

struct MP3Header {
    /// In Hz.
    unsigned sampleRate = 0;
    bool stereo = false;
};

/// None when the data does not start with a frame.
std::optional<MP3Header> ddMP3Decoder_readHeader(std::span<const uint8_t> data);
