/*
 * Charges work to the calling thread's open turn.
 */
#include "action/script_turn.h"

constinit thread_local TurnBudget ScriptTurn::budget_;

bool ScriptTurn::charge(size_t steps) noexcept {
    TurnBudget& left = budget_;
    if (left.openTurns == 0) return true;
    // A charge for exactly what is left fails too: with 8 steps left, 7 leaves 1 and 8 uses up the
    // turn.
    if (left.steps <= 0 || steps >= static_cast<size_t>(left.steps)) {
        left.steps = 0;
        return false;
    }
    left.steps -= static_cast<int32_t>(steps);
    return true;
}

bool ScriptTurn::chargeQueuedAction() noexcept {
    TurnBudget& left = budget_;
    if (left.openTurns == 0) return true;
    if (left.queuedActions == 0) return false;
    --left.queuedActions;
    return true;
}
