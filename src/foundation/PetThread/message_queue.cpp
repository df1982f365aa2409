#include "foundation/PetThread/message_queue.h"

#include <algorithm>
#include <utility>

#include "foundation/PetThread/assertion.h"
#include "foundation/immortal.h"

namespace {

constexpr int kMaxMessageLatency = 150;

int shorterWait(int a, int b) { return a == kForever ? b : b == kForever ? a : std::min(a, b); }

}  // namespace

MessageHandler::~MessageHandler() { MessageQueueManager::Clear(this); }

MessageQueue::MessageQueue(std::unique_ptr<Server> server) : server_(std::move(server)) {
    if (server_) server_->SetMessageQueue(this);
}

MessageQueue::~MessageQueue() {
    deactivate();
    {
        // A derived queue has given back what it holds itself before it went, so only this class's messages remain.
        MessageList discarded;
        const CritScope lock(crit_);
        MessageQueue::extract(nullptr, kAnyMessage, discarded);
    }
    if (server_) server_->SetMessageQueue(nullptr);
}

void MessageQueue::Quit() {
    const CritScope lock(crit_);
    quitting_ = true;
    wakeUp();
}

bool MessageQueue::Get(Message* message, int cmsWait) {
    const Deadline deadline(cmsWait);
    while (awaitMessage(deadline)) {
        if (takeMessage(message)) return true;
    }
    return false;
}

bool MessageQueue::Peek(Message* message, int cmsWait) {
    const Deadline deadline(cmsWait);
    while (awaitMessage(deadline)) {
        MessageList disposed;
        const CritScope lock(crit_);
        if (due_.empty()) continue;
        const Message& next = due_.front();
        if (next.id != kDisposeMessage) {
            *message = {next.phandler, next.id, nullptr, next.lateAfter};
            return true;
        }
        disposed.splice(disposed.end(), due_, due_.begin());
    }
    return false;
}

void MessageQueue::Dispatch(Message* message) {
    if (message && message->phandler) message->phandler->OnMessage(message);
}

bool MessageQueue::Post(MessageHandler* handler, uint32_t id, MessageDataPtr data, bool timeSensitive) {
    const uint32_t lateAfter = timeSensitive ? common_base::TimeAfter(kMaxMessageLatency) : 0;
    MessageList posted = listOf({handler, id, std::move(data), lateAfter});
    EnsureActive();
    const CritScope lock(crit_);
    if (quitting_) return false;
    due_.splice(due_.end(), posted);
    wakeUp();
    return true;
}

bool MessageQueue::PostDelayed(int cmsDelay, MessageHandler* handler, uint32_t id, MessageDataPtr data) {
    PET_ASSERT(cmsDelay >= 0);
    return DoDelayPost(common_base::WideTime() + cmsDelay, {handler, id, std::move(data)});
}

// Widened by its signed difference from now, a trigger keeps its place across the wrap of the 32-bit clock, and also
// beside one that lies more than half of that clock away.
bool MessageQueue::PostAt(uint32_t trigger, MessageHandler* handler, uint32_t id, MessageDataPtr data) {
    const int64_t now = common_base::WideTime();
    const int32_t delay = common_base::TimeDiff(trigger, static_cast<uint32_t>(now));
    return DoDelayPost(now + delay, {handler, id, std::move(data)});
}

bool MessageQueue::DoDelayPost(int64_t trigger, Message message) {
    DelayedMessage posted{trigger, 0, listOf(std::move(message))};
    EnsureActive();
    const CritScope lock(crit_);
    if (quitting_) return false;
    posted.sequence = dmsgq_next_num_++;
    delayed_.push_back(std::move(posted));
    std::push_heap(delayed_.begin(), delayed_.end());
    wakeUp();
    return true;
}

void MessageQueue::Clear(const MessageHandler* handler, uint32_t id, MessageList* removed) noexcept {
    MessageList discarded;
    const CritScope lock(crit_);
    extract(handler, id, removed ? *removed : discarded);
}

MessageDataPtr MessageQueue::ClearDelayedMessage(const MessageHandler* handler, uint32_t id,
                                                 const MessageData* data) noexcept {
    MessageList removed;
    const CritScope lock(crit_);
    extractDelayed([&](const Message& message) { return message.Match(handler, id) && message.data.get() == data; },
                   removed);
    return removed.empty() ? nullptr : std::move(removed.front().data);
}

