// The extension functions for the host's toasts, dialogs, wallpaper and activities. Arguments that do not fit call
// nothing. A dialog holds the draw thread until the user has answered.
#pragma once

#include "host/extensions/extern_args.h"

/// (text[, position[, duration[, extra]]]): the options count only when all that are given have their types.
_ddActionValue Extern_showToast(const ExternArgs& args);
_ddActionValue Extern_showToastInLiveWallpaper(const ExternArgs& args);
/// (kind[, content])
_ddActionValue Extern_doNotices(const ExternArgs& args);

/// (title, items): the choice, or "-1".
_ddActionValue Extern_popListQueryDialog(const ExternArgs& args);
/// (text, "1" or "2")
_ddActionValue Extern_showDialog(const ExternArgs& args);
/// (title[, unused[, maxLength]]): what was entered, or null.
_ddActionValue Extern_popInputDialog(const ExternArgs& args);
/// Stored movies call it, and it shows nothing.
_ddActionValue Extern_popPasswdDialog(const ExternArgs& args);

/// (path below the current one): 1 when the host has done it.
_ddActionValue Extern_changeWallpaper(const ExternArgs& args);
_ddActionValue Extern_showLiveWallpaperPicker(const ExternArgs& args);
/// (kind, name[, argument])
_ddActionValue Extern_startApp(const ExternArgs& args);
/// (activity[, argument[, argument]])
_ddActionValue Extern_liveWallpaperStartForeground(const ExternArgs& args);
