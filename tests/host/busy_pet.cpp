/*
 * Builds a movie whose script keeps timers, tasks, downloads, listeners and sound going, and
 * answers the calls it makes to the host. The constructor registers the host's handlers, and
 * load() then starts the movie. What the scripts report comes back through the host method
 * "report" into atomic counters, which count() reads. The other methods push host events, such as
 * callbacks and download progress, into the running engine. The handlers hold a pointer to this
 * object, so the destructor destroys the engine first.
 */
#include "host/busy_pet.h"

#include <algorithm>

#include "foundation/PetThread/thread.h"
#include "foundation/java_download.h"
#include "player/media_player_shell.h"
#include "support/movie_builder.h"
#include "support/speaker.h"
#include "support/videos.h"

using namespace script;
using namespace swf;

namespace {

constexpr char kRemoteMovie[] = "loadedFromAfar.swf";
constexpr char kRemoteFile[] = "food.bin";
constexpr int kCacheBytes = 8192;

std::string urlOf(const std::string& file) { return "http://host.invalid/" + file; }
Expr reporting(const char* activity) { return function({}, report({activity})); }

Bytes guestMovie(const std::string& activity) {
    MovieBuilder movie(20, 20, 100);
    movie.place(1, movie.circle(kBlue, 10, 10, 8));
    movie.script(ActionBuilder{define("own", {}, ret(var("own"))), report({activity})});
    return movie;
}

/// Functions, prototypes and cycles, which reach the globals and the data that outlive the movie.
ActionBuilder objects() {
    const Expr pet = var("pet");
    return {
        define("Pet", {"name"}, {var("this").set("name", var("name")), var("this").set("self", var("this"))}),
        var("Pet")["prototype"].set("greet", function({}, ret(lit("I am ") + var("this")["name"]))),
        set("pet", construct("Pet", {"Quill"})),
        pet.set("friends", array({pet, var("_root"), construct("XML", {"<a><b>c</b></a>"}), construct("Date")})),
        var("_global").set("lastPet", pet),
        call("addASData", {"pet", object({{"owner", pet}, {"name", pet.call("greet")}})}),
    };
}

ActionBuilder listeners() {
    // Each call makes the value hold itself and puts it in `kept`, so the next call leaves the
    // former value in a cycle that this script no longer refers to.
    const Expr keep =
        function({"value"}, {var("value").set("self", var("value")), set("kept", var("value")), report({"callback"})});
    const ActionBuilder showVideo = {var("_root").call("createEmptyMovieClip", {"screen", 10}),
                                     var("screen").call("loadMovie", {longVideo()})};
    ActionBuilder script = {
        call("registerCallBackFunction", {"keep", keep}),
        call("registerCallBackFunction", {"showVideo", function({}, showVideo)}),
        call("registerGestureHandler", {reporting("gesture")}),
        call("registerPhoneEventHandler", {0, reporting("phone")}),
        call("registerSizeChangedEventHandler", {reporting("resized")}),
        call("setInterval", {function({}, {var("pet").set("age", var("pet")["age"] + 1), report({"interval"})}), 3}),
        set("sensor", construct("Sensor", {"AmbientLightData"})),
        var("sensor").call("startListen", {reporting("sensor")}),
    };
    for (const char* request : {"pauseMovie", "resumeMovie", "closeMovie", "closeAllMovie"}) {
        script.append(call("registerCallBackFunction", {request, function({}, call(request))}));
    }
    return script;
}

/// Starts work for other threads, on clips that replace those of the pass before.
ActionBuilder errands() {
    const Expr work = function({"pet"}, {report({"taskRun"}), ret(array({var("pet"), var("pet").call("greet")}))});
    // On the first pass `transfer` is not set yet; on later ones it is the download of the pass
    // before, so the cancel has to come ahead of the new assignment.
    ActionBuilder script = {
        call("asyTask", {work, reporting("taskEnd"), var("pet")}),
        call("cancelDownload", {var("transfer")}),
        set("transfer", call("downloadFile", {urlOf(kRemoteFile), kRemoteFile, 100, reporting("download")})),
    };
    // One argument list for loadMovie in each row. The constructor puts the first three files in
    // the host, but the last is there only after reportDownloads has stored it.
    const Exprs loads[] = {{"loadedAtOnce.swf"},
                           {"loadedByTask.swf", 0, 0, 0, "", true},
                           {"loadedLater.swf", 0, 0, 2000},
                           {kRemoteMovie, 0, 0, 0, urlOf(kRemoteMovie)}};
    // The name is made before depth++ runs, so the two agree: guest1 at depth 1, up to guest4 at
    // depth 4.
    for (int depth = 1; const Exprs& arguments : loads) {
        const std::string name = "guest" + std::to_string(depth);
        script.append(
            {var("_root").call("createEmptyMovieClip", {name, depth++}), var(name).call("loadMovie", arguments)});
    }
    return script;
}

Bytes petMovie() {
    MovieBuilder movie(100, 100, 100);
    Timeline singer;
    kStereoTone.streamInto(singer);
    // The remainder keeps the box inside the movie: from 75 it goes to 82 and so to 2, and at 79,
    // the largest result, its 20 pixels end at 99 of 100.
    const ActionBuilder wander = {var("this").set("_x", (var("this")["_x"] + 7) % 80), report({"frame"}),
                                  var("_root").set("caption", var("_root")["pet"].call("greet") + var("this")["_x"])};
    movie.place(1, movie.sprite(singer));
    movie.place(2, movie.sprite(movie.box(kRed, 20, 20)),
                {.events = {{kOnEnterFrame, wander},
                            {kOnKeyDown, ActionBuilder{report({"key"})}},
                            {kOnMouseDown, ActionBuilder{report({"press"})}}}});
    movie.place(3, movie.editText({.variable = "caption"}));
    movie.startSound(movie.sound(kTone440.bytes()), {.loops = 3});
    // `pet` is still set when the timeline comes round, so objects and listeners are set up once,
    // while the errands run on each pass. They come last because they use `pet`.
    movie.script(ActionBuilder{when(!var("pet"), {objects(), listeners()}), errands()}).showFrame(10);
    return movie;
}

}  // namespace

