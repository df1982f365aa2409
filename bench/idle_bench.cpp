// What the library costs by merely being there, on its own threads and in real time: memory, work at rest, wake-ups.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "bitmap_host.h"
#include "blob_scene.h"
#include "heap_watch.h"
#include "support/scratch_folder.h"
#include "support/speaker.h"

using namespace std::chrono_literals;

namespace {

constexpr int kPetWidth = 360;
constexpr int kPetHeight = 380;
constexpr auto kStarted = HostedEngine::DrawThread::kStarted;

/// The sample pet, with its sound on.
class PlayingPet : public BitmapHost {
public:
    PlayingPet() : BitmapHost(kPetWidth, kPetHeight, kStarted), speaker_(host) {
        call("setEnableAudio", true);
        show(fileBytes(QUILLBY_PET));
    }

    /// Waits for the end of the next chirp. False when there was none.
    bool awaitChirp() { return !speaker_.awaitEnd(++chirps_).left.empty(); }
    void tickle() { tap(kPetWidth / 2.0F, kPetHeight * 0.7F); }

private:
    Speaker speaker_;
    int chirps_ = 0;
};

/// From before the library is loaded, and with what the fake host holds. It is the only benchmark that draws text, so
/// the fonts are loaded here too.
void petHeap(benchmark::State& state) {
    constexpr int kLines = 4;
    constexpr int kFramesALine = 24;
    for (auto _ : state) {
        const HeapWatch heap;
        PlayingPet pet;
        for (int line = 0; line <= kLines; ++line) {
            if (line > 0) pet.tickle();
            if (!pet.awaitChirp() || !pet.awaitFrames(kFramesALine)) return state.SkipWithError("the pet did not play");
        }
        state.counters["MiB"] = (heap.peakBytes() - kPetWidth * kPetHeight * 4) / 0x1p20;
    }
}

void rest(benchmark::State& state) {
    constexpr int kFrames = 100;
    constexpr SkColor kMark = 0xFF123456;
    BitmapHost engine(BlobScene::kWidth, BlobScene::kHeight, kStarted);
    engine.show(BlobScene(BlobScene::Style::kOutlines).atRest());
    if (!engine.host.waitFor("drawNow") || !engine.awaitFrames(3)) return state.SkipWithError("nothing was drawn");

    for (auto _ : state) {
        engine.bitmap.eraseColor(kMark);
        const uint32_t mark = *engine.bitmap.row<uint32_t>(0);
        engine.host.clearCalls();
        const HeapWatch heap;
        if (!engine.awaitFrames(kFrames)) return state.SkipWithError("the frames stopped");
        state.counters["allocations"] = heap.allocationsElsewhere();
        state.counters["drawNow"] = engine.host.callCount("drawNow");
        for (int y = 0; y < BlobScene::kHeight; ++y) {
            const uint32_t* row = engine.bitmap.row<uint32_t>(y);
            state.counters["pixels"] += BlobScene::kWidth - std::count(row, row + BlobScene::kWidth, mark);
        }
    }
}

/// How often each of the other threads has been given a processor.
std::map<int, int64_t> timesScheduled() {
    std::map<int, int64_t> times;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        const int id = std::stoi(task.path().filename());
        std::ifstream status(task.path() / "status");
        for (std::string word; id != gettid() && status >> word;) {
            if (word.ends_with("ctxt_switches:") && status >> word) times[id] += std::stoll(word);
        }
    }
    return times;
}

int64_t wakeUpsWithin(std::chrono::milliseconds time) {
    std::map<int, int64_t> before = timesScheduled();
    std::this_thread::sleep_for(time);
    int64_t wakeUps = 0;
    for (const auto& [id, times] : timesScheduled()) wakeUps += times - before[id];
    return wakeUps;
}

void wakeUps(benchmark::State& state, void (*halt)(HostedEngine&)) {
    for (auto _ : state) {
        PlayingPet pet;
        if (!pet.awaitChirp()) return state.SkipWithError("the pet did not play");
        state.counters["playing"] = wakeUpsWithin(500ms);
        if (state.counters["playing"] == 0) return state.SkipWithError("this system does not count wake-ups");
        halt(pet);
        // The threads finish what they were at.
        std::this_thread::sleep_for(500ms);
        state.counters["halted"] = wakeUpsWithin(3s);
    }
}

BENCHMARK(petHeap)->Iterations(1);
BENCHMARK(rest)->Iterations(1);
BENCHMARK_CAPTURE(wakeUps, paused, [](HostedEngine& engine) { engine.call("doPause", 0); })->Iterations(1);
BENCHMARK_CAPTURE(wakeUps, stopped, [](HostedEngine& engine) { engine.call("doStop"); })->Iterations(1);

}  // namespace
