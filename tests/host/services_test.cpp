// What scripts ask of the host's services, and what the host sends them: samples, messages and reports of transfers.
#include <gmock/gmock.h>
#include <malloc.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <regex>
#include <set>
#include <thread>

#include "action/script_heap.h"
#include "build_settings.h"
#include "foundation/file_system.h"
#include "host/extensions/extern_tables.h"
#include "host/flash_engine.h"
#include "support/hosted_engine.h"
#include "support/movie_builder.h"

using namespace script;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::SizeIs;

/// Only a sanitizer's runtime has it.
extern "C" [[gnu::weak]] size_t __sanitizer_get_current_allocated_bytes();

namespace {

using Texts = std::vector<std::string>;

size_t heapBytes() {
    return __sanitizer_get_current_allocated_bytes ? __sanitizer_get_current_allocated_bytes() : mallinfo2().uordblks;
}

Expr reporter(const char* tag) { return function({"a", "b", "c"}, report({tag, var("a"), var("b"), var("c")})); }

ActionBuilder on(const char* name, const ActionBuilder& body) {
    return call("registerCallBackFunction", {name, function({"id"}, body)});
}

std::vector<uint8_t> movieOf(const ActionBuilder& actions) {
    MovieBuilder movie(10, 10, 100);
    movie.script(ActionBuilder{stop(), actions}).showFrame(2);
    return movie;
}

class Services : public testing::Test {
protected:
    /// Plays a new movie until its first frame has run `actions`.
    void start(const ActionBuilder& actions) {
        engine.play(movieOf(actions), 10, 10);
        ASSERT_TRUE(engine.awaitFrames());
    }

    /// What has been reported since the last time, once all that is queued has been delivered.
    Texts heard() {
        engine.settle();
        const EngineScope lock;
        Texts reports = engine.reports();
        engine.host.clearCalls();
        return reports;
    }

    /// Runs a function that the movie has set up with `on`.
    Texts run(const char* name, const std::string& id = "") {
        engine.callBack(name, {hostValue("StringAction", {id})});
        return heard();
    }

    /// Does `work` on this thread while the movie, which has kDialog in it, stands in a dialog.
    void duringADialog(const std::function<void()>& work) {
        std::promise<void> answered;
        engine.host.on("showAlertDialog", [answer = answered.get_future().share()](const HostCall&) {
            answer.wait();
            return JavaValue();
        });
        engine.callBack("dialog");
        ASSERT_TRUE(engine.host.waitFor("showAlertDialog"));
        work();
        answered.set_value();
    }

    void samples(int count, const std::vector<float>& values = {1.7f, -2.2f, 9.8f}) {
        for (int i = 0; i < count; ++i) engine.call("onSensorChanged", static_cast<int>(values.size()), values);
    }

    enum Status { kFailed = -1, kProgress = 0, kFinished = 1 };
    void download(const std::string& path, Status status, int64_t amount = 0) {
        engine.call("downloadCallback", path, "url", int{status}, amount, int64_t{0});
    }

    const ActionBuilder kDialog = on("dialog", call("showDialog", {"wait", "1"}));
    HostedEngine engine;
};

using Sensors = Services;
using Transfers = Services;

/// Like the pattern, in which * stands for a number that differs from run to run, as the id of a transfer does.
MATCHER_P(Like, pattern, "is like " + std::string(pattern)) {
    std::string expression;
    for (const char c : std::string_view(pattern)) {
        if (c == '*') {
            expression += "-?[0-9]+";
        } else {
            if (std::string_view("\\^$.|?+()[]{}").find(c) != std::string_view::npos) expression += '\\';
            expression += c;
        }
    }
    return std::regex_match(arg, std::regex(expression));
}

struct Row {
    const char* function;
    /// As in a script, with commas between: 'text', 7, 0.5, null, {} for an object and fn for a function.
    std::string_view arguments;
    /// A string has quotes around it. Here and in the host's call * stands for any number.
    std::string result;
    /// The last call to the host, and its signature with $ for a String and @ for a DDAction. Null for no call.
    const char* hostCall = nullptr;
    const char* signature = nullptr;
    JavaValue answer = {};
    /// The result when that method throws or is missing, where it differs.
    const char* fallback = nullptr;

    std::string method() const { return {hostCall, std::string_view(hostCall).find('(')}; }

    Expr invocation() const {
        Exprs values;
        for (std::string_view rest = arguments; !rest.empty();) {
            const std::string item(rest.substr(0, rest.find(',')));
            rest.remove_prefix(std::min(rest.size(), item.size() + 1));
            values.push_back(valueOf(item));
        }
        return call(function, values);
    }

    static Expr valueOf(const std::string& item) {
        if (item[0] == '\'') return item.substr(1, item.size() - 2);
        if (item == "null") return null();
        if (item == "{}") return object({{"k", 1}});
        if (item == "fn") return script::function({}, ActionBuilder());
        return item.find('.') != item.npos ? Expr(std::stod(item)) : Expr(std::stoi(item));
    }

