// The draw thread. Each frame is one message, which posts the next; at most one is pending.
#include "action/script_heap.h"
#include "foundation/PetThread/thread.h"
#include "foundation/guarded.h"
#include "host/flash_engine.h"
#include "player/sound/sound_mixer.h"

bool CFlashEngine::SetFlashThread(Thread* thread) {
    // The loop would hold the lock for ever.
    if (iEngineLock.CurrentThreadIsOwner()) return false;
    const ImageHoldsSuspended suspended;
    {
        const EngineScope lock;
        if (isEngineClosing()) return true;
        if (drawThread()) return false;
        thread->SetName("drawThread");
        setDrawThread(thread);
        iTickPending = false;
        runGuarded([this] { ScheduleFrame(); });
    }
    runGuarded([thread] { thread->Run(); });
    const EngineScope lock;
    releaseDrawThread();
    return true;
}

void CFlashEngine::OnMessage(Message* message) {
    const ScriptTurn turn;
    switch (message->id) {
        case kFrameTick: return OnFrameTick();
        case kPointerMessage:
        case kGestureMessage:
        case kCallBackMessage: return DispatchFlashMsg(static_cast<const FlashMsg&>(*message->data));
        case kExternFunctionMessage:
            return DoRegisterExternFunction(static_cast<const ExternFunctionMsg&>(*message->data).function);
        case kUpdateMessage:
            if (DrawExposed()) DrawNow();
            return;
    }
}

void CFlashEngine::ScheduleFrame() {
    Thread* thread = drawThread();
    if (!thread || iTickPending || !(iPlaying || iRequestDeferred)) return;
    const int delay = iScheduler.NextFrameTime(iPlayer->currentInterval, common_base::Time());
    iTickPending = thread->PostDelayed(delay, this, kFrameTick);
}

void CFlashEngine::CancelFrame() {
    if (Thread* thread = drawThread()) thread->Clear(this, kFrameTick);
    iTickPending = false;
}

void CFlashEngine::OnFrameTick() {
    iTickPending = false;
    // A frame that ran out of memory may have left its picture and its clip half made.
    if (!runGuarded([this] { DoShowFrame(false); })) runGuarded([this] { BindTarget(); });
    collectCyclesIfGrown();
    ScheduleFrame();
}

FrameResult CFlashEngine::DoShowFrame(bool skipRequests) {
    if (!iPlaying && !iRequestDeferred) return FrameResult::kStopped;
    if (!skipRequests) {
        const FrameResult result = CheckPlayer();
        if (result != FrameResult::kGoOn) return result;
    }

    // Whatever calls the host here keeps the player busy while it does, so the player stays. No one scope spans them
    // all, since only an outermost drain may sweep the clips that have stopped or gone.
    HandleFlashMsg();
    iInput.deliver(iPlayer.get());
    if (!iAudioEnabled || SoundAnimationSynchronize(iPlayer.get())) FrameStep();
    if (iAudioEnabled) ddPlayer_playingSounds(iPlayer.get());
    iInput.retireKeys();
    // A script may have put another movie in the root.
    iInput.follow(iPlayer.get());
    if (iRequestDeferred) return FrameResult::kStopped;

    if (Display()) DrawNow();
    return FrameResult::kDone;
}

void CFlashEngine::FrameStep() {
    _ddPlayer* player = iPlayer.get();
    ddPlayer_executeFrameActions(player);
    ddPlayer_step(player);
    ddPlayer_executeFrameActions(player);
    ddPlayer_executeOnEndActions(player);
}

bool CFlashEngine::SoundAnimationSynchronize(_ddPlayer* player) {
    const int behind = ddPlayer_SoundAnimationCompare(player);
    if (behind == 0 || behind == kNoStreamingSound) return true;
    if (behind == kAnimationAhead) iScheduler.SetNextInterval(iScheduler.GetInterval() / 4);

    // Every step visits every active clip, so the turn bounds how far one frame hurries.
    const uint32_t generation = player->generation;
    for (int step = 0; step < behind && player->generation == generation && !iRequestDeferred; ++step) {
        FrameStep();
        if (!ScriptTurn::charge(player->activeClips.size())) break;
    }
    return false;
}

bool CFlashEngine::PostFlashMsg(std::unique_ptr<FlashMsg> message) {
    const CritScope lock(iMsgListLock);
    if (iMsgList.size() >= limits::kQueuedInputs) return false;
    iMsgList.push_back(std::move(message));
    ++iMsgsPosted;
    return true;
}

size_t CFlashEngine::GetFlashMsgSize() const {
    const CritScope lock(iMsgListLock);
    return iMsgList.size();
}

std::unique_ptr<FlashMsg> CFlashEngine::GetFlashMsg() {
    const CritScope lock(iMsgListLock);
    if (iMsgList.empty()) return nullptr;
    std::unique_ptr<FlashMsg> first = std::move(iMsgList.front());
    iMsgList.pop_front();
    ++iMsgsTaken;
    return first;
}

uint64_t CFlashEngine::FlashMsgsPosted() const {
    const CritScope lock(iMsgListLock);
    return iMsgsPosted;
}

uint64_t CFlashEngine::FlashMsgsTaken() const {
    const CritScope lock(iMsgListLock);
    return iMsgsTaken;
}

void CFlashEngine::HandleFlashMsg() {
    // What is added meanwhile waits for the next frame.
    for (size_t count = GetFlashMsgSize(); count > 0; --count) {
        if (const auto message = GetFlashMsg()) DispatchFlashMsg(*message);
    }
}

void CFlashEngine::DispatchFlashMsg(const FlashMsg& message) {
    if (message.kind == kPointerMessage) {
        const auto& pointer = static_cast<const PointerMsg&>(message);
        HandlePointerEvent2L(pointer.action, pointer.x, pointer.y);
    } else if (message.kind == kGestureMessage) {
        const auto& gesture = static_cast<const GestureMsg&>(message);
        DoHandleGestureEvent(gesture.name, gesture.values);
    } else {
        const auto& callback = static_cast<const CallBackMsg&>(message);
        DoCallBack(callback.name, callback.values);
    }
}

void CFlashEngine::ClearFlashMsg() {
    for (size_t count = GetFlashMsgSize(); count > 0; --count) GetFlashMsg();
}

void CFlashEngine::ClearQueuedMsg() {
    Thread* thread = drawThread();
    if (!thread) return;
    for (const EngineMessage id : {kPointerMessage, kGestureMessage, kCallBackMessage}) thread->Clear(this, id);
}

void CFlashEngine::ClearMsg() {
    ClearQueuedMsg();
    ClearFlashMsg();
}
