// Decodes the JPEG data of a movie. Every decoding has its own state, so movies can be read on several threads at once.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/image.h"
#include "player/reader/reader.h"

/// An opaque image of the next `length` bytes, all of which are consumed; null when they hold none that can be decoded
/// or afforded. `tables` is a stream with the tables that the image leaves out.
ImagePtr readJpegImage(_ddReader* reader, int length, std::span<const uint8_t> tables = {});
