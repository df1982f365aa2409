// Scripts name any path that they like, so the kernel keeps the process that runs them away from the machine's files.
#pragma once

#include <span>
#include <string>

/// From now on this thread, and all that it starts, can write only below `workFolder`, which is made and becomes the
/// current and the temporary folder. It can read only there, in `readable`, and where the program, the fixtures and the
/// system's libraries and fonts are. False when the kernel has no Landlock, and nothing is confined.
bool confineTo(const std::string& workFolder, std::span<const std::string> readable);
