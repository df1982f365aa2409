/*
 * Opens one regular file and serves it to FFmpeg through a custom I/O context. The constructor
 * takes the descriptor and records a size for a regular file only, so a size of 0 makes the
 * demuxer lookup refuse everything else. openDemuxer chooses the format from the first bytes and
 * ties read and seek to this object. Reads draw on the allowance, which starts at 0, so allow has
 * to be called before openDemuxer.
 */
#include "media/local_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace {

constexpr int kBufferBytes = 32 << 10;
constexpr int kMaxStreams = 16;

int refuseToOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

}  // namespace

// Without O_NONBLOCK, opening a FIFO would wait for a writer before fstat could tell what it is.
LocalFile::LocalFile(const std::string& path)
    : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)) {
    struct stat status {};
    if (descriptor_ >= 0 && fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode)) size_ = status.st_size;
}

LocalFile::~LocalFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

// By the first bytes, since several extensions do not say what they hold.
const char* LocalFile::demuxerName() const {
    // Twelve bytes cover an MP4 box type at offset 4 and a RIFF form type at offset 8. pread
    // leaves the file offset at 0, where the demuxer starts.
    char bytes[12];
    if (size_ == 0 || pread(descriptor_, bytes, sizeof bytes, 0) != sizeof bytes) return nullptr;
    const std::string_view head(bytes, sizeof bytes);
    if (head.starts_with("FLV")) return "flv";
    if (head.starts_with("RIFF") && head.ends_with("AVI ")) return "avi";
    for (const std::string_view box : {"ftyp", "moov", "mdat", "free", "skip", "wide"}) {
        if (head.substr(4, 4) == box) return "mp4";
    }
    return nullptr;
}

Av<AVFormatContext> LocalFile::openDemuxer() {
    const char* name = demuxerName();
    const AVInputFormat* format = name ? av_find_input_format(name) : nullptr;
    if (!format) return nullptr;

    auto* buffer = static_cast<uint8_t*>(av_malloc(kBufferBytes));
    io_.reset(buffer ? avio_alloc_context(buffer, kBufferBytes, 0, this, read, nullptr, seek) : nullptr);
    // The buffer passes to the context only if that was made; av_free accepts null, so both
    // failures end here.
    if (!io_) {
        av_free(buffer);
        return nullptr;
    }

    AVFormatContext* demuxer = avformat_alloc_context();
    if (!demuxer) return nullptr;
    demuxer->pb = io_.get();
    demuxer->max_streams = kMaxStreams;
    // A file may refer to other files, and may hold a file of another format.
    demuxer->io_open = refuseToOpen;
    demuxer->format_whitelist = av_strdup(name);
    // It frees the context when it fails.
    return Av<AVFormatContext>(avformat_open_input(&demuxer, "", format, nullptr) == 0 ? demuxer : nullptr);
}

int LocalFile::read(void* file, uint8_t* bytes, int size) {
    auto* self = static_cast<LocalFile*>(file);
    // A spent allowance, the real end and a read error all look like the end of the file.
    const ssize_t count = self->allowance_ > 0 ? ::read(self->descriptor_, bytes, static_cast<size_t>(size)) : 0;
    if (count <= 0) return AVERROR_EOF;
    self->allowance_ -= count;
    return static_cast<int>(count);
}

int64_t LocalFile::seek(void* file, int64_t offset, int whence) {
    const auto* self = static_cast<LocalFile*>(file);
    // AVSEEK_SIZE asks for the length and moves nothing. AVSEEK_FORCE is FFmpeg's own flag, so it
    // is masked out before lseek.
    return whence & AVSEEK_SIZE ? self->size_ : lseek(self->descriptor_, offset, whence & ~AVSEEK_FORCE);
}
