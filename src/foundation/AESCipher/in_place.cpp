// The in-place format. Everything is read and prepared before the first write, and a write that fails is undone.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "foundation/AESCipher/aes_cipher.h"
#include "foundation/holders.h"

namespace {

using Bytes = AESCipher::Bytes;

constexpr std::string_view kMagic = "01170711";
constexpr size_t kTailOffsetField = 8;
constexpr size_t kHeadOffsetField = 12;

// The head and the tail, each as it is in the plain file and as a buffer.
constexpr int64_t kPlainEnd = 512;
constexpr int64_t kSealedEnd = kPlainEnd + 32;
constexpr int64_t kGrowth = 2 * kSealedEnd - kPlainEnd;
constexpr int64_t kLargestFile = INT32_MAX - kGrowth;

class OpenFile {
public:
    explicit OpenFile(const char* path) : file_(path ? std::fopen(path, "r+e") : nullptr) {
        struct stat status {};
        if (file_ && fstat(descriptor(), &status) == 0) size_ = status.st_size;
    }

    explicit operator bool() const noexcept { return size_ >= 0; }
    /// The size at opening.
    int64_t size() const noexcept { return size_; }

    std::optional<Bytes> read(int64_t offset, int64_t count) const {
        Bytes bytes(static_cast<size_t>(count));
        if (pread(descriptor(), bytes.data(), bytes.size(), static_cast<off_t>(offset)) != count) return std::nullopt;
        return bytes;
    }

    /// Replaces the start of the file, and all that lies from `endOffset` on.
    CipherStatus replaceEnds(const Bytes& start, int64_t endOffset, const Bytes& end) const {
        const std::optional<Bytes> oldStart = read(0, std::ssize(start));
        const std::optional<Bytes> oldEnd = read(endOffset, size_ - endOffset);
        if (!oldStart || !oldEnd) return CipherStatus::kFileError;
        if (writeEnds(start, endOffset, end)) return CipherStatus::kOk;
        writeEnds(*oldStart, endOffset, *oldEnd);
        return CipherStatus::kFileError;
    }

private:
    int descriptor() const { return fileno(file_.get()); }

    bool write(int64_t offset, const Bytes& bytes) const {
        return pwrite(descriptor(), bytes.data(), bytes.size(), static_cast<off_t>(offset)) == std::ssize(bytes);
    }

    // The end goes first: it is the part that may need more room.
    bool writeEnds(const Bytes& start, int64_t endOffset, const Bytes& end) const {
        return write(endOffset, end) && write(0, start) &&
               ftruncate(descriptor(), static_cast<off_t>(endOffset + std::ssize(end))) == 0;
    }

    FilePtr file_;
    int64_t size_ = -1;
};

bool hasMagic(const Bytes& start) { return std::equal(kMagic.begin(), kMagic.end(), start.begin()); }

int64_t offsetIn(const Bytes& start, size_t field) {
    uint32_t offset = 0;
    for (size_t i = 0; i < sizeof offset; ++i) offset |= uint32_t{start[field + i]} << (8 * i);
    return offset;
}

void setOffset(Bytes& start, size_t field, int64_t offset) {
    for (size_t i = 0; i < sizeof(uint32_t); ++i) start[field + i] = static_cast<uint8_t>(offset >> (8 * i));
}

}  // namespace

CipherStatus AESCipher::EncryptFile(const char* path, std::string_view key) {
    if (key.size() != kKeyDigits) return CipherStatus::kBadKey;
    const CritScope lock(fileCrit_);
    const OpenFile file(path);
    if (!file) return CipherStatus::kFileError;
    if (file.size() <= 2 * kPlainEnd || file.size() > kLargestFile) return CipherStatus::kNotEligible;

    const int64_t tailOffset = file.size() - kPlainEnd;
    const std::optional<Bytes> head = file.read(0, kPlainEnd);
    const std::optional<Bytes> tail = file.read(tailOffset, kPlainEnd);
    if (!head || !tail) return CipherStatus::kFileError;
    if (hasMagic(*head)) return CipherStatus::kNotEligible;

    const std::optional<Bytes> sealedHead = EncryptBuffer(*head, key);
    std::optional<Bytes> end = EncryptBuffer(*tail, key);
    if (!sealedHead || !end) return CipherStatus::kCipherError;
    end->insert(end->end(), sealedHead->begin(), sealedHead->end());

    Bytes start(sealedHead->begin(), sealedHead->begin() + kPlainEnd);
    std::ranges::copy(kMagic, start.begin());
    setOffset(start, kTailOffsetField, tailOffset);
    setOffset(start, kHeadOffsetField, tailOffset + kSealedEnd);
    return file.replaceEnds(start, tailOffset, *end);
}

CipherStatus AESCipher::DecryptFile(const char* path, std::string_view key) {
    if (key.size() != kKeyDigits) return CipherStatus::kBadKey;
    const CritScope lock(fileCrit_);
    const OpenFile file(path);
    if (!file) return CipherStatus::kFileError;
    if (file.size() < 2 * kPlainEnd) return CipherStatus::kBadKey;
    const std::optional<Bytes> start = file.read(0, kPlainEnd);
    if (!start) return CipherStatus::kFileError;
    if (!hasMagic(*start)) return CipherStatus::kBadKey;

    // The size of the file leaves one place for each block.
    const int64_t tailOffset = offsetIn(*start, kTailOffsetField);
    const int64_t headOffset = offsetIn(*start, kHeadOffsetField);
    if (tailOffset < kPlainEnd || headOffset != tailOffset + kSealedEnd || file.size() != headOffset + kSealedEnd) {
        return CipherStatus::kCipherError;
    }
    const std::optional<Bytes> sealedHead = file.read(headOffset, kSealedEnd);
    const std::optional<Bytes> sealedTail = file.read(tailOffset, kSealedEnd);
    if (!sealedHead || !sealedTail) return CipherStatus::kFileError;

    const std::optional<Bytes> head = DecryptBuffer(*sealedHead, key);
    const std::optional<Bytes> tail = DecryptBuffer(*sealedTail, key);
    if (!head || !tail || head->size() != kPlainEnd || tail->size() != kPlainEnd) return CipherStatus::kCipherError;
    return file.replaceEnds(*head, tailOffset, *tail);
}
