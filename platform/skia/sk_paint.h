// How something is drawn. A paint is a small value that allocates nothing; it shares its shader, filter and typeface.
#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "skia/sk_types.h"

class SkColorMatrixFilter;
class SkShader;
class SkTypeface;

struct SkXfermode {
    enum class Mode : uint8_t { kSrcOver, kClear };
};

/// Starts as an opaque black fill, source-over, with no flag set and a text size of 12.
class SK_API SkPaint {
public:
    enum class Style : uint8_t { kFill, kStroke };
    /// Strokes are always round at their ends and corners.
    enum class Cap : uint8_t { kRound };
    enum class Join : uint8_t { kRound };

    static constexpr uint32_t kAntiAliasFlag = 0x1;
    /// Bitmaps are sampled bilinearly, not by the nearest pixel.
    static constexpr uint32_t kFilterBitmapFlag = 0x2;
    /// Matters only when drawing into RGB_565.
    static constexpr uint32_t kDitherFlag = 0x4;
    /// Asks to make up for hinted advances. Advances here are never hinted, so it changes nothing.
    static constexpr uint32_t kDevKernTextFlag = 0x100;

    /// Greater text is measured and drawn at this size.
    static constexpr float kMaxTextSize = 16384;

    /// Distances from the baseline in pixels; the ascent is negative.
    struct FontMetrics {
        float ascent = 0;
        float descent = 0;
    };

    void reset() { *this = SkPaint(); }

    uint32_t getFlags() const { return flags_; }
    void setFlags(uint32_t flags) { flags_ = flags; }
    bool isAntiAlias() const { return flags_ & kAntiAliasFlag; }
    void setAntiAlias(bool on) { setFlag(kAntiAliasFlag, on); }
    bool isFilterBitmap() const { return flags_ & kFilterBitmapFlag; }
    void setFilterBitmap(bool on) { setFlag(kFilterBitmapFlag, on); }
    bool isDither() const { return flags_ & kDitherFlag; }
    void setDither(bool on) { setFlag(kDitherFlag, on); }

    /// With a shader or a bitmap only the colour's alpha counts: it fades them.
    SkColor getColor() const { return color_; }
    void setColor(SkColor color) { color_ = color; }
    uint8_t getAlpha() const { return SkColorGetA(color_); }
    void setAlpha(uint8_t alpha) { color_ = uint32_t{alpha} << 24 | (color_ & 0xFFFFFF); }

    Style getStyle() const { return style_; }
    void setStyle(Style style) { style_ = style; }
    /// A width of 0 is a hairline, one pixel wide.
    float getStrokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(float width) { strokeWidth_ = width; }
    void setStrokeCap(Cap) {}
    void setStrokeJoin(Join) {}

    SkXfermode::Mode getXfermodeMode() const { return mode_; }
    void setXfermodeMode(SkXfermode::Mode mode) { mode_ = mode; }

    SkShader* getShader() const { return shader_.get(); }
    void setShader(std::shared_ptr<SkShader> shader) { shader_ = std::move(shader); }
    SkColorMatrixFilter* getColorFilter() const { return filter_.get(); }
    void setColorFilter(std::shared_ptr<SkColorMatrixFilter> filter) { filter_ = std::move(filter); }

    /// Null stands for the default typeface.
    SkTypeface* getTypeface() const { return typeface_.get(); }
    void setTypeface(std::shared_ptr<SkTypeface> typeface) { typeface_ = std::move(typeface); }
    /// The em in pixels. Text of a size that is not positive has no extent.
    float getTextSize() const { return textSize_; }
    void setTextSize(float size) { textSize_ = size; }

    /// The default face's, whichever face supplies a character. Zero on a system without fonts.
    FontMetrics getFontMetrics() const;
    /// The sum of the advances. Text is always UTF-16; control characters have neither ink nor advance.
    float measureText(std::u16string_view text) const;

private:
    void setFlag(uint32_t flag, bool on) { flags_ = on ? flags_ | flag : flags_ & ~flag; }

    std::shared_ptr<SkShader> shader_;
    std::shared_ptr<SkColorMatrixFilter> filter_;
    std::shared_ptr<SkTypeface> typeface_;
    SkColor color_ = 0xFF000000;
    uint32_t flags_ = 0;
    float strokeWidth_ = 0;
    float textSize_ = 12;
    Style style_ = Style::kFill;
    SkXfermode::Mode mode_ = SkXfermode::Mode::kSrcOver;
};
