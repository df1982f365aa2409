// Bounds a recursion whose depth content decides.
#pragma once

/// Counts one level for as long as it lives: `const Nesting level(depth, limits::kTreeDepth); if (!level) return;`
class Nesting {
public:
    Nesting(int& depth, int ceiling) noexcept : depth_(depth), allowed_(++depth <= ceiling) {}
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

    /// False when this level lies beyond the ceiling.
    explicit operator bool() const noexcept { return allowed_; }

private:
    int& depth_;
    bool allowed_;
};
