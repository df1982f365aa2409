#include "player/media_player_shell.h"

#include <dlfcn.h>

#include <atomic>

namespace {

/// The library that it lies in stays mapped for good, since its threads end in their own time.
std::atomic<MediaPlayerEntry> gEntry = nullptr;

}  // namespace

void initMediaPlayerLib(const char* path) {
    if (gEntry || !path || !*path) return;
    void* library = dlopen(path, RTLD_LAZY | RTLD_LOCAL);
    if (!library) return;

    const auto entry = reinterpret_cast<MediaPlayerEntry>(dlsym(library, "GetMediaPlayerInterface"));
    MediaPlayerEntry none = nullptr;
    if (!entry || !gEntry.compare_exchange_strong(none, entry)) dlclose(library);
}

MediaPlayerInterface* GetMediaPlayerInterface() {
    const MediaPlayerEntry entry = gEntry;
    return entry ? entry() : nullptr;
}

void closeMediaPlayerLib() {
    if (MediaPlayerInterface* player = GetMediaPlayerInterface()) player->awaitIdle();
    gEntry = nullptr;
}
