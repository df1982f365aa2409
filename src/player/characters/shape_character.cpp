/*
 * Makes shape characters and keeps a weak cache of instances for sharing. A search runs from the
 * newest entry to the oldest and, on a miss, makes an instance and caches it.
 */
#include "player/characters/shape_character.h"

#include "graphics/shape_instance.h"

namespace {

void dd_destroyShapeCharacter(ddShapeCharacter* character) { delete character; }

}  // namespace

std::shared_ptr<ddShapeCharacter> dd_newShapeCharacter(ShapePtr shape) {
    std::shared_ptr<ddShapeCharacter> character(new ddShapeCharacter, dd_destroyShapeCharacter);
    character->shape = std::move(shape);
    return character;
}

void ddShapeCharacter_AddShapeInstance(ddShapeCharacter* character, const std::shared_ptr<_ddShapeInstance>& instance) {
    // Swept at each addition, so dead entries do not pile up.
    std::erase_if(character->instanceCache, [](const auto& cached) { return cached.expired(); });
    character->instanceCache.push_back(instance);
}

std::shared_ptr<_ddShapeInstance> ddShapeCharacter_FindShapeInstance(ddShapeCharacter* character,
                                                                     const _ddMatrix& matrix) {
    const auto& cache = character->instanceCache;
    for (auto cached = cache.rbegin(); cached != cache.rend(); ++cached) {
        // The lock keeps the instance alive while its matrix is compared and becomes the caller's
        // share.
        auto instance = cached->lock();
        if (instance && ddMatrix_onlyDisplay(&instance->lastMatrix, &matrix)) return instance;
    }
    std::shared_ptr<_ddShapeInstance> instance = dd_newShapeInstance(character->shape.get());
    ddShapeCharacter_AddShapeInstance(character, instance);
    // The cache holds it only weakly, so it lasts no longer than its users keep it.
    return instance;
}

void ddShapeCharacter_RemoveShapeInstance(ddShapeCharacter* character, const _ddShapeInstance* instance) {
    // An expired entry locks to null, so a null instance removes only dead entries.
    std::erase_if(character->instanceCache, [&](const auto& cached) { return cached.lock().get() == instance; });
}
