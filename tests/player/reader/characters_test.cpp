// Dictionaries, timelines and definitions: who keeps what alive, and how far they can grow.
#include <pthread.h>

#include <random>

#include "action/function.h"
#include "graphics/shape_instance.h"
#include "player/characters/text_field.h"
#include "player/reader/read_fixture.h"

using namespace swf;
using testing::ElementsAre;

namespace {

// A recursion that follows the content overflows so small a stack.
template <class Work>
void onSmallStack(Work work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    const auto run = [](void* argument) -> void* { return (*static_cast<Work*>(argument))(), nullptr; };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, &work), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

ThemeColors redToBlue() { return ThemeColors(std::array{kRed}, std::array{kBlue}); }

TEST(Dictionary, KeepsAReplacedCharacterUntilItsMovieGoes) {
    MovieClipPtr movie = dd_newMovieClip(nullptr);
    auto first = dd_newTextField();
    const std::weak_ptr<ddTextField> watch = first;
    ddMovieClip_addCharacter(movie.get(), 65535, first);
    ddMovieClip_addCharacter(movie.get(), 2, first);
    EXPECT_EQ(ddMovieClip_getCharacter(movie.get(), 65535), first.get());
    for (const int id : {-1, 2, 65536}) EXPECT_EQ(ddMovieClip_getCharacter(movie.get(), id), nullptr);

    ddMovieClip_addCharacter(movie.get(), 65535, dd_newTextField());
    EXPECT_EQ(ddCharacterList_findCharacter(movie->dictionary, first.get()), -1);
    first = shareCharacter(first.get());
    movie.reset();
    EXPECT_FALSE(watch.expired());
    first.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(Timeline, AgreesWithAPlainSortedListWhateverTheOrderOfChanges) {
    const auto shown = std::array{dd_newTextField(), dd_newTextField()};
    const TimelinePtr timeline = dd_newTimeline();
    using Row = std::tuple<int, const ddCharacter*, int>;
    std::vector<std::vector<Row>> expected(1);
    std::mt19937 random(1);
    for (int serial = 0; serial < 3000; ++serial) {
        std::vector<Row>& rows = expected.back();
        const int depth = static_cast<int>(random() % 12) - 6;
        ddCharacter* character = shown[random() % 2].get();
        const auto first = [&](auto test) { return std::find_if(rows.begin(), rows.end(), test); };
        const auto atDepth = first([&](const Row& row) { return get<0>(row) == depth; });
        const auto showing = first([&](const Row& row) { return get<0>(row) == depth && get<1>(row) == character; });
        const int frame = static_cast<int>(expected.size()) - 1;
        const _ddMatrix matrix = dd_makeTranslationMatrix(serial, 0);
        if (const auto change = random() % 20; change < 8) {
            const bool replaces = change < 4 && atDepth != rows.end();
            if (change < 4) ddTimeline_placeCharacter(timeline.get(), character, depth, matrix, {}, -1, -1);
            if (change >= 4) ddTimeline_placeButtonCharacter(timeline.get(), character, frame, depth, matrix, {});
            if (replaces) rows.erase(atDepth);
            rows.emplace(first([&](const Row& row) { return get<0>(row) >= depth; }), depth, character, serial);
        } else if (change < 14) {
            ddTimeline_removeItem(timeline.get(), depth);
            if (atDepth != rows.end()) rows.erase(atDepth);
        } else if (change < 19) {
            ddTimeline_removeCharacter(timeline.get(), character, depth);
            if (showing != rows.end()) rows.erase(showing);
        } else {
            ddTimeline_nextFrame(timeline.get());
            expected.push_back(std::vector(rows));
        }
    }

    std::vector<std::vector<Row>> actual;
    for (const _ddTimelineFrame& frame : ddTimeline_getFrames(timeline.get())) {
        actual.emplace_back();
        for (const auto& item : frame.items) actual.back().emplace_back(item.depth, item.character, item.matrix.tx);
    }
    EXPECT_EQ(actual, expected);
}

TEST(Timeline, FindsADepthInTheEarliestFrameThatHasIt) {
    MovieBuilder movie;
    movie.move(1, {}).showFrame().move(0x4000, {.ratio = 1}).showFrame().move(0x4000, {.ratio = 2});
    const MovieClipPtr root = movie.read();
    EXPECT_EQ(ddTimeline_findItemAllFrame(root->timeline.get(), 0)->ratio, 1);
    EXPECT_EQ(ddTimeline_findItemAllFrame(root->timeline.get(), -1), nullptr);
}

TEST(MovieClip, FindsLabelsAndTakesDigitsAsNumbersOnlyWhereThereAreLabels) {
    MovieBuilder movie;
    EXPECT_EQ(ddMovieClip_findFrameLabel(movie.read().get(), "3"), -1);
    movie.showFrame().label("start").showFrame().label("START").label("3a");
    const MovieClipPtr root = movie.read();
    const std::pair<const char*, int> cases[] = {{"3", 2},  {"0", 0},  {"", 0},    {"Start", 1},
                                                 {"3a", 2}, {"x", -1}, {"-1", -1}, {"99999999999", INT32_MAX - 1}};
    for (const auto& [name, frame] : cases) EXPECT_EQ(ddMovieClip_findFrameLabel(root.get(), name), frame) << name;
}

TEST(MovieClip, HoldsARegisteredClassUntilItGoes) {
    MovieBuilder movie;
    movie.exportAs(movie.sprite(), "Pet");
    MovieClipPtr root = movie.read();
    const auto constructor = makeRef<_ddActionFunction>();
    ddMovieClip_registerClass(root.get(), "pET", constructor.get());
    ddMovieClip_registerClass(root.get(), "other", constructor.get());

    ddCharacter* character = nullptr;
    _ddActionFunction* found = nullptr;
    EXPECT_FALSE(ddMovieClip_findLibrarySymbol(root.get(), "other", &character, &found));
    EXPECT_TRUE(ddMovieClip_findLibrarySymbol(root.get(), "pet", &character, &found));
    EXPECT_EQ(found, constructor.get());
    EXPECT_EQ(constructor->referenceCount(), 2);
    root.reset();
    EXPECT_EQ(constructor->referenceCount(), 1);
}

TEST(MovieClip, ThemesWhatIsPlacedOnceAtAnyDepthOfSprites) {
    MovieBuilder movie;
    const Id placed = movie.box(0x80FF0000, 1, 1);
    const Id unplaced = movie.box(kRed, 1, 1);
    const Id field = movie.editText({.color = kRed});
    Id outermost = movie.sprite(Timeline().place(1, placed).showFrame().place(1, field));
    while (outermost < 20'000) outermost = movie.sprite(outermost);
    movie.place(1, outermost);

    onSmallStack([&] {
        const MovieClipPtr root = movie.read();
        ddMovieClip_PreTreatment(root.get(), {}, {}, redToBlue(), false);
        EXPECT_EQ(defined<ddTextField>(root, field).color, kRed);
        ddMovieClip_PreTreatment(root.get(), {}, {}, redToBlue(), true);
        ddMovieClip_PreTreatment(root.get(), {}, {}, ThemeColors(std::array{kRed}, std::array{kGreen}), true);
        EXPECT_EQ(shapeOf(root, placed).fills[0].color, 0x800000FF);
        EXPECT_EQ(shapeOf(root, unplaced).fills[0].color, kRed);
        EXPECT_EQ(defined<ddTextField>(root, field).color, kBlue);
    });
}

TEST(MovieClip, SoundsOutliveTheirMovieAndLongChainsAreFreedInALoop) {
    constexpr int kLength = 20'000;
    MovieBuilder movie;
    const Id id = movie.sound({1});
    movie.streamHead();
    for (int i = 0; i < kLength; ++i) movie.streamBlock({1}).showFrame();
    for (int i = 0; i < kLength; ++i) movie.startSound(id).script({0});

    onSmallStack([&] {
        MovieClipPtr root = movie.read();
        const auto sound = ddMovieClip_shareSound(root.get(), id);
        auto stream = root->timeline->frames[0].streamBlock;
        const std::weak_ptr last = root->timeline->frames.at(kLength - 1).streamBlock;
        root.reset();
        EXPECT_TRUE(sound->movie.expired());
        EXPECT_FALSE(last.expired());
        stream.reset();
        EXPECT_TRUE(last.expired());
    });
}

TEST(BitmapCharacter, AppliesABackupOnlyWhenItIsTheOnlyOne) {
    MovieBuilder movie;
    const Id single = movie.bitmap(1, 1, {kRed});
    const Id crowded = movie.bitmap(1, 1, {kRed});
    const MovieClipPtr root = movie.read();
    for (const Id id : {single, crowded}) {
        ddBitmapCharacter* bitmap = &defined<ddBitmapCharacter>(root, id);
        EXPECT_FALSE(ddBitmapCharacter_AddBackupBitmap(bitmap, ddEmptyCXform));
        EXPECT_TRUE(ddBitmapCharacter_AddBackupBitmap(bitmap, tinted(kGreen)));
        EXPECT_EQ(ddBitmapCharacter_AddBackupBitmap(bitmap, tinted(id == single ? kGreen : kBlue)), id == crowded);
        ddBitmapCharacter_BackupBitmap(bitmap);
        EXPECT_EQ(bitmap->cxform, id == single ? tinted(kGreen) : ddEmptyCXform);
        EXPECT_THAT(pixelsOf(root, id), ElementsAre(colorToPixel(id == single ? kGreen : kRed)));
    }
}

TEST(ShapeCharacter, SharesACachedInstanceThatDiffersOnlyInPosition) {
    const auto character = dd_newShapeCharacter(dd_newShape());
    const auto instance = ddShapeCharacter_FindShapeInstance(character.get(), ddIdentityMatrix);
    instance->lastMatrix = ddIdentityMatrix;
    EXPECT_EQ(ddShapeCharacter_FindShapeInstance(character.get(), dd_makeTranslationMatrix(5000, 0)), instance);
    EXPECT_NE(ddShapeCharacter_FindShapeInstance(character.get(), dd_makeScalingMatrix(5000, 5000)), instance);
    ddShapeCharacter_RemoveShapeInstance(character.get(), instance.get());
    EXPECT_NE(ddShapeCharacter_FindShapeInstance(character.get(), ddIdentityMatrix), instance);
}

}  // namespace
