/*
 * Decodes MP3 data with libmad, a frame at a time, into the left and right buffers of a mixer
 * pass, and packs such buffers into bytes for output. A decoded frame either overwrites the
 * buffers or is blended into them, with one shared loop doing the copying. The caller advances
 * through its data by the byte count that decoding returns. Reading a header uses a stream of its
 * own and needs no decoder.
 */
#include "player/sound/mp3_decoder.h"

#include <mad.h>

#include <algorithm>

static_assert(kMP3GuardBytes == MAD_BUFFER_GUARD);

// An MP3 frame may draw on data and filter state from those before it, so a decoder has to be kept
// for one sound and fed its frames in order.
struct ddMP3Decoder {
    mad_stream stream;
    mad_frame frame;
    mad_synth synth;
};

namespace {

constexpr uint8_t kFirstSyncByte = 0xFF;

std::span<const uint8_t> windowOf(std::span<const uint8_t> data) {
    return data.first(std::min(data.size(), kMP3WindowBytes));
}

int32_t weighted(mad_fixed_t sample, float gain) {
    const int32_t value = ddMP3Decoder_scaleSample(sample);
    // Most sounds have no envelope, and the smallest phones have no floating-point unit.
    return gain == 1 ? value : static_cast<int32_t>(static_cast<float>(value) * gain);
}

// Writes from `position` and returns the position after the last sample. A step of 2 takes every
// second sample, so 1152 become 576 if the pass has room; what doesn't fit is left out. One
// channel is copied to the right side only when the layout is stereo.
template <class Store>
int storeSamples(_ddSampleBuffer* buffers, const mad_pcm& pcm, const SampleLayout& layout, int position, Store store) {
    const bool twoChannels = pcm.channels > 1;
    const mad_fixed_t* right = pcm.samples[twoChannels ? 1 : 0];
    for (int k = 0; k < pcm.length && position < kPassSamples; k += layout.step, ++position) {
        store(buffers->left[position], weighted(pcm.samples[0][k], layout.leftGain));
        if (twoChannels || layout.stereo) store(buffers->right[position], weighted(right[k], layout.rightGain));
    }
    return position;
}

}  // namespace

MP3DecoderPtr dd_newMP3Decoder() {
    MP3DecoderPtr decoder(new ddMP3Decoder());
    mad_stream_init(&decoder->stream);
    mad_frame_init(&decoder->frame);
    mad_synth_init(&decoder->synth);
    return decoder;
}

void dd_destroyMP3Decoder(ddMP3Decoder* decoder) {
    mad_stream_finish(&decoder->stream);
    mad_frame_finish(&decoder->frame);
    delete decoder;
}

size_t ddMP3Decoder_decodeFrame0(ddMP3Decoder* decoder, _ddSampleBuffer* buffers, const SampleLayout& layout,
                                 std::span<const uint8_t> data, bool mix, int* produced) {
    const std::span<const uint8_t> window = windowOf(data);
    // libmad needs guard bytes behind a frame, so a window no longer than the guard can't hold a
    // decodable one. A return of 0 means that nothing was consumed.
    if (window.size() <= kMP3GuardBytes) return 0;
    mad_stream& stream = decoder->stream;
    mad_stream_buffer(&stream, window.data(), window.size());
    const bool decoded = mad_frame_decode(&decoder->frame, &stream) == 0;
    const auto consumed = static_cast<size_t>(stream.next_frame - window.data());
    if (decoded) {
        mad_synth_frame(&decoder->synth, &decoder->frame);
        const auto store = mix ? ddMP3Decoder_mixSamples : ddMP3Decoder_getSamples;
        *produced = store(buffers, decoder->synth.pcm, layout, *produced);
        return consumed;
    }
    // A short window may only lack the rest of its frame, so it is kept for a call with more data.
    // A full window can't grow, so there the search moves on.
    if (stream.error == MAD_ERROR_BUFLEN && window.size() < kMP3WindowBytes) return 0;

    // On to where the next frame may start.
    const auto rest = window.subspan(std::clamp<size_t>(consumed, 1, window.size()));
    // The search starts at least one byte on, so a bad frame can't hold the caller in place. If
    // nothing was consumed and the next 0xFF is at byte 37, the result is 37; with none, it is the
    // whole window.
    return static_cast<size_t>(std::find(rest.data(), rest.data() + rest.size(), kFirstSyncByte) - window.data());
}

int ddMP3Decoder_getSamples(_ddSampleBuffer* buffers, const mad_pcm& pcm, const SampleLayout& layout, int position) {
    return storeSamples(buffers, pcm, layout, position, [](int32_t& slot, int32_t value) { slot = value; });
}

// Both sides are halved before adding, so the sum of two 16-bit samples stays in range: 20000 over
// 10000 gives 15000. What was already in the slot gets quieter with each sound mixed in.
int ddMP3Decoder_mixSamples(_ddSampleBuffer* buffers, const mad_pcm& pcm, const SampleLayout& layout, int position) {
    return storeSamples(buffers, pcm, layout, position,
                        [](int32_t& slot, int32_t value) { slot = value / 2 + slot / 2; });
}

size_t ddMP3Decoder_getFramePcmData(const _ddSampleBuffer* buffers, bool stereo, size_t count, std::span<uint8_t> out,
                                    size_t offset) {
    // Keeps the subtraction below from wrapping round.
    if (offset > out.size()) return 0;
    const size_t sampleBytes = stereo ? 4 : 2;
    count = std::min({count, size_t{kPassSamples}, (out.size() - offset) / sampleBytes});
    uint8_t* next = out.data() + offset;
    // Low byte first, and only the lower 16 bits: 0x1234 goes out as 0x34, 0x12. Stereo puts left
    // before right; mono takes the left buffer alone.
    const auto put = [&next](int32_t sample) {
        *next++ = static_cast<uint8_t>(sample);
        *next++ = static_cast<uint8_t>(sample >> 8);
    };
    for (size_t i = 0; i < count; ++i) {
        put(buffers->left[i]);
        if (stereo) put(buffers->right[i]);
    }
    return count * sampleBytes;
}

std::optional<MP3Header> ddMP3Decoder_readHeader(std::span<const uint8_t> data) {
    const std::span<const uint8_t> window = windowOf(data);
    if (window.size() <= kMP3GuardBytes) return std::nullopt;
    mad_stream stream;
    mad_header header;
    mad_stream_init(&stream);
    mad_header_init(&header);
    mad_stream_buffer(&stream, window.data(), window.size());
    // A file that is one frame long lacks the guard, and its header is good all the same.
    const bool read = mad_header_decode(&header, &stream) == 0 || stream.error == MAD_ERROR_BUFLEN;
    mad_stream_finish(&stream);
    if (!read) return std::nullopt;
    // Every mode but single channel counts as stereo, dual channel included.
    return MP3Header{header.samplerate, header.mode != MAD_MODE_SINGLE_CHANNEL};
}
