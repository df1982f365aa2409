// The one sound output of the process. PCM collects in a buffer of our own, and goes to the host through the byte array
// that the host has lent us, its cache.
//
// The cache lock is held across every call to the host, so the host gets one at a time. The host may take long over
// such a call, and may call a native from inside it that waits for the engine lock. So whatever may be called under the
// engine lock (Stop, Pause, setCache, deleteInstance) never waits for the cache lock.
#pragma once

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "foundation/PetThread/critical_section.h"
#include "media/audio_device.h"

struct _ddSampleBuffer;

class CAudioStreamPlayer final : public IAudioDevice {
public:
    /// The pointer stays good for the life of the process.
    static CAudioStreamPlayer* getInstance();
    /// Lets go of the host's array and starts afresh, without a word to the host.
    static void deleteInstance();

    /// The first `size` bytes of the array become the cache; with a null array there is none. A size that the array
    /// does not have is refused.
    void setCache(JNIEnv* env, jbyteArray bytes, int size);

    void Open(int format, int sampleSize, int rateIndex, bool stereo) override;
    void Play(const unsigned char* bytes, int length) override;
    /// One pass of the mixer. False when no host is listening, and so nothing sets the pace.
    bool Play(const _ddSampleBuffer* buffers);
    void doPlay() override;
    void Stop(bool ended) override;
    void Stop() { Stop(true); }
    void Pause() override;

    /// Holds the cache lock, so that several calls follow each other with no other thread's in between.
    class Turn {
    public:
        explicit Turn(CAudioStreamPlayer* device) noexcept;
        /// A wait that may give up, as that of a CritScope.
        Turn(CAudioStreamPlayer* device, const std::atomic<bool>& giveUp) noexcept;
        ~Turn();

        explicit operator bool() const noexcept { return static_cast<bool>(*lock_); }

    private:
        CAudioStreamPlayer* device_;
        bool outermost_;
        std::optional<CritScope> lock_;
    };

private:
    struct Cache;
    enum class Request : uint32_t { Pause = 0x1, CutOff = 0x2, End = 0x4, Reset = 0x8 };
    static constexpr int kClosed = -1;

    std::shared_ptr<const Cache> cache();
    void replaceCache(std::shared_ptr<const Cache> cache);
    bool append(std::span<const uint8_t> bytes);
    bool handOver(std::span<const uint8_t> bytes);
    void close() noexcept;

    void request(Request what) noexcept;
    void serveRequests() noexcept;
    void serveRequestsIfFree() noexcept;

    /// What has been asked for while the cache lock was taken. Its holder serves them.
    std::atomic<uint32_t> requests_ = 0;

    /// Guards only the pointer.
    CriticalSection cacheSlotLock_;
    std::shared_ptr<const Cache> cache_;

    // Under the cache lock.
    CriticalSection cacheLock_;
    std::vector<uint8_t> waiting_;
    int rateIndex_ = kClosed;
    bool stereo_ = true;
    bool hostListens_ = true;
};

/// The rate in Hz that the host plays a rate index at.
int outputRateOf(int rateIndex);
