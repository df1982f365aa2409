// What the graphics core needs to know of the current player. The player keeps a StageInfo up to date and points
// gCurrentStage at it for as long as it is the current one. Both are guarded by the engine lock.
#pragma once

#include "graphics/rect.h"

struct StageInfo {
    /// The stage changed size: every cache that depends on a matrix must be rebuilt.
    bool forceRebuild = false;
    /// In pixels.
    int width = 0;
    _ddRect movieRect;
};

/// Null while there is no player.
inline const StageInfo* gCurrentStage = nullptr;

inline bool stageForcesRebuild() { return gCurrentStage && gCurrentStage->forceRebuild; }
