// The plug-in, the buffer form, and the text and image files.
#include "foundation/AESCipher/aes_cipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "foundation/file_system.h"
#include "foundation/holders.h"
#include "foundation/limits.h"

RuntimeClass AESCipher::classAESCipher{kName, CreateObject, &BaseClass::classBaseClass};

namespace {

using Bytes = AESCipher::Bytes;

constexpr size_t kBlockBytes = 16;
using Block = std::array<uint8_t, kBlockBytes>;

// Each magic below must have exactly this length, since readStream compares this many bytes with a
// whole entry.
constexpr size_t kMagicBytes = 8;
// The first is the one that is written.
constexpr std::string_view kTextMagics[] = {"08310109", "QHXYZNBG"};
// A list apart from the one for texts, so a sealed text is refused as an image and the other way
// round.
constexpr std::string_view kImageMagics[] = {"19860921"};

constexpr size_t kLargestPlain = limits::kImageBytes;
// One block for the padding, which is at most 16 bytes, and one for the IV at the end. The magic
// is not counted, as it is read before.
constexpr size_t kLargestBuffer = kLargestPlain + 2 * kBlockBytes;

const Class_List registration(&AESCipher::classAESCipher);

std::optional<Block> parseKey(std::string_view key) {
    // This must come first, because the loop reads 32 characters without another look at the size.
    if (key.size() != AESCipher::kKeyDigits) return std::nullopt;
    Block bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char* digits = key.data() + 2 * i;
        // from_chars also succeeds on part of a pair: "7g" gives 7 and stops at the g. Comparing
        // the end pointer refuses that, while "4f" is read whole as 79.
        if (std::from_chars(digits, digits + 2, bytes[i], 16).ptr != digits + 2) return std::nullopt;
    }
    return bytes;
}

enum class Direction { kDecrypt, kEncrypt };

std::optional<Bytes> runCbc(Direction direction, const Block& key, const uint8_t* iv, std::span<const uint8_t> input) {
    const Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> context(EVP_CIPHER_CTX_new());
    // Room for the pad block, and for the IV that a caller appends.
    Bytes output(input.size() + 2 * kBlockBytes);
    int bodyBytes = 0;
    int lastBytes = 0;
    // The order is fixed, and the chain stops at the first call that fails. The last call writes
    // the padded block when encrypting, and when decrypting checks the padding and strips it.
    const bool done =
        context &&
        EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv,
                          direction == Direction::kEncrypt) &&
        EVP_CipherUpdate(context.get(), output.data(), &bodyBytes, input.data(), static_cast<int>(input.size())) &&
        EVP_CipherFinal_ex(context.get(), output.data() + bodyBytes, &lastBytes);
    if (!done) return std::nullopt;
    // For 20 bytes of plain text, 52 were reserved and 16 + 16 written, so 32 remain. Shrinking
    // keeps the capacity, so appending the IV needs no new allocation.
    output.resize(static_cast<size_t>(bodyBytes) + static_cast<size_t>(lastBytes));
    return output;
}

std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A null path gives an empty holder, like a failed open. The "e" in the callers' modes keeps the
// descriptor from being inherited across an exec.
FilePtr openFile(const char* path, const char* mode) { return FilePtr(path ? std::fopen(path, mode) : nullptr); }

// From the current position to the end; none when that is more than `largest` bytes.
std::optional<Bytes> readRest(std::FILE* file, size_t largest) {
    Bytes bytes;
    std::array<uint8_t, 4096> chunk;
    while (const size_t count = std::fread(chunk.data(), 1, chunk.size(), file)) {
        // Written as a subtraction that cannot wrap, since the bytes held never exceed the limit.
        if (count > largest - bytes.size()) return std::nullopt;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(count));
    }
    // fread returns 0 at the end and on an error alike; only this tells a short read from a whole
    // file.
    if (std::ferror(file)) return std::nullopt;
    return bytes;
}

CipherStatus writeStream(std::FILE* file, const std::optional<Bytes>& sealed) {
    if (!sealed) return CipherStatus::kCipherError;
    // The flush brings out errors, such as a full disk, that fwrite may leave hidden in its
    // buffer.
    const bool written =
        file && std::fwrite(sealed->data(), 1, sealed->size(), file) == sealed->size() && std::fflush(file) == 0;
    return written ? CipherStatus::kOk : CipherStatus::kFileError;
}

}  // namespace

// A reference to this function makes the linker take this object file out of a static library, and
// the registration above with it.
int LinkStaticDLLAESCipher() { return 0; }

IAESCipherAndroidInterface* resourceCipher() { return pluginNamed<IAESCipherAndroidInterface>(AESCipher::kName); }

std::unique_ptr<IPetPluginInterface> AESCipher::CreateObject() { return std::make_unique<AESCipher>(); }

std::optional<Bytes> AESCipher::EncryptBuffer(std::span<const uint8_t> plain, std::string_view key) {
    const std::optional<Block> secret = parseKey(key);
    Block iv{};
    // A fresh random IV for each call makes equal texts under one key come out different.
    if (!secret || plain.size() > kLargestPlain || RAND_bytes(iv.data(), iv.size()) != 1) return std::nullopt;
    std::optional<Bytes> buffer = runCbc(Direction::kEncrypt, *secret, iv.data(), plain);
    // The IV is not secret and travels as the last block, where DecryptBuffer looks for it.
    if (buffer) buffer->insert(buffer->end(), iv.begin(), iv.end());
    return buffer;
}

