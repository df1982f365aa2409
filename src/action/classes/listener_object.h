// What the Key and Mouse objects have in common: the listeners that the player tells of events.
#pragma once

#include <vector>

#include "action/object.h"

struct ddActionListenerObject : _ddActionObject {
    using _ddActionObject::_ddActionObject;
    void listHeldObjects(std::vector<_ddActionObject*>& held) const override;

    /// A removed listener leaves a null slot and the list never shrinks, so a walk by index survives whatever the
    /// handlers do to it.
    std::vector<Ref<_ddActionObject>> listeners;
};

/// "addListener" and "removeListener" of both objects. Only an object can listen; a function cannot.
_ddActionValue ddActionListenerObject_add(_ddActionObject* self, _ddActionContext* context, int argc);
_ddActionValue ddActionListenerObject_remove(_ddActionObject* self, _ddActionContext* context, int argc);

/// The destroy hook of both classes.
void dd_destroyActionListenerObject(_ddActionObject* object);
