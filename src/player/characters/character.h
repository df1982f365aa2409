// What a definition tag makes. The characters of a movie live and die together, with the movie's own definition: they
// point at each other freely, and whatever shows or plays one of them holds the whole movie through shareCharacter().
#pragma once

#include <memory>

struct _ddDrawable;
struct _ddPlayer;
struct ddMovieClip;

enum class CharacterType {
    Shape = 0,
    MorphShape = 1,
    Bitmap = 2,
    Button = 3,
    Text = 4,
    Font = 5,
    MovieClip = 6,
    TextField = 7,
    Video = 8,
    Sound = 9,
};

struct ddCharacter {
    explicit ddCharacter(CharacterType type) : type(type) {}
    ddCharacter(const ddCharacter&) = delete;
    ddCharacter& operator=(const ddCharacter&) = delete;
    virtual ~ddCharacter() = default;

    const CharacterType type;
    /// The definition whose dictionary holds this character; for a definition with a dictionary of its own, itself.
    std::weak_ptr<ddMovieClip> movie;
};

inline CharacterType ddCharacter_getType(const ddCharacter* character) { return character->type; }

/// The character as the record T, or null when it is null or of another type.
template <class T>
T* characterAs(ddCharacter* character) noexcept {
    return character && character->type == T::kType ? static_cast<T*>(character) : nullptr;
}

/// A pointer to the character that keeps its movie alive.
template <class T>
std::shared_ptr<T> shareCharacter(T* character) noexcept {
    return character ? std::shared_ptr<T>(character->movie.lock(), character) : nullptr;
}
