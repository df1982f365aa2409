// Reads a zlib stream piece by piece, so that nothing has to be allocated for a size that a movie merely claims.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <span>

class Inflater {
public:
    /// No stream inflates to more than this many times its length.
    static constexpr uint64_t kGreatestRatio = 1032;

    /// The bytes must outlive the inflater.
    explicit Inflater(std::span<const uint8_t> stream);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    /// The part of `destination` that was filled: all of it, until the stream ends or turns out to be damaged.
    std::span<uint8_t> read(std::span<uint8_t> destination);

    /// The stream has ended, and its checksum was right.
    bool finished() const { return status_ == Z_STREAM_END; }

private:
    z_stream stream_{};
    int status_;
};
