// The JNI plumbing, every call to the host, and the dialogs and downloads that are built on them.
#include "foundation/host_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "foundation/file_io.h"
#include "foundation/host_data_calls.h"
#include "foundation/host_ui_calls.h"
#include "foundation/java_download.h"
#include "foundation/jni/facade.h"
#include "foundation/jni/java_text.h"
#include "foundation/message_box.h"
#include "support/draw_loop.h"
#include "support/fake_host.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Host : public testing::Test {
protected:
    ~Host() override {
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(host.liveLocalReferences(), 0);
        releaseClassHelpers();
        EXPECT_EQ(host.liveGlobalReferences(), 0);
    }

    FakeHost host;
    JNIEnv* env = host.env();
};

std::string shown(bool value) { return value ? "true" : "false"; }
std::string shown(int value) { return std::to_string(value); }
std::string shown(const MallocText& text) { return text ? '"' + std::string(text.get()) + '"' : "null"; }

template <class Call>
std::string resultOf(Call call) {
    if constexpr (std::is_void_v<decltype(call())>) {
        return call(), "";
    } else {
        return shown(call());
    }
}

struct CallOut {
    std::string (*make)();
    /// With $ for a String.
    std::string_view signature;
    std::string_view expected;
    /// Where it is not the zero of the result's type.
    const char* fallback = nullptr;

    std::string method() const { return std::string(expected.substr(0, expected.find('('))); }
};

const std::vector<std::string> kTexts = {"x", "y"};
constexpr uint8_t kBytes[] = {1, 2, 3};

