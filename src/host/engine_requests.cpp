// What the start of a frame does about the requests that scripts and the host have left with the player.
#include "host/flash_engine.h"
#include "host/flash_tls_engine.h"
#include "host/sensor_class.h"
#include "player/display/draw_clip.h"

FrameResult CFlashEngine::CheckPlayer() {
    const auto requests = iPlayer->requests.get();
    if (requests.has(PlayerRequest::Reload)) return Reload();
    if (requests.has(PlayerRequest::Stop)) {
        Stop();
        return FrameResult::kStopped;
    }
    if (requests.has({PlayerRequest::Close, PlayerRequest::CloseAll})) {
        if (!requests.has(PlayerRequest::Close)) DestroyAsidePlayer();
        Stop();
        return Complete();
    }
    if (requests.has(PlayerRequest::Resume)) return Resume();
    if (requests.has(PlayerRequest::Pause)) return SetAside();
    return UpdateRunState() ? FrameResult::kGoOn : FrameResult::kStopped;
}

FrameResult CFlashEngine::Complete() {
    iObserver.AnimationPlayComplete();
    return FrameResult::kStopped;
}

FrameResult CFlashEngine::Reload() {
    // The host was told that its load succeeded and has set up its target since, so that stays.
    ClearMsg();
    const int result = OpenMovie({CurrentFile(), iMovieRect, iDeferredPercent, iLoopCount});
    if (result == 0) {
        Play();
    } else {
        Stop();
        iObserver.AnimationPlayError(result);
    }
    return FrameResult::kDone;
}

FrameResult CFlashEngine::SetAside() {
    SetTransparencyFactor(100);
    DestroyAsidePlayer();
    if (!iPlayer) return FrameResult::kStopped;

    BackupCallBack();
    iAsidePlayer = TakePlayer();
    FlashTlsEngine::SetPausePlayer(iAsidePlayer.get());
    FlashTlsEngine::SetLastSWF(FlashTlsEngine::SWFFile());
    FlashTlsEngine::SetSWFFile(nullptr);
    iAsideImage = {iCanvasMode, SetTarget(iCanvasMode, nullptr)};
    CallJavaIsForeground();
    return Complete();
}

FrameResult CFlashEngine::Resume() {
    Stop();
    if (!iAsidePlayer) return Complete();
    iObserver.AnimationPlayResume();
    ResumePlayer();
    CallJavaIsForeground();
    Play();
    return FrameResult::kDone;
}

void CFlashEngine::ResumePlayer() {
    DestroyPlayer();
    FlashTlsEngine::SetSWFFile(FlashTlsEngine::LastSWF());
    FlashTlsEngine::SetLastSWF("");
    FlashTlsEngine::SetPausePlayer(nullptr);
    ResumeCallBack();
    iLoopsDone = 0;

    // A target that the host has set up on hearing of the resume is the one that it looks at.
    ParkedTarget parked = std::exchange(iAsideImage, {});
    if (!iImage) SetTarget(parked.mode, std::move(parked.image));

    iMovieRect.SetSize({iAsidePlayer->screenWidth, iAsidePlayer->screenHeight});
    iAsidePlayer->requests.clear(iAsidePlayer->requests.get());
    InstallPlayer(std::move(iAsidePlayer), kScaleToFit);
}

void CFlashEngine::DestroyAsidePlayer() {
    if (!iAsidePlayer) return;
    FlashTlsEngine::SetPausePlayer(nullptr);
    FlashTlsEngine::SetLastSWF(nullptr);
    FlashTlsEngine::SetPauseCbkManger(nullptr);
    iAsideImage = {};
    stopSensorOf(iAsidePlayer.get());
    dd_destroyPausePlayer(iAsidePlayer.release());
}

void CFlashEngine::BackupCallBack() {
    auto aside = std::make_unique<CCallBackManger>();
    aside->TakeOver(iCallBackManger);
    FlashTlsEngine::SetPauseCbkManger(std::move(aside));
}

void CFlashEngine::ResumeCallBack() {
    if (CCallBackManger* aside = FlashTlsEngine::PauseCbkManger()) iCallBackManger.TakeOver(*aside);
    FlashTlsEngine::SetPauseCbkManger(nullptr);
}

bool CFlashEngine::UpdateRunState() {
    const _ddDrawClip* root = ddPlayer_getPlayClip(iPlayer.get());
    if (!iPlaying || ddDrawClip_getCurrentFrame(root) < ddDrawClip_getTotalFrames(root) - 1) return iPlaying;

    // A movie that rests on its last frame counts a pass for every frame.
    iLoopsDone = clampToInt32(int64_t{iLoopsDone} + 1);
    if (iLoopsDone == (iLoopCount == 0 ? 1 : iLoopCount)) {
        iPlaying = false;
        iObserver.AnimationPlayComplete();
    } else {
        iObserver.AnimationPlayOnce();
    }
    return iPlaying;
}
