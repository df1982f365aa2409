/*
 * Adds, finds, removes and enumerates the entries of a hash table whose buckets are singly linked
 * chains with the newest entry at the head. Lookups go through findLink, which returns the owning
 * pointer that leads to a match, so a removal can splice the entry out without a second walk.
 * Additions end in ddActionHash_addEntry, which links the entry in and keeps entryCount in step.
 * Long walks, name comparisons and bulk copies are charged to ScriptTurn, and copying or listing a
 * whole table does nothing if that charge is refused.
 */
#include "action/property_table.h"

#include <utility>

#include "action/object.h"
#include "action/operand_stack.h"
#include "action/script_turn.h"
#include "foundation/ascii.h"

namespace {

using Link = std::unique_ptr<_ddActionHashEntry>;

constexpr uint32_t kBucketCount = _ddActionHash::kBucketCount;
/// Entries that a lookup may pass for each step. Tables never grow, so a script decides how long a chain is.
constexpr size_t kEntriesPerStep = 16;

size_t bucketOf(const _ddActionHash* table, uint32_t hash) noexcept {
    // Division by a constant is a multiplication, and ARMv5 has no instruction for any other.
    const size_t count = table->buckets.size();
    return count == kBucketCount ? hash % kBucketCount : hash % count;
}

/// The link that leads to the newest entry with that hash which `matches`, or null.
template <class Table, class Matches>
auto findLink(Table* table, uint32_t hash, Matches matches) noexcept -> decltype(table->buckets.data()) {
    // A table without buckets would make bucketOf divide by zero.
    if (table->buckets.empty()) return nullptr;
    auto* link = &table->buckets[bucketOf(table, hash)];
    size_t passed = 0;
    // The hash is compared first, so `matches`, which may charge for its work, runs only on
    // entries with an equal hash. The loop moves the address of the link and not the entry, which
    // lets a caller unlink the match.
    for (; *link && !((*link)->hash == hash && matches(**link)); link = &(*link)->next) ++passed;
    // The division rounds down: 15 passed entries cost nothing extra, 40 cost 2.
    if (passed >= kEntriesPerStep) ScriptTurn::charge(passed / kEntriesPerStep);
    return *link ? link : nullptr;
}

bool haveSameLetters(std::string_view a, std::string_view b) noexcept {
    // Names can be made to share a hash, so a comparison that fails is never free.
    ScriptTurn::chargeBytes(a.size());
    if (a == b || equalsIgnoreCase(a, b)) return true;
    ScriptTurn::charge(1);
    return false;
}

// The closure keeps a reference to the name, so it must not outlive it. Shared bytes settle a
// match before haveSameLetters can charge for one.
auto named(const ScriptText& name) noexcept {
    return [&name](const _ddActionHashEntry& entry) {
        return entry.name.sharesBytesWith(name) || haveSameLetters(entry.name, name);
    };
}

/// The table is whole again before the caller lets the entry's value go.
Link takeUnlessPermanent(_ddActionHash* table, Link* link) noexcept {
    if (!link || (*link)->flags.has(PropertyFlag::Permanent)) return nullptr;
    Link entry = std::move(*link);
    *link = std::move(entry->next);
    --table->entryCount;
    return entry;
}

}  // namespace

_ddActionHash::~_ddActionHash() { ddActionHash_clear(this); }

void dd_destroyActionHash(_ddActionHash* table) { delete table; }

HashPtr dd_newActionHash() { return dd_newActionHash_size(kBucketCount); }

HashPtr dd_newActionHash_size(int bucketCount) {
    HashPtr table(new _ddActionHash);
    if (bucketCount > 0) table->buckets.resize(bucketCount);
    return table;
}

_ddActionHashEntry* ddActionHash_findEntry(const _ddActionHash* table, const ScriptText& name) noexcept {
    const Link* link = findLink(table, name.hash(), named(name));
    return link ? link->get() : nullptr;
}

_ddActionValue ddActionHash_findValue(const _ddActionHash* table, const ScriptText& name) {
    const _ddActionHashEntry* entry = ddActionHash_findEntry(table, name);
    return entry ? entry->value : ddUndefValue;
}

// Expects the hash to be set and `next` to be empty, because `next` is overwritten. It does not
// look for the same name, so a duplicate hides the older entry until it is removed.
_ddActionHashEntry* ddActionHash_addEntry(_ddActionHash* table, Link entry) {
    if (table->buckets.empty()) {
        ScriptTurn::chargeBytes(kBucketCount * sizeof(Link));
        table->buckets.resize(kBucketCount);
    }
    Link& head = table->buckets[bucketOf(table, entry->hash)];
    entry->next = std::move(head);
    head = std::move(entry);
    ++table->entryCount;
    return head.get();
}

_ddActionHashEntry* ddActionHash_addValue_flags_noCopy(_ddActionHash* table, const ScriptText& name,
                                                       _ddActionValue&& value, PropertyFlags flags) {
    auto entry = std::make_unique<_ddActionHashEntry>();
    entry->name = name;
    entry->hash = name.hash();
    entry->flags = flags;
    entry->value = std::move(value);
    return ddActionHash_addEntry(table, std::move(entry));
}

