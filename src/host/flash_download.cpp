#include "host/flash_download.h"

#include <algorithm>
#include <utility>

#include "action/classes/movie_clip_class.h"
#include "action/script_turn.h"
#include "foundation/draw_thread.h"
#include "foundation/limits.h"
#include "player/clip_loader.h"

namespace {

enum MessageId : uint32_t { kFinished = 1, kFailed = 2 };

struct PacketMsgData final : MessageData {
    PacketMsgData(const char* url, int code) : url(url ? url : ""), code(code) {}

    std::string url;
    int code;
};

}  // namespace

CFlashDownload::CFlashDownload() { gLoadQueues.downloads = this; }

CFlashDownload::~CFlashDownload() {
    CJavaDownload::GetInstance()->Forget(this);
    if (gLoadQueues.downloads == this) gLoadQueues.downloads = nullptr;
    CancelDownload();
}

CLoadMovieInfo CFlashDownload::GetLoadInfo(LoadRequestPtr request) {
    CLoadMovieInfo entry(std::move(request));
    entry.downloadUrl = entry.request->downloadUrl.value_or(entry.request->url);
    return entry;
}

CFlashDownload::Match CFlashDownload::Find(const _ddLoadMCInfo* request) const {
    Match match = Match::None;
    for (const CLoadMovieInfo& entry : inFlight_) {
        if (entry.request->url != request->url) continue;
        if (entry.isFor(request->target.get()) && entry.request->targetName == request->targetName) {
            return Match::Duplicate;
        }
        match = Match::SameFile;
    }
    return match;
}

CFlashDownload::Match CFlashDownload::Download(LoadRequestPtr request) {
    const Match match = Find(request.get());
    if (match == Match::Duplicate || inFlight_.size() + held_.size() >= limits::kWaitingLoads) return match;
    CLoadMovieInfo entry = GetLoadInfo(std::move(request));
    entry.markTarget(true);
    if (paused_) {
        held_.push_front(std::move(entry));
    } else if (match == Match::SameFile) {
        // It waits for the download that is running, whichever address it would have asked for itself.
        const auto sameFile = [&entry](const CLoadMovieInfo& other) {
            return other.request->url == entry.request->url;
        };
        entry.downloadUrl = std::ranges::find_if(inFlight_, sameFile)->downloadUrl;
        inFlight_.push_back(std::move(entry));
    } else {
        SendRequest(std::move(entry));
    }
    return match;
}

void CFlashDownload::SendRequest(CLoadMovieInfo entry) {
    // The host may do anything before it returns, so the entry is listed first and nothing of it is lent.
    const std::string url = entry.downloadUrl;
    const std::string localPath = entry.request->localPath;
    inFlight_.push_back(std::move(entry));
    const int result = CJavaDownload::GetInstance()->Download(url.c_str(), localPath.c_str(), this);
    if (result != 0) DoClientError(result, url);
}

void CFlashDownload::Continue() {
    paused_ = false;
    for (CLoadMovieInfo& entry : std::exchange(held_, {})) Download(std::move(entry.request));
}

void CFlashDownload::CancelDownload() {
    for (const CLoadMovieInfo& entry : inFlight_)
        CJavaDownload::GetInstance()->Cancel(entry.request->localPath.c_str());
    inFlight_.clear();
}

void CFlashDownload::CancelDownload(_ddActionMovieClip* clip) {
    if (!clip) return;
    clip->pendingLoad = false;
    for (auto* list : {&inFlight_, &held_})
        list->remove_if([clip](const CLoadMovieInfo& entry) { return entry.isFor(clip); });
}

void CFlashDownload::ClientFinish(const char* url) {
    postToDrawThread(this, kFinished, std::make_unique<PacketMsgData>(url, 0));
}

void CFlashDownload::ClientError(int code, const char* url) {
    postToDrawThread(this, kFailed, std::make_unique<PacketMsgData>(url, code));
}

void CFlashDownload::OnMessage(Message* message) {
    const auto& report = static_cast<const PacketMsgData&>(*message->data);
    if (message->id == kFinished) DoClientFinish(report.url);
    if (message->id == kFailed) DoClientError(report.code, report.url);
}

void CFlashDownload::DoClientFinish(const std::string& url) {
    // A load runs scripts and calls the host, so the list is searched anew after each, if it is still there.
    const ScriptTurn turn;
    for (const Weak<CFlashDownload> alive = this; alive;) {
        const auto entry = std::ranges::find(inFlight_, url, &CLoadMovieInfo::downloadUrl);
        if (entry == inFlight_.end()) return;
        entry->markTarget(false);
        const LoadRequestPtr request = std::move(entry->request);
        inFlight_.erase(entry);
        ddPlayer_loadMovie(request.get(), false);
    }
}

void CFlashDownload::DoClientError(int, const std::string& url) {
    const auto failed = [&url](const CLoadMovieInfo& entry) { return entry.downloadUrl == url; };
    for (const CLoadMovieInfo& entry : inFlight_) {
        if (failed(entry)) entry.markTarget(false);
    }
    inFlight_.remove_if(failed);
}
