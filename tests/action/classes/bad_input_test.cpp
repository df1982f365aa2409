#include <gtest/gtest.h>

#include <filesystem>

#include "action/classes/array_class.h"
#include "action/context.h"
#include "action/function.h"
#include "action/script_heap.h"
#include "support/fake_host.h"
#include "support/scratch_folder.h"
#include "support/stage.h"

using namespace script;

namespace {

/// "saveBitmap" takes any of the values for a path.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& path) { std::filesystem::current_path(path); }
    ~WorkingFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_ = std::filesystem::current_path();
};

// The natives are called directly: ddActionFunction_call would even out a stack that one of them left unbalanced.
TEST(EveryNative, TakesItsDeclaredArgumentsWhateverTheyAndThisAre) {
    const FakeHost host;
    const ScratchFolder folder;
    const WorkingFolder working(folder.root());
    Stage stage;
    const Exprs expressions = {
        null(),
        undefined(),
        -1,
        INT32_MAX,
        2.5,
        true,
        "",
        "a/b",
        object(),
        function({}, {}),
        array({1, "b"}),
        var("Array")["prototype"],
        construct("String", {"abc"}),
        construct("Date"),
        construct("File"),
        construct("XML", {"<a><b/></a>"}),
        construct("XML").call("createElement", {"e"}),
        var("Key"),
        construct("Color", {var("_root")}),
        var("_root"),
    };
    std::vector<_ddActionValue> values;
    for (const Expr& expression : expressions) values.push_back(stage.evaluate(expression));

    int natives = 0;
    size_t next = 0;
    for (const Ref<_ddActionObject>& object : ScriptHeap::all()) {
        const auto* function = instanceOf<_ddActionFunction>(object.get());
        // "asyTask" would start threads that wait for the lock which the stage holds.
        if (!function || !function->nativeEntry || function->nativeEntry == ddAction_asyTask) continue;
        ++natives;
        for (const _ddActionValue& self : values) {
            for (int argc = 0; argc <= 7; ++argc) {
                const BusyScope busy(stage.player());
                _ddActionContext context(stage.player(), stage.rootObject());
                ddActionContext_pushValue(&context, ddTrueValue);
                const int taken = function->declaredCount == kAnyArgumentCount ? argc : function->declaredCount;
                for (int i = taken - 1; i >= 0; --i) {
                    next = next * 31 % 65'537 + 1;
                    ddActionContext_pushValue(&context, i < argc ? values[next % values.size()] : ddUndefValue);
                }
                function->nativeEntry(heldObject(self), &context, argc);
                ASSERT_EQ(ddActionStack_count(&context.stack), 1)
                    << "native " << natives << ", " << argc << " arguments";
                // An array that has come to contain itself would use up a whole turn each time that it is printed.
                if (auto* list = instanceOf<ddActionArray>(self)) list->elements = {ddTrueValue, ddNullValue};
                stage.player()->requests.clear({PlayerRequest::Close, PlayerRequest::Reload});
            }
        }
    }
    EXPECT_GT(natives, 150);
}

}  // namespace
