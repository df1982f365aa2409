// The built-in classes, a player without a movie and a plain object as the scope: all that data classes need to run.
// Every test ends by checking that no object outlives the engine.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "action/classes/array_class.h"
#include "action/classes/builtins.h"
#include "action/classes/string_class.h"
#include "action/context.h"
#include "action/interpreter/interpreter.h"
#include "action/script_heap.h"
#include "player/player.h"
#include "support/action_builder.h"

class ObjectModelFixture : public testing::Test {
protected:
    struct Case {
        script::Expr expression;
        std::string expected;
    };

    ObjectModelFixture() {
        player->globalObject = buildGlobalObject();
        scope = dd_newActionObject();
    }

    ~ObjectModelFixture() override {
        scope = nullptr;
        player.reset();
        destroyBuiltins();
        EXPECT_EQ(liveObjectCount(), 0u);
    }

    /// What the script returns. Nothing else may be left on its stack.
    _ddActionValue run(const ActionBuilder& actions) {
        _ddActionContext context(&*player, scope.get());
        ddActionContext_setAction(&context, actions.block());
        _ddActionContext* current = &context;
        _ddActionValue result = ddActionContext_execute(&*player, &current);
        EXPECT_TRUE(context.stack.values.empty() || ScriptTurn::exhausted());
        return result;
    }

    /// Whether the work of the actions uses up what is left of a turn, with too few records to do so by themselves.
    bool usesUpTheTurn(const ActionBuilder& actions, int stepsLeft = 300'000) {
        const ScriptTurn turn;
        ScriptTurn::charge(limits::kStepsPerTurn - stepsLeft);
        return run({actions, script::ret("went on")}).isNull() && ScriptTurn::exhausted();
    }

    /// A value with its type showing: 1, 1d, 1L, 'a', String('a'), [1, null].
    static std::string show(const _ddActionValue& value) {
        if (const auto* array = instanceOf<ddActionArray>(value)) {
            std::string list;
            for (const _ddActionValue& element : array->elements) list += (list.empty() ? "" : ", ") + show(element);
            return '[' + list + ']';
        }
        if (value.tag() == ValueTag::Long) return std::to_string(value.asLong()) + 'L';
        const std::string text(ddActionValue_getStringValue_release(nullptr, value).view());
        if (instanceOf<ddActionString>(value)) return "String('" + text + "')";
        return value.isString() ? "'" + text + "'" : value.isDouble() ? text + 'd' : text;
    }

    std::string eval(const script::Expr& expression) { return show(run(script::ret(expression))); }

    /// In order, so a case may show what the one before it did.
    void expectAll(const std::vector<Case>& cases) {
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(eval(cases[i].expression), cases[i].expected) << "case " << i;
    }

    std::optional<_ddPlayer> player{std::in_place};
    Ref<_ddActionObject> scope;
};
