/*
 * Plays one file by a shared clock. open decodes and shows the first picture on the caller's
 * thread; then playPictures and playSound run on one thread each, with a Track of their own. Both
 * sleep in await, which compares a media time with origin_. resume, pause, setJavaVm and close
 * change the state under mutex_ and wake the sleepers through changed_. When both jobs have
 * returned, tracksLeft_ is 0 and the playback has ended.
 */
#include "media/playback.h"

#include <algorithm>

#include "media/audio_device.h"
#include "media/resampler.h"
#include "media/video_device.h"

namespace {

using namespace std::chrono_literals;

constexpr int kMaxSide = 4096;
/// Pictures whose time stamps stand still are not decoded flat out.
constexpr MediaTime kShortestStep = 4ms;
/// Sound goes out this early, so that the host never runs dry.
constexpr MediaTime kSoundLead = 100ms;

// How the audio device names the resampler's output.
constexpr int kPcmFormat = 2;
constexpr int kSampleBits = 16;
constexpr int kRateIndex = 3;

/// Attaches the calling thread as a daemon, which never keeps the VM from ending.
class Attachment {
public:
    Attachment(JavaVM* vm, const char* threadName) {
        JavaVMAttachArgs arguments{JNI_VERSION_1_4, const_cast<char*>(threadName), nullptr};
        void* env = nullptr;
        // Kept only after a successful attach, so the destructor detaches nothing that was not
        // attached here.
        if (vm && vm->AttachCurrentThreadAsDaemon(&env, &arguments) == JNI_OK) vm_ = vm;
    }
    ~Attachment() {
        if (vm_) vm_->DetachCurrentThread();
    }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

private:
    JavaVM* vm_ = nullptr;
};

/// A track has ended however its thread leaves it.
struct CountDownAtExit {
    ~CountDownAtExit() { --count; }
    std::atomic<int>& count;
};

MediaTime playingTime(int64_t pcmBytes) {
    // One second is 44100 * 4 = 176400 bytes. Multiplying first keeps the fraction: 8192 bytes
    // give 46439 microseconds.
    return MediaTime(1s) * pcmBytes / (Resampler::kRate * Resampler::kSampleBytes);
}

}  // namespace

Playback::Playback(const std::string& path, Options options)
    : path_(path), options_(options), pictures_(std::in_place, path, AVMEDIA_TYPE_VIDEO) {}

std::shared_ptr<Playback> Playback::open(const std::string& path, Options options) {
    auto playback = std::make_shared<Playback>(path, options);
    const AVFrame* first = playback->pictures_->next();
    // The first picture fixes the size of the frame buffer for the whole file, so the limit is
    // checked before the buffer is made.
    if (!first || std::max(first->width, first->height) > kMaxSide) return nullptr;
    FrameBuffer& buffer = playback->frameBuffer_.emplace(first->width, first->height, options.trueColor);
    if (!buffer.prepare(first)) return nullptr;
    buffer.publish();
    return playback;
}

void Playback::resume() {
    const std::lock_guard lock(mutex_);
    // Sets the origin back by the time already played: after a pause at 3 s it becomes now - 3 s,
    // and the clock goes on from 3 s. While the clock runs, another resume changes nothing.
    if (!origin_) origin_ = Clock::now() - pausedAt_;
    changed_.notify_all();
}

void Playback::pause() {
    const std::lock_guard lock(mutex_);
    // A second pause finds no origin and so keeps the time of the first.
    if (origin_) pausedAt_ = Clock::now() - *origin_;
    origin_.reset();
    changed_.notify_all();
}

void Playback::setJavaVm(JavaVM* vm) {
    const std::lock_guard lock(mutex_);
    // An optional, so that a null VM still counts as an answer and ends the wait in awaitJavaVm.
    vm_ = vm;
    changed_.notify_all();
}

void Playback::close() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

bool Playback::await(MediaTime time, IAudioDevice* device) {
    std::unique_lock lock(mutex_);
    while (!closed_) {
        if (origin_) {
            const Clock::time_point due = *origin_ + time;
            // Without pacing nothing waits for its time, but a pause still holds the thread, since
            // this is reached only while the clock runs.
            if (!options_.paced || Clock::now() >= due) return true;
            // A pause or close may cut the sleep short, and a resume moves the origin, so the loop
            // works out the due time afresh.
            changed_.wait_until(lock, due);
            continue;
        }
        // The device is called without the mutex, or a host that calls the player from there would
        // block. A resume in the meantime is not lost, because the wait below tests its condition
        // first.
        lock.unlock();
        if (device) device->Pause();
        lock.lock();
        changed_.wait(lock, [this] { return origin_ || closed_; });
    }
    return false;
}

JavaVM* Playback::awaitJavaVm() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return vm_ || closed_; });
    return vm_.value_or(nullptr);
}

void Playback::playPictures(IVideoDevice* device) {
    // Declared before the attachment and so destroyed after it: the track counts as ended only
    // once the thread has left the VM.
    const CountDownAtExit ending{tracksLeft_};
    const Attachment attachment(device ? awaitJavaVm() : nullptr, "VideoPictures");
    MediaTime due = pictures_->time();
    MediaTime duration = pictures_->duration();
    while (const AVFrame* picture = pictures_->next()) {
        // With due at 80 ms, a picture stamped 80 ms again is shown at 84 ms.
        due = std::max(pictures_->time(), due + kShortestStep);
        duration = pictures_->duration();
        // The conversion comes before the sleep, so that only publish is left to do when the
        // picture is due.
        if (!frameBuffer_->prepare(picture) || !await(due)) break;
        frameBuffer_->publish();
        if (device) device->updateSurface();
    }
    // An ended video keeps only its last picture.
    pictures_.reset();
    // Gives the last picture its time before the track counts as ended; after a close it returns
    // at once.
    await(due + duration);
}

void Playback::playSound(IAudioDevice* device) {
    const CountDownAtExit ending{tracksLeft_};
    if (device && options_.sound) streamSound(device);
}

// Every call to the device comes from this thread, so nothing is played after the Stop.
void Playback::streamSound(IAudioDevice* device) {
    Track track(path_, AVMEDIA_TYPE_AUDIO);
    const AVFrame* frame = track.next();
    const MediaTime start = track.time();
    // Sound that starts at 0 is due at -100 ms, so it goes out as soon as the clock runs. No
    // device is passed, since it has not been opened yet.
    if (!frame || !await(start - kSoundLead)) return;

    const Attachment attachment(awaitJavaVm(), "VideoSound");
    Resampler resampler;
    int64_t played = 0;
    bool open = true;
    while (open && resampler.push(frame)) {
        for (auto piece = resampler.pull(); !piece.empty(); piece = resampler.pull()) {
            // The bytes handed out so far set the time of each piece; the stamps of later frames
            // are not used.
            open = await(start + playingTime(played) - kSoundLead, device);
            if (!open) break;
            device->Open(kPcmFormat, kSampleBits, kRateIndex, true);
            device->Play(piece.data(), static_cast<int>(piece.size()));
            device->doPlay();
            played += static_cast<int64_t>(piece.size());
        }
        // The null frame after the last is pushed too, to get out what the resampler still holds,
        // so the loop ends only here.
        if (!frame) break;
        frame = track.next();
    }
    // Waits until the last piece has been heard. Stop gets true then, and false when the file was
    // closed before that.
    if (played > 0) device->Stop(await(start + playingTime(played), device));
}
