// The extension functions that download and upload through the host. A transfer's function hears (size, bytes so far,
// 0) as it goes and (size, size, 0) at its end; a download that fails gives (null, null, code).
#pragma once

#include "host/extensions/extern_args.h"

/// (url, localPath, size, function): the id, or null.
_ddActionValue DownloadFile(const ExternArgs& args);
/// (url, file, function): the id, or null.
_ddActionValue UploadFile(const ExternArgs& args);

// (id) each.

/// True from a download's end until the next transfer starts.
_ddActionValue DownloadDone(const ExternArgs& args);
_ddActionValue CancelDownload(const ExternArgs& args);
/// The download goes on, and its function hears no more of it.
_ddActionValue ContinueDownload(const ExternArgs& args);
