// The names that mean something to scripts. Members and functions are asked of a running engine, so a new one is
// fuzzed from the day that it is added.
#pragma once

#include <map>
#include <string>
#include <vector>

using Names = std::vector<std::string>;

struct ScriptNames {
    /// By the class names of sceneVariables().
    std::map<std::string, Names> members;
    /// What hooks serve and the engine looks up, which no table lists.
    std::map<std::string, Names> properties;
    /// Files, exports, labels, paths and options.
    Names texts;
    /// Each of the above, once.
    Names all;
};

/// The first call makes an engine, so none may exist then.
const ScriptNames& scriptNames();
