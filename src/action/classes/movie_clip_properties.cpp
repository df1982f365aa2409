// A clip's display properties, by name and by number, and the assignments that mean more than storing a value.
#include <string>

#include "action/classes/movie_clip_members.h"
#include "action/classes/script_units.h"
#include "action/classes/text_field_binding.h"
#include "action/function.h"
#include "action/script_turn.h"
#include "foundation/ascii.h"
#include "player/display/draw_clip.h"
#include "player/player.h"

namespace {

using Value = _ddActionValue;
using Getter = Value (*)(_ddPlayer* player, _ddDrawClip* clip);
using Setter = void (*)(_ddPlayer* player, _ddDrawClip* clip, const Value& value);

/// A getter that gives what the display answers in the scripts' unit, and a setter that goes the other way.
template <auto read, auto toValue>
Value get(_ddPlayer*, _ddDrawClip* clip) {
    // Example: an alpha factor of 0.5 goes through `percentValue` and reads as 50 in a script.
    return toValue(read(clip));
}

template <auto write, auto fromValue>
void set(_ddPlayer*, _ddDrawClip* clip, const Value& value) {
    // The conversion also does the clamping where the unit needs it: `lengthOf` limits a
    // coordinate before the display sees it, while `factorOf` passes 250 percent on as 2.5.
    write(clip, fromValue(value));
}

Value getCurrentFrame(_ddPlayer*, _ddDrawClip* clip) {
    // The display counts frames from 0 and scripts count from 1, so the first frame reads as 1.
    // `goToFrame` takes the same 1 off again.
    return dd_newActionValue_int(ddDrawClip_getCurrentFrame(clip) + 1);
}
Value getName(_ddPlayer*, _ddDrawClip* clip) { return dd_newActionValue_string_noCopy(clip->object->name); }
Value getParent(_ddPlayer*, _ddDrawClip* clip) { return clipValue(clip->parent.get()); }
Value getRoot(_ddPlayer*, _ddDrawClip* clip) { return dd_newActionValue_object(clip->object->root.get()); }
Value getXMouse(_ddPlayer* player, _ddDrawClip* clip) {
    return dd_newActionValue_double(ddDrawClip_getXMouse(player, clip));
}
Value getYMouse(_ddPlayer* player, _ddDrawClip* clip) {
    return dd_newActionValue_double(ddDrawClip_getYMouse(player, clip));
}

// Builds the slash path from the clip upwards, putting each name in front of what is there. For a
// clip `b` inside `a` inside the root, the path grows from "/b" to "/a/b". The root has no parent,
// so its own name never appears and its path is "/".
Value getTargetPath(_ddPlayer*, _ddDrawClip* clip) {
    std::string path;
    for (; clip->parent; clip = clip->parent.get()) {
        const std::string_view name = clip->object->name;
        // Inserting at the front moves the whole path, so each level is charged for the path so
        // far as well as for its name. When the turn's budget is used up, the script gets null
        // instead of a partial path.
        if (!ScriptTurn::chargeBytes(path.size() + name.size())) return ddNullValue;
        path.insert(0, name).insert(0, 1, '/');
    }
    return dd_newActionValue_string(path.empty() ? "/" : path);
}

// Shared by `_cacheAsBitmap`, `_cache` and `cacheAsBitmap`, so the three spellings act on one
// switch.
constexpr Setter setNeedCache = set<ddDrawClip_setNeedCache, ddActionValue_getBooleanValue>;

// An object switches caching on with the matrix read from it; a boolean switches it on or off with
// the clip's current matrix. A number or a string does nothing here.
void setCacheMatrix(_ddPlayer*, _ddDrawClip* clip, const Value& value) {
    if (value.isObject()) ddDrawClip_setNeedCacheByMatrix(clip, true, ddActionValue_getMatrixValue(value));
    if (value.isBoolean()) ddDrawClip_setNeedCacheByMatrix(clip, ddActionValue_getBooleanValue(value), clip->matrix);
}

/// Movies rely on a position that is set by number moving by the clip's own scale, from the whole pixel that it is in.
int32_t scaledMove(int32_t position, int32_t scale, const Value& value) {
    // Example: a clip at 10.5 pixels with scale 2 that is set to 15 starts from 10 and lands on 10
    // + (15 - 10) * 2 = 20. At scale 1 it lands on the value itself. The product is computed as a
    // double, so it cannot overflow an integer before the clamp.
    const double from = wholePixel(position);
    return clampCoordinate(doubleToFixed(from + (ddActionValue_getDoubleValue(value) - from) * scale / kFixedOne));
}
// Serves property number 0 only. Assigning `_x` by name sets the position directly, without the
// scale.
void moveX(_ddPlayer*, _ddDrawClip* clip, const Value& value) {
    ddDrawClip_setX(clip, scaledMove(clip->matrix.tx, clip->matrix.a, value));
}
void moveY(_ddPlayer*, _ddDrawClip* clip, const Value& value) {
    ddDrawClip_setY(clip, scaledMove(clip->matrix.ty, clip->matrix.d, value));
}

// Marks rows that can be reached by name only. Several rows share it, so it must never be used for
// a lookup.
constexpr int kNoNumber = -1;

// One row for each way to reach a property. A null `set` makes it read-only for the display, a
// null `get` leaves reading to the ordinary lookup.
struct DisplayProperty {
    /// Empty for a property that only has a number.
    std::string_view name;
    int number;
    // May be null only in a row without a number, because `ddActionMovieClip_getPropertyNum` calls
    // it unchecked.
    Getter get;
    // When this is null, an assignment by name is stored as a plain variable, which `lookUp` then
    // finds before it comes to the getter. An assignment by number is dropped.
    Setter set = nullptr;
};

// Position has two rows per axis because setting by name and by number differ. The numbered rows
// have an empty name, which no lookup by name can hit, since those are made only for names that
// begin with an underscore. Numbers must stay unique: `findByNumber` takes the first match.
constexpr DisplayProperty kDisplayProperties[] = {
    {"_x", kNoNumber, get<ddDrawClip_getX, pixelsValue>, set<ddDrawClip_setX, lengthOf>},
    {"_y", kNoNumber, get<ddDrawClip_getY, pixelsValue>, set<ddDrawClip_setY, lengthOf>},
    {"_root", kNoNumber, getRoot},
    {"_level0", kNoNumber, getRoot},
    {"_parent", kNoNumber, getParent},
    {"_cacheAsBitmap", kNoNumber, nullptr, setNeedCache},
    {"", 0, get<ddDrawClip_getX, pixelsValue>, moveX},
    {"", 1, get<ddDrawClip_getY, pixelsValue>, moveY},
    {"_xscale", 2, get<ddDrawClip_getXScale, percentValue>, set<ddDrawClip_setXScale, factorOf>},
    {"_yscale", 3, get<ddDrawClip_getYScale, percentValue>, set<ddDrawClip_setYScale, factorOf>},
    {"_currentframe", 4, getCurrentFrame},
    {"_totalframes", 5, get<ddDrawClip_getTotalFrames, dd_newActionValue_int>},
    {"_alpha", 6, get<ddDrawClip_getAlpha, percentValue>, set<ddDrawClip_setAlpha, factorOf>},
    {"_visible", 7, get<ddDrawClip_isVisible, dd_newActionValue_boolean>,
     set<ddDrawClip_setVisible, ddActionValue_getBooleanValue>},
    {"_width", 8, get<ddDrawClip_getWidth, pixelsValue>, set<ddDrawClip_setWidth, lengthOf>},
    {"_height", 9, get<ddDrawClip_getHeight, pixelsValue>, set<ddDrawClip_setHeight, lengthOf>},
    {"_rotation", 10, get<ddDrawClip_getRotation, degreesValue>, set<ddDrawClip_setRotation, radiansOf>},
    {"", 11, getTargetPath},
    {"_framesloaded", 12, get<ddDrawClip_getFramesLoaded, dd_newActionValue_int>},
    {"_name", 13, getName},
    {"_xmouse", 20, getXMouse},
    {"_ymouse", 21, getYMouse},
    {"_cache", 22, get<ddDrawClip_getNeedCache, dd_newActionValue_boolean>, setNeedCache},
};

/// These are never stored, not even on an object that has no display clip.
constexpr DisplayProperty kCacheSwitches[] = {
    {"cacheAsBitmap", kNoNumber, nullptr, setNeedCache},
    {"cacheAsBitmapMatrix", kNoNumber, nullptr, setCacheMatrix},
};

// The check for `kNoNumber` matters because a script may pass -1, which would otherwise match the
// `_x` row.
const DisplayProperty* findByNumber(int number) {
    const auto* row = std::ranges::find(kDisplayProperties, number, &DisplayProperty::number);
    return number == kNoNumber || row == std::end(kDisplayProperties) ? nullptr : row;
}

// Runs before the new value is stored, so the property still tells whether a handler was there.
// The old listener is removed first and a new one registered only if there is an action; assigning
// null over a function therefore just removes it.
void setEnterFrameAction(_ddPlayer* player, _ddDrawClip* clip, ActionPtr action) {
    if (!ddActionObject_getProperty_default(nullptr, clip->object.get(), "onEnterFrame").isUndefined()) {
        ddPlayer_removeEnterFrameListener(player, clip);
    }
    if (action) ddPlayer_registerEnterFrameListener(player, clip, std::move(action));
}

struct EventProperty {
    std::string_view name;
    // Receives a null action when the handler is to be taken away, which happens only where
    // `clears` is true.
    void (*set)(_ddPlayer* player, _ddDrawClip* clip, ActionPtr action);
    /// Assigning something that is no function takes the handler away.
    bool clears;
};

// For the rows with false, assigning null leaves the display's action in place, although the
// property itself still takes the new value.
constexpr EventProperty kEventProperties[] = {
    {"onEnterFrame", setEnterFrameAction, true},        {"onPress", ddDrawClip_setOnPressAction, true},
    {"onRelease", ddDrawClip_setOnReleaseAction, true}, {"onLoad", ddDrawClip_setOnLoadAction, false},
    {"onUnload", ddDrawClip_setOnUnloadAction, false},  {"onEnd", ddDrawClip_setOnEndAction, false},
};

/// Acts on an assignment to a name that begins with "on". False when the value is not to be stored.
bool setEventProperty(_ddDrawClip* clip, std::string_view name, const Value& value) {
    // A function that yields no bytecode action is dropped altogether: it is neither bound to the
    // clip nor stored, and the previous handler stays.
    ActionPtr action = ddActionFunction_getBytecodeAction(ddActionValue_getFunctionValue(value));
    if (value.isFunction() && !action) return false;
    // A name that is not in the table, such as "onFoo", or an object without a display clip gives
    // no event, and the value is simply stored.
    const EventProperty* event = clip ? findIgnoreCase(kEventProperties, name) : nullptr;
    if (event && (action || event->clears)) event->set(clip->player, clip, std::move(action));
    return true;
}

/// Acts on an assignment that means something to the display. False when the value is not to be stored.
bool applyToDisplay(_ddDrawClip* clip, std::string_view name, const Value& value) {
    // Order matters: the first character settles which table can apply. Unknown names with an
    // underscore, read-only properties and clips without a definition all answer true, so the
    // value becomes a plain variable.
    if (name.starts_with('_')) {
        const DisplayProperty* property = clip && clip->definition ? findIgnoreCase(kDisplayProperties, name) : nullptr;
        if (!property || !property->set) return true;
        property->set(clip->player, clip, value);
        return false;
    }
    if (startsWithIgnoreCase(name, "on")) return setEventProperty(clip, name, value);
    const DisplayProperty* cacheSwitch = findIgnoreCase(kCacheSwitches, name);
    if (cacheSwitch && clip) cacheSwitch->set(clip->player, clip, value);
    return !cacheSwitch;
}

/// False for a name that applyToDisplay has no use for, judged without a look at its tables.
bool mayConcernDisplay(std::string_view name) {
    // The length test stands for the cache switches. It relies on the first row having the
    // shortest name, 13 characters, so a shorter switch would have to come first. A wrong true
    // only costs the longer way; a wrong false would keep an assignment from the display.
    return name.starts_with('_') || startsWithIgnoreCase(name, "on") || name.size() >= kCacheSwitches[0].name.size();
}

// These two are the hooks in full. They stay out of line, so that a plain variable of a timeline costs little.

[[gnu::noinline]] Value lookUp(_ddActionContext* context, _ddActionObject* object, const ScriptText& name) {
    // The class record and objects that only borrow its hooks are plain objects here.
    if (!instanceOf<_ddActionMovieClip>(object)) return ddActionObject_getProperty_default(context, object, name);

    // A variable of the clip's own goes before a display property of the same name. One that holds
    // undefined does not count and the search goes on.
    const _ddActionHashEntry* own = ddActionHash_findEntry(&object->properties, name);
    if (own && !own->value.isUndefined()) return own->value;

    _ddDrawClip* clip = displayClipOf(object);
    if (name.view() == "..") return clipValue(clip ? clip->parent.get() : nullptr);
    if (context && name.view().starts_with('_')) {
        // Once the display clip is gone, an underscore name that the object does not hold itself
        // is undefined; the default lookup is not tried.
        if (!clip) return ddUndefValue;
        const DisplayProperty* property = findIgnoreCase(kDisplayProperties, name);
        if (property && property->get) return property->get(clip->player, clip);
    }
    return ddActionObject_getProperty_default(context, object, name);
}

[[gnu::noinline]] void store(_ddActionContext* context, _ddActionObject* object, const ScriptText& name,
                             const Value& value) {
    // An entry that holds a text field is not overwritten. The assigned value goes to the bound
    // fields, so the variable stays tied to them.
    const _ddActionHashEntry* own = ddActionHash_findEntry(&object->properties, name);
    if (own && own->value.asTextField()) {
        assignToBoundFields(context, own->value, value);
    } else if (applyToDisplay(displayClipOf(object), name, value)) {
        ddActionObject_setProperty_default(context, object, name, value);
    }
}

}  // namespace

