/*
 * Lets scripts treat a text field as an object by mapping property names to the field's getters
 * and setters. A wrapper refers to its field weakly, so each access goes through `fieldOf` and
 * copes with a field that is gone. Names are looked up in one table regardless of case. Reads it
 * does not cover go on to the ordinary object lookup, while such writes are dropped; only "text"
 * is written outside the table.
 */
#include "action/classes/text_field_class.h"

#include "action/classes/script_units.h"
#include "action/function.h"
#include "action/native_args.h"
#include "foundation/ascii.h"
#include "graphics/update_list.h"
#include "player/player.h"
#include "player/text/draw_text_field.h"

_ddActionClass* ddActionTextFieldClass = nullptr;

namespace {

using Value = _ddActionValue;

struct ddActionTextField final : _ddActionObject {
    static constexpr ObjectKind kKind = ObjectKind::TextField;
    explicit ddActionTextField(ddDrawTextField* field) : _ddActionObject(kKind, ddActionTextFieldClass), field(field) {}

    // Does not keep the field alive. It becomes null when the field ends or the destroy hook
    // clears it.
    Weak<ddDrawTextField> field;
};

// Null has two meanings here: the object is no wrapper, or its field is gone. Callers treat both
// alike.
ddDrawTextField* fieldOf(_ddActionObject* object) {
    const auto* wrapper = instanceOf<ddActionTextField>(object);
    return wrapper ? wrapper->field.get() : nullptr;
}

// Joins a field getter and a value maker into one plain function, so that the table can hold its
// address. Values are made as ints unless told otherwise.
template <auto read, auto toValue = dd_newActionValue_int>
Value get(ddDrawTextField* field) {
    return toValue(read(field));
}

template <auto write, auto fromValue>
void set(ddDrawTextField* field, const Value& value) {
    write(field, fromValue(value));
}

// Beyond setting the position it adds the field's bounds to the player's update list, which the
// plain `set` does not do.
template <auto write>
void setScroll(ddDrawTextField* field, const Value& value) {
    write(field, ddActionValue_getIntValue(value));
    ddUpdateList_includeRect(ddPlayer_getUpdateList(field->player), field->bounds);
}

// A null `get` sends a read on to the ordinary lookup. A null `set` makes an assignment do
// nothing, without an error.
struct FieldProperty {
    std::string_view name;
    Value (*get)(ddDrawTextField* field);
    void (*set)(ddDrawTextField* field, const Value& value) = nullptr;
};

// "height" and "width" can only be written here, and share their setters with "_height" and
// "_width". "text" has no setter because its conversion needs a context; TextField_setProperty
// deals with it first.
constexpr FieldProperty kProperties[] = {
    {"text", get<ddDrawTextField_getText, dd_newActionValue_string_noCopy>},
    {"itemheight", get<ddDrawTextField_getItemHeight, dd_newActionValue_double>},
    {"itemwidth", get<ddDrawTextField_getItemWidth>},
    {"linenum", get<ddDrawTextField_getLineNum>},
    {"scroll", get<ddDrawTextField_getScroll>, setScroll<ddDrawTextField_setScroll>},
    {"hscroll", get<ddDrawTextField_gethScroll>, setScroll<ddDrawTextField_sethScroll>},
    {"_height", get<ddDrawTextField_getHeight>, set<ddDrawTextField_setHeight, lengthOf>},
    {"_width", get<ddDrawTextField_getWidth>, set<ddDrawTextField_setWidth, lengthOf>},
    {"textColor", get<ddDrawTextField_getTextColor>, set<ddDrawTextField_setTextColor, ddActionValue_getUnsignedValue>},
    {"maxscroll", get<ddDrawTextField_getMaxScroll>},
    {"maxhscroll", get<ddDrawTextField_getMaxhScroll>},
    {"textHeight", get<ddDrawTextField_getTextHeight>},
    {"textWidth", get<ddDrawTextField_getTextWidth>},
    {"height", nullptr, set<ddDrawTextField_setHeight, lengthOf>},
    {"width", nullptr, set<ddDrawTextField_setWidth, lengthOf>},
    {"enableScroll", nullptr, set<ddDrawTextField_setEnableScoll, ddActionValue_getIntValue>},
};

Value TextField_getProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name) {
    ddDrawTextField* field = fieldOf(object);
    // Members are found by reading the class record, which is no TextField itself.
    if (!field && object != ddActionTextFieldClass) return ddNullValue;
    // The class record has no field, so the table is skipped for it and no getter ever receives
    // null.
    const FieldProperty* property = field ? findIgnoreCase(kProperties, name) : nullptr;
    return property && property->get ? property->get(field) : ddActionObject_getProperty_default(context, object, name);
}

void TextField_setProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name,
                           const Value& value) {
    if (equalsIgnoreCase(name, "text")) {
        // The value's "toString" may take the field away.
        const ScriptText text = ddActionValue_getStringValue(context, value);
        if (ddDrawTextField* field = fieldOf(object)) ddDrawTextField_setText(field, text);
        return;
    }
    // Unlike "text", these conversions get the value alone, without a context, so the field is
    // fetched ahead of them.
    ddDrawTextField* field = fieldOf(object);
    const FieldProperty* property = findIgnoreCase(kProperties, name);
    // There is no fallback to ordinary properties: assigning an unknown name, or a read-only one
    // such as "linenum", leaves no trace on the wrapper.
    if (field && property && property->set) property->set(field, value);
}

void dd_destroyActionTextField(_ddActionObject* object) {
    if (auto* wrapper = instanceOf<ddActionTextField>(object)) wrapper->field = nullptr;
}

Value TextField_autoScroll(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    ddDrawTextField* field = fieldOf(self);
    // Takes a boolean or an int and nothing else; any other kind of value gives false and the
    // field is not asked.
    if (!field || !(args[0].isBoolean() || args[0].isInt())) return ddFalseValue;
    // The field takes the low byte of an int: 256 asks for no restart.
    const bool restart = args[0].isInt() ? (args[0].asInt() & 0xFF) != 0 : args.booleanAt(0);
    // Passes on the field's own answer, so false can also come from the field itself.
    return dd_newActionValue_boolean(ddDrawTextField_autoScroll(field, restart));
}

constexpr NativeMethod kMethods[] = {{"autoScroll", TextField_autoScroll, 1}};

}  // namespace

// Declares hooks and a method but no constructor, and so has none to answer. It must run before
// the first wrapper is made, which reads the class pointer when constructed.
void dd_initTextFieldClass() {
    declareClass(ddActionTextFieldClass, {.hooks = {.destroy = dd_destroyActionTextField,
                                                    .setProperty = TextField_setProperty,
                                                    .getProperty = TextField_getProperty},
                                          .methods = kMethods});
}

Ref<_ddActionObject> dd_newActionTextField(ddDrawTextField* field) { return makeRef<ddActionTextField>(field); }
