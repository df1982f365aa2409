// A plug-in's constructor and destructor take the engine lock, and holders of that lock look plug-ins up. So the engine
// lock comes first here, and the frame's own lock is never held while a plug-in is made or deleted.
#include "foundation/quillby_frame.h"

#include <algorithm>
#include <utility>

#include "foundation/AESCipher/aes_cipher.h"
#include "foundation/draw_thread.h"

namespace {

[[maybe_unused]] const int kCipherAnchor = LinkStaticDLLAESCipher();

}  // namespace

/// Marks a class for as long as its constructor or destructor runs. The marks form a chain along the stack.
class QuillbyFrame::Transition {
public:
    Transition(QuillbyFrame& frame, const RuntimeClass* record) noexcept
        : frame_(frame), record_(record), outer_(std::exchange(frame.transition_, this)) {}
    ~Transition() { frame_.transition_ = outer_; }
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    bool involves(const RuntimeClass* record) const noexcept {
        return record == record_ || (outer_ && outer_->involves(record));
    }

private:
    QuillbyFrame& frame_;
    const RuntimeClass* record_;
    const Transition* outer_;
};

QuillbyFrame::~QuillbyFrame() {
    const CritScope engine(engineLock());
    while (!plugins_.empty()) unload(plugins_.end() - 1);
}

IPetPluginInterface* QuillbyFrame::GetPluginInterface(const char* name) {
    if (IPetPluginInterface* loaded = FindPlugin(name)) return loaded;
    const RuntimeClass* record = name ? RuntimeClass::LoadByName(name) : nullptr;
    if (!record) return nullptr;

    const CritScope engine(engineLock());
    if (IPetPluginInterface* loaded = FindPlugin(name)) return loaded;
    if (transition_ && transition_->involves(record)) return nullptr;
    const Transition transition(*this, record);
    std::unique_ptr<IPetPluginInterface> created = record->CreateObject();
    if (!created) return nullptr;
    const CritScope lock(crit_);
    return plugins_.emplace_back(std::move(created)).get();
}

IPetPluginInterface* QuillbyFrame::FindPlugin(const char* name) {
    const CritScope lock(crit_);
    const auto plugin = find(name);
    return plugin == plugins_.end() ? nullptr : plugin->get();
}

void QuillbyFrame::UnLoadPlugin(const char* name) {
    const CritScope engine(engineLock());
    if (const auto plugin = find(name); plugin != plugins_.end()) unload(plugin);
}

void QuillbyFrame::HandleEvent(int event) {
    const CritScope lock(crit_);
    for (size_t i = plugins_.size(); i-- > 0;) plugins_[i]->HandleEvent(static_cast<TEventType>(event));
}

QuillbyFrame::Plugins::iterator QuillbyFrame::find(const char* name) {
    if (!name) return plugins_.end();
    return std::ranges::find(plugins_, std::string_view(name), &IPetPluginInterface::Identify);
}

void QuillbyFrame::unload(Plugins::iterator plugin) {
    const Transition transition(*this, RuntimeClass::LoadByName((*plugin)->Identify()));
    std::unique_ptr<IPetPluginInterface> unloaded;
    const CritScope lock(crit_);
    unloaded = std::move(*plugin);
    plugins_.erase(plugin);
}