#define CALL(call) [] { return resultOf([] { return call; }); }
const CallOut kCallOuts[] = {
    {CALL(CallJavaExistFile("a")), "($)Z", R"(existFile("a"))"},
    {CALL(CallJavaGetRootPath()), "()$", "getRootPath()"},
    {CALL(CallJavaGetFullPath("a")), "($)$", R"(getFullPath("a"))"},
    {CALL(CallJavaGetReleasePath()), "()$", "getReleasePath()"},
    {CALL(CallJavaDrawNow(1, 2, 3, 4)), "(IIII)V", "drawNow(1, 2, 3, 4)"},
    {CALL(CallJavaOpenSoundPlayer(1, 2, 3, true)), "(IIIZ)V", "openSoundPlayer(1, 2, 3, true)"},
    {CALL(void(CallJavaPlaySound(1))), "([BI)I", "playSound(null, 1)"},
    {CALL(CallJavaStopPlaySound(true)), "(Z)V", "stopPlaySound(true)"},
    {CALL(CallJavaPausePlaySound()), "()V", "pausePlaySound()"},
    {CALL(CallJavaIsForeground()), "()Z", "isForegroud()"},
    {CALL(CallJavaSetPosition(1, 2)), "(II)V", "setPosition(1, 2)"},
    {CALL(CallJavaAnimationPlayComplete()), "()V", "animationPlayComplete()"},
    {CALL(CallJavaAnimationPlayStep()), "()V", "animationPlayStep()"},
    {CALL(CallJavaAnimationPlayResume()), "()V", "animationPlayResume()"},
    {CALL(CallJavaAnimationPlayOnce()), "()V", "animationPlayOnce()"},
    {CALL(CallJavaAnimationPlayError(1)), "(I)V", "animationPlayError(1)"},

    {CALL(CMessageBox::ShowDialog("a", TCBAType{1})), "(I$)Z", R"(showAlertDialog(1, "a"))"},
    {CALL(CMessageBox::ShowProgressDialog("a", false)), "(ZI$)Z", R"(showProgressDialog(false, 1, "a"))"},
    {CALL(CMessageBox::ShowWaitingDialog("a", true)), "(ZI$)Z", R"(showWaitingDialog(true, 0, "a"))"},
    {CALL(CMessageBox::StopWaitingDialog()), "()V", "stopWaitingDialog()"},
    {CALL(CMessageBox::ShowEditDialog("a", 1)), "($I)$", R"(showEditDialog("a", 1))"},
    {CALL(CMessageBox::ShowListQueryDialog("a", "b")), "($$)$", R"(showListQueryDialog("a", "b"))"},
    {CALL(CMessageBox::ShowListQueryDialog(kTexts, 1)), "([$I)I", R"(showListQueryDialog(["x", "y"], 1))", "-1"},
    {CALL(CMessageBox::SetProgressNum(1)), "(I)V", "setProgressNum(1)"},
    {CALL(CallJavaShowWaitingDialogAsync("a", true, "b")), "(ZI$$)Z", R"(showWaitingDialogAsync(true, 0, "a", "b"))"},
    {CALL(CallJavaShowProgressDialogAsync("a", true, "b")), "(ZI$$)Z", R"(showProgressDialogAsync(true, 1, "a", "b"))"},
    {CALL(CallJavaShowToast("a", 1, 2, nullptr)), "($II$)V", R"(showToast("a", 1, 2, null))"},
    {CALL(CallJavaShowToastInLiveWallpaper("a", 1, 2, "")), "($II$)V", R"(showToastInLiveWallpaper("a", 1, 2, ""))"},
    {CALL(CallJavaDoNoticesFunction("a", "b")), "($$)V", R"(doNoticesFunction("a", "b"))"},
    {CALL(CallJavaSetWallPaperFromFlash("a")), "($)Z", R"(setWallPaperFromFlash("a"))"},
    {CALL(CallJavaGetCurrentWallpaper()), "()$", "getCurrentWallpaper()"},
    {CALL(CallJavaIsWallpaperInPreviewMode()), "()I", "isWallpaperInPreviewMode()"},
    {CALL(CallJavaIsCurrentLauncherSupportSlideWallpaper()), "()I", "isCurrentLauncherSupportSlideWallpaper()"},
    {CALL(CallJavaShowLiveWallpaperPicker()), "()V", "showLiveWallpaperPicker()"},
    {CALL(CallJavaIsLiveWallpaperSupported()), "()I", "isLiveWallpaperSupported()"},
    {CALL(CallJavaGetCurrentLiveWallpaperName()), "()$", "getCurrentLiveWallpaperName()"},
    {CALL(CallJavaIsQuillbyLiveWallpaperShownNow()), "()Z", "isQuillbyLiveWallpaperShownNow()"},
    {CALL(CallJavaLiveWallpaperInvokeMainProcess("a")), "($)V", R"(liveWallpaperInvokeMainProcess("a"))"},
    {CALL(CallJavaMainProcessInvokeLiveWallpaper("a")), "($)V", R"(mainProcessInvokeLiveWallpaper("a"))"},
    {CALL(CallJavaLiveWallpaperStartQuillbyActivity("a", "b")), "($$)V",
     R"(liveWallpaperStartQuillbyActivity("a", "b"))"},
    {CALL(CallJavaLiveWallpaperCanSafelyStartDesktopPet()), "()I", "liveWallpaperCanSafelyStartDesktopPet()"},
    {CALL(CallJavaCloseQuillbyActivity()), "()V", "closeQuillbyActivity()"},
    {CALL(CallJavaPerformActionOfClickHomeButton()), "()V", "performActionOfClickHomeButton()"},
    {CALL(CallJavaStartApp(1, "a", "b")), "(I$$)V", R"(startApp(1, "a", "b"))"},
    {CALL(CallJavaLetLightOn()), "()V", "letLightOn()"},
    {CALL(CallJavaGetCurrentOrientation()), "()I", "getCurrentOrientation()"},
    {CALL(CallJavaStartAlarmTimer(1, 2, 3)), "(III)V", "startAlarmTimer(1, 2, 3)"},
    {CALL(CallJavaStopAlarmTimer(1)), "(I)V", "stopAlarmTimer(1)"},

    {CALL(CallJavaGetI18nMessage("a")), "($)$", R"(getI18nMessage("a"))", R"("a")"},
    {CALL(CallJavaGetI18nKey("a", kTexts, {})), "($[$[$)$", R"(getI18nKey("a", ["x", "y"], []))"},
    {CALL(CallJavaGetI18nLanguage()), "()I", "getI18NLanguage()"},
    {CALL(CallJavaGetValueByKey("a")), "($)$", R"(getValueByKey("a"))"},
    {CALL(CallJavaSetValueByKey("a", "b")), "($$)V", R"(setValueByKey("a", "b"))"},
    {CALL(CallJavaGetDefinedKey("a")), "($)$", R"(getDefinedKey("a"))"},
    {CALL(CallJavaSetDefinedKey("a", "b")), "($$)V", R"(setDefinedKey("a", "b"))"},
    {CALL(CallJavaGetUserProperty("a")), "($)$", R"(getUserProperty("a"))"},
    {CALL(CallJavaGetFilePathByName("a", "b")), "($$)$", R"(getFilePathByName("a", "b"))"},
    {CALL(CallJavaGetCipherKeyByName("a", "b")), "($$)$", R"(getCipherKeyByName("a", "b"))"},
    {CALL(CallJavaIsDependenceResourceVersion()), "()I", "isDependenceResourceVersion()"},
    {CALL(CallJavaGetCurrentBatteryLevel()), "()I", "getCurrentBatteryLevel()"},
    {CALL(CallJavaAppendUA("a", "b", "c")), "($$$)V", R"(appendUA("a", "b", "c"))"},
    {CALL(CallJavaAppendUA(1, "a", "b")), "(I$$)V", R"(appendUA(1, "a", "b"))"},
    {CALL(CallJavaUploadFile("a", "b", "c")), "($$$)V", R"(uploadFile("a", "b", "c"))"},
    {CALL(CallJavaSendPacket("a", "b", "c", "d", "e", "f")), "($$$$$$)V",
     R"(sendPacket("a", "b", "c", "d", "e", "f"))"},
    {CALL(void(CallJavaDownloadFile("a", "b"))), "($$)V", R"(downloadFile("a", "b"))"},
    {CALL(CallJavaCancelDownload("a")), "($)V", R"(cancelDownload("a"))"},
    {CALL(CallJavaGetSrvHost()), "()$", "getSrvHost()"},
};
#undef CALL

