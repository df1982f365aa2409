// Carries load requests out: builds a definition from a movie, image or video file and puts it in place of the target's
// content. A load that fails leaves the target as it was.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "player/load_request.h"

class FileIO;
struct ddMovieClip;

/// What a load costs a turn when there is no clip to measure the work by. It may have inflated the largest movie.
inline constexpr size_t kStepsPerUnmeasuredLoad = 250'000;

enum class LoadResult {
    Done = 0,  ///< Or started.
    NoTarget = -1,
    NoName = -2,
    Absent = -3,
    Unreadable = -4,
};

/// The request stays the caller's; whatever outlives the call keeps a copy.
LoadResult ddPlayer_loadMovie(_ddLoadMCInfo* request, bool allowDownload);

/// The same with downloads allowed, at once or through the load timer.
void ddPlayer_loadMovieAfter(_ddLoadMCInfo* request, int32_t delay);

/// Null when the file gives no clip. It touches no player and may run on any thread.
std::shared_ptr<ddMovieClip> ddPlayer_loadFileAsClip(FileIO& file);

/// The host's root path followed by `relative`.
std::string ddPlayer_getWholePath(std::string_view relative);