BusyPet::BusyPet(HostedEngine& engine, std::function<void()> inCallOut)
    : engine_(engine), movie_(petMovie()), inCallOut_(std::move(inCallOut)) {
    FakeHost& host = engine.host;
    host.setRecording(false);
    host.setFile(longVideo(), {});
    for (const std::string name : {"loadedAtOnce", "loadedByTask", "loadedLater"}) {
        host.setFile(name + ".swf", guestMovie(name));
    }

    for (const char* method :
         {"drawNow", "animationPlayComplete", "animationPlayResume", "animationPlayOnce", "animationPlayError",
          "isForegroud", "openSoundPlayer", "pausePlaySound", "stopPlaySound", "downloadFile"}) {
        serve(method);
    }
    // A speaker takes its time, and nothing else paces the mixer.
    serve("playSound", [](const HostCall& call) { return Thread::SleepMs(2), call.arguments[1]; });
    serve("existFile", [&host](const HostCall& call) { return host.file(call.arguments[0].text()).has_value(); });
    serve("readFile", [&host](const HostCall& call) {
        // Read before the removal below, so this request still gets the bytes.
        const auto bytes = host.file(call.arguments[0].text());
        // So that the next load has to download it again.
        if (call.arguments[0].text() == kRemoteMovie) host.removeFile(kRemoteMovie);
        return bytes ? JavaValue(*bytes) : JavaValue();
    });
    serve("report", [this](const HostCall& call) {
        // The place in kActivities is the index of the counter: "interval" has 1. A name that is
        // not in the list gives 16, one past the end, and at() throws.
        ++counts_.at(std::ranges::find(kActivities, call.arguments[0].text()) - kActivities);
        return JavaValue();
    });
}

// The body runs before the members are destroyed, so a handler called during the shutdown still
// finds its counters and its hook.
BusyPet::~BusyPet() {
    engine_.call("destroyFlashEngine");
    closeMediaPlayerLib();
}

// The hook runs before the answer, while the engine is still inside its call. Without an `answer`
// the std::function is empty, and the host answers with a default JavaValue.
void BusyPet::serve(const std::string& method, FakeHost::Handler answer) {
    engine_.host.on(method, [this, answer = std::move(answer)](const HostCall& call) {
        inCallOut_();
        return answer ? answer(call) : JavaValue();
    });
}

int BusyPet::load(int width, int height) {
    lendCache();
    engine_.call("setEnableAudio", true);
    return engine_.load(movie_, width, height);
}

void BusyPet::lendCache() { engine_.call("setCache", std::vector<uint8_t>(kCacheBytes), kCacheBytes); }

void BusyPet::callBack() {
    const JavaValue list =
        hostValue("ActionArray", {hostValue("StringAction", {"b"}), hostValue("IntegerAction", {7})});
    engine_.callBack("keep", {hostValue("ActionMap", {"a", list})});
}

void BusyPet::showVideo() {
    engine_.call("initMediaPlayerLib", kMediaLibrary);
    engine_.callBack("showVideo");
}

void BusyPet::shake() {
    for (int i = 0; i < 11; ++i) engine_.call("onSensorChanged", 3, std::vector<float>{1, 2, 3});
}

// The file is stored before the callback, so that it is there when the engine looks for it.
// Reading it through readFile removes it, so each finished report stores it again.
void BusyPet::reportDownloads(int status) {
    static const Bytes remote = guestMovie("loadedFromAfar");
    if (status == CJavaDownload::kFinished) engine_.host.setFile(kRemoteMovie, remote);
    for (const char* file : {kRemoteMovie, kRemoteFile}) {
        engine_.call("downloadCallback", file, urlOf(file), status, int64_t{10}, int64_t{100});
    }
}

int BusyPet::count(std::string_view activity) const {
    return counts_.at(std::ranges::find(kActivities, activity) - kActivities);
}
