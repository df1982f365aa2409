#include "media/track.h"

#include <algorithm>
#include <span>

namespace {

using namespace std::chrono_literals;

// What a file's header may take, and then each frame.
constexpr int64_t kBytesPerFrame = 32 << 20;
constexpr int kPacketsPerFrame = 1000;
constexpr int kFailuresPerFrame = 64;

constexpr int64_t kMaxPixels = 2048 * 2048;
constexpr int64_t kMaxSamples = 1 << 20;

constexpr MediaTime kLongestStep = 10s;
/// For a frame that comes without a time stamp.
constexpr MediaTime kUsualStep = 40ms;

}  // namespace

Track::Track(const std::string& path, AVMediaType type) : type_(type), file_(path) {
    file_.allow(kBytesPerFrame);
    if (packet_ && frame_) demuxer_ = file_.openDemuxer();
    if (demuxer_ && !mayHaveStream()) demuxer_.reset();
}

// An FLV file names a stream only with that stream's first packet.
bool Track::mayHaveStream() const {
    if (demuxer_->ctx_flags & AVFMTCTX_NOHEADER) return true;
    const std::span streams(demuxer_->streams, demuxer_->nb_streams);
    return std::any_of(streams.begin(), streams.end(), [this](const AVStream* stream) { return wants(stream); });
}

bool Track::wants(const AVStream* stream) const {
    if (stream_) return stream == stream_;
    return stream->codecpar->codec_type == type_ && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC);
}

bool Track::openDecoder(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    Av<AVCodecContext> decoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0) return false;
    decoder->pkt_timebase = stream->time_base;
    decoder->thread_count = 1;
    decoder->max_pixels = kMaxPixels;
    decoder->max_samples = kMaxSamples;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return false;

    decoder_ = std::move(decoder);
    stream_ = stream;
    for (AVStream* other : std::span(demuxer_->streams, demuxer_->nb_streams)) {
        if (other != stream) other->discard = AVDISCARD_ALL;
    }
    return true;
}

/// Reads one packet, for the decoder if it is ours. False when the decoder will get no more.
bool Track::feed() {
    av_packet_unref(packet_.get());
    // The decoder is then told to give up the frames that it has held back.
    if (av_read_frame(demuxer_.get(), packet_.get()) < 0) {
        return decoder_ && avcodec_send_packet(decoder_.get(), nullptr) == 0;
    }
    const AVStream* stream = demuxer_->streams[packet_->stream_index];
    if (packet_->size == 0 || !wants(stream)) return true;
    if (!decoder_ && !openDecoder(stream)) return false;
    if (avcodec_send_packet(decoder_.get(), packet_.get()) < 0) --failuresLeft_;
    return true;
}

const AVFrame* Track::next() {
    file_.allow(kBytesPerFrame);
    failuresLeft_ = kFailuresPerFrame;
    for (int packets = 0; demuxer_ && packets < kPacketsPerFrame && failuresLeft_ > 0; ++packets) {
        const int result = decoder_ ? avcodec_receive_frame(decoder_.get(), frame_.get()) : AVERROR(EAGAIN);
        if (result == 0) {
            advanceTime();
            return frame_.get();
        }
        if (result == AVERROR_EOF) break;
        if (result != AVERROR(EAGAIN)) {
            --failuresLeft_;
        } else if (!feed()) {
            break;
        }
    }
    return nullptr;
}

void Track::advanceTime() {
    const int64_t stamp = frame_->best_effort_timestamp;
    if (stamp == AV_NOPTS_VALUE) {
        // Frames that the decoder held back to the end of an AVI file have none.
        if (lastStep_ == 0s) lastStep_ = kUsualStep;
    } else {
        lastStep_ = boundedSpan(static_cast<double>(stamp) - static_cast<double>(lastStamp_));
        // A recording of a stream starts at whatever time that stream had reached.
        if (!started_ && lastStep_ == kLongestStep) lastStep_ = 0s;
        lastStamp_ = stamp;
    }
    time_ += lastStep_;
    started_ = true;
}

MediaTime Track::duration() const {
    return frame_->pkt_duration > 0 ? boundedSpan(static_cast<double>(frame_->pkt_duration)) : lastStep_;
}

MediaTime Track::boundedSpan(double ticks) const {
    const double microseconds = ticks * av_q2d(stream_->time_base) * MediaTime(1s).count();
    if (!(microseconds > 0)) return 0s;
    return microseconds < kLongestStep.count() ? MediaTime(static_cast<int64_t>(microseconds)) : kLongestStep;
}
