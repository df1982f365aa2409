// Runs scripts on the root clip of a stage, and answers their results as texts that show the type.
#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "action/context.h"
#include "action/interpreter/interpreter.h"
#include "support/stage.h"

class ScriptFixture : public testing::Test {
protected:
    /// In a new player, up to its first frame. The global object stays.
    void load(const MovieBuilder& movie) {
        stage_ = std::make_unique<Stage>(movie);
        step();
    }
    void step() { stage_->step(); }

    _ddPlayer* player() const { return stage_->player(); }
    _ddActionObject* root() const { return stage_->rootObject(); }
    const Stage::Traces& traces() const { return stage_->traces(); }
    Stage::Traces takeTraces() { return stage_->takeTraces(); }

    /// The result of the run, and a note when it has left anything under that on the stack.
    std::string run(const ActionPtr& block) {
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
    std::unique_ptr<Stage> stage_ = std::make_unique<Stage>();
};
