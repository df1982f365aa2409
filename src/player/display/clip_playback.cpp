// The play head of a clip, and what it knows of its sounds.
#include <algorithm>

#include "action/classes/movie_clip_class.h"
#include "player/characters/movie_clip.h"
#include "player/display/draw_clip.h"
#include "player/display/draw_video.h"
#include "player/display/timeline_replay.h"
#include "player/player.h"
#include "player/sound/sound_mixer.h"

namespace {

// A clip without a definition reports 0 for all of these values.
int definitionValue(const _ddDrawClip* clip, int ddMovieClip::*field) {
    return clip->definition ? (*clip->definition).*field : 0;
}

// The play head counts from 0, so with 10 frames the last is 9. The total is the one from the
// header, not the number of frames read so far.
bool isAtLastFrame(const _ddDrawClip* clip) { return clip->playHead + 1 == ddDrawClip_getTotalFrames(clip); }

/// The actions of a timeline with one frame run once; those of any other at every step.
void queueFrameActions(_ddPlayer* player, _ddDrawClip* clip) {
    const int frames = ddMovieClip_getFramesTotal(clip->definition.get());
    // The replay flag overrides both limits, so that a jump or a restart runs the actions of a
    // single frame again.
    if (!clip->clipFlags.has(ClipFlag::ReplayActions) && (clip->playHead >= frames || frames == 1)) return;
    // The flag ends with the last frame. With 3 frames it holds at heads 0 and 1 and goes at 2;
    // with one frame it goes at once, so the next step queues nothing.
    if (clip->playHead + 1 >= frames) clip->clipFlags.clear(ClipFlag::ReplayActions);
    ddTimeline_scheduleActions(player, clip->definition->timeline.get(), clip->object.get(), clip->playHead);
}

/// The video is placed by the clip's first step.
bool hasVideoEnded(const _ddDrawClip* clip) {
    for (const auto& [depth, child] : clip->displayList.byDepth) {
        if (const auto* video = drawableAs<_ddDrawVideo>(child.get())) return ddDrawVideo_isEnd(video);
    }
    // With no video among the children, a clip that has taken its first step counts as ended.
    // Before that step the video may just not be placed yet.
    return clip->clipFlags.has(ClipFlag::Loaded);
}

}  // namespace

void ddDrawClip_advancePlayhead(_ddPlayer* player, _ddDrawClip* clip) {
    const int frames = ddDrawClip_getTotalFrames(clip);
    if (frames == ddMovieClip::kVideoFrameCount) {
        // Its onEnd runs in every frame from the end on, until a script stops or replaces the clip.
        if (hasVideoEnded(clip)) ddPlayer_addEndOfFrameClip(player, clip);
        return;
    }
    if (!clip->clipFlags.has(ClipFlag::Playing)) return;

    // Before the first step the head stays put, or the first frame would be skipped.
    if (clip->clipFlags.has(ClipFlag::Loaded)) ++clip->playHead;
    // This lets the next ddDrawClip_step do its work again.
    clip->clipFlags.clear(ClipFlag::Stepped);
    if (frames == 1) ddDrawClip_stop(player, clip);
    // With 3 frames a head of 2 goes to 3 and wraps to 0. This must come before the test for the
    // last frame, which would miss a single frame whose head is at 1.
    if (clip->playHead >= frames) clip->playHead = 0;
    if (isAtLastFrame(clip)) ddPlayer_addEndOfFrameClip(player, clip);
}

void ddDrawClip_step(_ddPlayer* player, _ddDrawClip* clip) {
    // A clip steps once for each time the flag is cleared, so a clip that was stepped when it was
    // placed is not stepped twice in the same frame.
    if (clip->clipFlags.has(ClipFlag::Stepped)) return;
    clip->clipFlags.set(ClipFlag::Stepped);

    if (clip->definition) {
        ddTimeline_playFrameSounds(player, clip->definition->timeline.get(), clip);
        queueFrameActions(player, clip);
        ddTimeline_updateClipDisplay(player, clip->definition->timeline.get(), clip);
        clip->cachedRect = ddInvalidRect;
    }
    if (clip->clipFlags.has(ClipFlag::Loaded)) return;
    // Off the stage, or with nothing pending, no load scripts are queued, but the clip still
    // counts as loaded afterwards.
    if (clip->onLoadPending && ddDrawClip_isOnStage(clip)) ddDrawClip_scheduleOnloadAction(player, clip);
    clip->clipFlags.set(ClipFlag::Loaded);
}

void ddDrawClip_gotoFrame(_ddPlayer* player, _ddDrawClip* clip, int frame) {
    if (!clip->definition) return;
    const int lastRead = clip->definition->framesRead - 1;
    // The target is limited to the frames read. With 5 read, frame 9 goes to 4 and frame -1 to 0;
    // with none read the result is 0 as well.
    const int target = std::max(0, std::min(frame, lastRead));
    // A jump to the current frame does nothing, not even run its actions.
    if (target == clip->playHead) return;

    const BusyScope busy(player);
    const _ddTimeline* timeline = clip->definition->timeline.get();
    // The streaming sound belongs to the old position, so it stops before the head moves.
    if (ddDrawClip_isStreamSoundPlaying(clip) && player->soundMixer) {
        ddSoundMixer_stopStreamingSound(player->soundMixer.get(), clip);
    }
    clip->playHead = target;
    clip->clipFlags.set(ClipFlag::ReplayActions);
    ddTimeline_updateClipDisplay(player, timeline, clip);
    ddDrawClip_forgetExtent(clip);
    // The display has changed even off the stage; sounds and actions are only for a clip that is
    // on it.
    if (!ddDrawClip_isOnStage(clip)) return;

    ddTimeline_playFrameSounds(player, timeline, clip);
    // A jump past the frames read shows the last one but does not queue its actions.
    if (frame <= lastRead) ddTimeline_scheduleActions(player, timeline, clip->object.get(), target);
    if (isAtLastFrame(clip)) ddPlayer_addEndOfFrameClip(player, clip);
}

