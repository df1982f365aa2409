// A script's request to load a file into a clip, and where such a request waits. Requests point weakly at their player
// and their target, so one that outlives either simply loads nothing. All of this belongs to the engine lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/holders.h"
#include "foundation/weak.h"

struct _ddActionMovieClip;
struct _ddPlayer;

struct _ddLoadMCInfo {
    Weak<_ddPlayer> player;
    Weak<_ddActionMovieClip> target;
    std::string url;
    /// Where a download puts the file. Set when the file is looked for.
    std::string localPath;
    std::string targetName;
    /// Fetched in place of `url` when the file is absent.
    std::optional<std::string> downloadUrl;
    int32_t delay = 0;
    /// A file that is present is read and built by a task.
    bool async = false;
};

void ddActionMovieClip_destroyLoadMCInfo(_ddLoadMCInfo* request);
using LoadRequestPtr = Owned<_ddLoadMCInfo, ddActionMovieClip_destroyLoadMCInfo>;

LoadRequestPtr ddActionMovieClip_newLoadMCInfo(_ddPlayer* player, _ddActionMovieClip* target, std::string_view url,
                                               std::string_view targetName, std::optional<std::string> downloadUrl);
LoadRequestPtr ddActionMovieClip_newLoadMCInfo_copy(const _ddLoadMCInfo* request);

/// What the player needs of the engine's load timer and of its downloader.
class MLoadQueue {
public:
    /// Keeps the request until it can be carried out.
    virtual void Enqueue(LoadRequestPtr request) = 0;
    virtual void CancelFor(_ddActionMovieClip* target) = 0;
    virtual void CancelAll() = 0;

protected:
    ~MLoadQueue() = default;
};

/// Each names itself here for as long as it lives. Without it, a request that would wait there is dropped.
struct LoadQueues {
    MLoadQueue* delayed = nullptr;
    MLoadQueue* downloads = nullptr;
};
inline LoadQueues gLoadQueues;

/// Cancels the task that loads into the object and drops the requests that wait for it.
void cancelLoadsInto(_ddActionMovieClip* target);
void cancelWaitingLoads();
