/*
 * Gives scripts a Sound object that loads an MP3 file from below the host's root and plays it
 * through the player's mixer. Loading drops the old sound, reads the file behind its tag, wraps
 * the data in a sound instance and starts it; `start` and `stop` then work on that instance. All
 * objects share one byte count, which limits what they may hold together. Each object's share must
 * go back whenever its sound goes, which is why loading and destruction both pass through
 * `Sound_releaseInstance`.
 */
#include "action/classes/sound_class.h"

#include <string>
#include <vector>

#include "action/classes/movie_clip_class.h"
#include "action/classes/object_class.h"
#include "action/context.h"
#include "action/native_args.h"
#include "action/script_turn.h"
#include "foundation/ascii.h"
#include "foundation/file_system.h"
#include "foundation/movie_path.h"
#include "foundation/tally.h"
#include "player/player.h"
#include "player/sound/sound_mixer.h"

// Must be set by `dd_initSoundClass` before an instance is made, since every instance takes its
// class from here.
_ddActionClass* ddActionSoundClass = nullptr;

namespace {

/// The sound id of every instance that a file is loaded into.
constexpr uint32_t kLoadedSoundId = 19;
// Stands for any sample rate outside the three that `rateCodeOf` knows. Such a sound is loaded but
// never started.
constexpr int kUnsupportedRate = 4;

/// The data of all Sound objects together.
size_t loadedSoundBytes = 0;

struct ddActionSound final : _ddActionObject {
    static constexpr ObjectKind kKind = ObjectKind::Sound;
    explicit ddActionSound(_ddActionObject* target) : _ddActionObject(kKind, ddActionSoundClass), target(target) {}

    // Reports the target, the one script object that a sound holds by a strong reference.
    void listHeldObjects(std::vector<_ddActionObject*>& held) const override {
        if (target) held.push_back(target.get());
    }

