// The task manager that scripts and clip loads start their tasks with. The engine owns it and names it here.
#pragma once

class CAsyTaskManager;

/// Null while there is no engine; then no task starts.
CAsyTaskManager* scriptTaskManager();
void setScriptTaskManager(CAsyTaskManager* manager);
