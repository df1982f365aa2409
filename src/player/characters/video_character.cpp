/*
 * Makes a video character with its own copy of the path, without opening the file.
 */
#include "player/characters/video_character.h"

namespace {

void dd_destroyVideoCharacter(ddVideoCharacter* video) { delete video; }

}  // namespace

std::shared_ptr<ddVideoCharacter> dd_newVideoCharacter(std::string_view path) {
    std::shared_ptr<ddVideoCharacter> video(new ddVideoCharacter, dd_destroyVideoCharacter);
    video->path = path;
    return video;
}