    std::string fullSignature() const {
        std::string full;
        for (const char c : std::string_view(signature)) {
            if (c == '$') full += "Ljava/lang/String;";
            if (c == '@') full += "Lcom/quillby/xml/protocol/action/DDAction;";
            if (c != '$' && c != '@') full += c;
        }
        return full;
    }
};

std::vector<Row> rows() {
    static constexpr char kNone[] = "undefined";
    return {
        {"showToast", "'t'", kNone, R"(showToast("t", -1, 2000, ""))", "($II$)V"},
        {"showToast", "'t',5", kNone, R"(showToast("t", 5, 2000, ""))", "($II$)V"},
        {"showToast", "'t','5'", kNone, R"(showToast("t", -1, 2000, ""))", "($II$)V"},
        {"showToast", "'t',5,6", kNone, R"(showToast("t", 5, 6, ""))", "($II$)V"},
        {"showToast", "'t',5,'6'", kNone, R"(showToast("t", -1, 2000, ""))", "($II$)V"},
        {"showToast", "'t',5,6,'x'", kNone, R"(showToast("t", 5, 6, "x"))", "($II$)V"},
        {"showToast", "'t',5,6,7", kNone, R"(showToast("t", -1, 2000, ""))", "($II$)V"},
        {"showToast", "5", kNone},
        {"showToastInLiveWallpaper", "'t',5", kNone, R"(showToastInLiveWallpaper("t", 5, 3500, ""))", "($II$)V"},
        {"doNotices", "'a'", "null", R"(doNoticesFunction("a", "-1"))", "($$)V"},
        {"doNotices", "'a',7", "null", R"(doNoticesFunction("a", "7"))", "($$)V"},
        {"doNotices", "7,'b'", "null"},
        {"popListQueryDialog", "'t','a|b'", "'b'", R"(showListQueryDialog("t", "a|b"))", "($$)$", "b", "'-1'"},
        {"popListQueryDialog", "'t',7", kNone},
        {"showDialog", "'t','1'", "1", R"(showAlertDialog(0, "t"))", "(I$)Z", true, "0"},
        {"showDialog", "'t','1'", "0", R"(showAlertDialog(0, "t"))", "(I$)Z", false},
        {"showDialog", "'t','2'", "1", R"(showAlertDialog(1, "t"))", "(I$)Z", false},
        {"showDialog", "'t','3'", "null"},
        {"showDialog", "'t',1", kNone},
        {"popInputDialog", "'t'", "'hi'", R"(showEditDialog("t", 100))", "($I)$", "hi", "null"},
        {"popInputDialog", "'t','x',20", "null", R"(showEditDialog("t", 20))", "($I)$", ""},
        {"popInputDialog", "7", kNone},
        {"popPasswdDialog", "'t'", "null"},
        {"letLightOn", "", kNone, "letLightOn()", "()V"},
        {"changeWallpaper", "'w'", "1", R"(setWallPaperFromFlash("root/w"))", "($)Z", true, kNone},
        {"changeWallpaper", "7", kNone},
        {"startApp", "3,'a'", "0", R"(startApp(3, "a", null))", "(I$$)V"},
        {"startApp", "'3',7,'b'", "0", R"(startApp(0, null, "b"))", "(I$$)V"},
        {"startApp", "3,'a',7", "0"},
        {"startApp", "3", "0"},
        {"showLiveWallpaperPicker", "", "0", "showLiveWallpaperPicker()", "()V"},
        {"getCurrentWallpaper", "", "'w'", "getCurrentWallpaper()", "()$", "w", "''"},
        {"getCurrentLiveWallpaperName", "", "'w'", "getCurrentLiveWallpaperName()", "()$", "w", "''"},
        {"isWallpaperInPreviewMode", "", "2", "isWallpaperInPreviewMode()", "()I", 2, "0"},
        {"isCurrentLauncherSupportSlideWallpaper", "", "3", "isCurrentLauncherSupportSlideWallpaper()", "()I", 3, "0"},
        {"isLiveWallpaperSupported", "", "4", "isLiveWallpaperSupported()", "()I", 4, "0"},
        {"isQuillbyLiveWallpaperShownNow", "", "1", "isQuillbyLiveWallpaperShownNow()", "()Z", true, "0"},
        {"canSafelyStartDesktopPet", "", "5", "liveWallpaperCanSafelyStartDesktopPet()", "()I", 5, "0"},
        {"getCurrentOrientation", "", "6", "getCurrentOrientation()", "()I", 6, "0"},
        {"getCurrentBatteryLevel", "", "7", "getCurrentBatteryLevel()", "()I", 7, "0"},
        {"isDependenceResourceVersion", "", "8", "isDependenceResourceVersion()", "()I", 8, "0"},
        {"getI18nLanguage", "", "9", "getI18NLanguage()", "()I", 9, "0"},
        {"liveWallpaperStartForeground", "'a'", kNone, R"(liveWallpaperStartQuillbyActivity("a", null))", "($$)V"},
        {"liveWallpaperStartForeground", "'a',7", kNone, R"(liveWallpaperStartQuillbyActivity("a", "7"))", "($$)V"},
        {"liveWallpaperStartForeground", "'a','b','c'", kNone, R"(liveWallpaperStartQuillbyActivity("a", "b|c"))",
         "($$)V"},
        {"liveWallpaperStartForeground", "7", kNone},
        {"closeQuillbyActivity", "", kNone, "closeQuillbyActivity()", "()V"},
        {"performActionOfClickHomeButton", "", kNone, "performActionOfClickHomeButton()", "()V"},
        {"mainProcessInvokeLiveWallpaper", "'m'", kNone, R"(mainProcessInvokeLiveWallpaper("m"))", "($)V"},
        {"mainProcessInvokeLiveWallpaper", "''", kNone},
        {"liveWallpaperInvokeMainProcess", "'m'", kNone, R"(liveWallpaperInvokeMainProcess("m"))", "($)V"},
        {"liveWallpaperInvokeMainProcess", "7", kNone},

        {"getDefinedKey", "'k',1", "'v'", R"(getDefinedKey("k"))", "($)$", "v", kNone},
        {"getDefinedKey", "'k',1,0", "''", R"(getDefinedKey("k"))", "($)$", nullptr, kNone},
        {"getDefinedKey", "'k',2", "null"},
        {"getDefinedKey", "'k',1,'x'", kNone},
        {"getDefinedKey", "'k'", kNone},
        {"setDefinedKey", "'k','v',1", kNone, R"(setDefinedKey("k", "v"))", "($$)V"},
        {"setDefinedKey", "'k','v',2", kNone},
        {"getValueByKey", "'k'", "'v'", R"(getValueByKey("k"))", "($)$", "v", kNone},
        {"getValueByKey", "{}", kNone},
        {"setValueByKey", "'k',''", kNone, R"(setValueByKey("k", ""))", "($$)V"},
        {"setValueByKey", "'k',7", kNone},
        {"getUserProperty", "'k'", "'v'", R"(getUserProperty("k"))", "($)$", "v", "' '"},
        {"getUserProperty", "''", kNone},
        {"getPath", "'n'", "'p'", R"(getFilePathByName("n", "480_775"))", "($$)$", "p", kNone},
        {"getPath", "", kNone},
        {"getCipherKey", "'n'", "'c'", R"(getCipherKeyByName("n", "480_775"))", "($$)$", "c", "null"},
        {"getCipherKey", "7", "null"},
        {"getDomain", "", "'" + std::string(build_settings::kServiceDomain) + "'"},
        {"getI18nMessage", "'k'", "'m'", R"(getI18nMessage("k"))", "($)$", "m", "'k'"},
        {"getI18nMessage", "'k'", kNone, R"(getI18nMessage("k"))", "($)$", "", "'k'"},
        {"getI18nKey", "'k','a','b','c',7,'d','e','f'", "'m'", R"(getI18nKey("k", ["a", "d"], ["b", "e"]))", "($[$[$)$",
         "m", kNone},
        {"getI18nKey", "7,'a','b'", kNone},
        {"submitUAData", "4,5", kNone, R"(appendUA(4, "5", ""))", "(I$$)V"},
        {"submitUAData", "'i','t',6", kNone, R"(appendUA("i", "t", "6"))", "($$$)V"},
        {"submitUAData", "0.5,'t'", kNone},
        {"submitUAData", "4", kNone},
        {"addUADataInLiveWallpaper", "4,'t'", kNone, R"(appendUA("4", "t", null))", "($$$)V"},
        {"addUADataInLiveWallpaper", "4,'t','x'", kNone, R"(appendUA(4, "t", "x"))", "(I$$)V"},
        {"sendPacket", "'a','b','c','d','e','f'", kNone, R"(sendPacket("a", "b", "c", "d", "e", "f"))", "($$$$$$)V"},
        {"sendPacket", "'a','b','c','d','e'", kNone},
        {"sendPacket", "'a','b','c','d','e',7", kNone},
        {"lazyLoad", "'s'", "7", R"(calljavaService("s", NullAction()))", "($@)@", hostValue("IntegerAction", {7}),
         "null"},
        {"lazyLoad", "'s',{}", "null", R"(calljavaService("s", ActionMap("k", IntegerAction(1))))", "($@)@"},
        {"lazyLoad", "'s',7", "null"},

        {"toLazyLoad", "'s',{},fn", "null", R"(calljavaService("s", ActionMap("k", IntegerAction(1)), "*"))", "($@$)V"},
        {"toLazyLoad", "'s',{},null", "null"},
        {"toLazyLoad", "'s',7,fn", "null"},
        {"downloadFile", "'u','p',1,null", "'downid_*'", R"(downloadFile("u", "whole/p"))", "($$)V"},
        {"uploadFile", "'u','f',null", "'loadid_*'", R"(uploadFile("loadid_*", "u", "f"))", "($$$)V"},
        {"downloadFile", "7,'p',1,null", "null"},
        {"downloadFile", "'u',7,1,null", "null"},
        {"downloadFile", "'u','',1,null", "null"},
        {"uploadFile", "'u','f'", "null"},
        {"uploadFile", "'u',7,null", "null"},
        {"downloadDone", "'unknown'", "false"},
        {"downloadDone", "7", "false"},
        {"cancelDownload", "'unknown'", "null"},
        {"continueDownload", "", "null"},
    };
}

ActionBuilder listen(const char* name, const char* channel, const Expr& listener) {
    return {set(name, construct("Sensor", {channel})), var(name).call("startListen", {listener})};
}

constexpr char kMotion[] = "AccelerometerXYZAxisData";

int64_t numberOf(const std::string& id) { return std::stoll(id.substr(id.find('_') + 1)); }

}  // namespace

