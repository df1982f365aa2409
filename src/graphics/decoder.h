// Turns PNG, JPEG, GIF, BMP and WebP files into images. It keeps nothing between calls, so any thread may decode.
#pragma once

#include <span>
#include <string>

#include "graphics/image.h"

/// Every operation answers null for what cannot be decoded, a null path included.
class CDecoder {
public:
    CDecoder();

    static ImagePtr DecodeBuffer(std::span<const uint8_t> bytes);
    static ImagePtr DecodeFile(const char* path);

    /// A file in the cipher's image format is decrypted first; any other is decoded as it is.
    ImagePtr JudgeAndDecode(const char* path) const;
    ImagePtr Decode(const char* path) const;

    /// Decoding is synchronous, so nothing is ever pending.
    void CancelDecode() {}

private:
    std::string key_;
};
