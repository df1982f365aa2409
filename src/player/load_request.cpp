/*
 * Creates, copies and destroys load requests, and withdraws the ones that wait in the global
 * queues, for one target or for all.
 */
#include "player/load_request.h"

#include "action/classes/movie_clip_class.h"
#include "foundation/task.h"
#include "player/player.h"

void ddActionMovieClip_destroyLoadMCInfo(_ddLoadMCInfo* request) { delete request; }

LoadRequestPtr ddActionMovieClip_newLoadMCInfo(_ddPlayer* player, _ddActionMovieClip* target, std::string_view url,
                                               std::string_view targetName, std::optional<std::string> downloadUrl) {
    LoadRequestPtr request(new _ddLoadMCInfo);
    request->player = player;
    request->target = target;
    request->url = url;
    request->targetName = targetName;
    request->downloadUrl = std::move(downloadUrl);
    return request;
}

LoadRequestPtr ddActionMovieClip_newLoadMCInfo_copy(const _ddLoadMCInfo* request) {
    // The copy takes over every field, including the delay, the local path and the async flag,
    // which the function above leaves at their defaults.
    return LoadRequestPtr(new _ddLoadMCInfo(*request));
}

void cancelLoadsInto(_ddActionMovieClip* target) {
    // The task is cancelled whatever `pendingLoad` says; that only decides whether the queues are
    // searched.
    if (target->loadTask) target->loadTask->Cancel();
    if (!target->pendingLoad) return;
    for (MLoadQueue* queue : {gLoadQueues.delayed, gLoadQueues.downloads}) {
        if (queue) queue->CancelFor(target);
    }
}

void cancelWaitingLoads() {
    for (MLoadQueue* queue : {gLoadQueues.delayed, gLoadQueues.downloads}) {
        if (queue) queue->CancelAll();
    }
}
