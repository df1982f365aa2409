// A queue of messages, immediate and delayed. One thread takes messages out; any thread may post and clear.
//
// A queue's lock is innermost: no handler runs and no message data is freed while it is held.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/PetThread/clock.h"
#include "foundation/PetThread/critical_section.h"
#include "foundation/PetThread/message.h"
#include "foundation/PetThread/server.h"

struct DelayedMessage {
    /// When it is due, on the clock that never wraps.
    int64_t trigger = 0;
    uint64_t sequence = 0;
    /// One message, as a list so that it moves on without allocating.
    MessageList message;

    /// Whether this one leaves after `other`, which puts the next to leave on top of a heap.
    bool operator<(const DelayedMessage& other) const noexcept {
        return trigger != other.trigger ? trigger > other.trigger : sequence > other.sequence;
    }
};

class MessageQueue {
public:
    /// Without a server the queue makes its own once it has to wait, so a queue that never does holds no descriptors.
    explicit MessageQueue(std::unique_ptr<Server> server = nullptr);
    virtual ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    /// Refuses further posts. Messages that are already due are still delivered.
    virtual void Quit();
    virtual bool IsQuitting() const { return quitting_; }
    virtual void Restart() { quitting_ = false; }

    /// Takes the next message, waiting for at most `cmsWait`. False when there is none by then or the queue has quit.
    virtual bool Get(Message* message, int cmsWait = kForever);
    /// Tells the handler and id of the next message, which stays in the queue with its data.
    virtual bool Peek(Message* message, int cmsWait = 0);
    virtual void Dispatch(Message* message);

    /// Each post answers false when the queue is quitting.
    virtual bool Post(MessageHandler* handler, uint32_t id = 0, MessageDataPtr data = nullptr,
                      bool timeSensitive = false);
    /// `cmsDelay` must not be negative. Messages due at the same time leave in the order of their posting.
    virtual bool PostDelayed(int cmsDelay, MessageHandler* handler, uint32_t id = 0, MessageDataPtr data = nullptr);
    /// `trigger` is a value of common_base::Time().
    virtual bool PostAt(uint32_t trigger, MessageHandler* handler, uint32_t id = 0, MessageDataPtr data = nullptr);

    /// Removes the matching messages: into `removed` when that is given, otherwise for good.
    void Clear(const MessageHandler* handler, uint32_t id = kAnyMessage, MessageList* removed = nullptr) noexcept;
    /// Removes the matching delayed messages that carry exactly `data`, and hands that data back.
    MessageDataPtr ClearDelayedMessage(const MessageHandler* handler, uint32_t id, const MessageData* data) noexcept;

    /// The milliseconds until the next message is due, or kForever when there is none.
    virtual int GetDelay();
    virtual void ReceiveSends() {}

    /// Null while the process has no descriptors left for one.
    Server* socketserver();

protected:
    /// Waits until a message is due, without taking it.
    bool awaitMessage(const Deadline& deadline);
    /// Takes the first of the messages that awaitMessage found, unless they have been cleared since. A dispose message
    /// is carried out, and answers false.
    bool takeMessage(Message* message);

    /// Moves the matching messages to `removed`. Under crit_.
    virtual void extract(const MessageHandler* handler, uint32_t id, MessageList& removed) noexcept;

    /// Makes the queue known to the MessageQueueManager. Not under crit_: the manager's lock comes first.
    void EnsureActive();
    /// Makes it unknown again; a derived class does so before its own members go.
    void deactivate() noexcept;
    /// Ends the current or the next wait. Under crit_.
    void wakeUp();

    mutable CriticalSection crit_;

private:
    friend class MessageQueueManager;

    MessageList listOf(Message message);
    bool DoDelayPost(int64_t trigger, Message message);
    void promoteDueMessages() noexcept;
    template <class Predicate>
    void extractDelayed(Predicate matches, MessageList& removed) noexcept;

    std::atomic<bool> quitting_ = false;
    std::atomic<bool> active_ = false;
    MessageList due_;
    /// The emptied node of the last message taken, so that a handler that posts its own next message allocates nothing.
    MessageList spare_;
    std::vector<DelayedMessage> delayed_;
    uint64_t dmsgq_next_num_ = 0;
    std::unique_ptr<Server> server_;
};

/// Knows every queue that has ever had a post, so that a dying handler can withdraw its messages from all of them.
class MessageQueueManager {
public:
    static MessageQueueManager* Instance();

    static void Add(MessageQueue* queue);
    static void Remove(MessageQueue* queue) noexcept;
    static void Clear(const MessageHandler* handler) noexcept;

private:
    std::vector<MessageQueue*> queues_;
    CriticalSection crit_;
};
