#pragma once

#include <tinyxml.h>

#include <string_view>

/// An XML document that can be stored as a text file of the resource cipher.
class KeyedXmlDocument : public TiXmlDocument {
public:
    using TiXmlDocument::LoadFile;
    using TiXmlDocument::SaveFile;

    /// A file that does not decrypt is read as plain XML. The text is read in `encoding`, or by default in the one that
    /// it declares, as the library's own LoadFile reads it. False without the cipher plug-in, and for elements that
    /// nest beyond the ceiling.
    bool LoadFile(const char* name, std::string_view key, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
    /// False when nothing was written.
    bool SaveFile(const char* name, std::string_view key) const;
};

/// The number of full 60-character lines that a dump of `text` would take. The library writes no log.
constexpr int printxml(std::string_view text) noexcept { return static_cast<int>(text.size() / 60); }
