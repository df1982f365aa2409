// The media-player library on its own, through its interface.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <random>

#include "media/audio_device.h"
#include "media/video_device.h"
#include "player/media_player_shell.h"
#include "support/videos.h"

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Plays files through the player's interface, with the fixture itself as both the audio and the
// video device. open() clears away the video before, connects the fixture and records the first
// picture; after that the player calls back from its own threads, and note() keeps the colours and
// events under a lock. A test then waits with awaitEvents() for something in the middle, or with
// playToTheEnd() until the player is idle, and compares the records. While `hostReturns` is valid
// and not ready, Play blocks, which stands for a host that is stuck.
class MediaPlayer : public testing::Test, IAudioDevice, IVideoDevice {
protected:
    void SetUp() override {
        initMediaPlayerLib(kMediaLibrary);
        player = GetMediaPlayerInterface();
        ASSERT_TRUE(player);
    }

    void TearDown() override {
        // GoogleTest calls TearDown even after a fatal failure in SetUp, so the player may be
        // null.
        if (player) player->reset();
        closeMediaPlayerLib();
    }

    enum class Pace { kFlatOut, kOwn };

    /// True when the file opened.
    bool open(const std::string& path, Pace pace = Pace::kFlatOut, bool trueColor = true) {
        player->reset();
        // The threads of the video before may still be adding to the records, so they must be done
        // before these are cleared.
        player->awaitIdle();
        colours = events = {};
        left = {};
        player->setTrueColor(trueColor);
        player->setSoundEnabled(1);
        player->setPaced(pace == Pace::kOwn);
        player->open(path.c_str());
        player->setAudioDevice(this);
        player->setVideoDevice(this);
        player->setJavaVm(nullptr);
        pixels_ = player->getFrameBuffer();
        // The first picture is there before anything plays, so it is noted by hand.
        if (pixels_) updateSurface();
        return pixels_ != nullptr;
    }

    void playToTheEnd() {
        player->play();
        player->awaitIdle();
        EXPECT_TRUE(player->isEnd());
    }

    bool awaitEvents(size_t count) {
        std::unique_lock lock(mutex_);
        // Repeats are not stored, so a count of 2 means that something other than "play" has
        // followed it.
        return changed_.wait_for(lock, 30s, [&] { return events.size() >= count; });
    }

    std::pair<int, int> size() {
        // Starts at -1, to tell a size that was not written from the 0 of a closed video.
        std::pair<int, int> result(-1, -1);
        player->getWidth(&result.first);
        player->getHeight(&result.second);
        return result;
    }

    MediaPlayerInterface* player = nullptr;
    /// The first pixel of each frame, and what the audio device was told; each without repeats.
    std::vector<std::string> colours;
    std::vector<std::string> events;
    std::vector<int16_t> left;
    /// While valid, Play does not return before it is ready.
    std::shared_future<void> hostReturns;

private:
    void note(std::vector<std::string>& list, const std::string& entry) {
        const std::lock_guard lock(mutex_);
        if (list.empty() || list.back() != entry) list.push_back(entry);
        changed_.notify_all();
    }

    void updateSurface() override {
        // The bytes are red, green, blue, alpha and become 0xAARRGGBB: FF 00 00 FF gives
        // 0xFFFF0000, red. This fits true colour only, so the test with 16 bits does not look at
        // `colours`.
        note(colours, colourName(uint32_t{pixels_[3]} << 24 | pixels_[0] << 16 | pixels_[1] << 8 | pixels_[2]));
    }

    void Open(int format, int sampleSize, int rateIndex, bool stereo) override {
        EXPECT_EQ(std::tuple(format, sampleSize, rateIndex, stereo), std::tuple(2, 16, 3, true));
    }
    void Play(const unsigned char* bytes, int length) override {
        // Takes the left one of two 16-bit samples, low byte first: 34 12 gives 0x1234.
        for (int i = 0; i < length; i += 4) left.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
        note(events, "play");
        // Waits after the note, so that awaitEvents() can see "play" while the call is still held.
        if (hostReturns.valid()) hostReturns.wait();
    }
    void doPlay() override {}
    void Stop(bool ended) override { note(events, ended ? "end" : "cut off"); }
    void Pause() override { note(events, "pause"); }

    const uint8_t* pixels_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
};

}  // namespace

