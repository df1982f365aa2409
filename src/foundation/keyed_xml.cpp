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

std::string plainFile(const char* name) {
    std::string text;
    const FilePtr file(std::fopen(name, "re"));
    char chunk[4096];
    while (const size_t count = file ? std::fread(chunk, 1, sizeof chunk, file.get()) : 0) text.append(chunk, count);
    return text;
}

}  // namespace

bool KeyedXmlDocument::LoadFile(const char* name, std::string_view key, TiXmlEncoding encoding) {
    IAESCipherAndroidInterface* cipher = name ? resourceCipher() : nullptr;
    if (!cipher) return false;
    const std::optional<std::string> text = cipher->Decrypt(name, key);
    if (!guardXml(text ? *text : plainFile(name))) {
        SetError(TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, encoding);
        return false;
    }
    if (!text) return LoadFile(name, encoding);

    // The library may step a whole UTF-8 sequence past the end. An empty text it reports as an empty document.
    Clear();
    Parse(withPlainLineEnds(*text).append(4, '\0').c_str(), nullptr, encoding);
    return !Error();
}

bool KeyedXmlDocument::SaveFile(const char* name, std::string_view key) const {
    IAESCipherAndroidInterface* cipher = resourceCipher();
    if (!cipher) return false;
    TiXmlPrinter printer;
    Accept(&printer);
    return cipher->Encrypt(name, printer.CStr(), key) == CipherStatus::kOk;
}
