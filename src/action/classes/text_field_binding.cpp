/*
 * Keeps a clip's variable and the text fields that show it in step, through a Binding they share.
 * Adding a field finds the variable, shows its present value, then puts a reference to the Binding
 * in the variable's place; an assignment goes through that reference to each field. Each field
 * holds the Binding by reference, while the Binding lists its fields by bare pointer, so a field
 * must be removed before it ends.
 */
#include "action/classes/text_field_binding.h"

#include <list>

#include "action/classes/movie_clip_class.h"
#include "action/classes/text_field_class.h"
#include "action/context.h"
#include "action/interpreter/variables.h"
#include "action/script_turn.h"
#include "player/characters/text_field.h"
#include "player/player.h"
#include "player/text/draw_text_field.h"

namespace {

/// Names a variable of the root clip.
constexpr std::string_view kRootPrefix = "/:";

/// The one kind of TextFieldLink. Reading it reads the oldest of its fields.
struct Binding final : TextFieldLink {
    Binding(_ddActionMovieClip* owner, ScriptText name) : owner(owner), name(std::move(name)) {}

    _ddActionValue boundValue() const override { return fields.empty() ? ddNullValue : fields.front()->value; }
    std::string_view text() const override { return fields.empty() ? "" : fields.front()->text.view(); }
    Ref<_ddActionObject> newScriptObject() override {
        return fields.empty() ? nullptr : dd_newActionTextField(fields.front());
    }

    /// The variable that holds the reference.
    Weak<_ddActionMovieClip> owner;
    ScriptText name;
    /// Each takes itself out when it ends.
    std::list<ddDrawTextField*> fields;
};

// The cast is sound because Binding is the one kind of link. A value that is no reference gives
// null.
Binding* bindingOf(const _ddActionValue& reference) { return static_cast<Binding*>(reference.asTextField()); }

_ddActionValue shownValue(const _ddActionValue& value) {
    return value.asTextField() ? value.asTextField()->boundValue() : value;
}

void show(ddDrawTextField* field, const _ddActionValue& value, const ScriptText& text) {
    field->value = value;
    ddDrawTextField_setText(field, text);
}

struct Variable {
    Ref<_ddActionMovieClip> owner;
    ScriptText name;
    _ddActionValue value;
};

// Resolves a root name, a slash path or a plain name of `clipObject` to the clip that owns the
// variable. The owner is null when the path ends at something other than a clip.
Variable findVariable(_ddPlayer* player, _ddActionMovieClip* clipObject, const ScriptText& path) {
    Variable variable{clipObject, path, {}};
    // "/:score" means `score` in the root clip. "/:" alone names nothing there and falls through
    // to the path test.
    if (path.size() > kRootPrefix.size() && path.view().starts_with(kRootPrefix)) {
        variable.owner = clipObject->root.get();
        variable.name = path.view().substr(kRootPrefix.size());
        // With a script running, its context looks the name up; otherwise the root's own
        // properties are read below.
        if (player->currentContext) {
            variable.value = action_getNamed(player->currentContext, variable.name);
            return variable;
        }
    } else if (path.isPath()) {
        _ddActionContext context(player, clipObject);
        const PathEnd end = withSlashPath(&context, path);
        // The Ref keeps the clip once the temporary context and `end` are gone.
        variable.owner = instanceOf<_ddActionMovieClip>(end.object.get());
        variable.name = end.name;
    }
    if (variable.owner) variable.value = ddActionHash_findValue(&variable.owner->properties, variable.name);
    return variable;
}

}  // namespace

void ddActionMovieClip_addTextField(_ddPlayer* player, _ddActionMovieClip* clipObject, ddDrawTextField* field,
                                    std::string_view instanceName) {
    const std::string_view path =
        instanceName.empty() ? ddDrawTextField_getTextField(field)->variableName : instanceName;
    if (path.empty() || !ScriptTurn::chargeBytes(path.size())) return;
    const Variable variable = findVariable(player, clipObject, path);
    if (!variable.owner) return;
    // The owner can differ from the clip the field was placed in, as with a "/:" name.
    ddDrawTextField_setParentClip(field, variable.owner->clip.get());

    Ref<Binding> binding = bindingOf(variable.value);
    // A reference can outlast its last field. Such an empty Binding is not joined again; a new one
    // replaces it.
    if (binding && binding->fields.empty()) binding = nullptr;
    const _ddActionValue value = shownValue(variable.value);
    // A field that nothing has been assigned to has no value, and shows the text of its definition.
    if (variable.value.asTextField() ? !value.isNull() : !value.isUndefined()) {
        // Behind a reference null means that nothing was assigned, so it is not shown. A plain
        // variable that holds null is shown; only an undefined one is not.
        show(field, value, ddActionValue_getStringValue(nullptr, value));
    }
    if (!binding) {
        binding = makeRef<Binding>(variable.owner.get(), variable.name);
        // Overwrites the variable, so its earlier value lives on only in the field that `show` has
        // just filled.
        ddActionHash_setValue(&variable.owner->properties, variable.name, dd_newActionValue_textField(binding));
    }
    // Appending keeps the oldest field in front, where reads look. List iterators survive other
    // insertions and removals, so the stored place stays good.
    field->placeInBinding = binding->fields.insert(binding->fields.end(), field);
    field->binding = std::move(binding);
}

void ddActionMovieClip_removeTextField(ddDrawTextField* field) {
    // Holds the Binding, since the field's own reference, dropped below, may be the last. An
    // unbound field, or one removed before, ends here.
    const Ref<Binding> binding = static_cast<Binding*>(field->binding.get());
    if (!binding) return;
    field->binding = nullptr;
    binding->fields.erase(field->placeInBinding);
    if (!binding->fields.empty() || !binding->owner) return;

    _ddActionHash* table = &binding->owner->properties;
    // The variable may have been given something else meanwhile, and that must not be overwritten.
    if (bindingOf(ddActionHash_findValue(table, binding->name)) != binding.get()) return;
    // With nothing assigned the variable goes altogether instead of staying behind as null.
    if (field->value.isNull()) {
        ddActionHash_removeValue(table, binding->name);
    } else {
        ddActionHash_setValue(table, binding->name, field->value);
    }
}

// `reference` must be a text-field reference, as its Binding is used without a test.
void assignToBoundFields(_ddActionContext* context, const _ddActionValue& reference, const _ddActionValue& value) {
    const Ref<Binding> binding = bindingOf(reference);
    // Assigning one bound variable to another passes on the value shown, not the reference.
    const _ddActionValue shown = shownValue(value);
    // Converted once, ahead of the loop: a "toString" that adds or removes fields must not do so
    // while the list is being walked.
    const ScriptText text = ddActionValue_getStringValue(context, shown);
    if (!ScriptTurn::charge(binding->fields.size())) return;
    for (ddDrawTextField* field : binding->fields) show(field, shown, text);
}
