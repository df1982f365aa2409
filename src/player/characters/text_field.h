// The definition of an edit text: what its instances start from.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/flags.h"
#include "graphics/rect.h"
#include "player/characters/character.h"

struct ddFont;
class ThemeColors;

/// The bits that the engine looks at. The others are kept as the movie gives them.
enum class TextFieldFlag : uint16_t { HasMaxLength = 0x0002, WordWrap = 0x0040 };

// The numbers are those of the alignment field of an SWF edit text, so they must not be reordered.
enum class TextAlignment : uint8_t { Left = 0, Right = 1, Center = 2, Justify = 3 };

struct ddTextField final : ddCharacter {
    static constexpr CharacterType kType = CharacterType::TextField;
    ddTextField() : ddCharacter(kType) {}

    _ddRect bounds;
    uint32_t color = 0;
    /// The colour as the movie gave it, which themes look up.
    uint32_t fileColor = 0;
    /// Null for none.
    ddFont* font = nullptr;
    /// 0 for none.
    int maxLength = 0;
    // No value means that no text was set, which is not the same as a text that was set and is
    // empty.
    std::optional<std::string> initialText;
    /// Empty for none.
    std::string variableName;
    // Starts with no bits set, so by default there is no word wrap.
    Flags<TextFieldFlag> flags;
    TextAlignment alignment = TextAlignment::Left;
    // In twips.
    int height = 0;
    int leftMargin = 0;
    int rightMargin = 0;
    int leading = 0;
    int indent = 0;
};

std::shared_ptr<ddTextField> dd_newTextField();
void ddTextField_ThemeChange(ddTextField* field, const ThemeColors& theme);

inline bool ddTextField_getWordWrap(const ddTextField* field) { return field->flags.has(TextFieldFlag::WordWrap); }
inline void ddTextField_setBounds(ddTextField* field, const _ddRect& bounds) { field->bounds = bounds; }
// Writes both colours. If only color were set, the next theme change would look up the old
// fileColor and could undo the call.
inline void ddTextField_setColor(ddTextField* field, uint32_t color) { field->color = field->fileColor = color; }
// Only the pointer is kept. The field neither owns nor frees the font, which has to outlive its
// use here.
inline void ddTextField_setFont(ddTextField* field, ddFont* font) { field->font = font; }
inline void ddTextField_setLength(ddTextField* field, int maxLength) { field->maxLength = maxLength; }
// Copies the characters, so the view need only last for the call. An empty view still leaves
// initialText with a value.
inline void ddTextField_setText(ddTextField* field, std::string_view text) { field->initialText = text; }
// Also a copy. Passing an empty name takes the variable away again.
inline void ddTextField_setVariableName(ddTextField* field, std::string_view name) { field->variableName = name; }
// Replaces the whole set and merges nothing: giving 0x0040 alone turns word wrap on and drops an
// earlier HasMaxLength.
inline void ddTextField_setFlags(ddTextField* field, Flags<TextFieldFlag> flags) { field->flags = flags; }
inline void ddTextField_justify(ddTextField* field, TextAlignment alignment) { field->alignment = alignment; }
inline void ddTextField_setHeight(ddTextField* field, int height) { field->height = height; }
inline void ddTextField_setLeftMargin(ddTextField* field, int margin) { field->leftMargin = margin; }
inline void ddTextField_setRightMargin(ddTextField* field, int margin) { field->rightMargin = margin; }
inline void ddTextField_setLineSpacing(ddTextField* field, int leading) { field->leading = leading; }
inline void ddTextField_setIndentation(ddTextField* field, int indent) { field->indent = indent; }
