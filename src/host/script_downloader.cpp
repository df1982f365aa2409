#include "host/script_downloader.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "foundation/immortal.h"
#include "foundation/numeric.h"
#include "host/flash_engine.h"
#include "host/flash_tls_engine.h"
#include "host/tallied_data.h"

namespace {

constexpr uint32_t kReportMessage = 1;
constexpr std::string_view kDownloadIdStart = "downid_";

struct Report final : TalliedData<Report> {
    Report(std::string id, CallBackValues values) : id(std::move(id)), values(std::move(values)) {}

    std::string id;
    CallBackValues values;
};

std::unique_ptr<ASDownloader>& instanceSlot() {
    static Immortal<std::unique_ptr<ASDownloader>> sInstance;
    return *sInstance;
}

/// Also when its movie has been set aside since.
void forgetCallBack(std::string_view id) {
    CFlashEngine::GetInstance()->UnRegisterCallBackFunction(id);
    if (CCallBackManger* aside = FlashTlsEngine::PauseCbkManger()) aside->DelCallBackFunc(id);
}

}  // namespace

CActionObserver::CActionObserver(std::string localPath, int32_t expectedSize, int64_t idNumber)
    : downloader_(ASDownloader::GetInstance()),
      id_(std::string(kDownloadIdStart) + std::to_string(idNumber)),
      localPath_(std::move(localPath)),
      expectedSize_(expectedSize),
      player_(FlashTlsEngine::Player()) {}

CActionObserver::~CActionObserver() { CJavaDownload::GetInstance()->Forget(this); }

void CActionObserver::Cancel() const { forgetCallBack(id_); }

void CActionObserver::ClientBodyReceived(const char*, int length) {
    received_ = clampToInt32(int64_t{received_} + length);
    // Each report carries the sum, so a later one makes up for those that are dropped.
    if (Report::waiting() < limits::kQueuedInputs) report(intValues({expectedSize_, received_, 0}));
}

void CActionObserver::ClientFinish() {
    done_ = true;
    report(intValues({expectedSize_, expectedSize_, 0}));
}

void CActionObserver::ClientError(int code) {
    done_ = true;
    report({ddNullValue, ddNullValue, dd_newActionValue_int(code)});
}

void CActionObserver::report(CallBackValues values) const {
    if (postToDrawThread(downloader_, kReportMessage, std::make_unique<Report>(id_, values))) return;
    // There is no draw thread yet, so it waits for the first frame.
    if (const EnginePin engine{EngineLookup::kExisting}) {
        engine->PostFlashMsg(std::make_unique<CallBackMsg>(id_, std::move(values)));
    }
}

ASDownloader* ASDownloader::GetInstance() {
    if (!instanceSlot()) instanceSlot() = std::make_unique<ASDownloader>();
    return instanceSlot().get();
}

void ASDownloader::Destroy() { instanceSlot().reset(); }

int64_t ASDownloader::GetDownloadId() {
    static int64_t counter = std::time(nullptr);
    return ++counter;
}

bool ASDownloader::HasRoom() const {
    // Last reports are never dropped, so those that wait count as well.
    return observers_.size() < limits::kTransfers && Report::waiting() < limits::kQueuedInputs + limits::kTransfers;
}

int ASDownloader::Download(const char* url, std::unique_ptr<CActionObserver> observer) {
    // The host may run a script that cancels the download, so nothing of the observer is lent.
    const std::string localPath = observer->localPath();
    CActionObserver* listed = observers_.emplace_back(std::move(observer)).get();
    // A refused download is neither done nor dropped: the script lets it go.
    return CJavaDownload::GetInstance()->Download(url, localPath.c_str(), listed);
}

std::string ASDownloader::NewUploadId() {
    std::string id = "loadid_" + std::to_string(GetDownloadId());
    keepCallBack(id, FlashTlsEngine::Player());
    return id;
}

void ASDownloader::keepCallBack(std::string id, const Weak<_ddPlayer>& player) {
    // The callbacks of a movie that has gone went with it.
    std::erase_if(ended_, [](const Ended& ended) { return !ended.player; });
    if (ended_.size() >= limits::kTransfers) {
        forgetCallBack(ended_.front().id);
        ended_.pop_front();
    }
    ended_.push_back({std::move(id), player});
}

void ASDownloader::ClearDownloaders() {
    // Host threads set the flag, so each observer is asked once.
    std::vector<bool> done(observers_.size());
    for (size_t i = 0; i < observers_.size(); ++i) {
        const CActionObserver& observer = *observers_[i];
        done[i] = observer.isDone();
        if (done[i] && !observer.hasOutlivedItsMovie()) keepCallBack(observer.id(), observer.player());
    }
    size_t outlived = 0;
    for (size_t i = observers_.size(); i-- > 0;) {
        if (done[i] || (observers_[i]->hasOutlivedItsMovie() && ++outlived > limits::kInheritedDownloads)) {
            observers_[i].reset();
        }
    }
    std::erase(observers_, nullptr);
}

CActionObserver* ASDownloader::Find(std::string_view id) const {
    ScriptTurn::charge(observers_.size());
    const auto found = std::ranges::find(observers_, id, &CActionObserver::id);
    return found != observers_.end() ? found->get() : nullptr;
}

bool ASDownloader::IsDone(std::string_view id) const {
    const CActionObserver* observer = Find(id);
    return observer && observer->isDone();
}

bool ASDownloader::dropEnded(std::string_view id) {
    // An upload's id names no download, so its callback stays.
    if (!id.starts_with(kDownloadIdStart)) return false;
    ScriptTurn::charge(ended_.size());
    const auto found = std::ranges::find(ended_, id, &Ended::id);
    if (found == ended_.end()) return false;
    ended_.erase(found);
    return true;
}

bool ASDownloader::ContinueDownload(std::string_view id) {
    if (!Find(id) && !dropEnded(id)) return false;
    forgetCallBack(id);
    return true;
}

bool ASDownloader::CancelDownload(std::string_view id) {
    const CActionObserver* observer = Find(id);
    if (!observer) {
        if (!dropEnded(id)) return false;
        forgetCallBack(id);
        return true;
    }
    observer->Cancel();
    // Once it is done, its path may be another download's.
    if (!observer->isDone()) CJavaDownload::GetInstance()->Cancel(observer->localPath().c_str());
    std::erase_if(observers_, [observer](const auto& listed) { return listed.get() == observer; });
    return true;
}

void ASDownloader::OnMessage(Message* message) {
    auto& report = static_cast<Report&>(*message->data);
    CFlashEngine::GetInstance()->CallBack(report.id, std::move(report.values));
}
