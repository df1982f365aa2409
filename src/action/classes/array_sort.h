// Array's "sort" and "sortOn". Both work on a snapshot, so whatever a compare function or a "toString" does to the
// array meanwhile is safe. A sort that the turn cannot pay for leaves the array as it was.
#pragma once

#include "action/object.h"

/// Any count: ([compareFunction][, options]).
_ddActionValue Array_sort(_ddActionObject* self, _ddActionContext* context, int argc);
/// Any count: (name or array of names[, options]).
_ddActionValue Array_sortOn(_ddActionObject* self, _ddActionContext* context, int argc);
