/*
 * Gives scripts their arrays: the constructor, the hooks behind indexes and "length", and the
 * methods. Most changes come down to insertElements, ddActionArray_removeMember and
 * Array_deleteMembers. Before they grow an array or shift its elements, these ask mayGrow and
 * mayMoveFrom, which keep to the ceiling on elements and charge the script's turn. A refusal
 * raises no error: the array just stays as it was.
 */
#include "action/classes/array_class.h"

#include <algorithm>
#include <string>

#include "action/classes/array_sort.h"
#include "action/context.h"
#include "action/native_args.h"
#include "action/script_turn.h"
#include "foundation/limits.h"

// Null until dd_initArrayClass has run. An array takes its class from here when it is made, so
// none should be made before that.
_ddActionClass* ddActionArrayClass = nullptr;

namespace {

using Elements = std::span<const _ddActionValue>;

/// Elements that can be moved within an array for one step. A move releases what it overwrites, so it is priced near
/// an interpreter step: a turn of unshifts on a huge array then lasts no longer than a turn of plain steps.
constexpr size_t kMovesPerStep = 4;

bool mayGrow(const ddActionArray* array, size_t by) {
    // The size never passes the ceiling, so the subtraction cannot wrap. The ceiling comes first,
    // so growth that it forbids costs the script nothing.
    return by <= limits::kArrayElements - array->elements.size() &&
           ScriptTurn::chargeBytes(by * sizeof(_ddActionValue));
}

bool mayMoveFrom(const ddActionArray* array, int index) {
    // Everything from `index` to the end counts as moved. With 10 elements, index 2 costs 8 / 4 =
    // 2 steps, and index 9 costs 1 / 4 = 0 and is free. `index` must not be greater than the size.
    const size_t steps = (array->elements.size() - index) / kMovesPerStep;
    return steps == 0 || ScriptTurn::charge(steps);
}

/// `values` lies outside the array.
void insertElements(ddActionArray* array, int index, Elements values) {
    // An index outside the array is not an error: below 0 it inserts at the front, and past the
    // end it appends.
    index = std::clamp(index, 0, array->count());
    if (!mayGrow(array, values.size()) || !mayMoveFrom(array, index)) return;
    array->elements.insert(array->elements.begin() + index, values.begin(), values.end());
}

void appendElements(ddActionArray* array, Elements values) { insertElements(array, array->count(), values); }

// When the growth is refused the answer is an empty array, never null, so callers can use it
// unchecked.
Ref<ddActionArray> arrayOf(Elements values) {
    Ref<ddActionArray> array = dd_newActionArray();
    appendElements(array.get(), values);
    return array;
}

_ddActionValue takeElement(ddActionArray* array, int index) {
    // Copied before the removal, which would otherwise release the element that is to be answered.
    _ddActionValue element = ddActionArray_getMember(array, index);
    ddActionArray_removeMember(array, index);
    return element;
}

/// Null when the text would pass the ceiling for strings.
_ddActionValue joinElements(_ddActionContext* context, const ddActionArray* array, std::string_view separator) {
    const ScriptTurn turn;
    std::string text;
    // An element's "toString" may change the array.
    for (int i = 0; i < array->count(); ++i) {
        const ScriptText element = ddActionValue_getStringValue(context, ddActionArray_getMember(array, i));
        // The separator goes before every element but the first. Joining "a" and "b" with "," adds
        // 1 byte, then 2.
        const size_t added = (i > 0 ? separator.size() : 0) + element.size();
        // Written as a subtraction so that it cannot overflow. The text is never longer than the
        // ceiling, because this test comes before each append.
        if (added > limits::kStringBytes - text.size()) return ddNullValue;
        // The 1 makes even an empty element cost something, so a long array of empty texts still
        // uses up the turn.
        if (!ScriptTurn::charge(1 + added / ScriptTurn::kBytesPerStep)) return ddNullValue;
        const size_t capacity = text.capacity();
        if (i > 0) text += separator;
        text += element.view();
        // A text that outgrows its memory is copied into new memory, which costs more than the append.
        if (text.capacity() != capacity && !ScriptTurn::chargeBytes(text.capacity())) return ddNullValue;
    }
    return dd_newActionValue_string(text);
}

// Hooks

/// The empty name is one too, and addresses element 0.
bool Array_isIndexName(const ScriptText& name) { return name.index() >= 0; }

_ddActionValue Array_getProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name) {
    const auto* array = instanceOf<ddActionArray>(object);
    if (!array) return ddUndefValue;
    // Indexes are tried first, then "length", and only then the ordinary properties. An element
    // therefore never lands among the named properties.
    if (Array_isIndexName(name)) return ddActionArray_getMember(array, name.index());
    if (name.knownName() == KnownName::Length) return dd_newActionValue_int(array->count());
    return ddActionObject_getProperty_default(context, object, name);
}

