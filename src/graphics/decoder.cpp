/*
 * Decodes images through Skia, decrypting them first where needed. Decode times the work of
 * JudgeAndDecode, which tries the resource cipher and then goes on to DecodeBuffer or DecodeFile;
 * these fill a new bitmap and hand its ownership to the image.
 */
#include "graphics/decoder.h"

#include "build_settings.h"
#include "foundation/AESCipher/aes_cipher.h"
#include "foundation/pet_aux.h"
#include "foundation/time_logger.h"
#include "graphics/skia_adapter.h"
#include "skia/sk_image_decoder.h"

CDecoder::CDecoder() : key_(PetAUX::GetMsgDigestByMd5L(build_settings::kImagePassphrase)) {}

ImagePtr CDecoder::DecodeBuffer(std::span<const uint8_t> bytes) {
    SkBitmapPtr bitmap = newSkBitmap();
    if (!SkImageDecoder::DecodeMemory(bytes, bitmap.get())) return nullptr;
    return dd_newImageFromSkiaBitmap(std::move(bitmap));
}

ImagePtr CDecoder::DecodeFile(const char* path) {
    SkBitmapPtr bitmap = newSkBitmap();
    if (!path || !SkImageDecoder::DecodeFile(path, bitmap.get())) return nullptr;
    return dd_newImageFromSkiaBitmap(std::move(bitmap));
}

ImagePtr CDecoder::JudgeAndDecode(const char* path) const {
    if (!path) return nullptr;
    IAESCipherAndroidInterface* cipher = resourceCipher();
    // Having no cipher and getting nothing from it look the same here: both leave plain empty and
    // send the path to DecodeFile.
    const auto plain = cipher ? cipher->DecryptImageAndGet(path, key_) : std::nullopt;
    return plain ? DecodeBuffer(*plain) : DecodeFile(path);
}

ImagePtr CDecoder::Decode(const char* path) const {
    FlashTLogger.BeginTime();
    ImagePtr image = JudgeAndDecode(path);
    FlashTLogger.EndTime("Decode", 0);
    return image;
}