void ddDrawClip_gotoFrameLabel(_ddPlayer* player, _ddDrawClip* clip, std::string_view label) {
    // Searching the labels is charged to the running script by their number, and without the
    // budget for it there is no jump.
    if (!clip->definition || !ScriptTurn::charge(clip->definition->frameLabels.size())) return;
    const int frame = ddMovieClip_findFrameLabel(clip->definition.get(), label);
    if (frame >= 0) ddDrawClip_gotoFrame(player, clip, frame);
}

void ddDrawClip_nextFrame(_ddPlayer* player, _ddDrawClip* clip) {
    // At the last frame read the target equals the head, so only the stop remains. The same goes
    // for ddDrawClip_prevFrame at frame 0.
    ddDrawClip_gotoFrame(player, clip, clip->playHead + 1);
    ddDrawClip_stop(player, clip);
}

void ddDrawClip_prevFrame(_ddPlayer* player, _ddDrawClip* clip) {
    ddDrawClip_gotoFrame(player, clip, clip->playHead - 1);
    ddDrawClip_stop(player, clip);
}

void ddDrawClip_play(_ddPlayer* player, _ddDrawClip* clip) {
    // This comes before the early return, so that playing cancels a stop requested while the clip
    // still counts as playing.
    clip->clipFlags.clear(ClipFlag::StopRequested);
    if (clip->clipFlags.has(ClipFlag::Playing)) return;
    clip->clipFlags.clear(ClipFlag::Stepped);
    clip->clipFlags.set({ClipFlag::Playing, ClipFlag::ReplayActions});
    ddPlayer_addActiveClip(player, clip);
}

void ddDrawClip_stop(_ddPlayer* player, _ddDrawClip* clip) {
    // A stop is only requested here; the playing flag itself stays set. For a clip that is not
    // playing, only the sounds stop.
    if (clip->clipFlags.has(ClipFlag::Playing)) clip->clipFlags.set(ClipFlag::StopRequested);
    ddDrawClip_stopSounds(player, clip);
}

void ddDrawClip_stopRecurse(_ddPlayer* player, _ddDrawClip* clip) {
    // This is read before ddDrawClip_stop sets the same flag. It records who had stopped already,
    // so ddDrawClip_playRecurse wakes only the clips that this call stopped.
    const bool stopped = clip->clipFlags.has(ClipFlag::StopRequested);
    clip->clipFlags.set(ClipFlag::KeptStopped, stopped);
    if (!stopped) ddDrawClip_stop(player, clip);
    forEachChildClip(clip, [&](_ddDrawClip* child) { ddDrawClip_stopRecurse(player, child); });
}

void ddDrawClip_playRecurse(_ddPlayer* player, _ddDrawClip* clip) {
    if (!clip->clipFlags.has(ClipFlag::KeptStopped)) ddDrawClip_play(player, clip);
    forEachChildClip(clip, [&](_ddDrawClip* child) { ddDrawClip_playRecurse(player, child); });
}

int ddDrawClip_getTotalFrames(const _ddDrawClip* clip) { return definitionValue(clip, &ddMovieClip::headerFrameCount); }
int ddDrawClip_getFramesLoaded(const _ddDrawClip* clip) { return definitionValue(clip, &ddMovieClip::framesRead); }
int ddDrawClip_getBytesLoaded(const _ddDrawClip* clip) { return definitionValue(clip, &ddMovieClip::bytesLoaded); }
int ddDrawClip_getBytesTotal(const _ddDrawClip* clip) { return definitionValue(clip, &ddMovieClip::bytesTotal); }

void ddDrawClip_setSoundState(_ddDrawClip* clip, Flags<ClipSound> bits, bool on) {
    if (clip) clip->soundState.set(bits, on);
}

bool ddDrawClip_isStreamSoundPlaying(const _ddDrawClip* clip) {
    return clip && clip->soundState.has(ClipSound::Stream);
}

void ddDrawClip_setSoundTransform(_ddDrawClip* clip, const SoundTransform& transform) {
    if (clip) clip->soundTransform = transform;
}

SoundTransform ddDrawClip_getSoundTransform(const _ddDrawClip* clip) {
    return clip ? clip->soundTransform : kUnitSoundTransform;
}

ddMP3Decoder* ddDrawClip_getMP3Decoder(_ddDrawClip* clip) {
    if (!clip) return nullptr;
    // The decoder is made at the first request and then kept by the clip, so later calls return
    // the same one.
    if (!clip->streamDecoder) clip->streamDecoder = dd_newMP3Decoder();
    return clip->streamDecoder.get();
}

void ddDrawClip_stopSounds(_ddPlayer* player, _ddDrawClip* clip) {
    // A sound state of zero means there is nothing to stop, which spares the mixer the call.
    if (clip && clip->soundState.word() != 0 && player->soundMixer) ddSoundMixer_stop(player->soundMixer.get(), clip);
}

void ddDrawClip_stopAllSounds(_ddPlayer* player, _ddDrawClip* clip) {
    ddDrawClip_stopSounds(player, clip);
    forEachChildClip(clip, [&](_ddDrawClip* child) { ddDrawClip_stopAllSounds(player, child); });
}
