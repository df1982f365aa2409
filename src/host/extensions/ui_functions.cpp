#include "host/extensions/ui_functions.h"

#include <optional>
#include <string>

#include "action/number_text.h"
#include "foundation/host_data_calls.h"
#include "foundation/host_ui_calls.h"
#include "foundation/message_box.h"
#include "foundation/movie_path.h"
#include "host/extensions/host_entry.h"

namespace {

constexpr int kDefaultToastPosition = -1;
constexpr int kToastMs = 2000;
constexpr int kWallpaperToastMs = 3500;
constexpr int kDefaultInputLength = 100;

_ddActionValue toast(const ExternArgs& args, decltype(CallJavaShowToast)& show, int defaultDuration) {
    const char* text = args.stringAt(0);
    if (!text) return ddUndefValue;
    const int count = args.count();
    if (args[1].isInt() && (count < 3 || args[2].isInt()) && (count < 4 || args[3].isString()) && count <= 4) {
        show(text, args[1].asInt(), args.intAt(2).value_or(defaultDuration), args[3].asText().c_str());
    } else {
        show(text, kDefaultToastPosition, defaultDuration, "");
    }
    return ddUndefValue;
}

}  // namespace

_ddActionValue ShowToast(const ExternArgs& args) { return toast(args, CallJavaShowToast, kToastMs); }

_ddActionValue ShowToastInLiveWallpaper(const ExternArgs& args) {
    return toast(args, CallJavaShowToastInLiveWallpaper, kWallpaperToastMs);
}

_ddActionValue doNotices(const ExternArgs& args) {
    const char* kind = args.stringAt(0);
    if (kind) CallJavaDoNoticesFunction(kind, args.count() > 1 ? args.textAt(1).c_str() : "-1");
    return ddNullValue;
}

_ddActionValue PopListQueryDialog(const ExternArgs& args) {
    if (!args.startsWithStrings(2)) return ddUndefValue;
    return hostTextOr(CMessageBox::ShowListQueryDialog(args.stringAt(0), args.stringAt(1)), "-1");
}

_ddActionValue ShowDialog(const ExternArgs& args) {
    if (!args.startsWithStrings(2)) return ddUndefValue;
    const int64_t kind = parseInteger(args[1].asText());
    if (kind != 1 && kind != 2) return ddNullValue;
    const bool answer = CMessageBox::ShowDialog(args.stringAt(0), static_cast<TCBAType>(kind - 1));
    // Movies rely on the second kind answering 1 whatever the user chose.
    return dd_newActionValue_int(answer || kind == 2);
}

_ddActionValue popInputDialog(const ExternArgs& args) {
    const char* title = args.stringAt(0);
    if (!title) return ddUndefValue;
    const int maxLength = args[2].isNumber() ? ddActionValue_getIntValue(args[2]) : kDefaultInputLength;
    const MallocText answer = CMessageBox::ShowEditDialog(title, maxLength);

    constexpr std::string_view kInvalidInput = " 0";
    if (!answer || answer.get() != kInvalidInput) return hostTextOr(answer, ddNullValue);
    const MallocText complaint = CallJavaGetI18nMessage("{client.android.invalidinput}");
    CMessageBox::ShowDialog(complaint ? complaint.get() : "", TCBAType{1});
    return ddNullValue;
}

_ddActionValue popPasswdDialog(const ExternArgs&) { return ddNullValue; }

_ddActionValue ChangeWallpaper(const ExternArgs& args) {
    const char* relativePath = args.stringAt(0);
    const std::optional<std::string> path = relativePath ? pathBelowRoot(relativePath) : std::nullopt;
    if (!path) return ddUndefValue;
    return CallJavaSetWallPaperFromFlash(path->c_str()) ? dd_newActionValue_int(1) : ddUndefValue;
}

_ddActionValue ShowLiveWallpaperPicker(const ExternArgs&) {
    CallJavaShowLiveWallpaperPicker();
    return dd_newActionValue_int(0);
}

_ddActionValue StartApp(const ExternArgs& args) {
    if (args.count() == 2 || (args.count() == 3 && args[2].isString())) {
        CallJavaStartApp(args.intAt(0).value_or(0), args.stringAt(1), args.stringAt(2));
    }
    return dd_newActionValue_int(0);
}

_ddActionValue LiveWallpaperStartQuillbyActivity(const ExternArgs& args) {
    const char* activity = args.stringAt(0);
    if (!activity) return ddUndefValue;
    std::optional<std::string> extra;
    if (args.count() == 2 || args.count() == 3) extra.emplace(args.textAt(1).view());
    if (args.count() == 3) extra->append("|").append(args.textAt(2).view());
    CallJavaLiveWallpaperStartQuillbyActivity(activity, extra ? extra->c_str() : nullptr);
    return ddUndefValue;
}
