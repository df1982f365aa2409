// The text of a script string or a property name: immutable bytes without a NUL, shared by every copy. What lookups
// ask of a name is worked out once and kept with the bytes, so a constant name is hashed once however often it is used.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "foundation/counted.h"

/// The hash that orders a property table, over the bytes as written: names that differ in case are different names.
uint32_t dd_hashFunction(std::string_view name);

/// The names that the hooks of the model answer themselves, in whatever case they are written.
enum class KnownName : uint8_t {
    None,
    This,
    Env,
    Root,  ///< "_root" and "_level0".
    Global,
    Proto,
    Numeric,
    Descending,
    UniqueSort,
    CaseInsensitive,
    ReturnIndexedArray,
    Prototype,
    Length,
    Super,
};

/// Copying costs no allocation. Copies share a plain count, so they stay on one thread or under the engine lock.
class ScriptText {
public:
    ScriptText() = default;
    /// Copies the text up to its first NUL or the ceiling for strings.
    ScriptText(std::string_view text);
    ScriptText(const char* text) : ScriptText(std::string_view(text)) {}

    /// One text after the other; nothing when that would pass the ceiling for strings or the turn cannot pay.
    static std::optional<ScriptText> join(std::string_view first, std::string_view second);

    const char* c_str() const noexcept { return bytes_ ? bytes_->text() : ""; }
    size_t size() const noexcept { return bytes_ ? bytes_->size : 0; }
    bool empty() const noexcept { return !bytes_; }
    std::string_view view() const noexcept { return {c_str(), size()}; }
    operator std::string_view() const noexcept { return view(); }

    uint32_t hash() const noexcept { return bytes_ ? bytes_->asName().hash : 0; }
    /// Whether the text holds "/", ":" or ".", and so names a variable through other objects.
    bool isPath() const noexcept { return bytes_ && bytes_->asName().isPath; }
    KnownName knownName() const noexcept { return bytes_ ? bytes_->asName().knownName : KnownName::None; }
    /// The number that a text of digits only stands for, at most INT32_MAX; -1 for any other. The empty text is 0.
    int32_t index() const noexcept { return bytes_ ? bytes_->asName().index : 0; }

    /// True for a short name that has been looked up before and that no hook of the model answers itself.
    bool isPlainName() const noexcept { return bytes_ && bytes_->facts.known && bytes_->facts.isPlain; }

    /// Whether both are copies of one text, which proves them equal without a look at the bytes.
    bool sharesBytesWith(const ScriptText& other) const noexcept { return bytes_ == other.bytes_.get(); }
    bool hasSameBytesAs(const ScriptText& other) const noexcept {
        if (sharesBytesWith(other)) return true;
        if (!bytes_ || size() != other.size()) return false;
        for (size_t at = 0; at < size(); at += kWordBytes) {
            if (std::memcmp(c_str() + at, other.c_str() + at, kWordBytes) != 0) return false;
        }
        return true;
    }

private:
    friend class _ddActionValue;

    static constexpr size_t kWordBytes = sizeof(uintptr_t);

    struct NameFacts {
        uint32_t hash = 0;
        int32_t index = -1;
        KnownName knownName = KnownName::None;
        bool isPath = false;
        bool isPlain = false;
        bool known = false;
    };

    /// The head of one allocation; the bytes follow it, and NULs up to the end of a word.
    struct Bytes final : Counted {
        uint32_t size = 0;
        NameFacts facts;

        const char* text() const noexcept { return reinterpret_cast<const char*>(this + 1); }
        const NameFacts& asName() noexcept {
            if (!facts.known) [[unlikely]]
                studyName();
            return facts;
        }
        void studyName() noexcept;
        void destroy() noexcept override;
    };

    static Ref<Bytes> allocate(std::string_view first, std::string_view second);

    Ref<Bytes> bytes_;  // Null for the empty text.
};
