// Writes the sample movie: make_pet CHIRP.mp3 PET.swf
//
// The pet breathes and blinks on looping timelines. A touch runs a script that starts its hop and has it say a line.
//
//     scene
//       pet       rests on its first frame, or plays "hop"
//         figure  breathes and blinks, or is replaced by the laughing one
//       bubble    hidden on its first frame, or plays "speak" with the chirp
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>

#include "pet_drawings.h"
#include "support/action_builder.h"
#include "support/movie_builder.h"

using namespace script;
using namespace swf;

namespace {

constexpr double kWidth = 360;
constexpr double kHeight = 380;
constexpr double kGround = 338;
constexpr double kFrameRate = 24;
constexpr int kFramesBeforeGreeting = 6;

/// One period for each unit of `turns`.
double wave(double turns) { return std::sin(2 * std::numbers::pi * turns); }

/// Places the character the first time, and moves it from then on.
void pose(Timeline& timeline, int frame, int depth, Id character, const Placement& placement) {
    frame == 0 ? timeline.place(depth, character, placement) : timeline.move(depth, placement);
}

/// What the two figures share.
struct Parts {
    explicit Parts(MovieBuilder& movie)
        : quills(movie.shape(pet::quills())),
          body(movie.shape(pet::body())),
          feet(movie.shape(pet::feet())),
          paw(movie.shape(pet::paw())),
          smile(movie.shape(pet::smile())) {}

