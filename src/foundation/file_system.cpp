#include "foundation/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "foundation/host_calls.h"
#include "foundation/limits.h"
#include "foundation/numeric.h"

namespace {

// The status bar is this many pixels high at this density.
constexpr float kStatusBarHeight = 19;
constexpr float kStatusBarDpi = 120;

constexpr size_t kLongestFolderPath = 511;
constexpr mode_t kFolderMode = 0777;
constexpr mode_t kFileMode = 0666;

void closeFolder(DIR* folder) { closedir(folder); }

int removeTree(const std::string& path, int depthLeft) {
    // The check for a link must not see a final slash, which would make it follow the link.
    if (depthLeft > 0 && PetFileSystem::IsDir(path.c_str())) {
        const Owned<DIR, closeFolder> folder(opendir(path.c_str()));
        while (const dirent* entry = folder ? readdir(folder.get()) : nullptr) {
            const std::string_view name = entry->d_name;
            const std::string child = path + '/' + entry->d_name;
            struct stat status {};
            if (name == "." || name == ".." || lstat(child.c_str(), &status) != 0) continue;
            if (S_ISDIR(status.st_mode)) removeTree(child, depthLeft - 1);
            if (S_ISREG(status.st_mode)) unlink(child.c_str());
        }
    }
    return rmdir(path.c_str());
}

/// Without O_NONBLOCK, opening a pipe would wait for its other end.
FilePtr openRegular(const char* path, int flags, const char* mode) {
    const int descriptor = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kFileMode);
    if (descriptor < 0) return nullptr;
    struct stat status;
    FilePtr file(fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) ? fdopen(descriptor, mode) : nullptr);
    if (!file) close(descriptor);
    return file;
}

}  // namespace

FilePtr openRegularFile(const char* path) { return openRegular(path, O_RDONLY, "rb"); }

FilePtr openRegularFileForWriting(const char* path) { return openRegular(path, O_WRONLY | O_CREAT, "wb"); }

std::string nameOfOpenFile(std::FILE* file) { return "/proc/self/fd/" + std::to_string(fileno(file)); }

MallocText PetFileSystem::GetCurrentPath() { return CallJavaGetRootPath(); }
MallocText PetFileSystem::GetWholePath(const char* name) { return CallJavaGetFullPath(name); }
MallocText PetFileSystem::GetQuillbyDirName() { return CallJavaGetReleasePath(); }

void PetFileSystem::SetScreenSize(int screenWidth, int screenHeight) {
    if (screenWidth == 0 || screenHeight == 0) return;
    const float statusBar = static_cast<float>(dpi) / kStatusBarDpi * kStatusBarHeight;
    width = screenWidth;
    height = wrappingSubtract(screenHeight, saturate<int32_t>(statusBar));
}

std::string PetFileSystem::GetScreenKey() { return std::to_string(width) + '_' + std::to_string(height); }

void PetFileSystem::SetHasSDCard(bool present) {
    if (hasSDCard.exchange(present) != present) aMustReloadCurrentPath = true;
}

void PetFileSystem::SetMinMaxVersionCode(int min, int max) {
    minVersionCode = min;
    maxVersionCode = max;
}

int PetFileSystem::CheckVersionCode(int version) {
    return version < minVersionCode ? -1 : version > maxVersionCode ? 1 : 0;
}

bool PetFileSystem::IsFileExist(const char* path) { return path && access(path, F_OK) == 0; }

bool PetFileSystem::IsDir(const char* path) {
    struct stat status {};
    return path && lstat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

int64_t PetFileSystem::GetFileSize(const char* path) {
    struct stat status {};
    return path && stat(path, &status) == 0 ? status.st_size : 0;
}

int PetFileSystem::MkDir(const char* path) {
    const std::string_view whole = path ? path : "";
    const size_t slash = whole.rfind('/');
    if (slash == whole.npos) return -1;
    const std::string parent(whole.substr(0, slash + 1));
    return IsFileExist(parent.c_str()) ? 0 : mkdir(parent.c_str(), kFolderMode);
}

int PetFileSystem::MkDirAll(const char* path) {
    const std::string_view whole = path ? path : "";
    if (whole.empty() || whole.size() > kLongestFolderPath) return -1;
    int result = -1;
    const auto make = [&result](std::string_view prefix) {
        const std::string folder(prefix);
        if (!IsFileExist(folder.c_str())) result = mkdir(folder.c_str(), kFolderMode);
    };
    for (size_t slash = whole.find('/', 1); slash != whole.npos; slash = whole.find('/', slash + 1)) {
        make(whole.substr(0, slash));
    }
    if (whole.find('.') == whole.npos) make(whole);
    return result;
}

int PetFileSystem::RemoveDir(const char* path) {
    const std::string_view whole = path ? path : "";
    return removeTree(std::string(whole.substr(0, whole.find_last_not_of('/') + 1)), limits::kTreeDepth);
}
