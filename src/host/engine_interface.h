// What the engine offers to those who find it as a plug-in. Any thread may call. An operation waits for the engine lock
// unless it says otherwise; one that takes or gives a script value is for a caller who holds that lock already.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "action/value.h"
#include "foundation/flags.h"
#include "foundation/plugin.h"
#include "foundation/screen_rect.h"
#include "host/extern_function.h"

class IPetAnimationObserver;

enum class PauseFlag : int32_t {
    /// The next frame is drawn whole.
    kRedraw = 0x1,
    /// The image is given up, and the next frame is drawn whole.
    kDropImage = 0x2,
    kKeepSound = 0x4,
};
using PauseFlags = Flags<PauseFlag>;

/// As a count of passes. 0 and 1 both play once.
inline constexpr int kLoopForever = -1;
/// As a scale in percent: whatever fits the movie into its rectangle.
inline constexpr int kScaleToFit = -1;

using CallBackValues = std::vector<_ddActionValue>;

class IFlashEngineAndroidInterface : public IPetPluginInterface {
public:
    static constexpr char kClassName[] = "CFlashEngine";
    const char* Identify() override { return kClassName; }

    virtual void SetObserver(IPetAnimationObserver* observer) = 0;
    /// How opaque nDraw paints the image. It does not wait.
    virtual void SetTransparencyFactor(int percent) = 0;

    /// Replaces the movie and drops the drawing target: 0, or -1 for a file that is missing or no movie. While a script
    /// runs, it answers 0, and the next frame loads the movie, keeps the target and plays.
    virtual int Load(const char* path, const TRect& rect, int loops) = 0;
    virtual int Load(const char* path, TPoint position, int percent, int loops) = 0;
    virtual void Play() = 0;
    /// Callbacks that wait for the draw thread are dropped.
    virtual void Pause(PauseFlags flags) = 0;
    /// Frees the movie and drops the drawing target. While a script runs, the next frame does it.
    virtual void Stop() = 0;

    /// Moves the movie, and tells the host.
    virtual void SetPostion(TPoint position) = 0;
    virtual TPoint GetPosition() = 0;

    virtual void RegisterExternFunction(const TExternFunction& function) = 0;
    virtual void RegisterExternFunction(std::span<const TExternFunction2> table) = 0;

    /// It does not wait.
    virtual bool IsExistCallBack(std::string_view name) = 0;
    virtual void RegisterCallBackFunction(std::string_view name, const _ddActionValue& function,
                                          const _ddActionValue& thisObject) = 0;
    /// Under a name that stands for the function, which it answers. None for a value that is no function.
    virtual std::optional<std::string> RegisterCallBackFunction(const _ddActionValue& function,
                                                                const _ddActionValue& thisObject) = 0;
    virtual void UnRegisterCallBackFunction(const _ddActionValue& function) = 0;
    virtual void UnRegisterCallBackFunction(std::string_view name) = 0;
    /// Runs the named callback: at once on the draw thread and while there is none, otherwise later and without
    /// waiting. A caller without the engine lock passes values that it shares with nobody, and detached objects.
    /// Their counts are plain, so it moves them in from a named list: a braced list in the call would keep copies.
    virtual void CallBack(std::string_view name, CallBackValues values) = 0;

    /// Sets a property of the object that scripts know as "_env".
    virtual void AddEnv(std::string_view name, const _ddActionValue& value) = 0;

    virtual bool IsLoaded() = 0;
    /// Empty for none.
    virtual std::string CurrentFile() = 0;
    /// The stage, in screen pixels.
    virtual TSize GetSize() = 0;
    /// The movie's own size, divided by the scale.
    virtual TSize GetInitialSize() = 0;
    virtual double GetScale() = 0;
    virtual void SizeChanged(const TRect& rect, int percent) = 0;

    /// Undefined for a name that is not set.
    virtual _ddActionValue GetEnv(std::string_view name) = 0;
};
