#include "support/stage.h"

#include <algorithm>
#include <stdexcept>

#include "action/classes/builtins.h"
#include "action/classes/movie_clip_class.h"
#include "action/context.h"
#include "action/interpreter/variables.h"
#include "foundation/draw_thread.h"
#include "graphics/render.h"
#include "player/display/draw_clip.h"
#include "support/test_canvas.h"

namespace {

/// A movie may claim any size.
constexpr int kMaxImageSide = 2048;

int stagesAlive = 0;

void collectTrace(std::string_view text, void* traces) { static_cast<Stage::Traces*>(traces)->emplace_back(text); }

}  // namespace

Stage::Builtins::Builtins() {
    loadSkiaAdapter();
    if (stagesAlive++ > 0) return;
    createRootClasses();
    buildGlobalObject();
}

Stage::Builtins::~Builtins() {
    if (--stagesAlive == 0) destroyBuiltins();
}

Stage::Stage() : Stage(MovieBuilder()) { frame(); }

Stage::Stage(std::span<const uint8_t> movie, Screen screen)
    : lock_(engineLock()), player_(dd_newPlayer_file_size2(movie, screen.width, screen.height)) {
    if (ddPlayer_readMovie(player(), -1) != 0) throw std::runtime_error("The movie cannot be read");
    dd_setActionTraceFunction(player(), collectTrace, &traces_);
    image_ = dd_newImage(std::clamp(player_->screenWidth, 1, kMaxImageSide),
                         std::clamp(player_->screenHeight, 1, kMaxImageSide));
    RenderInit(player_->mainRender.get(), image());
}

Stage::~Stage() = default;

_ddPlayer* Stage::player() const {
    ddPlayer_makeCurrent(player_.get());
    return player_.get();
}

_ddDrawClip* Stage::root() const { return ddPlayer_getPlayClip(player()); }

_ddActionObject* Stage::rootObject() const { return ddPlayer_getRootClip(player()); }

_ddDrawClip* Stage::clip(const std::string& path) { return displayClipOf(heldObject(get(path))); }

bool Stage::frame(int count) {
    bool drew = false;
    for (int i = 0; i < count; ++i) {
        step();
        drew = draw();
    }
    return drew;
}

void Stage::step() {
    const ScriptTurn turn;
    for (ddKeySlot& slot : player()->keyDownTable) {
        if (slot.code == 0) continue;
        ddPlayer_doKeyDown(player(), slot.code);
        slot.delivered = true;
    }
    ddPlayer_doPointer(player());
    ddPlayer_executeFrameActions(player());
    ddPlayer_step(player());
    ddPlayer_executeFrameActions(player());
    ddPlayer_executeOnEndActions(player());
}

bool Stage::draw() {
    const bool changed = ddPlayer_updateList(player());
    drawnRects_ = player_->updateList.rects;
    if (changed) {
        _ddRender* render = player_->mainRender.get();
        ddRender_saveCanvas(render);
        ddRender_ClipRect(render, &player_->updateList);
        ddRender_clear(render);
        ddPlayer_drawInImage(player(), image());
        ddRender_restoreCanvas(render);
    }
    player_->sizeChanged = false;
    ddPlayer_clearUpdateList(player());
    return changed;
}

ImagePtr Stage::drawWhole() {
    ImagePtr whole = dd_newImage(image_->width, image_->height);
    _ddRender render;
    RenderInit(&render, whole.get());
    int drawsLeft = limits::kDrawsPerFrame;
    const DrawTarget target{whole.get(), ddUpdateList_everything(), &render, &drawsLeft};
    ddDrawable_drawInImage(root(), target, ddIdentityMatrix, ddEmptyCXform);
    return whole;
}

void Stage::resize(Screen screen) {
    image_ = dd_newImage(std::clamp(screen.width, 1, kMaxImageSide), std::clamp(screen.height, 1, kMaxImageSide));
    RenderInit(player()->mainRender.get(), image());
    ddPlayer_setImage(player(), image());
}

_ddActionValue Stage::run(const ActionPtr& block) { return ddPlayer_runFrameAction(player(), block, rootObject()); }

_ddActionValue Stage::get(const std::string& name) {
    _ddActionContext context(player(), rootObject());
    return action_getNamed(&context, ScriptText(name));
}

std::string Stage::textOf(const script::Expr& expression) {
    const _ddActionValue value = evaluate(expression);
    _ddActionContext context(player(), rootObject());
    return std::string(ddActionValue_getStringValue(&context, value).view());
}

void Stage::touch(int x, int y, PointType type) {
    ddPlayer_setPointer(player(), x - player_->screenX, y - player_->screenY);
    ddPointList_addPoint(&player_->pointList, x, y, type);
}

void Stage::press(int x, int y) {
    touch(x, y, PointType::Down);
    frame();
}

void Stage::release(int x, int y) {
    touch(x, y, PointType::Up);
    frame();
}

void Stage::tap(int x, int y) {
    touch(x, y, PointType::Down);
    release(x, y);
}

void Stage::pressKey(int code) {
    ddKeySlot& slot = player()->keyDownTable.front();
    slot.code = code;
    slot.pressCount = 1;
    player_->keyCode = static_cast<int16_t>(code);
    frame();
    slot.code = 0;
    slot.pressCount = 0;
    slot.delivered = false;
}

bool Stage::writePng(const std::string& path) const { return ::writePng(image(), path); }
