#include "host/extensions/data_functions.h"

#include <string>
#include <vector>

#include "build_settings.h"
#include "foundation/host_data_calls.h"
#include "host/extensions/host_entry.h"
#include "host/value_calls.h"

namespace {
constexpr int kHostKeyKind = 1;
}  // namespace

_ddActionValue GetDefinedKey(const ExternArgs& args) {
    if (!args[0].isString() || !args[1].isInt() || (args.count() == 3 && !args[2].isInt())) return ddUndefValue;
    if (args[1].asInt() != kHostKeyKind) return ddNullValue;
    return hostTextOr(CallJavaGetDefinedKey(args.stringAt(0)), ddUndefValue);
}

_ddActionValue SetDefinedKey(const ExternArgs& args) {
    if (args.startsWithStrings(2) && args.intAt(2) == kHostKeyKind) {
        CallJavaSetDefinedKey(args.stringAt(0), args.stringAt(1));
    }
    return ddUndefValue;
}

_ddActionValue SetValueByKey(const ExternArgs& args) {
    if (args.startsWithStrings(2)) CallJavaSetValueByKey(args.stringAt(0), args.stringAt(1));
    return ddUndefValue;
}

_ddActionValue GetUserProperty(const ExternArgs& args) {
    const char* key = args.filledStringAt(0);
    return key ? hostTextOr(CallJavaGetUserProperty(key), " ") : ddUndefValue;
}

_ddActionValue GetPath(const ExternArgs& args) {
    const char* name = args.stringAt(0);
    return name ? hostTextOr(CallJavaGetFilePathByName(name, kAnyScreen), ddUndefValue) : ddUndefValue;
}

_ddActionValue GetCipherKey(const ExternArgs& args) {
    const char* name = args.stringAt(0);
    return name ? hostTextOr(CallJavaGetCipherKeyByName(name, kAnyScreen), ddNullValue) : ddNullValue;
}

_ddActionValue GetDomain(const ExternArgs&) { return dd_newActionValue_string(build_settings::kServiceDomain); }

_ddActionValue GetI18nKey(const ExternArgs& args) {
    const char* key = args.stringAt(0);
    if (!key) return ddUndefValue;
    std::vector<std::string> names;
    std::vector<std::string> values;
    for (int i = 1; i + 1 < args.count(); i += 2) {
        if (!args[i].isString() || !args[i + 1].isString()) continue;
        names.emplace_back(args.stringAt(i));
        values.emplace_back(args.stringAt(i + 1));
    }
    return hostTextOr(CallJavaGetI18nKey(key, names, values), ddUndefValue);
}

_ddActionValue SubmitUAData(const ExternArgs& args) {
    if (args.count() < 2) return ddUndefValue;
    const ScriptText text = args.textAt(1);
    const ScriptText extra = args.count() == 3 ? args.textAt(2) : ScriptText();
    if (args[0].isInt()) CallJavaAppendUA(args[0].asInt(), text.c_str(), extra.c_str());
    if (args[0].isString()) CallJavaAppendUA(args.stringAt(0), text.c_str(), extra.c_str());
    return ddUndefValue;
}

_ddActionValue AddUADataInLiveWallpaper(const ExternArgs& args) {
    if (args.count() == 2) CallJavaAppendUA(args.textAt(0).c_str(), args.textAt(1).c_str(), nullptr);
    return args.count() == 3 ? SubmitUAData(args) : ddUndefValue;
}

_ddActionValue SendPacket(const ExternArgs& args) {
    if (!args.startsWithStrings(6)) return ddUndefValue;
    CallJavaSendPacket(args.stringAt(0), args.stringAt(1), args.stringAt(2), args.stringAt(3), args.stringAt(4),
                       args.stringAt(5));
    return ddUndefValue;
}

_ddActionValue lazyLoad(const ExternArgs& args) {
    const char* service = args.stringAt(0);
    if (!service || (args.count() > 1 && !args[1].isObject())) return ddNullValue;
    return CallJavaLazyLoad(service, args.count() > 1 ? args[1] : ddNullValue);
}
