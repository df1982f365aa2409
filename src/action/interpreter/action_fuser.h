// The second half of reading a block: from one raw record per action, with branches in bytes, to the records that run.
#pragma once

#include <vector>

#include "action/action_block.h"

struct _ddActionRawOp : _ddActionOpcode {
    /// Where the action begins in its block. The k-th item of a Push counts as k bytes on, so offsets always rise.
    int offset = 0;
    /// A branch lands here, so the record may not be fused into the one before it.
    bool isTarget = false;
};

/// A branch comes with the offset that it leads to as its operand. That becomes the index of the record there, the
/// count of the records for the block's end, or kUnresolvedBranch.
void resolveActionJumps(std::vector<_ddActionRawOp>& records, int blockSize);
inline constexpr int kUnresolvedBranch = -1;

/// From resolved records. Every branch of the result leads to one of its records or to its end.
ActionPtr fuseActionOps(std::vector<_ddActionRawOp> records);
