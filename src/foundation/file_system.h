// What the host tells us of its screen and storage, and a few direct operations on folders. From any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "foundation/holders.h"
#include "foundation/screen_rect.h"

/// For reading. Null for anything but a regular file: a pipe or a device is neither waited for nor read.
FilePtr openRegularFile(const char* path);
/// For writing, made when it is missing; links are followed. Null for anything but a regular file: a pipe or a device
/// is neither waited for nor written.
FilePtr openRegularFileForWriting(const char* path);
/// A name that leads to the open file itself, whatever has since become of the name that it was opened by.
std::string nameOfOpenFile(std::FILE* file);

class PetFileSystem {
public:
    PetFileSystem() = delete;

    /// The host's answers; null when it gives none.
    static MallocText GetCurrentPath();
    static MallocText GetWholePath(const char* name);
    static MallocText GetQuillbyDirName();

    /// Takes the status bar, at the current dpi, off the height. Nothing changes when either number is 0.
    static void SetScreenSize(int screenWidth, int screenHeight);
    static TSize GetScreenSize() { return {width, height}; }
    /// The screen size as the host's resources are filed under it: "480_775".
    static std::string GetScreenKey();

    static void SetDpi(int newDpi) { dpi = newDpi; }
    static int GetDpi() { return dpi; }

    /// A change asks for the current path to be reloaded.
    static void SetHasSDCard(bool present);
    static bool GetHasSDCard() { return hasSDCard; }

    static void SetMinMaxVersionCode(int min, int max);
    /// -1 below the window, 1 above it, 0 inside.
    static int CheckVersionCode(int version);

    /// True once after the flag was set.
    static bool getMustReadFromData() { return aMustReadFromData.exchange(false); }
    static void setMustReloadCurrentPath(bool must) { aMustReloadCurrentPath = must; }
    static bool getMustReloadCurrentPath() { return aMustReloadCurrentPath; }

    static bool IsFileExist(const char* path);
    /// A link to a folder is no folder.
    static bool IsDir(const char* path);
    /// 0 for a file that is not there.
    static int64_t GetFileSize(const char* path);

    /// Makes the folder that `path` lies in. 0 when that is there afterwards, else -1.
    static int MkDir(const char* path);
    /// Makes every folder on the way to `path`, and `path` itself when it holds no dot at all. 0 when the last folder
    /// that was missing has been made; -1 when it has not, or none was missing.
    static int MkDirAll(const char* path);
    /// Removes a folder with the folders and regular files in it; links are not followed. 0 or -1.
    static int RemoveDir(const char* path);

private:
    static inline std::atomic<int> width = 0;
    static inline std::atomic<int> height = 0;
    static inline std::atomic<int> dpi = 160;
    static inline std::atomic<bool> hasSDCard = false;
    static inline std::atomic<int> minVersionCode = 0;
    static inline std::atomic<int> maxVersionCode = 0;
    static inline std::atomic<bool> aMustReadFromData = false;
    static inline std::atomic<bool> aMustReloadCurrentPath = false;
};
