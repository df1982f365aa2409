// The thread on which one mixer mixes. It is made by the first sound, and sleeps whenever none plays.
#pragma once

#include <atomic>
#include <memory>

#include "foundation/PetThread/critical_section.h"
#include "foundation/PetThread/message.h"

class Thread;
struct _ddSoundMixer;

class CMixThread final : public MessageHandler {
public:
    CMixThread();
    /// Joins the thread, which must not be mixing.
    ~CMixThread() override;

    /// Has the mixer's loop run, unless it does already. False when the system has no thread to give.
    bool Start(_ddSoundMixer* mixer);
    /// No pass is rendered once this has returned. One that is on its way to the host is not waited for.
    void Stop();
    /// Whether the thread is inside the loop, and so perhaps inside the host. After a Stop it only ever turns false.
    bool IsMixing() const noexcept { return mixing_; }

    /// The list lock. It is never held across a call to the host.
    CriticalSection& listLock() noexcept { return listLock_; }
    void Lock() noexcept { listLock_.Enter(); }
    void UnLock() noexcept { listLock_.Leave(); }

    void OnMessage(Message* message) override;

private:
    CriticalSection listLock_;
    _ddSoundMixer* mixer_ = nullptr;
    std::atomic<bool> mixing_ = false;
    std::unique_ptr<Thread> thread_;
};
