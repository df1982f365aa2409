#include "host/extensions/transfer_functions.h"

#include <cstring>

#include "action/number_text.h"
#include "foundation/file_system.h"
#include "foundation/host_data_calls.h"
#include "foundation/limits.h"
#include "foundation/numeric.h"
#include "host/extensions/callback_functions.h"
#include "host/script_downloader.h"

_ddActionValue DownloadFile(const ExternArgs& args) {
    const char* url = args.stringAt(0);
    const char* localPath = args.filledStringAt(1);
    if (!url || !localPath) return ddNullValue;
    const MallocText wholePath = PetFileSystem::GetWholePath(localPath);
    if (!wholePath || std::strlen(wholePath.get()) > limits::kPathBytes) return ddNullValue;

    ASDownloader* downloader = ASDownloader::GetInstance();
    downloader->ClearDownloaders();
    if (!downloader->HasRoom()) return ddNullValue;
    const int32_t size = args.intAt(2).value_or(clampToInt32(parseInteger(args[2].asText())));
    auto observer = std::make_unique<CActionObserver>(wholePath.get(), size, ASDownloader::GetDownloadId());
    const std::string id = observer->id();
    setCallBack(id.c_str(), args[3], args.self());
    downloader->Download(url, std::move(observer));
    return dd_newActionValue_string(id);
}

_ddActionValue UploadFile(const ExternArgs& args) {
    const char* url = args.stringAt(0);
    const char* file = args.filledStringAt(1);
    if (!url || !file || args.count() < 3) return ddNullValue;
    ASDownloader::GetInstance()->ClearDownloaders();
    const std::string id = ASDownloader::GetInstance()->NewUploadId();
    setCallBack(id.c_str(), args[2], args.self());
    CallJavaUploadFile(id.c_str(), url, file);
    return dd_newActionValue_string(id);
}

_ddActionValue DownloadDone(const ExternArgs& args) {
    return dd_newActionValue_boolean(ASDownloader::GetInstance()->IsDone(args[0].asText()));
}

_ddActionValue CancelDownload(const ExternArgs& args) {
    ASDownloader::GetInstance()->CancelDownload(args[0].asText());
    return ddNullValue;
}

_ddActionValue ContinueDownload(const ExternArgs& args) {
    ASDownloader::GetInstance()->ContinueDownload(args[0].asText());
    return ddNullValue;
}
