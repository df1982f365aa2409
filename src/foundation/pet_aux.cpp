/*
 * Stateless helpers for digests, text conversion, number parsing, the clock and substrings.
 * Utf82Unicode sizes each sequence with GetByteNum and makes one 16-bit unit of it, while
 * Unicode2Utf8 encodes unit by unit. A character beyond 16 bits therefore comes back from a round
 * trip as U+FFFD.
 */
#include "foundation/pet_aux.h"

#include <openssl/evp.h>

#include <bit>
#include <cstdlib>
#include <ctime>

#include "foundation/utf8.h"

namespace {

constexpr int kLongestSequence = 6;
// Three bytes carry 4 + 6 + 6 = 16 bits, the most that one char16_t holds.
constexpr int kLongest16BitSequence = 3;

}  // namespace

std::string PetAUX::GetMsgDigestByMd5L(std::string_view text) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr)) return {};
    std::string hexadecimal;
    for (unsigned int i = 0; i < length; ++i) hexadecimal += {kDigits[digest[i] >> 4], kDigits[digest[i] & 0xF]};
    return hexadecimal;
}

int PetAUX::GetByteNum(unsigned char lead) noexcept { return std::countl_one(lead); }

int PetAUX::GetByteNum(std::u16string_view units) noexcept {
    int bytes = 0;
    for (const char16_t unit : units) bytes += utf8Length(unit);
    return bytes;
}

// Only lead bytes are looked at: whatever follows one counts as its continuation.
std::u16string PetAUX::Utf82Unicode(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::u16string units;
    units.reserve(text.size());
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text.front());
        const int length = GetByteNum(lead);
        // Length 1 is a stray continuation byte, and 7 or 8 means 0xFE or 0xFF; these are dropped
        // one byte at a time.
        if (length < 2 || length > kLongestSequence) {
            if (length == 0) units += lead;
            text.remove_prefix(1);
            continue;
        }
        if (text.size() < static_cast<size_t>(length)) break;
        // The mask strips the length bits. For E2 82 AC the length is 3, the lead gives 0xE2 &
        // 0x0F = 2, and the loop makes 0x82 and then 0x20AC.
        uint32_t character = lead & (0x7Fu >> length);
        for (const char next : text.substr(1, length - 1)) character = character << 6 | (next & 0x3Fu);
        units += static_cast<char16_t>(length <= kLongest16BitSequence ? character : kReplacementCharacter);
        text.remove_prefix(length);
    }
    return units;
}

std::string PetAUX::Unicode2Utf8(std::u16string_view units) {
    std::string text;
    for (const char16_t unit : units) appendUtf8(text, unit);
    return text;
}

// The copy supplies the terminating NUL that strtoll needs and a string_view may lack.
int64_t PetAUX::AToLL(std::string_view text) { return std::strtoll(std::string(text).c_str(), nullptr, 10); }

int32_t PetAUX::CurrentTimeMillis() noexcept {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The sum is made in 64 bits and the cast keeps the low 32, so values repeat about every 49.7
    // days.
    return static_cast<int32_t>(int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000);
}

std::string& PetAUX::replace(std::string& text, std::string_view pattern, std::string_view replacement) {
    const size_t offset = text.find(pattern);
    return offset == text.npos ? text : text.replace(offset, pattern.size(), replacement);
}

std::string PetAUX::substr(std::string_view text, long start, unsigned length) {
    // A start equal to the size passes and yields an empty text; beyond it, string_view::substr
    // would throw.
    if (start < 0 || static_cast<size_t>(start) > text.size()) return {};
    return std::string(text.substr(static_cast<size_t>(start), length));
}
