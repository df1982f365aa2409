/*
 * Turns building calls into the bytes of an SWF movie. Calls append tags, in order, to the list of
 * entries in Timeline, and encode() writes that list out once the version and the key are known.
 * MovieBuilder is itself the main timeline: define() numbers its characters and puts their tags
 * among those of the frames, so a character has to be defined before its id can be placed. bytes()
 * adds the header and the packing, and save() and read() start from its result. font() also keeps
 * each font, because text() needs the glyphs to encode characters.
 */
#include "support/movie_builder.h"

#include <algorithm>
#include <stdexcept>

#include "build_settings.h"
#include "player/reader/reader.h"

using namespace swf;

namespace {

// Font metrics are written in units of 1/1024 em, so an ascent of 1 becomes 1024.
constexpr double kTwipsPerEm = 1024;

uint32_t sizeOf(const auto& container) { return static_cast<uint32_t>(container.size()); }

// The first is the most significant.
uint32_t flagsOf(std::initializer_list<bool> bits) {
    // Each bit pushes the earlier ones up: {true, false, true} gives 1, 2, then 5.
    uint32_t word = 0;
    for (const bool bit : bits) word = word << 1 | (bit ? 1 : 0);
    return word;
}

uint32_t encodingByte(const SoundEncoding& encoding) {
    // For kMp3Mono44 the low four bits are 0xE: rate 3 gives 0xC, 16-bit samples add 2, and mono
    // adds nothing.
    return static_cast<uint32_t>(encoding.format) << 4 | encoding.rate << 2 |
           flagsOf({encoding.sampleSize == 16, encoding.stereo});
}

// The union of all events comes first, then each handler as its events, the script's length and
// the script. Events of 0 end the list, so a handler must have at least one. From version 6 on the
// event words have 32 bits, before that 16.
Bytes encodeClipEvents(const std::vector<Handler>& handlers, int version) {
    Writer out;
    const auto events = [&](uint32_t flags) -> Writer& { return version > 5 ? out.u32(flags) : out.u16(flags); };
    uint32_t all = 0;
    for (const Handler& handler : handlers) all |= handler.events;
    out.u16(0);
    events(all);
    for (const Handler& handler : handlers) events(handler.events).u32(sizeOf(handler.script)).raw(handler.script);
    return events(0);
}

// The offset table and the glyphs; `closed` adds the offset of their end.
Bytes encodeGlyphs(const std::vector<Glyph>& glyphs, bool closed, bool wide) {
    Writer table;
    Writer outlines;
    // Offsets count from the start of the table, so its size must be known before the first is
    // written. Two glyphs, closed and wide, need 3 * 4 = 12 bytes, and the first outline is at 12.
    const uint32_t tableSize = (sizeOf(glyphs) + (closed ? 1 : 0)) * (wide ? 4 : 2);
    const auto addOffset = [&] {
        wide ? table.u32(tableSize + outlines.size()) : table.u16(tableSize + outlines.size());
    };
    for (const Glyph& glyph : glyphs) {
        addOffset();
        outlines.raw(glyph.outline.glyphBody());
    }
    // The character codes start at this offset, so font() must append them directly after the
    // result.
    if (closed) addOffset();
    return table.raw(outlines);
}

// Writes a style record and then the glyphs, each as an index into the font and an advance. The
// font must be the one that the run names, since the index is the glyph's position in its list.
Bytes encodeRun(const TextRun& run, const Font& font, bool withAlpha) {
    // The number of glyphs is written as a single byte.
    if (run.text.size() > 0xFF) throw std::logic_error("a run of text is too long");
    Writer out;
    // Both values announce a font and a colour; the two lowest bits of 0x8F add the x and y
    // offsets.
    out.u8(run.at ? 0x8F : 0x8C).u16(run.font).color(run.color, withAlpha);
    if (run.at) out.twips(run.at->x).twips(run.at->y);
    out.twips(run.size).u8(sizeOf(run.text));
    for (const uint8_t code : run.text) {
        const auto glyph = std::find_if(font.glyphs.begin(), font.glyphs.end(),
                                        [&](const Glyph& other) { return other.code == code; });
        if (glyph == font.glyphs.end()) throw std::logic_error("the font lacks a glyph");
        // The advance grows with the size: 1 em at size 10 is 10 pixels, or 200 twips. The widths
        // 11 and 16 must match those that text() announces.
        out.bits(static_cast<uint32_t>(glyph - font.glyphs.begin()), 11).bits(toTwips(glyph->advance * run.size), 16);
    }
    return out;
}

}  // namespace

