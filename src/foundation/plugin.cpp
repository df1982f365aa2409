/*
 * Links class records into an intrusive list while static objects are constructed, and searches it
 * by name.
 */
#include "foundation/plugin.h"

#include <utility>

RuntimeClass BaseClass::classBaseClass{"BaseClass"};

namespace {

const Class_List registration(&BaseClass::classBaseClass);

}  // namespace

Class_List::Class_List(RuntimeClass* record) noexcept {
    // Pushes at the front, so a later record hides an earlier namesake.
    record->next = std::exchange(RuntimeClass::pFirstClass, record);
}

const RuntimeClass* RuntimeClass::LoadByName(std::string_view name) noexcept {
    const RuntimeClass* record = pFirstClass;
    while (record && name != record->name) record = record->next;
    return record;
}
