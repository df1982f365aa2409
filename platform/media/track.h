// The decoded frames of one stream of a file. Pictures and sound each read the file for themselves, so neither waits
// for the other and nothing is queued, however the file interleaves them.
//
// The work for one frame is bounded. A file that asks for more, or is too damaged to go on, ends there.
#pragma once

#include <chrono>
#include <string>

#include "media/ffmpeg.h"
#include "media/local_file.h"

using MediaTime = std::chrono::microseconds;

class Track {
public:
    /// Follows the first stream of that type. A file that has none, or cannot be read, has no frames.
    Track(const std::string& path, AVMediaType type);

    /// Good until the next call; null at the end.
    const AVFrame* next();

    /// When that frame is due. Times never run backwards and never leap far.
    MediaTime time() const { return time_; }
    /// How long a picture stays when no other follows.
    MediaTime duration() const;

private:
    bool mayHaveStream() const;
    bool wants(const AVStream* stream) const;
    bool openDecoder(const AVStream* stream);
    bool feed();
    void advanceTime();
    MediaTime boundedSpan(double ticks) const;

    const AVMediaType type_;
    LocalFile file_;
    Av<AVFormatContext> demuxer_;
    Av<AVCodecContext> decoder_;
    const Av<AVPacket> packet_{av_packet_alloc()};
    const Av<AVFrame> frame_{av_frame_alloc()};
    const AVStream* stream_ = nullptr;
    int failuresLeft_ = 0;
    bool started_ = false;
    int64_t lastStamp_ = 0;
    MediaTime time_{};
    MediaTime lastStep_{};
};
