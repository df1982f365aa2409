#include "foundation/movie_path.h"

#include <algorithm>

#include "foundation/file_system.h"

namespace {

/// Counts the folders that the path goes down into against the ".." segments that come back up.
bool climbsAboveItsStart(std::string_view path) {
    int depth = 0;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        if (segment == "..") {
            if (--depth < 0) return true;
        } else if (!segment.empty() && segment != ".") {
            ++depth;
        }
        path.remove_prefix(slash == path.npos ? path.size() : slash + 1);
    }
    return false;
}

bool hasText(const MallocText& text) { return text && *text.get() != '\0'; }

std::string joined(const MallocText& root, std::string_view relative) {
    std::string joined(hasText(root) ? root.get() : "");
    // A root without its final separator still names a folder, not the start of a file's name.
    if (!joined.empty() && !joined.ends_with('/') && !relative.starts_with('/')) joined += '/';
    return joined.append(relative);
}

/// The file system sees a path only up to its first 0.
std::string_view asOpened(std::string_view path) { return path.substr(0, path.find('\0')); }

}  // namespace

std::string joinedToRoot(std::string_view relative) { return joined(PetFileSystem::GetCurrentPath(), relative); }

std::optional<std::string> pathBelowRoot(std::string_view relative) {
    relative = asOpened(relative);
    if (climbsAboveItsStart(relative)) return std::nullopt;
    const MallocText root = PetFileSystem::GetCurrentPath();
    // Without a root the path leads into the working folder, so it must not start at the top of the file system.
    if (!hasText(root)) relative.remove_prefix(std::min(relative.find_first_not_of('/'), relative.size()));
    return joined(root, relative);
}

std::optional<std::string> pathOfMovieFile(std::string_view path) {
    path = asOpened(path);
    if (path.starts_with('/')) return std::string(path);
    return pathBelowRoot(path);
}