void expectFallbacks() {
    for (const CallOut& row : kCallOuts) {
        const std::string result = row.make();
        if (row.fallback) {
            EXPECT_EQ(result, row.fallback) << row.expected;
        } else {
            EXPECT_THAT(result, testing::AnyOf("", "false", "0", "null")) << row.expected;
        }
    }
}

TEST_F(Host, EveryCallOutReachesItsMethodAndBringsTheAnswerBack) {
    for (const CallOut& row : kCallOuts) {
        std::string signature;
        for (char c : row.signature) signature += c == '$' ? "Ljava/lang/String;" : std::string(1, c);
        const char kind = row.signature.back();
        const JavaValue answer = kind == 'Z' ? JavaValue(true) : kind == 'I' ? JavaValue(42) : JavaValue("answer");
        host.clearCalls();
        host.answer(row.method(), answer);

        const std::string result = row.make();
        ASSERT_THAT(host.log(), ElementsAre(row.expected));
        EXPECT_EQ(host.calls()[0].signature, signature);
        EXPECT_THAT(result, testing::AnyOf("", answer.describe())) << row.expected;
    }
}

TEST_F(Host, EveryCallOutFallsBackWhenTheHostThrowsOrLacksTheMethodOrCannotBeReached) {
    std::thread(expectFallbacks).join();
    EXPECT_EQ(host.callCount("getInstance"), 0) << "that thread was not attached";

    for (const CallOut& row : kCallOuts) host.throwFrom(row.method());
    expectFallbacks();
    EXPECT_EQ(host.calls().size(), std::size(kCallOuts));

    releaseClassHelpers();
    for (const CallOut& row : kCallOuts) host.lack(row.method());
    expectFallbacks();

    releaseClassHelpers();
    host.throwFrom("getInstance");
    expectFallbacks();
    host.lackClass(kFacadeClass);
    expectFallbacks();
}

TEST(WithoutAVm, EveryCallOutFallsBack) {
    expectFallbacks();
    EXPECT_FALSE(CallJavaShowAlertDialog1("a", 1));
}

TEST_F(Host, AnEmptyAnswerIsNullExceptForADefinedKey) {
    for (const JavaValue& answer : {JavaValue(""), JavaValue()}) {
        for (const char* method : {"showEditDialog", "getI18nMessage", "getDefinedKey"}) host.answer(method, answer);
        EXPECT_EQ(CallJavaShowEditDialog("a", 1), nullptr);
        EXPECT_EQ(CallJavaGetI18nMessage("a"), nullptr);
        EXPECT_STREQ(CallJavaGetDefinedKey("a").get(), "");
    }
}

