// The script side of a placed button. Scripts cannot construct one.
#pragma once

#include "action/object.h"

struct ddDrawButton;

struct ddActionButton final : _ddActionObject {
    static constexpr ObjectKind kKind = ObjectKind::Button;
    ddActionButton();

    /// Null once the button has left the stage.
    Weak<ddDrawButton> button;
    ScriptText name;
};

extern _ddActionClass* ddActionButtonClass;

void dd_initButtonClass();

Ref<ddActionButton> dd_newActionButton(ddDrawButton* button);

inline void ddActionButton_setName(ddActionButton* object, const ScriptText& name) { object->name = name; }
