// The one engine of a process: it loads a movie into a player, fits it to the screen, runs its frames on the draw
// thread and stands between its scripts and the host.
//
// The host may call back into the engine from inside any call that the engine makes to it. So nothing that was read
// before such a call is trusted after it, and while a script runs the player is only asked to end, at the next frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>

#include "foundation/PetThread/message.h"
#include "host/animation_observer.h"
#include "host/callback_table.h"
#include "host/engine_access.h"
#include "host/engine_interface.h"
#include "host/flash_messages.h"
#include "host/host_input.h"
#include "host/shared_image.h"
#include "host/time_scheduler.h"
#include "player/display/video_view.h"
#include "player/player.h"

class ASDataProvider;
class SkCanvas;

enum class FrameResult {
    /// The frame was shown, or went into a reload or a resume.
    kDone = 0,
    /// No request is waiting and the movie plays: the frame goes on.
    kGoOn = 5,
    kStopped = -3,
};

class CFlashEngine final : public IFlashEngineAndroidInterface, public BaseClass, public MessageHandler {
public:
    static RuntimeClass classCFlashEngine;
    static std::unique_ptr<IPetPluginInterface> CreateObject();
    const RuntimeClass* GetRuntimeClass() const override { return &classCFlashEngine; }

    /// The engine, made now if need be; null while the library is not loaded. It lasts for as long as the caller holds
    /// the engine lock or a pin.
    static CFlashEngine* GetInstance();
    static void DestroyFlashEngine() { destroyEngine(); }

    /// Both under the engine lock.
    CFlashEngine();
    ~CFlashEngine() override;

    // The movie

    int Load(const char* path, const TRect& rect, int percent, int loops);
    int Load(const char* path, const TRect& rect, int loops) override;
    int Load(const char* path, TPoint position, int percent, int loops) override;
    void Play() override;
    void Pause(PauseFlags flags) override;
    void Stop() override;
    bool IsLoaded() override;
    std::string CurrentFile() override;

    /// The engine always reports to the host.
    void SetObserver(IPetAnimationObserver*) override {}
    /// For the next movie: each key colour is drawn as the colour at the same index.
    void ThemeChanged(std::span<const uint32_t> keyColors, std::span<const uint32_t> colors);
    void SetEnableAudio(bool enabled) { iAudioEnabled = enabled; }
    bool GetEnableAudio() const { return iAudioEnabled; }

    void AddEnv(std::string_view name, const _ddActionValue& value) override;
    _ddActionValue GetEnv(std::string_view name) override;
    void RemoveEnv(std::string_view name);

    // Its place on the screen

    void SizeChanged(const TRect& rect, int percent) override;
    /// Tells the script the size of the stage in the movie's own pixels. Under the engine lock.
    void SizeChangedCallback();
    void SetDisplay(bool fullScreen, bool keepPosition);
    /// Without `keepMatrix` the picture also moves inside its image.
    void SetPositionInC(int x, int y, bool keepMatrix);
    void SetPostion(TPoint position) override;
    TPoint GetPosition() override;
    TSize GetSize() override;
    TSize GetInitialSize() override;
    double GetScale() override;

    // The draw thread

    /// Makes the calling thread, wrapped as `thread`, the draw thread until the engine is destroyed, and then unwraps
    /// it. False at once when there is one already, and from inside a call to the host. The caller holds a pin.
    bool SetFlashThread(Thread* thread);
    Thread* GetDrawThread() const { return drawThread(); }
    void OnMessage(Message* message) override;

    /// The list that the next frame works through; any thread may add to it without waiting. False when it is full.
    bool PostFlashMsg(std::unique_ptr<FlashMsg> message);
    size_t GetFlashMsgSize() const;
    /// How many entries have ever been added to the list, and how many frames have taken or cleared off it. An entry
    /// numbered n has been dealt with once the second count reaches n, however busy other posters keep the list.
    uint64_t FlashMsgsPosted() const;
    uint64_t FlashMsgsTaken() const;

