// The engine between scripts and the host: extension functions one way; answers, drags and gestures the other.
#include <string>

#include "action/function.h"
#include "action/script_heap.h"
#include "host/extensions/data_provider.h"
#include "host/extensions/extern_tables.h"
#include "host/flash_engine.h"
#include "host/flash_tls_engine.h"

namespace {

// Three forms: a long press gives "-1, -1", lifting the finger gives "-1", and the rest give six
// numbers. The points (10, 20), (15, 18) and (5, -2) become "10;20;15;18;5;-2", with the last
// semicolon taken off.
std::string pointerText(const PointerReport& report) {
    if (report.action == PointerAction::kLongPress) return "-1, -1";
    if (report.action == PointerAction::kUp) return "-1";
    std::string text;
    for (const TPoint point : {report.downPoint, report.point, report.relative}) {
        text += std::to_string(point.x) + ';' + std::to_string(point.y) + ';';
    }
    text.pop_back();
    return text;
}

}  // namespace

CallBackValues intValues(std::initializer_list<int32_t> numbers) {
    CallBackValues values;
    for (const int32_t number : numbers) values.push_back(dd_newActionValue_int(number));
    return values;
}

// Neither waits for an engine nor makes one: without one the answer is dropped. The pin keeps the
// engine from being deleted until CallBack has returned.
void callBackFromHost(std::string_view name, CallBackValues values) {
    if (const EnginePin engine{EngineLookup::kExisting}) engine->CallBack(name, std::move(values));
}

void CFlashEngine::RegisterFunctions() {
    RegisterExternFunction(GetEngineExternMethods());
    iDataProvider = ASDataProvider::NewL();
    ASDataProvider::RegisterExternFunction(*this);
    RegisterExternFunction(GetFlashExternMethods());
    RegisterExternFunction(GetFlashConnectionMethods());
}

void CFlashEngine::RegisterExternFunction(std::span<const TExternFunction2> table) {
    for (const TExternFunction2& row : table) RegisterExternFunction(TExternFunction(row));
}

// If the message cannot be posted, the function is registered here instead, on the calling thread
// and under the engine lock.
void CFlashEngine::RegisterExternFunction(const TExternFunction& function) {
    if (postToDrawThread(this, kExternFunctionMessage, std::make_unique<ExternFunctionMsg>(function))) return;
    const EngineScope lock;
    DoRegisterExternFunction(function);
}

void CFlashEngine::DoRegisterExternFunction(const TExternFunction& function) {
    ddActionObject_addExternMethod(FlashTlsEngine::GlobalObject(), ScriptText(function.name), function.function,
                                   function.argc);
}

// Takes only the table's own lock, so any thread may ask. Off the engine lock the answer can be
// out of date at once, which is why DoCallBack looks the name up again.
bool CFlashEngine::IsExistCallBack(std::string_view name) { return iCallBackManger.IsExistCallBackFunc(name); }

// Takes no lock itself. The caller must hold the engine lock, as the table demands for every
// change; the same goes for the next two methods.
void CFlashEngine::RegisterCallBackFunction(std::string_view name, const _ddActionValue& function,
                                            const _ddActionValue& thisObject) {
    iCallBackManger.AddCallBackFunc(name, function, thisObject);
}

std::optional<std::string> CFlashEngine::RegisterCallBackFunction(const _ddActionValue& function,
                                                                  const _ddActionValue& thisObject) {
    return iCallBackManger.AddCallBackFunc(function, thisObject);
}

void CFlashEngine::UnRegisterCallBackFunction(const _ddActionValue& function) {
    iCallBackManger.DelCallBackFunc(function);
}

void CFlashEngine::UnRegisterCallBackFunction(std::string_view name) {
    // Unlike the overload that takes a function, this can be called without the engine lock. The
    // scope also gives up the host's image holds while it waits.
    const EngineScope lock;
    iCallBackManger.DelCallBackFunc(name);
}

void CFlashEngine::UnRegisterAllCallBack() {
    const EngineScope lock;
    iCallBackManger.DelAllCallBackFunc();
}

void CFlashEngine::CallBack(std::string_view name, CallBackValues values) {
    if (!iInput.hasPlayer()) return;
    // With a draw thread running, a call from another thread is only queued, and returning does
    // not mean that the script has run. On the draw thread itself, or when there is none, the
    // function runs before this returns.
    if (drawThread() && !isOnDrawThread()) {
        postToDrawThread(this, kCallBackMessage, std::make_unique<CallBackMsg>(name, std::move(values)));
        return;
    }
    const EngineScope lock;
    // A script may keep the values, so they are released before the lock is.
    DoCallBack(name, CallBackValues(std::move(values)));
}

// Must run under the engine lock. The name is resolved here and not when the call was queued, so a
// function replaced in between is not called, and one deleted in between makes the call do
// nothing. `entry` is a copy, so the script may unregister its own callback while it runs.
void CFlashEngine::DoCallBack(std::string_view name, const CallBackValues& values) {
    const auto entry = iCallBackManger.GetCallBackFunc(name);
    if (!iPlayer || !entry) return;
    for (const _ddActionValue& value : values) adopt(value);
    const BusyScope busy(iPlayer.get());
    ddActionObject_callFunction2(iPlayer.get(), heldObject(entry->thisObject),
                                 ddActionValue_getFunctionValue(entry->function), values);
}

void CFlashEngine::HandlePointerEvent(int action, float x, float y) {
    if (iInput.hasPlayer()) PostFlashMsg(std::make_unique<PointerMsg>(action, x, y));
}

void CFlashEngine::HandlePointerEvent2L(int action, float x, float y) {
    // `touch` decides whether the event is worth a report; without one, scripts hear nothing.
    const auto report = iInput.touch(static_cast<PointerAction>(action), {saturate<int>(x), saturate<int>(y)});
    if (report) DoHandlePointerEvent(*report);
}

// The script gets the event number, the text of pointerText and a third value that is set only for
// a long press: 10, "-1, -1", "longpress" for that, and 10, "-1", undefined when the finger is
// lifted.
void CFlashEngine::DoHandlePointerEvent(const PointerReport& report) {
    constexpr int kPointerEvent = 10;
    if (!IsExistCallBack(kPhoneCallback)) return;
    const bool longPress = report.action == PointerAction::kLongPress;
    CallBackValues values{dd_newActionValue_int(kPointerEvent), dd_newActionValue_string(pointerText(report)),
                          longPress ? dd_newActionValue_string("longpress") : ddUndefValue};
    CallBack(kPhoneCallback, std::move(values));
}

// True means only that the gesture was queued. It is false when no script has registered for
// gestures, or when posting fails.
bool CFlashEngine::HandleGestureEvent(std::string_view name, const GestureValues& values) {
    return IsExistCallBack(kGestureCallback) && PostFlashMsg(std::make_unique<GestureMsg>(name, values));
}

// Every value is divided by the movie's scale, so 300 at a scale of 1.5 reaches the script as 200.
// GetScale never answers 0. This calls DoCallBack directly, without the detour through the queue,
// so the caller must already hold the engine lock.
void CFlashEngine::DoHandleGestureEvent(std::string_view name, const GestureValues& values) {
    const auto scale = static_cast<float>(GetScale());
    CallBackValues arguments{dd_newActionValue_string(name)};
    for (const float value : values) arguments.push_back(dd_newActionValue_double(value / scale));
    DoCallBack(kGestureCallback, arguments);
}
