// The one way in for bytecode. It is decoded once, when the movie is read: branches become distances in records,
// function bodies become blocks of their own, and a constant is fused into the action that uses it. Every length,
// string and body is bounded by its block, and whatever the bytes are, a block comes back.
#pragma once

#include <cstdint>
#include <span>

#include "action/action_block.h"

struct _ddReader;

/// Reads the next `size` bytes of the movie as a block. It is empty when the movie cannot afford its records.
ActionPtr readAction(_ddReader* reader, int size);

/// The block shares nothing with the bytes or with other blocks, so this may run on any thread.
ActionPtr readActionBlock(std::span<const uint8_t> bytes);