TEST_F(Services, EachFunctionReachesItsHostMethodAndSurvivesOneThatThrows) {
    const std::vector<Row> table = rows();
    ActionBuilder actions;
    for (size_t i = 0; i < table.size(); ++i) {
        const Expr result = var("result");
        actions.append(on(std::to_string(i).c_str(),
                          {set("result", table[i].invocation()),
                           when(typeOf(result) == "string", report({lit("'") + result + "'"}), report({result}))}));
    }
    engine.host.answer("getRootPath", "root/");
    engine.host.on("getFullPath", [](const HostCall& call) { return "whole/" + call.arguments[0].text(); });
    start(actions);
    engine.call("doPause", 0);
    heard();
    const int references = engine.host.liveLocalReferences();

    for (size_t i = 0; i < table.size(); ++i) {
        const Row& row = table[i];
        SCOPED_TRACE(row.function + ('(' + std::string(row.arguments) + ')'));
        if (row.hostCall) engine.host.answer(row.method(), row.answer);
        engine.callBack(std::to_string(i));
        engine.settle();
        std::vector<HostCall> calls = engine.host.calls();
        std::erase_if(calls, [](const HostCall& call) {
            return call.method == "report" || call.method == "getRootPath" || call.method == "getFullPath";
        });
        EXPECT_THAT(heard(), ElementsAre(Like(row.result)));
        ASSERT_THAT(calls, SizeIs(row.hostCall ? 1 : 0));
        if (!row.hostCall) continue;
        EXPECT_THAT(calls[0].describe(), Like(row.hostCall));
        EXPECT_EQ(calls[0].signature, row.fullSignature());

        engine.host.throwFrom(row.method());
        EXPECT_THAT(run(std::to_string(i).c_str()), ElementsAre(Like(row.fallback ? row.fallback : row.result)));
    }
    EXPECT_EQ(engine.host.liveLocalReferences(), references);
}

