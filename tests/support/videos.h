// What the tests of video share. tests/fixtures/make_videos.sh tells what the fixtures show.
#pragma once

#include <cstdint>
#include <string>

#include "support/scratch_folder.h"

/// Found beside the other libraries.
inline constexpr char kMediaLibrary[] = "libQuillbyMedia.so";

inline std::string colouredVideo() { return fixturePath("colours.mp4"); }
inline std::string longVideo() { return fixturePath("long.mp4"); }

/// The name of a pure, opaque colour that a lossy codec may have shifted a little; "none" for a transparent pixel.
inline std::string colourName(uint32_t argb) {
    if (argb == 0) return "none";
    int index = 0;
    for (const int shift : {16, 8, 0}) {
        const uint32_t channel = argb >> shift & 0xFF;
        if (argb >> 24 != 0xFF || (channel > 32 && channel < 224)) return std::to_string(argb);
        index = index * 2 + (channel >= 224);
    }
    constexpr const char* kNames[] = {"black", "blue", "green", "cyan", "red", "magenta", "yellow", "white"};
    return kNames[index];
}
