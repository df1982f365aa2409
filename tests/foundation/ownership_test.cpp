#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/counted.h"
#include "foundation/weak.h"

namespace {

struct Node : Counted, WeakTarget {
    Ref<Node> next;
};

TEST(Ref, KeepsATargetThatOnlyItsOldTargetHeld) {
    Ref<Node> head = makeRef<Node>();
    head->next = makeRef<Node>();
    const Weak<Node> first = head.get();
    const Weak<Node> second = head->next.get();

    head = head->next;

    EXPECT_FALSE(first);
    EXPECT_EQ(head.get(), second.get());
    EXPECT_EQ(head->referenceCount(), 1);
}

TEST(Weak, EveryCopyIsClearedWithItsOwnTargetOnly) {
    Ref<Node> dying = makeRef<Node>();
    const Ref<Node> staying = makeRef<Node>();
    std::vector<Weak<Node>> links;
    for (int i = 0; i < 20; ++i) links.emplace_back(i % 2 ? staying.get() : dying.get());
    links.erase(links.begin() + 4, links.begin() + 8);

    dying = nullptr;

    for (size_t i = 0; i < links.size(); ++i) EXPECT_EQ(links[i].get(), i % 2 ? staying.get() : nullptr) << i;
}

}  // namespace
