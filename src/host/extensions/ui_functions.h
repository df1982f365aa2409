// The extension functions for the host's toasts, dialogs, wallpaper and activities. Arguments that do not fit call
// nothing. A dialog holds the draw thread until the user has answered.
#pragma once

#include "host/extensions/extern_args.h"

/// (text[, position[, duration[, extra]]]): the options count only when all that are given have their types.
_ddActionValue ShowToast(const ExternArgs& args);
_ddActionValue ShowToastInLiveWallpaper(const ExternArgs& args);
/// (kind[, content])
_ddActionValue doNotices(const ExternArgs& args);

/// (title, items): the choice, or "-1".
_ddActionValue PopListQueryDialog(const ExternArgs& args);
/// (text, "1" or "2")
_ddActionValue ShowDialog(const ExternArgs& args);
/// (title[, unused[, maxLength]]): what was entered, or null.
_ddActionValue popInputDialog(const ExternArgs& args);
/// Stored movies call it, and it shows nothing.
_ddActionValue popPasswdDialog(const ExternArgs& args);

/// (path below the current one): 1 when the host has done it.
_ddActionValue ChangeWallpaper(const ExternArgs& args);
_ddActionValue ShowLiveWallpaperPicker(const ExternArgs& args);
/// (kind, name[, argument])
_ddActionValue StartApp(const ExternArgs& args);
/// (activity[, argument[, argument]])
_ddActionValue LiveWallpaperStartQuillbyActivity(const ExternArgs& args);