TEST_F(MediaPlayer, DecodesThePicturesAndTheSoundOfEachContainer) {
    for (const char* name : {"colours.mp4", "colours.avi", "colours.flv"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(open(fixturePath(name)));
        EXPECT_EQ(size(), std::pair(32, 16));
        EXPECT_FALSE(player->isEnd());
        playToTheEnd();
        EXPECT_THAT(colours, ElementsAre("red", "green", "blue"));
        EXPECT_THAT(events, ElementsAre("play", "end"));

        // Encoders pad the 0.6 seconds a little. A fifth of a second from the middle has 200 waves.
        ASSERT_NEAR(left.size() / 44100.0, 0.65, 0.06);
        int waves = 0;
        // Counts the rises through zero from sample 8820 up to 17640, which is 0.2 seconds at
        // 44100. The check above ensures at least 0.59 seconds, so the index stays in range.
        for (int i = 8820; i < 2 * 8820; ++i) waves += left[i] < 0 && left[i + 1] >= 0;
        EXPECT_NEAR(waves, 200, 2);
    }
}

TEST_F(MediaPlayer, GivesSixteenBitFramesOnRequest) {
    ASSERT_TRUE(open(longVideo(), Pace::kOwn, false));
    EXPECT_FALSE(player->isTrueColor());
    uint16_t last = 0;
    // The frame is 20 by 10 pixels of two bytes, so the last pixel starts at byte 398.
    std::memcpy(&last, player->getFrameBuffer() + 2 * (20 * 10 - 1), 2);
    // The mask keeps the top three bits of red, green and blue: 0xE000, 0x0700 and 0x001C. Yellow
    // has the first two and not the third, and the low bits may vary.
    EXPECT_EQ(last & 0xE71C, 0xE700) << "yellow, in the high bits of each channel";
}

TEST_F(MediaPlayer, TakesItsTimeAndGoesOnAfterAPause) {
    ASSERT_TRUE(open(colouredVideo()));
    playToTheEnd();
    // A copy, because open() clears `left`.
    const std::vector<int16_t> whole = left;

    std::promise<void> release;
    hostReturns = release.get_future();
    ASSERT_TRUE(open(colouredVideo(), Pace::kOwn));
    const auto start = std::chrono::steady_clock::now();
    player->play();
    EXPECT_TRUE(awaitEvents(1));
    // The first Play is still held, so the pause comes before a second buffer can go out. Once
    // released, `hostReturns` stays ready and holds nothing up later.
    player->pause();
    release.set_value();
    ASSERT_TRUE(awaitEvents(2));
    EXPECT_FALSE(player->isEnd());

    playToTheEnd();
    EXPECT_GE(std::chrono::steady_clock::now() - start, 600ms);
    EXPECT_THAT(events, ElementsAre("play", "pause", "play", "end"));
    EXPECT_EQ(left, whole);
}

TEST_F(MediaPlayer, ClosesAndOpensWithoutWaitingForAHostThatIsStuck) {
    std::promise<void> release;
    hostReturns = release.get_future();
    ASSERT_TRUE(open(longVideo(), Pace::kOwn));
    // The loop opens other videos, after which `pixels_` may no longer point to a frame.
    player->setVideoDevice(nullptr);
    player->setOwner(this);
    player->play();
    EXPECT_TRUE(awaitEvents(1));
    for (int i = 0; i < 20; ++i) {
        player->open(colouredVideo().c_str());
        player->play();
    }
    // Any address other than the owner's will do here.
    player->release(&release);
    EXPECT_EQ(size(), std::pair(32, 16)) << "only the owner closes it";
    player->release(this);
    EXPECT_EQ(size(), std::pair(0, 0));

    release.set_value();
    player->awaitIdle();
    // The one buffer that was held and its end are noted, and nothing from the twenty videos
    // opened meanwhile.
    EXPECT_THAT(events, ElementsAre("play", "cut off"));
}

TEST_F(MediaPlayer, OpensNothingButLocalVideosOfBoundedSize) {
    const ScratchFolder folder;
    // Opening a pipe for reading normally blocks until somebody writes, so a player that tried
    // would hang here.
    ASSERT_EQ(mkfifo(folder.path("pipe.mp4").c_str(), 0600), 0);
    // The file that the list names does exist, so the list is refused for what it is and not for a
    // broken entry.
    folder.write("real.mp4", fileBytes(colouredVideo()));
    const std::string list = "ffconcat version 1.0\nfile real.mp4\n";

    for (const std::string& path : {
             folder.path("absent.mp4"),
             folder.root(),
             folder.path("pipe.mp4"),
             folder.write("empty.mp4", {}),
             folder.write("list.mp4", std::vector<uint8_t>(list.begin(), list.end())),
             folder.write("other.mp4", fileBytes(fixturePath("colours.mkv"))),
             "file:" + colouredVideo(),
             "concat:" + colouredVideo(),
             std::string("/dev/zero"),
             fixturePath("huge.mp4"),
         }) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(open(path));
        EXPECT_EQ(size(), std::pair(0, 0));
        // With nothing open, play() must still leave the player idle and at its end.
        playToTheEnd();
        EXPECT_THAT(events, IsEmpty());
    }
    // The content decides and not the ending of the name: the same bytes open under a strange one.
    EXPECT_TRUE(open(folder.write("clip.zmf.pet", fileBytes(colouredVideo()))));
}

TEST_F(MediaPlayer, EndsEveryDamagedFileWithoutAWord) {
    const ScratchFolder folder;
    std::mt19937 random(1);
    testing::internal::CaptureStderr();
    for (const char* name : {"colours.mp4", "colours.avi", "colours.flv"}) {
        const std::vector<uint8_t> whole = fileBytes(fixturePath(name));
        int opened = 0;
        for (size_t round = 0; round < 30; ++round) {
            std::vector<uint8_t> bytes = whole;
            // Rounds 0 to 9 cut the file to between 1/11 and 10/11 of its length. Rounds 10 to 29
            // keep the length and overwrite 1 to 20 bytes at random places.
            if (round < 10) bytes.resize(whole.size() * (round + 1) / 11);
            for (size_t i = 10; i <= round; ++i) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            opened += open(folder.write(name, bytes));
            playToTheEnd();
        }
        // Some files must open, so that the damage reaches the decoders, and at least one must be
        // refused.
        EXPECT_GT(opened, 5) << name;
        EXPECT_LT(opened, 30) << name;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
