// Encrypted resource files: AES-128 in CBC mode with PKCS#7 padding. A key is 32 hexadecimal digits.
//
//   buffer          ciphertext, then the 16-byte IV
//   text file       "08310109" (or, when read, "QHXYZNBG"), then a buffer
//   image file      "19860921", then a buffer
//   in-place file   "01170711", the offsets of tail and head, 496 bytes of filler, the plain middle of the file, then
//                   its last 512 bytes (the tail) and its first 512 bytes (the head), each as a buffer
//
// A bad key or a failed write leaves an existing file as it was. Any threads may use the cipher at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/PetThread/critical_section.h"
#include "foundation/base.h"
#include "foundation/plugin.h"

enum class CipherStatus {
    kOk = 0,
    kFileError = -1,
    /// In place: a block does not encrypt or decrypt. Writing a text or an image: a bad key.
    kCipherError = -2,
    /// Too small for in-place encryption, or encrypted already.
    kNotEligible = -3,
    kBadPadding = -4,
    kBadLength = -5,
    /// Also a file that is not encrypted in place.
    kBadKey = -6,
};

class IAESCipherAndroidInterface : public IPetPluginInterface {
public:
    static constexpr char kName[] = "AESCipher";
    using Bytes = std::vector<uint8_t>;

    const char* Identify() override { return kName; }

    /// Writes a text file, and the folders that lead to it.
    virtual CipherStatus Encrypt(const char* path, std::string_view text, std::string_view key) = 0;
    virtual std::optional<std::string> Decrypt(const char* path, std::string_view key) = 0;
    /// Writes a text file into an open stream.
    virtual CipherStatus EncryptFile(std::FILE* file, std::string_view text, std::string_view key) = 0;

    /// In place, for a file of more than 1024 bytes.
    virtual CipherStatus DecryptFile(const char* path, std::string_view key) = 0;
    virtual CipherStatus EncryptFile(const char* path, std::string_view key) = 0;

    /// Replaces a plain file by an image file.
    virtual CipherStatus EncryptImage(const char* path, std::string_view key) = 0;
    /// The plain bytes of an image file; none for any other file and for a wrong key.
    virtual std::optional<Bytes> DecryptImageAndGet(const char* path, std::string_view key) = 0;
    virtual std::optional<Bytes> DecryptImageAndGet(std::FILE* file, std::string_view key) = 0;
};

class AESCipher final : public IAESCipherAndroidInterface, public BaseClass, public CBase {
public:
    static constexpr size_t kKeyDigits = 32;

    static RuntimeClass classAESCipher;
    static std::unique_ptr<IPetPluginInterface> CreateObject();
    const RuntimeClass* GetRuntimeClass() const override { return &classAESCipher; }

    CipherStatus Encrypt(const char* path, std::string_view text, std::string_view key) override;
    std::optional<std::string> Decrypt(const char* path, std::string_view key) override;
    CipherStatus EncryptFile(std::FILE* file, std::string_view text, std::string_view key) override;

    CipherStatus DecryptFile(const char* path, std::string_view key) override;
    CipherStatus EncryptFile(const char* path, std::string_view key) override;

    CipherStatus EncryptImage(const char* path, std::string_view key) override;
    CipherStatus EncryptImage(const char* path, std::span<const uint8_t> image, std::string_view key);
    CipherStatus EncryptImage(std::FILE* file, std::span<const uint8_t> image, std::string_view key);
    std::optional<Bytes> DecryptImageAndGet(const char* path, std::string_view key) override;
    std::optional<Bytes> DecryptImageAndGet(std::FILE* file, std::string_view key) override;

    std::optional<Bytes> EncryptBuffer(std::span<const uint8_t> plain, std::string_view key);
    std::optional<Bytes> DecryptBuffer(std::span<const uint8_t> buffer, std::string_view key);

    /// Why a buffer last failed to decrypt: kBadPadding, kBadLength or kBadKey.
    CipherStatus LastError() const noexcept { return lastError_; }

private:
    std::optional<Bytes> seal(std::string_view magic, std::span<const uint8_t> plain, std::string_view key);
    CipherStatus writeFile(const char* path, const std::optional<Bytes>& sealed);
    std::optional<Bytes> readStream(std::FILE* file, std::span<const std::string_view> magics, std::string_view key);

    CriticalSection fileCrit_;  // One writer of files at a time.
    std::atomic<CipherStatus> lastError_ = CipherStatus::kOk;
};

/// The plug-in, loaded now if need be. Null when there is no plug-in frame.
IAESCipherAndroidInterface* resourceCipher();

int LinkStaticDLLAESCipher();
