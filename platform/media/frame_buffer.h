// The pixels that the engine draws from. They keep their place and size, also when the pictures of a file change
// theirs.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "media/ffmpeg.h"

class FrameBuffer {
public:
    FrameBuffer(int width, int height, bool trueColor);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isTrueColor() const { return trueColor_; }
    uint8_t* pixels() { return pixels_.data(); }
    /// Held while the pixels are read or written.
    std::mutex& lock() { return lock_; }

    /// Converts the picture, without the lock. False when it cannot be converted.
    bool prepare(const AVFrame* picture);
    /// Shows what was prepared.
    void publish();

private:
    size_t rowBytes() const { return static_cast<size_t>(width_) * (trueColor_ ? 4 : 2); }
    void makeOpaque();

    const int width_;
    const int height_;
    const bool trueColor_;
    std::vector<uint8_t> pixels_;
    std::mutex lock_;
    Av<SwsContext> scaler_;
    /// The scaler needs rows with room behind them.
    const Av<AVFrame> prepared_{av_frame_alloc()};
};
