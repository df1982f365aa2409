/*
 * Plays test tones into a timeline and records what the library sends to the host's sound calls.
 * The handlers that Speaker registers fill a State under one mutex: samples gather there until
 * take() removes them, and a budget of calls can hold playSound back. awaitEnd() waits for the end
 * reports before it takes the recording, in which level() then measures one frequency.
 */
#include "support/speaker.h"

#include <chrono>
#include <complex>
#include <condition_variable>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "foundation/jni/references.h"
#include "player/sound/audio_stream_player.h"
#include "player/sound/mp3_decoder.h"
#include "support/scratch_folder.h"

std::vector<uint8_t> Tone::bytes() const { return fileBytes(fixturePath(file)); }

void Tone::streamInto(swf::Timeline& timeline, const std::vector<uint8_t>& script) const {
    const std::vector<uint8_t> data = bytes();
    // All frames are of one size, but for a byte of padding that a bit of the header announces.
    const size_t unpadded = data.size() / frames;
    timeline.streamHead(encoding);
    for (auto frame = data.begin(); frame != data.end();) {
        // The division above has dropped the padding bytes, so the frame's own bit decides whether
        // to add one.
        const auto end = frame + static_cast<ptrdiff_t>(unpadded + (frame[2] >> 1 & 1));
        timeline.streamBlock({frame, end});
        if (!script.empty()) timeline.script(script);
        timeline.showFrame();
        frame = end;
    }
}

double Recording::level(double hertz, size_t pass, bool onTheRight) const {
    const std::vector<int16_t>& channel = onTheRight ? right : left;
    std::complex<double> sum;
    for (int i = 0; i < kPassSamples; ++i) {
        // This window averages 1, so it keeps the amplitude of the tone while it damps distant
        // frequencies.
        const double hann = 1 - std::cos(2 * std::numbers::pi * i / kPassSamples);
        sum += hann * channel.at(pass * kPassSamples + i) * std::polar(1.0, 2 * std::numbers::pi * hertz * i / rate);
    }
    // A sine with a peak of 16384 sums to 16384 * kPassSamples / 2, which gives 0.5 here.
    return 2 * std::abs(sum) / kPassSamples / 32768;
}

// The handlers hold it too, so it outlives the Speaker for as long as the host keeps them.
struct Speaker::State {
    JavaValue cache;
    std::mutex mutex;
    std::condition_variable changed;
    Recording heard;
    bool stereo = false;
    int allowed = INT32_MAX;
    int ends = 0;

    void open(int rate, bool twoChannels) {
        const std::lock_guard lock(mutex);
        heard.rate = rate;
        stereo = twoChannels;
    }

    void play(size_t length) {
        const std::vector<uint8_t> bytes = cache.bytes();
        std::unique_lock lock(mutex);
        for (size_t at = 0; at < length; at += 2) {
            // In stereo the samples alternate: offsets 0, 4 and 8 are left, 2, 6 and 10 right,
            // each with its low byte first.
            auto& channel = stereo && at % 4 != 0 ? heard.right : heard.left;
            channel.push_back(static_cast<int16_t>(bytes.at(at) | bytes.at(at + 1) << 8));
        }
        // The samples are already recorded, so a test can take them while this call is held. The
        // wait releases the mutex, or allow() could never get in.
        changed.wait(lock, [this] { return allowed > 0; });
        --allowed;
    }

    void stop(bool ended) {
        const std::lock_guard lock(mutex);
        if (ended) ++ends;
        changed.notify_all();
    }
};

Speaker::Speaker(FakeHost& host, int cacheSize) : state_(std::make_shared<State>()) {
    state_->cache = std::vector<uint8_t>(cacheSize);
    host.on("openSoundPlayer", [state = state_](const HostCall& call) {
        return state->open(call.arguments[2].integer(), call.arguments[3].boolean()), JavaValue();
    });
    host.on("playSound",
            [state = state_](const HostCall& call) { return state->play(call.arguments[1].integer()), JavaValue(); });
    host.on("stopPlaySound",
            [state = state_](const HostCall& call) { return state->stop(call.arguments[0].boolean()), JavaValue(); });

    const LocalRef<jbyteArray> array(host.env(), host.newLocalReference(state_->cache));
    CAudioStreamPlayer::getInstance()->setCache(host.env(), array.get(), cacheSize);
}

Speaker::~Speaker() { allowAll(); }

const JavaValue& Speaker::cache() const { return state_->cache; }

Recording Speaker::take() {
    const std::lock_guard lock(state_->mutex);
    return {state_->heard.rate, std::exchange(state_->heard.left, {}), std::exchange(state_->heard.right, {})};
}

Recording Speaker::awaitEnd(int count) {
    {
        std::unique_lock lock(state_->mutex);
        // `ends` is never reset, so waiting for a second sound needs a count of 2.
        if (!state_->changed.wait_for(lock, std::chrono::seconds(30), [&] { return state_->ends >= count; })) {
            throw std::runtime_error("the sound did not end");
        }
    }
    // take() locks the same mutex, so the lock above must be gone by now.
    return take();
}

void Speaker::allow(int calls) {
    const std::lock_guard lock(state_->mutex);
    state_->allowed = calls;
    state_->changed.notify_all();
}