    // Extension functions and callbacks

    void RegisterExternFunction(const TExternFunction& function) override;
    void RegisterExternFunction(std::span<const TExternFunction2> table) override;

    bool IsExistCallBack(std::string_view name) override;
    void RegisterCallBackFunction(std::string_view name, const _ddActionValue& function,
                                  const _ddActionValue& thisObject) override;
    std::optional<std::string> RegisterCallBackFunction(const _ddActionValue& function,
                                                        const _ddActionValue& thisObject) override;
    void UnRegisterCallBackFunction(const _ddActionValue& function) override;
    void UnRegisterCallBackFunction(std::string_view name) override;
    void UnRegisterAllCallBack();
    void CallBack(std::string_view name, CallBackValues values) override;

    // Input. None of these waits for the engine lock once there is a draw thread.

    void HandlePointerEvent2L(int action, float x, float y);
    /// The same, at the next frame.
    void HandlePointerEvent(int action, float x, float y);
    /// False without a movie.
    bool HandleKeyDown(int code) { return iInput.keyDown(code); }
    bool HandleKeyUp(int code) { return iInput.keyUp(code); }

    /// True when the gesture was queued, which takes a script that listens.
    bool HandleGestureEvent(std::string_view name, const GestureValues& values);
    bool onDown(float x, float y) { return HandleGestureEvent("down", {x, y}); }
    void onShowPress(float, float) {}
    bool onSingleTapUp(float x, float y) { return HandleGestureEvent("singletapup", {x, y}); }
    bool onLongPress(float x, float y) { return HandleGestureEvent("longpress", {x, y}); }
    bool onScroll(const GestureValues& values) { return HandleGestureEvent("scroll", values); }
    bool onFling(const GestureValues& values) { return HandleGestureEvent("fling", values); }

    // The drawing target. Null leaves none; sizes that make no image are refused and change nothing.

    void InitCanvas(JNIEnv* env, jintArray pixels, int rowStride, int width, int height);
    void InitCanvas(const SkBitmap* bitmap);
    void InitCanvas(int width, int height);
    void InitSurface(jobject surface);
    /// A view is told to repaint all of itself after the next frame.
    void SetDrawView(jobject view, bool clear);
    /// From now on only these pixels of the stage are drawn.
    void SetUpdateBounds(int x, int y, int width, int height);

    // The host's side of the image. None of these waits for the engine lock.

    static void LockImage() { holdImageForHost(); }
    static void UnlockImage() { releaseImageForHost(); }
    void SetTransparencyFactor(int percent) override;
    void nDraw(SkCanvas* canvas, int x, int y);
    VideoView* getVideoView() { return &iVideoView; }
    /// Draws what new update bounds have uncovered, or has the draw thread do it.
    void update();
    /// As "jpg", "webp" or else PNG; scaled when both sides are above 0. True when the file was written.
    bool ScreenCapture(const char* path, std::string_view format, int width, int height);

private:
    enum class CanvasMode { kNone, kSurface, kImage };
    enum class DisplayMode { kWindow, kFullScreenInPlace, kFullScreen };

    struct MovieRequest {
        std::string path;
        TRect rect;
        int percent;
        int loops;
    };

    /// A target with all that has to come back with it.
    struct ParkedTarget {
        CanvasMode mode = CanvasMode::kNone;
        std::unique_ptr<SharedImage> image;
    };

    // All of these but DoHandlePointerEvent run under the engine lock.

    bool IsBusy() const;
    void Defer(PlayerRequest request);
    int OpenMovie(const MovieRequest& request);
    void InstallPlayer(PlayerPtr player, int percent);
    PlayerPtr TakePlayer();
    void DestroyPlayer();
    void Suspend(PauseFlags flags);

    FrameResult CheckPlayer();
    FrameResult Reload();
    FrameResult Complete();
    FrameResult SetAside();
    FrameResult Resume();
    void ResumePlayer();
    void DestroyAsidePlayer();
    void BackupCallBack();
    void ResumeCallBack();
    bool UpdateRunState();

