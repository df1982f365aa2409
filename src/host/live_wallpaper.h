// The library runs in the application's main process and in its live wallpaper's, whose scripts send each other plain
// texts through the host. These are the two receiving ends. Without an engine a message is dropped.
#pragma once

#include <memory>

#include "foundation/plugin.h"

class ILiveWallpaperInterface : public IPetPluginInterface {
public:
    static constexpr char kClassName[] = "LiveWallpaper";
    const char* Identify() override { return kClassName; }

    /// A message into the wallpaper's process. From any thread.
    virtual void IPCMainProcessInvokeLiveWallpaper(const char* message) = 0;
};

class LiveWallpaper final : public ILiveWallpaperInterface, public BaseClass {
public:
    static RuntimeClass classLiveWallpaper;
    static std::unique_ptr<IPetPluginInterface> CreateObject() { return std::make_unique<LiveWallpaper>(); }
    const RuntimeClass* GetRuntimeClass() const override { return &classLiveWallpaper; }

    /// "reloadCurrentPath" is for the file system, and anything else for the script.
    void IPCMainProcessInvokeLiveWallpaper(const char* message) override;

private:
    static void IPCSendMsgToFlash(const char* message);
};

/// Keeps the class record in a program that links the engine as an archive.
int LinkStaticDLLLiveWallpaper();

/// A message into the main process. From any thread.
void IPCSendMsgToFlash(const char* message);
