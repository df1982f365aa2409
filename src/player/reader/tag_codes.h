// The tags of a movie that the engine knows, and the numbers of the file's framing.
#pragma once

#include <cstdint>

enum class Tag {
    End = 0,
    ShowFrame = 1,
    DefineShape = 2,
    PlaceObject = 4,
    RemoveObject = 5,
    DefineBits = 6,
    DefineButton = 7,
    JpegTables = 8,
    SetBackgroundColor = 9,
    DefineFont = 10,
    DefineText = 11,
    DoAction = 12,
    DefineFontInfo = 13,
    DefineSound = 14,
    StartSound = 15,
    DefineButtonSound = 17,
    SoundStreamHead = 18,
    SoundStreamBlock = 19,
    DefineBitsLossless = 20,
    DefineBitsJpeg2 = 21,
    DefineShape2 = 22,
    Protect = 24,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
    DefineShape3 = 32,
    DefineText2 = 33,
    DefineButton2 = 34,
    DefineBitsJpeg3 = 35,
    DefineBitsLossless2 = 36,
    DefineEditText = 37,
    DefineSprite = 39,
    FrameLabel = 43,
    SoundStreamHead2 = 45,
    DefineMorphShape = 46,
    DefineFont2 = 48,
    ExportAssets = 56,
    EnableDebugger = 58,
    DoInitAction = 59,
    DefineFontInfo2 = 62,
    FileAttributes = 69,
};

/// The signature, the version and the file length.
inline constexpr uint32_t kFileHeaderBytes = 8;
/// A tag's first word holds its length in the low bits; all ones there mean that a long length follows.
inline constexpr int kShortLengthBits = 6;
inline constexpr int kLongLengthMark = (1 << kShortLengthBits) - 1;
/// In the first byte of FileAttributes: the codes of the top-level tags that follow are scrambled.
inline constexpr uint8_t kScrambledAttribute = 0x80;
