/*
 * Stores script functions with their this objects under short hashed names, and makes up numeric
 * names for functions registered without one. Two maps move together: `entries_` owns the values
 * by name, while `functionNames_` leads from a function's address to its made-up name and owns
 * nothing. Each registration first deletes the entry of that name, which also drops a matching
 * made-up name. Values leave `entries_` under `crit_` but are destroyed after it is released.
 */
#include "host/callback_table.h"

#include <utility>

#include "foundation/numeric.h"

// The text ends at its first zero byte or after 31 bytes, and the hash covers only what is kept:
// "ab" gives 97 * 5 + 98 = 583. The rest of `name` stays zero, so comparing whole arrays works.
ddCallBackKey::ddCallBackKey(std::string_view text) noexcept {
    text = text.substr(0, std::min(text.find('\0'), name.size() - 1));
    text.copy(name.data(), text.size());
    for (const unsigned char c : text) hash = wrappingAdd(wrappingMultiply(hash, 5), c);
}

void CCallBackManger::AddCallBackFunc(std::string_view name, const _ddActionValue& function,
                                      const _ddActionValue& thisObject) {
    // Copied before the old entry goes, which may be what keeps this same function alive.
    const ddCallBackFunc entry{function, thisObject, ddCallBackKey(name)};
    DelCallBackFunc(name);
    if (!entry.function.isFunction() || !entry.thisObject.isObject()) return;
    const CritScope lock(crit_);
    entries_.emplace(entry.name, entry);
}

std::optional<std::string> CCallBackManger::AddCallBackFunc(const _ddActionValue& function,
                                                            const _ddActionValue& thisObject) {
    if (!function.isFunction()) return std::nullopt;
    const auto known = functionNames_.find(function.counted());
    std::string name = known != functionNames_.end() ? known->second : newFunctionName();
    AddCallBackFunc(name, function, thisObject);
    // Remembered only if the entry went in, since nothing else here keeps the function behind the
    // address alive.
    if (IsExistCallBackFunc(name)) functionNames_.emplace(function.counted(), name);
    return name;
}

std::string CCallBackManger::newFunctionName() const {
    // Far from the small numbers that a script might choose as names. The count goes on from movie to movie, so that a
    // late answer to one never reaches a function of the next.
    constexpr int32_t kFirstNumber = 1 << 30;
    static int32_t count = 0;
    std::string name;
    do {
        // The count wraps to 0 before the sum could leave int32_t: names run from 1073741824 to
        // 2147483647, and the first is 1073741825.
        count = (count + 1) % kFirstNumber;
        name = std::to_string(kFirstNumber + count);
    } while (IsExistCallBackFunc(name));
    return name;
}

// Needs the engine lock but not `crit_`, as entries change only under both.
std::optional<ddCallBackFunc> CCallBackManger::GetCallBackFunc(std::string_view name) const {
    const auto found = entries_.find(ddCallBackKey(name));
    return found != entries_.end() ? std::optional(found->second) : std::nullopt;
}

_ddActionValue CCallBackManger::GetCbkCallBackFunc(std::string_view name) const {
    return GetCallBackFunc(name).value_or(ddCallBackFunc()).function;
}

_ddActionValue CCallBackManger::GetObjCallBackFunc(std::string_view name) const {
    return GetCallBackFunc(name).value_or(ddCallBackFunc()).thisObject;
}

bool CCallBackManger::IsExistCallBackFunc(std::string_view name) const {
    const CritScope lock(crit_);
    return entries_.contains(ddCallBackKey(name));
}

void CCallBackManger::DelCallBackFunc(std::string_view name) {
    Entries::node_type removed;
    {
        const CritScope lock(crit_);
        removed = entries_.extract(ddCallBackKey(name));
    }
    if (!removed) return;
    const auto known = functionNames_.find(removed.mapped().function.counted());
    // A function may also have an entry under a chosen name. Deleting that one must not forget its
    // number.
    if (known != functionNames_.end() && ddCallBackKey(known->second) == removed.key()) functionNames_.erase(known);
}

void CCallBackManger::DelCallBackFunc(const _ddActionValue& function) {
    const auto known = functionNames_.extract(function.counted());
    if (known) DelCallBackFunc(known.mapped());
}

void CCallBackManger::DelAllCallBackFunc() {
    // Cleared first, because the addresses are good only while the entries live.
    functionNames_.clear();
    takeEntries();
}

void CCallBackManger::TakeOver(CCallBackManger& source) {
    functionNames_ = std::exchange(source.functionNames_, {});
    // `source` is emptied and its lock released before this table's lock is taken, so the two are
    // never held together. The old entries end up in the local, which outlives the lock.
    Entries entries = source.takeEntries();
    const CritScope lock(crit_);
    entries_.swap(entries);
}

CCallBackManger::Entries CCallBackManger::takeEntries() {
    const CritScope lock(crit_);
    return std::exchange(entries_, {});
}
