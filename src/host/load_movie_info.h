// A load request while it waits for its time or for its file.
#pragma once

#include <string>

#include "player/load_request.h"

struct CLoadMovieInfo {
    explicit CLoadMovieInfo(LoadRequestPtr waiting) : request(std::move(waiting)) {}

    bool isFor(const _ddActionMovieClip* target) const { return request->target == target; }

    /// Tells the target, if it is still there, whether a load into it is waiting.
    void markTarget(bool pending) const;

    LoadRequestPtr request;
    /// What a download waits for.
    std::string downloadUrl;
};
