// Containers, plug-ins, texts and files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "foundation/arrays.h"
#include "foundation/draw_thread.h"
#include "foundation/file_io.h"
#include "foundation/file_system.h"
#include "foundation/hashtable.h"
#include "foundation/pet_aux.h"
#include "foundation/quillby_frame.h"
#include "foundation/screen_rect.h"
#include "foundation/utf8.h"
#include "support/scratch_folder.h"

namespace {

using namespace std::literals;
using testing::ElementsAre;

TEST(Arrays, CheckTheirIndexesAndDestroyOnlyWhenAsked) {
    RArray<int> numbers;
    numbers.Append(2);
    EXPECT_EQ(numbers.Insert(3, 1), 0);
    // An index equal to the count is accepted as an append, so inserting 3 at index 1 gives [2,
    // 3], and this call makes it [1, 2, 3].
    EXPECT_EQ(numbers.Insert(1, 0), 0);
    // With three elements, index 4 leaves a gap and is refused, as is -1. The array stays
    // unchanged.
    EXPECT_EQ(numbers.Insert(9, 4), -1);
    EXPECT_EQ(numbers.Insert(9, -1), -1);
    // Indexes 3 and -1 lie outside the array and are ignored; index 1 takes out the 2.
    for (int index : {3, -1, 1}) numbers.Remove(index);
    EXPECT_THAT(std::vector(numbers.begin(), numbers.end()), ElementsAre(1, 3));

    const auto shared = std::make_shared<int>();
    // The array holds plain pointers, and ResetAndDestroy deletes what they point to, skipping the
    // null one. The use count falls back to 1 only if the holder was really deleted.
    RPointerArray<std::shared_ptr<int>> holders;
    holders.Append(new std::shared_ptr(shared));
    holders.Append(nullptr);
    holders.ResetAndDestroy();
    EXPECT_EQ(holders.Count(), 0);
    EXPECT_EQ(shared.use_count(), 1);

    RPointerArray<char> texts;
    // release hands the text's memory to the array, which must free it in the way that matches
    // copyText. There is no expectation here, so a mismatch shows only under a memory checker.
    texts.Append(copyText("freed").release());
    texts.ResetAndDestroy();
}

TEST(Hashtable, TellsCollidingKeysApartAndDeletesOnlyWhatItReplacesOrClears) {
    using Value = std::shared_ptr<int>;
    using Table = CSyHashtable<char, Value>;
    // The keys differ but must share a hash, or the rest would not test collisions. 'b' is one
    // above 'a' and '@' is 33 below it, so weighting the first character by 33 gives 3298 for
    // both.
    ASSERT_EQ(THashStr()("aa"), THashStr()("b@"));
    const auto a = std::make_shared<int>(), b = std::make_shared<int>();
    auto table = Table::NewL({}, {}, true, 16);
    table->Put("aa", new Value(b));
    table->Put("b@", new Value(b));
    // Replacing the value of "aa" deletes the old one, which leaves b held by the local and by
    // "b@". Putting the same pointer back in the next line must not delete it, as the table would
    // then hold freed memory.
    table->Put("aa", new Value(a));
    table->Put("aa", table->Get("aa"));
    EXPECT_EQ(table->Count(), 2u);
    EXPECT_EQ(*table->Get("aa"), a);
    EXPECT_EQ(b.use_count(), 2);
    EXPECT_EQ(table->Put(nullptr, nullptr), Table::kRefused);
    EXPECT_EQ(table->Get(nullptr), nullptr);

    // Remove passes ownership to the caller, so this value outlives the table, while the value of
    // "b@" is deleted along with it.
    const std::unique_ptr<Value> removed(table->Remove("aa"));
    EXPECT_EQ(table->Remove("aa"), nullptr);
    table.reset();
    EXPECT_EQ(*removed, a);
    EXPECT_EQ(b.use_count(), 1);
    EXPECT_EQ(Table::NewL({}, {}, true, (1 << 30) + 1), nullptr);
}

TEST(ScreenRect, HasNoNegativeSizeAndNeverOverflows) {
    // The right edge lies left of the left one. The width is the distance, 6, but the corners stay
    // as given, so SetSize below counts from x = 10.
    TRect rect(10, 20, 4, 50);
    EXPECT_EQ(TSize(rect.Width(), rect.Height()), TSize(6, 30));
    // 10 + INT32_MAX does not fit, so the right edge stops at INT32_MAX while the bottom becomes
    // 20 + 2 = 22.
    rect.SetSize({INT32_MAX, 2});
    EXPECT_EQ(rect, TRect(10, 20, INT32_MAX, 22));
    EXPECT_EQ(TRect(INT32_MAX, 0, INT32_MIN, 0).Width(), INT32_MAX);
}

// Shared by the plugins of both letters and written from several threads. It has no lock of its
// own; note checks that the engine lock is held when a plugin is made or deleted.
std::vector<std::string> pluginLog;

template <char letter>
struct Plugin : IPetPluginInterface {
    static constexpr char kName[] = {letter, '\0'};
    Plugin() { note("made"); }
    ~Plugin() override { note("deleted"); }
    const char* Identify() override { return kName; }
    void HandleEvent(TEventType) override { pluginLog.push_back(kName + " told"s); }

