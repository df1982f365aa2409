// The Array class. Elements are dense: a gap reads as null. An array never grows beyond the ceiling for elements or
// beyond what the turn can pay for; a change that would is ignored.
#pragma once

#include <vector>

#include "action/function.h"

struct ddActionArray final : _ddActionObject {
    static constexpr ObjectKind kKind = ObjectKind::Array;
    ddActionArray();
    void listHeldObjects(std::vector<_ddActionObject*>& held) const override;

    int count() const noexcept { return static_cast<int>(elements.size()); }

    std::vector<_ddActionValue> elements;
};

extern _ddActionClass* ddActionArrayClass;

Ref<_ddActionFunction> dd_initArrayClass();

/// An array of `count` nulls; an empty one for a count that is negative or too large.
Ref<ddActionArray> dd_newActionArray_size(int count);
inline Ref<ddActionArray> dd_newActionArray() { return dd_newActionArray_size(0); }

/// Null out of range.
inline _ddActionValue ddActionArray_getMember(const ddActionArray* array, int index) noexcept {
    return static_cast<size_t>(index) < array->elements.size() ? array->elements[index] : ddNullValue;
}
/// Grows the array with nulls up to the index.
void ddActionArray_setMember(ddActionArray* array, int index, _ddActionValue value);
inline void ddActionArray_append(ddActionArray* array, _ddActionValue value) {
    ddActionArray_setMember(array, array->count(), std::move(value));
}
void ddActionArray_setMemberHead(ddActionArray* array, _ddActionValue value);
void ddActionArray_removeMember(ddActionArray* array, int index);
/// An index past the end appends.
void Array_insertMember(ddActionArray* array, int index, _ddActionValue value);
/// Moves up to `count` elements, from `index` on, to the end of another array.
void Array_deleteMembers(ddActionArray* source, ddActionArray* destination, int index, int count);
