// Makes a downloaded text safe to hand to TinyXML, which recurses once per level, compares every two attributes of an
// element, and steps over the terminator when a text ends inside a UTF-8 sequence.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <tinyxml.h>

struct GuardedXml {
    /// To be parsed with the encoding that it was guarded for. It is the text as it was given, up to its first NUL, and
    /// ends in several NULs.
    std::string text;
    /// What parsing will cost beyond the bytes: pieces of markup and attributes, and comparisons between attributes.
    uint64_t nodes = 0;
    uint64_t attributePairs = 0;
};

/// The text up to its first NUL; nothing when its elements nest beyond the ceiling. A legacy encoding steps over one
/// byte at a time where UTF-8 steps over a whole sequence. With TIXML_ENCODING_UNKNOWN the text chooses, as it does
/// for the parser: a byte-order mark, or else the first declaration at the top level, sets the encoding of the rest.
std::optional<GuardedXml> guardXml(std::string_view text, TiXmlEncoding encoding = TIXML_ENCODING_UTF8);
