/*
 * Runs zlib over bytes that stay with the caller: each read resumes where the last one stopped,
 * and once the status is no longer Z_OK, further reads return an empty span.
 */
#include "player/reader/inflater.h"

Inflater::Inflater(std::span<const uint8_t> stream) {
    stream_.next_in = const_cast<Bytef*>(stream.data());
    stream_.avail_in = static_cast<uInt>(stream.size());
    status_ = inflateInit(&stream_);
}

Inflater::~Inflater() { inflateEnd(&stream_); }

std::span<uint8_t> Inflater::read(std::span<uint8_t> destination) {
    stream_.next_out = destination.data();
    stream_.avail_out = static_cast<uInt>(destination.size());
    while (status_ == Z_OK && stream_.avail_out > 0) status_ = inflate(&stream_, Z_NO_FLUSH);
    return destination.first(destination.size() - stream_.avail_out);
}
