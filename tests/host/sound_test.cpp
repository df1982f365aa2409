// Sound through the natives: the switch, the pace that a stream sets, and what the host may do from inside playSound.
#include <gmock/gmock.h>

#include <future>

#include "foundation/draw_thread.h"
#include "host/flash_tls_engine.h"
#include "player/display/draw_clip.h"
#include "player/player.h"
#include "support/hosted_engine.h"
#include "support/scratch_folder.h"
#include "support/speaker.h"

using namespace script;
using namespace swf;
using testing::ElementsAre;

namespace {

/// It holds one pass of stereo, so the host is called for every pass of that.
constexpr int kCacheSize = 4 * kPassSamples;

// Every test starts with audio on and the speaker's own buffer as the cache. The engine is
// declared before the speaker, which is built from its host, so it is also destroyed after it.
class HostedSound : public testing::Test {
protected:
    HostedSound() {
        engine.call("setCache", nullptr, 0);
        engine.call("setCache", speaker.cache(), kCacheSize);
        engine.call("setEnableAudio", true);
    }

    /// A tone that goes on for minutes, from a movie whose frames do too.
    static MovieBuilder droning() {
        MovieBuilder movie(100, 100, 100);
        movie.startSound(movie.sound(kStereoTone.bytes(), kStereoTone.encoding), {.loops = 65535}).showFrame(10000);
        return movie;
    }

    // The match is exact, so use this only where something holds the play head on that frame; a
    // head that runs free could slip past unseen.
    bool reachesFrame(int frame) {
        return engine.waitUntil([&] { return FlashTlsEngine::Player()->rootClip->playHead == frame; });
    }

    HostedEngine engine;
    Speaker speaker{engine.host, kCacheSize};
};

}  // namespace

TEST_F(HostedSound, NothingIsHeardUntilAudioIsEnabled) {
    // The fixture has already switched audio on, so it goes off again before the movie starts.
    engine.call("setEnableAudio", false);
    MovieBuilder movie(100, 100, 100);
    movie.startSound(movie.sound(kTone440.bytes())).showFrame(10000);
    engine.play(movie);
    ASSERT_TRUE(engine.awaitFrames(3));
    EXPECT_EQ(engine.host.callCount("openSoundPlayer"), 0);

    engine.call("setEnableAudio", true);
    const Recording heard = speaker.awaitEnd();
    // The tone began while audio was off, yet it must be heard whole: one pass for each of its
    // frames and one more.
    EXPECT_EQ(heard.left.size(), (kTone440.frames + 1u) * kPassSamples);
    EXPECT_NEAR(heard.level(440, 10), 0.48, 0.03);
}

TEST_F(HostedSound, AStreamHoldsAFastAnimationBack) {
    MovieBuilder movie(100, 100, 100);
    kStereoTone.streamInto(movie);
    movie.showFrame(10000);
    // The speaker must be holding before the movie starts, or the first passes would slip through
    // uncounted.
    speaker.allow(0);
    engine.play(movie);
    for (int passes = 1; passes < 5; ++passes) {
        ASSERT_TRUE(engine.host.waitFor("playSound", passes));
        ASSERT_TRUE(reachesFrame(passes));
        ASSERT_TRUE(engine.awaitFrames(3));
        // The second look comes three draws later: with pass 2 still held in playSound, the head
        // must still be on frame 2, though drawing goes on.
        ASSERT_TRUE(reachesFrame(passes));
        speaker.allow(1);
    }
    speaker.allowAll();
    EXPECT_TRUE(engine.waitUntil([] { return FlashTlsEngine::Player()->rootClip->playHead > 20; }));
}

TEST_F(HostedSound, AStreamHurriesAnAnimationThatFellBehind) {
    MovieBuilder movie(100, 100, 100);
    movie.place(1, movie.sprite(movie.box(0xFFFF0000, 10, 10)), {.name = "box"});
    const Expr box = var("box");
    kStereoTone.streamInto(movie, ActionBuilder{box.set("_x", box["_x"] + 5), report({})});
    movie.showFrame(10000);

    // The second frame takes as long as five blocks of the sound, and the third as long as one.
    speaker.allow(0);
    // The handler keeps the script waiting inside its frame while the sound moves on. One
    // playSound is already held, so allowing five brings the sixth call (2 + 4), and one more
    // brings the seventh (3 + 4). That one stays held, which stops the head at frame 7.
    engine.host.on("report", [this](const HostCall&) {
        const int frame = engine.host.callCount("report");
        if (frame != 2 && frame != 3) return JavaValue();
        speaker.allow(frame == 2 ? 5 : 1);
        EXPECT_TRUE(engine.host.waitFor("playSound", frame + 4));
        return JavaValue();
    });
    engine.play(movie);
    ASSERT_TRUE(reachesFrame(7));

    std::string stepsAndDraws;
    for (const HostCall& call : engine.host.calls()) {
        if (call.method == "report" || call.method == "drawNow") stepsAndDraws += call.method == "report" ? 's' : '|';
    }
    // After three steps with a draw each, four steps run before the next draw to catch up with the
    // sound; then the pace is one to one again.
    EXPECT_EQ(stepsAndDraws, "s|s|s|ssss|s|");
}

