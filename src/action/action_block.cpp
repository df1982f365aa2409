/*
 * Builds, measures and takes apart chains of action blocks, and marks breakpoints in them. The
 * length and the list of breakpoints cover the whole chain through `next`, while adding a record
 * or changing a breakpoint touches only the block given.
 */
#include "action/action_block.h"

namespace {

void markBreakpoint(_ddAction* block, int index, bool on) {
    // A negative index becomes a huge size_t, so this one comparison rejects both ends.
    if (static_cast<size_t>(index) < block->records.size()) block->records[index].breakpoint = on;
}

}  // namespace

_ddAction::~_ddAction() {
    // A movie decides how long a chain is, so it is taken apart link by link and not by recursion.
    while (next && next.use_count() == 1) next = ActionPtr(std::move(next->next));
}

ActionPtr dd_newAction() { return {new _ddAction, dd_destroyAction}; }
void dd_destroyAction(_ddAction* block) { delete block; }

_ddActionOpcode* ddAction_newOpcode(_ddAction* block) { return &block->records.emplace_back(); }

int ddAction_getLength(const _ddAction* block) {
    size_t length = 0;
    for (; block; block = block->next.get()) length += block->records.size();
    return static_cast<int>(length);
}

void ddAction_setBreakpoint(_ddAction* block, int index) { markBreakpoint(block, index, true); }
void ddAction_clearBreakpoint(_ddAction* block, int index) { markBreakpoint(block, index, false); }

std::vector<int> ddAction_getBreakpoints(const _ddAction* block) {
    std::vector<int> indexes;
    for (; block; block = block->next.get()) {
        for (size_t i = 0; i < block->records.size(); ++i) {
            // Indexes start again at 0 in each block, so two blocks with a breakpoint at record 2
            // give {2, 2}.
            if (block->records[i].breakpoint) indexes.push_back(static_cast<int>(i));
        }
    }
    return indexes;
}