_ddActionHashEntry* ddActionHash_addValue_noCopy(_ddActionHash* table, const ScriptText& name, _ddActionValue&& value) {
    return ddActionHash_addValue_flags_noCopy(table, name, std::move(value), {});
}

_ddActionHashEntry* ddActionHash_addValue_flags(_ddActionHash* table, const ScriptText& name,
                                                const _ddActionValue& value, PropertyFlags flags) {
    return ddActionHash_addValue_flags_noCopy(table, name, ddActionValue_copy(value), flags);
}

_ddActionHashEntry* ddActionHash_addValue(_ddActionHash* table, const ScriptText& name, const _ddActionValue& value) {
    return ddActionHash_addValue_flags(table, name, value, {});
}

// A write to a read-only entry is dropped without a sign to the caller, and an older entry behind
// it is not tried. An existing entry keeps its flags; a new one has none.
void ddActionHash_setValue(_ddActionHash* table, const ScriptText& name, const _ddActionValue& value) {
    _ddActionHashEntry* entry = ddActionHash_findEntry(table, name);
    if (!entry) {
        ddActionHash_addValue(table, name, value);
    } else if (!entry->flags.has(PropertyFlag::ReadOnly)) {
        entry->value = value;
    }
}

void ddActionHash_removeBucket(_ddActionHash* table, uint32_t hash, const ScriptText& name) {
    takeUnlessPermanent(table, findLink(table, hash, named(name)));
}

void ddActionHash_removeValue(_ddActionHash* table, const ScriptText& name) {
    ddActionHash_removeBucket(table, name.hash(), name);
}

void ddActionHash_removeChild(_ddActionHash* table, const ScriptText& name, const _ddActionObject* child) {
    // Identity of the object decides, so a newer entry with the same name is passed over. A null
    // child is turned away below, since it would equal the null of an entry that holds no object.
    const auto holdsChild = [child](const _ddActionHashEntry& entry) { return heldObject(entry.value) == child; };
    // Children may share one name by the thousand. Past the ceiling the entry stays, holding a detached object.
    if (child && !ScriptTurn::exhausted()) takeUnlessPermanent(table, findLink(table, name.hash(), holdsChild));
}

Link ddActionHash_takeLocal(_ddActionHash* table, uint32_t hash, uint32_t serial) noexcept {
    const auto isTheLocal = [serial](const _ddActionHashEntry& entry) { return entry.localSerial == serial; };
    return takeUnlessPermanent(table, findLink(table, hash, isTheLocal));
}

void ddActionHash_clear(_ddActionHash* table) noexcept {
    // The table is empty before the first value goes, and a chain goes link by link and not by recursion.
    table->entryCount = 0;
    // The loop keeps the old buckets alive until it ends. Each assignment takes `next` out before
    // it deletes the entry, so no entry dies with a chain still attached.
    for (Link& head : std::exchange(table->buckets, {})) {
        while (head) head = std::move(head->next);
    }
}

// The two must be different tables, since the walk forbids changes to its own. Entries that the
// destination has already are not replaced but end up behind the new ones.
void ddActionHash_copyValues(_ddActionHash* destination, const _ddActionHash* source) {
    if (!ScriptTurn::chargeBytes(source->entryCount * sizeof(_ddActionHashEntry))) return;
    ddActionHash_forEach(source, [destination](const _ddActionHashEntry& entry) {
        ddActionHash_addValue_flags(destination, entry.name, entry.value, entry.flags);
    });
}

// Names come off the stack in reverse: the first bucket first, and in each the oldest entry first.
// Hidden entries are skipped but still count in the charge.
void ddActionHash_pushKeys(const _ddActionHash* table, _ddActionStack* stack) {
    if (!ScriptTurn::charge(table->entryCount)) return;
    for (auto head = table->buckets.rbegin(); head != table->buckets.rend(); ++head) {
        for (const _ddActionHashEntry* entry = head->get(); entry; entry = entry->next.get()) {
            if (entry->flags.has(PropertyFlag::Hidden)) continue;
            ddActionStack_push(stack, dd_newActionValue_string_noCopy(entry->name));
        }
    }
}

// Relinks the same entries, so pointers to them stay good, and counts them again through
// ddActionHash_addEntry. With any count but 31, ddActionHash_peekEntry returns null and the lookup
// is left to ddActionHash_findEntry.
void ddActionHash_rehash(_ddActionHash* table, int bucketCount) {
    if (bucketCount <= 0) return;
    std::vector<Link> old = std::exchange(table->buckets, std::vector<Link>(bucketCount));
    table->entryCount = 0;
    for (Link& head : old) {
        while (Link entry = std::move(head)) {
            head = std::move(entry->next);
            ddActionHash_addEntry(table, std::move(entry));
        }
    }
}
