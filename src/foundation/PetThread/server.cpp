/*
 * Puts a thread to sleep in poll and lets any other thread end that sleep by writing a byte to a
 * pipe. Each round of Wait copies the descriptors of the registered dispatchers into watched_,
 * polls without the lock, and then delivers what came. The pipe is watched through a dispatcher
 * like the rest: its OnPreEvent drains the byte and its OnEvent clears waiting_, which ends the
 * loop. An EventDispatcher enters and leaves its server's list by itself, so the server must
 * outlive it.
 */
#include "foundation/PetThread/server.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "foundation/PetThread/assertion.h"
#include "foundation/PetThread/clock.h"

namespace {

short pollEventsFor(DispatcherEvents requested) {
    const bool reads = requested.has({DispatcherEvent::kRead, DispatcherEvent::kAccept});
    const bool writes = requested.has({DispatcherEvent::kWrite, DispatcherEvent::kConnect});
    return static_cast<short>((reads ? POLLIN : 0) | (writes ? POLLOUT : 0));
}

// An error or a hang-up makes a descriptor ready for whatever was asked of it; the next read or write tells which.
DispatcherEvents eventsOf(const pollfd& polled) {
    // A descriptor that asked for POLLIN and got only POLLHUP is thus reported as kRead; its own
    // revents would give an empty set.
    const int ready = (polled.revents & (POLLERR | POLLHUP)) != 0 ? polled.events : polled.revents;
    DispatcherEvents events;
    events.set(DispatcherEvent::kRead, (ready & POLLIN) != 0);
    events.set(DispatcherEvent::kWrite, (ready & POLLOUT) != 0);
    return events;
}

bool isInvalid(const pollfd& polled) { return (polled.revents & POLLNVAL) != 0; }

}  // namespace

EventDispatcher::EventDispatcher(Server* server) : server_(server) {
    server_->Add(this);
    // The pipe never blocks, so no signal can interrupt its one read or write.
    if (pipe2(afd_, O_CLOEXEC | O_NONBLOCK) != 0) afd_[0] = afd_[1] = -1;
}

EventDispatcher::~EventDispatcher() {
    server_->Remove(this);
    if (!IsOpen()) return;
    close(afd_[0]);
    close(afd_[1]);
}

void EventDispatcher::Signal() {
    const CritScope lock(crit_);
    // A byte is written only while signalled_ is false, so the non-blocking write cannot find the
    // pipe full.
    if (signalled_ || !IsOpen()) return;
    const uint8_t b[1] = {0};
    PET_ASSERT(1 == write(afd_[1], b, sizeof(b)));
    signalled_ = true;
}

void EventDispatcher::OnPreEvent(DispatcherEvents /*events*/) {
    const CritScope lock(crit_);
    if (!signalled_) return;
    uint8_t b[4];
    PET_ASSERT(1 == read(afd_[0], b, sizeof(b)));
    // Cleared before OnEvent runs, so a signal that arrives from here on writes a new byte, which
    // the next wait will find.
    signalled_ = false;
}

void EventDispatcher::OnEvent(DispatcherEvents /*events*/, int /*error*/) { PET_ASSERT(false); }

void Signaler::OnEvent(DispatcherEvents /*events*/, int /*error*/) {
    if (waiting_) *waiting_ = false;
}

Server::Server() {
    // Room for the signaler, so that waiting allocates nothing.
    watched_.reserve(1);
    signaler_ = std::make_unique<Signaler>(this, &waiting_);
}

Server::~Server() {
    // The signaler takes itself off the list as it is destroyed, so it has to go before the list
    // is checked.
    signaler_.reset();
    PET_ASSERT(dispatchers_.empty());
}

bool Server::Wait(int cms) {
    if (!IsOpen()) return false;
    const Deadline deadline(cms);
    for (waiting_ = true; waiting_;) {
        collectDescriptors();
        // Taken anew each round, so interruptions and other dispatchers' events do not lengthen
        // the wait.
        const int timeout = deadline.remaining();
        const int ready = poll(watched_.data(), watched_.size(), timeout);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || std::ranges::any_of(watched_, isInvalid)) return false;
        deliverEvents();
        // With a timeout of 0 there is one round, even if some descriptor stays ready.
        if (ready == 0 || timeout == 0) break;
    }
    return true;
}

void Server::WakeUp() { signaler_->Signal(); }

void Server::Add(Dispatcher* dispatcher) {
    const CritScope lock(crit_);
    if (std::ranges::find(dispatchers_, dispatcher) == dispatchers_.end()) dispatchers_.push_back(dispatcher);
}

void Server::Remove(Dispatcher* dispatcher) {
    const CritScope lock(crit_);
    const auto pos = std::ranges::find(dispatchers_, dispatcher);
    PET_ASSERT(pos != dispatchers_.end());
    dispatchers_.erase(pos);
}

void Server::collectDescriptors() {
    const CritScope lock(crit_);
    watched_.clear();
    for (Dispatcher* pdispatcher : dispatchers_) {
        PET_ASSERT(pdispatcher);
        watched_.push_back({pdispatcher->GetDescriptor(), pollEventsFor(pdispatcher->GetRequestedEvents()), 0});
    }
}

// Dispatchers may have come and gone during the poll, so each is looked up afresh by its descriptor.
void Server::deliverEvents() {
    // Held through the callbacks, so a Remove on another thread waits until they have returned.
    const CritScope lock(crit_);
    for (const pollfd& polled : watched_) {
        if (polled.revents == 0) continue;
        const auto found = std::ranges::find(dispatchers_, polled.fd, &Dispatcher::GetDescriptor);
        if (found == dispatchers_.end()) continue;
        Dispatcher* dispatcher = *found;
        dispatcher->OnPreEvent(eventsOf(polled));
        dispatcher->OnEvent(eventsOf(polled), 0);
    }
}
