/*
 * Connects the script object of a button with the button on the stage. The class record's hooks
 * bring property reads and writes here: a name in the property table goes to the display button,
 * converted between script units and display units, and other names go to the object's ordinary
 * properties. Press and release handlers go to both. The link to the display button is weak, so
 * the hooks test it before use and fall back to ordinary properties once it is gone.
 */
#include "action/classes/button_class.h"

#include <string>

#include "action/classes/movie_clip_class.h"
#include "action/classes/script_units.h"
#include "action/context.h"
#include "action/function.h"
#include "action/native_args.h"
#include "foundation/ascii.h"
#include "player/display/draw_button.h"
#include "player/display/draw_clip.h"
#include "player/player.h"

_ddActionClass* ddActionButtonClass = nullptr;

namespace {

using Value = _ddActionValue;

// Turns a display getter and a unit conversion into one plain function for the table. The player
// is unused here, but the signature has to match that of the getters that need it.
template <auto read, auto toValue>
Value get(_ddPlayer*, ddDrawButton* button) {
    return toValue(read(button));
}

template <auto write, auto fromValue>
void set(_ddPlayer*, ddDrawButton* button, const Value& value) {
    write(button, fromValue(value));
}

template <auto read>
Value getScale(_ddPlayer* player, ddDrawButton* button) {
    // Bounds are brought up to date before the read, which is what this getter needs the player
    // for.
    ddDrawButton_updateBounds(button, player);
    return percentValue(read(button));
}

// A button measures as a clip does, in its parent's coordinates, on every screen.

template <auto write>
void setSize(_ddPlayer* player, ddDrawButton* button, const Value& value) {
    // The refresh comes before the write, so that the new size is applied against current bounds
    // and not those from before an earlier change.
    ddDrawButton_updateBounds(button, player);
    write(button, lengthOf(value));
}

// Both functions are called without a null test, so a row needs a getter and a setter.
struct ButtonProperty {
    std::string_view name;
    Value (*get)(_ddPlayer* player, ddDrawButton* button);
    void (*set)(_ddPlayer* player, ddDrawButton* button, const Value& value);
};

// Names are matched without regard to case, so "_X" finds "_x". Positions and sizes convert
// through pixelsValue and lengthOf, scales and alpha through percentValue and factorOf; a row has
// to pair the two directions of the same unit.
constexpr ButtonProperty kProperties[] = {
    {"_x", get<ddDrawButton_getX, pixelsValue>, set<ddDrawButton_setX, lengthOf>},
    {"_y", get<ddDrawButton_getY, pixelsValue>, set<ddDrawButton_setY, lengthOf>},
    {"_width", get<ddDrawButton_getWidth, pixelsValue>, setSize<ddDrawButton_setWidth>},
    {"_height", get<ddDrawButton_getHeight, pixelsValue>, setSize<ddDrawButton_setHeight>},
    {"_xscale", getScale<ddDrawButton_getXScale>, set<ddDrawButton_setXScale, factorOf>},
    {"_yscale", getScale<ddDrawButton_getYScale>, set<ddDrawButton_setYScale, factorOf>},
    {"_alpha", get<ddDrawButton_getAlpha, percentValue>, set<ddDrawButton_setAlpha, factorOf>},
};

Value Button_getProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name) {
    const auto* self = instanceOf<ddActionButton>(object);
    // Members are found by reading the class record, which is no Button itself.
    if (!self && object != ddActionButtonClass) return ddUndefValue;
    // The table counts only while there is a context and the button is on the stage. Afterwards
    // "_x" is looked up like any other name.
    const ButtonProperty* property = context && self && self->button ? findIgnoreCase(kProperties, name) : nullptr;
    if (property) return property->get(self->button->player, self->button.get());
    return ddActionObject_getProperty_default(context, object, name);
}

void Button_setProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name,
                        const Value& value) {
    const auto* self = instanceOf<ddActionButton>(object);
    if (!self) return;
    ddDrawButton* button = self->button.get();
    if (const ButtonProperty* property = button ? findIgnoreCase(kProperties, name) : nullptr) {
        // A table property is not stored in the script object, so the display button stays the
        // single source of its value.
        return property->set(button->player, button, value);
    }
    // This covers every name that begins with "on" in any case, not just the two handlers below.
    if (startsWithIgnoreCase(name, "on")) {
        const ActionPtr action = ddActionFunction_getBytecodeAction(ddActionValue_getFunctionValue(value));
        // A function without bytecode cannot be run as a button action, so the assignment is
        // dropped whole: the property keeps its former value too. Values that are not functions
        // pass this test.
        if (value.isFunction() && !action) return;
        if (button && equalsIgnoreCase(name, "onPress")) ddDrawButton_setOnPressAction(button->player, button, action);
        if (button && equalsIgnoreCase(name, "onRelease"))
            ddDrawButton_setOnReleaseAction(button->player, button, action);
    }
    // Handlers are stored here as well, so that a script can read back what it assigned.
    ddActionObject_setProperty_default(context, object, name, value);
}

void dd_destroyActionButton(_ddActionObject* object) {
    if (auto* self = instanceOf<ddActionButton>(object)) self->name = {};
}

// The parent clip writes its own path into the string first and the button's name follows
// directly, so any separator has to come from that recursion. Without a button or a parent the
// answer is the name alone.
Value Button_toString(_ddActionObject* object, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    const auto* self = instanceOf<ddActionButton>(object);
    if (!self) return ddUndefValue;
    std::string path;
    if (self->button && self->button->parent)
        ddActionMovieClip_toString_recurse(self->button->parent->object.get(), path);
    return dd_newActionValue_string(path.append(self->name.view()));
}

Value Button_getDepth(_ddActionObject* object, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    const auto* self = instanceOf<ddActionButton>(object);
    return self ? dd_newActionValue_int(ddDrawable_getDepth(self->button.get())) : ddUndefValue;
}

constexpr NativeMethod kMethods[] = {
    {"toString", Button_toString, 0},
    {"getDepth", Button_getDepth, 0},
};

}  // namespace

// The class record is read at construction, so dd_initButtonClass has to run before the first
// button object is made.
ddActionButton::ddActionButton() : _ddActionObject(kKind, ddActionButtonClass) {}

void dd_initButtonClass() {
    declareClass(ddActionButtonClass, {.hooks = {.destroy = dd_destroyActionButton,
                                                 .setProperty = Button_setProperty,
                                                 .getProperty = Button_getProperty},
                                       .methods = kMethods});
}

// The name stays empty until ddActionButton_setName is called.
Ref<ddActionButton> dd_newActionButton(ddDrawButton* button) {
    auto object = makeRef<ddActionButton>();
    object->button = button;
    return object;
}