Font swf::blockFont(std::string_view characters) {
    Font font{"Block"};
    // y runs downwards, so a square with its top at -1 has its bottom on the baseline.
    for (const uint8_t code : characters) font.glyphs.push_back({code, Shape().rect({0, -1, 1, 1})});
    return font;
}

Timeline& Timeline::place(int depth, Id character, const Placement& placement) {
    return placeObject(depth, character, placement);
}

Timeline& Timeline::move(int depth, const Placement& placement) { return placeObject(depth, {}, placement); }

// Without a character the tag changes what is already at the depth; with one it places something
// new.
Timeline& Timeline::placeObject(int depth, std::optional<Id> character, const Placement& placement) {
    const auto& [name, matrix, color, clipDepth, ratio, events] = placement;
    Writer out;
    // From 0x80 for the events down to 0x01 for a move. A character with a name and a matrix gives
    // 0x20 | 0x04 | 0x02 = 0x26.
    out.u8(flagsOf({!events.empty(), !!clipDepth, !!name, !!ratio, !!color, !!matrix, !!character, !character}));
    // After the depth the fields follow from the lowest flag to the highest, the reverse of the
    // list above. A reader finds them by the flags alone, so the order cannot change.
    out.u16(depth);
    if (character) out.u16(*character);
    if (matrix) out.matrix(*matrix);
    if (color) out.cxform(*color, true);
    if (ratio) out.u16(*ratio);
    if (name) out.string(*name);
    if (clipDepth) out.u16(*clipDepth);
    tag(Tag::PlaceObject2, out);
    // tag() has just appended the entry, so back() is this placement. The flag for events is
    // already in the body, and encode() adds the events themselves.
    entries_.back().clipEvents = events;
    return *this;
}

Timeline& Timeline::remove(int depth) { return tag(Tag::RemoveObject2, Writer().u16(depth)); }
Timeline& Timeline::script(const Bytes& actions) { return tag(Tag::DoAction, actions); }
Timeline& Timeline::label(std::string_view name) { return tag(Tag::FrameLabel, Writer().string(name)); }

Timeline& Timeline::showFrame(int count) {
    for (int i = 0; i < count; ++i) tag(Tag::ShowFrame);
    return *this;
}

Timeline& Timeline::startSound(Id sound, const SoundStart& start) {
    const auto& [loops, envelope, inPoint, outPoint, noMultiple] = start;
    Writer out;
    // From 0x10 for noMultiple down to 0x01 for the in point; loops alone give 0x04. The fields
    // below follow from the lowest flag up.
    out.u16(sound).u8(flagsOf({noMultiple, !envelope.empty(), !!loops, !!outPoint, !!inPoint}));
    if (inPoint) out.u32(*inPoint);
    if (outPoint) out.u32(*outPoint);
    if (loops) out.u16(*loops);
    // One byte holds the count, so an envelope can have up to 255 levels.
    if (!envelope.empty()) out.u8(sizeOf(envelope));
    for (const SoundStart::Level& level : envelope) out.u32(level.position).u16(level.left).u16(level.right);
    return tag(Tag::StartSound, out);
}

// A stop uses the same tag as a start: 0x20 is the bit above the five that startSound() packs, and
// no fields follow.
Timeline& Timeline::stopSound(Id sound) { return tag(Tag::StartSound, Writer().u16(sound).u8(0x20)); }

