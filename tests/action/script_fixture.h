// Runs scripts on the root clip of a real player, and answers their results as texts that show the type.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "action/classes/builtins.h"
#include "action/classes/movie_clip_class.h"
#include "action/context.h"
#include "action/interpreter/interpreter.h"
#include "foundation/draw_thread.h"
#include "player/player.h"
#include "support/action_builder.h"
#include "support/movie_builder.h"

class ScriptFixture : public testing::Test {
protected:
    ScriptFixture() {
        const CritScope lock(engineLock());
        buildGlobalObject();
        load(MovieBuilder());
    }
    ~ScriptFixture() override {
        const CritScope lock(engineLock());
        player_ = nullptr;
        destroyBuiltins();
    }

    /// In a new player, up to its first frame.
    void load(const MovieBuilder& movie) {
        const CritScope lock(engineLock());
        const auto bytes = movie.bytes();
        player_ = nullptr;
        player_ = dd_newPlayer_file_size2(bytes, 0, 0);
        ASSERT_EQ(ddPlayer_readMovie(player(), -1), 0);
        dd_setActionTraceFunction(
            player(),
            [](std::string_view text, void* to) { static_cast<std::vector<std::string>*>(to)->emplace_back(text); },
            &traces_);
        step();
    }
    void step() {
        ddPlayer_executeFrameActions(player());
        ddPlayer_step(player());
        ddPlayer_executeFrameActions(player());
    }

    _ddPlayer* player() const { return player_.get(); }
    _ddActionObject* root() const { return ddPlayer_getRootClip(player()); }
    const std::vector<std::string>& traces() const { return traces_; }
    std::vector<std::string> takeTraces() { return std::exchange(traces_, {}); }

    /// The result of the run, and a note when it has left anything under that on the stack.
    std::string run(const ActionPtr& block) {
        const CritScope lock(engineLock());
        _ddActionContext context(player(), root());
        ddActionContext_setAction(&context, block);
        _ddActionContext* current = &context;
        const std::string result = describe(ddActionContext_execute(player(), &current));
        EXPECT_EQ(current, &context);
        const int left = ddActionStack_count(&context.stack);
        return left == 0 ? result : result + ", above " + std::to_string(left) + " more";
    }
    std::string run(const ActionBuilder& actions) { return run(actions.block()); }
    std::string eval(const script::Expr& expression) { return run(expression.actions()); }

    /// 7 is an int, 7.0 a double and '7' a string.
    static std::string describe(const _ddActionValue& value) {
        if (heldObject(value)) return ddActionValue_getTypeName(value);
        const std::string text(ddActionValue_getStringValue(nullptr, value).view());
        if (value.isString()) return "'" + text + "'";
        const bool isWholeDouble = value.isDouble() && text.find_first_not_of("-0123456789") == std::string::npos;
        return isWholeDouble ? text + ".0" : text;
    }

private:
    PlayerPtr player_;
    std::vector<std::string> traces_;
};
