// The engine's life, and loading, playing and stopping a movie.
#include "host/flash_engine.h"

#include "foundation/PetThread/message_queue.h"
#include "foundation/file_io.h"
#include "foundation/file_system.h"
#include "graphics/clock.h"
#include "graphics/render.h"
#include "host/extensions/data_provider.h"
#include "host/flash_tls_engine.h"
#include "host/script_downloader.h"
#include "host/sensor_class.h"
#include "player/media_player_shell.h"
#include "player/sound/sound_mixer.h"

RuntimeClass CFlashEngine::classCFlashEngine{kClassName, CreateObject, &BaseClass::classBaseClass};

namespace {
const Class_List registration(&CFlashEngine::classCFlashEngine);
}  // namespace

int LinkStaticDLLCFlashEngine() { return 0; }

std::unique_ptr<IPetPluginInterface> CFlashEngine::CreateObject() { return std::make_unique<CFlashEngine>(); }

CFlashEngine* CFlashEngine::GetInstance() {
    const EngineScope lock;
    return iFlashEngine ? iFlashEngine : pluginNamed<CFlashEngine>(kClassName);
}

CFlashEngine::CFlashEngine() : iInput(PetFileSystem::GetDpi()) {
    FlashTlsEngine::InitAllActionClass();
    iEnv = dd_newActionObject();
    RegisterFunctions();
    iFlashEngine = this;
}

CFlashEngine::~CFlashEngine() {
    // Everything that holds a script value goes before the classes do.
    DestroyPlayer();
    DestroyAsidePlayer();
    MessageQueueManager::Clear(this);
    ClearFlashMsg();
    iEnv = nullptr;
    iDataProvider.reset();
    closeSensorSource();
    ASDownloader::Destroy();
    FlashTlsEngine::Destroy();
    FlashTlsEngine::DestroyAllActionClass();
    closeSoundOutput();
    iFlashEngine = nullptr;
}

int CFlashEngine::Load(const char* path, const TRect& rect, int loops) { return Load(path, rect, kScaleToFit, loops); }

int CFlashEngine::Load(const char* path, TPoint position, int percent, int loops) {
    return Load(path, TRect(position, position), percent, loops);
}

int CFlashEngine::Load(const char* path, const TRect& rect, int percent, int loops) {
    if (!path) return -1;
    const EngineScope lock;
    const MovieRequest request{path, rect, percent, loops};
    iPlaying = false;
    ClearMsg();
    if (iPlayer && IsBusy()) {
        // The rectangle is the engine's from now on, so that the host may still move it before the reload.
        FlashTlsEngine::SetSWFFile(path);
        iMovieRect = rect;
        iLoopCount = loops;
        iDeferredPercent = percent;
        Defer(PlayerRequest::Reload);
        return 0;
    }
    DropTarget();
    return OpenMovie(request);
}

int CFlashEngine::OpenMovie(const MovieRequest& request) {
    DestroyPlayer();
    const std::vector<uint8_t> bytes = FileIO(request.path).ReadFile();
    // The host may have loaded another movie while it read this one.
    DestroyPlayer();

    FlashTlsEngine::SetSWFFile(request.path.c_str());
    iMovieRect = request.rect;
    iLoopCount = request.loops;
    iLoopsDone = 0;
    iHostSetsUpdateBounds = iFullScreen = false;
    iDisplayMode = DisplayMode::kWindow;
    {
        const CritScope imageScope(iImageLock);
        iUpdateRect = ddInvalidRect;
    }
    if (bytes.empty()) return -1;

    PlayerPtr player = dd_newPlayer_file_size2(bytes, iMovieRect.Width(), iMovieRect.Height());
    player->envObject = iEnv;
    ddActionObject_setPrototype(iEnv.get(), ddActionObjectClass);
    ddPlayer_ThemeChanged(player.get(), iThemeKeyColors, iThemeColors);
    if (ddPlayer_readMovie(player.get(), request.percent) != 0) {
        player.reset();
        Stop();
        return -1;
    }
    InstallPlayer(std::move(player), request.percent);
    return 0;
}

