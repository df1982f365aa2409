// Writes real movie files, so that a test reads like the movie that it plays.
//
//     using namespace swf;
//     MovieBuilder movie(100, 100);
//     const Id ball = movie.sprite(movie.circle(kRed, 0, 0, 10));
//     movie.place(1, ball, {.name = "ball", .matrix = at(20, 20)}).script(script::trace("go")).showFrame();
//     movie.move(1, {.matrix = at(60, 20), .color = faded(0.5)}).showFrame();
//     const Bytes file = movie.bytes(Packing::Compressed);
//
// Lengths are pixels, colours 0xAARRGGBB, depths as the file has them, and ids are handed out from 1. Tags are written
// in the order of the calls. A script is bytes, which an ActionBuilder turns into by itself.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player/characters/sound.h"
#include "support/shape_builder.h"

namespace swf {

/// The clip events. A script serves only the lowest of its bits.
inline constexpr uint32_t kOnLoad = 0x1;
inline constexpr uint32_t kOnEnterFrame = 0x2;
inline constexpr uint32_t kOnUnload = 0x4;
inline constexpr uint32_t kOnMouseMove = 0x8;
inline constexpr uint32_t kOnMouseDown = 0x10;
inline constexpr uint32_t kOnMouseUp = 0x20;
inline constexpr uint32_t kOnKeyDown = 0x40;
inline constexpr uint32_t kOnKeyUp = 0x80;
inline constexpr uint32_t kOnData = 0x100;
inline constexpr uint32_t kOnInitialize = 0x200;
inline constexpr uint32_t kOnPress = 0x400;
inline constexpr uint32_t kOnRelease = 0x800;

/// The conditions of a button's script.
inline constexpr uint32_t kRollOver = 0x1;
inline constexpr uint32_t kRollOut = 0x2;
inline constexpr uint32_t kPress = 0x4;
inline constexpr uint32_t kRelease = 0x8;
inline constexpr uint32_t kDragOut = 0x10;
inline constexpr uint32_t kDragOver = 0x20;
inline constexpr uint32_t kReleaseOutside = 0x40;
constexpr uint32_t keyPress(uint32_t code) { return code << 9; }

/// The states that a part of a button appears in.
inline constexpr uint8_t kUp = 0x1;
inline constexpr uint8_t kOver = 0x2;
inline constexpr uint8_t kDown = 0x4;
inline constexpr uint8_t kHit = 0x8;

struct Handler {
    /// Clip events, or the conditions of a button.
    uint32_t events = 0;
    Bytes script = {};
};

/// What is not given stays as it was at that depth.
struct Placement {
    std::optional<std::string> name = {};
    std::optional<Matrix> matrix = {};
    std::optional<_ddCXform> color = {};
    /// Makes it the mask of the depths above it, up to this one.
    std::optional<int> clipDepth = {};
    /// Of a morph, 0 to 65535.
    std::optional<int> ratio = {};
    std::vector<Handler> events = {};
};

struct ButtonPart {
    Id character = 0;
    uint8_t states = kUp | kOver | kDown | kHit;
    int depth = 1;
    Matrix matrix = {};
    _ddCXform color = {};
};

struct Button {
    std::vector<ButtonPart> parts = {};
    std::vector<Handler> handlers = {};
    bool menu = false;
};

/// Lengths are ems, and the baseline is y = 0.
struct Glyph {
    char16_t code = 0;
    Shape outline = {};
    double advance = 1;
};

struct Font {
    std::string name = {};
    std::vector<Glyph> glyphs = {};
    double ascent = 1;
    double descent = 0;
    double leading = 0;
};

/// Every one of the characters is a solid square of one em that stands on the baseline.
Font blockFont(std::string_view characters);

struct TextRun {
    Id font = 0;
    std::string text = {};
    double size = 10;
    uint32_t color = kBlack;
    /// The start of the baseline. Without it the run goes on where the one before ended.
    std::optional<Point> at = {};
};

struct EditText {
    Box bounds = {0, 0, 100, 20};
    std::optional<std::string> text = {};
    std::string variable = {};
    double size = 12;
    uint32_t color = kBlack;
    Id font = 0;
    /// 0 left, 1 right, 2 centre.
    int alignment = 0;
    bool wordWrap = false;
    std::optional<int> maxLength = {};
    double leftMargin = 0;
    double rightMargin = 0;
    double indent = 0;
    double leading = 0;
};

inline constexpr SoundEncoding kMp3Mono44 = {SoundFormat::Mp3, 3, 16, false};

struct SoundStart {
    struct Level {
        /// In 44 kHz samples.
        uint32_t position = 0;
        /// 32768 is full volume.
        uint16_t left = 0;
        uint16_t right = 0;
    };

