// The files that "saveBitmap", "loadSound" and a "loadMovie" into the root open themselves: a relative path leads below
// the host's root path, or into the working folder when the host has none, and one that climbs above it reaches
// nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "player/player.h"
#include "support/fake_host.h"
#include "support/scratch_folder.h"
#include "support/speaker.h"
#include "support/stage.h"

using namespace script;
using namespace swf;

namespace {

namespace fs = std::filesystem;

struct PathCase {
    /// With NAME for the file's name.
    std::string_view path;
    bool belowRoot;
};

/// Relative paths, which every one of the three takes below the root.
constexpr PathCase kRelativePaths[] = {
    {"NAME", true},     {"sub/../NAME", true},     {"./sub/.//NAME", true},  {"sub/../sub/../NAME", true},
    {"../NAME", false}, {"sub/../../NAME", false}, {"../movie/NAME", false}, {"./../../NAME", false},
};

/// A file descriptor of the test's own, closed at the end of its scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    /// The bytes that wait to be read.
    int waiting() const {
        int count = -1;
        return ioctl(descriptor_, FIONREAD, &count) == 0 ? count : -1;
    }

private:
    const int descriptor_;
};

/// How the host answers for its root path: the folder "movie" in the scratch folder, with or without a final separator,
/// or with no root at all, for which that folder is made the working folder. Every path leads to the same file then.
enum class RootAnswer { kWithSeparator, kWithoutSeparator, kNull, kEmpty, kThrown };

class MoviePaths : public testing::TestWithParam<RootAnswer> {
protected:
    MoviePaths() {
        fs::create_directories(root + "sub");
        switch (GetParam()) {
            case RootAnswer::kWithSeparator: host.answer("getRootPath", folder.path("movie/")); return;
            case RootAnswer::kWithoutSeparator: host.answer("getRootPath", folder.path("movie")); return;
            case RootAnswer::kNull: host.answer("getRootPath", nullptr); break;
            case RootAnswer::kEmpty: host.answer("getRootPath", ""); break;
            case RootAnswer::kThrown: host.throwFrom("getRootPath"); break;
        }
        workingFolder = fs::current_path();
        fs::current_path(root);
    }
    ~MoviePaths() override {
        if (workingFolder) fs::current_path(*workingFolder);
    }

    /// The path with the name of the case in it.
    static std::string pathOf(const PathCase& given, const std::string& name) {
        std::string path(given.path);
        if (const size_t at = path.find("NAME"); at != path.npos) path.replace(at, 4, name);
        return path;
    }

    /// Where a path that is taken below the root leads; an absolute one stands for itself.
    std::string targetOf(const std::string& path, bool joinedEvenWhenAbsolute = false) const {
        if (path.starts_with('/') && !joinedEvenWhenAbsolute) return path;
        return fs::path(root + path).lexically_normal();
    }

    /// Runs `check` on the relative paths and then on `more`, each path naming a file of its own: the stem, the number
    /// of the case and the extension.
    template <typename Check>
    static void forEachCase(std::initializer_list<PathCase> more, const std::string& stem, const std::string& extension,
                            const Check& check) {
        std::vector<PathCase> cases(std::begin(kRelativePaths), std::end(kRelativePaths));
        cases.insert(cases.end(), more);
        for (size_t i = 0; i < cases.size(); ++i) {
            const std::string path = pathOf(cases[i], stem + std::to_string(i) + extension);
            SCOPED_TRACE(path);
            check(path, cases[i].belowRoot);
        }
    }

    static void put(const std::string& path, std::span<const uint8_t> bytes) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    FakeHost host;
    const ScratchFolder folder;
    /// The root with its final separator, whichever way the host gives it.
    const std::string root = folder.path("movie/");
    /// An absolute path, beside the root.
    const std::string absolute = folder.path("NAME");
    const Expr self = var("_root");
    /// The one that the test found, while it works in the root.
    std::optional<fs::path> workingFolder;
};

TEST_P(MoviePaths, SaveBitmapWritesOnlyBelowTheRootOrWhereAnAbsolutePathSays) {
    Stage stage;
    forEachCase({{absolute, true}}, "shot", ".png", [&](const std::string& path, bool belowRoot) {
        EXPECT_EQ(stage.textOf(self.call("saveBitmap", {path})), "0");
        EXPECT_EQ(fs::exists(targetOf(path)), belowRoot);
    });
}

