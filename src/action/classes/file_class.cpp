#include "action/classes/file_class.h"

#include "action/classes/object_class.h"
#include "action/native_args.h"
#include "action/script_turn.h"
#include "foundation/ascii.h"
#include "foundation/file_io.h"

_ddActionClass* ddActionFileClass = nullptr;

namespace {

struct ddActionFile final : _ddActionObject {
    static constexpr ObjectKind kKind = ObjectKind::File;
    ddActionFile() : _ddActionObject(kKind, ddActionFileClass) {}

    FileIO file;
};

_ddActionValue File_getProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name) {
    if (equalsIgnoreCase(name, "size")) return dd_newActionValue_int(0);
    return ddActionObject_getProperty_default(context, object, name);
}

// A File keeps no properties.
void File_setProperty(_ddActionContext*, _ddActionObject*, const ScriptText&, const _ddActionValue&) {}

void dd_destroyActionFile(_ddActionObject* object) {
    if (auto* instance = instanceOf<ddActionFile>(object)) instance->file = FileIO();
}

_ddActionValue File_constructor(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    return constructedInPlaceOf(self, makeRef<ddActionFile>());
}

_ddActionValue File_replace(ddActionFile& instance, const NativeArgs& args) {
    const ScriptText path = args.textAt(0);
    ScriptTurn::chargeBytes(path.size());
    instance.file.Path(path.c_str());
    return ddTrueValue;
}

_ddActionValue File_open(ddActionFile& instance, const NativeArgs& args) {
    File_replace(instance, args);
    return dd_newActionValue_boolean(ScriptTurn::charge(ScriptTurn::kStepsPerFileAccess) && instance.file.IsHave());
}

_ddActionValue File_close(ddActionFile&, const NativeArgs&) { return ddNullValue; }

_ddActionValue File_write(ddActionFile& instance, const NativeArgs& args) {
    const ScriptText text = args.textAt(0);
    const bool paid = ScriptTurn::charge(ScriptTurn::kStepsPerFileAccess) && ScriptTurn::chargeBytes(text.size());
    return dd_newActionValue_boolean(
        paid && instance.file.WriteFile({reinterpret_cast<const uint8_t*>(text.c_str()), text.size()}));
}

constexpr NativeMethod kMethods[] = {
    instanceMember<File_open, 1>("open"),
    instanceMember<File_replace, 1>("replace"),
    instanceMember<File_close, 0>("close"),
    instanceMember<File_write, 1>("write"),
};

}  // namespace

Ref<_ddActionFunction> dd_initFileClass() {
    return declareClass(ddActionFileClass, {.constructor = File_constructor,
                                            .declaredCount = kAnyArgumentCount,
                                            .hooks = {dd_destroyActionFile, File_setProperty, File_getProperty},
                                            .methods = kMethods});
}
