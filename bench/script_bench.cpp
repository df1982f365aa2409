// The machine instructions of one turn of a script's loop, its counter included, as callgrind counts them.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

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

BENCHMARK_CAPTURE(loop, variables, "variables")->Iterations(1);
BENCHMARK_CAPTURE(loop, registers, "registers")->Iterations(1);
BENCHMARK_CAPTURE(loop, members, "members")->Iterations(1);
BENCHMARK_CAPTURE(loop, calls, "calls")->Iterations(1);

}  // namespace
