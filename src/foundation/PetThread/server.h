// What a message loop sleeps on: a poll over descriptors, one of which is the pipe through which it is woken.
#pragma once

#include <poll.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/PetThread/critical_section.h"
#include "foundation/flags.h"

class MessageQueue;
class Server;

enum class DispatcherEvent : uint32_t { kRead = 0x01, kWrite = 0x02, kConnect = 0x04, kAccept = 0x10 };
using DispatcherEvents = Flags<DispatcherEvent>;

/// One descriptor that a server watches. It is told kRead and kWrite only.
class Dispatcher {
public:
    virtual ~Dispatcher() = default;

    virtual DispatcherEvents GetRequestedEvents() = 0;
    virtual void OnPreEvent(DispatcherEvents events) = 0;
    virtual void OnEvent(DispatcherEvents events, int error) = 0;
    virtual int GetDescriptor() = 0;
    virtual bool IsDescriptorClosed() = 0;
};

/// A pipe that never holds more than one byte, however often it is signalled.
class EventDispatcher : public Dispatcher {
public:
    explicit EventDispatcher(Server* server);
    ~EventDispatcher() override;

    /// False when the process had no descriptors left for the pipe.
    bool IsOpen() const noexcept { return afd_[0] >= 0; }

    /// From any thread.
    virtual void Signal();

    DispatcherEvents GetRequestedEvents() override { return DispatcherEvent::kRead; }
    void OnPreEvent(DispatcherEvents events) override;
    void OnEvent(DispatcherEvents events, int error) override;
    int GetDescriptor() override { return afd_[0]; }
    bool IsDescriptorClosed() override { return false; }

private:
    Server* server_;
    int afd_[2] = {-1, -1};
    bool signalled_ = false;
    CriticalSection crit_;
};

/// Ends its server's wait.
class Signaler final : public EventDispatcher {
public:
    Signaler(Server* server, bool* waiting) : EventDispatcher(server), waiting_(waiting) {}

    void OnEvent(DispatcherEvents events, int error) override;

private:
    bool* waiting_;
};

class Server {
public:
    Server();
    virtual ~Server();

    /// False when the server cannot be woken. It then refuses to wait.
    bool IsOpen() const noexcept { return signaler_->IsOpen(); }

    /// Sleeps for `cms` milliseconds or kForever, or until woken; a wake-up that came earlier counts. One thread at a
    /// time. False when it cannot wait.
    virtual bool Wait(int cms);
    /// From any thread.
    virtual void WakeUp();
    virtual void SetMessageQueue(MessageQueue*) {}

    void Add(Dispatcher* dispatcher);
    void Remove(Dispatcher* dispatcher);

private:
    void collectDescriptors();
    void deliverEvents();

    std::vector<Dispatcher*> dispatchers_;
    CriticalSection crit_;
    std::vector<pollfd> watched_;  // The waiting thread's own, as is waiting_.
    bool waiting_ = false;
    std::unique_ptr<Signaler> signaler_;
};
