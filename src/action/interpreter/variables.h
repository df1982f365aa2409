// How a name finds its storage: the scopes that a variable is looked for in, paths through clips and objects, and
// members.
#pragma once

#include <string_view>

#include "action/object.h"

/// The variable, or what a path names. Undefined when no scope has the variable.
_ddActionValue action_getNamed(_ddActionContext* context, const ScriptText& name);
/// Sets the variable where it is found, or else makes it on the scope object.
void ddAction_setVariable(_ddActionContext* context, const ScriptText& name, const _ddActionValue& value);

/// Where a path ends.
struct PathEnd {
    /// Null when the path does not resolve.
    Ref<_ddActionObject> object;
    ScriptText name;
};

/// Follows all but the last segment of "/a/b:c", "a.b.c" or a mixture: from the root clip after a leading slash, else
/// from the scope object.
PathEnd withSlashPath(_ddActionContext* context, std::string_view path);
/// Null when the path does not resolve.
_ddActionValue getSlashPath(_ddActionContext* context, std::string_view path);
void setSlashPath(_ddActionContext* context, std::string_view path, const _ddActionValue& value);

/// The object that deleting the variable takes it from, if any, and its name there.
PathEnd ddAction_findVariableToDelete(_ddActionContext* context, const ScriptText& name);

/// A string or a text-field reference answers through its wrapper. Null for a value that gives no object.
_ddActionValue ddAction_getMember(_ddActionContext* context, const _ddActionValue& holder, const ScriptText& name);
/// Reads "a.b.c" as the variable a and members of it. Null without a context.
_ddActionValue ddAction_getObject(_ddActionContext* context, std::string_view dottedPath);
