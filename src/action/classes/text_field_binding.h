// Binds text fields to a variable of a clip. The variable holds a text-field reference while any of its fields lives;
// assigning to it shows the value in all of them.
#pragma once

#include <string_view>

#include "action/value.h"

struct _ddActionMovieClip;
struct _ddPlayer;
struct ddDrawTextField;

/// Binds a field that was just placed in the clip: under its instance name, or without one under the variable name of
/// its definition. That may be a path. A field with neither name, or whose path leads to no clip, stays unbound.
void ddActionMovieClip_addTextField(_ddPlayer* player, _ddActionMovieClip* clipObject, ddDrawTextField* field,
                                    std::string_view instanceName);

/// Unbinds a field, as its end does. The last field to go leaves its value behind as an ordinary variable.
void ddActionMovieClip_removeTextField(ddDrawTextField* field);

/// Gives the value to every field that the reference stands for. The value's "toString" may run.
void assignToBoundFields(_ddActionContext* context, const _ddActionValue& reference, const _ddActionValue& value);
