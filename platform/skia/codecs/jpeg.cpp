// libjpeg reports an error by a long jump, so the functions that it jumps out of hold nothing with a destructor.
#include "skia/codecs/codecs.h"

#include <jpeglib.h>
// The message codes depend on the version that jpeglib.h declares.
#include <jerror.h>

#include <csetjmp>

#include "skia/raster/pixels.h"

namespace {

/// Each scan of a progressive file passes over the whole image, however few bytes it has. Real files have about ten.
constexpr int kMaxScans = 64;

struct Errors : jpeg_error_mgr {
    Errors() {
        jpeg_std_error(this);
        error_exit = fail;
        emit_message = warn;
    }

    [[noreturn]] static void fail(j_common_ptr jpeg) { std::longjmp(static_cast<Errors*>(jpeg->err)->exit, 1); }

    /// libjpeg would go on with grey in place of what is missing.
    static void warn(j_common_ptr jpeg, int) {
        const int code = jpeg->err->msg_code;
        if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE ||
            code == JWRN_MUST_RESYNC) {
            fail(jpeg);
        }
    }

    std::jmp_buf exit;
};

/// Holds one compressor or decompressor.
template <class Record>
class Jpeg {
public:
    Jpeg() { record_.err = &errors_; }
    Jpeg(const Jpeg&) = delete;
    ~Jpeg() { jpeg_destroy(reinterpret_cast<j_common_ptr>(&record_)); }

    template <class Work>
    bool run(Work work) {
        if (setjmp(errors_.exit) != 0) return false;
        return work(&record_);
    }

private:
    Errors errors_;
    Record record_{};
};

void limitScans(j_common_ptr jpeg) {
    if (reinterpret_cast<j_decompress_ptr>(jpeg)->input_scan_number > kMaxScans) Errors::fail(jpeg);
}

/// Files store their inks inverted, so a channel is its ink times the black.
void convertInks(std::span<uint32_t> row) {
    for (uint32_t& pixel : row) pixel = premultiply(pixel) | kOpaque << 24;
}

}  // namespace

bool decodeJpeg(Bytes bytes, SkBitmap& image) {
    jpeg_progress_mgr progress{};
    progress.progress_monitor = limitScans;
    return Jpeg<jpeg_decompress_struct>().run([&](j_decompress_ptr jpeg) {
        jpeg_create_decompress(jpeg);
        jpeg->progress = &progress;
        jpeg_mem_src(jpeg, bytes.data(), bytes.size());
        jpeg_read_header(jpeg, TRUE);
        if (!allocateImage(image, jpeg->image_width, jpeg->image_height)) return false;

        const bool inks = jpeg->out_color_space == JCS_CMYK;
        if (!inks) jpeg->out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(jpeg);
        for (int y = 0; y < image.height(); ++y) {
            JSAMPROW row = image.row<JSAMPLE>(y);
            if (jpeg_read_scanlines(jpeg, &row, 1) != 1) return false;
            if (inks) convertInks({image.row<uint32_t>(y), jpeg->image_width});
        }
        return true;
    });
}

bool encodeJpeg(const SkBitmap& image, int quality, std::FILE* file) {
    return Jpeg<jpeg_compress_struct>().run([&](j_compress_ptr jpeg) {
        jpeg_create_compress(jpeg);
        jpeg_stdio_dest(jpeg, file);
        jpeg->image_width = image.width();
        jpeg->image_height = image.height();
        jpeg->input_components = 4;
        jpeg->in_color_space = JCS_EXT_RGBX;
        jpeg_set_defaults(jpeg);
        jpeg_set_quality(jpeg, quality, TRUE);
        jpeg_start_compress(jpeg, TRUE);
        for (int y = 0; y < image.height(); ++y) {
            JSAMPROW row = image.row<JSAMPLE>(y);
            jpeg_write_scanlines(jpeg, &row, 1);
        }
        jpeg_finish_compress(jpeg);
        return true;
    });
}