    void SetFlashRect(int percent);

    void ScheduleFrame();
    void CancelFrame();
    void OnFrameTick();
    FrameResult DoShowFrame(bool skipRequests);
    void FrameStep();
    /// True when the frame is to take its usual one step.
    bool SoundAnimationSynchronize(_ddPlayer* player);
    bool Display();
    void Draw();
    void DrawNow();

    std::unique_ptr<FlashMsg> GetFlashMsg();
    void HandleFlashMsg();
    void DispatchFlashMsg(const FlashMsg& message);
    void ClearFlashMsg();
    void ClearQueuedMsg();
    void ClearMsg();

    void RegisterFunctions();
    void DoRegisterExternFunction(const TExternFunction& function);
    void DoCallBack(std::string_view name, const CallBackValues& values);
    void DoHandlePointerEvent(const PointerReport& report);
    void DoHandleGestureEvent(std::string_view name, const GestureValues& values);

    std::unique_ptr<SharedImage> SetTarget(CanvasMode mode, std::unique_ptr<SharedImage> image);
    void BindTarget();
    void DropTarget();
    void DoInitCanvas(int width, int height);
    void NoteExposure();
    bool DrawExposed();

    static inline CFlashEngine* iFlashEngine = nullptr;

    CriticalSection& iEngineLock = engineLock();
    CriticalSection& iImageLock = imageLock();

    // Under the engine lock.
    PlayerPtr iPlayer;
    PlayerPtr iAsidePlayer;
    ParkedTarget iAsideImage;
    Ref<_ddActionObject> iEnv;
    std::unique_ptr<ASDataProvider> iDataProvider;
    AnimationObserver iObserver;
    CTimeScheduler iScheduler;
    std::vector<uint32_t> iThemeKeyColors;
    std::vector<uint32_t> iThemeColors;
    bool iPlaying = false;
    bool iTickPending = false;
    /// The host has asked for a load or a stop that the next tick owes it, playing or not.
    bool iRequestDeferred = false;
    int iDeferredPercent = kScaleToFit;
    int iLoopCount = 0;
    int iLoopsDone = 0;
    uint32_t iBackground = 0;
    TRect iMovieRect;
    bool iFullScreen = false;
    DisplayMode iDisplayMode = DisplayMode::kWindow;
    CanvasMode iCanvasMode = CanvasMode::kNone;
    /// The pixels of the host's Bitmap, which Stop erases.
    SkBitmap iHostBitmap;
    int iOwnImageWidth = 0;
    int iOwnImageHeight = 0;
    bool iHostSetsUpdateBounds = false;
    bool iFullRedrawOnce = false;
    bool iClearBeforeDraw = false;

    // Under the image lock. The target changes under the engine lock too, so either is enough to follow the pointer.
    std::unique_ptr<SharedImage> iImage;
    bool iImageDrawn = false;
    /// What has changed since the host last had the image painted.
    _ddRect iUpdateRect;
    VideoView iVideoView;

    // These guard themselves.
    std::atomic<bool> iAudioEnabled = false;
    std::atomic<int> iAlpha = 255;
    /// Something waits on the player's exposed list.
    std::atomic<bool> iExposed = false;
    HostInput iInput;
    CCallBackManger iCallBackManger;
    mutable CriticalSection iMsgListLock;
    std::deque<std::unique_ptr<FlashMsg>> iMsgList;
    uint64_t iMsgsPosted = 0;
    uint64_t iMsgsTaken = 0;
};

/// Keeps the engine's class record in a program that links the engine as an archive.
int LinkStaticDLLCFlashEngine();

/// CallBack for a thread of the host's that holds no pin. Without an engine nothing happens.
void callBackFromHost(std::string_view name, CallBackValues values);

CallBackValues intValues(std::initializer_list<int32_t> numbers);
