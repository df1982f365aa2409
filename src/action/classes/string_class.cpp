/*
 * Implements script strings as objects over a byte text, and declares their class with its hooks
 * and methods. Methods reach the object's text through `string.text` and their arguments through
 * NativeArgs, work out a byte range, and cut it out with `piece`. Work that grows with the text is
 * charged to ScriptTurn, and a refused charge ends the method early. Of the instance methods only
 * the two case changes write to the object; the others build a new value or hand out the text as
 * it is.
 */
#include "action/classes/string_class.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "action/classes/array_class.h"
#include "action/native_args.h"
#include "action/script_turn.h"
#include "foundation/ascii.h"
#include "foundation/limits.h"

_ddActionClass* ddActionStringClass = nullptr;

namespace {

constexpr size_t kNotFound = std::string_view::npos;

/// Unlike string_view::find it takes linear time whatever the texts are.
size_t findText(std::string_view text, std::string_view wanted) {
    // With an empty `wanted` the match lies at offset 0 under glibc, which is a find and not a
    // miss.
    const void* match = memmem(text.data(), text.size(), wanted.data(), wanted.size());
    const size_t offset = match ? static_cast<const char*>(match) - text.data() : kNotFound;
    // Charged after the fact, for the bytes looked at: finding "lo" in "hello" costs 3 + 2 = 5, a
    // miss costs the whole text.
    ScriptTurn::chargeBytes(match ? offset + wanted.size() : text.size());
    return offset;
}

size_t findLastText(std::string_view text, std::string_view wanted) {
    // The size test comes first, so a `wanted` that cannot fit costs nothing. A refused charge
    // looks like a miss to the caller.
    if (wanted.size() > text.size() || !ScriptTurn::chargeBytes(text.size())) return kNotFound;
    // The first match in the reversed text is the last one in the text. For "ab" in "abcab" it
    // looks for "ba" in "bacba", finds offset 0, and answers 5 - 2 - 0 = 3.
    const size_t offset =
        findText(std::string(text.rbegin(), text.rend()), std::string(wanted.rbegin(), wanted.rend()));
    return offset == kNotFound ? kNotFound : text.size() - wanted.size() - offset;
}

/// The bytes from `start` up to `end`, both within the text.
_ddActionValue piece(const ddActionString& string, int64_t start, int64_t end) {
    // Callers must keep 0 <= start <= end <= length. A start past the text makes substr throw, and
    // an end before the start wraps to a huge count that takes the whole rest.
    return dd_newActionValue_string(string.text.view().substr(start, end - start));
}

// Reads a UTF-8 sequence's length from the leading one bits of its first byte: 0xC3 gives 2, 0xE2
// gives 3. ASCII has none and a stray continuation byte has one, so both count as 1. The answer
// can exceed the bytes that are left.
size_t sequenceLength(char first) { return std::clamp(std::countl_one(static_cast<uint8_t>(first)), 1, 6); }

// Hooks

_ddActionValue String_getProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name) {
    const auto* string = instanceOf<ddActionString>(object);
    if (string && name.knownName() == KnownName::Length) return dd_newActionValue_int(string->length());
    return ddActionObject_getProperty_default(context, object, name);
}

void dd_destroyActionString(_ddActionObject* object) {
    if (auto* string = instanceOf<ddActionString>(object)) string->text = {};
}

_ddActionValue String_cloneHook(_ddActionObject* object) {
    const auto* string = instanceOf<ddActionString>(object);
    // The clone gets a text member of its own, so a later case change on one object does not show
    // in the other.
    return string ? dd_newActionValue_object(dd_newActionString(string->text)) : ddNullValue;
}

// Members

_ddActionValue String_constructor(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    // Answers a fresh object and ignores the one it was called on.
    return dd_newActionValue_object(dd_newActionString(args.textAt(0)));
}

_ddActionValue String_fromCharCode(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    // Keeps the low byte only, so 321 gives the same "A" as 65.
    const auto byte = static_cast<char>(args.intAt(0));
    return dd_newActionValue_string({&byte, 1});
}

