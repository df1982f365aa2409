// Brings a display list in line with one frame of a timeline. What already matches its item stays, with its state.
#pragma once

#include "player/characters/timeline.h"
#include "player/display/draw_button.h"

struct _ddActionObject;

/// To the frame at the clip's play head; nothing happens when there is no such frame. New clips have their first step.
void ddTimeline_updateClipDisplay(_ddPlayer* player, const _ddTimeline* timeline, _ddDrawClip* clip);
void ddTimeline_updateButtonDisplay(_ddPlayer* player, const _ddTimeline* timeline, ddDrawButton* button,
                                    ButtonFrame state);
void ddTimelineItem_registerEventHandlers(_ddPlayer* player, const _ddTimelineItem* item, _ddDrawClip* clip);
/// Stops and starts the sounds of the frame at the clip's play head, if there is one.
void ddTimeline_playFrameSounds(_ddPlayer* player, const _ddTimeline* timeline, _ddDrawClip* clip);
/// Queues the actions of a frame, if there is one, with `object` as their scope.
void ddTimeline_scheduleActions(_ddPlayer* player, const _ddTimeline* timeline, _ddActionObject* object, int frame);
