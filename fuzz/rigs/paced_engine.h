// The whole library with the calling thread for its draw thread, on a clock that skips the waits between frames. So a
// movie plays as fast as it can, and the same way each time unless it starts tasks or sounds.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "support/hosted_engine.h"
#include "support/scratch_folder.h"
#include "targets/targets.h"

/// Plays the movie in a new engine while the host does all that a host does: touches, keys, gestures, reports, a pause,
/// a new size. Then stops it, and ends the process unless that engine goes on to show another movie.
void playAndRecover(Input movie);

class PacedEngine {
public:
    /// What a frame handles, unless it is told otherwise.
    static constexpr int kMessagesPerFrame = 24;

    /// The files of sideFiles() are with the host, and in the current folder, which is a new one for this engine's
    /// life.
    PacedEngine();
    ~PacedEngine();

    /// False when the movie does not load.
    bool play(Input movie);
    /// Lets the time of so many frames pass, and handles what falls due, up to so many messages a frame.
    void pass(int frames = 1, int messages = kMessagesPerFrame);
    /// Has every download and upload that was asked for since the last time make progress, and end.
    void endTransfers(bool success);

    HostedEngine& hosted() { return hosted_; }

private:
    void equipHost();
    bool handleMessage();

    std::filesystem::path outerFolder_ = std::filesystem::current_path();
    ScratchFolder folder_;
    HostedEngine hosted_{HostedEngine::DrawThread::kNotYet};
    /// The arguments of the host's calls, under the engine lock.
    std::vector<std::vector<JavaValue>> downloads_;
    std::vector<std::vector<JavaValue>> uploads_;
    std::clock_t started_ = std::clock();
};