TEST_P(MoviePaths, SaveBitmapWritesOnlyARegularFileAndNeverWaitsForAPipeOrADevice) {
    const auto isPicture = [](const std::string& path) {
        const std::vector<uint8_t> bytes = fileBytes(path);
        return bytes.size() > 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
    };
    put(root + "old.png", std::vector<uint8_t>(3, 'x'));
    ASSERT_EQ(symlink("sub/linked.png", (root + "link.png").c_str()), 0);
    // A pipe that someone reads would take the picture, and so would a terminal. Where the test cannot make one, as
    // under ARM emulation, a device that swallows what it is given stands in for it.
    ASSERT_EQ(mkfifo((root + "read.png").c_str(), 0600), 0);
    const Descriptor reader(open((root + "read.png").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_GE(reader.get(), 0);
    const Descriptor terminal(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    const bool hasTerminal = terminal.get() >= 0 && grantpt(terminal.get()) == 0 && unlockpt(terminal.get()) == 0;
    const std::string device = hasTerminal ? ptsname(terminal.get()) : "/dev/zero";
    // Keeps what is written to the terminal readable after a writer has closed it.
    const Descriptor screen(hasTerminal ? open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC) : -1);
    // A pipe that nobody reads would hold a writer for good.
    ASSERT_EQ(mkfifo((root + "shot.png").c_str(), 0600), 0);
    ASSERT_EQ(symlink("shot.png", (root + "pipe.png").c_str()), 0);

    Stage stage;
    const std::string paths[] = {"old.png", "link.png", "read.png", device, "/dev/null", "shot.png", "pipe.png"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(stage.textOf(self.call("saveBitmap", {path})), "0");
        if (path == "/dev/null") {
            EXPECT_TRUE(isPicture(root + "old.png"));
            EXPECT_TRUE(isPicture(root + "sub/linked.png"));
            EXPECT_EQ(reader.waiting(), 0);
            if (hasTerminal) {
                EXPECT_EQ(terminal.waiting(), 0);
            }
        }
    }
}

TEST_P(MoviePaths, LoadSoundReadsOnlyBelowTheRootAndARefusalIsLikeAMissingFile) {
    MovieBuilder movie;
    movie.showFrame(100);
    Stage stage(movie);
    stage.frame();
    const Expr s = var("s");
    stage.run(set("s", construct("Sound")));
    // Every url follows the root directly.
    forEachCase({{"/NAME", true}, {"/../NAME", false}}, "tone", ".mp3", [&](const std::string& path, bool belowRoot) {
        put(targetOf(path, true), kTone440.bytes());
        stage.run(s.call("loadSound", {path, true}));
        stage.run(s.call("start"));
        EXPECT_EQ(stage.player()->soundMixer->playingSounds.size(), belowRoot ? 1U : 0U);
        stage.run(s.call("stop"));
    });
    // An absolute path is taken below the root, so the file that it names beside the root is not found.
    const std::string beside = pathOf({absolute, false}, "tone.mp3");
    put(beside, kTone440.bytes());
    stage.run({s.call("loadSound", {beside, true}), s.call("start")});
    EXPECT_EQ(stage.player()->soundMixer->playingSounds.size(), 0U);
}

TEST_P(MoviePaths, ARootLoadReadsOnlyBelowTheRootAndARefusalKeepsThePlayingMovie) {
    MovieBuilder green(100, 100, 100);
    green.place(1, green.box(kGreen, 100, 100));
    forEachCase({{absolute, true}}, "green", ".swf", [&](const std::string& path, bool belowRoot) {
        put(targetOf(path), green.bytes());
        // As _root's member, and as loadMovieNum(path, 0) compiles: with a path that is computed or a constant one.
        for (const ActionBuilder& load :
             {ActionBuilder(self.call("loadMovie", {path})),
              ActionBuilder().pushAll({path, "_level0"}).op(Opcode::GetURL2, {0}), getURL(path, "_level0")}) {
            MovieBuilder red(100, 100, 100);
            red.place(1, red.box(kRed, 100, 100)).showFrame(100);
            Stage stage(red);
            stage.frame();
            stage.run(ActionBuilder{load, trace("kept")});
            stage.frame();
            EXPECT_EQ(stage.colorAt(50, 50), belowRoot ? kGreen : kRed);
            EXPECT_EQ(stage.traces().size(), belowRoot ? 0U : 1U);
        }
    });
}

std::string nameOf(const testing::TestParamInfo<RootAnswer>& info) {
    constexpr const char* kNames[] = {"WithSeparator", "WithoutSeparator", "Null", "Empty", "Thrown"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Roots, MoviePaths,
                         testing::Values(RootAnswer::kWithSeparator, RootAnswer::kWithoutSeparator, RootAnswer::kNull,
                                         RootAnswer::kEmpty, RootAnswer::kThrown),
                         nameOf);

}  // namespace
