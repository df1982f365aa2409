// The machine instructions of one turn of a script's loop, its counter included, as callgrind counts them; and the
// time of an interpreter step and of a copied byte, whose ratio prices bytes in a turn (limits::kBytesPerStep).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "action/classes/array_class.h"
#include "action/script_turn.h"
#include "support/scratch_folder.h"
#include "support/stage.h"
#include "timing.h"

namespace {

/// Few enough for the steps that one run of a script may take.
constexpr int kTurns = 5'000;

bool runToSuccess(std::vector<std::string> command) {
    std::vector<char*> arguments;
    for (std::string& word : command) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    return posix_spawn(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) == 0 &&
           waitpid(child, &status, 0) == child && status == 0;
}

/// 0 when the profile has no total.
double instructionsIn(const std::string& profilePath) {
    std::ifstream profile(profilePath);
    double total = 0;
    for (std::string word; profile >> word;) {
        if (word == "totals:") profile >> total;
    }
    return total;
}

void loop(benchmark::State& state, const char* name) {
    const ScratchFolder folder;
    const std::string profile = folder.path("profile");
    for (auto _ : state) {
        const bool ran =
            runToSuccess({QUILLBY_VALGRIND, "--quiet", "--tool=callgrind", "--instr-atstart=no",
                          "--callgrind-out-file=" + profile, QUILLBY_SCRIPT_LOOP, name, std::to_string(kTurns)});
        const double instructions = ran ? instructionsIn(profile) : 0;
        if (instructions == 0) return state.SkipWithError("callgrind counted nothing");
        state.counters["instructions"] = instructions / kTurns;
    }
}

/// The shortest time of a script, and the steps that its turn paid, bytes included.
struct Priced {
    double seconds = 0;
    int64_t steps = 0;
};

Priced timeOf(benchmark::State& state, const ActionBuilder& script) {
    const ActionPtr block = script.block();
    Stage stage;
    BestTimes best;
    Priced priced;
    for (auto _ : state) {
        const ScriptTurn turn;
        const int32_t before = ScriptTurn::budget().steps;
        best.time([&] { stage.run(block); });
        priced.steps = before - ScriptTurn::budget().steps;
    }
    priced.seconds = best.microseconds() * 1e-6;
    return priced;
}

/// Bytes as a text that grows by appends copies them: 2,000 appends of 100 bytes copy 200 MB in 20,000 steps. Each
/// new text is larger than any freed before, so it takes fresh memory, as it does in a movie. Another benchmark that
/// runs first in the process can leave memory behind that makes this one several times as fast.
void bytePrice(benchmark::State& state) {
    using namespace script;
    const int appends = 2'000;
    const size_t piece = 100;
    const Priced priced = timeOf(state, {set("s", ""), set("p", std::string(piece, 'x')),
                                         forLoop("i", 0, appends, {set("s", var("s") + var("p"))}), ret(var("i"))});
    const double copied = static_cast<double>(piece) * appends * (appends + 1) / 2;
    state.counters["ns_per_byte"] = priced.seconds * 1e9 / copied;
}

/// Steps of a frame script's loops, which charge next to no bytes. A loop over registers takes the cheapest steps.
void stepPrice(benchmark::State& state, const char* kind) {
    using namespace script;
    const int turns = 5'000;
    const Expr s = var("s"), o = var("o");
    const ActionBuilder inRegisters = {
        setReg(1, 0),
        setReg(2, 0),
        loop(reg(2) < turns, {setReg(1, (reg(1) + reg(2) * 3) % 1000), setReg(2, apply(Opcode::Increment, {reg(2)}))}),
        ret(reg(1)),
    };
    const std::map<std::string_view, ActionBuilder> loops = {
        {"variables", {set("s", 0), forLoop("i", 0, turns, {set("s", (s + var("i") * 3) % 1000)}), ret(s)}},
        {"registers", {define2("f", {}, inRegisters), ret(call("f"))}},
        {"members",
         {set("o", object({{"x", 0}, {"y", 1}})), forLoop("i", 0, turns, {o.set("x", o["x"] + o["y"])}), ret(o["x"])}},
        {"calls",
         {set("s", 0), define("g", {"a"}, ret(var("a") + 1)), forLoop("i", 0, turns, {set("s", call("g", {s}))}),
          ret(s)}},
    };
    const Priced priced = timeOf(state, loops.at(kind));
    state.counters["ns_per_step"] = priced.seconds * 1e9 / static_cast<double>(priced.steps);
}

/// A script that spends its whole turn on bytes: doubling, joining, splitting or sorting long texts without end.
void hostileTurn(benchmark::State& state, const char* kind) {
    using namespace script;
    const Expr s = var("s"), a = var("a");
    const std::map<std::string_view, ActionBuilder> scripts = {
        {"doubling", script::loop(lit(true), {set("t", s + s)})},
        {"joins", script::loop(lit(true), {set("t", a.call("join", {""}))})},
        {"splits", script::loop(lit(true), {set("t", s.call("split", {""}))})},
        {"sorts", script::loop(lit(true), {set("t", a.call("sort"))})},
    };
    const ActionPtr block = scripts.at(kind).block();
    Stage stage;
    ddActionObject_setProperty2(stage.rootObject(), "s", dd_newActionValue_string(std::string(8 * limits::kMiB, 'x')));
    const Ref<ddActionArray> texts = dd_newActionArray();
    for (int i = 0; i < 4096; ++i) {
        ddActionArray_append(texts.get(),
                             dd_newActionValue_string(std::to_string(i * 7919 % 4096) + std::string(4096, 'x')));
    }
    ddActionObject_setProperty2(stage.rootObject(), "a", dd_newActionValue_object(texts));
    BestTimes best;
    for (auto _ : state) {
        best.time([&] {
            const ScriptTurn turn;
            stage.run(block);
            if (!ScriptTurn::exhausted()) state.SkipWithError("the turn was not used up");
        });
    }
    state.counters["ms_per_turn"] = best.microseconds() / 1000;
}

BENCHMARK(bytePrice)->Name("price/bytes")->Iterations(20);
BENCHMARK_CAPTURE(stepPrice, variables, "variables")->Name("price/steps/variables")->Iterations(20);
BENCHMARK_CAPTURE(stepPrice, registers, "registers")->Name("price/steps/registers")->Iterations(20);
BENCHMARK_CAPTURE(stepPrice, members, "members")->Name("price/steps/members")->Iterations(20);
BENCHMARK_CAPTURE(stepPrice, calls, "calls")->Name("price/steps/calls")->Iterations(20);
BENCHMARK_CAPTURE(hostileTurn, doubling, "doubling")->Name("price/turn/doubling")->Iterations(5);
BENCHMARK_CAPTURE(hostileTurn, joins, "joins")->Name("price/turn/joins")->Iterations(5);
BENCHMARK_CAPTURE(hostileTurn, splits, "splits")->Name("price/turn/splits")->Iterations(5);
BENCHMARK_CAPTURE(hostileTurn, sorts, "sorts")->Name("price/turn/sorts")->Iterations(5);

BENCHMARK_CAPTURE(loop, variables, "variables")->Iterations(1);
BENCHMARK_CAPTURE(loop, registers, "registers")->Iterations(1);
BENCHMARK_CAPTURE(loop, members, "members")->Iterations(1);
BENCHMARK_CAPTURE(loop, calls, "calls")->Iterations(1);

}  // namespace
