/*
 * Resolves script names to the objects that store them, for reading, writing and deleting. A path
 * goes to withSlashPath, which walks to the holder of the last segment. A plain name is tried on
 * the scope object first and then on outer objects, and the order of those differs between
 * reading, writing and deleting. Walks are charged to ScriptTurn and give up when it refuses. Null
 * holders may be passed on freely, because ddActionObject_getProperty reads them as undefined and
 * ddActionObject_setProperty ignores them.
 */
#include "action/interpreter/variables.h"

#include "action/classes/movie_clip_class.h"
#include "action/context.h"
#include "action/script_turn.h"
#include "player/player.h"

namespace {

_ddActionObject* globalsOf(const _ddActionContext* context) {
    return context->player ? ddPlayer_getGlobals(context->player) : nullptr;
}

_ddActionObject* rootObjectOf(const _ddActionContext* context) {
    return context->player ? ddPlayer_getRootClip(context->player) : nullptr;
}

_ddActionObject* creationScopeOf(const _ddActionContext* context) {
    return context->scope ? context->scope->creationScope.get() : nullptr;
}

bool fallsThrough(const _ddActionContext* context) { return context->flags.has(ContextFlag::With) && context->next; }

// A property that holds undefined counts as missing, so a write to it goes on to look for another
// holder.
bool answers(_ddActionContext* context, _ddActionObject* object, const ScriptText& name) {
    return !ddActionObject_getProperty(context, object, name).isUndefined();
}

/// What a variable is when the scope object does not have it.
[[gnu::noinline]] _ddActionValue getFromOuterScopes(_ddActionContext* context, const ScriptText& name) {
    // The Ref keeps the creator alive during the read, which may run a hook.
    if (const Ref<_ddActionObject> creator = creationScopeOf(context)) {
        _ddActionValue value = ddActionObject_getProperty(context, creator.get(), name);
        if (!value.isUndefined()) return value;
    }
    if (fallsThrough(context)) {
        // Movies rely on a With block seeing the variables of its function's callers too.
        for (_ddActionContext* outer = context->next; outer && ScriptTurn::charge(1); outer = outer->next) {
            _ddActionValue value = ddActionObject_getProperty(context, outer->scope.get(), name);
            if (!value.isUndefined()) return value;
        }
    }
    return ddActionObject_getProperty(context, globalsOf(context), name);
}

_ddActionValue getVariable(_ddActionContext* context, const ScriptText& name) {
    _ddActionValue value = ddActionObject_getProperty(context, context->scope.get(), name);
    if (value.isUndefined()) value = getFromOuterScopes(context, name);
    return value;
}

/// Where a variable is set when the scope object does not have it.
[[gnu::noinline]] Ref<_ddActionObject> outerHolderOf(_ddActionContext* context, const ScriptText& name) {
    if (fallsThrough(context)) {
        // Unlike reading, writing looks just one context out. The switch also lasts to the end:
        // the creation scope, the globals and the fallback are now those of the outer context, so
        // a new variable set in a With block lands on the outer scope object, not on the block's
        // own.
        context = context->next;
        if (answers(context, context->scope.get(), name)) return context->scope;
    }
    // An object that a script constructed never sets a global by its bare name.
    Ref<_ddActionObject> outer = creationScopeOf(context);
    if (!outer) outer = globalsOf(context);
    return answers(context, outer.get(), name) ? outer : context->scope;
}

}  // namespace

_ddActionValue action_getNamed(_ddActionContext* context, const ScriptText& name) {
    if (name.isPath()) return getSlashPath(context, name);
    return getVariable(context, name);
}

void ddAction_setVariable(_ddActionContext* context, const ScriptText& name, const _ddActionValue& value) {
    if (name.isPath()) {
        setSlashPath(context, name, value);
    } else if (answers(context, context->scope.get(), name)) {
        ddActionObject_setProperty(context, context->scope.get(), name, value);
    } else {
        ddActionObject_setProperty(context, outerHolderOf(context, name).get(), name, value);
    }
}

// Tries the scope object, the root object and the globals in that order. Creation scopes and
// callers, which reading does consult, are left out.
PathEnd ddAction_findVariableToDelete(_ddActionContext* context, const ScriptText& name) {
    if (name.isPath()) return withSlashPath(context, name);
    _ddActionMovieClip* rootClip = instanceOf<_ddActionMovieClip>(rootObjectOf(context));
    _ddActionObject* root = rootClip ? rootClip->root.get() : nullptr;
    for (_ddActionObject* object : {context->scope.get(), root, globalsOf(context)}) {
        if (answers(context, object, name)) return {object, name};
    }
    return {};
}

PathEnd withSlashPath(_ddActionContext* context, std::string_view path) {
    if (!ScriptTurn::chargeBytes(path.size())) return {};
    Ref<_ddActionObject> object = context->scope;
    if (path.starts_with('/')) {
        object = rootObjectOf(context);
        path.remove_prefix(1);
    }
    // Every slash comes before any point, and every point before any colon: "a.b/c" is c of the property "a.b".
    for (const char separator : {'/', '.', ':'}) {
        for (size_t end = path.find(separator); end != std::string_view::npos; end = path.find(separator)) {
            if (!object || !ScriptTurn::charge(1)) return {};
            object =
                ddActionValue_getObjectValue(ddActionObject_getProperty(context, object.get(), path.substr(0, end)));
            path.remove_prefix(end + 1);
        }
    }
    // An empty rest comes from an empty path, from "/" alone or from a trailing separator as in
    // "a/"; none of them names a property.
    if (!object || path.empty()) return {};
    return {std::move(object), path};
}

_ddActionValue getSlashPath(_ddActionContext* context, std::string_view path) {
    const PathEnd end = withSlashPath(context, path);
    // Null means that the path broke off; a holder that was reached but lacks the name gives
    // undefined.
    return end.object ? ddActionObject_getProperty(context, end.object.get(), end.name) : ddNullValue;
}

void setSlashPath(_ddActionContext* context, std::string_view path, const _ddActionValue& value) {
    const PathEnd end = withSlashPath(context, path);
    ddActionObject_setProperty(context, end.object.get(), end.name, value);
}

_ddActionValue ddAction_getMember(_ddActionContext* context, const _ddActionValue& holder, const ScriptText& name) {
    if (_ddActionObject* object = heldObject(holder)) return ddActionObject_getProperty(context, object, name);
    // The wrapper may exist only for this call, so the Ref has to outlive the read.
    const Ref<_ddActionObject> wrapper = ddActionValue_getObjectValue(holder);
    return wrapper ? ddActionObject_getProperty(context, wrapper.get(), name) : ddNullValue;
}

_ddActionValue ddAction_getObject(_ddActionContext* context, std::string_view dottedPath) {
    if (!context) return ddNullValue;
    size_t end = dottedPath.find('.');
    // Only the first segment is searched for through the scopes. Without a point, `end` is npos
    // and substr takes the whole text.
    _ddActionValue value = action_getNamed(context, dottedPath.substr(0, end));
    while (end != std::string_view::npos) {
        if (!ScriptTurn::charge(1)) return ddNullValue;
        dottedPath.remove_prefix(end + 1);
        end = dottedPath.find('.');
        value = ddAction_getMember(context, value, dottedPath.substr(0, end));
    }
    return value;
}
