// The ways in for hostile content. A target takes any bytes, and ends the process when the engine fails it.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string_view>
#include <vector>

using Bytes = std::vector<uint8_t>;
using Input = std::span<const uint8_t>;

/// The chance and the blind mutation that libFuzzer lends to a target's own mutator.
struct Mutation {
    /// From 0 to `count` - 1.
    size_t pick(size_t count) { return random() % count; }

    std::minstd_rand random;
    void (*blindly)(Bytes& bytes);
};

struct FuzzTarget {
    std::string_view name;
    void (*run)(Input input);
    std::vector<Bytes> (*seeds)();
    /// For inputs whose framing a blind mutation would mostly break.
    void (*mutate)(Bytes& input, Mutation& mutation) = nullptr;
};

extern const FuzzTarget kMovieTarget;
extern const FuzzTarget kScriptTarget;
extern const FuzzTarget kSoundTarget;
extern const FuzzTarget kFileTarget;

/// Null for any other name.
inline const FuzzTarget* findTarget(std::string_view name) {
    for (const FuzzTarget* target : {&kMovieTarget, &kScriptTarget, &kSoundTarget, &kFileTarget}) {
        if (target->name == name) return target;
    }
    return nullptr;
}
