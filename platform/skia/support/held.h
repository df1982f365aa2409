// Sole ownership of what a C library handed out.
#pragma once

#include <memory>

template <auto release>
struct ReleaseWith {
    void operator()(auto* thing) const { release(thing); }
};

template <class T, auto release>
using Held = std::unique_ptr<T, ReleaseWith<release>>;
