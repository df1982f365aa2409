/*
 * Keeps event handlers in a vector of slots, with a map from target object to slot index, and runs
 * or queues them from the newest to the oldest. A removal only blanks its slot; blank slots are
 * closed up while no walk is open, so indices hold while scripts run. Running asks a handler for
 * its block at that moment, while queuing passes on the stored block.
 */
#include "player/event_handlers.h"

#include "action/classes/movie_clip_class.h"
#include "action/interpreter/interpreter.h"
#include "foundation/nesting.h"
#include "player/display/draw_button.h"
#include "player/display/draw_clip.h"
#include "player/player.h"

namespace {

constexpr ddEventHandlerList _ddEventHandlerSet::*kLists[] = {
    &_ddEventHandlerSet::mouseMove, &_ddEventHandlerSet::mouseDown, &_ddEventHandlerSet::mouseUp,
    &_ddEventHandlerSet::keyDown,   &_ddEventHandlerSet::keyUp,     &_ddEventHandlerSet::enterFrame,
    &_ddEventHandlerSet::press,     &_ddEventHandlerSet::release,
};

/// Once most slots are empty, so that a removal costs the same on average however long the list is.
void closeEmptySlots(ddEventHandlerList* list) {
    // With 2 targets left, 4 slots stay as they are and 5 are closed up. Closing moves slots down,
    // so the map gets a new index for each one that remains.
    if (list->walks > 0 || list->slots.size() <= 2 * list->slotOfTarget.size()) return;
    std::erase_if(list->slots, [](const _ddEventHandler& handler) { return !handler.target; });
    for (size_t i = 0; i < list->slots.size(); ++i) list->slotOfTarget[list->slots[i].target.get()] = i;
}

ActionPtr blockForEvent(const _ddEventHandler& handler) {
    // A callback takes the place of the stored block, and once its button has ended the handler
    // has no block at all.
    if (!handler.callback) return handler.actions;
    return handler.callbackData ? handler.callback(handler.callbackData.get()) : nullptr;
}

}  // namespace

void dd_destroyEventHandlerSet(_ddEventHandlerSet* set) {
    for (const auto list : kLists) ddEventHandler_clear(&(set->*list));
}

void ddEventHandlerSet_removeHandlers(_ddEventHandlerSet* set, const _ddDrawClip* clip) {
    for (const auto list : kLists) ddEventHandler_removeHandler(&(set->*list), clip);
}

void ddEventHandler_addHandler(ddEventHandlerList* list, const _ddDrawClip* clip, ActionPtr actions) {
    ddEventHandler_addHandler_check(list, clip, std::move(actions), nullptr, nullptr);
}

void ddEventHandler_addHandler_check(ddEventHandlerList* list, const _ddDrawClip* clip, ActionPtr actions,
                                     HandlerCallback callback, ddDrawButton* callbackData) {
    // A null target marks an empty slot, so a clip without a script object cannot be listed.
    if (!clip->object || list->slotOfTarget.contains(clip->object.get())) return;
    list->slots.push_back({clip->object, std::move(actions), callback, callbackData});
    list->slotOfTarget[clip->object.get()] = list->slots.size() - 1;
}

const _ddEventHandler* ddEventHandler_findHandler(const ddEventHandlerList* list, const _ddDrawClip* clip) {
    const auto found = list->slotOfTarget.find(clip->object.get());
    return found == list->slotOfTarget.end() ? nullptr : &list->slots[found->second];
}

void ddEventHandler_removeHandler(ddEventHandlerList* list, const _ddDrawClip* clip) {
    const auto found = list->slotOfTarget.find(clip->object.get());
    if (found == list->slotOfTarget.end()) return;
    // Blanked, not erased: an open walk and the map both go by index, and erasing would shift the
    // slots behind this one.
    list->slots[found->second] = {};
    list->slotOfTarget.erase(found);
    closeEmptySlots(list);
}

void ddEventHandler_clear(ddEventHandlerList* list) {
    list->slotOfTarget.clear();
    for (_ddEventHandler& handler : list->slots) handler = {};
    closeEmptySlots(list);
}

void ddEventHandler_doActions(_ddPlayer* player, ddEventHandlerList* list) {
    const BusyScope busy(player);
    {
        const Nesting walk(list->walks, limits::kNativeDepth);
        // Starts from the size at entry and counts down, so a handler that is added meanwhile
        // lands behind the walk and waits for the next event.
        for (size_t i = list->slots.size(); walk && i-- > 0;) {
            // This reference keeps the target through its own script, which may blank the very
            // slot it came from.
            const Ref<_ddActionObject> target = list->slots[i].target;
            if (target) ddAction_execute(player, blockForEvent(list->slots[i]), target.get());
        }
    }
    // Stands outside the inner scope, where this walk no longer counts. Inside another walk of the
    // same list it does nothing, and the outer one closes the slots.
    closeEmptySlots(list);
}

void ddEventHandler_scheduleActions(_ddPlayer* player, const ddEventHandlerList* list) {
    for (auto handler = list->slots.rbegin(); handler != list->slots.rend(); ++handler) {
        if (!displayClipOf(handler->target.get())) continue;
        ddPlayer_addFrameAction(player, handler->actions, handler->target.get());
    }
}
