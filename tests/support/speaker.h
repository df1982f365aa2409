// The sound output of a FakeHost, which keeps what it is given to play, and the tones that tests play through it.
//
//     Speaker speaker(host);
//     movie.startSound(movie.sound(kTone440.bytes()));
//     ...
//     const Recording heard = speaker.awaitEnd();
//     EXPECT_NEAR(heard.level(440, 3), 0.5, 0.05);
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "support/fake_host.h"
#include "support/movie_builder.h"

/// Sine tones at half of full scale, which tests/fixtures/make_sounds.sh makes.
struct Tone {
    std::string_view file;
    SoundEncoding encoding;
    int frames;

    std::vector<uint8_t> bytes() const;
    /// A stream head, then one frame of the timeline for each MP3 frame, with `script` in every one.
    void streamInto(swf::Timeline& timeline, const std::vector<uint8_t>& script = {}) const;
};

inline constexpr Tone kTone440 = {"tone_440_mono_44k.mp3", {SoundFormat::Mp3, 3, 16, false}, 21};
inline constexpr Tone kTone1000At22k = {"tone_1000_mono_22k.mp3", {SoundFormat::Mp3, 2, 16, false}, 22};
/// 600 Hz on the left and 900 Hz on the right, in frames of more than 416 bytes.
inline constexpr Tone kStereoTone = {"tone_600_900_stereo_44k.mp3", {SoundFormat::Mp3, 3, 16, true}, 11};
inline constexpr Tone kToneAt32k = {"tone_440_mono_32k.mp3", {SoundFormat::Mp3, 3, 16, false}, 7};

struct Recording {
    int rate = 44100;
    /// A mono recording has only the left one.
    std::vector<int16_t> left;
    std::vector<int16_t> right;

    /// The amplitude of one frequency in a channel, where 1 is full scale, over the pass with that number.
    double level(double hertz, size_t pass, bool onTheRight = false) const;
};

class Speaker {
public:
    /// Lends the library a cache of that size.
    explicit Speaker(FakeHost& host, int cacheSize = 16384);
    /// Lets every waiting playSound return.
    ~Speaker();

    const JavaValue& cache() const;
    /// Since the last time that it was asked.
    Recording take();
    /// Waits until the library has said `count` times that its sounds have ended, then answers take().
    Recording awaitEnd(int count = 1);

    /// From now on playSound returns only this many more times, and then waits for more.
    void allow(int calls);
    void allowAll() { allow(INT32_MAX); }

private:
    struct State;
    std::shared_ptr<State> state_;
};
