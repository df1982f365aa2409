// An object's named properties: a chained hash table with a fixed number of buckets. Scripts see its order when they
// enumerate, and locals rely on a newer entry hiding an older one of the same name, so neither may change.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "action/value.h"
#include "foundation/flags.h"

enum class PropertyFlag : uint8_t { ReadOnly = 1, Permanent = 2, Hidden = 4 };
using PropertyFlags = Flags<PropertyFlag>;

struct _ddActionHashEntry {
    std::unique_ptr<_ddActionHashEntry> next;
    ScriptText name;
    uint32_t hash = 0;
    PropertyFlags flags;
    _ddActionValue value;
};

struct _ddActionHash {
    _ddActionHash() = default;
    _ddActionHash(const _ddActionHash&) = delete;
    _ddActionHash& operator=(const _ddActionHash&) = delete;
    ~_ddActionHash();

    /// Empty until the first entry comes.
    std::vector<std::unique_ptr<_ddActionHashEntry>> buckets;
    int entryCount = 0;
};

/// Undefined when there is no such entry.
_ddActionValue ddActionHash_findValue(const _ddActionHash* table, const ScriptText& name);

/// Adds an entry in front of any that has the name already.
_ddActionHashEntry* ddActionHash_addValue(_ddActionHash* table, const ScriptText& name, const _ddActionValue& value);
/// Replaces the newest entry of the name unless it is read-only, or adds one.
void ddActionHash_setValue(_ddActionHash* table, const ScriptText& name, const _ddActionValue& value);

/// Removes the newest entry of the name unless it is permanent.
void ddActionHash_removeValue(_ddActionHash* table, const ScriptText& name);
/// Removes the entry of the name that holds this very object, even from behind a newer one.
void ddActionHash_removeChild(_ddActionHash* table, const ScriptText& name, const _ddActionObject* child);
