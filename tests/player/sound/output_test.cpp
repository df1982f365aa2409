// The arithmetic of a pass, and the way from a pass to the host.
#include <gmock/gmock.h>
#include <mad.h>

#include <future>

#include "foundation/jni/references.h"
#include "player/sound/audio_stream_player.h"
#include "player/sound/playing_sound.h"
#include "support/speaker.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The host is declared first, so it exists before getInstance runs and outlives the other members.
// The fixture does not own the player and never deletes it.
class AudioOutput : public testing::Test {
protected:
    void play(int passes) {
        for (int pass = 0; pass < passes; ++pass) device->Play(&buffers);
    }

    void setCache(const JavaValue& bytes, int size) {
        const LocalRef<jbyteArray> array(host.env(), host.newLocalReference(bytes));
        device->setCache(host.env(), array.get(), size);
    }

    FakeHost host;
    CAudioStreamPlayer* device = CAudioStreamPlayer::getInstance();
    _ddSampleBuffer buffers;
};

}  // namespace

TEST(Samples, AreRoundedAndClamped) {
    // Samples have 28 fractional bits and results 15, so one step of output is 1 << 13. 4095 is
    // just under half a step and gives 0, while 8191 rounds up to 1. 1 << 28 is 1.0, which would
    // be 32768 and is clamped.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},
                                                 {4095, 0},
                                                 {8191, 1},
                                                 {-4097, -1},
                                                 {1 << 28, 32767},
                                                 {-(1 << 28), -32768},
                                                 {INT32_MAX, 32767},
                                                 {INT32_MIN, -32768}};
    for (const auto& [sample, value] : cases) EXPECT_EQ(ddMP3Decoder_scaleSample(sample), value) << sample;
}

TEST(Samples, AreThinnedWeightedAveragedAndKeptInsideThePass) {
    mad_pcm pcm{44100, 1, 1152, {}};
    pcm.samples[0][0] = 3000 << 13;
    pcm.samples[0][1] = 7 << 13;
    pcm.samples[0][2] = -3 * (1 << 13);
    _ddSampleBuffer buffers;
    buffers.left[10] = 1000;

    // One sample in 2 is kept, so 1152 give 576 and the pass is filled up to 10 + 576 = 586.
    // Averaging with what is there makes (1000 + 3000) / 2 = 2000, the skipped 7 leaves no trace,
    // and -3 / 2 becomes -1. The right side has half the weight: (0 + 1500) / 2 = 750.
    EXPECT_EQ(ddMP3Decoder_mixSamples(&buffers, pcm, {2, true, 1, 0.5f}, 10), 586);
    EXPECT_THAT(std::span(buffers.left).subspan(10, 2), ElementsAre(2000, -1));
    EXPECT_EQ(buffers.right[10], 750);

    EXPECT_EQ(ddMP3Decoder_getSamples(&buffers, pcm, {}, 1151), 1152);
    EXPECT_EQ(buffers.left[1151], 3000);
    EXPECT_EQ(buffers.right[0], 0);
}

TEST(Envelope, MovesInWholeFramesBetweenItsPoints) {
    const EnvelopePoint points[] = {{2304, 0.25f, 0}, {2304 + 4 * 1152, 0.5f, 1}, {2304 + 4 * 1152 + 10, 0.125f, 0}};
    // Levels come out doubled and stop at 1. Position 3456 is one frame of 1152 into a span of
    // four, so left is 2 * (0.25 + 0.25 / 4) = 0.625. A factor of 2 turns 2304 into 4608, two
    // frames in. The last two points are less than a frame apart, so 6915 still has the level of
    // the middle one.
    const struct {
        uint64_t position;
        uint32_t factor;
        float left, right;
    } cases[] = {{2303, 1, 1, 1},
                 {2304, 1, 0.5f, 0},
                 {3455, 1, 0.5f, 0},
                 {3456, 1, 0.625f, 0.5f},
                 {2304, 2, 0.75f, 1},
                 {6915, 1, 1, 1},
                 {uint64_t{1} << 40, 1, 0.25f, 0}};
    for (const auto& [position, factor, left, right] : cases) {
        EXPECT_EQ(computeEnvelopeLeft(position, points, factor), left) << position;
        EXPECT_EQ(computeEnvelopeRight(position, points, factor), right) << position;
    }
    EXPECT_EQ(computeEnvelopeLeft(0, {}, 1), 1);
}