TEST_F(Host, TextsCrossAsRealUtf8) {
    host.answer("getValueByKey", std::u16string{0xE9, 0xD83D, 0xDE00, 0xD83D});
    EXPECT_STREQ(CallJavaGetValueByKey("\xF0\x9F\x98\x80\xFF").get(), "\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBD");
    EXPECT_EQ(host.calls()[0].arguments[0].object().units, (std::u16string{0xD83D, 0xDE00, 0xFFFD}));
    EXPECT_EQ(textOfJavaString(env, ChartoJstring(env, "").get()), "");
    EXPECT_EQ(textOfJavaString(env, ChartoJstring(env, nullptr).get()), std::nullopt);
}

TEST_F(Host, FilesGoThroughTheHost) {
    FileIO file("a.swf");
    EXPECT_FALSE(file.IsHave());
    EXPECT_TRUE(file.WriteFile(kBytes));
    EXPECT_TRUE(file.IsHave() && FileIO().IsHave("a.swf"));
    EXPECT_THAT(file.ReadFile(), ElementsAre(1, 2, 3));
    EXPECT_EQ(file.Size(), 3);
    EXPECT_STREQ(file.GetWholePath().get(), "a.swf");
    EXPECT_TRUE(file.WriteFile({}));
    EXPECT_THAT(CallJavaReadFile("a.swf"), testing::Optional(IsEmpty()));
    EXPECT_THAT(file.ReadFileIfPresent(), testing::Optional(IsEmpty()));

    host.setFile("b", {4});
    file.Path("b");
    file.ReadFile();
    host.removeFile("b");
    EXPECT_THAT(file.ReadFile(), IsEmpty());
    EXPECT_EQ(file.Size(), 0);
    EXPECT_EQ(file.ReadFileIfPresent(), std::nullopt);
    host.throwFrom("writeFile");
    EXPECT_FALSE(file.WriteFile(kBytes));

    host.clearCalls();
    EXPECT_FALSE(FileIO().WriteFile(kBytes) || FileIO().IsHave() || !FileIO().ReadFile().empty() ||
                 FileIO().ReadFileIfPresent());
    EXPECT_THAT(host.log(), IsEmpty());
}

