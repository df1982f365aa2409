// The downloads and uploads that scripts start. Each has an id, which is also the name of its script callback.
//
// The host reports a download under the download table's lock, so a report is only ever posted, on whichever thread it
// comes. All else belongs to the engine lock.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/PetThread/message.h"
#include "foundation/java_download.h"
#include "foundation/weak.h"
#include "host/engine_interface.h"

struct _ddPlayer;

class CActionObserver final : public MHTTPClientObserver {
public:
    /// For the current movie.
    CActionObserver(std::string localPath, int32_t expectedSize, int64_t idNumber);
    ~CActionObserver() override;

    const std::string& id() const { return id_; }
    const std::string& localPath() const { return localPath_; }
    /// True from the last report on, be that the end or an error.
    bool isDone() const { return done_; }
    bool hasOutlivedItsMovie() const { return !player_; }
    const Weak<_ddPlayer>& player() const { return player_; }

    /// The script hears no more of it.
    void Cancel() const;

    void ClientHeaderReceived(const THTTPRespHdr&) override { received_ = 0; }
    void ClientBodyReceived(const char* data, int length) override;
    void ClientFinish() override;
    void ClientError(int code) override;
    using MHTTPClientObserver::ClientError;
    using MHTTPClientObserver::ClientFinish;

private:
    void report(CallBackValues values) const;

    MessageHandler* const downloader_;
    const std::string id_;
    const std::string localPath_;
    const int32_t expectedSize_;
    const Weak<_ddPlayer> player_;
    int32_t received_ = 0;  // Under the download table's lock.
    std::atomic<bool> done_ = false;
};

class ASDownloader final : public MessageHandler {
public:
    /// Made at first use.
    static ASDownloader* GetInstance();
    /// For the engine's end. The host's transfers go on.
    static void Destroy();

    /// The next number for an id. None comes twice in a process.
    static int64_t GetDownloadId();

    /// False at the ceiling for transfers.
    bool HasRoom() const;
    /// The observer's callback is registered already, since the host may answer at once. 0, or -1 when the host did not
    /// take the request; the observer then stays, and never ends.
    int Download(const char* url, std::unique_ptr<CActionObserver> observer);
    /// The id of a new upload. Only the host knows when one has ended.
    std::string NewUploadId();

    /// Drops the downloads that are done, and all but the latest few of movies that are gone: the next movie may ask
    /// after those. The callback of a download that is done stays.
    void ClearDownloaders();

    CActionObserver* Find(std::string_view id) const;
    bool IsDone(std::string_view id) const;
    /// Also lets go of the callback of a download that is done and dropped. False for an unknown id.
    bool CancelDownload(std::string_view id);
    /// Lets go of the callback of a download that is known, or done and dropped, wherever it is kept. False for an
    /// unknown id.
    bool ContinueDownload(std::string_view id);

private:
    /// A transfer of which only the callback is left: an upload, or a download that is done and dropped.
    struct Ended {
        std::string id;
        Weak<_ddPlayer> player;
    };

    void OnMessage(Message* message) override;
    /// A callback stays registered until the script lets it go or its movie ends. Beyond the ceiling the oldest loses
    /// its callback, so that a movie that never ends does not pile them up.
    void keepCallBack(std::string id, const Weak<_ddPlayer>& player);
    /// Takes a download that is done and dropped off the list of those whose callback is left. False when there is none
    /// of that id.
    bool dropEnded(std::string_view id);

    // Both in the order of their start.
    std::vector<std::unique_ptr<CActionObserver>> observers_;
    std::deque<Ended> ended_;
};
