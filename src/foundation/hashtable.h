// A table from texts to pointers. It copies its keys and takes no locks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

/// The djb2 hash.
struct THashStr {
    using is_transparent = void;

    constexpr size_t operator()(std::string_view key) const noexcept {
        uint32_t hash = 5381;
        for (const char c : key) hash = hash * 33 + static_cast<uint8_t>(c);
        return hash;
    }
};

struct TKeyeqStr {
    using is_transparent = void;

    constexpr bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
};

using THashStr8 = THashStr;
using TKeyeqStr8 = TKeyeqStr;

/// A null key equals no key.
template <class K, class V, class H = THashStr, class E = TKeyeqStr>
class CSyHashtable {
public:
    static constexpr int kRefused = -4;
    static constexpr uint32_t kLargestMinimumSize = uint32_t{1} << 30;

    /// A table that owns its values deletes those that it replaces or clears.
    explicit CSyHashtable(bool ownsValues = false) : ownsValues_(ownsValues) {}
    ~CSyHashtable() { Clear(); }
    CSyHashtable(const CSyHashtable&) = delete;
    CSyHashtable& operator=(const CSyHashtable&) = delete;

    /// Null when `minSize` is too large.
    static std::unique_ptr<CSyHashtable> NewL(H hash, E keyeq, bool ownsValues, uint32_t minSize) {
        auto table = std::make_unique<CSyHashtable>(ownsValues);
        return table->ConstructL(hash, keyeq, minSize) ? std::move(table) : nullptr;
    }
    static std::unique_ptr<CSyHashtable> NewLC(H hash, E keyeq, bool ownsValues, uint32_t minSize) {
        return NewL(hash, keyeq, ownsValues, minSize);
    }

    size_t Count() const noexcept { return entries_.size(); }

    /// 0, or kRefused for a null key; the value then stays the caller's.
    int Put(const K* key, V* value) {
        if (!key) return kRefused;
        V* replaced = std::exchange(entries_[key], value);
        if (replaced != value) dispose(replaced);
        return 0;
    }

    V* Get(const K* key) const {
        const auto entry = find(key);
        return entry == entries_.end() ? nullptr : entry->second;
    }

    /// Hands the value back undeleted, also when the table owns its values.
    V* Remove(const K* key) {
        const auto entry = find(key);
        return entry == entries_.end() ? nullptr : entries_.extract(entry).mapped();
    }

    void Clear() noexcept {
        for (const auto& entry : std::exchange(entries_, {})) dispose(entry.second);
    }

    /// The (key, value) pairs, in no order.
    auto begin() const noexcept { return entries_.begin(); }
    auto end() const noexcept { return entries_.end(); }

private:
    using Entries = std::unordered_map<std::basic_string<K>, V*, H, E>;

    bool ConstructL(H hash, E keyeq, uint32_t minSize) {
        if (minSize > kLargestMinimumSize) return false;
        entries_ = Entries(minSize, hash, keyeq);
        return true;
    }

    auto find(const K* key) const { return key ? entries_.find(std::basic_string_view<K>(key)) : entries_.end(); }

    void dispose(V* value) const noexcept {
        if (ownsValues_) delete value;
    }

    bool ownsValues_;
    Entries entries_;
};