TEST_F(Services, TheWallpaperLiesBelowTheRootOrWithoutOneInTheWorkingFolder) {
    engine.host.answer("setWallPaperFromFlash", true);
    start(on("wallpaper", report({call("changeWallpaper", {var("id")})})));
    // Where each path leads below the root; null for a path that is refused. A path is relative even when it starts
    // with a separator.
    const std::pair<const char*, const char*> cases[] = {
        {"w", "w"},
        {"sub/../w", "w"},
        {"./w", "w"},
        {"/w", "w"},
        {"//etc/passwd", "etc/passwd"},
        {"/sub/./w", "sub/w"},
        {"../w", nullptr},
        {"sub/../../w", nullptr},
        {"../root/w", nullptr},
        {"/../w", nullptr},
    };
    // How the host answers for its root, and the folder that it stands for: none is the working folder.
    const std::pair<std::function<void()>, const char*> roots[] = {
        {[&] { engine.host.answer("getRootPath", "root/"); }, "root"},
        {[&] { engine.host.answer("getRootPath", "root"); }, "root"},
        {[&] { engine.host.answer("getRootPath", nullptr); }, ""},
        {[&] { engine.host.answer("getRootPath", ""); }, ""},
        {[&] { engine.host.throwFrom("getRootPath"); }, ""},
    };
    for (const auto& [answerRoot, folder] : roots) {
        answerRoot();
        for (const auto& [path, place] : cases) {
            SCOPED_TRACE(std::string(folder) + " " + path);
            engine.callBack("wallpaper", {hostValue("StringAction", {path})});
            engine.settle();
            const std::vector<HostCall> shown = engine.host.calls("setWallPaperFromFlash");
            EXPECT_THAT(heard(), ElementsAre(place ? "1" : "undefined"));
            ASSERT_THAT(shown, SizeIs(place ? 1 : 0));
            if (!place) continue;
            const std::string whole = shown[0].arguments[0].text();
            EXPECT_FALSE(whole.starts_with('/')) << whole;
            EXPECT_EQ(std::filesystem::path(whole).lexically_normal(), std::filesystem::path(folder) / place) << whole;
        }
    }
}

TEST_F(Services, AHostThatLacksEveryMethodGivesTheFallbacks) {
    ActionBuilder actions;
    std::vector<testing::Matcher<std::string>> expected;
    engine.host.on("getFullPath", [](const HostCall& call) { return call.arguments[0]; });
    for (const Row& row : rows()) {
        if (!row.hostCall) continue;
        engine.host.lack(row.method());
        actions.append(report({row.invocation()}));
        std::string result = row.fallback ? row.fallback : row.result;
        std::erase(result, '\'');
        expected.push_back(Like(result));
    }
    start(actions);
    EXPECT_THAT(heard(), ElementsAreArray(expected));
}

TEST_F(Services, AllFunctionsAreThereAndTakeAnyArguments) {
    Texts names = {"deleteASData", "addASData", "getASData", "updateASData", "isASDataExisted"};
    for (const auto table : {GetEngineExternMethods(), GetFlashExternMethods(), GetFlashConnectionMethods()}) {
        for (const TExternFunction2& row : table) names.push_back(row.name);
    }
    EXPECT_THAT(std::set(names.begin(), names.end()), SizeIs(71));
    EXPECT_EQ(engine.host.natives().size(), 50u);

    ActionBuilder actions;
    for (const std::string& name : names) {
        actions.append(when(typeOf(var(name)) != "function", report({name})));
        for (const Expr& value : {lit("a"), lit(1), object()}) {
            for (const size_t count : {0, 1, 2, 3, 7}) actions.append(call(name, Exprs(count, value)));
        }
    }
    start({actions, report({"done"})});
    EXPECT_THAT(heard(), ElementsAre("done"));
    download("a", kFinished);
}

