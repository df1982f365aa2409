// The extension functions that download and upload through the host. A transfer's function hears (size, bytes so far,
// 0) as it goes and (size, size, 0) at its end; a download that fails gives (null, null, code).
#pragma once

#include "host/extensions/extern_args.h"

/// (url, localPath, size, function): the id, or null.
_ddActionValue Extern_downloadFile(const ExternArgs& args);
/// (url, file, function): the id, or null.
_ddActionValue Extern_uploadFile(const ExternArgs& args);

// (id) each.

/// True from a download's end until the next transfer starts.
_ddActionValue Extern_downloadDone(const ExternArgs& args);
_ddActionValue Extern_cancelDownload(const ExternArgs& args);
/// The download goes on, and its function hears no more of it.
_ddActionValue Extern_continueDownload(const ExternArgs& args);
