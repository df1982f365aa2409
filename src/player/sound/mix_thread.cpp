/*
 * Runs a mixer's loop on its own thread. Start posts this object as a message, OnMessage stays
 * inside the loop until it returns, and Stop clears the message and lowers the running flag. The
 * list lock guards that flag.
 */
#include "player/sound/mix_thread.h"

#include "foundation/PetThread/thread.h"
#include "foundation/guarded.h"
#include "player/sound/sound_mixer.h"

CMixThread::CMixThread() = default;
CMixThread::~CMixThread() = default;

bool CMixThread::Start(_ddSoundMixer* mixer) {
    if (!thread_) {
        auto thread = std::make_unique<Thread>();
        thread->SetName("MixThread");
        mixer_ = mixer;
        if (!thread->Start()) return false;
        thread_ = std::move(thread);
    }
    const CritScope lock(listLock_);
    if (!mixer_->running) mixer_->running = thread_->Post(this);
    return mixer_->running;
}

void CMixThread::Stop() {
    if (!thread_) return;
    thread_->Clear(this);
    const CritScope lock(listLock_);
    mixer_->running = false;
}

void CMixThread::OnMessage(Message*) {
    {
        const CritScope lock(listLock_);
        if (!mixer_->running) return;
        // Set under the same lock as the test, so a Stop that has returned finds the loop either
        // marked as mixing or unable to begin.
        mixing_ = true;
    }
    runGuarded([this] { ddSoundMixer_play(mixer_); });
    mixing_ = false;
}