TEST_F(Services, AnInvalidInputIsAnsweredWithTheHostsComplaint) {
    engine.host.answer("showEditDialog", " 0");
    engine.host.answer("getI18nMessage", "No good");
    start(report({call("popInputDialog", {"t", "", 20})}));
    EXPECT_THAT(engine.host.log("getI18nMessage"), ElementsAre(R"(getI18nMessage("{client.android.invalidinput}"))"));
    EXPECT_THAT(engine.host.log("showAlertDialog"), ElementsAre(R"(showAlertDialog(1, "No good"))"));
    EXPECT_THAT(heard(), ElementsAre("null"));
}

TEST_F(Services, CallsToTheHostArePaidFromTheTurn) {
    engine.host.setRecording(false);
    start(loop(true, call("letLightOn")));
    EXPECT_GT(engine.host.callCount("letLightOn"), 1000);
    EXPECT_LE(engine.host.callCount("letLightOn"), int{limits::kStepsPerTurn / ScriptTurn::kStepsPerHostCall});
}

TEST_F(Services, TheHostMayEndTheMovieFromInsideAnyCall) {
    const Exprs calls = {call("popInputDialog", {"t"}), call("lazyLoad", {"s", object()}),
                         call("changeWallpaper", {"w"}), call("downloadFile", {"u", "p", 1, reporter("down")}),
                         call("uploadFile", {"u", "f", reporter("up")})};
    const std::pair<const char*, int> places[] = {{"showEditDialog", 0}, {"calljavaService", 1}, {"getRootPath", 2},
                                                  {"getFullPath", 3},    {"downloadFile", 3},    {"uploadFile", 4}};
    for (const auto& [method, index] : places) {
        for (const std::string_view native : {"doStop", "load", "destroyFlashEngine"}) {
            SCOPED_TRACE(method + (' ' + std::string(native)));
            start(on("go", {calls[index], report({"went on"})}));
            engine.host.clearCalls();
            engine.host.on(method, [this, native, done = std::make_shared<bool>()](const HostCall& call) {
                if (!std::exchange(*done, true)) {
                    native == "load" ? engine.call(native, HostedEngine::kMoviePath, 10, 10, 0, 0)
                                     : engine.call(native);
                }
                return call.method == "getFullPath" ? call.arguments[0] : JavaValue();
            });
            EXPECT_THAT(run("go"), IsEmpty());
            download("p", kFinished);
            EXPECT_THAT(heard(), IsEmpty());
            if (native == "destroyFlashEngine") {
                engine.awaitRunEnd();
                engine.run();
            } else if (native == "load") {
                ASSERT_TRUE(engine.awaitFrames());
            } else {
                ASSERT_TRUE(engine.waitUntil([] { return !CFlashEngine::GetInstance()->IsLoaded(); }));
            }
        }
    }
}

TEST_F(Services, MessagesBetweenTheProcessesReachTheirCallbacksWithoutWaiting) {
    start({kDialog, call("registerLiveWallpaperEventHandler", {0, reporter("wallpaper")}),
           call("registerPhoneEventHandler", {0, reporter("main")})});
    PetFileSystem::setMustReloadCurrentPath(false);
    duringADialog([&] {
        engine.call("ipcMainProcessInvokeLiveWallpaper", "hello");
        EXPECT_FALSE(PetFileSystem::getMustReloadCurrentPath());
        engine.call("ipcMainProcessInvokeLiveWallpaper", "reloadCurrentPath");
        engine.call("ipcMainProcessInvokeLiveWallpaper", nullptr);
        engine.call("ipcLiveWallpaperInvokeMainProcess", "back");
        engine.call("ipcLiveWallpaperInvokeMainProcess", nullptr);
    });
    EXPECT_TRUE(PetFileSystem::getMustReloadCurrentPath());
    EXPECT_THAT(heard(), ElementsAre("wallpaper 40 hello undefined", "main 39 back undefined"));
}

