/*
 * Builds the one global object that scripts start from and takes it down again. buildGlobalObject
 * first makes the root classes, since the object itself needs them, then hangs the named classes
 * on the object, then the plain functions, and only at the end publishes the result in the static
 * pointer. That pointer doubles as the "already done" mark, and destroyBuiltins clears it, so a
 * later call builds afresh.
 */
#include "action/classes/builtins.h"

#include "action/action_engine.h"
#include "action/classes/array_class.h"
#include "action/classes/button_class.h"
#include "action/classes/color_class.h"
#include "action/classes/date_class.h"
#include "action/classes/file_class.h"
#include "action/classes/function_class.h"
#include "action/classes/interval_timers.h"
#include "action/classes/key_class.h"
#include "action/classes/math_object.h"
#include "action/classes/mouse_class.h"
#include "action/classes/movie_clip_class.h"
#include "action/classes/object_class.h"
#include "action/classes/sound_class.h"
#include "action/classes/string_class.h"
#include "action/classes/text_field_class.h"
#include "action/classes/xml_class.h"
#include "action/native_args.h"
#include "action/script_heap.h"

namespace {

/// Holds one reference. It is no Ref, because the process may exit while the draw thread still runs.
_ddActionObject* globalObject = nullptr;

_ddActionValue ddAction_supportSensor(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    return ddFalseValue;
}

constexpr NativeMethod kGlobalFunctions[] = {
    {"clearInterval", ddAction_clearInterval, 1},
    {"setInterval", ddAction_setInterval, kAnyArgumentCount},
    {"parseInt", ddAction_parseInt, kAnyArgumentCount},
    {"parseFloat", ddAction_parseFloat, 1},
    {"closeMovie", ddAction_quit, 1},
    {"pauseMovie", ddAction_pause, 1},
    {"resumeMovie", ddAction_resume, 1},
    {"closeAllMovie", ddAction_closeAllMovie, 1},
    {"supportSensor", ddAction_supportSensor, 0},
    {"asyTask", ddAction_asyTask, kAnyArgumentCount},
};

// These five are set up for their effect alone: their results are not put on the global object, so
// scripts find no such names there.
void addClasses(_ddActionObject* global, ClassSetUp initSensorClass) {
    dd_initKeyClass();
    dd_initMouseClass();
    dd_initXMLNodeClass();
    dd_initButtonClass();
    dd_initTextFieldClass();

    // Movies see this order when they enumerate the global object.
    const NamedValue named[] = {
        {"Object", dd_newActionValue_function(dd_initObjectClass())},
        {"Function", dd_newActionValue_function(dd_initFunctionClass())},
        {"Math", dd_newActionValue_object(dd_initMathObject())},
        {"Array", dd_newActionValue_function(dd_initArrayClass())},
        {"XML", dd_newActionValue_function(dd_initXMLClass())},
        {"File", dd_newActionValue_function(dd_initFileClass())},
        {"Sensor", dd_newActionValue_function(initSensorClass ? initSensorClass() : nullptr)},
        {"String", dd_newActionValue_function(dd_initStringClass())},
        {"Color", dd_newActionValue_function(dd_initColorClass())},
        {"MovieClip", dd_newActionValue_function(dd_initMovieClipClass())},
        {"Date", dd_newActionValue_function(dd_initDateClass())},
        {"Sound", dd_newActionValue_function(dd_initSoundClass())},
    };
    // A null value gets no property at all, so enumeration does not show a name that has nothing
    // behind it.
    for (const auto& [name, value] : named) {
        if (!value.isNull()) ddActionObject_setProperty2(global, name, value);
    }
}

}  // namespace

// The first class stands for all three in this test, so they have to be made together.
void createRootClasses() {
    if (ddActionObjectClass) return;
    declareClass(ddActionObjectClass, {});
    declareClass(ddActionClassClass, {});
    declareClass(ddActionFunctionClass, {});
    // The object class was declared before the class of classes existed, so this link can only be
    // set afterwards. The class of classes is its own class.
    ddActionObjectClass->objectClass = ddActionClassClass;
    ddActionClassClass->objectClass = ddActionClassClass;
}

// A call that finds the object already built ignores its argument. While the classes are being set
// up, scriptGlobalObject still answers null, so set-up functions cannot rely on it.
_ddActionObject* buildGlobalObject(ClassSetUp initSensorClass) {
    if (globalObject) return globalObject;
    createRootClasses();
    Ref<_ddActionObject> global = dd_newActionObject();
    addClasses(global.get(), initSensorClass);
    // Added after the classes, so that the class names keep their place at the front.
    addNativeMethods(global.get(), kGlobalFunctions);
    // The local reference is handed over to the raw pointer, not dropped; destroyBuiltins gives it
    // back.
    return globalObject = global.detach();
}

_ddActionObject* scriptGlobalObject() noexcept { return globalObject; }

// The pointer is cleared before the release, so code that runs during the release already sees no
// global object.
void destroyBuiltins() noexcept {
    ddActionObject_release(std::exchange(globalObject, nullptr));
    dissolveAllObjects();
}