Timeline& Timeline::streamHead(const SoundEncoding& encoding, int samplesPerFrame) {
    Writer out;
    // The first byte describes the playback and has no format; the second describes the stream
    // itself.
    out.u8(encodingByte(encoding) & 0x0F).u8(encodingByte(encoding)).u16(samplesPerFrame);
    if (encoding.format == SoundFormat::Mp3) out.u16(0);
    return tag(Tag::SoundStreamHead, out);
}

Timeline& Timeline::streamBlock(const Bytes& frames, int sampleCount, int seek) {
    return tag(Tag::SoundStreamBlock, Writer().u16(sampleCount).u16(seek).raw(frames));
}

// Every entry is added here, which keeps the frame count right. A tag that belongs to a frame
// opens one, ShowFrame closes it, and others, such as definitions, leave the state alone. After
// showFrame() a new shape adds no frame, but placing it does.
Timeline& Timeline::tag(Tag code, const Bytes& body) {
    constexpr Tag kFrameTags[] = {Tag::PlaceObject, Tag::PlaceObject2, Tag::RemoveObject, Tag::RemoveObject2,
                                  Tag::DoAction,    Tag::FrameLabel,   Tag::StartSound,   Tag::SoundStreamBlock};
    entries_.push_back({code, body});
    if (code == Tag::ShowFrame) ++framesShown_;
    frameOpen_ =
        code != Tag::ShowFrame && (frameOpen_ || std::count(std::begin(kFrameTags), std::end(kFrameTags), code));
    return *this;
}

Timeline& Timeline::frameCount(int count) {
    frameCount_ = count;
    return *this;
}

Bytes Timeline::encode(int version, std::string_view key) const {
    Writer out;
    // An open frame counts because a ShowFrame is written for it below. A new timeline starts
    // open, so even an empty one has one frame.
    out.u16(frameCount_.value_or(framesShown_ + (frameOpen_ ? 1 : 0)));
    // Goes around write(), so its own code stays plain and does not use up a byte of the key.
    if (!key.empty()) out.tag(Tag::FileAttributes, Writer().u32(kScrambledAttribute));
    size_t written = 0;
    const auto write = [&](Tag code, const Bytes& body) {
        // The key's bytes are added to the codes in turn and start over at its end: with two
        // bytes, the third tag gets the first byte again. The final ShowFrame and End take their
        // turn too.
        out.tag(Tag{static_cast<int>(code) + (key.empty() ? 0 : key[written++ % key.size()])}, body);
    };
    for (const auto& [code, body, events] : entries_) {
        write(code, events.empty() ? body : Writer().raw(body).raw(encodeClipEvents(events, version)).bytes());
    }
    if (frameOpen_) write(Tag::ShowFrame, {});
    write(Tag::End, {});
    return out;
}

MovieBuilder::MovieBuilder(double width, double height, double frameRate, int version)
    : stage_{0, 0, width, height}, frameRate_(frameRate), version_(version) {}

MovieBuilder& MovieBuilder::background(uint32_t color) {
    tag(Tag::SetBackgroundColor, Writer().color(color, false));
    return *this;
}

Id MovieBuilder::define(Tag code, const Bytes& rest) {
    // Ids are 16 bits wide and start at 1, so 65535 is the last one given out.
    if (lastId_ == UINT16_MAX) throw std::logic_error("the ids have run out");
    tag(code, Writer().u16(++lastId_).raw(rest));
    return lastId_;
}

Id MovieBuilder::shape(const Shape& outline, Tag version) { return define(version, outline.shapeBody(version)); }
Id MovieBuilder::box(const Fill& fill, const Box& box) { return shape(Shape().fill(fill).rect(box)); }

Id MovieBuilder::circle(const Fill& fill, double centerX, double centerY, double radius) {
    return shape(Shape().fill(fill).circle(centerX, centerY, radius));
}

Id MovieBuilder::morph(const Shape& start, const Shape& end) {
    return define(Tag::DefineMorphShape, start.morphBody(end));
}

