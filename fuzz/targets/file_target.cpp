// A downloaded file, given to every reader of files: the cipher's, those of XML and those of images.
#include <cstdlib>

#include "foundation/AESCipher/aes_cipher.h"
#include "foundation/keyed_xml.h"
#include "foundation/quillby_frame.h"
#include "graphics/decoder.h"
#include "rigs/scene.h"
#include "skia/sk_image_encoder.h"
#include "support/scratch_folder.h"
#include "support/stage.h"

using namespace script;

namespace {

// seeds() encrypts with the key that run() decrypts with. If the two differed, the encrypted seeds
// would no longer lead past the decryption.
constexpr char kKey[] = "000102030405060708090a0b0c0d0e0f";

/// The readers find the cipher through the plug-in frame.
struct PluginFrame {
    // Registers the address of its own member, so an instance must stay where it was made. The
    // destructor's body runs before `frame` is destroyed, so the pointer is cleared first.
    PluginFrame() { MPetPluginObserver::SetInstance(&frame); }
    ~PluginFrame() { MPetPluginObserver::SetInstance(nullptr); }
    QuillbyFrame frame;
};

// Parses the text, clones the tree deeply, writes the clone out, then parses and writes that
// output again. The parity of the length chooses ignoreWhite: a text of 5 characters sets it to 1,
// one of 6 to 0, so both settings are met and an input always repeats its own.
void readAsScriptXml(Stage& stage, std::string_view text) {
    static const ActionPtr script =
        ActionBuilder{
            set("xml", construct("XML")),
            var("xml").set("ignoreWhite", var("text")["length"] % 2),
            var("xml").call("parseXML", {var("text")}),
            construct("XML", {var("xml").call("cloneNode", {true}).call("toEscapeString")}).call("toString"),
        }
            .block();
    // Handing the text over in a global lets the one static script serve every input, with no need
    // to escape its bytes.
    ddActionObject_setProperty2(ddPlayer_getGlobals(stage.player()), "text", dd_newActionValue_string(text));
    stage.run(script);
}

// Gives the same bytes to each reader, from memory or through a scratch file. What the readers
// return is ignored, since refusing a file is a valid result. Encrypt is the exception: it has to
// accept every input, as any other status aborts.
void run(Input input) {
    Stage stage;
    const PluginFrame plugins;
    const ScratchFolder folder;
    const std::string path = folder.write("file", input);
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());

    CDecoder().Decode(path.c_str());
    readAsScriptXml(stage, text);
    KeyedXmlDocument().LoadFile(path.c_str(), kKey);

    // DecryptFile comes last: the file is not read again until Encrypt has written it anew.
    AESCipher cipher;
    cipher.DecryptBuffer(input, kKey);
    cipher.DecryptImageAndGet(path.c_str(), kKey);
    cipher.DecryptFile(path.c_str(), kKey);

    // Chance does not make ciphertext, so what lies behind the decryption is reached this way.
    if (cipher.Encrypt(path.c_str(), text, kKey) != CipherStatus::kOk) std::abort();
    // The first LoadFile got the raw input; this one gets a file that decrypts to it, so the
    // parser meets the input's own bytes.
    KeyedXmlDocument().LoadFile(path.c_str(), kKey);
}

/// `colors` is the palette or the masks.
Bytes bmp(uint32_t depth, uint32_t compression, const std::vector<uint32_t>& colors, const Bytes& data) {
    // The pixels start after 14 + 40 bytes of headers and 4 for each color, so two colors give 62.
    // The 20 zero bytes fill the rest of the 40-byte header. Rows are padded to 4 bytes: two
    // pixels of 24 bits take 8, hence 16 bytes of data for two rows.
    swf::Writer file;
    file.u8('B').u8('M').u32(0).u32(0).u32(54 + 4 * static_cast<uint32_t>(colors.size()));
    file.u32(40).u32(2).u32(2).u16(1).u16(depth).u32(compression).raw(Bytes(20));
    for (const uint32_t color : colors) file.u32(color);
    return file.raw(data);
}

// The image covers only a part of its 2 x 3 screen, one column of three pixels at x = 1, so a
// decoder has to place it.
Bytes gif() {
    swf::Writer file;
    file.raw(bytesOf("GIF89a")).u16(2).u16(3).raw({0x81, 0, 0}).raw({255, 0, 0, 0, 0, 255, 9, 9, 9, 0, 0, 0});
    file.raw({0x21, 0xF9, 4, 1, 0, 0, 2, 0}).u8(0x2C).u16(1).u16(0).u16(1).u16(3).u8(0x40);
    return file.raw({2, 2, 0x44, 0x54, 0, 0x3B});
}

std::vector<Bytes> seeds() {
    const Bytes& png = sideFiles().at("picture.png");
    std::vector<Bytes> files = {
        png,
        fileBytes(fixturePath("grey_16_bit_interlaced.png")),
        swf::encodeJpeg(2, 1, {swf::kRed, swf::kBlue}, {.progressive = true}),
        gif(),
        bmp(24, 0, {}, Bytes(16, 7)),
        bmp(16, 3, {0xF800, 0x7E0, 0x1F}, Bytes(8, 7)),
        bmp(4, 2, {swf::kRed, swf::kBlue}, {2, 0x01, 0, 0, 0, 2, 1, 0, 0, 3, 0x11, 0, 0, 1}),
        bytesOf(kXmlText),
        bytesOf("\xEF\xBB\xBF<!DOCTYPE a [<!ENTITY b 'c'>]>\r\n<a b=c>\xE4\xB8\xAD&#x4E2D;<?d?></a >"),
    };

    // Nothing below names this stage; it is held for its lifetime alone, while images are decoded
    // and encoded. All files that follow share one path, so each is read back before the next
    // replaces it.
    const Stage adapterOwner;
    const ScratchFolder folder;
    const std::string path = folder.path("file");
    const ImagePtr picture = CDecoder::DecodeBuffer(png);
    for (const auto type : {SkImageEncoder::Type::kPNG, SkImageEncoder::Type::kJPEG, SkImageEncoder::Type::kWEBP}) {
        SkImageEncoder::EncodeFile(path.c_str(), *picture->bitmap, type, 50);
        files.push_back(fileBytes(path));
    }
    // One seed for each way of encrypting. The last plain text, 1100 bytes, is 68 AES blocks of 16
    // and 12 bytes more, so it ends within a block.
    AESCipher cipher;
    cipher.Encrypt(path.c_str(), kXmlText, kKey);
    files.push_back(fileBytes(path));
    cipher.EncryptImage(path.c_str(), png, kKey);
    files.push_back(fileBytes(path));
    cipher.EncryptFile(folder.write("file", Bytes(1100, 'x')).c_str(), kKey);
    files.push_back(fileBytes(path));
    return files;
}

}  // namespace

const FuzzTarget kFileTarget{"file", run, seeds};