_ddActionValue String_charAt(ddActionString& string, const NativeArgs& args) {
    const int index = args.intAt(0);
    // Answers a single byte, which may be just a part of a multi-byte character. A position
    // outside the text gives null, not an empty text.
    return index >= 0 && index < string.length() ? piece(string, index, index + 1) : ddNullValue;
}

_ddActionValue String_charCodeAt(ddActionString& string, const NativeArgs& args) {
    const int index = args.intAt(0);
    if (index < 0 || index >= string.length()) return ddNullValue;
    // Goes through uint8_t because char may be signed: byte 0xE9 must read as 233, not as a
    // negative number.
    return dd_newActionValue_int(static_cast<uint8_t>(string.text.view()[index]));
}

_ddActionValue String_concat(ddActionString& string, const NativeArgs& args) {
    // Builds on a copy, so the object keeps its text.
    std::string text(string.text.view());
    if (!ScriptTurn::chargeBytes(text.size())) return ddNullValue;
    for (int i = 0; i < args.count(); ++i) {
        const ScriptText more = args.textAt(i);
        // Tested before appending, so no argument can push the text past the limit. A failure
        // gives null for the whole call instead of a shortened text.
        if (more.size() > limits::kStringBytes - text.size() || !ScriptTurn::chargeBytes(more.size())) {
            return ddNullValue;
        }
        text += more.view();
    }
    return dd_newActionValue_string(text);
}

_ddActionValue search(size_t (*find)(std::string_view, std::string_view), ddActionString& string,
                      const NativeArgs& args) {
    const ScriptText wanted = args.textAt(0);
    const size_t offset = find(string.text, wanted);
    return dd_newActionValue_int(offset == kNotFound ? -1 : static_cast<int>(offset));
}

// Movies rely on a start position being ignored.
_ddActionValue String_indexOf(ddActionString& string, const NativeArgs& args) { return search(findText, string, args); }
_ddActionValue String_lastIndexOf(ddActionString& string, const NativeArgs& args) {
    return search(findLastText, string, args);
}

_ddActionValue String_slice(ddActionString& string, const NativeArgs& args) {
    const int start = args.intAt(0);
    // A negative end counts from the end of the text: slice(1, -2) on "abcdef" has end 4 and gives
    // "bcd". An end that stays negative fails the range test below.
    int end = args.count() > 1 ? args.intAt(1) : string.length();
    end = end < 0 ? end + string.length() : std::min(end, string.length());
    return args.count() > 0 && start >= 0 && start < end ? piece(string, start, end) : ddNullValue;
}

_ddActionValue String_substr(ddActionString& string, const NativeArgs& args) {
    constexpr int kAll = -1;
    const int64_t length = string.length();
    // A count of -1 means "up to the end", whether it was left out or passed by the script.
    // Anything lower gives null.
    const int64_t count = args.count() > 1 ? args.intAt(1) : kAll;
    if (args.count() == 0 || count < kAll) return ddNullValue;

    int64_t start = args.intAt(0);
    // The sum is taken in 64 bits, since a large start plus a large count would overflow an int.
    int64_t end = count == kAll ? length : std::min(start + count, length);
    if (start < 0) {
        // Movies rely on a negative start naming the last byte of the piece, counted from the end.
        end = length + start + 1;
        // For "abcdef", substr(-2, 3) has end 6 - 2 + 1 = 5 and start 5 - 3 = 2, which gives
        // "cde". Without a count the piece starts at 0 and is "abcde".
        start = count == kAll ? 0 : std::max<int64_t>(end - count, 0);
    }
    // A negative start that points before the text leaves end at 0 or below: length 3 and start -4
    // give 0, hence null.
    return end > 0 && start < length ? piece(string, start, end) : ddNullValue;
}

_ddActionValue String_substring(ddActionString& string, const NativeArgs& args) {
    if (args.count() == 0) return ddNullValue;
    // Both positions are clamped to the text and may come in either order: substring(4, 1) on
    // "abcdef" gives "bcd".
    const int start = std::clamp(args.intAt(0), 0, string.length());
    const int end = args.count() > 1 ? std::clamp(args.intAt(1), 0, string.length()) : string.length();
    return piece(string, std::min(start, end), std::max(start, end));
}