    std::optional<int> loops = {};
    std::vector<Level> envelope = {};
    std::optional<uint32_t> inPoint = {};
    std::optional<uint32_t> outPoint = {};
    bool noMultiple = false;
};

enum class Packing { Plain, Compressed, Scrambled, ScrambledAndCompressed };

/// The frames of a sprite or a movie. A last frame that is left open is shown all the same.
class Timeline {
public:
    Timeline& place(int depth, Id character, const Placement& placement = {});
    Timeline& move(int depth, const Placement& placement);
    Timeline& remove(int depth);
    Timeline& script(const Bytes& actions);
    Timeline& label(std::string_view name);
    Timeline& showFrame(int count = 1);

    Timeline& startSound(Id sound, const SoundStart& start = {});
    Timeline& stopSound(Id sound);
    Timeline& streamHead(const SoundEncoding& encoding = kMp3Mono44, int samplesPerFrame = 1152);
    /// For an MP3 stream.
    Timeline& streamBlock(const Bytes& frames, int sampleCount = 1152, int seek = 0);

    /// Any tag with any body, which a Writer helps with.
    Timeline& tag(Tag code, const Bytes& body = {});
    /// What the header claims, in place of the number of frames shown.
    Timeline& frameCount(int count);

    /// The frame count, the tags and the End. A key scrambles the codes.
    Bytes encode(int version, std::string_view key = {}) const;

private:
    struct Entry {
        Tag code;
        Bytes body;
        /// They are written last, since their layout depends on the movie's version.
        std::vector<Handler> clipEvents = {};
    };

    Timeline& placeObject(int depth, std::optional<Id> character, const Placement& placement);

    std::vector<Entry> entries_;
    int framesShown_ = 0;
    bool frameOpen_ = true;
    std::optional<int> frameCount_;
};

}  // namespace swf

class MovieBuilder : public swf::Timeline {
public:
    using Bytes = swf::Bytes;
    using Id = swf::Id;

    explicit MovieBuilder(double width = 100, double height = 100, double frameRate = 12, int version = 6);

    MovieBuilder& background(uint32_t color);

    /// A definition tag: a new id, then `rest`.
    Id define(Tag code, const Bytes& rest);

    Id shape(const swf::Shape& outline, Tag version = Tag::DefineShape3);
    Id box(const swf::Fill& fill, const swf::Box& box);
    Id box(const swf::Fill& fill, double width, double height) { return box(fill, {0, 0, width, height}); }
    Id circle(const swf::Fill& fill, double centerX, double centerY, double radius);
    /// Both must have been drawn by the same calls, with other numbers.
    Id morph(const swf::Shape& start, const swf::Shape& end);

    /// A bitmap shows through a fill: box(Fill::bitmap(id), width, height). Colours and alphas run row by row.
    Id bitmap(int width, int height, const std::vector<uint32_t>& colors);
    Id jpeg(const Bytes& jpeg);
    Id jpeg(const Bytes& jpeg, const Bytes& alphas);

    Id sprite(const swf::Timeline& timeline = {});
    /// One frame with the character at depth 1.
    Id sprite(Id character);

    /// DefineButton has one script only, for the release.
    Id button(const swf::Button& button, Tag version = Tag::DefineButton2);
    /// The character in every state.
    Id button(Id character, const Bytes& onRelease = {});

    /// DefineFont has no layout, and comes with a DefineFontInfo.
    Id font(const swf::Font& font, Tag version = Tag::DefineFont2);
    Id text(const std::vector<swf::TextRun>& runs, Tag version = Tag::DefineText2);
    Id editText(const swf::EditText& field);

    /// MP3 frames get their seek word here.
    Id sound(const Bytes& data, const SoundEncoding& encoding = swf::kMp3Mono44, uint32_t sampleCount = 0);

    /// Answers the id again.
    Id exportAs(Id character, std::string_view name);
    MovieBuilder& initScript(Id sprite, const Bytes& actions);

    Bytes bytes(swf::Packing packing = swf::Packing::Plain) const;
    operator Bytes() const { return bytes(); }
    /// Throws std::runtime_error when the file cannot be written.
    void save(const std::string& path, swf::Packing packing = swf::Packing::Plain) const;
    /// The definition that the engine's reader makes of it; null when that refuses it.
    std::shared_ptr<ddMovieClip> read() const;

private:
    swf::Box stage_;
    double frameRate_;
    int version_;
    Id lastId_ = 0;
    std::map<Id, swf::Font> fonts_;
};
