// The library's entry, and the object that it gives out.
#include <utility>

#include "media/media_player_interface.h"
#include "media/playback.h"
#include "media/worker.h"

namespace {

/// The largest block that a count in a file can have FFmpeg allocate.
constexpr size_t kMaxAllocation = 64 << 20;

// Holds the settings for the next file and the Playback of the open one; playback_ is null
// whenever no file is open.
class MediaPlayer final : public MediaPlayerInterface {
public:
    MediaPlayer() {
        // Both settings hold for FFmpeg in the whole process, so they are made once, before any
        // file is opened.
        av_log_set_level(AV_LOG_QUIET);
        av_max_alloc(kMaxAllocation);
    }

    void open(const char* path) override {
        // The last file goes first, so a null path or a failed open leaves the player without a
        // file.
        close();
        if (path) closeOnFailure([&] { playback_ = Playback::open(path, options_); });
    }

    void play() override {
        if (!playback_) return;
        playback_->resume();
        // Only the first play of a file hands out jobs; later calls just set the clock going
        // again. If the second job cannot be given, close also ends the first.
        if (!std::exchange(started_, true)) closeOnFailure([this] { startThreads(); });
    }

    void pause() override {
        if (playback_) playback_->pause();
    }

    void setJavaVm(JavaVM* vm) override {
        if (playback_) playback_->setJavaVm(vm);
    }

    void release(const void* owner) override {
        // A former owner that lets go late must not close the file of its successor.
        if (owner == owner_) reset();
    }

    void reset() override {
        close();
        options_ = {};
        owner_ = nullptr;
        audioDevice_ = nullptr;
        videoDevice_ = nullptr;
    }

    void awaitIdle() override {
        pictureWorker_.awaitIdle();
        soundWorker_.awaitIdle();
    }

    void getWidth(int* width) override { *width = playback_ ? playback_->frameBuffer().width() : 0; }
    void getHeight(int* height) override { *height = playback_ ? playback_->frameBuffer().height() : 0; }
    bool isTrueColor() override { return playback_ ? playback_->frameBuffer().isTrueColor() : options_.trueColor; }
    uint8_t* getFrameBuffer() override { return playback_ ? playback_->frameBuffer().pixels() : nullptr; }
    bool isEnd() override { return !playback_ || playback_->hasEnded(); }

    void lockFrame() override {
        // The lock outlasts this call in a member, and its mutex lies inside the playback.
        // Assigning an empty lock in unlockFrame releases it, which has to happen on the same
        // thread.
        if (playback_) frameLock_ = std::unique_lock(playback_->frameBuffer().lock());
    }
    void unlockFrame() override { frameLock_ = {}; }

    void setAudioDevice(IAudioDevice* device) override { audioDevice_ = device; }
    void setVideoDevice(IVideoDevice* device) override { videoDevice_ = device; }
    void setOwner(const void* owner) override { owner_ = owner; }
    void setSoundEnabled(int on) override { options_.sound = on != 0; }
    void setTrueColor(int on) override { options_.trueColor = on != 0; }
    void setPaced(int on) override { options_.paced = on != 0; }

private:
    void startThreads() {
        // Each job holds its own share of the playback, so close can drop the player's while the
        // threads are still leaving. The device pointers are copied here, so setting another one
        // later does not reach a file that has started.
        pictureWorker_.give([playback = playback_, device = videoDevice_] { playback->playPictures(device); });
        soundWorker_.give([playback = playback_, device = audioDevice_] { playback->playSound(device); });
    }

    void close() {
        // This only signals the threads. A job of the next file waits in its worker until the old
        // one has returned.
        if (playback_) playback_->close();
        playback_ = nullptr;
        started_ = false;
    }

    /// Without memory or threads, a file is one that does not open.
    void closeOnFailure(auto work) {
        try {
            work();
        } catch (const std::exception&) {
            close();
        }
    }

    Playback::Options options_;
    const void* owner_ = nullptr;
    IAudioDevice* audioDevice_ = nullptr;
    IVideoDevice* videoDevice_ = nullptr;
    std::shared_ptr<Playback> playback_;
    bool started_ = false;
    std::unique_lock<std::mutex> frameLock_;
    Worker pictureWorker_;
    Worker soundWorker_;
};

/// Never destroyed: a process may end while a video plays.
union Instance {
    // A union does not construct or destroy such a member by itself. The empty destructor leaves
    // the workers' mutexes intact for threads that still run at exit.
    Instance() : player() {}
    ~Instance() {}

    MediaPlayer player;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) MediaPlayerInterface* GetMediaPlayerInterface() {
    static Instance instance;
    return &instance.player;
}
