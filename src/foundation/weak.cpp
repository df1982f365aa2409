#include "foundation/weak.h"

void WeakTarget::clearWeakLinks() noexcept {
    while (firstLink_) firstLink_->unlink();
}

void WeakLink::linkAt(WeakLink*& slot, void* object) noexcept {
    object_ = object;
    slot_ = &slot;
    next_ = slot;
    if (next_) next_->slot_ = &next_;
    slot = this;
}

void WeakLink::unlink() noexcept {
    if (!object_) return;
    *slot_ = next_;
    if (next_) next_->slot_ = slot_;
    object_ = nullptr;
}
