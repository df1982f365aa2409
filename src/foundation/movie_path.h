// The files that a movie names by path. A relative path leads below the host's root path, and one whose ".." segments
// climb above that root leads nowhere. From any thread; each call asks the host for its root.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The host's root path followed by `relative`, unchecked, with a separator between them when neither has one there.
/// Without a root from the host, `relative` itself.
std::string joinedToRoot(std::string_view relative);

/// The host's root path joined to `relative` as joinedToRoot joins them; `relative` is taken as relative even when it
/// starts with a separator. Without a root from the host it leads into the working folder. None when its ".."
/// segments climb above the root.
std::optional<std::string> pathBelowRoot(std::string_view relative);

/// An absolute path as it is given; any other as pathBelowRoot makes it.
std::optional<std::string> pathOfMovieFile(std::string_view path);
