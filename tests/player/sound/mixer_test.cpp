// Sounds from timelines and from scripts, as the host hears them.
#include <gmock/gmock.h>
#include <mad.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "player/display/draw_clip.h"
#include "player/sound/audio_stream_player.h"
#include "player/sound/sound_mixer.h"
#include "support/scratch_folder.h"
#include "support/speaker.h"
#include "support/stage.h"

using namespace script;
using namespace swf;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// The encoder takes a little off the tones' half of full scale.
constexpr double kFull = 0.48;
constexpr double kTolerance = 0.03;
/// The frames of kTone440 that start before its last 416 bytes: all that a loop of an event sound plays but the last.
constexpr size_t kHeardFrames = 19;

class Mixer : public testing::Test {
protected:
    Id define(const Tone& tone) { return movie.sound(tone.bytes(), tone.encoding); }

    /// Plays the first frame. The movie has many more, so that it neither stops nor starts over.
    void begin() {
        movie.showFrame(100);
        stage.emplace(movie);
        stage->frame();
    }

    Recording hear() {
        ddPlayer_playingSounds(stage->player());
        return speaker.awaitEnd(++ends);
    }

    /// On this thread, without the device. Answers how many sounds the last pass had.
    int render(int passes = 1) {
        int count = 0;
        while (passes-- > 0) count = ddSoundMixer_renderIntoBuffer(mixer(), &(buffers = {}));
        return count;
    }

    _ddSoundMixer* mixer() { return stage->player()->soundMixer.get(); }
    int compare() { return ddPlayer_SoundAnimationCompare(stage->player()); }

    FakeHost host;
    Speaker speaker{host};
    MovieBuilder movie;
    std::optional<Stage> stage;
    _ddSampleBuffer buffers;
    int ends = 0;
};

/// libmad on its own, with one stream, frame and synthesis throughout, so that what it decoded last carries into what
/// it decodes next, as it does for a sound that loops. Samples are 16-bit.
class Decoding {
public:
    Decoding() {
        mad_stream_init(&stream_);
        mad_frame_init(&frame_);
        mad_synth_init(&synth_);
    }
    ~Decoding() {
        mad_synth_finish(&synth_);
        mad_frame_finish(&frame_);
        mad_stream_finish(&stream_);
    }
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;

    /// From the start of `data`, in one buffer.
    void start(const Bytes& data) {
        guarded_ = data;
        guarded_.resize(data.size() + MAD_BUFFER_GUARD);
        mad_stream_buffer(&stream_, guarded_.data(), guarded_.size());
    }

    /// Decodes on from where it stands while the next frame starts before `end`. Answers the frames heard.
    size_t decodeUntil(size_t end) {
        const auto scaled = [](mad_fixed_t sample) {
            return static_cast<int16_t>(std::clamp((sample + (1 << 12)) >> 13, -32768, 32767));
        };
        size_t heard = 0;
        // A frame starts at its first sync byte.
        while (static_cast<size_t>(std::find(stream_.next_frame, stream_.bufend, 0xFF) - guarded_.data()) < end) {
            if (mad_frame_decode(&frame_, &stream_) != 0) {
                if (MAD_RECOVERABLE(stream_.error)) continue;
                break;
            }
            mad_synth_frame(&synth_, &frame_);
            decoded.rate = static_cast<int>(synth_.pcm.samplerate);
            for (int i = 0; i < synth_.pcm.length; ++i) {
                decoded.left.push_back(scaled(synth_.pcm.samples[0][i]));
                if (synth_.pcm.channels == 2) decoded.right.push_back(scaled(synth_.pcm.samples[1][i]));
            }
            ++heard;
        }
        return heard;
    }

    Recording decoded;

private:
    mad_stream stream_;
    mad_frame frame_;
    mad_synth synth_;
    Bytes guarded_;
};

/// What the decoder makes of the bytes alone, decoded from their start to their end in one go.
Recording decodedAlone(const Bytes& data) {
    Decoding decoding;
    decoding.start(data);
    decoding.decodeUntil(SIZE_MAX);
    return decoding.decoded;
}

