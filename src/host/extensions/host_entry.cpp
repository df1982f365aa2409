#include "host/extensions/host_entry.h"

bool chargeHostCall(const ExternArgs& args) {
    bool paid = ScriptTurn::charge(ScriptTurn::kStepsPerHostCall + args.count());
    for (int i = 0; paid && i < args.count(); ++i) paid = ScriptTurn::chargeBytes(args[i].asText().size());
    return paid;
}

_ddActionValue hostTextOr(const MallocText& text, const _ddActionValue& fallback) {
    if (!text) return fallback;
    const std::string_view answer = text.get();
    const bool fits = answer.size() <= limits::kStringBytes && ScriptTurn::chargeBytes(answer.size());
    return fits ? dd_newActionValue_string(answer) : fallback;
}

_ddActionValue hostTextOr(const MallocText& text, const char* fallback) {
    return hostTextOr(text, dd_newActionValue_string(fallback));
}
