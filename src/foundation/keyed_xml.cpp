#include "foundation/keyed_xml.h"

#include <string>

#include "foundation/AESCipher/aes_cipher.h"
#include "foundation/holders.h"
#include "foundation/xml_guard.h"

namespace {

// CR LF and a lone CR become LF, as they do when the library reads a file itself.
std::string withPlainLineEnds(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    char previous = '\0';
    for (const char c : text) {
        if (c != '\n' || previous != '\r') plain += c == '\r' ? '\n' : c;
        previous = c;
    }
    return plain;
}

std::optional<std::string> plainFile(const char* name) {
    const FilePtr file(std::fopen(name, "re"));
    if (!file) return std::nullopt;
    std::string text;
    char chunk[4096];
    while (const size_t count = std::fread(chunk, 1, sizeof chunk, file.get())) text.append(chunk, count);
    return text;
}

}  // namespace

// The parser must step through the text as the guard did, or tags that the guard never saw could nest without end. So
// both take the encoding that the caller gives, or the one that the text declares, and both get the text with its line
// ends made plain, as the library does when it reads a file itself.
bool KeyedXmlDocument::LoadFile(const char* name, std::string_view key, TiXmlEncoding encoding) {
    IAESCipherAndroidInterface* cipher = name ? resourceCipher() : nullptr;
    if (!cipher) return false;
    Clear();
    SetValue(name);
    std::optional<std::string> text = cipher->Decrypt(name, key);
    if (!text) text = plainFile(name);
    if (!text) {
        SetError(TIXML_ERROR_OPENING_FILE, nullptr, nullptr, encoding);
        return false;
    }
    const std::optional<GuardedXml> guarded = guardXml(withPlainLineEnds(*text), encoding);
    if (!guarded) {
        SetError(TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, encoding);
        return false;
    }
    // An empty text the library reports as an empty document.
    Parse(guarded->text.c_str(), nullptr, encoding);
    return !Error();
}

bool KeyedXmlDocument::SaveFile(const char* name, std::string_view key) const {
    IAESCipherAndroidInterface* cipher = resourceCipher();
    if (!cipher) return false;
    TiXmlPrinter printer;
    Accept(&printer);
    return cipher->Encrypt(name, printer.CStr(), key) == CipherStatus::kOk;
}
