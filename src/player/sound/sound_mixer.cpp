#include "player/sound/sound_mixer.h"

#include <algorithm>
#include <mutex>

#include "foundation/PetThread/thread.h"
#include "foundation/guarded.h"
#include "foundation/immortal.h"
#include "foundation/limits.h"
#include "player/display/draw_clip.h"
#include "player/player.h"
#include "player/sound/audio_stream_player.h"

namespace {

/// The output is this wide whatever a sound's tag claims.
constexpr int kOutputBits = 16;

using MixerList = std::list<std::unique_ptr<_ddSoundMixer>>;

/// Destroyed mixers whose threads had not come back from the host yet.
struct RetiredMixers {
    std::mutex mutex;
    MixerList mixers;
};

RetiredMixers& retiredMixers() {
    static Immortal<RetiredMixers> instance;
    return *instance;
}

void retire(std::unique_ptr<_ddSoundMixer> mixer) {
    const std::lock_guard lock(retiredMixers().mutex);
    MixerList& mixers = retiredMixers().mixers;
    mixers.remove_if([](const auto& earlier) { return !earlier->mixThread.IsMixing(); });
    if (!mixer->mixThread.IsMixing()) return;
    // Without memory for the entry it is better lost than waited for.
    if (!runGuarded([&] { mixers.push_back(std::move(mixer)); })) static_cast<void>(mixer.release());
}

template <class Sound>
constexpr ClipSound kStateBit = std::is_same_v<Sound, ddPlayingSound> ? ClipSound::Event : ClipSound::Stream;

/// A clip keeps its bit for as long as one of its sounds is left.
template <class Sound, class Predicate>
void removeSounds(std::list<Sound>& sounds, Predicate matches) {
    const size_t removed = sounds.remove_if([&](const Sound& sound) {
        if (!matches(sound)) return false;
        ddDrawClip_setSoundState(sound.clip.get(), kStateBit<Sound>, false);
        return true;
    });
    if (removed == 0) return;
    for (const Sound& sound : sounds) ddDrawClip_setSoundState(sound.clip.get(), kStateBit<Sound>, true);
}

void removeAllSounds(_ddSoundMixer* mixer) {
    const CritScope lock(mixer->mixThread.listLock());
    removeSounds(mixer->playingSounds, [](const auto&) { return true; });
    removeSounds(mixer->streamingSounds, [](const auto&) { return true; });
}

void removeEndedSounds(_ddSoundMixer* mixer) {
    removeSounds(mixer->playingSounds, [](const ddPlayingSound& sound) { return !sound.active; });
    // Once the newest stream has ended, the animation follows none of the older ones.
    std::list<ddStreamingSound>& streams = mixer->streamingSounds;
    const bool anyActive = std::ranges::any_of(streams, &ddStreamingSound::active);
    const ddStreamingSound* kept = anyActive ? &streams.front() : nullptr;
    removeSounds(streams, [&](const ddStreamingSound& stream) { return !stream.active && &stream != kept; });
}

/// Null when the sound cannot be played.
template <class Sound>
Sound* addSound(_ddSoundMixer* mixer, std::list<Sound>& sounds, _ddDrawClip* clip, const SoundEncoding& encoding) {
    if (encoding.format != SoundFormat::Mp3 || encoding.rate < 0 || encoding.rate > 3) return nullptr;
    removeEndedSounds(mixer);
    if (sounds.size() >= limits::kPlayingSounds) return nullptr;

    Sound& sound = sounds.emplace_front();
    sound.clip = clip;
    ddDrawClip_setSoundState(clip, kStateBit<Sound>, true);
    mixer->state = MixerState::SoundAdded;
    mixer->rateIndex = std::min(mixer->rateIndex, encoding.rate);
    mixer->stereo = mixer->stereo || encoding.stereo;
    return &sound;
}

template <class Sound, class Decode>
void renderSounds(_ddSoundMixer* mixer, _ddSampleBuffer* buffers, std::list<Sound>& sounds, Decode decode, int& count) {
    for (Sound& sound : sounds) {
        bool playing = false;
        runGuarded([&] { playing = decode(buffers, &sound, mixer->rateIndex, mixer->stereo, count); });
        sound.active = playing;
        if (playing) ++count;
    }
}

struct Pass {
    _ddSampleBuffer buffers;
    int rateIndex = 0;
    bool stereo = false;
};

/// False at the loop's end. That it ran dry is settled under the same lock that sounds are added under, so a new sound
/// is either in this pass or finds the loop stopped and starts another.
bool renderPass(_ddSoundMixer* mixer, Pass& pass) {
    const CritScope lock(mixer->mixThread.listLock());
    pass = {{}, mixer->rateIndex, mixer->stereo};
    if (mixer->running && ddSoundMixer_renderIntoBuffer(mixer, &pass.buffers) == 0) mixer->running = false;
    return mixer->running;
}

/// False when nobody took the pass.
bool ddSoundMixer_playSoundInBuffer(_ddSoundMixer* mixer, const Pass& pass) {
    const CAudioStreamPlayer::Turn turn(mixer->device, mixer->retired);
    // Whoever stops the loop stops the device next, and that must not be opened again.
    if (!turn || !mixer->running) return true;
    mixer->device->Open(static_cast<int>(SoundFormat::Mp3), kOutputBits, pass.rateIndex, pass.stereo);
    return mixer->device->Play(&pass.buffers);
}

}  // namespace

