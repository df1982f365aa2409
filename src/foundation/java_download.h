// The host does the downloading. This matches its reports to the observers that asked, and asks it once for each key.
//
// Observers are called on the reporting thread with the table's lock held, and that lock lies inside the engine lock.
// So an observer never waits for the engine lock: it posts to the draw thread.
#pragma once

#include <cstdint>

#include "foundation/PetThread/critical_section.h"
#include "foundation/arrays.h"
#include "foundation/hashtable.h"

/// The host reports no headers.
struct THTTPRespHdr {};

/// A derived class calls CJavaDownload::Forget first in its destructor.
class MHTTPClientObserver {
public:
    virtual ~MHTTPClientObserver() = default;

    virtual void ClientHeaderReceived(const THTTPRespHdr& header) = 0;
    /// The host keeps the bytes: `data` is empty, and `length` is the number that it reported.
    virtual void ClientBodyReceived(const char* data, int length) = 0;
    virtual void ClientFinish() = 0;
    virtual void ClientError(int code) = 0;
    virtual int GetHeadRangeValue() { return 0; }
    /// Each follows its shorter form.
    virtual void ClientFinish(const char* /*url*/) {}
    virtual void ClientError(int /*code*/, const char* /*url*/) {}
};

class CJavaDownload {
public:
    static constexpr int kFinished = 1;
    static constexpr int kFailed = -1;

    /// Never null, and never destroyed.
    static CJavaDownload* GetInstance();

    /// Adds `observer` to those who wait for `key`, the local path, and asks the host if it is the first. The host may
    /// report before this returns. 0, or -1 when the host did not take the request; the key is then cancelled.
    int Download(const char* url, const char* key, MHTTPClientObserver* observer);

    /// The host's report: kFinished, kFailed with the code in `amount`, or progress with a byte count there.
    void Callback(const char* key, const char* url, int status, int32_t amount, int32_t total);

    /// Drops all who wait for `key`, without telling them. The host's download goes on.
    void Cancel(const char* key);
    /// Drops `observer` wherever it waits. Once this returns, no other thread is inside it and it is not called again.
    void Forget(MHTTPClientObserver* observer);

private:
    using Observers = RPointerArray<MHTTPClientObserver>;

    /// `observer` is a slot that Forget may clear at any step.
    static void tell(MHTTPClientObserver* const& observer, const char* url, int status, int32_t amount);

    CSyHashtable<char, Observers, THashStr8, TKeyeqStr8> downloads_{true};
    /// Those who hear the reports that are being delivered; an observer may cause another.
    RPointerArray<Observers> audiences_;
    CriticalSection crit_;
};
