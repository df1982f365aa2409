#include "foundation/holders.h"

#include <new>

MallocText copyText(std::string_view text) {
    MallocText copy(static_cast<char*>(std::malloc(text.size() + 1)));
    if (!copy) throw std::bad_alloc();
    copy.get()[text.copy(copy.get(), text.size())] = '\0';
    return copy;
}