// Movies rely on an assignment to "length" leaving the elements alone.
void Array_setProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name,
                       const _ddActionValue& value) {
    auto* array = instanceOf<ddActionArray>(object);
    if (!array) return;
    if (Array_isIndexName(name)) {
        ddActionArray_setMember(array, name.index(), value);
    } else {
        ddActionObject_setProperty_default(context, object, name, value);
    }
}

void dd_destroyActionArray(_ddActionObject* object) {
    // The exchange empties the array before the old elements are released, so anything that their
    // release sets off finds an empty array and not one that is half destroyed.
    if (auto* array = instanceOf<ddActionArray>(object)) std::exchange(array->elements, {});
}

_ddActionValue Array_cloneHook(_ddActionObject* object) {
    const auto* array = instanceOf<ddActionArray>(object);
    if (!array) return ddNullValue;
    Ref<ddActionArray> clone = arrayOf(array->elements);
    // arrayOf has copied only the values, which still share their objects with the original. Here
    // each is replaced by a clone of its own.
    for (_ddActionValue& element : clone->elements) element = ddActionValue_clone(element);
    return dd_newActionValue_object(std::move(clone));
}

// Members

_ddActionValue Array_constructor(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    // Movies rely on a lone argument being the length, whatever its type.
    if (args.count() == 1) return dd_newActionValue_object(dd_newActionArray_size(args.intAt(0)));
    // No argument gives an empty array, and two or more become the elements: new Array(4, 5) holds
    // 4 and 5, while new Array(4) has four elements.
    return dd_newActionValue_object(arrayOf(args.all()));
}

_ddActionValue Array_concat(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    const auto* array = instanceOf<ddActionArray>(self);
    if (!array) return ddNullValue;
    // Works on a copy, so the array itself does not change. It also keeps the values outside the
    // array that grows, even for a.concat(a).
    Ref<ddActionArray> result = arrayOf(array->elements);
    for (const _ddActionValue& argument : args.all()) {
        const auto* other = instanceOf<ddActionArray>(argument);
        // An array is opened one level deep and anything else is added whole: [1].concat([2, [3]],
        // 4) gives [1, 2, [3], 4].
        appendElements(result.get(), other ? Elements(other->elements) : Elements(&argument, 1));
    }
    return dd_newActionValue_object(std::move(result));
}

_ddActionValue Array_join(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    const auto* array = instanceOf<ddActionArray>(self);
    if (!array) return ddUndefValue;
    return joinElements(context, array, args.count() > 0 ? args.textAt(0) : ",");
}

_ddActionValue Array_toString(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    const auto* array = instanceOf<ddActionArray>(self);
    if (!array) return ddUndefValue;
    // An empty array answers "[]" here, although join gives an empty text for it.
    return array->elements.empty() ? dd_newActionValue_string("[]") : joinElements(context, array, ",");
}

_ddActionValue Array_pop(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    auto* array = instanceOf<ddActionArray>(self);
    // For an empty array the index is -1, which ddActionArray_removeMember ignores. Taking the
    // last element moves just one, so it costs no steps.
    return array ? takeElement(array, array->count() - 1) : ddUndefValue;
}

_ddActionValue Array_shift(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    auto* array = instanceOf<ddActionArray>(self);
    // Every later element moves down, so the price covers the whole array: shifting one of 4000
    // elements costs 1000 steps.
    return array ? takeElement(array, 0) : ddNullValue;
}

