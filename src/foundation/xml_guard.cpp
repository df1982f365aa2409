// The scan has to end each construct exactly where TinyXML does, and step through the text in the encoding that TinyXML
// uses there, or a tag could hide from one and not from the other. They may differ only behind an error, where TinyXML
// has stopped. The text is parsed exactly as it was scanned.
#include "foundation/xml_guard.h"

#include <algorithm>

#include "foundation/ascii.h"
#include "foundation/limits.h"

namespace {

constexpr size_t kLongestSequence = 4;

bool beginsName(char c) {
    return static_cast<uint8_t>(c) >= 127 || c == '_' || (asciiLower(c) >= 'a' && asciiLower(c) <= 'z');
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// What the parser makes of the encoding that a declaration names.
TiXmlEncoding encodingNamed(std::string_view name) {
    const bool unicode = name.empty() || startsWithIgnoreCase(name, "UTF-8") || startsWithIgnoreCase(name, "UTF8");
    return unicode ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY;
}

class Scanner {
public:
    /// `text` ends in NULs that the scan does not see, so the parser may step over its end as it does in the parse.
    Scanner(GuardedXml& result, std::string_view text, TiXmlEncoding encoding)
        : result_(result), rest_(text), encoding_(encoding) {
        scratch_.LinkEndChild(declaration_);
        if (encoding_ == TIXML_ENCODING_UNKNOWN && rest_.starts_with(kByteOrderMark)) encoding_ = TIXML_ENCODING_UTF8;
    }

    bool staysShallow() {
        for (skipCharactersTo('<'); !rest_.empty(); skipCharactersTo('<')) {
            ++result_.nodes;
            if (startsWithIgnoreCase(rest_, "<?xml")) {
                skipDeclaration();
            } else if (take("<!--")) {
                skipPast("-->");
            } else if (take("<![CDATA[")) {
                skipPast("]]>");
            } else if (rest_.size() > 1 && beginsName(rest_[1])) {
                if (depth_ == limits::kTreeDepth) return false;
                if (skipStartTag()) ++depth_;
            } else {
                if (rest_.starts_with("</") && depth_ > 0) --depth_;
                skipPast(">");
            }
        }
        return true;
    }

private:
    void skip(size_t count) { rest_.remove_prefix(std::min(count, rest_.size())); }

    bool take(std::string_view prefix) {
        if (!rest_.starts_with(prefix)) return false;
        skip(prefix.size());
        return true;
    }

    void skipPast(std::string_view end) {
        skip(rest_.find(end));
        skip(end.size());
    }

    /// A sequence takes as many bytes as its first announces and a numeric entity all up to a semicolon, markup or not.
    void skipCharactersTo(char end) {
        while (!rest_.empty() && rest_.front() != end) {
            if (take("&#")) {
                skipPast(";");
            } else {
                const bool unicode = encoding_ == TIXML_ENCODING_UTF8;
                skip(unicode ? std::max(TiXmlBase::utf8ByteTable[static_cast<uint8_t>(rest_.front())], 1) : 1);
            }
        }
    }

    /// Where TinyXML ends a declaration depends on the names and the quotes in it, so the library's own reader finds
    /// the end. Where it fails the parse stops, and so does the scan. The first declaration at the top level settles an
    /// encoding that the caller left to the text.
    void skipDeclaration() {
        const char* end = declaration_->Parse(rest_.data(), nullptr, encoding_);
        if (depth_ == 0 && encoding_ == TIXML_ENCODING_UNKNOWN) encoding_ = encodingNamed(declaration_->Encoding());
        const char* textEnd = rest_.data() + rest_.size();
        rest_ = end && end <= textEnd ? std::string_view(end, static_cast<size_t>(textEnd - end)) : std::string_view();
    }

    /// True when the element has content.
    bool skipStartTag() {
        for (uint64_t attributes = 0; !rest_.empty();) {
            if (take("/>")) return false;
            const char c = rest_.front();
            skip(1);
            if (c == '>') break;
            if (c == '=') {
                ++result_.nodes;
                result_.attributePairs += attributes++;
            } else if (c == '"' || c == '\'') {
                skipCharactersTo(c);
                skip(1);
            }
        }
        return true;
    }

    GuardedXml& result_;
    std::string_view rest_;
    TiXmlEncoding encoding_;
    int depth_ = 0;
    TiXmlDocument scratch_;
    TiXmlDeclaration* declaration_ = new TiXmlDeclaration;
};

}  // namespace

std::optional<GuardedXml> guardXml(std::string_view text, TiXmlEncoding encoding) {
    text = text.substr(0, text.find('\0'));
    GuardedXml result{.text = std::string(text)};
    result.text.append(kLongestSequence, '\0');
    if (!Scanner(result, std::string_view(result.text).substr(0, text.size()), encoding).staysShallow()) {
        return std::nullopt;
    }
    return result;
}