Id MovieBuilder::bitmap(int width, int height, const std::vector<uint32_t>& colors) {
    if (std::ssize(colors) != width * height) throw std::logic_error("bad image size");
    Writer pixels;
    // The file has the alpha first, where a pixel in memory has it last.
    for (const uint32_t color : colors) pixels.u32(std::rotl(colorToPixel(color), 8));
    // Format 5 has 32 bits per pixel and no colour table. The sizes stay outside the compressed
    // data.
    return define(Tag::DefineBitsLossless2, Writer().u8(5).u16(width).u16(height).raw(deflated(pixels.bytes())));
}

Id MovieBuilder::jpeg(const Bytes& jpeg) { return define(Tag::DefineBitsJpeg2, jpeg); }

Id MovieBuilder::jpeg(const Bytes& jpeg, const Bytes& alphas) {
    // The JPEG's size comes first so that a reader can find where the alphas begin.
    return define(Tag::DefineBitsJpeg3, Writer().u32(sizeOf(jpeg)).raw(jpeg).raw(deflated(alphas)));
}

// The timeline is encoded now, with this movie's version and no key, so later calls on it do not
// change the sprite.
Id MovieBuilder::sprite(const Timeline& timeline) { return define(Tag::DefineSprite, timeline.encode(version_)); }
Id MovieBuilder::sprite(Id character) { return sprite(Timeline().place(1, character)); }

Id MovieBuilder::button(const Button& button, Tag version) {
    Writer parts;
    for (const ButtonPart& part : button.parts) {
        parts.u8(part.states).u16(part.character).u16(part.depth).matrix(part.matrix);
        if (version == Tag::DefineButton2) parts.cxform(part.color, true);
    }
    // A zero ends the parts, so a part needs at least one state.
    parts.u8(0);
    if (version != Tag::DefineButton2) {
        // Here the script follows the parts directly; the handler's events are not written, and
        // further handlers are left out.
        return define(version, parts.raw(button.handlers.empty() ? Bytes() : button.handlers.front().script));
    }
    Writer out;
    // The offset counts from its own position, hence the 2 for its own bytes: parts of 11 bytes
    // give 13. Zero means that there are no handlers.
    out.u8(button.menu).u16(button.handlers.empty() ? 0 : parts.size() + 2).raw(parts);
    for (const Handler& handler : button.handlers) {
        const bool last = &handler == &button.handlers.back();
        // Each size leads to the next handler and includes the two words before the script: 10
        // bytes of script give 14. Zero marks the last handler.
        out.u16(last ? 0 : sizeOf(handler.script) + 4).u16(handler.events).raw(handler.script);
    }
    return define(version, out);
}

Id MovieBuilder::button(Id character, const Bytes& onRelease) {
    Button plain{{{character}}};
    if (!onRelease.empty()) plain.handlers.push_back({kRelease, onRelease});
    return button(plain);
}

Id MovieBuilder::font(const Font& font, Tag version) {
    Writer codes;
    for (const Glyph& glyph : font.glyphs) codes.u16(glyph.code);
    if (version == Tag::DefineFont) {
        define(version, encodeGlyphs(font.glyphs, false, false));
        // DefineFont holds outlines only, so the name and the codes follow in a tag for the same
        // id. tag() gives out no id, so lastId_ is still the font's.
        tag(Tag::DefineFontInfo, Writer().u16(lastId_).countedString(font.name).u8(0x01).raw(codes));
    } else {
        Writer out;
        // With a layout, wide offsets and wide codes.
        out.u8(0x8C).u8(0).countedString(font.name).u16(sizeOf(font.glyphs));
        out.raw(encodeGlyphs(font.glyphs, true, true)).raw(codes);
        for (const double ems : {font.ascent, font.descent, font.leading}) out.u16(nearest(ems * kTwipsPerEm));
        for (const Glyph& glyph : font.glyphs) out.u16(nearest(glyph.advance * kTwipsPerEm));
        // Every glyph gets an empty bounding box, and the 0 after the boxes says that there are no
        // kerning pairs.
        for (size_t i = 0; i < font.glyphs.size(); ++i) out.rect({});
        define(version, out.u16(0));
    }
    // text() looks up glyphs and advances in this copy.
    fonts_[lastId_] = font;
    return lastId_;
}