std::optional<Bytes> AESCipher::DecryptBuffer(std::span<const uint8_t> buffer, std::string_view key) {
    const auto fail = [this](CipherStatus why) {
        // Set only on a failure; a success leaves the earlier value in place.
        lastError_ = why;
        return std::nullopt;
    };
    // The least is 32 bytes, since even an empty text is padded to one block and the IV follows.
    // The check also makes the two slices below valid.
    if (buffer.size() < 2 * kBlockBytes || buffer.size() > kLargestBuffer || buffer.size() % kBlockBytes != 0) {
        return fail(CipherStatus::kBadLength);
    }
    const std::optional<Block> secret = parseKey(key);
    if (!secret) return fail(CipherStatus::kBadKey);
    std::optional<Bytes> plain = runCbc(Direction::kDecrypt, *secret, buffer.last(kBlockBytes).data(),
                                        buffer.first(buffer.size() - kBlockBytes));
    if (!plain) return fail(CipherStatus::kBadPadding);
    return plain;
}

CipherStatus AESCipher::Encrypt(const char* path, std::string_view text, std::string_view key) {
    return writeFile(path, seal(kTextMagics[0], bytesOf(text), key));
}

CipherStatus AESCipher::EncryptFile(std::FILE* file, std::string_view text, std::string_view key) {
    return writeStream(file, seal(kTextMagics[0], bytesOf(text), key));
}

std::optional<std::string> AESCipher::Decrypt(const char* path, std::string_view key) {
    // The temporary holder keeps the file open until the end of this statement. A failed open
    // passes null, which readStream refuses.
    const std::optional<Bytes> plain = readStream(openFile(path, "re").get(), kTextMagics, key);
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

CipherStatus AESCipher::EncryptImage(const char* path, std::string_view key) {
    // Held from the read to the rename, so no other holder of the lock replaces the image in
    // between. writeFile takes it again on this thread, so it has to allow re-entry.
    const CritScope lock(fileCrit_);
    const FilePtr file = openFile(path, "re");
    const std::optional<Bytes> image = file ? readRest(file.get(), kLargestPlain) : std::nullopt;
    return image ? EncryptImage(path, *image, key) : CipherStatus::kFileError;
}

CipherStatus AESCipher::EncryptImage(const char* path, std::span<const uint8_t> image, std::string_view key) {
    return writeFile(path, seal(kImageMagics[0], image, key));
}

CipherStatus AESCipher::EncryptImage(std::FILE* file, std::span<const uint8_t> image, std::string_view key) {
    return writeStream(file, seal(kImageMagics[0], image, key));
}

std::optional<Bytes> AESCipher::DecryptImageAndGet(const char* path, std::string_view key) {
    return DecryptImageAndGet(openFile(path, "re").get(), key);
}

std::optional<Bytes> AESCipher::DecryptImageAndGet(std::FILE* file, std::string_view key) {
    return readStream(file, kImageMagics, key);
}

std::optional<Bytes> AESCipher::seal(std::string_view magic, std::span<const uint8_t> plain, std::string_view key) {
    std::optional<Bytes> sealed = EncryptBuffer(plain, key);
    // The magic stays unencrypted, so the kind of a file can be told without the key. A text of 20
    // bytes gives 8 + 32 + 16 = 56 bytes.
    if (sealed) sealed->insert(sealed->begin(), magic.begin(), magic.end());
    return sealed;
}

// The file is written beside its place and takes that place only when it is whole.
CipherStatus AESCipher::writeFile(const char* path, const std::optional<Bytes>& sealed) {
    // Checked before the disk is touched, so a failed encryption leaves the old file as it was.
    if (!sealed) return CipherStatus::kCipherError;
    if (!path) return CipherStatus::kFileError;
    // In the same directory, so the rename stays within one file system and replaces the old file
    // in one step.
    const std::string draft = std::string(path) + ".tmp";

    // Two writers of one path would share the draft, so the lock covers it from opening to rename.
    const CritScope lock(fileCrit_);
    PetFileSystem::MkDirAll(draft.c_str());
    const FilePtr file = openFile(draft.c_str(), "we");
    if (!file) return CipherStatus::kFileError;
    // writeStream has flushed to the kernel, and fsync takes the bytes on to the disk. Renaming
    // before that could leave an empty or partial file under the final name after a crash.
    const bool whole = writeStream(file.get(), sealed) == CipherStatus::kOk && fsync(fileno(file.get())) == 0;
    if (whole && std::rename(draft.c_str(), path) == 0) return CipherStatus::kOk;
    std::remove(draft.c_str());
    return CipherStatus::kFileError;
}

std::optional<Bytes> AESCipher::readStream(std::FILE* file, std::span<const std::string_view> magics,
                                           std::string_view key) {
    char magic[kMagicBytes];
    // Reads from the start wherever the caller's file stood, and leaves the file open.
    if (!file || std::fseek(file, 0, SEEK_SET) != 0 || std::fread(magic, sizeof magic, 1, file) != 1) {
        return std::nullopt;
    }
    // The length is given because the eight bytes have no NUL after them.
    if (std::ranges::find(magics, std::string_view(magic, sizeof magic)) == magics.end()) return std::nullopt;
    const std::optional<Bytes> buffer = readRest(file, kLargestBuffer);
    return buffer ? DecryptBuffer(*buffer, key) : std::nullopt;
}