    Id quills, body, feet, paw, smile;
};

enum FigureDepth { kQuills = 1, kBody, kFeet, kLaugh, kSmile, kEyes, kLeftPaw, kRightPaw };

Id restingFigure(MovieBuilder& movie, const Parts& parts) {
    constexpr int kFrames = 120;
    // A whole number, so that the last of the 120 frames leads into the first without a jump. At
    // 24 frames a second one round takes five seconds.
    constexpr int kBreaths = 2;
    constexpr int kBlinks[] = {34, 96, 104};
    const Id eyes = movie.shape(pet::openEyes());

    Timeline figure;
    figure.place(kFeet, parts.feet);
    for (int frame = 0; frame < kFrames; ++frame) {
        const double turns = 1.0 * frame * kBreaths / kFrames;
        // Scaling is about the ground, so the chest rises while the feet stay put. Whatever rides
        // on the body, as the eyes and paws do, has its height multiplied by this too.
        const double tall = 1 + 0.02 * wave(turns);
        const Matrix chest = Matrix().scaled(1 - 0.01 * wave(turns), tall);
        double open = 1;
        // The nearest blink decides: 0.12 on its own frame, 0.52 one frame away, 0.92 two away,
        // and fully open from three on.
        for (const int blink : kBlinks) open = std::min(open, 0.12 + 0.4 * std::abs(frame - blink));

        // The quills follow the chest a little late.
        pose(figure, frame, kQuills, parts.quills, {.matrix = Matrix().scaled(1, 1 + 0.026 * wave(turns - 0.08))});
        pose(figure, frame, kBody, parts.body, {.matrix = chest});
        pose(figure, frame, kSmile, parts.smile, {.matrix = chest});
        pose(figure, frame, kEyes, eyes, {.matrix = at(0, pet::kEyeLevel * tall).scaled(1, open)});
        pose(figure, frame, kLeftPaw, parts.paw, {.matrix = at(-46, -48 * tall).rotated(-48 + 4 * wave(turns))});
        pose(figure, frame, kRightPaw, parts.paw, {.matrix = at(46, -48 * tall).rotated(48 - 4 * wave(turns))});
        figure.showFrame();
    }
    return movie.sprite(figure);
}

Id laughingFigure(MovieBuilder& movie, const Parts& parts) {
    constexpr int kFrames = 8;
    Timeline figure;
    figure.place(kQuills, parts.quills).place(kBody, parts.body).place(kFeet, parts.feet);
    figure.place(kLaugh, movie.shape(pet::laugh())).place(kSmile, parts.smile);
    figure.place(kEyes, movie.shape(pet::smilingEyes()), {.matrix = at(0, pet::kEyeLevel)});
    for (int frame = 0; frame < kFrames; ++frame) {
        // One full wave in eight frames, a third of a second: 120 degrees at frame 0, 136 at frame
        // 2 and 104 at frame 6.
        const double raised = 120 + 16 * wave(1.0 * frame / kFrames);
        pose(figure, frame, kLeftPaw, parts.paw, {.matrix = at(-68, -48).rotated(raised)});
        pose(figure, frame, kRightPaw, parts.paw, {.matrix = at(68, -48).rotated(-raised)});
        figure.showFrame();
    }
    return movie.sprite(figure);
}

struct Stance {
    double height = 0;
    /// Above 1 it is stretched, below 1 squashed.
    double stretch = 1;
};

/// It crouches, leaps, lands and wobbles to rest.
Stance hopAt(int frame) {
    constexpr int kCrouch = 3;
    constexpr int kFlight = 10;
    // Half a wave over the three frames gives a stretch of about 0.92, 0.88 and 0.92.
    if (frame < kCrouch) return {0, 1 - 0.12 * wave(0.5 * (frame + 1) / (kCrouch + 1))};
    if (frame < kCrouch + kFlight) {
        // Half a frame is added so that the flight's ten frames lie evenly around its peak, from
        // 0.05 to 0.95. The parabola tops out at 38, of which the nearest frames reach 37.6.
        const double flown = (frame - kCrouch + 0.5) / kFlight;
        return {38 * 4 * flown * (1 - flown), 1 + 0.09 * std::abs(1 - 2 * flown)};
    }
    const int since = frame - kCrouch - kFlight;
    // The wobble starts at about 0.90 and dies away. On frame 39, the last one of hoppingPet, the
    // wave has done exactly three turns, so the pet ends at its resting height without a jump.
    return {0, 1 - 0.16 * std::exp(-since / 5.0) * wave((since + 1) / 9.0)};
}

/// Hearts rise beside the pet, one after the other, and fade.
void poseHearts(Timeline& timeline, int frame, int firstDepth, Id heart) {
    constexpr Point kStarts[] = {{-122, -128}, {126, -140}, {-140, -72}, {142, -84}};
    constexpr double kLife = 24;
    for (int i = 0; i < std::ssize(kStarts); ++i) {
        // Heart i sets out at frame 2 + 4 * i and lives 24 frames, so the last one, from 14 to 38,
        // fits into the 40 of the hop. Before and after its life the age is held at 0 or 1, where
        // alpha is 0.
        const double age = std::clamp((frame - 2 - 4 * i) / kLife, 0.0, 1.0);
        const double size = std::min(0.3 + 4 * age, 1.15 - 0.12 * i);
        const Matrix matrix = at(kStarts[i].x + 5 * wave(age), kStarts[i].y - 62 * age).rotated(kStarts[i].x / 9);
        const double alpha = std::min({8 * age, 1.0, 3 * (1 - age)});
        pose(timeline, frame, firstDepth + i, heart, {.matrix = matrix.scaled(size), .color = faded(alpha)});
    }
}

Id hoppingPet(MovieBuilder& movie) {
    // The hearts come last because they take four depths, from kHearts upward.
    enum Depth { kShadow = 1, kResting, kLaughing, kHearts };
    constexpr int kFrames = 40;
    const Matrix flattened = at(0, 1).scaled(1, 0.17);
    const Parts parts(movie);
    const Id laughing = laughingFigure(movie, parts);
    const Id heart = movie.shape(pet::heart());

    Timeline timeline;
    timeline.place(kShadow, movie.shape(pet::shadow()), {.matrix = flattened});
    // The first frame holds the resting pet and stops there. The hop plays on past its end, wraps
    // round to this frame and is halted again.
    timeline.place(kResting, restingFigure(movie, parts)).script(stop()).showFrame();
    timeline.label("hop").remove(kResting);
    for (int frame = 0; frame < kFrames; ++frame) {
        const auto [height, stretch] = hopAt(frame);
        // A higher pet casts a smaller, fainter shadow: at 38 about 0.75 of the size and 0.65 of
        // the strength. Height 0 restores it in full.
        timeline.move(kShadow, {.matrix = flattened.scaled(1 - height / 150), .color = faded(1 - height / 110)});
        pose(timeline, frame, kLaughing, laughing, {.matrix = at(0, -height).scaled(1 / stretch, stretch)});
        poseHearts(timeline, frame, kHearts, heart);
        timeline.showFrame();
    }
    return movie.sprite(timeline);
}

/// It shows the root's variable "words".
Id speechBubble(MovieBuilder& movie, const Bytes& chirp) {
    // The origin is the tip of the bubble's tail, 14 below the box, so the bubble pops up out of
    // that point.
    constexpr Box kBox = {-124, -60, 248, 46};
    constexpr double kPop[] = {0.5, 0.85, 1.06, 1};
    constexpr int kHeldFrames = 54;
    constexpr int kFadeFrames = 6;
    const Id sound = movie.sound(chirp);
    const Id field =
        movie.editText({.bounds = {0, 0, kBox.width, 26}, .size = 17, .color = 0xFF5A3A26, .alignment = 2});
    const Id card = movie.sprite(Timeline()
                                     .place(1, movie.shape(pet::speechBubble(kBox)))
                                     .place(2, field, {.name = "line", .matrix = at(kBox.x, kBox.y + 13)}));

    Timeline bubble;
    bubble.script(stop()).showFrame().label("speak");
    for (int frame = 0; frame < std::ssize(kPop); ++frame) {
        pose(bubble, frame, 1, card, {.name = "card", .matrix = Matrix().scaled(kPop[frame]), .color = faded(1)});
        if (frame == 0) bubble.script(var("card").set("line", var("_root")["words"]));
        if (frame == 1) bubble.startSound(sound);
        bubble.showFrame();
    }
    bubble.showFrame(kHeldFrames);
    for (int left = kFadeFrames - 1; left >= 0; --left) {
        // From 5/6 down to 0. The 1.0 matters: whole-number division would make each step 0.
        bubble.move(1, {.color = faded(1.0 * left / kFadeFrames)}).showFrame();
    }
    return movie.sprite(bubble);
}

ActionBuilder say(const Expr& words) {
    // The words are set first, since the bubble copies them on the first frame that it plays.
    return {var("_root").set("words", words), var("_root")["scene"]["bubble"].call("gotoAndPlay", {"speak"})};
}

ActionBuilder behaviour() {
    const Expr root = var("_root");
    const Expr scene = root["scene"];
    const ActionBuilder react = {
        say(root["lines"][root["touches"] % root["lines"]["length"]]),
        root.set("touches", root["touches"] + 1),
        scene["pet"].call("gotoAndPlay", {"hop"}),
    };
    // The engine fits the stage into the top left of its rectangle, and reports that one pixel too large.
    const ActionBuilder centre = {
        scene.set("_x", (var("width") - 1 - kWidth) / 2),
        scene.set("_y", (var("height") - 1 - kHeight) / 2),
    };
    // For a rectangle 480 wide the size handler gets 481 and puts the scene at 60.
    return {
        set("lines", array({"Hee hee, that tickles!", "Mind the quills!", "Again! Again!", "You are my favourite."})),
        set("touches", 0),
        scene["pet"].set("onPress", function({}, react)),
        call("registerSizeChangedEventHandler", {function({"width", "height"}, centre)}),
    };
}

Bytes contentsOf(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(std::string("cannot read ") + path);
    return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 3) throw std::runtime_error("usage: make_pet CHIRP.mp3 PET.swf");
    MovieBuilder movie(kWidth, kHeight, kFrameRate);
    Timeline scene;
    scene.place(1, hoppingPet(movie), {.name = "pet", .matrix = at(kWidth / 2, kGround)});
    // At the top of a hop the tallest quill reaches about y = 100, just short of the tail's tip at
    // 92.
    scene.place(2, speechBubble(movie, contentsOf(argv[1])), {.name = "bubble", .matrix = at(kWidth / 2, 92)});
    movie.place(1, movie.sprite(scene), {.name = "scene"}).script(behaviour()).showFrame(kFramesBeforeGreeting);
    // Without stop the movie would wrap to its first frame, run behaviour() again and set touches
    // back to 0.
    movie.script(ActionBuilder{say("Hello! Give me a tap."), stop()});
    movie.save(argv[2], Packing::Compressed);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "make_pet: %s\n", error.what());
    return 1;
}
