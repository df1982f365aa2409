// MP3 data, mixed with itself as an event sound and as a stream. The first bytes choose what its tags claim.
#include <algorithm>

#include "player/sound/sound_mixer.h"
#include "support/scratch_folder.h"
#include "targets/targets.h"

namespace {

// The first 12 bytes of an input, in this order. Each field is one byte, so there is no padding
// and any bytes give valid values. Reordering the fields changes what existing inputs mean, and
// the seed builders fill the first three by position.
struct Claims {
    uint8_t eventFormat = 3;
    uint8_t streamFormat = 3;
    uint8_t loops = 2;
    uint8_t inPoint = 0;
    uint8_t outPoint = 0;
    uint8_t blockSize = 100;
    struct {
        uint8_t position, left, right;
    } envelope[2] = {{0, 128, 0}, {9, 0, 255}};
};

constexpr int kPasses = 24;

// A format byte holds a rate index in its low two bits and stereo in the bit worth 4: 3 is index 3
// in mono, 7 is index 3 in stereo. In the event's byte, 8 also leaves the envelope out.
int rateOf(uint8_t format) { return format & 3; }
bool isStereo(uint8_t format) { return format & 4; }

/// From a byte to any magnitude.
uint32_t spread(uint8_t byte) { return (byte & 0xFu) << (byte >> 4) * 2; }

std::shared_ptr<ddSoundInstance> eventOf(const Claims& claims, Input data) {
    auto instance = dd_newSoundInstance(1);
    instance->sound = dd_newSound(SoundFormat::Mp3, rateOf(claims.eventFormat), 16, isStereo(claims.eventFormat), 0,
                                  {data.begin(), data.end()}, 0);
    // spread shifts the low four bits left by twice the high four: 0x02 stays 2, 0x12 gives 8,
    // 0xF1 gives 1 << 30. The shift never exceeds 30, so it is defined for every byte, though high
    // bits can drop off.
    instance->loopCount = spread(claims.loops);
    instance->inPoint = spread(claims.inPoint);
    instance->outPoint = spread(claims.outPoint);
    if (claims.eventFormat & 8) return instance;
    for (const auto& [position, left, right] : claims.envelope) {
        ddSoundInstance_addEnvelopePoint(instance.get(), spread(position), left / 255.f, right / 255.f);
    }
    return instance;
}

std::shared_ptr<ddSoundStreamBlock> streamOf(const Claims& claims, Input data) {
    std::shared_ptr<ddSoundStreamBlock> first;
    auto* link = &first;
    // link points at the empty pointer that the next block fills: the head first, then the next of
    // the block just made.
    for (int blocks = 0; blocks < kPasses; ++blocks, link = &(*link)->next) {
        // Once the data runs out, the remaining blocks are made empty. At the default 100, 1500
        // bytes give three pieces of 400, one of 300 and twenty empty ones.
        const Input piece = data.first(std::min<size_t>(data.size(), claims.blockSize * 4));
        data = data.subspan(piece.size());
        *link = dd_newSoundStreamBlock(SoundFormat::Mp3, rateOf(claims.streamFormat), 16, isStereo(claims.streamFormat),
                                       kPassSamples, {piece.begin(), piece.end()}, 0);
        (*link)->first = blocks == 0;
    }
    return first;
}

void run(Input input) {
    Claims claims;
    if (input.size() < sizeof claims) return;
    std::copy_n(input.begin(), sizeof claims, reinterpret_cast<uint8_t*>(&claims));
    const Input data = input.subspan(sizeof claims);
    ddMP3Decoder_readHeader(data);

    const SoundMixerPtr mixer = dd_newSoundMixer();
    ddSoundMixer_playSoundStreamBlock(mixer.get(), nullptr, streamOf(claims, data));
    Bytes pcm(claims.blockSize * 20);
    for (int pass = 0; pass < kPasses; ++pass) {
        // The stream is mixed alone in the first pass. The event sound starts in the second, and a
        // new instance of it in the fourth.
        if (pass == 1 || pass == 3) ddSoundMixer_playSoundInstance(mixer.get(), nullptr, eventOf(claims, data));
        _ddSampleBuffer buffers;
        ddSoundMixer_renderIntoBuffer(mixer.get(), &buffers);
        ddMP3Decoder_getFramePcmData(&buffers, mixer->stereo, kPassSamples, pcm, 0);
    }
}

Bytes inputOf(const Claims& claims, Input data) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&claims);
    Bytes input(bytes, bytes + sizeof claims);
    input.insert(input.end(), data.begin(), data.end());
    return input;
}

std::vector<Bytes> tones() {
    constexpr size_t kSeedBytes = 1500;
    constexpr std::pair<const char*, uint8_t> kTones[] = {
        {"tone_440_mono_44k.mp3", 3},
        {"tone_440_mono_32k.mp3", 2},
        {"tone_1000_mono_22k.mp3", 2},
        {"tone_600_900_stereo_44k.mp3", 7},
    };
    std::vector<Bytes> inputs;
    for (const auto& [name, format] : kTones) {
        const Bytes tone = fileBytes(fixturePath(name));
        inputs.push_back(inputOf({format, format}, Input(tone).first(std::min(tone.size(), kSeedBytes))));
    }
    return inputs;
}

/// Clicks: the first bytes of a tone, about a usual frame's worth, played once and in loops. A click that leaves its
/// loops no frame before their cut is heard whole on each.
std::vector<Bytes> soundsShorterThanAFrame() {
    constexpr std::pair<const char*, uint8_t> kTones[] = {
        {"tone_440_mono_44k.mp3", 3},
        {"tone_600_900_stereo_44k.mp3", 7},
    };
    std::vector<Bytes> inputs;
    for (const auto& [name, format] : kTones) {
        const Bytes tone = fileBytes(fixturePath(name));
        // At the default block size the stream's first block takes 400 bytes, so lengths from 415
        // up leave 15 to 18 bytes for the second.
        for (const size_t length : {1, 100, 157, 209, 300, 415, 416, 417, 418}) {
            for (const uint8_t loops : {1, 2, 3}) {
                inputs.push_back(inputOf({format, format, loops}, Input(tone).first(std::min(tone.size(), length))));
            }
        }
    }
    return inputs;
}

std::vector<Bytes> seeds() {
    std::vector<Bytes> inputs;
    for (std::vector<Bytes> (*builder)() : {tones, soundsShorterThanAFrame}) {
        for (Bytes& input : builder()) inputs.push_back(std::move(input));
    }
    return inputs;
}

}  // namespace

// The extern declaration in targets.h gives this constant external linkage, which findTarget needs
// to reach it from other files.
const FuzzTarget kSoundTarget{"sound", run, seeds};
