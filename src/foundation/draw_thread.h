// What the lower layers need of the engine: its lock and its draw thread. All of this outlives every engine.
//
// The host thread that becomes the draw thread does this:
//
//     Thread* thread = ThreadManager::WrapCurrentThread();
//     setDrawThread(thread);
//     thread->Run();  // Until a dying engine calls quitDrawThread().
//     releaseDrawThread();
#pragma once

#include <cstdint>

#include "foundation/PetThread/critical_section.h"
#include "foundation/PetThread/message.h"

class Thread;

/// Held by whoever touches a player or a script object, and by the draw thread for the whole of every message. It is
/// the outermost lock.
CriticalSection& engineLock();

/// Makes `thread`, or none, the draw thread, and gives it the engine lock as its dispatch lock.
void setDrawThread(Thread* thread);
/// Tells the draw thread's loop to return and forgets the thread. It does not wait, so it may be called under the
/// engine lock and from the draw thread itself.
void quitDrawThread();
/// For a wrapped thread whose loop has returned: it stops being the draw thread, if it still is, and is unwrapped.
void releaseDrawThread();

/// Null when there is none. The pointer may be followed under the engine lock.
Thread* drawThread();
bool isOnDrawThread();

/// From any thread, without waiting for the engine lock. False, and the data is freed, when there is no draw thread or
/// it is quitting.
bool postToDrawThread(MessageHandler* handler, uint32_t id, MessageDataPtr data = nullptr);
