// The way to the media-player library, which the host may or may not have. Without it there is no video and no error.
#pragma once

#include "media/media_player_interface.h"

/// Loads the library, unless one is loaded already. A failure goes unreported, and a later call tries again. Any thread
/// may call.
void initMediaPlayerLib(const char* path);

/// Null without a library. The object belongs to the engine lock.
MediaPlayerInterface* GetMediaPlayerInterface();

/// Forgets the library, and waits until its threads have left our code and the VM. For when no video drawable is left;
/// not under the engine lock.
void closeMediaPlayerLib();
