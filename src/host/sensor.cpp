#include "host/sensor.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "foundation/PetThread/thread.h"
#include "foundation/draw_thread.h"
#include "foundation/immortal.h"
#include "foundation/limits.h"
#include "host/tallied_data.h"

namespace {

constexpr uint32_t kSampleMessage = 1;
constexpr int kSkippedSamples = 10;

struct SensorData final : TalliedData<SensorData> {
    TSensorData sample;
};

struct Factory {
    /// Inside the engine lock. No script runs while it is held.
    CriticalSection crit;
    /// Changed under both.
    std::unique_ptr<CSensor> iInstance;
};

Factory& factory() {
    static Immortal<Factory> instance;
    return *instance;
}

}  // namespace

void CSensor::StartListenL(ISensorHandler& handler, uint32_t) {
    const CritScope lock(factory().crit);
    handler_ = &handler;
    skipped_ = 0;
}

void CSensor::StopListenL() {
    const CritScope lock(factory().crit);
    handler_ = nullptr;
    if (Thread* thread = drawThread()) thread->Clear(this, kSampleMessage);
}

void CSensor::OnSensorDataChanged(std::span<const float> values) {
    const CritScope lock(factory().crit);
    CSensor* source = factory().iInstance.get();
    if (!source || values.empty() || source->skipped_++ < kSkippedSamples) return;
    source->skipped_ = 0;
    if (!source->handler_ || SensorData::waiting() >= limits::kQueuedInputs) return;

    auto data = std::make_unique<SensorData>();
    std::copy_n(values.begin(), std::min(values.size(), TSensorData::kMaxValues), data->sample.values.begin());
    postToDrawThread(source, kSampleMessage, std::move(data));
}

void CSensor::OnMessage(Message* message) {
    if (handler_) handler_->DataReceived(static_cast<const SensorData&>(*message->data).sample);
}

CSensor* CSensorFactory::MakeSensor() {
    const CritScope lock(factory().crit);
    if (!factory().iInstance) factory().iInstance = std::make_unique<CSensor>();
    return factory().iInstance.get();
}

CSensor* CSensorFactory::GetSensorInstance() { return factory().iInstance.get(); }

void CSensorFactory::resetSensor() {
    const CritScope lock(factory().crit);
    factory().iInstance.reset();
}
