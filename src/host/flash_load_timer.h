// Runs delayed loads on the draw thread, one after another: each waits its own delay after the one before it has run.
#pragma once

#include <list>

#include "foundation/timer.h"
#include "host/load_movie_info.h"

class CFlashLoadTimer final : public CTimer, private MLoadQueue {
public:
    CFlashLoadTimer();
    ~CFlashLoadTimer() override;

    /// Null is ignored, and so is a request beyond the ceiling for waiting loads.
    void LoadAfter(LoadRequestPtr request);

    /// Starts the first request's delay afresh.
    void Start();
    void Stop() { Cancel(); }
    /// Requests that come during a pause go ahead of the others.
    void Pause();
    void Continue();

    void CancelLoad();
    void CancelLoad(_ddActionMovieClip* clip);

private:
    static CLoadMovieInfo GetLoadInfo(LoadRequestPtr request) { return CLoadMovieInfo(std::move(request)); }

    void DoCancel() override {}
    void RunL() override;

    void Enqueue(LoadRequestPtr request) override { LoadAfter(std::move(request)); }
    void CancelFor(_ddActionMovieClip* target) override { CancelLoad(target); }
    void CancelAll() override { CancelLoad(); }

    std::list<CLoadMovieInfo> queue_;
    bool paused_ = false;
};
