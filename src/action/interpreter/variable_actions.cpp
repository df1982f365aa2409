#include "action/interpreter/variable_actions.h"

#include "action/classes/movie_clip_class.h"
#include "foundation/ascii.h"
#include "player/display/draw_clip.h"
#include "player/player.h"

namespace {

struct ClipEvent {
    std::string_view name;
    ddEventHandlerList _ddEventHandlerSet::*list;
    /// Where the clip itself keeps the handler as well.
    ActionPtr _ddDrawClip::*storedAction = nullptr;
};

constexpr ClipEvent kClipEvents[] = {
    {"onEnterFrame", &_ddEventHandlerSet::enterFrame},
    {"onMouseMove", &_ddEventHandlerSet::mouseMove},
    {"onMouseDown", &_ddEventHandlerSet::mouseDown},
    {"onMouseUp", &_ddEventHandlerSet::mouseUp},
    {"onKeyDown", &_ddEventHandlerSet::keyDown},
    {"onKeyUp", &_ddEventHandlerSet::keyUp},
    {"onPress", &_ddEventHandlerSet::press, &_ddDrawClip::onPress},
    {"onRelease", &_ddEventHandlerSet::release, &_ddDrawClip::onRelease},
};

void deleteProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name) {
    if (!object) return;
    ddAction_removeEventHandler(context, object, name);
    ddActionHash_removeValue(&object->properties, name);
}

}  // namespace

void ddAction_doSetVariable(_ddActionContext* context) {
    _ddActionValue value = ddActionContext_popValue(context);
    // The variable gets what the field shows now. It is not bound to the field.
    if (const TextFieldLink* field = value.asTextField()) value = field->boundValue();
    ddAction_setVariable(context, popText(context), value);
}

void ddAction_doSetMember(_ddActionContext* context) {
    const _ddActionValue value = ddActionContext_popValue(context);
    ddAction_doSetMemberConst(context, popText(context), value);
}

void ddAction_doSetMemberConst(_ddActionContext* context, const ScriptText& name, const _ddActionValue& value) {
    ddActionObject_setProperty(context, popObject(context).get(), name, value);
}

void ddAction_defineLocal(_ddActionContext* context, const ScriptText& name, const _ddActionValue& value) {
    if (context->next) {
        ddActionContext_addLocal(context, name, value);
    } else {
        ddActionObject_setProperty(context, context->scope.get(), name, value);
    }
}

void ddAction_doDefineLocal(_ddActionContext* context) {
    const _ddActionValue value = ddActionContext_popValue(context);
    ddAction_defineLocal(context, popText(context), value);
}

void ddAction_doDefineLocal2(_ddActionContext* context) {
    ddAction_defineLocal(context, popText(context), ddUndefValue);
}

void ddAction_doDelete(_ddActionContext* context) {
    const ScriptText name = popText(context);
    deleteProperty(context, popObject(context).get(), name);
}

void ddAction_doDelete2(_ddActionContext* context) { ddAction_deleteVariable(context, popText(context)); }

void ddAction_deleteVariable(_ddActionContext* context, const ScriptText& name) {
    const PathEnd variable = ddAction_findVariableToDelete(context, name);
    deleteProperty(context, variable.object.get(), variable.name);
}

void ddAction_removeEventHandler(_ddActionContext* context, _ddActionObject* object, const ScriptText& name) {
    const ClipEvent* event = findIgnoreCase(kClipEvents, name);
    if (!event || !ddActionObject_getProperty(context, object, name).isFunction()) return;
    _ddDrawClip* clip = displayClipOf(object);
    if (!clip) return;
    ddEventHandler_removeHandler(&(clip->player->handlers.*event->list), clip);
    if (event->storedAction) clip->*event->storedAction = nullptr;
}
