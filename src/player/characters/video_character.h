// A video file as a character. No tag makes one: loading a video into a clip does.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "player/characters/character.h"

struct ddVideoCharacter final : ddCharacter {
    static constexpr CharacterType kType = CharacterType::Video;
    ddVideoCharacter() : ddCharacter(kType) {}

    std::string path;
};

std::shared_ptr<ddVideoCharacter> dd_newVideoCharacter(std::string_view path);
