#pragma once

#include <cstdint>
#include <string>

#include "graphics/image.h"
#include "graphics/render.h"

/// Loads the newest adapter library. Throws when it is not beside the program.
void loadSkiaAdapter();

/// False when the file could not be written.
bool writePng(const ddImage* image, const std::string& path);

/// The pixels in which a channel of two images of one size differs by more than `tolerance`.
int countDifferentPixels(const ddImage* first, const ddImage* second, int tolerance = 0);

/// A transparent image with a render context bound to it.
class TestCanvas {
public:
    TestCanvas(int width, int height);

    ddImage* image() const { return image_.get(); }
    _ddRender* render() { return &render_; }

    /// 0xAARRGGBB, not premultiplied; 0 outside the image.
    uint32_t colorAt(int x, int y) const { return ddImage_getPixel(image(), x, y); }
    bool writePng(const std::string& path) const { return ::writePng(image(), path); }

private:
    ImagePtr image_;
    _ddRender render_;
};
