#include "player/action_queue.h"

void ActionQueue::push(ActionPtr block, _ddActionObject* target) { entries_.push_back({std::move(block), target}); }

std::optional<ActionQueue::Entry> ActionQueue::pop() {
    while (next_ < entries_.size()) {
        const size_t index = next_++;
        Entry entry = std::move(entries_[index]);
        const auto dropped = droppedBefore_.find(entry.target.get());
        if (dropped == droppedBefore_.end() || index >= dropped->second) return entry;
    }
    return std::nullopt;
}

void ActionQueue::drop(const _ddActionObject* target) {
    if (next_ < entries_.size()) droppedBefore_[target] = entries_.size();
}

void ActionQueue::clear() {
    entries_.clear();
    next_ = 0;
    // Clearing an empty table would still wipe every bucket that it ever had.
    if (!droppedBefore_.empty()) droppedBefore_.clear();
}