SoundMixerPtr dd_newSoundMixer() {
    SoundMixerPtr mixer(new _ddSoundMixer);
    mixer->device = CAudioStreamPlayer::getInstance();
    return mixer;
}

void dd_destroySoundMixer(_ddSoundMixer* mixer) {
    if (!mixer) return;
    mixer->clearWeakLinks();
    mixer->retired = true;
    ddSoundMixer_stopAllSound(mixer, false);
    retire(std::unique_ptr<_ddSoundMixer>(mixer));
}

void closeSoundOutput() {
    MixerList mixers;
    {
        const std::lock_guard lock(retiredMixers().mutex);
        mixers.swap(retiredMixers().mixers);
    }
    mixers.clear();
    CAudioStreamPlayer::deleteInstance();
}

void ddSoundMixer_playSoundInstance(_ddSoundMixer* mixer, _ddDrawClip* clip,
                                    std::shared_ptr<ddSoundInstance> instance) {
    if (!instance->sound) return;
    const CritScope lock(mixer->mixThread.listLock());
    if (ddPlayingSound* playing = addSound(mixer, mixer->playingSounds, clip, *instance->sound)) {
        playing->loopCount = instance->loopCount;
        playing->instance = std::move(instance);
    }
}

void ddSoundMixer_playSoundStreamBlock(_ddSoundMixer* mixer, _ddDrawClip* clip,
                                       std::shared_ptr<ddSoundStreamBlock> block) {
    if (!block->first) return;
    const CritScope lock(mixer->mixThread.listLock());
    if (ddStreamingSound* stream = addSound(mixer, mixer->streamingSounds, clip, *block)) {
        stream->startFrame = clip ? clip->playHead : 0;
        stream->block = block.get();
        stream->firstBlock = std::move(block);
    }
}

void ddSoundMixer_playSoundWithMixer(_ddSoundMixer* mixer) {
    const CritScope lock(mixer->mixThread.listLock());
    removeEndedSounds(mixer);
    if (mixer->state == MixerState::Mixing || (mixer->playingSounds.empty() && mixer->streamingSounds.empty())) return;
    if (mixer->mixThread.Start(mixer)) {
        mixer->state = MixerState::Mixing;
    } else {
        // A stream that never moves would hold the animation back for good.
        removeAllSounds(mixer);
    }
}

