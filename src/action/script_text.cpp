/*
 * Builds the counted byte blocks behind script strings and works out what a text means as a name.
 * The constructor and join both get their storage from allocate, and an empty text has none.
 * studyName fills in the facts of a block: its hash, its index if it is a number, whether it looks
 * like a path, and its known meaning.
 */
#include "action/script_text.h"

#include <algorithm>
#include <new>

#include "action/script_turn.h"
#include "foundation/ascii.h"
#include "foundation/limits.h"
#include "foundation/numeric.h"

namespace {

/// Comparing a name up to this length is part of the price of a step.
constexpr size_t kLongestPlainName = 64;

struct KnownNameRow {
    std::string_view name;
    KnownName meaning;
};

constexpr KnownNameRow kKnownNames[] = {
    {"this", KnownName::This},
    {"_env", KnownName::Env},
    {"_root", KnownName::Root},
    {"_level0", KnownName::Root},
    {"_global", KnownName::Global},
    {"__proto__", KnownName::Proto},
    {"NUMERIC", KnownName::Numeric},
    {"DESCENDING", KnownName::Descending},
    {"UNIQUESORT", KnownName::UniqueSort},
    {"CASEINSENSITIVE", KnownName::CaseInsensitive},
    {"RETURNINDEXEDARRAY", KnownName::ReturnIndexedArray},
    {"prototype", KnownName::Prototype},
    {"length", KnownName::Length},
    {"super", KnownName::Super},
};

// Gives -1 as soon as a character is not a digit. Clamping at each digit keeps a long run from
// overflowing: "007" gives 7 and "99999999999" gives 2147483647.
int32_t indexNamedBy(std::string_view name) {
    int32_t index = 0;
    for (const char c : name) {
        if (!isAsciiDigit(c)) return -1;
        index = clampToInt32(int64_t{index} * 10 + (c - '0'));
    }
    return index;
}

}  // namespace

uint32_t dd_hashFunction(std::string_view name) {
    uint32_t hash = 0;
    for (const char c : name) {
        hash = (hash << 4) + static_cast<uint8_t>(c);
        // With a top of 0x80000000 the signed shift gives 0xFFFFFF80, where an unsigned one would
        // give 0x80.
        const uint32_t top = hash & 0xF0000000;
        // The shift carries the sign along. Movies see the result in the order of enumeration.
        hash ^= static_cast<uint32_t>(static_cast<int32_t>(top) >> 24) ^ top;
    }
    return hash;
}

// An overlong text is cut here, and a refused charge does not stop it; join returns nothing in
// both cases.
ScriptText::ScriptText(std::string_view text) {
    text = text.substr(0, limits::kStringBytes);
    text = text.substr(0, text.find('\0'));
    ScriptTurn::chargeBytes(text.size());
    bytes_ = allocate(text, {});
}

std::optional<ScriptText> ScriptText::join(std::string_view first, std::string_view second) {
    const size_t size = first.size() + second.size();
    if (size > limits::kStringBytes || !ScriptTurn::chargeBytes(size)) return std::nullopt;
    ScriptText joined;
    joined.bytes_ = allocate(first, second);
    return joined;
}

Ref<ScriptText::Bytes> ScriptText::allocate(std::string_view first, std::string_view second) {
    const size_t size = first.size() + second.size();
    if (size == 0) return nullptr;
    // With words of 4 bytes, a text of 5 takes 8 and one of 8 takes 12, so at least one zero
    // follows the text. The last word is zeroed before the copy, which may write into it.
    const size_t wholeWords = size / kWordBytes * kWordBytes;
    auto* bytes = new (::operator new(sizeof(Bytes) + wholeWords + kWordBytes)) Bytes;
    bytes->size = static_cast<uint32_t>(size);
    char* end = reinterpret_cast<char*>(bytes + 1);
    std::memset(end + wholeWords, 0, kWordBytes);
    end = std::copy(first.begin(), first.end(), end);
    std::copy(second.begin(), second.end(), end);
    return bytes;
}

// Undoes allocate by hand, because the storage is larger than Bytes itself.
void ScriptText::Bytes::destroy() noexcept {
    this->~Bytes();
    ::operator delete(this);
}

void ScriptText::Bytes::studyName() noexcept {
    const std::string_view name(text(), size);
    ScriptTurn::chargeBytes(size);
    facts.hash = dd_hashFunction(name);
    facts.index = indexNamedBy(name);
    facts.isPath = std::any_of(name.begin(), name.end(), [](char c) { return c == '/' || c == ':' || c == '.'; });
    if (const KnownNameRow* row = findIgnoreCase(kKnownNames, name)) facts.knownName = row->meaning;
    // Reads knownName, so it must come after the lookup.
    facts.isPlain = facts.knownName == KnownName::None && size <= kLongestPlainName;
    facts.known = true;
}
