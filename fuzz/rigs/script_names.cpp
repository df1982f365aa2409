/*
 * Gathers the names for scripts from two sources: functions found on live objects of a running
 * engine, and fixed word lists for what such a search does not show. A paced engine plays the
 * furnished movie for one pass, a small script then fetches each scene variable, and the prototype
 * chain of its object gives the members. Everything is merged into one sorted list without
 * repeats. Names are copied into strings, so the result outlives the engine, which is gone once
 * the members are gathered.
 */
#include "rigs/script_names.h"

#include <set>
#include <sstream>

#include "action/classes/movie_clip_class.h"
#include "action/classes/string_class.h"
#include "foundation/draw_thread.h"
#include "player/player.h"
#include "rigs/paced_engine.h"
#include "rigs/scene.h"

namespace {

// Split at white space by wordsOf(). The space that ends a continued line matters: without it,
// `_currentframe` and `_totalframes` would join into one name.
constexpr std::pair<const char*, const char*> kProperties[] = {
    {"MovieClip",
     "_x _y _xscale _yscale _width _height _rotation _alpha _visible _name _parent _root _level0 _currentframe "
     "_totalframes _framesloaded _xmouse _ymouse _cache _cacheAsBitmap cacheAsBitmap cacheAsBitmapMatrix inner "
     "onEnterFrame onPress onRelease onLoad onUnload onEnd onMouseDown onMouseUp onMouseMove onKeyDown onKeyUp"},
    {"Button", "_x _y _width _height _xscale _yscale _alpha onPress onRelease"},
    {"TextField",
     "text textColor scroll hscroll maxscroll maxhscroll textHeight textWidth itemheight itemwidth linenum _width "
     "_height width height _x _y"},
    {"Array", "length 0 1 7"},
    {"String", "length"},
    {"XML", "onLoad loaded ignoreWhite status contentType docTypeDecl firstChild childNodes"},
    {"XMLNode",
     "nodeType nodeName nodeValue attributes childNodes firstChild lastChild nextSibling previousSibling parentNode"},
    {"File", "size"},
    {"Object",
     "__proto__ prototype constructor toString valueOf x y xMin a e ra bb onMouseDown onKeyDown bound arguments callee "
     "super _env"},
};

// Also split at white space, so no entry can contain a space: `second clip` gives two texts, and
// the lone comma is one of its own.
constexpr char kTexts[] =
    "child.swf picture.png tone.mp3 data.xml absent.swf out.png film.mp4 Clip Tone second clip other inner /clip "
    "/clip/inner:x _root.clip.inner ../other _level1 linear radial NUMERIC DESCENDING UNIQUESORT CASEINSENSITIVE "
    "RETURNINDEXEDARRAY AccelerometerXYZAxisData AmbientLightData 1 2 0x1F -1.5e3 , a";

Names wordsOf(const char* text) {
    std::istringstream stream(text);
    Names words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// Own functions come first, then inherited ones; a name that two levels define is listed twice.
// Null gives an empty list, and the chain must end in null for the loop to stop.
Names functionsOf(const _ddActionObject* object) {
    Names names;
    for (; object; object = object->prototype.get()) {
        for (const auto& [name, value] : ddActionObject_getProperties(object)) {
            if (value.isFunction()) names.emplace_back(name.view());
        }
    }
    return names;
}

std::map<std::string, Names> askForMembers() {
    PacedEngine engine;
    engine.play(furnishedMovie().bytes());
    engine.pass();

    // Declared after the engine, so it is released before the engine is destroyed.
    const CritScope lock(engineLock());
    std::map<std::string, Names> members;
    for (const SceneVariable& variable : sceneVariables()) {
        const ActionBuilder read = script::ret(script::var(variable.name));
        const _ddActionValue value =
            ddPlayer_runFrameAction(globalPlayer, read.block(), ddPlayer_getRootClip(globalPlayer));
        // Assigns, not appends: of two variables with the same class name, the later one's list
        // stays.
        members[variable.className] = functionsOf(heldObject(value));
    }
    // Read from the class object, not from a variable, and stored last, so it replaces whatever
    // the loop put under this name.
    members["String"] = functionsOf(ddActionStringClass);
    return members;
}

ScriptNames collectNames() {
    ScriptNames names;
    names.members = askForMembers();
    for (const auto& [className, properties] : kProperties) names.properties[className] = wordsOf(properties);
    names.texts = wordsOf(kTexts);

    // The set drops repeats across lists and classes: `length`, listed for both Array and String,
    // comes out once.
    std::set<std::string> all(names.texts.begin(), names.texts.end());
    for (const auto* table : {&names.members, &names.properties}) {
        for (const auto& [className, list] : *table) all.insert(list.begin(), list.end());
    }
    // Variables have no list of their own; only `all` takes them in. The class names that serve as
    // keys are not added.
    for (const SceneVariable& variable : sceneVariables()) all.insert(variable.name);
    names.all.assign(all.begin(), all.end());
    return names;
}

}  // namespace

const ScriptNames& scriptNames() {
    static const ScriptNames names = collectNames();
    return names;
}
