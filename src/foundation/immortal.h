// A virtual machine ends the process without unloading us, so our threads are still running while static destructors
// do. Whatever those threads touch is therefore never destroyed.
#pragma once

#include <cstddef>
#include <new>

/// A function-local static without a destructor: `static Immortal<Registry> registry; return *registry;`
template <class T>
class Immortal {
public:
    template <class... Arguments>
    explicit Immortal(const Arguments&... arguments) {
        ::new (storage_) T(arguments...);
    }
    Immortal(const Immortal&) = delete;
    Immortal& operator=(const Immortal&) = delete;

    T& operator*() noexcept { return *operator->(); }
    T* operator->() noexcept { return std::launder(reinterpret_cast<T*>(storage_)); }

private:
    alignas(T) std::byte storage_[sizeof(T)];
};
