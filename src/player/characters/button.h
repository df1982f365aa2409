// A button: a timeline with one frame for each state, and the scripts that its transitions run.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/flags.h"
#include "player/characters/character.h"
#include "player/characters/timeline.h"

/// The states that a button record appears in. Bit n stands for frame n of the button's timeline.
enum class ButtonRecordState : uint8_t { Up = 0x1, Over = 0x2, Down = 0x4, Hit = 0x8 };

struct ButtonAction {
    std::shared_ptr<_ddAction> action;
    /// Bits 0 to 8 are transitions, bits 9 to 15 a key.
    uint16_t conditions = 0;
    /// That key as the host numbers it. An instance of the button fills it in.
    int keyCode = 0;
};

struct ddButton final : ddCharacter {
    static constexpr CharacterType kType = CharacterType::Button;
    /// The transitions that can have a sound: roll out, roll over, press and release.
    static constexpr std::array<int, 4> kSoundTransitions = {0x2, 0x1, 0x4, 0x8};

    ddButton() : ddCharacter(kType) {}

    TimelinePtr timeline = dd_newButtonTimeline();
    /// Bit 0: track as a menu.
    uint8_t menuFlag = 0;
    std::vector<ButtonAction> actions;
    /// In the order of kSoundTransitions.
    std::array<std::shared_ptr<ddSoundInstance>, 4> sounds;
};

std::shared_ptr<ddButton> dd_newButton();
void ddButton_addCharacter(ddButton* button, ddCharacter* character, int depth, const _ddMatrix& matrix,
                           const _ddCXform& cxform, Flags<ButtonRecordState> states);
void ddButton_addAction(ddButton* button, std::shared_ptr<_ddAction> action, uint16_t conditions);
/// Ignores a transition that cannot have a sound.
void ddButton_addSoundInstance(ddButton* button, std::shared_ptr<ddSoundInstance> instance, int transition);