void ddSoundMixer_stop(_ddSoundMixer* mixer, const _ddDrawClip* clip) {
    const CritScope lock(mixer->mixThread.listLock());
    ddSoundMixer_stopStreamingSound(mixer, clip);
    ddSoundMixer_stopPlayingSound(mixer, clip);
}

void ddSoundMixer_stopStreamingSound(_ddSoundMixer* mixer, const _ddDrawClip* clip) {
    const CritScope lock(mixer->mixThread.listLock());
    removeSounds(mixer->streamingSounds, [&](const ddStreamingSound& stream) { return stream.clip == clip; });
}

void ddSoundMixer_stopPlayingSound(_ddSoundMixer* mixer, const _ddDrawClip* clip) {
    const CritScope lock(mixer->mixThread.listLock());
    removeSounds(mixer->playingSounds, [&](const ddPlayingSound& playing) { return playing.clip == clip; });
}

void ddSoundMixer_stopSoundInstance(_ddSoundMixer* mixer, const ddSoundInstance* instance) {
    const CritScope lock(mixer->mixThread.listLock());
    removeSounds(mixer->playingSounds, [&](const ddPlayingSound& playing) {
        return instance->stop ? playing.instance->sound == instance->sound : playing.instance.get() == instance;
    });
}

void ddSoundMixer_stopAllSound(_ddSoundMixer* mixer, bool ended) {
    mixer->mixThread.Stop();
    removeAllSounds(mixer);
    CAudioStreamPlayer::getInstance()->Stop(ended);
}

void ddSoundMixer_pause(_ddSoundMixer* mixer) {
    mixer->state = MixerState::Paused;
    ddSoundMixer_stopAllSound(mixer, false);
}

void ddSoundMixer_play(_ddSoundMixer* mixer) {
    Pass pass;
    while (renderPass(mixer, pass)) {
        bool taken = false;
        runGuarded([&] { taken = ddSoundMixer_playSoundInBuffer(mixer, pass); });
        // With nobody listening the sound passes in silence, and its stream still paces the animation.
        if (!taken) Thread::SleepMs(kPassSamples * 1000 / outputRateOf(pass.rateIndex));
    }

    // The device of a destroyed mixer has been stopped, and may be playing for the next movie by now.
    const CAudioStreamPlayer::Turn turn(mixer->device, mixer->retired);
    if (!turn || mixer->retired) return;
    // A stop would drop the sound's end, or all of one that is shorter than the cache.
    mixer->device->doPlay();
    mixer->device->Stop(true);
}

int ddSoundMixer_renderIntoBuffer(_ddSoundMixer* mixer, _ddSampleBuffer* buffers) {
    const CritScope lock(mixer->mixThread.listLock());
    int count = 0;
    renderSounds(mixer, buffers, mixer->playingSounds, ddMP3Decoder_decodePlayingSound, count);
    renderSounds(mixer, buffers, mixer->streamingSounds, ddMP3Decoder_decodeStreamSound, count);
    return count;
}

void ddPlayer_playingSounds(_ddPlayer* player) {
    if (player->soundMixer) ddSoundMixer_playSoundWithMixer(player->soundMixer.get());
}

int ddPlayer_SoundAnimationCompare(_ddPlayer* player) {
    _ddSoundMixer* mixer = player->soundMixer.get();
    if (!mixer) return kNoStreamingSound;
    const CritScope lock(mixer->mixThread.listLock());
    if (mixer->streamingSounds.empty()) return kNoStreamingSound;
    ddStreamingSound& stream = mixer->streamingSounds.front();
    if (!stream.active || !stream.block || !stream.clip) return kNoStreamingSound;

    const int behind = stream.framesSeen + stream.startFrame - stream.clip->playHead;
    if (stream.framesSeen == stream.blocksDone) return behind < 1 ? kAnimationAhead : 0;
    stream.framesSeen = stream.blocksDone;
    return std::max(behind, 0);
}
