/*
 * Keeps the live script objects in an intrusive doubly linked list and frees them.
 * ScriptHeap::free tears down an object and queues on the thread whatever this releases in turn.
 * collectCycles handles objects that hold only each other: unreachable subtracts the references
 * inside the graph from each count, marks what is still held from outside and all it leads to, and
 * returns the rest. Holdings does the walk for that search and for adopt, which lists objects that
 * were built while a DetachedObjects scope was open.
 */
#include "action/script_heap.h"

#include <new>
#include <unordered_map>
#include <utility>

#include "action/function.h"
#include "action/object.h"

namespace {

/// Below this many new objects a collection is not worth its walk.
constexpr size_t kLeastGrowth = 1024;

// An object's slotInHeap_ is the address of the pointer that leads to it, either this head or the
// nextInHeap_ of its neighbour, so it can be unlinked without a walk. Null there means not listed.
_ddActionObject* firstLive = nullptr;
size_t liveCount = 0;
size_t countAfterCollection = 0;

struct ThreadState {
    _ddActionObject* firstDying = nullptr;
    bool freeing = false;
    int detachedScopes = 0;
};
constinit thread_local ThreadState thisThread;

/// The counted references of objects and blocks. A block belongs to the graph because it holds the functions that its
/// definitions have made, while those hold their own bodies.
class Holdings {
public:
    std::vector<_ddActionObject*> objects;
    // Addresses of the owning pointers and not copies, since a copy would raise the use_count that
    // unreachable reads. The owners must therefore stay in place until the drain is over.
    std::vector<const ActionPtr*> blocks;

    void add(_ddActionObject* holder) {
        if (holder->prototype) objects.push_back(holder->prototype.get());
        ddActionHash_forEach(&holder->properties, [this](const _ddActionHashEntry& entry) { add(entry.value); });
        holder->listHeldObjects(objects);
        if (const auto* function = instanceOf<_ddActionFunction>(holder)) add(function->body);
    }

    void add(const _ddAction& holder) {
        add(holder.next);
        for (const _ddActionOpcode& record : holder.records) {
            add(record.value);
            add(record.body);
        }
    }

    void add(const _ddActionValue& value) {
        if (_ddActionObject* object = heldObject(value)) objects.push_back(object);
    }

    /// Takes the references off one by one. The visitors may add more.
    template <class VisitObject, class VisitBlock>
    void drain(VisitObject visitObject, VisitBlock visitBlock) {
        while (!objects.empty() || !blocks.empty()) {
            if (objects.empty()) {
                visitBlock(*takeLast(blocks));
            } else if (_ddActionObject* object = takeLast(objects)) {
                visitObject(object);
            }
        }
    }

private:
    void add(const ActionPtr& block) {
        if (block) blocks.push_back(&block);
    }

    template <class T>
    static T takeLast(std::vector<T>& list) {
        const T last = list.back();
        list.pop_back();
        return last;
    }
};

}  // namespace

void ScriptHeap::enlist(_ddActionObject* object) noexcept {
    if (isListed(object) || thisThread.detachedScopes > 0) return;
    object->nextInHeap_ = std::exchange(firstLive, object);
    object->slotInHeap_ = &firstLive;
    if (object->nextInHeap_) object->nextInHeap_->slotInHeap_ = &object->nextInHeap_;
    ++liveCount;
}

void ScriptHeap::delist(_ddActionObject* object) noexcept {
    if (!isListed(object)) return;
    if (object->nextInHeap_) object->nextInHeap_->slotInHeap_ = object->slotInHeap_;
    *std::exchange(object->slotInHeap_, nullptr) = std::exchange(object->nextInHeap_, nullptr);
    --liveCount;
}

bool ScriptHeap::isListed(const _ddActionObject* object) noexcept { return object->slotInHeap_ != nullptr; }

void ScriptHeap::free(_ddActionObject* object) noexcept {
    // From here on nothing finds the object, and a passing reference that its teardown takes cannot free it again.
    object->makeStatic();
    object->clearWeakLinks();
    delist(object);

    ThreadState& state = thisThread;
    object->nextInHeap_ = std::exchange(state.firstDying, object);
    // A nested call only queues. If A alone holds B and B alone holds C, the teardown of A queues
    // B, and the outer loop then takes B and later C without deepening the stack.
    if (std::exchange(state.freeing, true)) return;
    while (_ddActionObject* dying = state.firstDying) {
        // Taken off before the teardown, which may put new objects at the head.
        state.firstDying = dying->nextInHeap_;
        dd_destroyActionObject(dying);
        delete dying;
    }
    state.freeing = false;
}

std::vector<Ref<_ddActionObject>> ScriptHeap::all() {
    std::vector<Ref<_ddActionObject>> objects;
    objects.reserve(liveCount);
    for (_ddActionObject* object = firstLive; object; object = object->nextInHeap_) objects.emplace_back(object);
    return objects;
}

