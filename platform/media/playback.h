// One open file. The player and the two threads that play it share it, and the last of them to let go frees it.
// Both threads go by one clock, which stands still during a pause; they then sleep until they are told otherwise.
#pragma once

#include <jni.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "media/frame_buffer.h"
#include "media/track.h"

class IAudioDevice;
class IVideoDevice;

class Playback {
public:
    struct Options {
        bool sound = false;
        bool trueColor = false;
        bool paced = false;
    };

    /// Paused, with its first picture in the frame buffer. Null when the file has none.
    static std::shared_ptr<Playback> open(const std::string& path, Options options);
    Playback(const std::string& path, Options options);

    FrameBuffer& frameBuffer() { return *frameBuffer_; }
    bool hasEnded() const { return tracksLeft_ == 0; }

    void resume();
    void pause();
    void setJavaVm(JavaVM* vm);
    /// Has both threads return soon.
    void close();

    /// What the threads do: each is called once, and returns at the end of its track. The devices may be null.
    void playPictures(IVideoDevice* device);
    void playSound(IAudioDevice* device);

private:
    using Clock = std::chrono::steady_clock;

    /// Sleeps until the clock shows `time`; false once closed. The device, if any, is told of each pause.
    bool await(MediaTime time, IAudioDevice* device = nullptr);
    JavaVM* awaitJavaVm();
    void streamSound(IAudioDevice* device);

    const std::string path_;
    const Options options_;
    /// Once the file is open, these belong to the pictures' thread.
    std::optional<Track> pictures_;
    std::optional<FrameBuffer> frameBuffer_;
    std::atomic<int> tracksLeft_ = 2;

    std::mutex mutex_;
    std::condition_variable changed_;
    /// When the clock showed 0, had it never stood still. Nothing during a pause.
    std::optional<Clock::time_point> origin_;
    Clock::duration pausedAt_{};
    std::optional<JavaVM*> vm_;
    bool closed_ = false;
};