_ddActionValue String_split(ddActionString& string, const NativeArgs& args) {
    const ScriptText separator = args.count() > 0 ? args.textAt(0) : ",";
    Ref<ddActionArray> pieces = dd_newActionArray();
    std::string_view rest = string.text;
    // Splitting an empty text by an empty separator gives no pieces, and `rest.front()` below is
    // never asked of an empty text. With any other separator an empty text gives one empty piece.
    bool more = !separator.empty() || !rest.empty();
    // When the element limit or the turn stops the loop, the pieces so far are answered and the
    // rest of the text is dropped.
    while (more && pieces->count() < limits::kArrayElements && ScriptTurn::charge(ScriptTurn::kStepsPerObject / 2)) {
        // A miss gives npos, which substr cuts down to the rest and which ends the loop. "a,b,"
        // gives "a", "b" and a last empty piece.
        const size_t length = separator.empty() ? sequenceLength(rest.front()) : findText(rest, separator);
        ddActionArray_append(pieces.get(), dd_newActionValue_string(rest.substr(0, length)));
        more = length < rest.size();
        // Skipped when the length reaches past the rest, as a cut-off UTF-8 sequence makes it do,
        // because remove_prefix must not go beyond the end.
        if (more) rest.remove_prefix(length + separator.size());
    }
    return dd_newActionValue_object(std::move(pieces));
}

// Movies rely on the String object itself being changed.
template <char (*change)(char)>
_ddActionValue changeCase(ddActionString& string) {
    std::string text(string.text.view());
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return change(c); });
    // Stored before the answer is made, so the object and the returned value show the same text.
    string.text = ScriptText(text);
    return dd_newActionValue_string_noCopy(string.text);
}

_ddActionValue String_toLowerCase(ddActionString& string, const NativeArgs&) { return changeCase<asciiLower>(string); }
_ddActionValue String_toUpperCase(ddActionString& string, const NativeArgs&) { return changeCase<asciiUpper>(string); }

_ddActionValue String_toString(ddActionString& string, const NativeArgs&) {
    return dd_newActionValue_string_noCopy(string.text);
}
constexpr auto String_valueOf = String_toString;

// Methods that ask `args.count()` are declared with kAnyArgumentCount; the others read fixed
// positions. Keep the two in step when a method gains an optional argument.
constexpr NativeMethod kMethods[] = {
    instanceMember<String_charAt, 1>("charAt"),
    instanceMember<String_charCodeAt, 1>("charCodeAt"),
    instanceMember<String_concat, kAnyArgumentCount>("concat"),
    instanceMember<String_indexOf, 1>("indexOf"),
    instanceMember<String_lastIndexOf, 1>("lastIndexOf"),
    instanceMember<String_slice, kAnyArgumentCount>("slice"),
    instanceMember<String_split, kAnyArgumentCount>("split"),
    instanceMember<String_substr, kAnyArgumentCount>("substr"),
    instanceMember<String_substring, kAnyArgumentCount>("substring"),
    instanceMember<String_toLowerCase, 0>("toLowerCase"),
    instanceMember<String_toUpperCase, 0>("toUpperCase"),
    instanceMember<String_toString, 0>("toString"),
    instanceMember<String_valueOf, 0>("valueOf"),
};

constexpr NativeMethod kStaticMethods[] = {{"fromCharCode", String_fromCharCode, 1}};

}  // namespace

// Reads the class pointer at construction, and that pointer starts out null, so dd_initStringClass
// has to run before the first string is made.
ddActionString::ddActionString() : _ddActionObject(kKind, ddActionStringClass) {}

Ref<_ddActionFunction> dd_initStringClass() {
    return declareClass(
        ddActionStringClass,
        {.constructor = String_constructor,
         .declaredCount = 1,
         .hooks = {.destroy = dd_destroyActionString, .getProperty = String_getProperty, .clone = String_cloneHook},
         .methods = kMethods,
         .staticMethods = kStaticMethods});
}

Ref<ddActionString> dd_newActionString(ScriptText text) {
    auto string = makeRef<ddActionString>();
    string->text = std::move(text);
    return string;
}
