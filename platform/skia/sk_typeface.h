// The one typeface: the system's default face, with its other faces standing in for the characters that it lacks.
// No font is opened until text is first measured or drawn.
#pragma once

#include <memory>

#include "skia/sk_types.h"

class SK_API SkTypeface {
public:
    enum class Style : uint8_t { kNormal };

    /// The default typeface, whatever the name, which may be null. Allocates nothing.
    static std::shared_ptr<SkTypeface> CreateFromName(const char* familyName, Style style);
};
