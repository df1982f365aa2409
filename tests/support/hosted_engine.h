// The whole library behind a FakeHost, driven through its registered natives as an application would.
//
//     HostedEngine engine;
//     movie.script(report({"x is", var("x")}));
//     engine.play(movie);
//     EXPECT_THAT(engine.awaitReports(1), ElementsAre("x is 7"));
//     engine.call("onTouchEvent", 0, 5.f, 5.f);
//
// One exists at a time. Its waits give up after half a minute.
#pragma once

#include <functional>
#include <future>
#include <string>
#include <vector>

#include "support/action_builder.h"
#include "support/fake_host.h"

class SkBitmap;
class SkCanvas;

namespace script {
/// Calls the host's method "report" with the string forms of the values, joined by spaces. A test that gives that
/// method a handler is thereby inside a script's call to the host.
inline Expr report(const Exprs& values) { return call("report", values); }
}  // namespace script

class HostedEngine {
public:
    enum class DrawThread { kStarted, kNotYet };
    static constexpr char kMoviePath[] = "movie.swf";

    /// Loads the library and its adapter, on a screen of 480 x 800 at 160 dpi.
    explicit HostedEngine(DrawThread drawThread = DrawThread::kStarted);
    /// Destroys the engine and unloads the library.
    ~HostedEngine();

    template <class... Arguments>
    JavaValue call(std::string_view native, const Arguments&... arguments) {
        return host.callNative(native, arguments...);
    }

    /// Calls nRun on a new thread, and returns when that has become the draw thread.
    void run();
    /// Waits for nRun to return, and answers what it did.
    int awaitRunEnd();
    /// destroyFlashEngine, then awaitRunEnd.
    int destroy();

    /// Serves the movie as kMoviePath and loads it; answers what the native did.
    int load(const std::vector<uint8_t>& movie, int width = 100, int height = 100, int x = 0, int y = 0);
    /// Makes a new int array of that size the drawing target.
    void usePixels(int width = 100, int height = 100);
    /// load, usePixels and doPlay. Throws when the movie does not load.
    void play(const std::vector<uint8_t>& movie, int width = 100, int height = 100, int x = 0, int y = 0);

    /// Of that array: 0xAARRGGBB, premultiplied.
    uint32_t colorAt(int x, int y);
    /// A press and its release.
    void tap(float x, float y);
    /// The native "callback", with values made by hostValue().
    void callBack(const std::string& name, std::vector<JavaValue> values = {});

    /// What scripts have reported since the host's calls were last cleared.
    std::vector<std::string> reports() const;
    /// The same once there are `count` and the script that made the last has ended.
    std::vector<std::string> awaitReports(int count);

    /// Waits until the draw thread has handled all that has been posted to it so far.
    void settle();
    /// Waits until `count` whole frames have run from now on. The movie must be playing.
    bool awaitFrames(int count = 1);
    /// Waits until `condition`, which is asked under the engine lock, holds.
    bool waitUntil(const std::function<bool()>& condition);

    FakeHost host;

private:
    std::future<int> run_;
    JavaValue pixels_;
    int pixelsWidth_ = 0;
};

/// What the host's Bitmap and Canvas are to the library. The native object must outlive its use by a native.
JavaValue javaBitmap(SkBitmap& bitmap);
JavaValue javaCanvas(SkCanvas& canvas);