/// An event sound of these MP3 bytes played `loops` times, as the mixer is to play it. Every loop but the last
/// decodes only the frames that start before the last 416 bytes of the sound's data, which begins with the two bytes
/// of its seek count; a loop that the cut leaves no frame goes on to the end, as the last one does. A loop that hears
/// nothing ends the sound.
Recording decodedInLoops(const Bytes& data, uint32_t loops) {
    constexpr size_t kCutBytes = 416;
    Bytes held = {0, 0};
    held.insert(held.end(), data.begin(), data.end());
    const size_t cut = held.size() > kCutBytes ? held.size() - kCutBytes : 0;
    Decoding decoding;
    for (uint32_t loop = 1; loop <= loops; ++loop) {
        decoding.start(held);
        size_t heard = decoding.decodeUntil(loop == loops ? SIZE_MAX : cut);
        if (heard == 0 && loop != loops) heard = decoding.decodeUntil(SIZE_MAX);
        if (heard == 0) break;
    }
    return decoding.decoded;
}

class SoundObject : public Mixer {
protected:
    SoundObject() {
        host.answer("getRootPath", folder.root() + '/');
        folder.write("a.mp3", kTone440.bytes());
        begin();
        stage->run(set("s", construct("Sound")));
    }

    void load(const char* name, bool streaming = true) { stage->run(s.call("loadSound", {name, streaming})); }
    size_t playing() { return mixer()->playingSounds.size(); }

    ScratchFolder folder;
    const Expr s = var("s");
};

}  // namespace

TEST_F(Mixer, PlaysAnEventSoundToItsEndAndThenFallsSilent) {
    movie.startSound(define(kTone440));
    begin();
    const Recording heard = hear();
    // The pass that finds the data used up is an empty one.
    ASSERT_EQ(heard.left.size(), (kTone440.frames + 1) * kPassSamples);
    EXPECT_THAT(heard.right, IsEmpty());
    for (size_t pass = 2; pass < kHeardFrames; ++pass) EXPECT_NEAR(heard.level(440, pass), kFull, kTolerance) << pass;
    EXPECT_LT(heard.level(560, 5), 0.01);
    EXPECT_THAT(host.log("openSoundPlayer"), ElementsAre("openSoundPlayer(2, 16, 44100, false)"));

    ddPlayer_playingSounds(stage->player());
    EXPECT_THAT(mixer()->playingSounds, IsEmpty());
    EXPECT_FALSE(mixer()->running);
    EXPECT_EQ(stage->root()->soundState.word(), 0u);
}

