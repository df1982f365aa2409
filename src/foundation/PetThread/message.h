// Work crosses from one thread to another as a message. A message owns its data: it is freed when the handler
// returns, when the message is cleared, and when a queue refuses it.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

class MessageHandler;

/// As a pattern, matches every id.
inline constexpr uint32_t kAnyMessage = static_cast<uint32_t>(-1);
/// The id of a message without a handler, whose only effect is that the queue's thread frees its data.
inline constexpr uint32_t kDisposeMessage = static_cast<uint32_t>(-2);

class MessageData {
public:
    virtual ~MessageData() = default;
};

using MessageDataPtr = std::unique_ptr<MessageData>;

struct Message {
    MessageHandler* phandler = nullptr;
    /// Has a meaning only for its handler.
    uint32_t id = 0;
    MessageDataPtr data;
    /// For a time-sensitive message, the time after which it is late; otherwise 0. Nothing acts on it.
    uint32_t lateAfter = 0;

    /// A null handler matches every handler.
    bool Match(const MessageHandler* handler, uint32_t pattern) const noexcept {
        return (!handler || handler == phandler) && (pattern == kAnyMessage || pattern == id);
    }
};

using MessageList = std::list<Message>;

class MessageHandler {
public:
    MessageHandler(const MessageHandler&) = delete;
    MessageHandler& operator=(const MessageHandler&) = delete;

    /// Removes this handler's messages from every queue. That is safe on the thread that delivers them, also from
    /// inside OnMessage, and on any other thread that holds the delivering thread's dispatch lock.
    virtual ~MessageHandler();

    /// May move the data out of the message.
    virtual void OnMessage(Message* message) = 0;

protected:
    MessageHandler() = default;
};
