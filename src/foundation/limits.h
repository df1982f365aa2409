// The ceilings on what downloaded content may ask for. Real content stays far below them. At a ceiling the operation
// fails the way it fails for other bad input, and the engine goes on. All of them together fit a 1 MiB thread stack.
#pragma once

#include <cstddef>

namespace limits {

inline constexpr size_t kMiB = size_t{1} << 20;

/// The body of one movie, once inflated.
inline constexpr size_t kMovieBytes = 128 * kMiB;
/// The pixels of one image.
inline constexpr size_t kImageBytes = 128 * kMiB;
/// All that the tags of one movie make, apart from timeline items: images, outlines, scripts, frames.
inline constexpr size_t kDefinitionBytes = 256 * kMiB;

/// Timeline items of one movie, over all frames of all its sprites and buttons.
inline constexpr int kTimelineItems = 2'000'000;
/// Drawables alive in one player.
inline constexpr int kLiveDrawables = 100'000;
/// Drawables visited in drawing one frame, a mask once for every clip that it masks.
inline constexpr int kDrawsPerFrame = 4 * kLiveDrawables;
/// Glyphs of all placed static texts and text fields together.
inline constexpr size_t kLiveGlyphs = 250'000;
/// Moves, edges and styles that scripts have drawn into one clip since it was last cleared.
inline constexpr size_t kDrawingRecords = 250'000;

/// Depth of the display tree, of XML, of nested function definitions and of a prototype chain.
inline constexpr int kTreeDepth = 256;
/// Depth of native code re-entering scripts or walking nested values.
inline constexpr int kNativeDepth = 64;

inline constexpr int kArrayElements = 4'194'304;
inline constexpr size_t kStringBytes = 16 * kMiB;

/// Interpreter steps of one run.
inline constexpr int kStepsPerRun = 200'000;
/// Interpreter steps over all runs of one message on the draw thread. Code instrumented for fuzzing takes some thirty
/// times as long a step, so there a turn has a tenth of them, and one that is used up still ends within seconds.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
inline constexpr int kStepsPerTurn = 1'000'000;
#else
inline constexpr int kStepsPerTurn = 10'000'000;
#endif
/// Bytes that can be copied, compared or scanned for the price of one step, so that a turn spent on bytes lasts no
/// longer than one spent on steps. Measured in the release build (`./quillby bench --benchmark_filter=price`): a step
/// of a loop that calls a script function takes 10.9 ns (of a loop over variables 5.8 ns, over registers 2.9 ns), and
/// a byte that a text copies as it grows by appends 0.17 ns. That is 64 bytes a step, and a turn spent on such bytes
/// takes 10,000,000 x 64 x 0.17 ns = 110 ms, as long as one spent on calls.
inline constexpr size_t kBytesPerStep = 64;
/// Actions queued in one message on the draw thread.
inline constexpr int kQueuedActionsPerTurn = 100'000;

/// Asynchronous tasks alive at once; each has a thread.
inline constexpr int kLiveTasks = 1000;
/// Loads into clips that wait for their time, and those that wait for a download.
inline constexpr size_t kWaitingLoads = 1000;
/// Downloads that scripts have running; and uploads, and downloads that have ended, whose callbacks stay registered.
inline constexpr size_t kTransfers = 1000;
/// Running downloads that stay known when the movies that started them are gone.
inline constexpr size_t kInheritedDownloads = 16;
/// The path that a script downloads to.
inline constexpr size_t kPathBytes = 4096;
/// Interval timers of one player.
inline constexpr size_t kIntervalTimers = 10'000;

/// Event sounds, and streams, in one player's mixer. They pile up while the host has audio switched off.
inline constexpr size_t kPlayingSounds = 32;
/// The files that all Sound objects have loaded.
inline constexpr size_t kLoadedSoundBytes = 64 * kMiB;

/// Touch points, and gestures, that wait for a frame. They pile up while a movie is paused. Also sensor
/// samples, and progress reports, that wait for the draw thread.
inline constexpr size_t kQueuedInputs = 1024;

}  // namespace limits
