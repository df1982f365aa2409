// Blind changes to bytecode seldom make a call that gets past its checks. These add whole statements about the scene.
#pragma once

#include "targets/targets.h"

/// Puts in a statement, takes one out, or changes bytes blindly.
void mutateScript(Bytes& script, Mutation& mutation);

/// So many random statements, without an End.
Bytes randomScript(int statements, Mutation& mutation);
