/*
 * Keeps the engine-wide state in one heap object behind a single slot. The accessors reach it
 * through InitTlsData, so even a getter builds the whole set when the slot is empty, and a call
 * after Destroy starts a new one. The script classes are made and freed by their own calls, apart
 * from that slot.
 */
#include "host/flash_tls_engine.h"

#include <utility>

#include "action/classes/builtins.h"
#include "action/task_manager.h"
#include "foundation/holders.h"
#include "foundation/immortal.h"
#include "foundation/task.h"
#include "graphics/decoder.h"
#include "host/callback_table.h"
#include "host/flash_download.h"
#include "host/flash_load_timer.h"
#include "host/sensor_class.h"

namespace {

// The players are plain pointers, so the end of this object does not delete them; the smart
// pointers free what they hold.
struct CFlashTlsData {
    CFlashTlsData() { setTaskManager(std::make_unique<CAsyTaskManager>()); }
    ~CFlashTlsData() { setTaskManager(nullptr); }

    // Scripts are pointed at the new manager before the assignment destroys the old one, so they
    // are never left with a dangling pointer.
    void setTaskManager(std::unique_ptr<CAsyTaskManager> manager) {
        setScriptTaskManager(manager.get());
        taskManager = std::move(manager);
    }

    _ddPlayer* player = nullptr;
    MallocText path;
    _ddPlayer* asidePlayer = nullptr;
    MallocText asidePath;
    std::unique_ptr<CCallBackManger> asideCallbacks;
    CFlashLoadTimer loadTimer;
    std::unique_ptr<CFlashDownload> downloader = CFlashDownload::NewL();
    CDecoder decoder;
    std::unique_ptr<CAsyTaskManager> taskManager;
};

std::unique_ptr<CFlashTlsData>& dataSlot() {
    static Immortal<std::unique_ptr<CFlashTlsData>> slot;
    return *slot;
}

// The slot is filled only once the constructor has returned, so nothing built there may call back
// into FlashTlsEngine: it would find the slot empty and build again.
CFlashTlsData& InitTlsData() {
    if (!dataSlot()) dataSlot() = std::make_unique<CFlashTlsData>();
    return *dataSlot();
}

MallocText copyOf(const char* path) { return path ? copyText(path) : nullptr; }

}  // namespace

const char* FlashTlsEngine::SWFFile() { return InitTlsData().path.get(); }
// The copy is finished before the old text is released, which lets a caller pass what SWFFile
// returned.
void FlashTlsEngine::SetSWFFile(const char* path) { InitTlsData().path = copyOf(path); }
const char* FlashTlsEngine::LastSWF() { return InitTlsData().asidePath.get(); }
void FlashTlsEngine::SetLastSWF(const char* path) { InitTlsData().asidePath = copyOf(path); }

_ddPlayer* FlashTlsEngine::Player() { return InitTlsData().player; }
void FlashTlsEngine::SetPlayer(_ddPlayer* player) { InitTlsData().player = player; }
_ddPlayer* FlashTlsEngine::PausePlayer() { return InitTlsData().asidePlayer; }
void FlashTlsEngine::SetPausePlayer(_ddPlayer* player) { InitTlsData().asidePlayer = player; }

CCallBackManger* FlashTlsEngine::PauseCbkManger() { return InitTlsData().asideCallbacks.get(); }
void FlashTlsEngine::SetPauseCbkManger(std::unique_ptr<CCallBackManger> table) {
    InitTlsData().asideCallbacks = std::move(table);
}

CDecoder* FlashTlsEngine::Decoder() { return &InitTlsData().decoder; }
CFlashLoadTimer* FlashTlsEngine::LoadTimer() { return &InitTlsData().loadTimer; }
CFlashDownload* FlashTlsEngine::Downloader() { return InitTlsData().downloader.get(); }

CAsyTaskManager* FlashTlsEngine::AsyTaskManager() { return InitTlsData().taskManager.get(); }
void FlashTlsEngine::SetAsyTaskManager(std::unique_ptr<CAsyTaskManager> manager) {
    InitTlsData().setTaskManager(std::move(manager));
}

// reset empties the slot before it deletes the set, so an accessor called during that teardown
// would build another.
void FlashTlsEngine::Destroy() { dataSlot().reset(); }

void FlashTlsEngine::InitAllActionClass() {
    // Called for its effect: the script task manager is set before the classes are made.
    InitTlsData();
    createRootClasses();
}

_ddActionObject* FlashTlsEngine::GlobalObject() {
    InitTlsData();
    return buildGlobalObject(dd_initSensorClass);
}

void FlashTlsEngine::DestroyAllActionClass() { destroyBuiltins(); }
