// What the reader's tests look at definitions with.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "player/characters/bitmap_character.h"
#include "player/characters/movie_clip.h"
#include "player/characters/shape_character.h"
#include "player/reader/reader.h"
#include "support/action_builder.h"
#include "support/movie_builder.h"

/// Null when the reader refuses the file.
inline MovieClipPtr readFile(std::span<const uint8_t> file) {
    const ReaderPtr reader = dd_newBufferReader(file);
    return readMovie(reader.get()) == 0 ? reader->playClip : nullptr;
}

/// Throws, and so fails the test, when the id names no such character.
template <class T>
T& defined(const MovieClipPtr& movie, int id) {
    T* character = movie ? characterAs<T>(ddMovieClip_getCharacter(movie.get(), id)) : nullptr;
    if (!character) throw std::runtime_error("no such character: " + std::to_string(id));
    return *character;
}

inline _ddShape& shapeOf(const MovieClipPtr& movie, int id) { return *defined<ddShapeCharacter>(movie, id).shape; }

/// Row by row, as words 0xAABBGGRR.
inline std::vector<uint32_t> pixelsOf(const MovieClipPtr& movie, int id) {
    const ddImage* image = defined<ddBitmapCharacter>(movie, id).image.get();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < image->height; ++y) {
        for (const uint32_t pixel : ddImage_getRow(image, y)) pixels.push_back(pixel);
    }
    return pixels;
}

/// As the file has them.
inline std::vector<int> depthsOf(const ddMovieClip& clip, int frame) {
    std::vector<int> depths;
    for (const auto& item : clip.timeline->frames.at(frame).items) depths.push_back(item.depth + kFileDepthOffset);
    return depths;
}

/// The records in a few words, with points in pixels.
inline std::string outlineOf(const _ddShape& shape) {
    std::string text;
    for (const auto& [type, v] : shape.records) {
        char word[80] = "?";
        const auto point = [&word, &values = v](const char* form) {
            const auto at = [&](int i) { return fixedToDouble(values[i]); };
            std::snprintf(word, sizeof word, form, at(0), at(1), at(2), at(3));
        };
        switch (type) {
            case ShapeRecordType::End: point("end"); break;
            case ShapeRecordType::NewStyles: point("new"); break;
            case ShapeRecordType::Move: point("M%g,%g"); break;
            case ShapeRecordType::Line: point("L%g,%g"); break;
            case ShapeRecordType::Curve: point("C%g,%g/%g,%g"); break;
            case ShapeRecordType::LeftFill: std::snprintf(word, sizeof word, "left%d", v[0]); break;
            case ShapeRecordType::RightFill: std::snprintf(word, sizeof word, "right%d", v[0]); break;
            case ShapeRecordType::LineStyle:
                std::snprintf(word, sizeof word, "line%d#%x/%d#%x", v[0], v[1], v[2], v[3]);
                break;
        }
        text += (text.empty() ? "" : " ") + std::string(word);
    }
    return text;
}

/// A script that differs from others by its number.
inline swf::Bytes markedScript(uint16_t mark) { return script::gotoFrame(mark); }

/// The numbers of a chain of marked scripts.
inline std::vector<int> marksOf(const ActionPtr& first) {
    std::vector<int> marks;
    for (const _ddAction* block = first.get(); block; block = block->next.get()) {
        marks.push_back(block->records.at(0).operand);
    }
    return marks;
}

inline testing::Matcher<uint32_t> isNearPixel(uint32_t expected) {
    return testing::Truly([expected](uint32_t pixel) {
        const auto near = [&](int shift) {
            return std::abs(int(pixel >> shift & 0xFF) - int(expected >> shift & 0xFF)) <= 2;
        };
        return near(0) && near(8) && near(16) && alphaOf(pixel) == alphaOf(expected);
    });
}
