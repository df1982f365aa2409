// The sounds that one player is playing, and the loop that mixes them.
//
// Sounds are added and removed under the engine lock and the list lock. The mixing thread takes only the list lock, and
// only marks a sound that has ended: it never frees one and never touches a clip. Nothing here waits for that thread
// while it may be inside the host, because the host may call a native from there.
#pragma once

#include <atomic>
#include <list>
#include <memory>

#include "foundation/holders.h"
#include "foundation/weak.h"
#include "player/sound/mix_thread.h"
#include "player/sound/playing_sound.h"

class CAudioStreamPlayer;
struct _ddPlayer;

enum class MixerState { New = 0, Mixing = 1, SoundAdded = 2, Paused = 3 };

struct _ddSoundMixer : WeakTarget {
    CAudioStreamPlayer* device = nullptr;
    /// Under the engine lock.
    MixerState state = MixerState::New;

    // Under the list lock. The newest sound is the first.
    std::list<ddPlayingSound> playingSounds;
    std::list<ddStreamingSound> streamingSounds;
    /// The lowest rate of any sound that was ever started.
    int rateIndex = 3;
    /// Whether any of them was stereo.
    bool stereo = false;

    /// The loop runs, or is about to. It changes under the list lock.
    std::atomic<bool> running = false;
    /// Its player has gone.
    std::atomic<bool> retired = false;
    /// The last member, so that the thread ends before the others do.
    CMixThread mixThread;
};

/// Stops its sounds and the device. A mixer whose thread is still mixing is freed by a later call of this or the next.
void dd_destroySoundMixer(_ddSoundMixer* mixer);
using SoundMixerPtr = Owned<_ddSoundMixer, dd_destroySoundMixer>;
SoundMixerPtr dd_newSoundMixer();

/// Waits for the threads of all destroyed mixers, and has the device let go of the host. No mixer may be left, and no
/// native that the host calls from one of those threads may wait for the caller.
void closeSoundOutput();

// Starting. The clip may be null. Only MP3 starts, and only while its list is below the ceiling.

void ddSoundMixer_playSoundInstance(_ddSoundMixer* mixer, _ddDrawClip* clip, std::shared_ptr<ddSoundInstance> instance);
/// Only the first block of a stream starts one; the others are reached through it.
void ddSoundMixer_playSoundStreamBlock(_ddSoundMixer* mixer, _ddDrawClip* clip,
                                       std::shared_ptr<ddSoundStreamBlock> block);
/// Once a frame: has the loop run for the sounds that were added, and frees those that have ended.
void ddSoundMixer_playSoundWithMixer(_ddSoundMixer* mixer);

// Stopping

/// These stop what the clip started.
void ddSoundMixer_stop(_ddSoundMixer* mixer, const _ddDrawClip* clip);
void ddSoundMixer_stopStreamingSound(_ddSoundMixer* mixer, const _ddDrawClip* clip);
void ddSoundMixer_stopPlayingSound(_ddSoundMixer* mixer, const _ddDrawClip* clip);
/// Stops what the instance started. One with the stop flag starts nothing, and stops every start of its sound.
void ddSoundMixer_stopSoundInstance(_ddSoundMixer* mixer, const ddSoundInstance* instance);
/// These call the host last, and that may destroy the mixer.
void ddSoundMixer_stopAllSound(_ddSoundMixer* mixer, bool ended);
void ddSoundMixer_pause(_ddSoundMixer* mixer);
/// What a pause stopped stays silent.
inline void ddSoundMixer_pauseToPlay(_ddSoundMixer*) {}
/// A stream finds its blocks by itself, so a step has none to clear.
inline void ddSoundMixer_clearStreamBlocks(_ddSoundMixer*) {}

// The loop

/// On the mixing thread, until no sound is left or it is stopped. The host's taking of the samples sets its pace.
void ddSoundMixer_play(_ddSoundMixer* mixer);
/// One pass of every sound. Answers how many were still playing.
int ddSoundMixer_renderIntoBuffer(_ddSoundMixer* mixer, _ddSampleBuffer* buffers);

// The player's side

void ddPlayer_playingSounds(_ddPlayer* player);

inline constexpr int kNoStreamingSound = -2;
inline constexpr int kAnimationAhead = -1;
/// Where the clip of the newest stream stands against it: one of the two above, 0 when they are in step, or by how
/// many frames the clip is behind.
int ddPlayer_SoundAnimationCompare(_ddPlayer* player);