_ddActionValue Array_push(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    auto* array = instanceOf<ddActionArray>(self);
    if (!array) return ddUndefValue;
    appendElements(array, args.all());
    return ddNullValue;  // Movies rely on push answering null.
}

_ddActionValue Array_unshift(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    auto* array = instanceOf<ddActionArray>(self);
    if (!array) return ddNullValue;
    insertElements(array, 0, args.all());
    // The count is read after the insertion, so a refused one answers the old count.
    return dd_newActionValue_int(array->count());
}

_ddActionValue Array_reverse(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    auto* array = instanceOf<ddActionArray>(self);
    if (!array) return ddUndefValue;
    // A turn that cannot pay leaves the order as it was.
    if (mayMoveFrom(array, 0)) std::reverse(array->elements.begin(), array->elements.end());
    return ddNullValue;
}

/// A position that counts from the end when it is negative, brought into the array.
int positionIn(const ddActionArray* array, int position) {
    // With 5 elements, -2 becomes 3, -9 becomes -4 and then 0, and 8 becomes 5. The answer may
    // equal the count, which is a place to insert but not an element.
    return std::clamp(position < 0 ? position + array->count() : position, 0, array->count());
}

_ddActionValue Array_slice(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    const auto* array = instanceOf<ddActionArray>(self);
    if (!array) return ddNullValue;
    const int start = positionIn(array, args.intAt(0));
    // With 5 elements, slice(1, -1) runs from 1 up to but not including 4, and so answers three
    // elements. Without a second argument it runs to the end.
    const int end = args.count() > 1 ? positionIn(array, args.intAt(1)) : array->count();
    if (start >= end) return ddNullValue;  // Movies rely on null, not an empty array.
    return dd_newActionValue_object(arrayOf(Elements(array->elements).subspan(start, end - start)));
}

_ddActionValue Array_splice(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    auto* array = instanceOf<ddActionArray>(self);
    // Movies rely on anything but an int counting as 0 here.
    const auto strictInt = [&args](int index) { return args[index].isInt() ? args[index].asInt() : 0; };
    // A missing count is 0 as well, so splice(2) removes nothing and answers an empty array, not
    // the rest of the elements.
    if (!array || args.count() == 0 || strictInt(1) < 0) return ddNullValue;

    const int start = positionIn(array, strictInt(0));
    Ref<ddActionArray> removed = dd_newActionArray();
    Array_deleteMembers(array, removed.get(), start, strictInt(1));
    // The insertion follows the removal at the same place, so new elements take the place of the
    // old: splice(1, 2, x) on [a, b, c, d] leaves [a, d] and then [a, x, d]. A start at the end
    // appends.
    if (args.count() > 2) insertElements(array, start, args.all().subspan(2));
    return dd_newActionValue_object(std::move(removed));
}

_ddActionValue Array_clone(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    return ddActionObject_clone(instanceOf<ddActionArray>(self));
}

_ddActionValue Array_filter(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    auto* array = instanceOf<ddActionArray>(self);
    // Null when the argument is no function. The loop then never runs, and the answer is an empty
    // array.
    _ddActionFunction* test = ddActionValue_getFunctionValue(args[0]);
    const ScriptTurn turn;
    Ref<ddActionArray> kept = dd_newActionArray();
    // The function may change the array, so the count and the element are read again after each call.
    for (int i = 0; array && test && i < array->count() && !ScriptTurn::exhausted(); ++i) {
        // The copy keeps the element alive during the call, even if the function takes it out of
        // the array.
        const _ddActionValue arguments[] = {array->elements[i], dd_newActionValue_int(i)};
        const _ddActionValue verdict = ddActionObject_callFunction2(context->player, array, test, arguments);
        // This reads the position again, so if the function has replaced the element, the new one
        // is kept. When the turn runs out, the answer holds what was kept so far.
        if (ddActionValue_getBooleanValue(verdict)) ddActionArray_append(kept.get(), ddActionArray_getMember(array, i));
    }
    return dd_newActionValue_object(std::move(kept));
}

