#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/PetThread/critical_section.h"
#include "foundation/arrays.h"
#include "foundation/base.h"
#include "foundation/plugin.h"

/// The plug-in frame of the loaded library.
class QuillbyFrame final : public MPetPluginObserver, public CBase {
public:
    QuillbyFrame() = default;
    /// Deletes the plug-ins, the last loaded first.
    ~QuillbyFrame() override;

    IPetPluginInterface* GetPluginInterface(const char* name) override;
    IPetPluginInterface* FindPlugin(const char* name) override;
    void UnLoadPlugin(const char* name) override;

    /// Hands the event to every loaded plug-in, the last loaded first.
    void HandleEvent(int event);

private:
    using Plugins = std::vector<std::unique_ptr<IPetPluginInterface>>;

    Plugins::iterator find(std::string_view name);
    void unload(Plugins::iterator plugin);

    // Changed under the engine lock and crit_ together, so either of them is enough for reading.
    Plugins plugins_;
    CriticalSection crit_;
    // The classes whose constructor or destructor is running. Under the engine lock.
    RPointerArray<const RuntimeClass> inTransition_;
};