    static void note(const char* what) {
        EXPECT_TRUE(engineLock().CurrentThreadIsOwner());
        // While a plugin is being constructed or destroyed, a lookup by its name must not hand it
        // out.
        EXPECT_EQ(pluginNamed<Plugin>(kName), nullptr);
        pluginLog.push_back(kName + " "s + what);
    }
    static std::unique_ptr<IPetPluginInterface> create() { return std::make_unique<Plugin>(); }
};

RuntimeClass classA{"A", Plugin<'A'>::create, &BaseClass::classBaseClass};
RuntimeClass classB{"B", Plugin<'B'>::create, &BaseClass::classBaseClass};
// These objects enter the classes in the registry during static initialisation, before a test asks
// for them by name.
const Class_List registrationOfA(&classA), registrationOfB(&classB);

TEST(PluginFrame, MakesEachPluginOnceAndDeletesTheLastLoadedFirst) {
    pluginLog.clear();
    {
        QuillbyFrame frame;
        MPetPluginObserver::SetInstance(&frame);
        // A class that makes no plugin, an unknown name and a null name must give null, and
        // unloading them must do nothing.
        for (const char* name : {"BaseClass", "absent", static_cast<const char*>(nullptr)}) {
            EXPECT_EQ(frame.GetPluginInterface(name), nullptr);
            frame.UnLoadPlugin(name);
        }
        // FindPlugin does not load, so the log has no entry yet.
        EXPECT_EQ(frame.FindPlugin("A"), nullptr);
        std::vector<std::thread> askers;
        // Four threads ask at once for a plugin that is not loaded. The log must show a single "A
        // made".
        for (int i = 0; i < 4; ++i) {
            askers.emplace_back([&] { EXPECT_STREQ(frame.GetPluginInterface("A")->Identify(), "A"); });
        }
        for (std::thread& asker : askers) asker.join();
        {
            // Another thread asks while this one holds the engine lock and waits in join. If
            // finding a loaded plugin needed that lock, the two would wait for each other for
            // good.
            const CritScope busy(engineLock());
            std::thread([&] { EXPECT_NE(frame.GetPluginInterface("A"), nullptr); }).join();
        }
        frame.GetPluginInterface("B");
        // Unloading and loading A again puts it behind B in load order. So A is told first and,
        // when the frame goes at the end of the block, also deleted first.
        frame.UnLoadPlugin("A");
        frame.GetPluginInterface("A");
        frame.HandleEvent(1);
        MPetPluginObserver::SetInstance(nullptr);
    }
    EXPECT_THAT(pluginLog,
                ElementsAre("A made", "B made", "A deleted", "A made", "A told", "B told", "A deleted", "B deleted"));
}

TEST(PetAux, DigestsAsRfc1321Does) {
    EXPECT_EQ(PetAUX::GetMsgDigestByMd5L(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(PetAUX::GetMsgDigestByMd5L("a"), "0cc175b9c0f1b6a831c399e269772661");
}

TEST(PetAux, GivesTextFieldsOneUnitACharacter) {
    // Stray bytes such as 80, FE and FF are dropped, while a sequence of four or more bytes
    // becomes one U+FFFD. A sequence cut off by the end or by a zero byte ends the text, so the y
    // after the zero is lost.
    const std::pair<std::string_view, std::u16string_view> cases[] = {
        {"a\xC3\xA9\xE2\x82\xAC", u"a\u00E9\u20AC"},
        {"\x80x\xFE\xFFy", u"xy"},
        {"\xF0\x9F\x98\x80x\xFC\x80\x80\x80\x80\x80y", u"\uFFFDx\uFFFDy"},
        {"x\xE2\x82", u"x"},
        {"x\xC3\0y"sv, u"x"},
    };
    for (const auto& [text, units] : cases) EXPECT_EQ(PetAUX::Utf82Unicode(text), units) << text;

    // The units take 1, 2, 3, 3 and 3 bytes, 12 in total. Both halves of the surrogate pair are
    // encoded separately, unlike in utf16ToUtf8, which joins them.
    const std::u16string units = {0x41, 0x7FF, 0x800, 0xD83D, 0xDE00};
    EXPECT_EQ(PetAUX::Unicode2Utf8(units), "A\xDF\xBF\xE0\xA0\x80\xED\xA0\xBD\xED\xB8\x80");
    EXPECT_EQ(PetAUX::GetByteNum(units), 12);
}

TEST(PetAux, StaysInsideItsTexts) {
    std::string text = "a-b-c";
    // The text is changed in place and at the first match only. The lines below therefore work on
    // "a++b-c", where index 3 is the b.
    EXPECT_EQ(PetAUX::replace(text, "-", "++"), "a++b-c");
    EXPECT_EQ(PetAUX::replace(text, "?", ""), "a++b-c");
    EXPECT_EQ(PetAUX::substr(text, 3, 100), "b-c");
    // A start beyond the six characters or below zero gives an empty text, not an exception.
    EXPECT_EQ(PetAUX::substr(text, 7, 1) + PetAUX::substr(text, -1, 1), "");
    EXPECT_EQ(PetAUX::AToLL(" -90000000000x"), -90000000000);
    EXPECT_EQ(PetAUX::AToLL("x"), 0);
}

TEST(Utf8, JoinsPairsAndReplacesWhatIsInvalid) {
    const std::pair<std::string_view, std::u16string_view> valid = {"a\0\xC3\xA9\xE2\x82\xAC\xF4\x8F\xBF\xBF"sv,
                                                                    u"a\0\u00E9\u20AC\U0010FFFF"sv};
    EXPECT_EQ(utf8ToUtf16(valid.first), valid.second);
    EXPECT_EQ(utf16ToUtf8(valid.second), valid.first);
    // Each sequence must give one U+FFFD however many bytes it has, and must not swallow the x
    // behind it. Among them are an overlong zero, an encoded surrogate and a code point above
    // U+10FFFF.
    for (const char* bad : {"\x80", "\xFF", "\xC0\x80", "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
        EXPECT_EQ(utf8ToUtf16(bad + "x"s + bad), u"\uFFFDx\uFFFD");
    }
    // The four units are a low half alone, a high half followed by x, the x itself, and a high
    // half at the end.
    EXPECT_EQ(utf16ToUtf8(std::u16string{0xDC00, 0xD800, 'x', 0xD800}), "\uFFFD\uFFFDx\uFFFD");
}

TEST(FileTypes, GoByTheExtensionBeforeAnyPet) {
    using enum FileType;
    // One trailing ".pet" is removed whatever its case, and the extension before it decides. With
    // two of them, "pet" itself is left as the extension, which is no known type. A name without a
    // dot, such as "swf", has no extension.
    const std::pair<const char*, FileType> cases[] = {
        {"movie.SWF", kMovie}, {"a.b.zma.pet", kMovie}, {"icon.zmd.PET", kImage},  {"clip.flv", kVideo},
        {"swf", kOther},       {"swf.pet", kOther},     {"a.swf.pet.pet", kOther}, {"a.swf/b", kOther},
        {"a.", kOther},        {nullptr, kOther},
    };
    for (const auto& [path, type] : cases) EXPECT_EQ(FileIO(path).Type(), type) << (path ? path : "null");
    FileIO file("a.png");
    // A null path is ignored, so the file keeps its earlier path and type.
    file.Path(nullptr);
    EXPECT_EQ(file.Type(), kImage);
}

TEST(FileSystem, KeepsTheHostsSettings) {
    PetFileSystem::SetDpi(240);
    PetFileSystem::SetScreenSize(480, 800);
    // The height loses 25 pixels at a density of 160, scaled with the density: 25 * 240 / 160 =
    // 37.5, which comes out as 38 and leaves 762.
    EXPECT_EQ(PetFileSystem::GetScreenSize(), TSize(480, 762));
    PetFileSystem::SetDpi(160);
    PetFileSystem::SetScreenSize(480, 800);
    // A size with a zero side is ignored, so the key still describes 480 by 775.
    PetFileSystem::SetScreenSize(0, 100);
    EXPECT_EQ(PetFileSystem::GetScreenKey(), "480_775");

    PetFileSystem::SetMinMaxVersionCode(3, 5);
    // Both ends of the range count as inside: 3 and 5 give 0, below is -1 and above is 1.
    for (const auto& [version, place] : {std::pair{2, -1}, {3, 0}, {5, 0}, {6, 1}}) {
        EXPECT_EQ(PetFileSystem::CheckVersionCode(version), place);
    }
    for (const bool changes : {true, false}) {
        // The flag is cleared first, because setting an unchanged value leaves it alone and does
        // not reset it.
        PetFileSystem::setMustReloadCurrentPath(false);
        PetFileSystem::SetHasSDCard(PetFileSystem::GetHasSDCard() != changes);
        EXPECT_EQ(PetFileSystem::getMustReloadCurrentPath(), changes);
    }
}

TEST(FileSystem, MakesAndRemovesFoldersWithoutFollowingLinks) {
    const ScratchFolder folder;
    const auto isFolder = [&](const char* name) { return PetFileSystem::IsDir(folder.path(name).c_str()); };
    EXPECT_EQ(PetFileSystem::MkDirAll(folder.path("a/b/c").c_str()), 0);
    EXPECT_EQ(PetFileSystem::MkDirAll(folder.path("a/d/file.txt").c_str()), 0);
    // The repeated slashes name the same folder, but they make the path longer than is accepted.
    EXPECT_EQ(PetFileSystem::MkDirAll(folder.path(std::string(512, '/') + "long").c_str()), -1);
    EXPECT_EQ(PetFileSystem::MkDir(folder.path("kept/file").c_str()), 0);
    EXPECT_EQ(PetFileSystem::MkDir("bare"), -1);
    // A dot anywhere in the path makes the last part count as a file name, and it is then not
    // created. So the outcome depends on whether the scratch folder's own path has a dot.
    EXPECT_EQ(isFolder("a/b/c"), !ContainsChar(folder.root(), '.'));
    EXPECT_TRUE(isFolder("a/b") && isFolder("a/d") && !isFolder("a/d/file.txt") && !isFolder("long"));

    const uint8_t bytes[3] = {};
    folder.write("a/b/file", bytes);
    const std::string kept = folder.write("kept/file", bytes);
    ASSERT_EQ(symlink(folder.path("kept").c_str(), folder.path("a/d/link").c_str()), 0);
    // The trailing slash would make the system resolve the link, yet the call must refuse it and
    // leave the target's file alone.
    EXPECT_EQ(PetFileSystem::RemoveDir(folder.path("a/d/link/").c_str()), -1);
    // The result is -1 because of the link inside, but a/b is gone all the same. A failure does
    // not mean that nothing was removed.
    EXPECT_EQ(PetFileSystem::RemoveDir(folder.path("a/").c_str()), -1);
    EXPECT_FALSE(isFolder("a/b"));
    EXPECT_EQ(PetFileSystem::GetFileSize(kept.c_str()), 3);
    EXPECT_EQ(PetFileSystem::RemoveDir(folder.path("kept/").c_str()), 0);
}

}  // namespace
