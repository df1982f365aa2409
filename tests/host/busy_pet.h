// A movie that keeps every part of the engine at work, and the host that serves it. Its callbacks "pauseMovie",
// "resumeMovie", "closeMovie" and "closeAllMovie" call the global functions of those names.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/hosted_engine.h"

class BusyPet {
public:
    /// What the movie reports, each time that it happens.
    static constexpr std::string_view kActivities[] = {
        "frame", "interval", "taskRun", "taskEnd",  "callback",     "key",          "press",       "gesture",
        "phone", "resized",  "sensor",  "download", "loadedAtOnce", "loadedByTask", "loadedLater", "loadedFromAfar"};

    /// `inCallOut` is run inside every call that the movie causes to the host, on the thread that makes it.
    explicit BusyPet(
        HostedEngine& engine, std::function<void()> inCallOut = [] {});
    /// Destroys the engine, so that no thread is left that could call the host.
    ~BusyPet();

    /// Loads the movie, with sound switched on; answers what the native did.
    int load(int width = 100, int height = 100);
    /// Lends the engine a new array for its sound.
    void lendCache();
    /// The callback "keep", whose values the movie stores in a cycle.
    void callBack();
    /// Has the movie load a video with sound. It shows nothing in a build without the media library.
    void showVideo();
    /// Enough samples for one to reach the movie.
    void shake();
    /// For both of the movie's downloads.
    void reportDownloads(int status);

    int count(std::string_view activity) const;

private:
    void serve(const std::string& method, FakeHost::Handler answer = nullptr);

    HostedEngine& engine_;
    const std::vector<uint8_t> movie_;
    const std::function<void()> inCallOut_;
    std::array<std::atomic<int>, std::size(kActivities)> counts_{};
};
