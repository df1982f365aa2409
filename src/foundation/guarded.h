// Where an exception ends: at a message loop, a thread's entry or a native.
#pragma once

/// Runs `work`. False when it threw, which in this library means that memory ran out.
template <class Work>
bool runGuarded(Work&& work) noexcept {
    try {
        work();
        return true;
    } catch (...) {
        return false;
    }
}