TEST_F(Sensors, OneSampleInElevenIsPreparedForItsChannel) {
    samples(11);
    start({report({call("supportSensor")}), listen("s", kMotion, reporter("motion")), set("s", null()),
           on("light", listen("s", "AmbientLightData", function({"a"}, report({var("a")["light"]})))),
           on("unknown", report({construct("Sensor", {"Nose"}).call("startListen", {reporter("nose")})}))});
    engine.waitUntil([] { return collectCycles(), true; });
    samples(10);
    engine.call("onSensorChanged", 3, nullptr);
    engine.call("onSensorChanged", -1, std::vector<float>{1});
    EXPECT_THAT(heard(), ElementsAre("false"));
    samples(12);
    samples(11, std::vector<float>(12, -1e30f));
    for (int i = 0; i < 11; ++i) engine.call("onSensorChanged", 99, std::vector<float>{4});
    samples(10);
    EXPECT_THAT(heard(), ElementsAre("motion -1 -2 9", "motion -1 -2 9", "motion 2147483647 -2147483648 -2147483648"));
    samples(1);
    EXPECT_THAT(heard(), ElementsAre("motion -1 -2 9"));
    run("light");
    samples(11, {120.5f});
    EXPECT_THAT(run("unknown"), ElementsAre("120", "0"));
    samples(22);
    EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(Sensors, AListenerMayStopCloseOrReplaceItselfAndOthers) {
    const Expr self = var("this");
    const Expr root = var("_root");
    const struct {
        ActionBuilder action;
        Texts expected;
    } cases[] = {
        {self.call("stopListen"), {"b"}},
        {{self.call("close"), self.call("close"), root.set("b", null()), root["a"].call("stopListen")}, {"b"}},
        {root["a"].call("close"), {"b"}},
        {{self.call("close"), root["a"].call("startListen", {reporter("a")})}, {"b", "a -1 -2 9"}},
        {self.call("startListen", {reporter("new")}), {"b", "new -1 -2 9"}},
        {{root.set("a", null()), construct("Sensor").call("stopListen")}, {"b", "b"}},
    };
    for (const auto& [action, expected] : cases) {
        start({listen("a", kMotion, reporter("first")), listen("b", kMotion, function({}, {action, report({"b"})}))});
        for (int round = 0; round < 2; ++round) {
            samples(11);
            engine.settle();
        }
        EXPECT_THAT(heard(), ElementsAreArray(expected));
    }
}

TEST_F(Sensors, SamplesBelongToTheMovieThatListens) {
    start({listen("s", kMotion, reporter("old")), on("aside", call("pauseMovie"))});
    run("aside");
    ASSERT_TRUE(engine.waitUntil([] { return !CFlashEngine::GetInstance()->IsLoaded(); }));
    start(on("back", call("resumeMovie")));
    samples(11);
    EXPECT_THAT(run("back"), IsEmpty());
    ASSERT_TRUE(engine.waitUntil([] { return CFlashEngine::GetInstance()->IsExistCallBack("aside"); }));
    samples(11);
    EXPECT_THAT(heard(), ElementsAre("old -1 -2 9"));
    start({});
    samples(11);
    EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(Services, FloodsNeitherWaitForADialogNorPileUpBehindIt) {
    constexpr int kFlood = limits::kQueuedInputs + 50;
    start({kDialog, listen("s", kMotion, reporter("s")), call("downloadFile", {"u", "p", 5000, reporter("d")})});
    duringADialog([&] { samples(11 * kFlood); });
    EXPECT_THAT(heard(), SizeIs(limits::kQueuedInputs));

    duringADialog([&] {
        for (int i = 0; i < kFlood; ++i) download("p", kProgress, 1);
        download("p", kFinished);
    });
    const Texts reports = heard();
    ASSERT_THAT(reports, SizeIs(limits::kQueuedInputs + 1));
    EXPECT_EQ(reports.back(), "d 5000 5000 0");
}

TEST_F(Transfers, ADownloadReportsItsProgressAndItsEnd) {
    engine.host.on("getFullPath", [](const HostCall& call) { return "whole/" + call.arguments[0].text(); });
    start({report({call("downloadFile", {"u1", "a", 1000, reporter("a")})}),
           report({call("uploadFile", {"u2", "f", reporter("up")})}),
           report({call("downloadFile", {"u3", "b", "2048", reporter("b")})}),
           on("done", report({call("downloadDone", {var("id")})})),
           on("next", call("uploadFile", {"u", "f", null()}))});
    const auto downloads = engine.host.calls("downloadFile");
    const auto uploads = engine.host.log("uploadFile");
    const Texts ids = heard();
    ASSERT_THAT(ids, SizeIs(3));
    EXPECT_EQ(ids[1], "loadid_" + std::to_string(numberOf(ids[0]) + 1));
    EXPECT_EQ(ids[2], "downid_" + std::to_string(numberOf(ids[0]) + 2));
    EXPECT_EQ(downloads.at(0).describe(), R"(downloadFile("u1", "whole/a"))");
    EXPECT_THAT(uploads, ElementsAre("uploadFile(\"" + ids[1] + R"(", "u2", "f"))"));

    download("whole/a", kProgress, 600);
    download("whole/a", kProgress, 400);
    download("whole/b", kProgress, 1);
    engine.call("flashUploadCallback", ids[1], 5, 7);
    EXPECT_THAT(run("done", ids[0]), ElementsAre("a 1000 600 0", "a 1000 1000 0", "b 2048 1 0", "up 5 5 7", "false"));
    download("whole/a", kFinished);
    EXPECT_THAT(run("done", ids[0]), ElementsAre("a 1000 1000 0", "true"));
    download("whole/b", kFailed, 404);
    EXPECT_THAT(run("done", ids[2]), ElementsAre("b null null 404", "true"));
    run("next");
    EXPECT_THAT(run("done", ids[0]), ElementsAre("false"));
}

TEST_F(Transfers, ACallBackStaysUntilTheScriptOrTheMovieLetsItGo) {
    // Cleared: ended, and dropped by the start of another transfer.
    enum class Stand { kRunning, kEnded, kFailed, kRefused, kCleared };
    enum class LetGo { kNothing, kCancel, kContinue, kStop, kNewMovie };
    engine.host.on("downloadFile", [](const HostCall& call) {
        if (call.arguments[0].text() == "refused") throw JavaException();
        return JavaValue();
    });
    // Not "id", which is the parameter of the functions that `on` registers.
    const Expr id = var("_root")["download"];
    int round = 0;
    for (const Stand stand : {Stand::kRunning, Stand::kEnded, Stand::kFailed, Stand::kRefused, Stand::kCleared}) {
        for (const LetGo letGo : {LetGo::kNothing, LetGo::kCancel, LetGo::kContinue, LetGo::kStop, LetGo::kNewMovie}) {
            SCOPED_TRACE(testing::Message() << "stand " << int(stand) << ", let go by " << int(letGo));
            const std::string path = "p" + std::to_string(++round);
            start({set("download",
                       call("downloadFile", {stand == Stand::kRefused ? "refused" : "u", path, 1, reporter("d")})),
                   report({id}), on("cancel", call("cancelDownload", {id})),
                   on("continue", call("continueDownload", {id})),
                   on("clear", call("uploadFile", {"u", "f", null()}))});
            const Texts started = heard();
            ASSERT_THAT(started, ElementsAre(Like("downid_*")));
            if (stand == Stand::kEnded || stand == Stand::kCleared) download(path, kFinished);
            if (stand == Stand::kFailed) download(path, kFailed, 404);
            if (stand == Stand::kCleared) run("clear");
            heard();

            if (letGo == LetGo::kCancel) run("cancel");
            if (letGo == LetGo::kContinue) run("continue");
            if (letGo == LetGo::kStop) engine.call("doStop");
            if (letGo == LetGo::kNewMovie) start({});
            const bool kept = letGo == LetGo::kNothing;
            EXPECT_EQ(CFlashEngine::GetInstance()->IsExistCallBack(started[0]), kept);
            // A host that calls back after the end reaches the script.
            EXPECT_EQ(run(started[0].c_str(), "late"), kept ? Texts{"d late undefined undefined"} : Texts{});
        }
    }
}

TEST_F(Transfers, EndedDownloadsKeepOnlyTheLatestCallBacksAndANewMovieFreesThem) {
    engine.host.on("downloadFile", [this](const HostCall& call) {
        download(call.arguments[1].text(), kFinished);
        return JavaValue();
    });
    constexpr int kDownloads = int{limits::kTransfers} + 5;
    const Expr quiet = function({}, {});
    start({report({call("downloadFile", {"u", "p", 1, quiet})}),
           forLoop("i", 1, kDownloads, set("last", call("downloadFile", {"u", "p", 1, quiet}))),
           report({var("last")})});
    const Texts ids = heard();
    ASSERT_THAT(ids, SizeIs(2));
    ASSERT_EQ(numberOf(ids[1]), numberOf(ids[0]) + kDownloads - 1);
    const auto registered = [&] {
        const EngineScope lock;
        int count = 0;
        for (int64_t number = numberOf(ids[0]); number <= numberOf(ids[1]); ++number) {
            count += CFlashEngine::GetInstance()->IsExistCallBack("downid_" + std::to_string(number));
        }
        return count;
    };
    // Those that have been cleared, up to the ceiling, and the last, which has not.
    EXPECT_EQ(registered(), int{limits::kTransfers} + 1);
    EXPECT_FALSE(CFlashEngine::GetInstance()->IsExistCallBack(ids[0]));
    EXPECT_TRUE(CFlashEngine::GetInstance()->IsExistCallBack(ids[1]));

    start({});
    EXPECT_EQ(registered(), 0);
}

TEST_F(Transfers, CancelAndContinueSilenceOnlyTheirOwnDownload) {
    const auto get = [](const char* tag, const char* path) {
        return set(tag, call("downloadFile", {"u", path, 1, reporter(tag)}));
    };
    start({get("a", "a"), get("b", "b"), get("c", "c"), call("cancelDownload", {var("a")}),
           call("continueDownload", {var("b")}), on("done", report({call("downloadDone", {var(var("id"))})})),
           on("again", {get("d", "c"), call("cancelDownload", {var("c")})})});
    for (const char* path : {"a", "b", "c"}) download(path, kFinished);
    EXPECT_THAT(run("done", "a"), ElementsAre("c 1 1 0", "false"));
    EXPECT_THAT(run("done", "b"), ElementsAre("true"));
    run("again");
    download("c", kFinished);
    EXPECT_THAT(heard(), ElementsAre("d 1 1 0"));
}

TEST_F(Transfers, AnotherMovieLetsGoOfACallBackAsItsOwnerWould) {
    // The owner sets itself aside once its download has ended. Then it or the next movie lets go of the download, and
    // the owner, back again, cancels it.
    const Expr id = var("_root")["download"];
    for (const bool cleared : {false, true}) {
        for (const bool byOwner : {true, false}) {
            for (const char* letGo : {"cancelDownload", "continueDownload"}) {
                SCOPED_TRACE(testing::Message() << (cleared ? "cleared, " : "ended, ") << letGo
                                                << (byOwner ? " by the owner" : " by the next movie"));
                start({set("download", call("downloadFile", {"u", "p", 1, reporter("d")})), report({id}),
                       on("letGo", call(letGo, {id})), on("cancel", call("cancelDownload", {id})),
                       on("aside", call("pauseMovie"))});
                const Texts started = heard();
                ASSERT_THAT(started, ElementsAre(Like("downid_*")));
                download("p", kFinished);
                ASSERT_THAT(heard(), ElementsAre("d 1 1 0"));
                run("aside");
                ASSERT_TRUE(engine.waitUntil([] { return !CFlashEngine::GetInstance()->IsLoaded(); }));

                start({on("letGo", call(letGo, {var("id")})), on("clear", call("uploadFile", {"u", "f", null()})),
                       on("back", call("resumeMovie"))});
                if (cleared) run("clear");
                if (!byOwner) run("letGo", started[0]);
                run("back");
                ASSERT_TRUE(engine.waitUntil([] { return CFlashEngine::GetInstance()->IsExistCallBack("aside"); }));
                if (byOwner) run("letGo");
                run("cancel");
                EXPECT_FALSE(CFlashEngine::GetInstance()->IsExistCallBack(started[0]));
                EXPECT_THAT(run(started[0].c_str(), "late"), IsEmpty());
            }
        }
    }
}

TEST_F(Transfers, AnImmediateAnswerIsHeardAndARefusedDownloadStaysUnfinished) {
    engine.host.on("downloadFile", [this](const HostCall& call) {
        if (call.arguments[0].text() == "refused") throw JavaException();
        download(call.arguments[1].text(), kFinished);
        return JavaValue();
    });
    engine.host.on("uploadFile", [this](const HostCall& call) {
        return engine.call("flashUploadCallback", call.arguments[0], 3, 0);
    });
    start({report({call("downloadFile", {"refused", "p", 1, reporter("refused")})}),
           call("uploadFile", {"u", "f", reporter("up")}),
           report({call("downloadDone", {call("downloadFile", {"u", "p", 2, reporter("down")})})})});
    const Texts reports = heard();
    ASSERT_THAT(reports, ElementsAre(testing::StartsWith("downid_"), "up 3 3 0", "true", "down 2 2 0"));
    EXPECT_TRUE(CFlashEngine::GetInstance()->IsExistCallBack(reports[0]));
}

TEST_F(Transfers, ALoopOfThemStopsAtTheCeiling) {
    const Expr quiet = function({}, {});
    start({report({call("uploadFile", {"u", "f", quiet})}),
           forLoop("i", 0, int{limits::kTransfers} + 5,
                   {set("up", call("uploadFile", {"u", "f", quiet})),
                    set("down", call("downloadFile", {"u", "p", 1, quiet}))}),
           report({var("up")}), report({var("down")})});
    const Texts ids = heard();
    ASSERT_THAT(ids, SizeIs(3));
    EXPECT_FALSE(CFlashEngine::GetInstance()->IsExistCallBack(ids[0]));
    EXPECT_TRUE(CFlashEngine::GetInstance()->IsExistCallBack(ids[1]));
    EXPECT_EQ(ids[2], "null");

    // The next movie has room again.
    start(call("downloadFile", {"u", "p", 1, reporter("next")}));
    download("p", kFinished);
    EXPECT_THAT(heard(), ElementsAre("next 1 1 0"));
}

TEST_F(Services, MoviesAndEnginesEndWhileTheHostKeepsReporting) {
    std::atomic<bool> over = false;
    auto reports = std::async(std::launch::async, [&] {
        for (int i = 1; !over; ++i) {
            samples(4);
            download("p", i % 7 ? kProgress : i % 2 ? kFinished : kFailed, 1);
            engine.call("ipcMainProcessInvokeLiveWallpaper", "m");
            std::this_thread::yield();
        }
    });
    const ActionBuilder again{call("cancelDownload", {var("_root")["id"]}), var("_root")["s"].call("close"),
                              var("_root").call("begin")};
    const ActionBuilder actions{
        define("again", {}, again),
        define("begin", {},
               {listen("s", kMotion, var("again")), set("id", call("downloadFile", {"u", "p", 1, var("again")}))}),
        call("begin")};
    for (int round = 0; round < 30; ++round) {
        engine.host.clearCalls();
        start(actions);
        EXPECT_TRUE(engine.host.waitFor("getFullPath", 3));
        if (round % 3 == 1) engine.call("doStop");
        if (round % 3 == 2) {
            engine.destroy();
            engine.run();
        }
    }
    over = true;
    reports.wait();
    download("p", kFinished);
}

TEST_F(Services, NothingIsLeftBehindFromMovieToMovie) {
    const auto movie = movieOf({listen("s", kMotion, reporter("s")), call("downloadFile", {"u", "p", 1, reporter("d")}),
                                call("uploadFile", {"u", "f", reporter("u")})});
    engine.host.setRecording(false);
    const auto afterLoads = [&](int count) {
        for (int i = 0; i < count; ++i) {
            engine.load(movie);
            // The first frame, without the wait for its time.
            Message tick{nullptr, kFrameTick, nullptr};
            const EngineScope lock;
            engine.call("doPlay");
            CFlashEngine::GetInstance()->OnMessage(&tick);
            engine.call("doStop");
        }
        engine.settle();
        const EngineScope lock;
        return std::pair(liveObjectCount(), heapBytes());
    };
    const auto [objects, bytes] = afterLoads(50);
    const auto [objectsLater, bytesLater] = afterLoads(1000);
    EXPECT_EQ(engine.host.callCount("uploadFile"), 1050);
    EXPECT_EQ(objectsLater, objects);
    EXPECT_LT(bytesLater, bytes + 16'000);
    download("p", kFinished);
}
