// libjpeg reports an error by a long jump back to `decode`. Everything that has a destructor therefore lives in the
// Decoding, which its caller owns, and no function between the two keeps such a local while it calls the library.
#include "player/reader/jpeg_image.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include "player/reader/image_allowance.h"

// Needs FILE and size_t declared first.
#include <jpeglib.h>

namespace {

constexpr uint8_t kStartOfImage[] = {0xFF, 0xD8};
constexpr uint8_t kEndOfImage[] = {0xFF, 0xD9};
// Each scan of a progressive image is a pass over all of it, and takes only a few bytes to ask for.
constexpr int kMostScans = 64;

struct Decoding {
    Decoding() = default;
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;
    ~Decoding() { jpeg_destroy_decompress(&info); }

    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    jpeg_progress_mgr progress{};
    std::jmp_buf onError{};
    ImagePtr image;
};

Decoding* decodingOf(j_common_ptr info) { return static_cast<Decoding*>(info->client_data); }

[[noreturn]] void my_error_exit(j_common_ptr info) { std::longjmp(decodingOf(info)->onError, 1); }

void dropMessage(j_common_ptr) {}

void limitScans(j_common_ptr info) {
    if (decodingOf(info)->info.input_scan_number > kMostScans) my_error_exit(info);
}

void offer(jpeg_source_mgr* source, std::span<const uint8_t> bytes) {
    source->next_input_byte = bytes.data();
    source->bytes_in_buffer = bytes.size();
}

void jpeg_reader_init_source(j_decompress_ptr) {}
void jpeg_reader_term_source(j_decompress_ptr) {}

// The library has all the data from the start, so it asks for more only at the end.
boolean jpeg_reader_fill_input_buffer(j_decompress_ptr info) {
    offer(info->src, kEndOfImage);
    return TRUE;
}

void jpeg_reader_skip_input_data(j_decompress_ptr info, long count) {
    const std::span bytes(info->src->next_input_byte, info->src->bytes_in_buffer);
    if (count > 0) offer(info->src, bytes.subspan(std::min(bytes.size(), static_cast<size_t>(count))));
}

bool startsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> marker) {
    return bytes.size() >= marker.size() && std::equal(marker.begin(), marker.end(), bytes.begin());
}

// Some tools write an end marker and a start marker ahead of the data, which may or may not repeat the latter.
std::span<const uint8_t> withoutFalseStart(std::span<const uint8_t> bytes) {
    if (!startsWith(bytes, kEndOfImage) || !startsWith(bytes.subspan(2), kStartOfImage)) return bytes;
    return bytes.subspan(startsWith(bytes.subspan(4), kStartOfImage) ? 4 : 2);
}

void jpeg_reader_src(Decoding* decoding, std::span<const uint8_t> bytes) {
    jpeg_source_mgr& source = decoding->source;
    source.init_source = jpeg_reader_init_source;
    source.fill_input_buffer = jpeg_reader_fill_input_buffer;
    source.skip_input_data = jpeg_reader_skip_input_data;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = jpeg_reader_term_source;
    offer(&source, withoutFalseStart(bytes));
    decoding->info.src = &source;
}

// Each row is decoded into the start of its own pixels, and spread out from the right.
void readRows(jpeg_decompress_struct* info, const ddImage* image) {
    for (int y = 0; y < ddImage_getHeight(image); ++y) {
        const std::span<uint32_t> row = ddImage_getRow(image, y);
        JSAMPROW samples = reinterpret_cast<JSAMPROW>(row.data());
        jpeg_read_scanlines(info, &samples, 1);
        for (size_t x = row.size(); x-- > 0;) {
            row[x] = 0xFF000000 | samples[3 * x + 2] << 16 | samples[3 * x + 1] << 8 | samples[3 * x];
        }
    }
}

bool decode(Decoding* decoding, std::span<const uint8_t> tables, std::span<const uint8_t> bytes,
            MovieAccount* account) {
    jpeg_decompress_struct* const info = &decoding->info;
    info->err = jpeg_std_error(&decoding->errors);
    info->err->error_exit = my_error_exit;
    info->err->output_message = dropMessage;
    info->client_data = decoding;
    if (setjmp(decoding->onError) != 0) return false;

    jpeg_create_decompress(info);
    decoding->progress.progress_monitor = limitScans;
    info->progress = &decoding->progress;
    if (!tables.empty()) {
        jpeg_reader_src(decoding, tables);
        jpeg_read_header(info, FALSE);
        jpeg_abort_decompress(info);
    }
    // The data itself may open with a stream of nothing but tables.
    jpeg_reader_src(decoding, bytes);
    if (jpeg_read_header(info, FALSE) != JPEG_HEADER_OK) jpeg_read_header(info, TRUE);

    decoding->image = newMovieImage(account, info->image_width, info->image_height, bytes.size());
    if (!decoding->image) return false;
    info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);
    readRows(info, decoding->image.get());
    jpeg_finish_decompress(info);
    return true;
}

}  // namespace

ImagePtr readJpegImage(_ddReader* reader, int length, std::span<const uint8_t> tables) {
    const auto bytes = readBlock_noAlloc(reader, length);
    // The tables are parsed anew for every image.
    if (!reader->account.charge(tables.size())) return nullptr;
    Decoding decoding;
    return decode(&decoding, tables, bytes, &reader->account) ? std::move(decoding.image) : nullptr;
}
