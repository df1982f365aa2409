/*
 * Converts each pushed frame to 16-bit stereo at 44100 Hz in one go and lets pull hand out the
 * result in slices. push sets up a new context when the format differs from the last one.
 */
#include "media/resampler.h"

#include <algorithm>

namespace {

constexpr int kLowestRate = 4000;
constexpr int kHighestRate = 192'000;
constexpr int kMaxChannels = 8;
constexpr size_t kPieceBytes = 2048 * Resampler::kSampleBytes;

}  // namespace

bool Resampler::configure(const Format& format) {
    if (format.rate < kLowestRate || format.rate > kHighestRate || format.channels > kMaxChannels) return false;
    AVChannelLayout from{};
    AVChannelLayout to{};
    av_channel_layout_default(&from, format.channels);
    av_channel_layout_default(&to, 2);
    SwrContext* context = nullptr;
    swr_alloc_set_opts2(&context, &to, AV_SAMPLE_FMT_S16, kRate, &from,
                        static_cast<AVSampleFormat>(format.sampleFormat), format.rate, 0, nullptr);
    context_.reset(context);
    // Remembered even if the setup fails: the same format then finds no context in push and is
    // refused without another try.
    format_ = format;
    return context && swr_init(context) >= 0;
}

bool Resampler::push(const AVFrame* frame) {
    if (frame) {
        const Format format{frame->format, frame->sample_rate, frame->ch_layout.nb_channels};
        if (format != format_ && !configure(format)) context_.reset();
    }
    const int given = frame ? frame->nb_samples : 0;
    // With no frame to give, this is the room for samples still held inside the context.
    const int room = context_ ? swr_get_out_samples(context_.get(), given) : -1;
    if (room < 0) return false;

    converted_.resize(static_cast<size_t>(room) * kSampleBytes);
    uint8_t* output = converted_.data();
    const auto** input = frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr;
    const int made = swr_convert(context_.get(), &output, room, input, given);
    // Points into converted_, which the next push may move, so it has to be pulled dry first.
    rest_ = {output, static_cast<size_t>(std::max(made, 0)) * kSampleBytes};
    return made >= 0;
}

std::span<const uint8_t> Resampler::pull() {
    // Of 20000 bytes, the calls return 8192, 8192, 3616 and then none.
    const std::span piece = rest_.first(std::min(rest_.size(), kPieceBytes));
    rest_ = rest_.subspan(piece.size());
    return piece;
}