void CFlashEngine::InstallPlayer(PlayerPtr player, int percent) {
    iPlayer = std::move(player);
    ddPlayer_makeCurrent(iPlayer.get());
    FlashTlsEngine::SetPlayer(iPlayer.get());
    SetFlashRect(percent);
    iBackground = ddPlayer_getBackgroundColor(iPlayer.get());
    iScheduler.SetInterval(iPlayer->currentInterval);
    BindTarget();
}

PlayerPtr CFlashEngine::TakePlayer() {
    iPlaying = iRequestDeferred = false;
    CancelFrame();
    iInput.follow(nullptr);
    FlashTlsEngine::SetPlayer(nullptr);
    if (iPlayer) ddRender_unbind(iPlayer->mainRender.get());
    return std::move(iPlayer);
}

void CFlashEngine::DestroyPlayer() {
    // A player's end is announced to the host, which may answer with a load.
    while (const PlayerPtr player = TakePlayer()) {
        UnRegisterAllCallBack();
        stopSensorOf(player.get());
    }
}

bool CFlashEngine::IsBusy() const {
    // The timers of a movie that is set aside go on running its scripts, which reach the current player too.
    return (iPlayer && ddPlayer_isBusy(iPlayer.get())) || (iAsidePlayer && ddPlayer_isBusy(iAsidePlayer.get()));
}

void CFlashEngine::Defer(PlayerRequest request) {
    iPlayer->requests.clear(PlayerRequest::Reload);
    iPlayer->requests.set(request);
    iRequestDeferred = true;
    ScheduleFrame();
}

void CFlashEngine::Play() {
    const EngineScope lock;
    if (!iPlayer) return;
    iPlaying = true;
    if (iCanvasMode == CanvasMode::kImage && !iImage) DoInitCanvas(iOwnImageWidth, iOwnImageHeight);
    ScheduleFrame();
    ddSoundMixer_pauseToPlay(iPlayer->soundMixer.get());
    if (MediaPlayerInterface* media = GetMediaPlayerInterface()) media->play();
}

void CFlashEngine::Pause(PauseFlags flags) {
    const EngineScope lock;
    if (!iPlayer) return;
    if (!iRequestDeferred) CancelFrame();
    ClearQueuedMsg();
    Suspend(flags);
}

void CFlashEngine::Suspend(PauseFlags flags) {
    iPlaying = false;
    if (flags.has({PauseFlag::kRedraw, PauseFlag::kDropImage})) iPlayer->fullRedraw = true;
    if (flags.has(PauseFlag::kDropImage)) {
        SetTarget(iCanvasMode, nullptr);
        iHostBitmap.reset();
    }
    // Last, since the host hears of these and may answer with a stop.
    if (!flags.has(PauseFlag::kKeepSound)) ddSoundMixer_pause(iPlayer->soundMixer.get());
    if (MediaPlayerInterface* media = GetMediaPlayerInterface()) media->pause();
}

void CFlashEngine::Stop() {
    const EngineScope lock;
    SetTransparencyFactor(100);
    iPlaying = false;
    ClearMsg();
    if (iPlayer && IsBusy()) return Defer(PlayerRequest::Close);

    DestroyPlayer();
    FlashTlsEngine::SetSWFFile(nullptr);
    {
        const CritScope imageScope(iImageLock);
        iHostBitmap.eraseColor(0);
    }
    DropTarget();
    dd_close();
}

bool CFlashEngine::IsLoaded() {
    const EngineScope lock;
    return FlashTlsEngine::Player() != nullptr;
}

std::string CFlashEngine::CurrentFile() {
    const EngineScope lock;
    const char* path = FlashTlsEngine::SWFFile();
    return path ? path : "";
}

void CFlashEngine::ThemeChanged(std::span<const uint32_t> keyColors, std::span<const uint32_t> colors) {
    const EngineScope lock;
    iThemeKeyColors.assign(keyColors.begin(), keyColors.end());
    iThemeColors.assign(colors.begin(), colors.end());
}

void CFlashEngine::AddEnv(std::string_view name, const _ddActionValue& value) {
    ddActionHash_setValue(&iEnv->properties, name, value);
}

_ddActionValue CFlashEngine::GetEnv(std::string_view name) { return ddActionHash_findValue(&iEnv->properties, name); }

void CFlashEngine::RemoveEnv(std::string_view name) {
    const EngineScope lock;
    ddActionHash_removeValue(&iEnv->properties, name);
}
