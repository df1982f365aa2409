// A set of the bits that an enumeration names.
#pragma once

#include <concepts>
#include <type_traits>

template <class Bit>
class Flags {
public:
    using Word = std::underlying_type_t<Bit>;

    constexpr Flags() = default;
    template <std::same_as<Bit>... More>
    constexpr Flags(Bit first, More... more) noexcept
        : word_(static_cast<Word>((static_cast<Word>(first) | ... | static_cast<Word>(more)))) {}

    /// The set that a file or the host gives as a number.
    static constexpr Flags fromWord(Word word) noexcept { return Flags(static_cast<Bit>(word)); }
    constexpr Word word() const noexcept { return word_; }

    /// Whether any of the given bits is set.
    constexpr bool has(Flags bits) const noexcept { return (word_ & bits.word_) != 0; }
    constexpr void set(Flags bits, bool on = true) noexcept {
        word_ = static_cast<Word>(on ? word_ | bits.word_ : word_ & ~bits.word_);
    }
    constexpr void clear(Flags bits) noexcept { set(bits, false); }

    constexpr bool operator==(const Flags&) const = default;

private:
    Word word_ = 0;
};
