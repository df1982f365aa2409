// All that a demuxer ever reads: one regular file that we opened ourselves. No path reaches FFmpeg, so none can name a
// protocol, and no device or pipe can make a read wait.
#pragma once

#include <cstdint>
#include <string>

#include "media/ffmpeg.h"

class LocalFile {
public:
    explicit LocalFile(const std::string& path);
    ~LocalFile();
    LocalFile(const LocalFile&) = delete;
    LocalFile& operator=(const LocalFile&) = delete;

    /// Null when the file is not an AVI, MP4 or FLV file. It must go before the LocalFile does.
    Av<AVFormatContext> openDemuxer();

    /// The file seems to end once this many more bytes have been read.
    void allow(int64_t bytes) { allowance_ = bytes; }

private:
    const char* demuxerName() const;
    static int read(void* file, uint8_t* bytes, int size);
    static int64_t seek(void* file, int64_t offset, int whence);

    int descriptor_;
    int64_t size_ = 0;
    int64_t allowance_ = 0;
    Av<AVIOContext> io_;
};
