#pragma once

#include <memory>
#include <vector>

#include "foundation/PetThread/critical_section.h"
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

    /// Hands the event to every loaded plug-in, the last loaded first. None of them may wait for the engine lock.
    void HandleEvent(int event);

private:
    class Transition;
    using Plugins = std::vector<std::unique_ptr<IPetPluginInterface>>;

    Plugins::iterator find(const char* name);
    void unload(Plugins::iterator plugin);

    // Changed under the engine lock and crit_ together, so either of them is enough for reading.
    Plugins plugins_;
    CriticalSection crit_;
    const Transition* transition_ = nullptr;  // Under the engine lock.
};