    Ref<_ddActionObject> target;
    /// Null when nothing is loaded.
    std::shared_ptr<ddSoundInstance> sound;
    // This object's share of `loadedSoundBytes`; releasing it makes room for other sounds.
    Tally soundBytes;
    /// Where the sound was started; null after a stop.
    Weak<_ddSoundMixer> mixer;
};

void stopSound(ddActionSound& object) {
    // A null mixer means that the sound was not started, was stopped already or has outlived its
    // mixer, so a second stop does nothing.
    if (object.mixer) ddSoundMixer_stopSoundInstance(object.mixer.get(), object.sound.get());
    object.mixer = nullptr;
}

void startSound(ddActionSound& object, const _ddActionContext* context) {
    // The instance is stopped first, so a repeated start begins anew. If the checks below fail,
    // the object is left stopped. The caller must have made sure that a sound is loaded.
    stopSound(object);
    const _ddPlayer* player = ddContext_getPlayer(context);
    if (!player || !player->soundMixer || object.sound->sound->rate == kUnsupportedRate) return;
    object.mixer = player->soundMixer.get();
    // The target's display clip is looked up at each start, because it may have gone since the
    // object was made.
    ddSoundMixer_playSoundInstance(object.mixer.get(), displayClipOf(object.target.get()), object.sound);
}

void Sound_releaseInstance(ddActionSound& object) {
    // Has to come first: stopping needs the instance that is dropped next.
    stopSound(object);
    object.sound = nullptr;
    object.soundBytes.release();
}

/// Every url leads below the host's root path; none when it climbs above it.
std::optional<std::string> Sound_makePath(std::string_view url) { return pathBelowRoot(url); }

/// The bytes of the ID3v2 tag that a file starts with; 0 without one.
size_t tagSizeOf(std::FILE* file) {
    char header[10];
    if (std::fread(header, 1, sizeof header, file) != sizeof header || std::string_view(header, 3) != "ID3") return 0;
    size_t size = 0;
    // The size is stored as seven bits per byte, highest first. The bytes 0, 0, 2, 1 give 2 * 128
    // + 1 = 257; with the header, which the size does not count, the tag takes 267 bytes.
    for (const char byte : std::span(header).last(4)) size = size << 7 | (byte & 0x7F);
    return sizeof header + size;
}

/// What follows the tag. Empty when there is nothing, or more than a script may have.
std::vector<uint8_t> Sound_readFile(std::FILE* file) {
    const size_t start = tagSizeOf(file);
    const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    // Covers a failed seek, an empty file and a tag that claims the whole file or more. It also
    // keeps the subtraction below from wrapping around.
    if (size < 0 || static_cast<size_t>(size) <= start) return {};
    const size_t length = static_cast<size_t>(size) - start;
    // The limit for all sounds is checked before the turn is charged, so a file that is too large
    // costs no budget. Both come before the buffer is allocated.
    if (length > limits::kLoadedSoundBytes - loadedSoundBytes || !ScriptTurn::chargeBytes(length)) return {};

    std::vector<uint8_t> data(length);
    if (std::fseek(file, static_cast<long>(start), SEEK_SET) != 0) return {};
    // A short read leaves only the bytes that came, not a tail of zeros.
    data.resize(std::fread(data.data(), 1, length, file));
    return data;
}

int rateCodeOf(unsigned sampleRate) {
    switch (sampleRate) {
        case 11025: return 1;
        case 22050: return 2;
        case 44100: return 3;
        default: return kUnsupportedRate;
    }
}

void Sound_probeHeader(ddActionSound& object, std::vector<uint8_t> data, uint32_t id) {
    // Data without a readable header is not refused; it gets the values of an empty header. The
    // header has to be read before the data is moved into the sound.
    const MP3Header header = ddMP3Decoder_readHeader(data).value_or(MP3Header{});
    auto instance = dd_newSoundInstance(id);
    instance->sound =
        dd_newSound(SoundFormat::Mp3, rateCodeOf(header.sampleRate), 16, header.stereo, 0, std::move(data), 0);
    // The host was asked for its folder since the old sound went, and may have had a script load another.
    Sound_releaseInstance(object);
    // Counted only after the release above, so that the old share is not mixed with the new one.
    object.soundBytes.count(loadedSoundBytes, instance->sound->data.size());
    object.sound = std::move(instance);
}

_ddActionValue Sound_loadSound(ddActionSound& object, const NativeArgs& args) {
    const ScriptText url = args.textAt(0);
    // The old sound goes even if the load then fails, and `start` does nothing until another load
    // succeeds.
    Sound_releaseInstance(object);
    // Only a streaming load loads anything.
    if (!args.booleanAt(1)) return ddUndefValue;
    // Charged before the path is resolved, so attempts that find no file cost the script as well.
    if (!ScriptTurn::charge(ScriptTurn::kStepsPerFileAccess) || !ScriptTurn::chargeBytes(url.size()))
        return ddUndefValue;

    const std::optional<std::string> path = Sound_makePath(url);
    const FilePtr file = path ? openRegularFile(path->c_str()) : nullptr;
    std::vector<uint8_t> data = file ? Sound_readFile(file.get()) : std::vector<uint8_t>();
    if (data.empty()) return ddUndefValue;
    Sound_probeHeader(object, std::move(data), kLoadedSoundId);
    // A loaded sound plays at once, without a call of `start`.
    startSound(object, args.context());
    return ddUndefValue;
}

// The first argument, an offset in seconds, is not used.
_ddActionValue Sound_start(ddActionSound& object, const NativeArgs& args) {
    if (!object.sound) return ddUndefValue;
    // The loop count is used only with exactly two arguments: `start(0, 3)` gives 3, `start(0)`
    // gives 1. The cast turns -1 into 4294967295.
    ddSoundInstance_setLoopCount(object.sound.get(), args.count() == 2 ? static_cast<uint32_t>(args.intAt(1)) : 1);
    startSound(object, args.context());
    return ddUndefValue;
}

// Keeps the data, so `start` can play it again without another load.
_ddActionValue Sound_stop(ddActionSound& object, const NativeArgs&) {
    stopSound(object);
    return ddUndefValue;
}

// An object that only borrows the hooks, not being a Sound instance itself, reads as undefined for
// every name.
_ddActionValue Sound_getProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name) {
    return instanceOf<ddActionSound>(object) ? ddActionObject_getProperty_default(context, object, name) : ddUndefValue;
}

void Sound_setProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name,
                       const _ddActionValue& value) {
    // An `onLoad` handler is dropped in any spelling of upper and lower case, so it is never
    // stored and reading it back does not find it.
    if (!instanceOf<ddActionSound>(object) || equalsIgnoreCase(name, "onLoad")) return;
    ddActionObject_setProperty_default(context, object, name, value);
}

void dd_destroyActionSound(_ddActionObject* object) {
    auto* sound = instanceOf<ddActionSound>(object);
    if (!sound) return;
    // Stops playback and returns the bytes to the shared count; the target's reference is given up
    // after that.
    Sound_releaseInstance(*sound);
    sound->target = nullptr;
}

_ddActionValue Sound_constructor(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    // The first argument becomes the target, which decides the display clip that the sound is
    // played for.
    return constructedInPlaceOf(self, makeRef<ddActionSound>(heldObject(args[0])));
}

constexpr NativeMethod kMethods[] = {
    instanceMember<Sound_loadSound, 2>("loadSound"),
    instanceMember<Sound_start, kAnyArgumentCount>("start"),
    instanceMember<Sound_stop, kAnyArgumentCount>("stop"),
};

}  // namespace

// The three hooks are given by position: destroy, set, get.
Ref<_ddActionFunction> dd_initSoundClass() {
    return declareClass(ddActionSoundClass, {.constructor = Sound_constructor,
                                             .declaredCount = kAnyArgumentCount,
                                             .hooks = {dd_destroyActionSound, Sound_setProperty, Sound_getProperty},
                                             .methods = kMethods});
}
