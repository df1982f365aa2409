// Who hears how far a movie has played.
#pragma once

#include "foundation/host_calls.h"

class IPetAnimationObserver {
public:
    /// The movie has played all its passes, or a script has closed it or set it aside.
    virtual void AnimationPlayComplete() = 0;
    /// One pass is over and another follows.
    virtual void AnimationPlayOnce() {}
    virtual void AnimationPlayError(int code) = 0;
    virtual void AnimationPlayStep() {}
    /// The movie that was set aside is about to go on.
    virtual void AnimationPlayResume() {}

    virtual ~IPetAnimationObserver() = default;
};

/// Passes everything on to the host.
class AnimationObserver final : public IPetAnimationObserver {
public:
    void AnimationPlayComplete() override { CallJavaAnimationPlayComplete(); }
    void AnimationPlayOnce() override { CallJavaAnimationPlayOnce(); }
    void AnimationPlayError(int code) override { CallJavaAnimationPlayError(code); }
    void AnimationPlayStep() override { CallJavaAnimationPlayStep(); }
    void AnimationPlayResume() override { CallJavaAnimationPlayResume(); }
};
