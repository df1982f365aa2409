// What stands on the stage in one frame, in ascending depth.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "graphics/cxform.h"
#include "graphics/matrix.h"

struct _ddAction;
struct ddCharacter;

/// A timeline stores the depths of a file less this, so that the depths of scripts, from 0 up, lie above them.
inline constexpr int kFileDepthOffset = 0x4000;
/// The clip depth of what is no mask.
inline constexpr int kNoClipDepth = -1;

/// The scripts of a placed clip, one chain for each clip event bit.
using ClipActions = std::array<std::shared_ptr<_ddAction>, 19>;

/// The copies of an item in later frames share its name and its clip actions.
struct _ddTimelineItem {
    /// Null for an item that was only ever moved.
    ddCharacter* character = nullptr;
    /// Null for none.
    std::shared_ptr<const std::string> name;
    std::shared_ptr<const ClipActions> clipActions;
    _ddMatrix matrix;
    _ddCXform cxform;
    int depth = 0;
    /// The last depth that the item masks.
    int clipDepth = kNoClipDepth;
    uint16_t ratio = 0;
    /// Never set on an item that can be reached from outside its list.
    bool removed = false;
};

/// Reads like a sorted vector. Insertions and removals are set aside and worked in together at the next look at the
/// whole list, so that a frame costs the same whatever the order of its tags. Either ends all pointers to items.
class TimelineItems {
public:
    TimelineItems();
    explicit TimelineItems(std::span<const _ddTimelineItem> sorted);
    TimelineItems(TimelineItems&&) noexcept;
    ~TimelineItems();

    std::span<const _ddTimelineItem> all() const {
        if (edits_) applyEdits();
        return sorted_;
    }
    auto begin() const { return all().begin(); }
    auto end() const { return all().end(); }
    size_t size() const { return all().size(); }
    bool empty() const { return all().empty(); }
    const _ddTimelineItem& operator[](size_t index) const { return all()[index]; }

    /// A new item, ahead of any others at its depth.
    _ddTimelineItem* add(int depth);
    /// The first item at that depth, or null.
    _ddTimelineItem* find(int depth);
    /// Removes the first item at that depth, or the first there that shows the character.
    void remove(int depth, std::optional<const ddCharacter*> character = {});

private:
    struct Edits;

    Edits& edits();
    void applyEdits() const;

    mutable std::vector<_ddTimelineItem> sorted_;
    mutable std::unique_ptr<Edits> edits_;
};