// The short way for a variable that the object holds itself. It gives what `lookUp` would give for
// a clip, because own values come first there too.
Value ddActionMovieClip_getProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name) {
    const _ddActionHashEntry* own = ddActionHash_peekEntry(&object->properties, name);
    return own && !own->value.isUndefined() ? own->value : lookUp(context, object, name);
}

// Overwrites in place only an existing, writable entry that is no text field and whose name cannot
// matter to the display. Setting an existing `score` stays here, while a new name, `onPress` or
// any name of 13 characters or more goes through `store`.
void ddActionMovieClip_setProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name,
                                   const Value& value) {
    _ddActionHashEntry* own = ddActionHash_peekEntry(&object->properties, name);
    if (!own || own->flags.has(PropertyFlag::ReadOnly) || own->value.asTextField() || mayConcernDisplay(name)) {
        return store(context, object, name, value);
    }
    own->value = value;
}

// Answers undefined when the display clip is gone, but null for a number that no row has.
Value ddActionMovieClip_getPropertyNum(_ddPlayer* player, _ddActionMovieClip* object, int number) {
    if (!object->clip) return ddUndefValue;
    const DisplayProperty* property = findByNumber(number);
    return property ? property->get(player, object->clip.get()) : ddNullValue;
}

void ddActionMovieClip_setPropertyNum(_ddActionContext*, _ddActionMovieClip* object, int number, const Value& value) {
    _ddDrawClip* clip = object->clip.get();
    const DisplayProperty* property = findByNumber(number);
    if (clip && property && property->set) property->set(clip->player, clip, value);
}
