// Reference counting for script data. Counts are plain integers: a counted thing belongs to one thread at a time, and
// once a script can reach it that is the thread that holds the engine lock.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

/// Starts with no references and is destroyed when the last one goes. Hold it through a Ref.
class Counted {
public:
    /// The count of a thing that ignores retain and release.
    static constexpr int32_t kStatic = -1;

    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    void retain() noexcept {
        if (count_ != kStatic) ++count_;
    }
    void release() noexcept {
        if (count_ != kStatic && --count_ <= 0) destroy();
    }

    int32_t referenceCount() const noexcept { return count_; }
    bool isStatic() const noexcept { return count_ == kStatic; }
    void makeStatic() noexcept { count_ = kStatic; }

protected:
    Counted() = default;
    virtual ~Counted() = default;

    virtual void destroy() noexcept;

private:
    int32_t count_ = 0;
};

/// One counted reference, or null.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* target) noexcept : target_(target) {
        if (target_) target_->retain();
    }
    Ref(const Ref& other) noexcept : Ref(other.target_) {}
    Ref(Ref&& other) noexcept : target_(other.detach()) {}
    template <std::derived_from<T> Derived>
    Ref(Ref<Derived> other) noexcept : target_(other.detach()) {}
    ~Ref() {
        if (target_) target_->release();
    }

    /// The old target is released last, so whatever its end sets off already sees the new one here.
    Ref& operator=(Ref other) noexcept {
        std::swap(target_, other.target_);
        return *this;
    }

    T* get() const noexcept { return target_; }
    T* operator->() const noexcept { return target_; }
    T& operator*() const noexcept { return *target_; }
    explicit operator bool() const noexcept { return target_ != nullptr; }
    bool operator==(const T* other) const noexcept { return target_ == other; }

    /// Gives the reference up without releasing it, for another holder to take over.
    [[nodiscard]] T* detach() noexcept { return std::exchange(target_, nullptr); }

private:
    T* target_ = nullptr;
};

template <class T, class... Arguments>
Ref<T> makeRef(Arguments&&... arguments) {
    return Ref<T>(new T(std::forward<Arguments>(arguments)...));
}
