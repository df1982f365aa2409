// The draw thread may stand in a dialog for as long as the user likes, while the host goes on reporting. Those who post
// such reports ask how many are waiting, and drop what can be spared.
#pragma once

#include <atomic>
#include <cstddef>

#include "foundation/PetThread/message.h"

/// Base of `Data`, whose instances it counts. From any thread.
template <class Data>
class TalliedData : public MessageData {
public:
    TalliedData(const TalliedData&) = delete;
    TalliedData& operator=(const TalliedData&) = delete;
    ~TalliedData() override { --count_; }

    static size_t waiting() noexcept { return count_; }

protected:
    TalliedData() noexcept { ++count_; }

private:
    static inline std::atomic<size_t> count_ = 0;
};
