// Plug-ins are the engine's large components: made by class name on first request, and found again by that name.
//
// A plug-in's unit defines its record and puts it on the list while the library loads:
//
//     RuntimeClass Thing::classThing{"Thing", Thing::CreateObject, &BaseClass::classBaseClass};
//     const Class_List registration(&Thing::classThing);
//
// It also defines an anchor, `int LinkStaticDLLThing()`, which some other unit calls so that the linker keeps it.
#pragma once

#include <atomic>
#include <memory>
#include <string_view>

/// The host sends the events 1 to 4. No plug-in gives them a meaning.
enum class TEventType : int {};

class IPetPluginInterface {
public:
    virtual ~IPetPluginInterface() = default;

    /// The class name.
    virtual const char* Identify() = 0;
    virtual void HandleEvent(TEventType) {}
};

struct RuntimeClass {
    using Factory = std::unique_ptr<IPetPluginInterface> (*)();

    const char* name = "";
    Factory factory = nullptr;
    const RuntimeClass* base = nullptr;
    const RuntimeClass* next = nullptr;

    /// The list is complete before any thread but the loading one runs, and never changes afterwards.
    static inline const RuntimeClass* pFirstClass = nullptr;

    static const RuntimeClass* LoadByName(std::string_view name) noexcept;

    /// Null for a class without a factory.
    std::unique_ptr<IPetPluginInterface> CreateObject() const { return factory ? factory() : nullptr; }
};

struct Class_List {
    explicit Class_List(RuntimeClass* record) noexcept;
};

/// Ties an object to the record of its class.
class BaseClass {
public:
    static RuntimeClass classBaseClass;

    virtual ~BaseClass() = default;
    virtual const RuntimeClass* GetRuntimeClass() const { return &classBaseClass; }
    virtual void printClassName() {}
};

/// The owner of the plug-ins. They are made and deleted under the engine lock; finding a loaded one never waits for it.
class MPetPluginObserver {
public:
    virtual ~MPetPluginObserver() = default;
    virtual bool IsBackgroundApp() { return false; }

    /// The plug-in of that name, made now if need be; valid until it is unloaded. Null when no class of that name can
    /// be made, and for a plug-in that asks for itself from its constructor or destructor.
    virtual IPetPluginInterface* GetPluginInterface(const char* name) = 0;
    /// The plug-in of that name if it is loaded: for threads that must not wait for the engine lock.
    virtual IPetPluginInterface* FindPlugin(const char* name) = 0;
    virtual void UnLoadPlugin(const char* name) = 0;

    /// Null while the library is not loaded.
    static MPetPluginObserver* GetInstance() noexcept { return instance; }
    static void SetInstance(MPetPluginObserver* frame) noexcept { instance = frame; }

private:
    static inline std::atomic<MPetPluginObserver*> instance = nullptr;
};

/// The plug-in `name`, which is a T. Null also when there is no frame.
template <class T>
T* pluginNamed(const char* name) {
    MPetPluginObserver* frame = MPetPluginObserver::GetInstance();
    return frame ? static_cast<T*>(frame->GetPluginInterface(name)) : nullptr;
}
