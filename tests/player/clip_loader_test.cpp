// What a file of each kind becomes when it is loaded into a clip, and the answers of a load that cannot go ahead.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "action/classes/movie_clip_class.h"
#include "foundation/file_io.h"
#include "player/characters/bitmap_character.h"
#include "player/characters/movie_clip.h"
#include "player/characters/shape_character.h"
#include "player/characters/video_character.h"
#include "player/clip_loader.h"
#include "player/display/draw_clip.h"
#include "support/fake_host.h"
#include "support/movie_builder.h"
#include "support/scratch_folder.h"
#include "support/stage.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The bytes must be with the host before the file is opened by its path. The path's extension
// counts as well as the content: a good movie named f.txt gives null.
MovieClipPtr loadFile(FakeHost& host, const std::string& path, std::vector<uint8_t> bytes) {
    host.setFile(path, std::move(bytes));
    FileIO file(path);
    return ddPlayer_loadFileAsClip(file);
}

/// The one item of the first frame, which shows character 2.
void expectsPicture(const ddMovieClip& clip) {
    const auto& items = clip.timeline->frames.at(0).items;
    ASSERT_EQ(items.size(), 1u);
    // Depth 1 of a file as the engine counts it, 1 - 0x4000.
    EXPECT_EQ(items[0].depth, -0x3FFF);
    EXPECT_EQ(items[0].character, ddMovieClip_getCharacter(&clip, 2));
}

TEST(ClipLoader, BuildsADefinitionForEachKindOfFile) {
    FakeHost host;
    const MovieClipPtr movie = loadFile(host, "a.swf", MovieBuilder(10, 10, 24).bytes());
    ASSERT_TRUE(movie);
    // The interval is in milliseconds and rounded down: 1000 / 24 is 41.67, so 41.
    EXPECT_EQ(std::tuple(movie->kind, movie->frameInterval), std::tuple(ClipKind::Movie, 41));

    const MovieClipPtr image = loadFile(host, "b.png", fileBytes(fixturePath("palette_1_bit.png")));
    ASSERT_TRUE(image);
    // Sizes are in 1/1024 pixel, so this picture of 2 by 1 pixels is 2048 by 1024.
    EXPECT_EQ(std::tuple(image->kind, image->headerFrameCount, image->width, image->height),
              std::tuple(ClipKind::Image, 1, 2 << 10, 1 << 10));
    const auto* bitmap = characterAs<ddBitmapCharacter>(ddMovieClip_getCharacter(image.get(), 1));
    ASSERT_TRUE(bitmap);
    const auto* shape = characterAs<ddShapeCharacter>(ddMovieClip_getCharacter(image.get(), 2));
    ASSERT_TRUE(shape);
    // The fill refers to the very bitmap that is character 1, not to one like it.
    EXPECT_EQ(shape->shape->fills.at(0).bitmap, bitmap);
    expectsPicture(*image);

    // Three bytes that are no video still give a clip: the load keeps the path for the character
    // and does not judge the content. The width and height of 1 are raw units, not pixels.
    const MovieClipPtr video = loadFile(host, "c.mp4", {1, 2, 3});
    ASSERT_TRUE(video);
    EXPECT_EQ(std::tuple(video->kind, video->headerFrameCount, video->framesRead, video->width, video->height),
              std::tuple(ClipKind::Other, ddMovieClip::kVideoFrameCount, 1, 1, 1));
    const auto* shown = characterAs<ddVideoCharacter>(ddMovieClip_getCharacter(video.get(), 2));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->path, "c.mp4");
    expectsPicture(*video);

    // A wrong signature, a picture that stops within its signature, and a movie under an extension
    // that is not loaded all give null.
    EXPECT_EQ(loadFile(host, "d.swf", {'F', 'W', 'X', 6}), nullptr);
    EXPECT_EQ(loadFile(host, "e.png", {0x89, 'P', 'N', 'G'}), nullptr);
    EXPECT_EQ(loadFile(host, "f.txt", MovieBuilder().bytes()), nullptr);
}

/// Keeps the urls of the requests that it is given.
struct RecordingQueue final : MLoadQueue {
    // The request itself is not kept, so nothing is ever fetched and the url is the one trace of
    // it.
    void Enqueue(LoadRequestPtr request) override { urls.push_back(request->url); }
    void CancelFor(_ddActionMovieClip*) override {}
    void CancelAll() override {}

    std::vector<std::string> urls;
};

TEST(ClipLoader, AnswersWhyALoadCannotGoAhead) {
    FakeHost host;
    Stage stage;
    RecordingQueue downloads;
    // The queue lives on this test's stack, so the global must be put back before the test
    // returns. That is why the checks below are EXPECT and not ASSERT, which would return early
    // and skip the last line.
    const LoadQueues before = std::exchange(gLoadQueues, LoadQueues{nullptr, &downloads});
    _ddActionMovieClip* root = stage.root()->object.get();
    const auto requestFor = [&](_ddActionMovieClip* target, const char* url) {
        // Callers pass on the raw pointer of the temporary that this returns, which lives until
        // the end of their full expression and no longer.
        return ddActionMovieClip_newLoadMCInfo(stage.player(), target, url, "_root", std::nullopt);
    };

    EXPECT_EQ(ddPlayer_loadMovie(requestFor(nullptr, "a.swf").get(), true), LoadResult::NoTarget);
    // The text NULL counts as no name, just as an empty one does.
    EXPECT_EQ(ddPlayer_loadMovie(requestFor(root, "NULL").get(), true), LoadResult::NoName);
    EXPECT_EQ(ddPlayer_loadMovie(requestFor(root, "").get(), true), LoadResult::NoName);
    // The flag decides whether an absent file is asked for from the download queue. The answer is
    // Absent either way, so the recorded urls tell the two apart.
    EXPECT_EQ(ddPlayer_loadMovie(requestFor(root, "far.swf").get(), false), LoadResult::Absent);
    EXPECT_THAT(downloads.urls, IsEmpty());
    EXPECT_EQ(ddPlayer_loadMovie(requestFor(root, "far.swf").get(), true), LoadResult::Absent);
    EXPECT_THAT(downloads.urls, ElementsAre("far.swf"));

    // The file now exists, so the answer concerns its content: three bytes end before the header
    // does.
    host.setFile("bad.swf", {'F', 'W', 'S'});
    EXPECT_EQ(ddPlayer_loadMovie(requestFor(root, "bad.swf").get(), true), LoadResult::Unreadable);
    EXPECT_EQ(stage.root()->definition, stage.player()->playClip) << "the stage is as it was";
    gLoadQueues = before;
}

}  // namespace