// Say A and B hold each other and a script value holds A: the counts 2 and 1 fall to 1 and 0. A is
// held from outside, and the marking reaches B through it, so both stay. Without that value both
// fall to 0 and are returned.
std::vector<Ref<_ddActionObject>> ScriptHeap::unreachable() {
    constexpr int32_t kReached = -1;
    const auto forEachLive = [](auto visit) {
        for (_ddActionObject* object = firstLive; object; object = object->nextInHeap_) visit(object);
    };
    std::unordered_map<const _ddAction*, long> outsideBlockHolders;
    Holdings holdings;

    // Take the references that the graph itself holds off each count. A static object is always held from outside.
    forEachLive([](_ddActionObject* object) {
        object->outsideHolders_ = object->referenceCount() > 0 ? object->referenceCount() : INT32_MAX;
    });
    forEachLive([&](_ddActionObject* holder) {
        holdings.add(holder);
        holdings.drain(
            [](_ddActionObject* object) {
                if (isListed(object)) --object->outsideHolders_;
            },
            [&](const ActionPtr& block) {
                // Each reference to a block is subtracted, but its contents are added only on
                // first sight; otherwise a block shared by two functions would have its own
                // references taken off twice.
                const auto [found, isNew] = outsideBlockHolders.try_emplace(block.get(), block.use_count());
                --found->second;
                if (isNew) holdings.add(*block);
            });
    });

    // Whatever is still held, and all that it leads to, stays.
    for (auto& [block, holders] : outsideBlockHolders) {
        if (holders <= 0) continue;
        holders = kReached;
        holdings.add(*block);
    }
    forEachLive([&](_ddActionObject* object) {
        if (object->outsideHolders_ > 0) holdings.objects.push_back(object);
    });
    holdings.drain(
        [&](_ddActionObject* object) {
            // The mark is set before the object's holdings are added, so a cycle is walked once.
            if (isListed(object) && std::exchange(object->outsideHolders_, kReached) != kReached) holdings.add(object);
        },
        [&](const ActionPtr& block) {
            if (std::exchange(outsideBlockHolders[block.get()], kReached) != kReached) holdings.add(*block);
        });

    std::vector<Ref<_ddActionObject>> garbage;
    forEachLive([&](_ddActionObject* object) {
        if (object->outsideHolders_ != kReached) garbage.emplace_back(object);
    });
    return garbage;
}

DetachedObjects::DetachedObjects() noexcept { ++thisThread.detachedScopes; }
DetachedObjects::~DetachedObjects() { --thisThread.detachedScopes; }

void adopt(const _ddActionValue& value) {
    // Inside a detached scope enlist refuses, so no new object would ever count as seen, and a
    // cycle would keep the drain going forever.
    if (thisThread.detachedScopes > 0) return;
    Holdings holdings;
    holdings.add(value);
    holdings.drain(
        [&](_ddActionObject* object) {
            if (ScriptHeap::isListed(object) || object->isStatic()) return;
            ScriptHeap::enlist(object);
            holdings.add(object);
        },
        [](const ActionPtr&) {});
}

void collectCycles() noexcept {
    try {
        // All of them are held while they let go of each other, and are freed with the list.
        const std::vector<Ref<_ddActionObject>> garbage = ScriptHeap::unreachable();
        // All weak links go before the first teardown, so none can lead into a group that is half
        // taken apart.
        for (const auto& object : garbage) object->clearWeakLinks();
        for (const auto& object : garbage) dd_destroyActionObject(object.get());
    } catch (const std::bad_alloc&) {
        // Nothing has been changed, and the next collection finds the same objects.
    }
    // The list died with the try block, so the garbage is no longer counted.
    countAfterCollection = liveCount;
}

void collectCyclesIfGrown() noexcept {
    // The mark follows the count down. If a collection leaves 5000 objects, the next comes above
    // 11024; if counting then frees all but 1000, it comes above 3024.
    countAfterCollection = std::min(countAfterCollection, liveCount);
    if (liveCount > 2 * countAfterCollection + kLeastGrowth) collectCycles();
}

void dissolveAllObjects() noexcept {
    const std::vector<Ref<_ddActionObject>> objects = ScriptHeap::all();
    for (const auto& object : objects) dd_destroyActionObject(object.get());
    // Class records and hooks stay until every object has let go, so the teardown above still
    // finds them.
    for (const auto& object : objects) {
        object->objectClass = nullptr;
        object->setPropertyHook = nullptr;
        object->getPropertyHook = nullptr;
        if (auto* record = instanceOf<_ddActionClass>(object.get())) dd_destroyActionClass(&record);
    }
    countAfterCollection = 0;
}

size_t liveObjectCount() noexcept { return liveCount; }
