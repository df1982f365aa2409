#include "player/characters/sound.h"

#include <utility>

namespace {

// A chain is as long as a movie makes it, so it is freed in a loop: a node that dies while the loop runs hands its
// successor over. Asking for the use count instead would race with the mixing thread.
template <class Node>
void destroyChainNode(Node* node) {
    thread_local std::shared_ptr<Node>* successor = nullptr;
    std::shared_ptr<Node> next = std::move(node->next);
    delete node;
    if (successor) {
        *successor = std::move(next);
        return;
    }
    successor = &next;
    // Each node that dies here refills next with its successor.
    while (next) std::exchange(next, nullptr).reset();
    successor = nullptr;
}

void dd_destroySound(ddSound* sound) { delete sound; }
void dd_destroySoundInstance(ddSoundInstance* instance) { destroyChainNode(instance); }
void dd_destroySoundStreamBlock(ddSoundStreamBlock* block) { destroyChainNode(block); }

}  // namespace

std::shared_ptr<ddSound> dd_newSound(SoundFormat format, int rate, int sampleSize, bool stereo, uint32_t sampleCount,
                                     std::vector<uint8_t> data, int latency) {
    std::shared_ptr<ddSound> sound(new ddSound, dd_destroySound);
    static_cast<SoundEncoding&>(*sound) = {format, rate, sampleSize, stereo};
    sound->data = std::move(data);
    sound->sampleCount = sampleCount;
    sound->latency = latency;
    return sound;
}

std::shared_ptr<ddSoundInstance> dd_newSoundInstance(uint32_t soundId) {
    std::shared_ptr<ddSoundInstance> instance(new ddSoundInstance, dd_destroySoundInstance);
    instance->soundId = soundId;
    return instance;
}

std::shared_ptr<ddSoundStreamBlock> dd_newSoundStreamBlock(SoundFormat format, int rate, int sampleSize, bool stereo,
                                                           int sampleCount, std::vector<uint8_t> data, int seek) {
    std::shared_ptr<ddSoundStreamBlock> block(new ddSoundStreamBlock, dd_destroySoundStreamBlock);
    static_cast<SoundEncoding&>(*block) = {format, rate, sampleSize, stereo};
    block->data = std::move(data);
    block->sampleCount = sampleCount;
    block->seek = seek;
    return block;
}
