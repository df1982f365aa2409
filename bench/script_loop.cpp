// Runs one script loop for callgrind to count, and fails when its result is wrong:
//
//     valgrind --tool=callgrind --instr-atstart=no script_loop variables|registers|members|calls TURNS
#include <valgrind/callgrind.h>

#include <cstdio>
#include <map>
#include <stdexcept>

#include "support/stage.h"

using namespace script;

namespace {

struct Loop {
    ActionBuilder script;
    int result;
};

// Pairs each script with the result it must return after that many turns, worked out here in C++
// so that main can check the engine against it.
std::map<std::string, Loop> loopsOf(int turns) {
    int sum = 0;
    // The same sum that the first two scripts take: 3 turns give 0, 3, 9.
    for (int i = 0; i < turns; ++i) sum = (sum + i * 3) % 1000;

    const Expr s = var("s"), o = var("o");
    // The loop leaves i equal to turns, and the script adds it to s: 3 turns return 9 + 3 = 12.
    const ActionBuilder variables = {set("s", 0), forLoop("i", 0, turns, {set("s", (s + var("i") * 3) % 1000)}),
                                     ret(s + var("i"))};
    // Register 1 does the work of s and register 2 that of i, so the result must match the one
    // above.
    const ActionBuilder inRegisters = {
        setReg(1, 0),
        setReg(2, 0),
        loop(reg(2) < turns, {setReg(1, (reg(1) + reg(2) * 3) % 1000), setReg(2, apply(Opcode::Increment, {reg(2)}))}),
        ret(reg(1) + reg(2)),
    };
    // y stays 1, so x ends as the number of turns.
    const ActionBuilder members = {
        set("o", object({{"x", 0}, {"y", 1}})),
        forLoop("i", 0, turns, {o.set("x", o["x"] + o["y"])}),
        ret(o["x"]),
    };
    const ActionBuilder calls = {
        set("s", 0),
        define("g", {"a"}, ret(var("a") + 1)),
        forLoop("i", 0, turns, {set("s", call("g", {s}))}),
        ret(s),
    };
    return {
        {"variables", {variables, sum + turns}},
        {"registers", {{define2("f", {}, inRegisters), ret(call("f"))}, sum + turns}},
        {"members", {members, turns}},
        {"calls", {calls, turns}},
    };
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 3) throw std::runtime_error("usage: script_loop variables|registers|members|calls TURNS");
    // An unknown name makes at() throw, which ends in status 1.
    const Loop loop = loopsOf(std::stoi(argv[2])).at(argv[1]);
    // The block and the stage are made before counting starts, so neither adds to the count.
    const ActionPtr block = loop.script.block();
    Stage stage;
    CALLGRIND_START_INSTRUMENTATION;
    const _ddActionValue result = stage.run(block);
    CALLGRIND_STOP_INSTRUMENTATION;
    if (ddActionValue_getDoubleValue(result) != loop.result) throw std::runtime_error("the loop's result is wrong");
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "script_loop: %s\n", error.what());
    return 1;
}
