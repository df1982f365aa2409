// The scan has to end each construct exactly where TinyXML does, or a tag could hide from one and not from the other.
// They may differ only behind an error, where TinyXML has stopped.
#include "foundation/xml_guard.h"

#include <tinyxml.h>

#include <algorithm>

#include "foundation/ascii.h"
#include "foundation/limits.h"

namespace {

constexpr size_t kLongestSequence = 4;

bool beginsName(char c) {
    return static_cast<uint8_t>(c) >= 127 || c == '_' || (asciiLower(c) >= 'a' && asciiLower(c) <= 'z');
}

class Scanner {
public:
    Scanner(GuardedXml& result, bool legacyEncoding)
        : result_(result), rest_(result.text), legacyEncoding_(legacyEncoding) {}

    bool staysShallow() {
        for (skipCharactersTo('<'); !rest_.empty(); skipCharactersTo('<')) {
            ++result_.nodes;
            if (startsWithIgnoreCase(rest_, "<?xml")) {
                blankDeclaration();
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
                skip(legacyEncoding_ ? 1 : std::max(TiXmlBase::utf8ByteTable[static_cast<uint8_t>(rest_.front())], 1));
            }
        }
    }

    /// Where TinyXML ends a declaration depends on the names in it. Nobody reads one, so it loses them.
    void blankDeclaration() {
        take(rest_.substr(0, std::string_view("<?xml").size()));
        const size_t length = std::min(rest_.find('>'), rest_.size());
        std::fill_n(result_.text.end() - static_cast<ptrdiff_t>(rest_.size()), length, ' ');
        skipPast(">");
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
    bool legacyEncoding_;
    int depth_ = 0;
};

}  // namespace

std::optional<GuardedXml> guardXml(std::string_view text, bool legacyEncoding) {
    GuardedXml result{.text = std::string(text.substr(0, text.find('\0')))};
    if (!Scanner(result, legacyEncoding).staysShallow()) return std::nullopt;
    result.text.append(kLongestSequence, '\0');
    return result;
}
