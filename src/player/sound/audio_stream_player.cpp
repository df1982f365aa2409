/*
 * Gathers PCM in one buffer and passes it to the Java host through a byte array that the host has
 * lent. Opening, playing and flushing each take a Turn, which holds the cache lock. Stop, Pause
 * and deleteInstance only set bits in a shared word; these are served at the start of an outermost
 * Turn, or as soon as the lock can be had. The lent array sits behind a small lock of its own, so
 * it can be exchanged while a hand-over is under way.
 */
#include "player/sound/audio_stream_player.h"

#include <algorithm>
#include <array>

#include "foundation/flags.h"
#include "foundation/guarded.h"
#include "foundation/host_calls.h"
#include "foundation/immortal.h"
#include "foundation/jni/references.h"
#include "player/sound/mp3_decoder.h"

namespace {

/// Of one sample on both channels. What the host gets is never cut inside one.
constexpr size_t kSampleBytes = 4;

}  // namespace

// Never changed once made, and shared, so a hand-over in progress keeps its array alive while
// setCache puts another in place. The global reference lets the array outlast the native call that
// brought it.
struct CAudioStreamPlayer::Cache {
    Cache(JNIEnv* env, jbyteArray bytes, size_t size) : array(env, bytes), size(size) {}

    GlobalRef<jbyteArray> array;
    size_t size;
};

// Indexes 0 and 1 both play at 11025. A value outside 0 to 3 comes back as it is, so 8000 stays
// 8000.
int outputRateOf(int rateIndex) {
    switch (rateIndex) {
        case 0:
        case 1: return 11025;
        case 2: return 22050;
        case 3: return 44100;
        default: return rateIndex;
    }
}

CAudioStreamPlayer* CAudioStreamPlayer::getInstance() {
    static Immortal<CAudioStreamPlayer> instance;
    return &*instance;
}

// The object itself stays. The cache goes at once, but the waiting PCM and the format are cleared
// only when the request is served.
void CAudioStreamPlayer::deleteInstance() {
    getInstance()->replaceCache(nullptr);
    getInstance()->request(Request::Reset);
}

void CAudioStreamPlayer::setCache(JNIEnv* env, jbyteArray bytes, int size) {
    if (!bytes) return replaceCache(nullptr);
    if (size < 0 || size > env->GetArrayLength(bytes)) return;
    auto cache = std::make_shared<const Cache>(env, bytes, size);
    // A cache under one sample would stall handOver: with 3 bytes a piece rounds down to 0 and the
    // loop never advances.
    replaceCache(cache->array && cache->size >= kSampleBytes ? std::move(cache) : nullptr);
}

std::shared_ptr<const CAudioStreamPlayer::Cache> CAudioStreamPlayer::cache() {
    const CritScope lock(cacheSlotLock_);
    return cache_;
}

void CAudioStreamPlayer::replaceCache(std::shared_ptr<const Cache> cache) {
    const CritScope lock(cacheSlotLock_);
    // The old cache leaves in the parameter, which outlives the lock, so its reference is dropped
    // outside it.
    cache_.swap(cache);
}

void CAudioStreamPlayer::Open(int format, int sampleSize, int rateIndex, bool stereo) {
    const Turn turn(this);
    // Only rate and channels are compared. After close the rate is kClosed, so the next Open
    // reaches the host even with the same settings.
    if (rateIndex == rateIndex_ && stereo == stereo_) return;
    // What waits was made for the old settings, so it goes out before they change.
    doPlay();
    rateIndex_ = rateIndex;
    stereo_ = stereo;
    CallJavaOpenSoundPlayer(format, sampleSize, outputRateOf(rateIndex), stereo);
}

void CAudioStreamPlayer::Play(const unsigned char* bytes, int length) {
    if (!bytes || length <= 0) return;
    const Turn turn(this);
    append({bytes, static_cast<size_t>(length)});
}

bool CAudioStreamPlayer::Play(const _ddSampleBuffer* buffers) {
    const Turn turn(this);
    std::array<uint8_t, kPassSamples * kSampleBytes> packed;
    return append({packed.data(), ddMP3Decoder_getFramePcmData(buffers, stereo_, kPassSamples, packed, 0)});
}

