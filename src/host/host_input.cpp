/*
 * Turns host input into work for a frame. Touches become points in a queue or reports for the
 * caller, while keys take slots in the player's own tables. Once a frame, deliver runs the
 * handlers, retireKeys frees finished slots, and follow takes up a changed player or position. A
 * key slot with code 0 is free; otherwise its delivered and released flags decide when it may be
 * reused.
 */
#include "host/host_input.h"

#include <algorithm>
#include <cstdlib>

#include "player/player.h"

namespace {

constexpr TPoint kNowhere{-1, -1};

// Widened first, since the difference of two ints can exceed an int: 2147483647 and -1 lie
// 2147483648 apart.
int64_t distance(int a, int b) { return std::abs(int64_t{a} - b); }

/// These keys are over after one frame, since their key-up may never come.
bool isOneShot(int code) { return code == 164 || code == 165; }

void clearSlot(ddKeySlot& slot) {
    slot.code = 0;
    slot.pressCount = 0;
    slot.delivered = false;
    slot.released = false;
}

// Code 0 finds the first free slot; null means no match, or a full table.
ddKeySlot* findSlot(KeyTable& table, int code) {
    const auto found = std::find_if(table.begin(), table.end(), [code](const auto& slot) { return slot.code == code; });
    return found != table.end() ? &*found : nullptr;
}

}  // namespace

// The slop grows with density: 240 dpi gives 20 pixels.
HostInput::HostInput(int dpi) : iTouchSlop(saturate<int>(10 * (static_cast<float>(dpi) / 120))) {}

void HostInput::follow(_ddPlayer* player) {
    const CritScope lock(iInputLock);
    // Points queued for one movie must not reach another. Keys need no such step, as they live in
    // the player's tables.
    if (player != player_) points_.points.clear();
    player_ = player;
    if (!player) return;
    position_ = {player->screenX, player->screenY};
    size_ = {player->screenWidth, player->screenHeight};
    rootMatrix_ = player->rootMatrix;
}

void HostInput::deliver(_ddPlayer* player) {
    for (ddKeySlot& slot : player->keyDownTable) {
        // Read once, because host threads may change the slot while the handler runs without the
        // lock.
        const int code = slot.code;
        if (code == 0) continue;
        player->keyCode = static_cast<int16_t>(code);
        ddPlayer_doKeyDown(player, code & 0xFFFF);
        const CritScope lock(iInputLock);
        // During the handler a key-up may have freed the slot and another key taken it; that key
        // has not been delivered yet.
        if (slot.code == code) slot.delivered = true;
    }
    {
        const CritScope lock(iInputLock);
        // The swap hands over the queued points under a brief lock; the clear then drops the
        // player's old ones.
        player->pointList.points.swap(points_.points);
        points_.points.clear();
    }
    ddPlayer_doPointer(player);
}

void HostInput::retireKeys() {
    const CritScope lock(iInputLock);
    if (!player_) return;
    for (ddKeySlot& slot : player_->keyDownTable) {
        // A key still held keeps its slot and is delivered again next frame.
        if (slot.delivered && (slot.released || isOneShot(slot.code))) clearSlot(slot);
    }
}

bool HostInput::hasPlayer() const {
    const CritScope lock(iInputLock);
    return player_ != nullptr;
}

std::optional<PointerReport> HostInput::touch(PointerAction action, TPoint point) {
    const CritScope lock(iInputLock);
    if (!player_) return std::nullopt;
    ddPlayer_setPointer(player_, relative(point).x, relative(point).y);
    switch (action) {
        case PointerAction::kDown: press(point); return std::nullopt;
        case PointerAction::kUp: return release(point);
        case PointerAction::kMove: return move(point);
        case PointerAction::kLongPress: iLastAction = action; return PointerReport{.action = action, .point = point};
    }
    return std::nullopt;
}

void HostInput::press(TPoint point) {
    const TPoint inside = relative(point);
    if (inside.x < 0 || inside.x >= size_.width || inside.y < 0 || inside.y >= size_.height) {
        // Movies rely on a press beside them landing on this spot.
        const double scale = std::abs(fixedToDouble(rootMatrix_.a));
        // With a scale of 0.5 and the movie's corner at (50, 80), the press lands on (150, 85).
        point = {saturate<int>(position_.x + scale * 200), saturate<int>(position_.y + scale * 10)};
    }
    iDownPoint = iLastPoint = point;
    iLastAction = PointerAction::kDown;
    queuePoint(point, PointType::Down);
}

std::optional<PointerReport> HostInput::release(TPoint point) {
    std::optional<PointerReport> report;
    // Ending near the press counts as a tap, even after moves in between. With a slop of 20, down
    // at (100, 100) and up at (115, 95) queues an Up point; up at (130, 100) reports the end of a
    // drag, but only if a move was the last action.
    if (distance(point.x, iDownPoint.x) <= iTouchSlop && distance(point.y, iDownPoint.y) <= iTouchSlop) {
        queuePoint(point, PointType::Up);
    } else if (iLastAction == PointerAction::kMove) {
        report = {PointerAction::kUp, point, kNowhere, relative(point)};
    }
    iDownPoint = iLastPoint = kNowhere;
    iLastAction = PointerAction::kUp;
    return report;
}

std::optional<PointerReport> HostInput::move(TPoint point) {
    constexpr int kJitter = 8;
    // An ignored move leaves iLastPoint alone, so small steps add up: 5 across and 3 down is
    // dropped, one more pixel is reported.
    if (distance(point.x, iLastPoint.x) + distance(point.y, iLastPoint.y) <= kJitter) return std::nullopt;
    iLastPoint = point;
    iLastAction = PointerAction::kMove;
    return PointerReport{PointerAction::kMove, point, iDownPoint, relative(point)};
}

void HostInput::queuePoint(TPoint point, PointType type) {
    // When the queue is full, new points are dropped and the earlier ones stay.
    if (points_.points.size() >= limits::kQueuedInputs) return;
    ddPointList_addPoint(&points_, clampToInt32(int64_t{point.x} + wholePixel(rootMatrix_.tx)),
                         clampToInt32(int64_t{point.y} + wholePixel(rootMatrix_.ty)), type);
}

TPoint HostInput::relative(TPoint point) const {
    return {clampToInt32(int64_t{point.x} - position_.x), clampToInt32(int64_t{point.y} - position_.y)};
}

bool HostInput::keyDown(int code) {
    const CritScope lock(iInputLock);
    if (!player_) return false;
    player_->keyCode = static_cast<int16_t>(code);
    ddKeySlot* slot = findSlot(player_->keyDownTable, code);
    // A repeated press reuses its own slot, so a key never fills two. If no slot is free the press
    // is not recorded, yet the answer is still true.
    if (!slot) slot = findSlot(player_->keyDownTable, 0);
    if (slot && code != 0) {
        slot->code = code;
        slot->released = false;
        ++slot->pressCount;
    }
    return true;
}

bool HostInput::keyUp(int code) {
    const CritScope lock(iInputLock);
    if (!player_) return false;
    player_->keyCode = static_cast<int16_t>(code);
    // Code 0 marks free slots, so looking it up as a key would match one of them.
    if (code == 0) return true;
    if (ddKeySlot* free = findSlot(player_->keyUpTable, 0)) free->code = code;
    if (ddKeySlot* held = findSlot(player_->keyDownTable, code)) {
        // A key that came and went between two frames is still delivered once.
        held->released = true;
        // An undelivered key keeps its slot until retireKeys, after the next deliver.
        if (held->delivered) clearSlot(*held);
    }
    return true;
}
