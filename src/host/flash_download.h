// Has the host download the files that load requests miss, and runs the requests when the files have come. The host
// reports on its own threads, from where only a message is posted; the lists belong to the engine lock.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "foundation/PetThread/message.h"
#include "foundation/java_download.h"
#include "host/load_movie_info.h"

class CFlashDownload final : public MHTTPClientObserver, public MessageHandler, public WeakTarget, private MLoadQueue {
public:
    /// How a request stands to those in flight.
    enum class Match { None = 0, SameFile = 1, Duplicate = 2 };

    static std::unique_ptr<CFlashDownload> NewL() { return std::make_unique<CFlashDownload>(); }
    CFlashDownload();
    ~CFlashDownload() override;

    /// A duplicate is ignored, and so is a request beyond the ceiling for waiting loads.
    Match Download(LoadRequestPtr request);
    Match Find(const _ddLoadMCInfo* request) const;

    /// During a pause requests are held, and the host is not asked.
    void Pause() { paused_ = true; }
    void Continue();

    void CancelDownload();
    void CancelDownload(_ddActionMovieClip* clip);

    void ClientFinish(const char* url) override;
    void ClientError(int code, const char* url) override;
    void ClientFinish() override {}
    void ClientError(int) override {}
    void ClientHeaderReceived(const THTTPRespHdr&) override {}
    void ClientBodyReceived(const char*, int) override {}

private:
    static CLoadMovieInfo GetLoadInfo(LoadRequestPtr request);
    void SendRequest(CLoadMovieInfo entry);

    void OnMessage(Message* message) override;
    void DoClientFinish(const std::string& url);
    void DoClientError(int code, const std::string& url);

    void Enqueue(LoadRequestPtr request) override { Download(std::move(request)); }
    void CancelFor(_ddActionMovieClip* target) override { CancelDownload(target); }
    void CancelAll() override { CancelDownload(); }

    std::list<CLoadMovieInfo> inFlight_;
    std::list<CLoadMovieInfo> held_;
    bool paused_ = false;
};
