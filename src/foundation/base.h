#pragma once

#include <cstddef>
#include <cstring>
#include <new>

/// Base of heap classes. Their memory starts out as zeros, but a compiler may drop that fill as a dead store, so their
/// fields have initialisers all the same.
class CBase {
public:
    CBase(const CBase&) = delete;
    CBase& operator=(const CBase&) = delete;
    virtual ~CBase() = default;

    static void* operator new(size_t size) { return std::memset(::operator new(size), 0, size); }
    static void operator delete(void* memory) noexcept { ::operator delete(memory); }

protected:
    CBase() = default;
};
