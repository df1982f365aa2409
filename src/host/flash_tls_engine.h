// What belongs to the engine as a whole and not to one player. There is one set of it in the process, made at first
// use and guarded by the engine lock.
#pragma once

#include <memory>

class CAsyTaskManager;
class CCallBackManger;
class CDecoder;
class CFlashDownload;
class CFlashLoadTimer;
struct _ddActionObject;
struct _ddPlayer;

class FlashTlsEngine {
public:
    FlashTlsEngine() = delete;

    /// The paths of the current movie and of the one set aside. Null for none; good until they are set again, which
    /// may be to themselves.
    static const char* SWFFile();
    static void SetSWFFile(const char* path);
    static const char* LastSWF();
    static void SetLastSWF(const char* path);

    /// The current player and the one set aside. The engine owns both.
    static _ddPlayer* Player();
    static void SetPlayer(_ddPlayer* player);
    static _ddPlayer* PausePlayer();
    static void SetPausePlayer(_ddPlayer* player);

    /// The callbacks of the movie that is set aside.
    static CCallBackManger* PauseCbkManger();
    static void SetPauseCbkManger(std::unique_ptr<CCallBackManger> table);

    static CDecoder* Decoder();
    static CFlashLoadTimer* LoadTimer();
    static CFlashDownload* Downloader();

    static CAsyTaskManager* AsyTaskManager();
    /// Ends the tasks of the present manager.
    static void SetAsyTaskManager(std::unique_ptr<CAsyTaskManager> manager);

    /// A player that is set aside needs no preparing for its end.
    static void PauseToDestroy() {}
    /// Frees all of the above.
    static void Destroy();

    /// Makes the root classes, which every script object needs.
    static void InitAllActionClass();
    /// The object that all players share, built at the first call.
    static _ddActionObject* GlobalObject();
    /// Frees the global object and every class.
    static void DestroyAllActionClass();
};
