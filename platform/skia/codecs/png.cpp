// libpng reports an error by a long jump, so the function that it jumps out of holds nothing with a destructor.
#include <png.h>

#include <algorithm>

#include "skia/codecs/codecs.h"

namespace {

// Keeps the libpng records and the unread input as members, so that they survive a long jump and
// the destructor frees the records on success and failure alike.
class PngReader {
public:
    explicit PngReader(Bytes bytes) : rest_(bytes) {}
    PngReader(const PngReader&) = delete;
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }

    bool read(SkBitmap& image) {
        // png_create_info_struct gives null for a null png_, so this one test covers both.
        if (!info_) return false;
        if (setjmp(png_jmpbuf(png_)) != 0) return false;
        return readPixels(image);
    }

private:
    static void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void ignore(png_structp, png_const_charp) {}

    // Must fill the whole buffer or not return, as libpng has no way to learn of a short read.
    static void supply(png_structp png, png_bytep buffer, size_t count) {
        Bytes& rest = *static_cast<Bytes*>(png_get_io_ptr(png));
        if (count > rest.size()) png_longjmp(png, 1);
        std::copy_n(rest.begin(), count, buffer);
        rest = rest.subspan(count);
    }

    bool readPixels(SkBitmap& image) {
        png_set_read_fn(png_, &rest_, supply);
        // Texts and profiles are of no use here, and may inflate to any size.
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        png_read_info(png_, info_);
        if (!allocateImage(image, png_get_image_width(png_, info_), png_get_image_height(png_, info_))) return false;

        // These steps bring palettes, greys, low depths and 16-bit samples to four 8-bit channels;
        // an image without alpha gets 0xFF.
        png_set_expand(png_);
        png_set_scale_16(png_);
        png_set_gray_to_rgb(png_);
        png_set_add_alpha(png_, 0xFF, PNG_FILLER_AFTER);
        const int passes = png_set_interlace_handling(png_);
        png_read_update_info(png_, info_);
        // png_read_row writes this many bytes, so a mismatch could run past the bitmap's row.
        if (png_get_rowbytes(png_, info_) != image.rowBytes()) return false;
        // An interlaced image is completed over several passes, which write into the same rows.
        for (int pass = 0; pass < passes; ++pass) {
            for (int y = 0; y < image.height(); ++y) png_read_row(png_, image.row<png_byte>(y), nullptr);
        }
        return true;
    }

    Bytes rest_;
    png_structp png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignore);
    // Needs png_ to be initialised, so it stays declared after it.
    png_infop info_ = png_create_info_struct(png_);
};

}  // namespace

bool decodePng(Bytes bytes, SkBitmap& image) { return PngReader(bytes).read(image); }

bool encodePng(const SkBitmap& image, std::FILE* file) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width();
    png.height = image.height();
    png.format = PNG_FORMAT_RGBA;
    // A stride of 0 stands for packed rows.
    return png_image_write_to_stdio(&png, file, 0, image.getPixels(), 0, nullptr) != 0;
}
