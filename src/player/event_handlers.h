// The lists of clips that listen for an event. A handler keeps its block and its target alive, and may add and remove
// handlers, its own included, while its list is walked.
#pragma once

#include <unordered_map>
#include <vector>

#include "action/object.h"
#include "foundation/weak.h"

struct _ddAction;
struct _ddDrawClip;
struct _ddPlayer;
struct ddDrawButton;
using ActionPtr = std::shared_ptr<_ddAction>;

/// Picks the block when the event comes; null for none.
using HandlerCallback = ActionPtr (*)(ddDrawButton* button);

struct _ddEventHandler {
    /// The script object of a clip; null in the slot of a removed handler.
    Ref<_ddActionObject> target;
    ActionPtr actions;
    HandlerCallback callback = nullptr;
    Weak<ddDrawButton> callbackData;
};

/// At most one handler for each target. The newest runs first.
struct ddEventHandlerList {
    /// Oldest first. Empty slots are closed only while nobody walks the list.
    std::vector<_ddEventHandler> slots;
    std::unordered_map<const _ddActionObject*, size_t> slotOfTarget;
    int walks = 0;
};

struct _ddEventHandlerSet {
    ddEventHandlerList mouseMove;
    ddEventHandlerList mouseDown;
    ddEventHandlerList mouseUp;
    ddEventHandlerList keyDown;
    ddEventHandlerList keyUp;
    ddEventHandlerList enterFrame;
    ddEventHandlerList press;
    ddEventHandlerList release;
};

/// Empties all eight lists.
void dd_destroyEventHandlerSet(_ddEventHandlerSet* set);
inline void ddEventHandlerSet_init(_ddEventHandlerSet* set) { dd_destroyEventHandlerSet(set); }
void ddEventHandlerSet_removeHandlers(_ddEventHandlerSet* set, const _ddDrawClip* clip);

/// A clip that is in the list already keeps its earlier handler.
void ddEventHandler_addHandler(ddEventHandlerList* list, const _ddDrawClip* clip, ActionPtr actions);
void ddEventHandler_addHandler_check(ddEventHandlerList* list, const _ddDrawClip* clip, ActionPtr actions,
                                     HandlerCallback callback, ddDrawButton* callbackData);
/// Null when the clip has none. Valid until the list changes.
const _ddEventHandler* ddEventHandler_findHandler(const ddEventHandlerList* list, const _ddDrawClip* clip);
void ddEventHandler_removeHandler(ddEventHandlerList* list, const _ddDrawClip* clip);
void ddEventHandler_clear(ddEventHandlerList* list);

/// Runs the handlers now.
void ddEventHandler_doActions(_ddPlayer* player, ddEventHandlerList* list);
/// Queues the fixed blocks of the clips that are still on the stage.
void ddEventHandler_scheduleActions(_ddPlayer* player, const ddEventHandlerList* list);
