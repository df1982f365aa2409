#include "player/sound/playing_sound.h"

#include <algorithm>

namespace {

constexpr int kHighestRateIndex = 3;
/// A frame of 128 kbit/s at 44 kHz, rounded down.
constexpr size_t kUsualFrameBytes = 416;
/// Moving the decode buffer's bytes up after every frame stays cheap, however large the first block is.
constexpr size_t kLargestDecodeBuffer = 16384;
/// A pass gives up on a sound after this many tries without a sample, and the next pass goes on from there.
constexpr int kFailuresPerPass = 64;

/// One sound's share of one pass.
class PassWriter {
public:
    PassWriter(_ddSampleBuffer* buffers, const SampleLayout& layout, int index)
        : buffers_(buffers), layout_(layout), mix_(index != 0) {}

    bool wantsMore() const { return produced_ < kPassSamples && failures_ < kFailuresPerPass; }
    int produced() const { return produced_; }

    size_t decode(ddMP3Decoder* decoder, std::span<const uint8_t> data) {
        const int before = produced_;
        const size_t consumed = ddMP3Decoder_decodeFrame0(decoder, buffers_, layout_, data, mix_, &produced_);
        if (consumed != 0 && produced_ == before) ++failures_;
        return consumed;
    }

private:
    _ddSampleBuffer* buffers_;
    SampleLayout layout_;
    bool mix_;
    int produced_ = 0;
    int failures_ = 0;
};

float computeEnvelope(uint64_t position, std::span<const EnvelopePoint> points, uint32_t factor,
                      float EnvelopePoint::*level) {
    const auto after =
        std::ranges::find_if(points, [&](const auto& point) { return point.position / factor > position; });
    if (after == points.begin()) return 1;

    const EnvelopePoint& before = after[-1];
    float value = before.*level;
    if (after != points.end()) {
        const uint32_t start = before.position / factor;
        // The gain moves in steps of whole passes.
        const uint64_t frames = (position - start) / kPassSamples;
        const uint32_t span = (after->position / factor - start) / kPassSamples;
        if (span != 0) value += static_cast<float>(frames) * ((*after).*level - value) / static_cast<float>(span);
    }
    return value > 0 ? std::min(2 * value, 1.0f) : 0;
}

/// Answers the bytes consumed. A frame that is cut short uses the data up.
size_t decodeNextFrame(PassWriter& pass, ddMP3Decoder* decoder, std::span<const uint8_t> rest) {
    if (const size_t consumed = pass.decode(decoder, rest)) return consumed;
    std::vector<uint8_t> guarded(rest.begin(), rest.end());
    guarded.resize(rest.size() + kMP3GuardBytes);
    const size_t consumed = pass.decode(decoder, guarded);
    return consumed != 0 ? consumed : rest.size();
}

void endLoop(ddPlayingSound* playing) {
    playing->loopsDone = playing->heardInThisLoop ? playing->loopsDone + 1 : playing->loopCount;
    playing->heardInThisLoop = playing->wholeLoop = false;
    playing->offset = 0;
}

/// Appends the stream's next `count` bytes to its decode buffer, or what is left and then the guard.
void updateDecodeDataBuffer(ddStreamingSound* stream, size_t count) {
    std::vector<uint8_t>& buffer = stream->decodeBuffer;
    while (!stream->drained) {
        const auto rest = std::span(stream->block->data).subspan(stream->used);
        const auto taken = rest.first(std::min(count, rest.size()));
        buffer.insert(buffer.end(), taken.begin(), taken.end());
        stream->used += taken.size();
        count -= taken.size();
        if (count == 0) return;

        if (const ddSoundStreamBlock* next = stream->block->next.get()) {
            // The buffer is a block ahead of what is heard, so the first one does not count.
            if (stream->block != stream->firstBlock.get()) ++stream->blocksDone;
            stream->block = next;
            stream->used = 0;
        } else {
            buffer.resize(buffer.size() + kMP3GuardBytes);
            stream->drained = true;
        }
    }
}

void newDecodeDataBuffer(ddStreamingSound* stream) {
    updateDecodeDataBuffer(stream, std::clamp(stream->block->data.size(), kUsualFrameBytes, kLargestDecodeBuffer));
}

}  // namespace

float computeEnvelopeLeft(uint64_t position, std::span<const EnvelopePoint> points, uint32_t factor) {
    return computeEnvelope(position, points, factor, &EnvelopePoint::left);
}

float computeEnvelopeRight(uint64_t position, std::span<const EnvelopePoint> points, uint32_t factor) {
    return computeEnvelope(position, points, factor, &EnvelopePoint::right);
}

bool ddMP3Decoder_decodePlayingSound(_ddSampleBuffer* buffers, ddPlayingSound* playing, int outRate, bool stereo,
                                     int index) {
    if (!playing->active || playing->loopsDone >= playing->loopCount) return false;
    if (!playing->decoder) playing->decoder = dd_newMP3Decoder();

    const ddSound& sound = *playing->instance->sound;
    const std::vector<EnvelopePoint>& envelope = playing->instance->envelope;
    const uint32_t factor = 1u << (kHighestRateIndex - outRate);
    const uint64_t position = playing->position / factor;
    PassWriter pass(buffers,
                    {1 << (sound.rate - outRate), stereo, computeEnvelopeLeft(position, envelope, factor),
                     computeEnvelopeRight(position, envelope, factor)},
                    index);

    while (pass.wantsMore() && playing->loopsDone < playing->loopCount) {
        // Movies time their loops by the last usual frame's worth of the data never being heard. The last loop is
        // heard to its end, so that a sound that plays once is heard whole, and so is a loop that the cut leaves no
        // frame: a click shorter than that is heard on every loop.
        const bool atTheCut = playing->offset + kUsualFrameBytes >= sound.data.size();
        if (atTheCut && !playing->heardInThisLoop) playing->wholeLoop = true;
        const bool toTheEnd = playing->wholeLoop || playing->loopsDone + 1 >= playing->loopCount;
        if (toTheEnd ? playing->offset >= sound.data.size() : atTheCut) {
            endLoop(playing);
            continue;
        }
        const int before = pass.produced();
        playing->offset +=
            decodeNextFrame(pass, playing->decoder.get(), std::span(sound.data).subspan(playing->offset));
        if (pass.produced() != before) playing->heardInThisLoop = true;
    }
    playing->position += uint64_t{factor} * pass.produced();
    return true;
}

bool ddMP3Decoder_decodeStreamSound(_ddSampleBuffer* buffers, ddStreamingSound* stream, int outRate, bool stereo,
                                    int index) {
    if (!stream->active || !stream->block) return false;
    if (!stream->decoder) {
        stream->decoder = dd_newMP3Decoder();
        newDecodeDataBuffer(stream);
    }

    std::vector<uint8_t>& buffer = stream->decodeBuffer;
    PassWriter pass(buffers, {1 << (stream->firstBlock->rate - outRate), stereo}, index);
    while (pass.wantsMore() && stream->block) {
        if (const size_t consumed = pass.decode(stream->decoder.get(), buffer)) {
            buffer.erase(buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(consumed));
            updateDecodeDataBuffer(stream, consumed);
        } else if (stream->drained) {
            stream->block = nullptr;
        } else {
            // The buffer grows no more than the frames need: what it holds has been counted as heard.
            updateDecodeDataBuffer(stream, kMP3GuardBytes);
        }
    }
    return true;
}
