// A placed edit text: UTF-8 text that scripts replace, laid out in cells of the device font, either wrapped or on lines
// that only CR and LF break. Lengths are in 1/1024 pixel unless they say otherwise.
#pragma once

#include <list>

#include "action/value.h"
#include "player/display/drawable.h"
#include "player/text/glyph_share.h"
#include "player/text/text_layout.h"

struct _ddDrawClip;
struct ddTextField;

struct ddDrawTextField final : _ddDrawable {
    static constexpr DrawableType kType = DrawableType::TextField;
    ddDrawTextField() : _ddDrawable(kType) {}
    ~ddDrawTextField() override;

    void getUpdateList(ddUpdateList* list, const _ddMatrix& parentMatrix) override;
    void drawInImage(const DrawTarget& target, const _ddMatrix& parentMatrix, const _ddCXform& parentCXform) override;
    _ddRect getRect() override;

    /// Owns the tree that the field is in.
    _ddPlayer* player = nullptr;
    Weak<_ddDrawClip> parent;

    ScriptText text;
    uint32_t textColor = 0;
    /// 0 leaves the definition's size.
    int width = 0;
    int height = 0;
    bool singleLine = false;

    /// The variable that it shows: its value, the reference to it and this field's place among those that show it.
    _ddActionValue value;
    Ref<TextFieldLink> binding;
    std::list<ddDrawTextField*>::iterator placeInBinding;

    // The last layout.
    bool dirty = true;
    GlyphShare share;
    TextLayout layout;
    /// The definition's font height under the matrix, in twips and in pixels.
    int fontHeight = 0;
    float textSize = 0;

    /// The first line shown, from 1.
    int scroll = 1;
    int maxScroll = 0;
    /// These three are in pixels.
    int hScroll = 1;
    int maxhScroll = 0;
    int textHeight = 0;
    /// How far the text is moved sideways; 0 or negative.
    int offset = 0;
    /// The offset has changed, which calls for an update pass but not for a layout.
    bool scrolled = false;

    // The last update pass.
    _ddMatrix lastMatrix = ddEmptyMatrix;
    _ddRect textRect = ddInvalidRect;
};

DrawableHolder<ddDrawTextField> dd_newDrawTextField(_ddPlayer* player, ddTextField* definition);
inline void dd_destroyDrawTextField(ddDrawTextField* field) { dd_destroyDrawable(field); }

/// A new field that starts with the player's root matrix.
DrawablePtr ddTextField_instantiate(_ddPlayer* player, ddTextField* definition);

ddTextField* ddDrawTextField_getTextField(const ddDrawTextField* field);
void ddDrawTextField_setParentClip(ddDrawTextField* field, _ddDrawClip* clip);

inline const ScriptText& ddDrawTextField_getText(const ddDrawTextField* field) { return field->text; }
/// A new text scrolls back to its start and sets the limits for scrolling.
void ddDrawTextField_setText(ddDrawTextField* field, const ScriptText& text);

inline uint32_t ddDrawTextField_getTextColor(const ddDrawTextField* field) { return field->textColor; }
void ddDrawTextField_setTextColor(ddDrawTextField* field, uint32_t color);

/// The getters answer whole pixels, and 0 for a size that no script has set.
inline int ddDrawTextField_getWidth(const ddDrawTextField* field) { return wholePixel(field->width); }
inline int ddDrawTextField_getHeight(const ddDrawTextField* field) { return wholePixel(field->height); }
void ddDrawTextField_setWidth(ddDrawTextField* field, int width);
void ddDrawTextField_setHeight(ddDrawTextField* field, int height);

inline int ddDrawTextField_getScroll(const ddDrawTextField* field) { return field->scroll; }
inline int ddDrawTextField_getMaxScroll(const ddDrawTextField* field) { return field->maxScroll; }
inline int ddDrawTextField_gethScroll(const ddDrawTextField* field) { return field->hScroll; }
inline int ddDrawTextField_getMaxhScroll(const ddDrawTextField* field) { return field->maxhScroll; }
void ddDrawTextField_setScroll(ddDrawTextField* field, int line);
void ddDrawTextField_sethScroll(ddDrawTextField* field, int pixels);
void ddDrawTextField_setEnableScoll(ddDrawTextField* field, bool singleLine);

/// One step of the marquee, or back to its start. True when the text had run out and starts over by itself.
bool ddDrawTextField_autoScroll(ddDrawTextField* field, bool restart);

// Measures in pixels or lines. Those that take a changeable field lay it out first when it has to be.

inline int ddDrawTextField_getTextHeight(const ddDrawTextField* field) { return field->textHeight; }
inline int ddDrawTextField_getTextWidth(const ddDrawTextField* field) { return wholePixel(field->layout.penX); }
double ddDrawTextField_getItemHeight(const ddDrawTextField* field);
int ddDrawTextField_getItemWidth(ddDrawTextField* field);
int ddDrawTextField_getLineNum(ddDrawTextField* field);
int ddDrawTextField_getDisplayLines(const ddDrawTextField* field);
int ddDrawTextField_getDisplayHLines(const ddDrawTextField* field);

/// True when the field does not wrap, so that only CR and LF break its lines.
bool ddDrawTextField_getWordWrap(const ddDrawTextField* field);
