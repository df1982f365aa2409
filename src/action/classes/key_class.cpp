#include "action/classes/key_class.h"

#include <algorithm>

#include "action/context.h"
#include "action/function.h"
#include "action/native_args.h"
#include "player/player.h"

_ddActionClass* ddActionKeyClass = nullptr;

namespace {

_ddActionValue lowByteOf(int code) { return dd_newActionValue_int(code & 0xFF); }

_ddActionValue Key_getAscii(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    if (args.count() == 0) return lowByteOf(context->player->keyCode);
    return lowByteOf(args.count() == 1 ? args.intAt(0) : 0);
}

_ddActionValue Key_getCode(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    return lowByteOf(context->player->keyCode);
}

_ddActionValue Key_isDown(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    const int code = args.intAt(0);
    const KeyTable& keys = context->player->keyDownTable;
    const auto holdsCode = [code](const ddKeySlot& slot) { return slot.code == code; };
    return dd_newActionValue_boolean(code != 0 && std::any_of(keys.begin(), keys.end(), holdsCode));
}

/// A phone has no lock keys.
_ddActionValue Key_isToggled(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    return ddFalseValue;
}

constexpr NativeEntry Key_addListener = ddActionListenerObject_add;
constexpr NativeEntry Key_removeListener = ddActionListenerObject_remove;
constexpr DestroyHook dd_destroyActionKey = dd_destroyActionListenerObject;

constexpr NativeMethod kMethods[] = {
    {"getAscii", Key_getAscii, kAnyArgumentCount},
    {"getCode", Key_getCode, 0},
    {"isDown", Key_isDown, 1},
    {"isToggled", Key_isToggled, 1},
    {"addListener", Key_addListener, 1},
    {"removeListener", Key_removeListener, 1},
};

constexpr struct {
    const char* name;
    int code;
} kKeyCodes[] = {
    {"BACKSPACE", 8}, {"CAPSLOCK", 20}, {"CONTROL", 17}, {"DELETEKEY", 46}, {"DOWN", 40}, {"END", 35},
    {"ENTER", 13},    {"ESCAPE", 27},   {"HOME", 36},    {"INSERT", 45},    {"LEFT", 37}, {"PGDN", 34},
    {"PGUP", 33},     {"RIGHT", 39},    {"SHIFT", 16},   {"SPACE", 32},     {"TAB", 9},   {"UP", 38},
};

}  // namespace

_ddActionClass* dd_initKeyClass() {
    declareClass(ddActionKeyClass, {.hooks = {.destroy = dd_destroyActionKey}});
    return ddActionKeyClass;
}

Ref<ddActionListenerObject> dd_initKeyObject() {
    auto key = makeRef<ddActionListenerObject>(ObjectKind::Key, ddActionKeyClass);
    addNativeMethods(key.get(), kMethods);
    for (const auto& [name, code] : kKeyCodes) {
        ddActionHash_setValue(&key->properties, name, dd_newActionValue_int(code));
    }
    return key;
}