// The 11 and 16 announce the bit widths of the glyph indices and advances that encodeRun() writes,
// so both places must change together. The fonts must come from font() on this builder; for any
// other id at() throws.
Id MovieBuilder::text(const std::vector<TextRun>& runs, Tag version) {
    Writer out;
    // The engine takes the bounds of a text from its glyphs.
    out.rect(stage_).matrix({}).u8(11).u8(16);
    for (const TextRun& run : runs) out.raw(encodeRun(run, fonts_.at(run.font), version == Tag::DefineText2));
    return define(version, out.u8(0));
}

// The flags say which optional fields follow, so each flag and its field must share a condition.
// Text and a maximum length give 0x2005 | 0x80 | 2 = 0x2087.
Id MovieBuilder::editText(const EditText& field) {
    Writer out;
    // It has a font, a colour and a layout.
    out.rect(field.bounds)
        .u16(0x2005 | (field.text ? 0x80 : 0) | (field.wordWrap ? 0x40 : 0) | (field.maxLength ? 2 : 0));
    out.u16(field.font).twips(field.size).color(field.color, true);
    if (field.maxLength) out.u16(*field.maxLength);
    out.u8(field.alignment).twips(field.leftMargin).twips(field.rightMargin).twips(field.indent).twips(field.leading);
    out.string(field.variable);
    if (field.text) out.string(*field.text);
    return define(Tag::DefineEditText, out);
}

Id MovieBuilder::sound(const Bytes& data, const SoundEncoding& encoding, uint32_t sampleCount) {
    Writer out;
    out.u8(encodingByte(encoding)).u32(sampleCount);
    if (encoding.format == SoundFormat::Mp3) out.u16(0);
    return define(Tag::DefineSound, out.raw(data));
}

Id MovieBuilder::exportAs(Id character, std::string_view name) {
    tag(Tag::ExportAssets, Writer().u16(1).u16(character).string(name));
    return character;
}

MovieBuilder& MovieBuilder::initScript(Id sprite, const Bytes& actions) {
    tag(Tag::DoInitAction, Writer().u16(sprite).raw(actions));
    return *this;
}

Bytes MovieBuilder::bytes(Packing packing) const {
    const bool compressed = packing == Packing::Compressed || packing == Packing::ScrambledAndCompressed;
    const bool scrambled = packing == Packing::Scrambled || packing == Packing::ScrambledAndCompressed;
    Writer body;
    // The frame rate is fixed point with 8 fractional bits: 12 becomes 3072.
    body.rect(stage_).u16(nearest(frameRate_ * 256)).raw(encode(version_, scrambled ? build_settings::kTagKey : ""));
    Writer file;
    // The length is that of the whole file before compression, and these first bytes are never
    // compressed themselves.
    file.u8(compressed ? 'C' : 'F').u8('W').u8('S').u8(version_).u32(kFileHeaderBytes + body.size());
    return file.raw(compressed ? deflated(body.bytes()) : body.bytes());
}

void MovieBuilder::save(const std::string& path, Packing packing) const {
    const Bytes content = bytes(packing);
    const FilePtr file(std::fopen(path.c_str(), "wb"));
    // fwrite() may only have filled a buffer, so the flush is what brings a late failure to light.
    if (!file || std::fwrite(content.data(), 1, content.size(), file.get()) != content.size() ||
        std::fflush(file.get()) != 0) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::shared_ptr<ddMovieClip> MovieBuilder::read() const {
    const Bytes file = bytes();
    const ReaderPtr reader = dd_newBufferReader(file);
    // Any result but 0 from readMovie() counts as a refusal.
    return readMovie(reader.get()) == 0 ? reader->playClip : nullptr;
}
