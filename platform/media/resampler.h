// Turns decoded sound of any format into the one that the audio device is opened with, a short piece at a time.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "media/ffmpeg.h"

class Resampler {
public:
    /// The output is 16-bit stereo.
    static constexpr int kRate = 44100;
    static constexpr int kSampleBytes = 4;

    /// Takes the next frame, once the last has been pulled dry; null after the last of all. False for a format that
    /// cannot be played.
    bool push(const AVFrame* frame);
    /// Good until the next call; empty when more has to be pushed.
    std::span<const uint8_t> pull();

private:
    struct Format {
        int sampleFormat = AV_SAMPLE_FMT_NONE;
        int rate = 0;
        int channels = 0;

        bool operator==(const Format&) const = default;
    };

    bool configure(const Format& format);

    Format format_;
    Av<SwrContext> context_;
    std::vector<uint8_t> converted_;
    std::span<const uint8_t> rest_;
};
