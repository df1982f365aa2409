// Growable arrays with int indexes. They take no locks.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <vector>

template <class T>
class RArray {
public:
    int Count() const noexcept { return static_cast<int>(items_.size()); }
    T& operator[](int index) noexcept { return items_[static_cast<size_t>(index)]; }
    const T& operator[](int index) const noexcept { return items_[static_cast<size_t>(index)]; }
    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }

    /// The index of the first equal element, or -1.
    int Find(const T& item) const noexcept {
        const auto found = std::find(begin(), end(), item);
        return found == end() ? -1 : static_cast<int>(found - begin());
    }

    int Append(T item) { return Insert(std::move(item), Count()); }

    /// 0, or -1 when `index` lies outside 0 to Count().
    int Insert(T item, int index) {
        if (index < 0 || index > Count()) return -1;
        items_.insert(begin() + index, std::move(item));
        return 0;
    }

    /// An index out of range is ignored.
    void Remove(int index) noexcept {
        if (index >= 0 && index < Count()) items_.erase(begin() + index);
    }

    void Reset() noexcept { items_ = std::vector<T>(); }

private:
    std::vector<T> items_;
};

/// Pointers to things that the array does not own.
template <class T>
class RPointerArray : public RArray<T*> {
public:
    /// For an owner of the elements: deletes them, or frees them when they are texts, and empties the array.
    void ResetAndDestroy() noexcept {
        for (T* item : std::exchange(*this, {})) {
            if constexpr (std::is_same_v<T, char>) {
                std::free(item);
            } else {
                delete item;
            }
        }
    }
};
