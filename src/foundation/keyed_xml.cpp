#include "foundation/keyed_xml.h"

#include <string>

#include "foundation/AESCipher/aes_cipher.h"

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

}  // namespace

bool KeyedXmlDocument::LoadFile(const char* name, std::string_view key, TiXmlEncoding encoding) {
    IAESCipherAndroidInterface* cipher = name ? resourceCipher() : nullptr;
    if (!cipher) return false;
    const std::optional<std::string> text = cipher->Decrypt(name, key);
    if (!text) return LoadFile(name, encoding);

    // Parse reports an empty text as an empty document.
    Clear();
    Parse(withPlainLineEnds(*text).c_str(), nullptr, encoding);
    return !Error();
}

bool KeyedXmlDocument::SaveFile(const char* name, std::string_view key) const {
    IAESCipherAndroidInterface* cipher = resourceCipher();
    if (!cipher) return false;
    TiXmlPrinter printer;
    Accept(&printer);
    return cipher->Encrypt(name, printer.CStr(), key) == CipherStatus::kOk;
}