int MessageQueue::GetDelay() {
    const CritScope lock(crit_);
    if (!due_.empty()) return 0;
    if (delayed_.empty()) return kForever;
    return static_cast<int>(std::max<int64_t>(delayed_.front().trigger - common_base::WideTime(), 0));
}

Server* MessageQueue::socketserver() {
    const CritScope lock(crit_);
    if (!server_) {
        auto server = std::make_unique<Server>();
        if (!server->IsOpen()) return nullptr;
        server->SetMessageQueue(this);
        server_ = std::move(server);
    }
    return server_->IsOpen() ? server_.get() : nullptr;
}

bool MessageQueue::awaitMessage(const Deadline& deadline) {
    // The server comes before the first look at the queue, so that no wake-up is lost.
    Server* server = socketserver();
    for (bool timeIsUp = false;; timeIsUp = deadline.remaining() == 0) {
        ReceiveSends();
        {
            const CritScope lock(crit_);
            promoteDueMessages();
            if (!due_.empty()) return true;
            if (quitting_ || timeIsUp) return false;
        }
        if (!server || !server->Wait(shorterWait(GetDelay(), deadline.remaining()))) return false;
    }
}

bool MessageQueue::takeMessage(Message* message) {
    MessageList taken;
    {
        const CritScope lock(crit_);
        if (due_.empty()) return false;
        taken.splice(taken.end(), due_, due_.begin());
    }
    Message* pmsg = &taken.front();
    if (pmsg->id == kDisposeMessage) {
        PET_ASSERT(nullptr == pmsg->phandler);
        return false;
    }
    *message = std::move(*pmsg);
    const CritScope lock(crit_);
    spare_.swap(taken);
    return true;
}

MessageList MessageQueue::listOf(Message message) {
    MessageList list;
    {
        const CritScope lock(crit_);
        list.swap(spare_);
    }
    list.resize(1);
    list.front() = std::move(message);
    return list;
}

void MessageQueue::promoteDueMessages() noexcept {
    const int64_t now = common_base::WideTime();
    while (!delayed_.empty() && delayed_.front().trigger <= now) {
        std::pop_heap(delayed_.begin(), delayed_.end());
        due_.splice(due_.end(), delayed_.back().message);
        delayed_.pop_back();
    }
}

void MessageQueue::extract(const MessageHandler* handler, uint32_t id, MessageList& removed) noexcept {
    for (auto next = due_.begin(); next != due_.end();) {
        const auto message = next++;
        if (message->Match(handler, id)) removed.splice(removed.end(), due_, message);
    }
    extractDelayed([&](const Message& message) { return message.Match(handler, id); }, removed);
}

template <class Predicate>
void MessageQueue::extractDelayed(Predicate matches, MessageList& removed) noexcept {
    for (DelayedMessage& entry : delayed_) {
        if (matches(entry.message.front())) removed.splice(removed.end(), entry.message);
    }
    if (std::erase_if(delayed_, [](const DelayedMessage& entry) { return entry.message.empty(); }) > 0) {
        std::make_heap(delayed_.begin(), delayed_.end());
    }
}

void MessageQueue::EnsureActive() {
    if (!active_) MessageQueueManager::Add(this);
}

void MessageQueue::deactivate() noexcept {
    if (active_) MessageQueueManager::Remove(this);
}

void MessageQueue::wakeUp() {
    PET_ASSERT(crit_.CurrentThreadIsOwner());
    if (server_) server_->WakeUp();
}

MessageQueueManager* MessageQueueManager::Instance() {
    static Immortal<MessageQueueManager> instance_;
    return &*instance_;
}

void MessageQueueManager::Add(MessageQueue* queue) {
    auto& [queues, crit] = *Instance();
    PET_ASSERT(!crit.CurrentThreadIsOwner());
    const CritScope lock(crit);
    if (queue->active_) return;
    queues.push_back(queue);
    queue->active_ = true;
}

void MessageQueueManager::Remove(MessageQueue* queue) noexcept {
    auto& [queues, crit] = *Instance();
    PET_ASSERT(!crit.CurrentThreadIsOwner());
    const CritScope lock(crit);
    std::erase(queues, queue);
    queue->active_ = false;
}

void MessageQueueManager::Clear(const MessageHandler* handler) noexcept {
    // Freed after the lock is left: the data may own a handler in its turn.
    MessageList removed;
    auto& [queues, crit] = *Instance();
    PET_ASSERT(!crit.CurrentThreadIsOwner());
    const CritScope lock(crit);
    for (MessageQueue* queue : queues) queue->Clear(handler, kAnyMessage, &removed);
}
