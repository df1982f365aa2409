// The frame actions that wait for the next drain. An entry keeps its block and its target alive, and every operation
// costs the same however long the queue is.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "action/action_block.h"
#include "action/object.h"

class ActionQueue {
public:
    struct Entry {
        /// Runs by itself, whatever follows it in its chain.
        ActionPtr block;
        Ref<_ddActionObject> target;
    };

    void push(ActionPtr block, _ddActionObject* target);
    /// The oldest entry that has not been dropped.
    std::optional<Entry> pop();
    /// Drops what is queued for the target so far.
    void drop(const _ddActionObject* target);
    /// Keeps the memory for the next frame.
    void clear();

    /// Entries since the last clear, taken or not.
    size_t size() const { return entries_.size(); }

private:
    std::vector<Entry> entries_;
    size_t next_ = 0;
    // A target's entries before this index are dropped. They hold it, so its address cannot have come to mean another.
    std::unordered_map<const _ddActionObject*, size_t> droppedBefore_;
};