TEST_F(HostedSound, APauseSilencesForGoodUnlessItKeepsTheSound) {
    speaker.allow(0);
    engine.play(droning());
    ASSERT_TRUE(engine.host.waitFor("playSound"));
    engine.call("doPause", 4);
    // Sound goes on through this pause: two passes released from the first call lead to the third.
    speaker.allow(2);
    ASSERT_TRUE(engine.host.waitFor("playSound", 3));

    // The third playSound is still held here, so this pause has to return without waiting for it.
    // Playing on afterwards must bring no fourth call.
    engine.call("doPause", 0);
    engine.call("doPlay");
    speaker.allowAll();
    speaker.awaitEnd();
    ASSERT_TRUE(engine.awaitFrames(3));
    EXPECT_EQ(engine.host.callCount("playSound"), 3);
    EXPECT_THAT(engine.host.log("stopPlaySound"), ElementsAre("stopPlaySound(false)", "stopPlaySound(true)"));
}

TEST_F(HostedSound, TheHostMayEndTheMovieFromInsidePlaySound) {
    // Each deed runs inside playSound. Destroying the engine comes last because every round begins
    // with a call to it.
    const std::function<void()> deeds[] = {
        [&] { engine.call("doPause", 0); },
        [&] { engine.call("doStop"); },
        [&] { engine.load(MovieBuilder()); },
        [&] { engine.call("destroyFlashEngine"); },
    };
    for (const auto& deed : deeds) {
        engine.call("doStop");
        // The handler shares ownership of the promise, since it may still be inside set_value when
        // this round's locals go. A promise can be set only once, so each round counts on a single
        // playSound.
        const auto done = std::make_shared<std::promise<void>>();
        engine.host.on("playSound", [deed, done](const HostCall&) {
            deed();
            done->set_value();
            return JavaValue();
        });
        std::future<void> ended = done->get_future();
        engine.play(droning());
        ended.get();
    }
    EXPECT_EQ(engine.awaitRunEnd(), 0);
}

TEST_F(HostedSound, AStopDoesNotWaitForAHostThatWaitsForTheEngineLock) {
    std::promise<void> locked;
    // A shared future can be copied along with the handler, which a plain one cannot.
    engine.host.on("playSound", [this, mayGoOn = locked.get_future().share()](const HostCall&) {
        mayGoOn.wait();
        engine.call("getEnv", "mood");
        return JavaValue();
    });
    engine.play(droning());
    ASSERT_TRUE(engine.host.waitFor("playSound"));
    {
        // The host is already inside playSound. Releasing it under the lock leaves getEnv waiting
        // for this thread, so a doStop that waited for playSound to return would never finish.
        const CritScope lock(engineLock());
        locked.set_value();
        engine.call("doStop");
    }
    EXPECT_TRUE(engine.host.waitFor("stopPlaySound"));
    engine.destroy();
    EXPECT_THAT(engine.host.log("stopPlaySound"), ElementsAre("stopPlaySound(false)"));
    EXPECT_EQ(engine.host.callCount("playSound"), 1);
}

TEST_F(HostedSound, SoundsStartAndStopWhileClipsAndMoviesComeAndGo) {
    const ScratchFolder folder;
    engine.host.answer("getRootPath", folder.root() + '/');
    folder.write("a.mp3", kTone1000At22k.bytes());
    engine.host.setRecording(false);
    engine.host.answer("playSound", 0);

    MovieBuilder movie(100, 100, 100);
    Timeline singer;
    singer.startSound(movie.sound(kTone440.bytes()), {.loops = 1000});
    kTone440.streamInto(singer);
    const Id clip = movie.sprite(singer);
    const Expr s = var("s");
    for (int round = 0; round < 3; ++round) {
        movie.place(1, clip, {.name = "a"}).place(2, clip);
        movie.script(ActionBuilder{set("s", construct("Sound", {var("a")})), s.call("loadSound", {"a.mp3", true})});
        // The sound object was built on clip "a", and it is started in the very frame that takes
        // that clip away.
        movie.showFrame().remove(1).script(ActionBuilder{s.call("start", {0, 1000})});
        movie.showFrame().remove(2).showFrame();
    }
    const std::string path = folder.path("again.swf");
    // The script is added before the save, so the saved copy also loads itself again, and the
    // movie goes round without end.
    movie.script(ActionBuilder{report({"round"}), var("_root").call("loadMovie", {path})}).showFrame(2);
    movie.save(path);

    for (int round = 1; round <= 2; ++round) {
        engine.play(movie);
        // Reports add up over both plays: two mean the movie ran through and its reloaded copy did
        // too. The second play then cuts into a movie that is still reloading itself.
        ASSERT_TRUE(engine.host.waitFor("report", 2 * round));
        ASSERT_TRUE(engine.awaitFrames(2));
    }
    EXPECT_GT(engine.host.callCount("playSound"), 0);
}
