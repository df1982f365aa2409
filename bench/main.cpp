// Runs the benchmarks and prints each figure beside its target. A miss is reported and is no failure; a benchmark that
// could not measure is. Google Benchmark's options apply: --benchmark_filter=frame, --benchmark_out=all.json.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>

namespace {

// `benchmark` and `counter` must match the names that the benchmark registers and sets. `most` is
// inclusive, so a target of 0 is met by exactly 0. `decimals` applies to the measured figure
// alone.
struct Target {
    std::string_view benchmark;
    const char* counter;
    const char* work;
    double most;
    int decimals;
};

// The rows are printed in this order, whatever order the benchmarks ran in. A text that begins
// with two spaces continues the row above it.
constexpr Target kTargets[] = {
    {"frame/fills", "of_cairo", "200 moving blobs, fills: share of Cairo's time", 0.45, 2},
    {"frame/fills", "sprite_percent", "  one sprite moving over them: % of that frame", 5, 1},
    {"frame/fills", "rest_percent", "  at rest: % of that frame", 2, 2},
    {"frame/fills", "buttons_percent", "  1,000 buttons whose hit frames hold clips, at rest: %", 8, 2},
    {"frame/outlines", "of_cairo", "200 moving blobs, outlines: share of Cairo's time", 0.45, 2},
    {"frame/outlines", "sprite_percent", "  one sprite moving over them: % of that frame", 5, 1},
    {"frame/outlines", "rest_percent", "  at rest: % of that frame", 2, 2},
    {"frame/outlines", "buttons_percent", "  1,000 buttons whose hit frames hold clips, at rest: %", 8, 2},
    {"rest", "pixels", "100 frames at rest: pixels drawn", 0, 0},
    {"rest", "drawNow", "  calls of drawNow", 0, 0},
    {"rest", "allocations", "  allocations", 0, 0},
    {"wakeUps/paused", "halted", "Paused: thread wake-ups in 3 s", 0, 0},
    {"wakeUps/stopped", "halted", "Stopped: thread wake-ups in 3 s", 0, 0},
    {"loop/variables", "instructions", "s = (s + i * 3) % 1000, variables: instructions a turn", 1500, 0},
    {"loop/registers", "instructions", "s = (s + i * 3) % 1000, registers: instructions a turn", 550, 0},
    {"loop/members", "instructions", "o.x = o.x + o.y: instructions a turn", 1800, 0},
    {"loop/calls", "instructions", "s = g(s): instructions a turn", 2400, 0},
    {"reading/shapes", "times", "Reading 10 x the shapes: x the time", 12, 1},
    {"reading/scripts", "times", "Reading 10 x the frame scripts: x the time", 12, 1},
    {"reading/frames", "times", "Reading 10 x the frames of ten moves: x the time", 12, 1},
    {"reading/depths", "times", "Reading 10 x the depths, descending: x the time", 12, 1},
    {"stepping/timelines", "times", "Stepping 10 x the clips: x the time", 12, 1},
    {"stepping/scripts", "times", "Stepping 10 x the clips, each with a script: x the time", 12, 1},
    {"hitTests", "times", "One clip moved 300 x among 2,000, hit tests: x the frame", 2, 2},
    {"petHeap", "MiB", "The sample pet: peak MiB of heap besides its image", 8, 2},
};

// Prints the library's usual lines as the results arrive and keeps the runs, because the table can
// be written only once all of them are in.
class TargetReporter final : public benchmark::ConsoleReporter {
public:
    // Without options the console output has neither colours nor the library's tabular counters.
    TargetReporter() : ConsoleReporter(OO_None) {}

    bool failed() const { return failed_; }

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Counts an error in any benchmark, also in one that has no row in the table.
            failed_ |= run.error_occurred;
            // Aggregates such as the mean of several repetitions are left out; with repetitions, a
            // target gets one row for each.
            if (run.run_type == Run::RT_Iteration) runs_.push_back(run);
        }
    }

    void Finalize() override {
        std::printf("\n%-58s %9s %9s\n", "Work", "Measured", "At most");
        for (const Target& target : kTargets) {
            for (const Run& run : runs_) {
                // The function name leaves out suffixes such as the iteration count, which the
                // full name carries. A benchmark that the filter excluded has no run, and so no
                // row.
                if (run.run_name.function_name == target.benchmark) printRow(target, run);
            }
        }
    }

private:
    static void printRow(const Target& target, const Run& run) {
        // A run that stopped early may not have set its counter, so this has to return before the
        // lookup below.
        if (run.error_occurred) {
            std::printf("%-58s %9s %9g  %s\n", target.work, "-", target.most, run.error_message.c_str());
            return;
        }
        // Throws when the counter is absent: a benchmark that succeeds must have set every counter
        // that the table asks of it.
        const double measured = run.counters.at(target.counter);
        // The verdict uses the unrounded figure. 0.454 against a target of 0.45 is printed as 0.45
        // and is still a miss.
        std::printf("%-58s %9.*f %9g  %s\n", target.work, target.decimals, measured, target.most,
                    measured <= target.most ? "met" : "MISSED");
    }

    std::vector<Run> runs_;
    bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize() has taken out the options that it knows, so whatever is left is a mistake.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // 1 means that some benchmark reported an error, and 2, above, an unknown option. Missed
    // targets leave it at 0.
    return reporter.failed() ? 1 : 0;
}