bool CAudioStreamPlayer::append(std::span<const uint8_t> bytes) {
    const std::shared_ptr<const Cache> target = cache();
    if (!target) return false;
    waiting_.insert(waiting_.end(), bytes.begin(), bytes.end());
    // The new bytes are already counted in the size, so this asks whether another block like this
    // one would still fit. With a cache of 4096 and blocks of 1024, three blocks wait and the
    // fourth sends all 4096.
    if (waiting_.size() + bytes.size() > target->size) doPlay();
    return hostListens_;
}

void CAudioStreamPlayer::doPlay() {
    const Turn turn(this);
    if (waiting_.empty()) return;
    hostListens_ = handOver(waiting_);
    // Cleared even when the host took nothing, so PCM that failed is dropped and not tried again.
    waiting_.clear();
}

// More than the cache holds goes in pieces. The host may lend another cache from inside any of the calls.
bool CAudioStreamPlayer::handOver(std::span<const uint8_t> bytes) {
    JNIEnv* env = GetJavaEnv();
    while (!bytes.empty()) {
        const std::shared_ptr<const Cache> target = cache();
        if (!env || !target) return false;
        // A cut piece is rounded down to whole samples: 10000 bytes through a cache of 4098 go as
        // 4096, 4096 and 1808.
        const size_t piece = bytes.size() <= target->size ? bytes.size() : target->size / kSampleBytes * kSampleBytes;
        env->SetByteArrayRegion(target->array.get(), 0, static_cast<jsize>(piece),
                                reinterpret_cast<const jbyte*>(bytes.data()));
        if (clearJavaException(env) || !CallJavaPlaySound(static_cast<int>(piece))) return false;
        bytes = bytes.subspan(piece);
    }
    return true;
}

void CAudioStreamPlayer::Stop(bool ended) { request(ended ? Request::End : Request::CutOff); }
void CAudioStreamPlayer::Pause() { request(Request::Pause); }

void CAudioStreamPlayer::close() noexcept {
    waiting_.clear();
    rateIndex_ = kClosed;
    stereo_ = hostListens_ = true;
}

void CAudioStreamPlayer::request(Request what) noexcept {
    requests_.fetch_or(static_cast<uint32_t>(what));
    // A thread that already holds the lock may be inside handOver, called back by the host.
    // Serving now could clear the buffer that handOver is still reading, so the request waits
    // until the lock is left.
    if (!cacheLock_.CurrentThreadIsOwner()) serveRequestsIfFree();
}

void CAudioStreamPlayer::serveRequests() noexcept {
    // Takes all the bits in one step, so a request made from here on is kept for the next look.
    // The same request made twice before that is served once.
    const auto requests = Flags<Request>::fromWord(requests_.exchange(0));
    if (requests.has({Request::CutOff, Request::End, Request::Reset})) close();
    if (requests.has(Request::Reset)) waiting_.shrink_to_fit();
    runGuarded([&] {
        if (requests.has(Request::Pause)) CallJavaPausePlaySound();
        if (requests.has(Request::CutOff)) CallJavaStopPlaySound(false);
        if (requests.has(Request::End)) CallJavaStopPlaySound(true);
    });
}

// Every holder comes here after it has left the lock, so a request that found the lock taken is never left lying. The
// word is read by writing it, which orders that look after the leaving.
void CAudioStreamPlayer::serveRequestsIfFree() noexcept {
    while (requests_.fetch_or(0) != 0) {
        const CritScope lock(cacheLock_, std::try_to_lock);
        if (!lock) return;
        serveRequests();
    }
}

// Ownership has to be asked before the lock is taken, since afterwards the answer would be yes
// every time. An inner Turn serves nothing, so the work of the outer one isn't cleared halfway.
CAudioStreamPlayer::Turn::Turn(CAudioStreamPlayer* device) noexcept
    : device_(device),
      outermost_(!device->cacheLock_.CurrentThreadIsOwner()),
      lock_(std::in_place, device->cacheLock_) {
    if (outermost_) device_->serveRequests();
}

CAudioStreamPlayer::Turn::Turn(CAudioStreamPlayer* device, const std::atomic<bool>& giveUp) noexcept
    : device_(device),
      outermost_(!device->cacheLock_.CurrentThreadIsOwner()),
      lock_(std::in_place, device->cacheLock_, giveUp) {
    if (outermost_ && *this) device_->serveRequests();
}

CAudioStreamPlayer::Turn::~Turn() {
    // The lock must go first: a request that arrives while it is still held relies on the look
    // that follows.
    lock_.reset();
    if (outermost_) device_->serveRequestsIfFree();
}
