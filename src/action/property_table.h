// An object's named properties: a chained hash table with a fixed number of buckets. Scripts see its order when they
// enumerate, and locals rely on a newer entry hiding an older one of the same name, so neither may change.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "action/value.h"
#include "foundation/flags.h"
#include "foundation/holders.h"

enum class PropertyFlag : uint8_t { ReadOnly = 1, Permanent = 2, Hidden = 4 };
using PropertyFlags = Flags<PropertyFlag>;

struct _ddActionStack;

struct _ddActionHashEntry {
    std::unique_ptr<_ddActionHashEntry> next;
    ScriptText name;
    uint32_t hash = 0;
    /// Tells the entry of a local from every other; 0 for a property.
    uint32_t localSerial = 0;
    PropertyFlags flags;
    _ddActionValue value;
};

struct _ddActionHash {
    /// What every table has that was not given another count.
    static constexpr uint32_t kBucketCount = 31;

    _ddActionHash() = default;
    _ddActionHash(const _ddActionHash&) = delete;
    _ddActionHash& operator=(const _ddActionHash&) = delete;
    ~_ddActionHash();

    /// Empty until the first entry comes.
    std::vector<std::unique_ptr<_ddActionHashEntry>> buckets;
    int entryCount = 0;
};

void dd_destroyActionHash(_ddActionHash* table);
using HashPtr = Owned<_ddActionHash, dd_destroyActionHash>;
HashPtr dd_newActionHash();
/// A count that is not positive gives a table that gets its buckets with its first entry.
HashPtr dd_newActionHash_size(int bucketCount);

/// The newest entry of the name, or null. Good until the table changes.
_ddActionHashEntry* ddActionHash_findEntry(const _ddActionHash* table, const ScriptText& name) noexcept;
/// The same without a call, for the common case only: a plain name near the head of its chain. Null proves nothing.
inline _ddActionHashEntry* ddActionHash_peekEntry(const _ddActionHash* table, const ScriptText& name) noexcept {
    constexpr int kNearTheHead = 8;
    if (!name.isPlainName() || table->buckets.size() != _ddActionHash::kBucketCount) return nullptr;
    const uint32_t hash = name.hash();
    _ddActionHashEntry* entry = table->buckets[hash % _ddActionHash::kBucketCount].get();
    for (int passed = 0; entry && passed < kNearTheHead; ++passed, entry = entry->next.get()) {
        if (entry->hash == hash) return entry->name.hasSameBytesAs(name) ? entry : nullptr;
    }
    return nullptr;
}
/// Undefined when there is no such entry.
_ddActionValue ddActionHash_findValue(const _ddActionHash* table, const ScriptText& name);

/// Adds an entry in front of any that has the name already.
_ddActionHashEntry* ddActionHash_addValue(_ddActionHash* table, const ScriptText& name, const _ddActionValue& value);
_ddActionHashEntry* ddActionHash_addValue_flags(_ddActionHash* table, const ScriptText& name,
                                                const _ddActionValue& value, PropertyFlags flags);
_ddActionHashEntry* ddActionHash_addValue_noCopy(_ddActionHash* table, const ScriptText& name, _ddActionValue&& value);
_ddActionHashEntry* ddActionHash_addValue_flags_noCopy(_ddActionHash* table, const ScriptText& name,
                                                       _ddActionValue&& value, PropertyFlags flags);
/// The same for an entry that is filled in already.
_ddActionHashEntry* ddActionHash_addEntry(_ddActionHash* table, std::unique_ptr<_ddActionHashEntry> entry);
/// Replaces the newest entry of the name unless it is read-only, or adds one.
void ddActionHash_setValue(_ddActionHash* table, const ScriptText& name, const _ddActionValue& value);

/// Removes the newest entry of the name unless it is permanent.
void ddActionHash_removeValue(_ddActionHash* table, const ScriptText& name);
void ddActionHash_removeBucket(_ddActionHash* table, uint32_t hash, const ScriptText& name);
/// Removes the entry of the name that holds this very object, even from behind a newer one.
void ddActionHash_removeChild(_ddActionHash* table, const ScriptText& name, const _ddActionObject* child);
/// Hands out the entry of a local; null when it is gone or permanent.
std::unique_ptr<_ddActionHashEntry> ddActionHash_takeLocal(_ddActionHash* table, uint32_t hash,
                                                           uint32_t serial) noexcept;
/// Removes every entry, and the buckets.
void ddActionHash_clear(_ddActionHash* table) noexcept;

/// Calls `visit(entry)` for the buckets from the first to the last, each from its newest entry. It must not change the
/// table.
template <class Visit>
void ddActionHash_forEach(const _ddActionHash* table, Visit visit) {
    for (const auto& head : table->buckets) {
        for (const _ddActionHashEntry* entry = head.get(); entry; entry = entry->next.get()) visit(*entry);
    }
}

/// Adds every entry of `source`, with its flags.
void ddActionHash_copyValues(_ddActionHash* destination, const _ddActionHash* source);
/// Pushes the names that are not hidden: the buckets from the last to the first, each from its newest entry.
void ddActionHash_pushKeys(const _ddActionHash* table, _ddActionStack* stack);
void ddActionHash_rehash(_ddActionHash* table, int bucketCount);
