/*
 * Fills a button from its records, scripts and sounds. A record is placed in the timeline frames
 * whose state bits it carries, and a sound goes into the slot of its transition.
 */
#include "player/characters/button.h"

namespace {

void dd_destroyButton(ddButton* button) { delete button; }

}  // namespace

std::shared_ptr<ddButton> dd_newButton() { return {new ddButton, dd_destroyButton}; }

void ddButton_addCharacter(ddButton* button, ddCharacter* character, int depth, const _ddMatrix& matrix,
                           const _ddCXform& cxform, Flags<ButtonRecordState> states) {
    for (int frame = 0; frame < std::ssize(button->timeline->frames); ++frame) {
        // Frame 2 tests 1 << 2 = 0x4, so a record with states 0x6 is placed in frames 1 and 2.
        if (!states.has(static_cast<ButtonRecordState>(1 << frame))) continue;
        ddTimeline_placeButtonCharacter(button->timeline.get(), character, frame, depth, matrix, cxform);
    }
}

void ddButton_addAction(ddButton* button, std::shared_ptr<_ddAction> action, uint16_t conditions) {
    button->actions.push_back({std::move(action), conditions});
}

void ddButton_addSoundInstance(ddButton* button, std::shared_ptr<ddSoundInstance> instance, int transition) {
    const auto& transitions = ddButton::kSoundTransitions;
    const auto found = std::find(transitions.begin(), transitions.end(), transition);
    // Slots follow the table and not the bit order: 0x1 goes to slot 1. A later sound replaces an
    // earlier one.
    if (found != transitions.end()) button->sounds[found - transitions.begin()] = std::move(instance);
}
