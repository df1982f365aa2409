// What the engine's messages to the draw thread, and the entries of its own list, carry.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "foundation/PetThread/message.h"
#include "host/engine_interface.h"

enum EngineMessage : uint32_t {
    kPointerMessage = 1,
    kFrameTick = 3,
    kGestureMessage = 4,
    kExternFunctionMessage = 5,
    kCallBackMessage = 6,
    /// Draws what the host's scrolling uncovered, when nDraw could not.
    kUpdateMessage = 7,
};

using GestureValues = std::array<float, 6>;

/// Input or an answer for the movie. Its kind says which of the classes below it is.
struct FlashMsg : MessageData {
    const EngineMessage kind;

protected:
    explicit FlashMsg(EngineMessage messageKind) : kind(messageKind) {}
};

struct PointerMsg final : FlashMsg {
    PointerMsg(int pointerAction, float pointX, float pointY)
        : FlashMsg(kPointerMessage), action(pointerAction), x(pointX), y(pointY) {}

    int action;
    float x;
    float y;
};

struct GestureMsg final : FlashMsg {
    GestureMsg(std::string_view gesture, const GestureValues& given)
        : FlashMsg(kGestureMessage), name(gesture), values(given) {}

    std::string name;
    GestureValues values;
};

struct CallBackMsg final : FlashMsg {
    CallBackMsg(std::string_view callback, CallBackValues given)
        : FlashMsg(kCallBackMessage), name(callback), values(std::move(given)) {}

    std::string name;
    CallBackValues values;
};

struct ExternFunctionMsg final : MessageData {
    explicit ExternFunctionMsg(TExternFunction given) : function(std::move(given)) {}

    TExternFunction function;
};
