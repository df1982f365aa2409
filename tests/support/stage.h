// A player with its script classes and an image to draw into, without the engine around it.
//
//     Stage stage(movie);
//     stage.frame();
//     stage.run(var("ball").set("_x", 40));
//     stage.frame();
//     EXPECT_EQ(stage.colorAt(40, 20), kRed);
//
// It holds the engine lock for as long as it lives. Several may live at once on one thread, sharing the global object
// as the players of one engine do; each call makes its own player the current one.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/PetThread/critical_section.h"
#include "graphics/image.h"
#include "player/player.h"
#include "support/action_builder.h"
#include "support/movie_builder.h"

class Stage {
public:
    /// 0 x 0 is the movie's own size.
    struct Screen {
        int width = 0;
        int height = 0;
    };

    /// An empty movie of 100 x 100 pixels whose first frame has been played.
    Stage();
    /// No frame has been played yet. Throws std::runtime_error for a movie that cannot be read.
    explicit Stage(const MovieBuilder& movie) : Stage(movie.bytes(), Screen{}) {}
    Stage(const MovieBuilder& movie, Screen screen) : Stage(movie.bytes(), screen) {}
    explicit Stage(std::span<const uint8_t> movie) : Stage(movie, Screen{}) {}
    Stage(std::span<const uint8_t> movie, Screen screen);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    _ddPlayer* player() const;
    _ddDrawClip* root() const;
    _ddActionObject* rootObject() const;
    /// By a path such as "ball" or "/a/b"; null when it leads to no clip on the stage.
    _ddDrawClip* clip(const std::string& path);

    // Frames

    /// What the engine's tick does: input, step, draw. True when the last of the frames drew anything.
    bool frame(int count = 1);
    /// The first part of that: keys, touches, actions and the step.
    void step();
    /// The second: redraws what changed. True when anything did.
    bool draw();
    /// The rectangles that the last draw redrew.
    const std::vector<_ddRect>& drawnRects() const { return drawnRects_; }
    /// The stage as of the last draw, drawn whole into a new image.
    ImagePtr drawWhole();
    /// Gives the player a new image of that size, as a host does when its view changes size, and draws into it.
    void resize(Screen screen);

    // Scripts

    /// Runs the block on the root, and answers what it returns or leaves on the stack. What it queues waits.
    _ddActionValue run(const ActionPtr& block);
    _ddActionValue run(const ActionBuilder& script) { return run(script.block()); }
    _ddActionValue evaluate(const script::Expr& expression) { return run(script::ret(expression)); }
    /// A variable of the root, or what a path such as "ball._x" leads to.
    _ddActionValue get(const std::string& name);
    /// The value of an expression or a variable, converted as a script would.
    std::string textOf(const script::Expr& expression);
    std::string text(const std::string& name) { return textOf(script::var(name)); }
    double number(const std::string& name) { return ddActionValue_getDoubleValue(get(name)); }

    using Traces = std::vector<std::string>;
    /// What the scripts have traced so far.
    const Traces& traces() const { return traces_; }
    /// The same, and starts afresh.
    Traces takeTraces() { return std::exchange(traces_, {}); }

    // Input, in pixels of the screen. Each plays the frame that delivers it.

    void press(int x, int y);
    void release(int x, int y);
    void tap(int x, int y);
    /// Down for one frame.
    void pressKey(int code);

    // The picture

    ddImage* image() const { return image_.get(); }
    /// 0xAARRGGBB, not premultiplied; 0 where nothing is drawn.
    uint32_t colorAt(int x, int y) const { return ddImage_getPixel(image(), x, y); }
    bool writePng(const std::string& path) const;

private:
    /// The built-in classes, which live as long as any stage does.
    struct Builtins {
        Builtins();
        ~Builtins();
    };

    void touch(int x, int y, PointType type);

    CritScope lock_;
    Builtins builtins_;
    Traces traces_;
    std::vector<_ddRect> drawnRects_;
    ImagePtr image_;
    PlayerPtr player_;
};
