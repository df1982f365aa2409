/*
 * Holds one process-wide pointer, null until set, and never deletes it.
 */
#include "action/task_manager.h"

namespace {
CAsyTaskManager* taskManager = nullptr;
}

CAsyTaskManager* scriptTaskManager() { return taskManager; }
void setScriptTaskManager(CAsyTaskManager* manager) { taskManager = manager; }
