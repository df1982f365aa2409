// The ceilings that all scripts of one message share. An operation whose work grows with its input pays for it in
// steps, so the step ceiling bounds the time and the memory that a turn can take, not just its count of actions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/limits.h"
#include "foundation/nesting.h"

/// What is left of the calling thread's turn.
struct TurnBudget {
    /// The turn is used up when this is not positive. The interpreter takes one for each record.
    int32_t steps = limits::kStepsPerTurn;
    int32_t queuedActions = limits::kQueuedActionsPerTurn;
    int nativeDepth = 0;
    int openTurns = 0;
};

/// Open one around the handling of a message, and around every way into scripts. They nest, and only the outermost
/// starts with fresh ceilings. Outside any turn every charge is granted.
class ScriptTurn {
public:
    /// Bytes that can be copied, compared or scanned for one step.
    static constexpr size_t kBytesPerStep = limits::kBytesPerStep;
    /// What making an object or calling a function from native code costs.
    static constexpr size_t kStepsPerObject = 8;
    /// What asking the host for a file costs, besides its bytes.
    static constexpr size_t kStepsPerFileAccess = 1000;
    /// What any other call to the host costs, besides its texts.
    static constexpr size_t kStepsPerHostCall = 1000;

    ScriptTurn() noexcept {
        if (budget_.openTurns++ == 0) {
            budget_.steps = limits::kStepsPerTurn;
            budget_.queuedActions = limits::kQueuedActionsPerTurn;
        }
    }
    ~ScriptTurn() { --budget_.openTurns; }
    ScriptTurn(const ScriptTurn&) = delete;
    ScriptTurn& operator=(const ScriptTurn&) = delete;

    /// For a loop that counts steps itself. Good for as long as a turn is open.
    static TurnBudget& budget() noexcept { return budget_; }
    static bool exhausted() noexcept { return budget_.openTurns > 0 && budget_.steps <= 0; }

    /// False when the turn cannot pay. It is then used up: the operation gives up and the script ends at its next step.
    static bool charge(size_t steps) noexcept;
    static bool chargeBytes(size_t bytes) noexcept { return bytes < kBytesPerStep || charge(bytes / kBytesPerStep); }

    /// False when the turn has had all the queued actions that it may have.
    static bool chargeQueuedAction() noexcept;

private:
    static constinit thread_local TurnBudget budget_;
};

/// One level of native code that re-enters scripts or walks nested values, inside a turn:
/// `const NativeLevel level; if (!level) return ddNullValue;`. A run of the interpreter is one such level.
class NativeLevel {
public:
    explicit operator bool() const noexcept { return static_cast<bool>(level_); }

private:
    ScriptTurn turn_;
    Nesting level_{ScriptTurn::budget().nativeDepth, limits::kNativeDepth};
};
