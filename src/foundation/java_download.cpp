#include "foundation/java_download.h"

#include <memory>

#include "foundation/guarded.h"
#include "foundation/host_data_calls.h"
#include "foundation/immortal.h"

namespace {

void removeEvery(RPointerArray<MHTTPClientObserver>& observers, MHTTPClientObserver* observer) {
    for (int index = observers.Count(); index-- > 0;) {
        if (observers[index] == observer) observers.Remove(index);
    }
}

}  // namespace

CJavaDownload* CJavaDownload::GetInstance() {
    static Immortal<CJavaDownload> instance;
    return &*instance;
}

int CJavaDownload::Download(const char* url, const char* key, MHTTPClientObserver* observer) {
    if (!key || !observer) return -1;
    {
        const CritScope lock(crit_);
        // An observer that waits already is told once. It handles all that it asked for the key, and a loader that
        // asks again for every clip that a timeline places anew would otherwise be told once for each.
        if (Observers* waiting = downloads_.Get(key))
            return waiting->Find(observer) < 0 ? waiting->Append(observer) : 0;
        auto first = std::make_unique<Observers>();
        first->Append(observer);
        // The table owns what it takes.
        if (downloads_.Put(key, first.get()) == 0) static_cast<void>(first.release());
    }
    // Without the lock: the host may wait for a thread of its own that is reporting just now.
    if (CallJavaDownloadFile(url, key)) return 0;
    Cancel(key);
    return -1;
}

// An observer may cancel, start downloads, and destroy itself or others. So the report goes to a copy of the list, from
// which Forget strikes observers too, and a key that has ended is free again before anyone is told.
void CJavaDownload::Callback(const char* key, const char* url, int status, int32_t amount, int32_t /*total*/) {
    const CritScope lock(crit_);
    const Observers* waiting = downloads_.Get(key);
    if (!waiting) return;
    Observers audience = *waiting;
    if (status == kFinished || status == kFailed) Cancel(key);

    audiences_.Append(&audience);
    for (int i = 0; i < audience.Count(); ++i) {
        runGuarded([&] { tell(audience[i], url, status, amount); });
    }
    audiences_.Remove(audiences_.Count() - 1);
}

void CJavaDownload::tell(MHTTPClientObserver* const& observer, const char* url, int status, int32_t amount) {
    if (!observer) return;
    if (status == kFinished) {
        observer->ClientFinish();
        if (observer) observer->ClientFinish(url);
    } else if (status == kFailed) {
        observer->ClientError(amount);
        if (observer) observer->ClientError(amount, url);
    } else {
        observer->ClientBodyReceived("", amount);
    }
}

void CJavaDownload::Cancel(const char* key) {
    const CritScope lock(crit_);
    const std::unique_ptr<Observers> dropped(downloads_.Remove(key));
}

// A list that this leaves empty stays: the host is still downloading, and its report ends the key.
void CJavaDownload::Forget(MHTTPClientObserver* observer) {
    const CritScope lock(crit_);
    for (const auto& [key, waiting] : downloads_) removeEvery(*waiting, observer);
    for (Observers* audience : audiences_) {
        for (int i = 0; i < audience->Count(); ++i) {
            if ((*audience)[i] == observer) (*audience)[i] = nullptr;
        }
    }
}
