// A back pointer that reads as null once its target is gone. The links to one target form a list that runs through
// the links themselves, so making, moving and dropping one allocates nothing. A target and its links belong to one
// thread at a time.
#pragma once

#include <cstddef>

class WeakLink;

/// Base of everything that a Weak can point at.
class WeakTarget {
public:
    WeakTarget(const WeakTarget&) = delete;
    WeakTarget& operator=(const WeakTarget&) = delete;

    /// Makes every link null now. A target whose teardown runs other code calls this first.
    void clearWeakLinks() noexcept;

protected:
    WeakTarget() = default;
    ~WeakTarget() { clearWeakLinks(); }

private:
    friend class WeakLink;
    WeakLink* firstLink_ = nullptr;
};

/// What Weak<T> is for any T.
class WeakLink {
protected:
    WeakLink() = default;
    WeakLink(const WeakLink& other) noexcept { follow(other); }
    WeakLink& operator=(const WeakLink& other) noexcept {
        if (this != &other) follow(other);
        return *this;
    }
    ~WeakLink() { unlink(); }

    void* object() const noexcept { return object_; }

    void pointAt(void* object, WeakTarget* target) noexcept {
        unlink();
        if (target) linkAt(target->firstLink_, object);
    }

private:
    friend class WeakTarget;

    void follow(const WeakLink& other) noexcept {
        unlink();
        if (other.object_) linkAt(*other.slot_, other.object_);
    }

    void linkAt(WeakLink*& slot, void* object) noexcept;
    void unlink() noexcept;

    void* object_ = nullptr;
    WeakLink** slot_ = nullptr;  // The pointer that leads here: the target's first, or the previous link's next.
    WeakLink* next_ = nullptr;
};

/// T derives from WeakTarget. It has to be complete only where a pointer is assigned.
template <class T>
class Weak : private WeakLink {
public:
    Weak() = default;
    Weak(std::nullptr_t) noexcept {}
    Weak(T* target) noexcept { pointAt(target, target); }

    Weak& operator=(T* target) noexcept {
        pointAt(target, target);
        return *this;
    }
    Weak& operator=(std::nullptr_t) noexcept {
        pointAt(nullptr, nullptr);
        return *this;
    }

    T* get() const noexcept { return static_cast<T*>(object()); }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    explicit operator bool() const noexcept { return object() != nullptr; }
    bool operator==(const T* other) const noexcept { return get() == other; }
};
