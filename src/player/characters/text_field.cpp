/*
 * Makes edit text definitions and recolours them when the theme changes.
 */
#include "player/characters/text_field.h"

#include "graphics/theme_colors.h"

namespace {

void dd_destroyTextField(ddTextField* field) { delete field; }

}  // namespace

std::shared_ptr<ddTextField> dd_newTextField() { return {new ddTextField, dd_destroyTextField}; }

void ddTextField_ThemeChange(ddTextField* field, const ThemeColors& theme) {
    // Looks up fileColor, not color, so that a second theme starts from the movie's colour and not
    // from the first theme's result. Without an entry, color stays as it is.
    field->color = theme.lookUp(field->fileColor).value_or(field->color);
}