TEST_F(AudioOutput, FillsTheCacheAndOpensOnlyForANewFormat) {
    Speaker speaker(host);
    buffers.left[0] = -2;
    buffers.right[0] = 0x1234;
    device->Open(2, 16, 3, true);
    device->Open(2, 16, 3, true);
    // A pass is 1152 * 2 * 2 = 4608 bytes. Three go out together as 13824, and the fourth goes out
    // before the player opens with the other format.
    play(4);
    device->Open(2, 16, 0, false);
    play(1);
    // The pass that is still waiting is dropped, and the same format is opened anew afterwards.
    device->Stop(false);
    device->Open(2, 16, 0, false);
    const unsigned char bytes[] = {1, 2};
    device->Play(bytes, 2);
    device->Open(2, 16, 48000, false);
    device->Pause();

    EXPECT_THAT(host.log(),
                ElementsAre("openSoundPlayer(2, 16, 44100, true)", "playSound(null, 13824)", "playSound(null, 4608)",
                            "openSoundPlayer(2, 16, 11025, false)", "stopPlaySound(false)",
                            "openSoundPlayer(2, 16, 11025, false)", "playSound(null, 2)",
                            "openSoundPlayer(2, 16, 48000, false)", "pausePlaySound()"));
    const Recording heard = speaker.take();
    EXPECT_EQ(heard.left[1152], -2);
    EXPECT_EQ(heard.right[1152], 0x1234);
    EXPECT_EQ(heard.left.back(), 0x201);
}

TEST_F(AudioOutput, NeverWritesPastTheCache) {
    EXPECT_FALSE(device->Play(&buffers));

    // Blocks of 2000 bytes hold the most whole 4-byte frames that fit in 2001, so a pass of 4608
    // takes two of them and 608 more.
    Speaker speaker(host, 2001);
    device->Open(2, 16, 3, true);
    // Neither size suits an array of 8 bytes, so the earlier cache stays in use.
    setCache(std::vector<uint8_t>(8), 9);
    setCache(std::vector<uint8_t>(8), -1);
    buffers.right[1151] = 5;
    EXPECT_TRUE(device->Play(&buffers));
    EXPECT_THAT(host.log("playSound"),
                ElementsAre("playSound(null, 2000)", "playSound(null, 2000)", "playSound(null, 608)"));
    EXPECT_EQ(speaker.take().right.at(1151), 5);

    host.throwFrom("playSound");
    EXPECT_FALSE(device->Play(&buffers));
    host.clearCalls();
    setCache(nullptr, 16384);
    EXPECT_FALSE(device->Play(&buffers));
    EXPECT_THAT(host.log(), IsEmpty());
}

TEST_F(AudioOutput, AStopDoesNotWaitForTheHostButFollowsItsCall) {
    Speaker speaker(host, 4608);
    // Holds the host inside playSound, so that the stop below arrives in the middle of that call.
    speaker.allow(0);
    auto playing = std::async(std::launch::async, [this] {
        const JavaAttachment attachment;
        play(1);
    });
    EXPECT_TRUE(host.waitFor("playSound"));
    device->Stop(false);
    setCache(nullptr, 0);
    EXPECT_EQ(host.callCount("stopPlaySound"), 0);

    // Must come before get, which would otherwise wait for a pass that cannot finish.
    speaker.allowAll();
    playing.get();
    EXPECT_THAT(host.log(), ElementsAre("playSound(null, 4608)", "stopPlaySound(false)"));
}
