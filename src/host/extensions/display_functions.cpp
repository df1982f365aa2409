#include "host/extensions/display_functions.h"

#include "host/flash_engine.h"

_ddActionValue Extern_setApplyPointerRect(const ExternArgs&) { return ddUndefValue; }

_ddActionValue Extern_setDisplay(const ExternArgs& args) {
    const auto isOn = [](const _ddActionValue& flag) { return (flag.isInt() || flag.isBoolean()) && flag.asInt() > 0; };
    CFlashEngine::GetInstance()->SetDisplay(isOn(args[0]), isOn(args[1]));
    return ddUndefValue;
}

_ddActionValue Extern_getFlashScaleRate(const ExternArgs&) {
    return dd_newActionValue_double(CFlashEngine::GetInstance()->GetScale());
}