TEST_F(Host, TheFacadeIsFetchedOnceHoweverManyThreadsStart) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 6; ++i) {
        threads.emplace_back([] {
            const JavaAttachment attachment;
            CallJavaLetLightOn();
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(host.callCount("letLightOn"), 6);
    EXPECT_EQ(host.callCount("getInstance"), 1);
    EXPECT_EQ(host.attachedThreads(), 1);
}

TEST_F(Host, RegisteredClassesAreFoundOnThreadsWhereTheVmHidesThem) {
    constexpr char kDialog[] = "com/quillby/ui/dialog/BlockAlertDialog";
    host.hideClassesFromNativeThreads();
    host.on(kDialog, "showDialog", [](const HostCall&) { return true; });
    const auto onANativeThread = [](bool dialogShows) {
        const JavaAttachment attachment;
        EXPECT_TRUE(CallVoidMethod("letLightOn"));
        EXPECT_EQ(CallJavaShowAlertDialog1("a", 1), dialogShows);
    };
    RegisterClassHelperWithGetInstance(env, kFacadeClass);
    std::thread(onANativeThread, false).join();
    RegisterClassHelper(env, kDialog);
    std::thread(onANativeThread, true).join();
    EXPECT_THAT(host.log("showDialog"), ElementsAre(R"(showDialog(1, "a"))"));
}

TEST_F(Host, LookUpsGiveTheFacadeAndAMethodThatCanBeCalled) {
    JNIEnv* found = nullptr;
    LocalRef<jclass> type;
    jobject facade = nullptr, view = nullptr;
    jmethodID method = nullptr;
    ASSERT_TRUE(GetC2JavaInstance(found, type, facade));
    ASSERT_TRUE(CallJavaGetDrawView_DrawNow(found, view, method));
    EXPECT_EQ(view, facade);
    env->CallVoidMethod(view, method, 1, 2, 3, 4);
    EXPECT_THAT(host.log(), ElementsAre("drawNow(1, 2, 3, 4)"));
    host.lack("lockCanvas");
    EXPECT_FALSE(CallJavaGetDrawView_LockCanvas(env, view, method));
}

TEST_F(Host, ObjectsAreBuiltPassedAndRead) {
    const auto build = [&](const std::string& name, const char* signature, JavaArguments arguments) {
        const LocalRef<jclass> type = FindClass(env, ("com/quillby/xml/protocol/action/" + name).c_str());
        return newJavaObject(env, type.get(), signature, arguments);
    };
    const LocalRef<> map = build("ActionMap", "()V", {});
    const LocalRef<> wide = build("LongAction", "(J)V", {jlong{1} << 40});
    const LocalRef<> real = build("DoubleAction", "(D)V", {0.5});
    callMethod(env, map.get(), "put", "(Ljava/lang/String;LDDAction;)V", {"k", wide.get()});
    EXPECT_EQ(callMethod(env, wide.get(), "getLongValue", "()J").longInteger(), int64_t{1} << 40);
    EXPECT_EQ(callMethod(env, real.get(), "getDoubleValue", "()D").real(), 0.5);

    host.answer("serve", hostValue("NullAction"));
    const LocalRef<> answer = callHost("serve", "(LDDAction;)LDDAction;", map.get()).object();
    EXPECT_THAT(host.log(), ElementsAre(R"(serve(ActionMap("k", LongAction(1099511627776L))))"));
    EXPECT_EQ(callMethod(env, answer.get(), "getType", "()I").integer(), 8);

    GlobalRef<> kept(env, answer.get());
    std::thread([&] { kept = {}; }).join();
    EXPECT_EQ(host.liveGlobalReferences(), 1) << "an unattached thread can drop a global reference";
}

jstring repeat(JNIEnv* env, jclass, jstring text, jint times, jboolean loud, jfloat fraction) {
    std::string result;
    while (times-- > 0) result += *textOfJavaString(env, text);
    return newJavaString(env, result + (loud && fraction == 0.5f ? "!" : "")).detach();
}

TEST_F(Host, NativesAreRegisteredOrRefusedWithoutAPendingException) {
    char name[] = "repeat", signature[] = "(Ljava/lang/String;IZF)Ljava/lang/String;";
    const JNINativeMethod methods[] = {{name, signature, reinterpret_cast<void*>(repeat)}};
    EXPECT_EQ(jniRegisterNativeMethods(env, "Natives", methods), 0);
    std::thread([&] { EXPECT_EQ(host.callNative("repeat", "ab", 2, true, 0.5f).text(), "abab!"); }).join();
    host.lackClass("Absent");
    EXPECT_EQ(jniRegisterNativeMethods(env, "Absent", methods), -1);
    host.lack("repeat");
    EXPECT_EQ(jniRegisterNativeMethods(env, "Natives", methods), -1);
}

struct Receiver : IMessageBoxCbk {
    void OnButton(int button) override { buttons.push_back(button); }
    std::vector<int> buttons;
};

TEST_F(Host, ADialogsReceiverHearsOnceUnlessItIsForgotten) {
    Receiver answered, forgotten;
    CMessageBox::ShowWaitingDialog1("a", true, &answered);
    CMessageBox::ShowProgressDialog1("b", true, &forgotten);
    const std::string first = host.calls()[0].arguments[3].text(), second = host.calls()[1].arguments[3].text();
    EXPECT_THAT(first, testing::MatchesRegex("msg_box_([1-9][0-9]*)?"));
    EXPECT_EQ(second, "msg_box_" + std::to_string(std::atoi(first.c_str() + 8) + 1));

    std::thread responder([&] {
        for (int button : {1, 2}) CMessageBox::OnMessgeBoxResponse(first.c_str(), button);
        CMessageBox::OnMessgeBoxResponse(nullptr, 3);
    });
    CMessageBox::removeMessageBoxCbk(CMessageBox::addMessageBoxCbk(&forgotten).c_str());
    responder.join();
    CMessageBox::StopWaitingDialog();
    CMessageBox::OnMessgeBoxResponse(second.c_str(), 4);
    EXPECT_THAT(answered.buttons, ElementsAre(1));
    EXPECT_THAT(forgotten.buttons, IsEmpty());
}

class Downloads : public Host {
protected:
    struct Observer : MHTTPClientObserver {
        Observer(Downloads* test, std::string name) : heard(test->heard), name(std::move(name)) {}
        ~Observer() override { CJavaDownload::GetInstance()->Forget(this); }

        void ClientHeaderReceived(const THTTPRespHdr&) override { note("header"); }
        void ClientBodyReceived(const char*, int length) override { note("got " + std::to_string(length)); }
        void ClientFinish() override { note("finished"); }
        void ClientFinish(const char* url) override { note("finished " + std::string(url)); }
        void ClientError(int code) override { note("failed " + std::to_string(code)); }
        void ClientError(int code, const char* url) override { note("failed " + std::to_string(code) + ' ' + url); }

        void note(const std::string& what) {
            heard.push_back(name + ' ' + what);
            if (then) std::exchange(then, nullptr)();
        }

        std::vector<std::string>& heard;
        std::string name;
        std::function<void()> then;
    };

    ~Downloads() override { downloads.Cancel("key"); }
    void report(int status, int amount = 0) { downloads.Callback("key", "url", status, amount, 0); }

    CJavaDownload& downloads = *CJavaDownload::GetInstance();
    std::vector<std::string> heard;
};

TEST_F(Downloads, AskTheHostOnceAKeyAndTellEveryObserverInOrder) {
    Observer a(this, "a"), b(this, "b");
    EXPECT_EQ(downloads.Download("url", "key", &a) + downloads.Download("other", "key", &b), 0);
    EXPECT_THAT(host.log(), ElementsAre(R"(downloadFile("url", "key"))"));
    report(0, 600);
    report(CJavaDownload::kFinished);
    report(CJavaDownload::kFinished);
    EXPECT_THAT(heard,
                ElementsAre("a got 600", "b got 600", "a finished", "a finished url", "b finished", "b finished url"));
}

TEST_F(Downloads, AnObserverThatAsksAgainForAKeyIsToldOnce) {
    Observer a(this, "a"), b(this, "b");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(downloads.Download("url", "key", &a), 0);
    downloads.Download("url", "key", &b);
    downloads.Download("url", "key", &a);
    report(CJavaDownload::kFinished);
    EXPECT_EQ(host.callCount("downloadFile"), 1);
    EXPECT_THAT(heard, ElementsAre("a finished", "a finished url", "b finished", "b finished url"));
}

TEST_F(Downloads, ACancelledOrRefusedKeyIsFreeAgainAndAnImmediateAnswerArrives) {
    Observer a(this, "a");
    downloads.Download("url", "key", &a);
    downloads.Cancel("key");
    report(CJavaDownload::kFinished);
    host.throwFrom("downloadFile");
    EXPECT_EQ(downloads.Download("url", "key", &a), -1);

    host.on("downloadFile", [&](const HostCall&) {
        std::thread([&] { report(CJavaDownload::kFailed, 404); }).join();
        return JavaValue();
    });
    EXPECT_EQ(downloads.Download("url", "key", &a), 0);
    EXPECT_THAT(heard, ElementsAre("a failed 404", "a failed 404 url"));
}

TEST_F(Downloads, AnObserverMayDestroyObserversAndRetryFromInsideAReport) {
    auto a = std::make_unique<Observer>(this, "a"), b = std::make_unique<Observer>(this, "b");
    Observer retry(this, "retry");
    downloads.Download("url", "key", a.get());
    downloads.Download("url", "key", b.get());
    a->then = [&] {
        a.reset();
        b.reset();
        downloads.Download("url", "key", &retry);
    };
    report(CJavaDownload::kFailed, 7);
    report(0, 1);
    EXPECT_EQ(host.callCount("downloadFile"), 2);
    EXPECT_THAT(heard, ElementsAre("a failed 7", "retry got 1"));
}

TEST_F(Downloads, AnObserverMayBeDestroyedWhileAHostThreadReports) {
    std::atomic<bool> done = false;
    std::thread reporter([&] {
        for (; !done; std::this_thread::yield()) report(0, 1);
    });
    for (int i = 0; i < 20; ++i) {
        EventCount reached;
        const auto observer = std::make_unique<Observer>(this, "a");
        observer->then = [&] { reached.add(); };
        downloads.Download("url", "key", observer.get());
        EXPECT_TRUE(reached.reaches());
    }
    done = true;
    reporter.join();
}

}  // namespace