/// A sound that plays once is heard whole. So is every loop of one too short to leave a frame before the cut of all
/// loops but the last, and a longer one keeps the timing of its loops.
TEST_F(Mixer, AnEventSoundGivesEverySampleOfItsBytesThatItsLoopsReach) {
    for (const Tone* tone : {&kTone440, &kTone1000At22k, &kStereoTone, &kToneAt32k}) {
        const Bytes whole = tone->bytes();
        // A frame at 22 kHz has half the samples of one at 44 kHz.
        const size_t frameSamples = tone->encoding.rate == 3 ? 1152 : 576;
        ASSERT_EQ(decodedAlone(whole).left.size(), tone->frames * frameSamples) << tone->file;
        // Shorter than a frame; clicks of a frame or two, on either side of the cut; a few frames; the whole tone.
        for (const size_t length : {size_t{100}, size_t{209}, size_t{300}, size_t{415}, size_t{416}, size_t{417},
                                    size_t{418}, size_t{1000}, whole.size()}) {
            const Bytes data(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
            const Recording alone = decodedAlone(data);
            for (const uint32_t loops : {1, 2, 3}) {
                const std::string what = std::string(tone->file) + ", " + std::to_string(length) + " bytes, " +
                                         std::to_string(loops) + " loops";
                movie = MovieBuilder();
                movie.startSound(movie.sound(data, tone->encoding), {.loops = loops});
                begin();
                const Recording heard = hear();
                const Recording expected = decodedInLoops(data, loops);
                // The sound's data holds two bytes before the frames, so no frame starts before the cut of these.
                if (length <= 416 || loops == 1) {
                    ASSERT_EQ(expected.left.size(), loops * alone.left.size()) << what;
                }
                for (const auto& [channel, decoded] :
                     {std::pair{&heard.left, &expected.left}, {&heard.right, &expected.right}}) {
                    // Then silence: the rest of the last pass, and the pass that finds the data used up.
                    const size_t samples = decoded->size();
                    EXPECT_TRUE(channel->size() >= samples && channel->size() < samples + 2 * kPassSamples &&
                                std::equal(decoded->begin(), decoded->end(), channel->begin()) &&
                                std::all_of(channel->begin() + samples, channel->end(), [](int v) { return v == 0; }))
                        << what << ": " << channel->size() << " samples heard for " << samples;
                }
            }
        }
    }
}

TEST_F(Mixer, LoopsAndFollowsTheEnvelopeAcrossLoops) {
    movie.startSound(define(kTone440), {.loops = 3, .envelope = {{0, 32768, 0}, {50 * 1152, 0, 32768}}});
    movie.startSound(movie.sound({}, kStereoTone.encoding), {.loops = 0});
    begin();
    const Recording heard = hear();
    // Only the last loop is heard to its end.
    ASSERT_EQ(heard.right.size(), (2 * kHeardFrames + kTone440.frames + 1) * kPassSamples);
    for (const size_t pass : {5, 25, 45, 55}) {
        const double right = std::min(static_cast<double>(pass) / 50, 1.0);
        EXPECT_NEAR(heard.level(440, pass), kFull * (1 - right), kTolerance) << pass;
        EXPECT_NEAR(heard.level(440, pass, true), kFull * right, kTolerance) << pass;
    }
}

TEST_F(Mixer, AveragesSoundsAtTheLowestRateAndInStereoIfAnyIs) {
    movie.startSound(define(kTone1000At22k)).startSound(define(kStereoTone));
    begin();
    const Recording heard = hear();
    EXPECT_THAT(host.log("openSoundPlayer"), ElementsAre("openSoundPlayer(2, 16, 22050, true)"));
    EXPECT_NEAR(heard.level(1000, 2), kFull / 2, kTolerance);
    EXPECT_NEAR(heard.level(600, 2), kFull / 2, kTolerance);
    EXPECT_NEAR(heard.level(900, 2, true), kFull / 2, kTolerance);
    EXPECT_LT(heard.level(600, 2, true), 0.01);
    // The shorter one has ended.
    EXPECT_NEAR(heard.level(1000, 7, true), kFull, kTolerance);
    EXPECT_LT(heard.level(600, 7), 0.01);
}

TEST_F(Mixer, PlaysEveryFrameOfAStreamWhateverItsBlocksHold) {
    const Bytes data = kStereoTone.bytes();
    std::vector<Recording> heard;
    for (const size_t blockSize : {size_t{0}, size_t{100}, data.size()}) {
        movie = MovieBuilder();
        if (blockSize == 0) kStereoTone.streamInto(movie);
        movie.streamHead(kStereoTone.encoding);
        for (size_t at = 0; blockSize != 0 && at < data.size(); at += blockSize) {
            movie.streamBlock({data.data() + at, data.data() + std::min(at + blockSize, data.size())}).showFrame();
            movie.streamBlock({}).showFrame();
        }
        begin();
        heard.push_back(hear());
        EXPECT_EQ(heard.back().left, heard.front().left) << blockSize;
    }
    ASSERT_EQ(heard[0].left.size(), (kStereoTone.frames + 1u) * kPassSamples);
    for (size_t pass = 2; pass < 10; ++pass) {
        EXPECT_NEAR(heard[0].level(600, pass), kFull, kTolerance) << pass;
        EXPECT_NEAR(heard[0].level(900, pass, true), kFull, kTolerance) << pass;
    }
}

TEST_F(Mixer, TwoInstancesOfAClipKeepTheirOwnPlacesInItsStream) {
    Timeline singer;
    kTone440.streamInto(singer);
    const Id clip = movie.sprite(singer);
    movie.place(1, clip).showFrame().place(2, clip);
    begin();
    EXPECT_EQ(render(5), 1);
    stage->frame();
    EXPECT_EQ(render(kTone440.frames + 1 - 5), 2);
    EXPECT_EQ(render(5), 1);
    EXPECT_EQ(render(), 0);
}

TEST_F(Mixer, TellsWhereTheAnimationStandsAgainstItsStream) {
    movie.showFrame(4);
    kStereoTone.streamInto(movie);
    begin();
    EXPECT_EQ(compare(), kNoStreamingSound);
    stage->frame(4);
    EXPECT_EQ(compare(), kAnimationAhead);

    render(3);
    EXPECT_EQ(compare(), 0);
    EXPECT_EQ(compare(), 0);
    stage->frame(3);
    EXPECT_EQ(compare(), kAnimationAhead);
    render(1);
    EXPECT_EQ(compare(), 0);
    render(3);
    EXPECT_EQ(compare(), 1);

    stage->run(var("_root").call("gotoAndPlay", {7}));
    EXPECT_EQ(compare(), kNoStreamingSound);
    stage->run(var("_root").call("gotoAndPlay", {5}));
    EXPECT_EQ(compare(), kAnimationAhead);
    render(kStereoTone.frames + 1);
    EXPECT_EQ(compare(), kNoStreamingSound);
}

TEST_F(Mixer, SoundsEndWithTheirClipItsStopOrAStopTag) {
    const Id sound = define(kTone440);
    const Id other = define(kTone440);
    const Id clip = movie.sprite(Timeline().startSound(sound).showFrame(9));
    movie.place(1, clip).place(2, clip, {.name = "b"}).startSound(other).startSound(99);
    movie.startSound(movie.sound(kTone440.bytes(), {SoundFormat::Adpcm, 0, 16, true})).showFrame();
    movie.remove(1).showFrame();
    movie.stopSound(other).showFrame();
    movie.stopSound(sound).startSound(sound);
    begin();
    EXPECT_EQ(render(), 3);
    EXPECT_EQ(mixer()->rateIndex, 3);
    for (const int left : {2, 1, 1}) {
        stage->frame();
        EXPECT_EQ(render(), left);
    }
    stage->run(var("b").call("stop"));
    EXPECT_EQ(render(), 1);
    stage->run(stop());
    EXPECT_EQ(render(), 0);
}

TEST_F(Mixer, AClipStillStopsItsLongSoundAfterAShortOneHasEnded) {
    movie.startSound(define(kTone440), {.loops = 9}).startSound(define(kTone440));
    begin();
    EXPECT_EQ(render(30), 1);
    ddSoundMixer_playSoundWithMixer(mixer());
    stage->run(stop());
    EXPECT_THAT(mixer()->playingSounds, IsEmpty());
}

TEST_F(Mixer, SoundsThatAreNeverMixedStopAtTheCeiling) {
    movie.startSound(define(kTone440)).showFrame().script(ActionBuilder(var("_root").call("gotoAndPlay", {1})));
    begin();
    stage->frame(3 * limits::kPlayingSounds);
    EXPECT_EQ(mixer()->playingSounds.size(), limits::kPlayingSounds);
}

TEST_F(Mixer, DamagedAndMislabelledDataEnds) {
    std::mt19937 random(9);
    std::vector<Bytes> cases = {{}, Bytes(417, 0xFF), Bytes(50'000, 0), Bytes(5000, 0xFF)};
    for (int round = 0; round < 12; ++round) {
        // Frames of 576 and 1152 samples by turns do not add up to a pass.
        Bytes data = kTone1000At22k.bytes();
        data.resize(random() % data.size());
        for (const uint8_t byte : kStereoTone.bytes()) data.push_back(random() % 300 == 0 ? random() : byte);
        cases.push_back(data);
    }
    for (const Bytes& data : cases) {
        movie = MovieBuilder();
        const bool hasFrames = data.size() > 5000 && data.front() != 0;
        movie.startSound(movie.sound(data), {.loops = hasFrames ? 2 : 65535});
        movie.streamHead().streamBlock(data);
        begin();
        render();
        if (!hasFrames) {
            EXPECT_THAT(buffers.left, Each(0));
        }
        EXPECT_EQ(render(100), 0) << data.size();
    }
}

TEST_F(Mixer, AFrameThatFailsAddsNoStaleSamples) {
    Bytes data = kTone440.bytes();
    std::fill(data.begin() + 1000, data.end(), 0xFF);
    movie.startSound(movie.sound(data));
    begin();
    const Recording heard = hear();
    EXPECT_NEAR(heard.level(440, 4), kFull, kTolerance);
    ASSERT_GT(heard.left.size(), 7u * kPassSamples);
    EXPECT_THAT(std::span(heard.left).subspan(7 * kPassSamples), Each(0));
}

TEST_F(Mixer, WithoutACacheASoundTakesItsTimeInSilence) {
    CAudioStreamPlayer::getInstance()->setCache(host.env(), nullptr, 0);
    movie.startSound(define(kToneAt32k));
    begin();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THAT(hear().left, IsEmpty());
    // Five frames last longer than this, on a machine of any speed.
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

TEST_F(SoundObject, ASoundStartedWhileTheLoopWindsUpIsPlayed) {
    // The sound fills the cache three times, and its end goes to the host after the loop has found its lists empty.
    speaker.allow(3);
    load("a.mp3");
    ddPlayer_playingSounds(stage->player());
    ASSERT_TRUE(host.waitFor("playSound", 4));
    EXPECT_FALSE(mixer()->running);
    stage->run(s.call("start"));
    ddPlayer_playingSounds(stage->player());
    speaker.allowAll();
    EXPECT_EQ(speaker.awaitEnd(2).left.size(), 2 * (kTone440.frames + 1) * kPassSamples);
}

TEST_F(SoundObject, LoadsPastATagAndRestartsWithLoops) {
    Bytes tagged = {'I', 'D', '3', 3, 0, 0, 0, 0, 2, 1};
    tagged.resize(267, 0xFF);
    for (const uint8_t byte : kStereoTone.bytes()) tagged.push_back(byte);
    folder.write("tagged.mp3", tagged);
    load("tagged.mp3");
    const Recording heard = hear();
    // Its last frame starts before the last 416 bytes, and is decoded though nothing follows it.
    ASSERT_EQ(heard.right.size(), (kStereoTone.frames + 1u) * kPassSamples);
    EXPECT_NEAR(heard.level(600, 5), kFull, kTolerance);
    EXPECT_NEAR(heard.level(900, 5, true), kFull, kTolerance);

    const std::pair<Exprs, size_t> starts[] = {{{0, 3}, 3}, {{0}, 1}, {{0, 2}, 2}, {{0, 3, 1}, 1}};
    for (const auto& [arguments, loops] : starts) {
        stage->run(ActionBuilder{s.call("start"), s.call("start", arguments)});
        EXPECT_EQ(hear().left.size(), (loops * kStereoTone.frames + 1) * kPassSamples);
    }
}

TEST_F(SoundObject, PlaysNothingThatItCannotLoad) {
    folder.write("32k.mp3", kToneAt32k.bytes());
    folder.write("empty.mp3", {});
    folder.write("tag.mp3", Bytes{'I', 'D', '3', 3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F, 0xFF, 0xFB});
    folder.write("text.mp3", Bytes(1000, 'x'));
    ASSERT_EQ(mkfifo(folder.path("pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", folder.path("device").c_str()), 0);
    ASSERT_EQ(truncate(folder.write("huge.mp3", kTone440.bytes()).c_str(), limits::kLoadedSoundBytes + 1), 0);

    for (const char* name :
         {"32k.mp3", "empty.mp3", "tag.mp3", "text.mp3", "pipe", "device", "huge.mp3", "none", "."}) {
        load("a.mp3");
        ASSERT_EQ(playing(), 1u);
        load(name);
        stage->run(s.call("start"));
        EXPECT_EQ(playing(), 0u) << name;
    }
    load("a.mp3");
    load("a.mp3", false);
    EXPECT_TRUE(stage->evaluate(s.call("start")).isUndefined());
    EXPECT_EQ(playing(), 0u);
}

TEST_F(SoundObject, IsStoppedByStopItsOwnEndAndItsTargetsEnd) {
    load("a.mp3");
    stage->run(s.call("stop"));
    EXPECT_EQ(playing(), 0u);
    stage->run(ActionBuilder{s.call("start"), s.set("ONLOAD", 1), s.set("volume", 2)});
    EXPECT_EQ(playing(), 1u);
    EXPECT_TRUE(stage->evaluate(s["ONLOAD"]).isUndefined());
    EXPECT_EQ(stage->textOf(s["volume"]), "2");

    stage->run(
        ActionBuilder{var("_root").call("createEmptyMovieClip", {"c", 1}), set("s", construct("Sound", {var("c")}))});
    EXPECT_EQ(playing(), 0u);
    load("a.mp3");
    stage->run(var("c").call("removeMovieClip"));
    stage->frame();
    EXPECT_EQ(playing(), 0u);
    stage->run(s.call("start"));
    EXPECT_EQ(playing(), 1u);
}

TEST_F(SoundObject, OutlivesItsPlayer) {
    {
        Stage other;
        other.run(ActionBuilder{set("s", construct("Sound")), s.call("loadSound", {"a.mp3", true})});
        ddActionObject_setProperty2(stage->rootObject(), "s", other.get("s"));
    }
    stage->run(ActionBuilder{s.call("stop"), s.call("start")});
    EXPECT_NEAR(hear().level(440, 5), kFull, kTolerance);
}
