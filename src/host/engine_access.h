// How a host's thread gets at the engine, and how the engine ends under such threads.
//
// A thread pins the engine while it uses it. Destroying first closes the engine, which stops the movie, ends the draw
// thread's loop and refuses new pins, and deletes it once the last pin is gone. Only then can there be a new one.
//
// The locks, outermost first: the engine lock; the image lock or the input lock, never both; then those of lists and
// queues. A host may hold the image lock across any native, so it is given up while that waits for the engine lock.
#pragma once

#include "foundation/PetThread/critical_section.h"
#include "foundation/draw_thread.h"

class CFlashEngine;

/// Guards the pixels that the host sees. It outlives every engine, so that a host may hold it while one is destroyed.
CriticalSection& imageLock();

/// The host's own holds on the image lock. A release without a hold does nothing.
void holdImageForHost() noexcept;
void releaseImageForHost() noexcept;

/// Gives up the host's holds on this thread for the length of a scope.
class ImageHoldsSuspended {
public:
    ImageHoldsSuspended() noexcept;
    ~ImageHoldsSuspended();
    ImageHoldsSuspended(const ImageHoldsSuspended&) = delete;
    ImageHoldsSuspended& operator=(const ImageHoldsSuspended&) = delete;

private:
    int holds_;
};

/// Holds the engine lock, on a thread that may be the host's.
class EngineScope {
    const ImageHoldsSuspended suspended_;
    const CritScope lock_{engineLock()};
};

enum class EngineLookup {
    /// Never waits. A script's dialog may hold the engine lock until the calling thread has answered it.
    kExisting,
    /// Makes the engine too, if that takes no waiting.
    kWithoutWaiting,
    /// Waits for a closing engine to go, and makes one when there is none.
    kWaiting,
};

/// Keeps the engine, if there is one, from being deleted: `if (const EnginePin engine{lookup}) engine->Play();`
/// Code that holds the engine lock needs no pin.
class EnginePin {
public:
    explicit EnginePin(EngineLookup lookup);

    explicit operator bool() const noexcept { return engine_ != nullptr; }
    CFlashEngine* operator->() const noexcept { return engine_; }

private:
    /// Counts the pin.
    class Admission {
    public:
        explicit Admission(bool waits);
        ~Admission();
        Admission(const Admission&) = delete;
        Admission& operator=(const Admission&) = delete;

        explicit operator bool() const noexcept { return admitted_; }

    private:
        bool waits_;
        bool admitted_;
    };

    friend void destroyEngine();

    const Admission admission_;
    CFlashEngine* engine_ = nullptr;
};

/// Closes the engine and returns when it is gone. From inside a call to the host it returns at once: there is no engine
/// for the rest of that call, and the closed one is deleted when the thread has left it.
void destroyEngine();

/// Whether the engine is closed and waits for its pins to go. It turns true under the engine lock.
bool isEngineClosing();
