#include "skia/sk_typeface.h"

std::shared_ptr<SkTypeface> SkTypeface::CreateFromName(const char*, Style) {
    static SkTypeface typeface;
    // A pointer without an owner: there is nothing to count or to free.
    return {std::shared_ptr<void>(), &typeface};
}