// For the functions defined above, each count is the one that the body gives to NativeArgs, so
// change the two together.
constexpr NativeMethod kMethods[] = {
    {"concat", Array_concat, kAnyArgumentCount},
    {"join", Array_join, kAnyArgumentCount},
    {"pop", Array_pop, 0},
    {"push", Array_push, kAnyArgumentCount},
    {"reverse", Array_reverse, 0},
    {"shift", Array_shift, 0},
    {"slice", Array_slice, kAnyArgumentCount},
    {"sort", Array_sort, kAnyArgumentCount},
    {"sortOn", Array_sortOn, kAnyArgumentCount},
    {"splice", Array_splice, kAnyArgumentCount},
    {"toString", Array_toString, 0},
    {"unshift", Array_unshift, kAnyArgumentCount},
    {"clone", Array_clone, 0},
    {"filter", Array_filter, kAnyArgumentCount},
};

}  // namespace

ddActionArray::ddActionArray() : _ddActionObject(kKind, ddActionArrayClass) {}

void ddActionArray::listHeldObjects(std::vector<_ddActionObject*>& held) const {
    for (const _ddActionValue& element : elements) {
        // An object that sits in two elements is listed twice, once for each reference that the
        // array holds.
        if (_ddActionObject* object = heldObject(element)) held.push_back(object);
    }
}

Ref<_ddActionFunction> dd_initArrayClass() {
    return declareClass(ddActionArrayClass,
                        {.constructor = Array_constructor,
                         .declaredCount = kAnyArgumentCount,
                         .hooks = {dd_destroyActionArray, Array_setProperty, Array_getProperty, Array_cloneHook},
                         .methods = kMethods});
}

Ref<ddActionArray> dd_newActionArray_size(int count) {
    auto array = makeRef<ddActionArray>();
    // A count of 0 or less, or one that is refused, gives an empty array and never null.
    if (count > 0 && mayGrow(array.get(), count)) array->elements.resize(count);
    return array;
}

void ddActionArray_setMember(ddActionArray* array, int index, _ddActionValue value) {
    if (index < 0) return;
    if (index >= array->count()) {
        // Widened before the 1 is added, since the largest int would overflow.
        const size_t count = static_cast<size_t>(index) + 1;
        // Writing index 9 of a 3-element array grows it by 7, and the gap gets default values. If
        // that is refused, the new value is dropped.
        if (!mayGrow(array, count - array->elements.size())) return;
        array->elements.resize(count);
    }
    array->elements[index] = std::move(value);
}

void ddActionArray_setMemberHead(ddActionArray* array, _ddActionValue value) {
    // Inserts in front of the first element and does not replace it.
    Array_insertMember(array, 0, std::move(value));
}

void Array_insertMember(ddActionArray* array, int index, _ddActionValue value) {
    // `value` is this function's own copy, so it lies outside the array even when the caller
    // passed one of its elements.
    insertElements(array, index, Elements(&value, 1));
}

void ddActionArray_removeMember(ddActionArray* array, int index) {
    if (!array || index < 0 || index >= array->count() || !mayMoveFrom(array, index)) return;
    // Held until the function returns. The element is thus released after the erase, when the
    // array is whole again for any code that the release sets off.
    const _ddActionValue releasedLast = std::move(array->elements[index]);
    array->elements.erase(array->elements.begin() + index);
}

void Array_deleteMembers(ddActionArray* source, ddActionArray* destination, int index, int count) {
    if (index < 0 || index >= source->count() || count <= 0) return;
    // Compared with what is left, not by adding index and count, which could overflow. With 5
    // elements, index 3 and count 10 remove 2.
    count = std::min(count, source->count() - index);
    // Both are asked before anything changes, so a refusal cannot leave elements in both arrays or
    // in neither.
    if (!mayGrow(destination, count) || !mayMoveFrom(source, index)) return;
    const auto first = source->elements.begin() + index;
    // `destination` must be a different array, because growing `source` would invalidate `first`.
    // Copying before the erase also means that the removed elements are always held by one of the
    // two.
    destination->elements.insert(destination->elements.end(), first, first + count);
    source->elements.erase(first, first + count);
}
