// Scoped holders for things that have a function to end them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

template <auto destroy>
struct DestroyWith {
    template <class T>
    void operator()(T* thing) const {
        destroy(thing);
    }
};

/// Sole ownership of a record that `destroy` ends: `using ImagePtr = Owned<ddImage, dd_destroyImage>`. The record's
/// type may stay incomplete where it is only held.
template <class T, auto destroy>
using Owned = std::unique_ptr<T, DestroyWith<destroy>>;

inline void freeMemory(void* memory) { std::free(memory); }
inline void closeFile(std::FILE* file) { std::fclose(file); }

/// A malloc'ed, NUL-terminated text, for the places where null and empty differ. Elsewhere a text is a std::string.
using MallocText = Owned<char, freeMemory>;

using FilePtr = Owned<std::FILE, closeFile>;

/// Throws std::bad_alloc, as std::string does.
MallocText copyText(std::string_view text);
