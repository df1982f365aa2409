// The File class: names a file, tests for it and writes a text as its whole content. It never reads, and it keeps
// nothing open. Every access goes through the host, which decides what a path means and may reach.
#pragma once

#include "action/function.h"

extern _ddActionClass* ddActionFileClass;

Ref<_ddActionFunction> dd_initFileClass();
