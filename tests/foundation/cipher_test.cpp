/*
 * Writes files through AESCipher and KeyedXmlDocument, reads them back and compares bytes, status
 * codes and parsed documents. Most tests share one scratch file: store fills it, the cipher or
 * document replaces it, and stored returns what is on disk. Text, image and in-place files start
 * with different eight-byte marks, and a reader refuses a mark that is not its own. The keyed
 * documents need the plug-in frame that the fixture registers. Refused operations are followed by
 * a check that the old content survived.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <numeric>
#include <thread>

#include "foundation/AESCipher/aes_cipher.h"
#include "foundation/file_system.h"
#include "foundation/keyed_xml.h"
#include "foundation/quillby_frame.h"
#include "support/scratch_folder.h"

namespace {

using Bytes = AESCipher::Bytes;
using enum CipherStatus;

// A key is 32 hexadecimal digits for 16 bytes, in either case. The two malformed keys below differ
// in kind: one is a digit short, the other has the right length but contains a character that is
// no digit.
constexpr char kKey[] = "000102030405060708090a0b0c0D0E0F";
constexpr char kOtherKey[] = "ffffffffffffffffffffffffffffffff";
constexpr char kShortKey[] = "000102030405060708090a0b0c0d0e0";
constexpr char kNoHexKey[] = "000102030405060708090a0b0c0d0e-f";

// keyed_pet.bin is the magic, this text through `openssl enc -aes-128-cbc` with kKey, and the IV.
constexpr char kFixtureText[] = "<pet name=\"Quill\">\r\n<line>one\rtwo</line>\r\n</pet>\r\n";

// The bytes run 1, 2, up to 255, then 0 and on again, so a block that is moved or lost shows in a
// comparison.
Bytes counting(size_t size) {
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), uint8_t{1});
    return bytes;
}

// The count must not exceed the size, because the end iterator is not checked.
std::string startOf(const Bytes& bytes, ptrdiff_t count) { return {bytes.begin(), bytes.begin() + count}; }

/// Makes writes beyond `bytes` fail, as a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        // Only the soft limit is lowered. The hard one keeps its value, so the destructor may
        // raise the soft limit again.
        const rlimit limit{bytes, before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the signal handler comes back; in the other order a write in
        // between could end the process.
        setrlimit(RLIMIT_FSIZE, &before_);
        signal(SIGXFSZ, handler_);
    }

private:
    rlimit before_{};
    // Initialised before the constructor's body sets the limit. With the default action, SIGXFSZ
    // would end the process, whereas ignoring it makes the write fail with an error.
    sighandler_t handler_ = signal(SIGXFSZ, SIG_IGN);
};

class Cipher : public testing::Test {
protected:
    Cipher() { MPetPluginObserver::SetInstance(&frame); }
    // The body runs before the members are destroyed, so the observer does not point to a frame
    // that is gone.
    ~Cipher() override { MPetPluginObserver::SetInstance(nullptr); }

    void store(const Bytes& bytes) { folder.write("file", bytes); }
    Bytes stored() const { return fileBytes(name); }

    QuillbyFrame frame;
    AESCipher cipher;
    ScratchFolder folder;
    // Depends on folder being declared above it, as members are initialised in that order. path
    // points into this string, which is const and so keeps its buffer.
    const std::string name = folder.path("file");
    const char* path = name.c_str();
};

TEST_F(Cipher, ReadsWhatOpensslWroteAndSaysWhyItCannot) {
    const Bytes fixture = fileBytes(fixturePath("keyed_pet.bin"));
    Bytes otherMagic = fixture;
    // Two different marks are accepted for text files. Decryption gives the same text for both,
    // and the image reader refuses both.
    std::ranges::copy(std::string_view("QHXYZNBG"), otherMagic.begin());
    for (const Bytes& file : {fixture, otherMagic}) {
        store(file);
        EXPECT_EQ(cipher.Decrypt(path, kKey), kFixtureText);
        EXPECT_FALSE(cipher.DecryptImageAndGet(path, kKey));
    }

    // 24 bytes are just the mark and the IV, with no cipher text between them. One byte less than
    // the fixture breaks the multiple of 16. A wrong but well-formed key shows only at the end, as
    // bad padding.
    const struct {
        size_t size;
        const char* key;
        CipherStatus why;
    } failures[] = {{fixture.size(), kOtherKey, kBadPadding},
                    {24, kKey, kBadLength},
                    {fixture.size(), kNoHexKey, kBadKey},
                    {fixture.size() - 1, kKey, kBadLength},
                    {fixture.size(), kShortKey, kBadKey}};
    for (const auto& [size, key, why] : failures) {
        folder.write("file", std::span(fixture).first(size));
        EXPECT_FALSE(cipher.Decrypt(path, key));
        EXPECT_EQ(cipher.LastError(), why);
    }
    EXPECT_FALSE(cipher.Decrypt(folder.path("absent").c_str(), kKey));
}

TEST_F(Cipher, TextsOfEveryLengthComeBackUnderAFreshIv) {
    // The folders in this path do not exist yet, so Encrypt has to create them.
    const std::string nested = folder.path("new/folders/text");
    const unsigned short seed[] = {1, 2, 3};
    // Puts the C library's drand48 generator into a known state. seed48 hands back the state that
    // it replaces, so the last line of the test can tell whether encryption drew from it.
    seed48(const_cast<unsigned short*>(seed));
    for (const size_t length : {0, 15, 16, 4096, 4097}) {
        const std::string text(length, 'q');
        ASSERT_EQ(cipher.Encrypt(nested.c_str(), text, kKey), kOk);
        const Bytes first = fileBytes(nested);
        EXPECT_EQ(startOf(first, 8), "08310109");
        // Mark, padded text and IV. Padding adds 1 to 16 bytes, so 15 characters give 8 + 16 + 16
        // = 40 bytes and 16 give 8 + 32 + 16 = 56.
        EXPECT_EQ(first.size(), 8 + (length / 16 + 1) * 16 + 16);
        EXPECT_EQ(cipher.Decrypt(nested.c_str(), kKey), text);
        cipher.Encrypt(nested.c_str(), text, kKey);
        // Same text, same key and same path: the files can differ only through a new IV.
        EXPECT_NE(fileBytes(nested), first);
    }
    unsigned short other[3] = {};
    EXPECT_TRUE(std::equal(seed, seed + 3, seed48(other))) << "the process's random sequence is left alone";
}

TEST_F(Cipher, AnImageFileReplacesThePlainOne) {
    store(counting(5000));
    // A plain file has no image mark and is refused, not returned as it is.
    EXPECT_FALSE(cipher.DecryptImageAndGet(path, kKey));
    ASSERT_EQ(cipher.EncryptImage(path, kKey), kOk);
    EXPECT_EQ(startOf(stored(), 8), "19860921");
    EXPECT_EQ(cipher.DecryptImageAndGet(path, kKey), counting(5000));
    EXPECT_FALSE(cipher.Decrypt(path, kKey));
    EXPECT_EQ(cipher.EncryptImage(folder.path("absent").c_str(), kKey), kFileError);
}

TEST_F(Cipher, InPlaceEnciphersOnlyTheEnds) {
    store(counting(1024));
    // The file must be longer than its two ends of 512 bytes together, so 1024 is refused and 1025
    // is the smallest that passes.
    EXPECT_EQ(cipher.EncryptFile(path, kKey), kNotEligible);
    const Bytes plain = counting(1025);
    store(plain);
    EXPECT_EQ(cipher.DecryptFile(path, kKey), kBadKey);
    ASSERT_EQ(cipher.EncryptFile(path, kKey), kOk);
    // A file that already carries the mark is refused, so it cannot be enciphered twice.
    EXPECT_EQ(cipher.EncryptFile(path, kKey), kNotEligible);

    const Bytes sealed = stored();
    // The ends of 512 bytes grow to 544 each: 528 of cipher text with padding, and 16 of IV. The
    // tail starts at 1025 - 512 = 513 and the head follows at 513 + 544 = 1057, so the file ends
    // at 1601.
    ASSERT_EQ(sealed.size(), 1601u);
    // After the mark come the two offsets in little-endian order: 0x0201 is 513 and 0x0421 is
    // 1057.
    EXPECT_EQ(startOf(sealed, 16), std::string("01170711\x01\x02\0\0\x21\x04\0\0", 16));
    // With 1025 bytes the part between the ends is this single byte, and it stays plain.
    EXPECT_EQ(sealed[512], plain[512]);
    EXPECT_EQ(cipher.DecryptBuffer(std::span(sealed).subspan(513, 544), kKey), Bytes(plain.end() - 512, plain.end()));
    EXPECT_EQ(cipher.DecryptBuffer(std::span(sealed).subspan(1057), kKey), counting(512));

    EXPECT_EQ(cipher.DecryptFile(path, kOtherKey), kCipherError);
    EXPECT_EQ(stored(), sealed);
    ASSERT_EQ(cipher.DecryptFile(path, kKey), kOk);
    EXPECT_EQ(stored(), plain);
}

TEST_F(Cipher, InPlaceLeavesADamagedFileAsItIs) {
    store(counting(3000));
    ASSERT_EQ(cipher.EncryptFile(path, kKey), kOk);
    const Bytes sealed = stored();
    // Both offsets, and the block before the padding of the tail and of the head.
    for (const size_t damaged : {8, 11, 12, 15, 2488 + 511, 3032 + 511}) {
        Bytes file = sealed;
        file[damaged] ^= 0xFF;
        store(file);
        EXPECT_EQ(cipher.DecryptFile(path, kKey), kCipherError) << damaged;
        EXPECT_EQ(stored(), file);
    }
}

TEST_F(Cipher, ABadKeyOrAFullDiskLeavesTheFileAsItWas) {
    const Bytes plain = counting(2000);
    store(plain);
    const auto writeEveryWay = [&](const char* key) {
        // The braces fix the order of the calls. If one of them wrote the file, the later ones and
        // the final comparison would work on changed content.
        return std::vector{cipher.Encrypt(path, std::string(3000, 'q'), key), cipher.EncryptImage(path, key),
                           cipher.EncryptFile(path, key)};
    };
    EXPECT_THAT(writeEveryWay(kShortKey), testing::ElementsAre(kCipherError, kCipherError, kBadKey));
    EXPECT_THAT(writeEveryWay(kNoHexKey), testing::Each(kCipherError));
    // The temporary limit lives until the end of this full expression, so it covers the three
    // writes and is gone before the next line. 2010 lies above the 2000 bytes in place but below
    // the results of 3032, 2040 and 2576 bytes.
    const std::vector onAFullDisk = (FileSizeLimit(2010), writeEveryWay(kKey));
    EXPECT_THAT(onAFullDisk, testing::Each(kFileError));
    EXPECT_EQ(stored(), plain);
    // A failed write must not leave its temporary file behind either.
    EXPECT_FALSE(PetFileSystem::IsFileExist((name + ".tmp").c_str()));
}

TEST_F(Cipher, ThreadsThatShareAFileAlwaysFindItWhole) {
    const auto writeAndRead = [&](char letter) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(resourceCipher()->Encrypt(path, std::string(9000, letter), kKey), kOk);
            // The text may come from either thread, so only its length is checked. A file seen
            // half written would fail to decrypt or have another length.
            EXPECT_THAT(resourceCipher()->Decrypt(path, kKey), testing::Optional(testing::SizeIs(9000)));
        }
    };
    std::thread other(writeAndRead, 'a');
    writeAndRead('b');
    other.join();
}

std::string printed(const TiXmlDocument& document) {
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.CStr();
}

TEST_F(Cipher, KeyedXmlLoadsAsThePlainFileWouldAndSavesOnlyWhenItCan) {
    KeyedXmlDocument keyed, plain;
    // The array's closing zero is left out, so the file holds just the text.
    store(Bytes(kFixtureText, std::end(kFixtureText) - 1));
    // This setting is global to the library. It is off while both documents load, so that
    // differences in white space are not folded away, and on again afterwards for the other tests.
    TiXmlBase::SetCondenseWhiteSpace(false);
    EXPECT_TRUE(keyed.LoadFile(fixturePath("keyed_pet.bin").c_str(), kKey));
    EXPECT_TRUE(plain.LoadFile(path, kKey));
    TiXmlBase::SetCondenseWhiteSpace(true);
    // The lone carriage return in the text arrives as a line feed, in the keyed document as in the
    // plain one.
    ASSERT_STREQ(keyed.RootElement()->FirstChildElement()->GetText(), "one\ntwo");
    EXPECT_EQ(printed(keyed), printed(plain));

    ASSERT_TRUE(plain.LoadFile(path));
    EXPECT_FALSE(plain.SaveFile(path, kShortKey));
    // The path goes through a regular file, so the folder cannot be made and the save has to
    // report failure.
    EXPECT_FALSE(plain.SaveFile((name + "/below a file").c_str(), kKey));
    ASSERT_TRUE(plain.SaveFile(path, kKey));
    ASSERT_TRUE(keyed.LoadFile(path, kKey));
    EXPECT_EQ(printed(keyed), printed(plain));
    EXPECT_FALSE(keyed.LoadFile(fixturePath("keyed_pet.bin").c_str(), kOtherKey));

    std::string deep;
    // Refused before a recursive parser could use up the stack, first as a plain file and then
    // enciphered.
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    store(Bytes(deep.begin(), deep.end()));
    EXPECT_FALSE(keyed.LoadFile(path, kKey));
    cipher.Encrypt(path, deep, kKey);
    EXPECT_FALSE(keyed.LoadFile(path, kKey));

    // Enciphering an empty text works, so it is the document that reports the emptiness, with the
    // library's own error.
    cipher.Encrypt(path, "", kKey);
    EXPECT_FALSE(keyed.LoadFile(path, kKey));
    EXPECT_EQ(keyed.ErrorId(), TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY);
    // Without a registered frame, neither saving nor loading works. The fixture's destructor
    // clears the pointer again, which does no harm.
    MPetPluginObserver::SetInstance(nullptr);
    EXPECT_FALSE(plain.SaveFile(path, kKey) || plain.LoadFile(path, kKey));
}

// The plain file as the library's own LoadFile reads it: in the encoding that it declares, with its declaration kept
// through a save.
TEST_F(Cipher, KeyedXmlReadsTheEncodingThatTheFileDeclaresAndKeepsTheDeclaration) {
    const std::string texts[] = {
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>caf\xE9</a>",
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<a>caf\xC3\xA9</a>",
        "\xEF\xBB\xBF<a>caf\xC3\xA9</a>",
        "<!-- no declaration --><a>caf\xC3\xA9</a>",
    };
    for (const std::string& text : texts) {
        store(Bytes(text.begin(), text.end()));
        // The library's own loader gives the expected result; the keyed one must match it on the
        // plain file and again after a save.
        TiXmlDocument library;
        ASSERT_TRUE(library.LoadFile(path)) << text;
        KeyedXmlDocument keyed;
        ASSERT_TRUE(keyed.LoadFile(path, kKey)) << text << " " << keyed.ErrorDesc();
        EXPECT_EQ(printed(keyed), printed(library)) << text;
        ASSERT_TRUE(keyed.SaveFile(path, kKey));
        EXPECT_EQ(cipher.Decrypt(path, kKey), printed(library)) << text;
        ASSERT_TRUE(keyed.LoadFile(path, kKey)) << text;
        EXPECT_EQ(printed(keyed), printed(library)) << text;
    }
    store(Bytes(texts[0].begin(), texts[0].end()));
    KeyedXmlDocument latin;
    ASSERT_TRUE(latin.LoadFile(path, kKey));
    // The byte is handed on as it stands in the file; it is not converted to UTF-8.
    EXPECT_STREQ(latin.RootElement()->GetText(), "caf\xE9");
    EXPECT_STREQ(latin.FirstChild()->ToDeclaration()->Encoding(), "ISO-8859-1");
}

// A byte that starts a long UTF-8 sequence, and a declaration that ends inside its own quotes, hide tags from a scan
// that does not step as the parser does.
TEST_F(Cipher, KeyedXmlNestsNoDeeperThanTheCeilingWhateverHidesTheTags) {
    // Gives 301 open tags and as many closing ones, with the hiding bytes before the inner open
    // tags. F0 announces four bytes, so a UTF-8 reader takes "<a>" as the rest of that character,
    // while a single-byte reader sees a tag.
    const auto nested = [](std::string_view hiding) {
        std::string text = "<a>";
        for (int i = 0; i < 300; ++i) text += std::string(hiding) + "<a>";
        for (int i = 0; i <= 300; ++i) text += "</a>";
        return text;
    };
    const std::string texts[] = {
        nested("\xF0"),
        "<?xml version=\"><!--\" ?>" + nested("") + "-->",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + nested("\xF0"),
        "<?xml version='1.0' encoding=\"UTF&#45;8\" ?>" + nested("\xF0"),
        // Only a declaration at the top level sets the encoding.
        "<r><?xml version=\"1.0\" encoding=\"UTF-8\"?>" + nested("\xF0") + "</r>",
    };
    for (const std::string& text : texts) {
        for (const auto encoding : {TIXML_DEFAULT_ENCODING, TIXML_ENCODING_LEGACY, TIXML_ENCODING_UTF8}) {
            KeyedXmlDocument keyed;
            // True only if the load succeeds and the root has a child element. A refusal passes,
            // and so does a reading in which the hidden tags did not become elements.
            const auto nests = [&] {
                return keyed.LoadFile(path, kKey, encoding) && keyed.RootElement() &&
                       keyed.RootElement()->FirstChildElement();
            };
            store(Bytes(text.begin(), text.end()));
            EXPECT_FALSE(nests()) << text;
            ASSERT_EQ(cipher.Encrypt(path, text, kKey), kOk);
            EXPECT_FALSE(nests()) << text;
        }
    }
    KeyedXmlDocument shallow;
    store(Bytes(kFixtureText, std::end(kFixtureText) - 1));
    // Shows that the ceiling leaves an ordinary file alone, even when the caller names the
    // encoding. The document takes the path as its value.
    EXPECT_TRUE(shallow.LoadFile(path, kKey, TIXML_ENCODING_LEGACY));
    EXPECT_EQ(shallow.Value(), name);
}

}  // namespace
