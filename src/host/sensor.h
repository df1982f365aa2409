// The one source of sensor samples. The host measures and reports on a thread of its own, which only counts and posts;
// the handler hears one sample in eleven, on the draw thread. All else here is done under the engine lock.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "foundation/PetThread/message.h"
#include "foundation/weak.h"

struct ddActionSensor;

struct TSensorData {
    static constexpr size_t kMaxValues = 10;

    /// 0 where the host gave none.
    std::array<float, kMaxValues> values{};
    int count = 3;
};

class ISensorHandler {
public:
    /// It may stop or delete the source, and itself.
    virtual void DataReceived(const TSensorData& sample) = 0;
    virtual ~ISensorHandler() = default;
};

class ISensor {
public:
    /// In place of any other handler. It must live until it is replaced or the source is stopped or deleted.
    virtual void StartListenL(ISensorHandler& handler, uint32_t channel) = 0;
    /// Samples that are on their way are dropped.
    virtual void StopListenL() = 0;
    virtual ~ISensor() = default;
};

class CSensor final : public ISensor, public MessageHandler, public WeakTarget {
public:
    /// The host does not say which sensor a sample comes from, so the channel selects nothing.
    void StartListenL(ISensorHandler& handler, uint32_t channel) override;
    void StopListenL() override;

    /// The host's sample, for the source if there is one. From any thread; it never waits for the engine lock.
    static void OnSensorDataChanged(std::span<const float> values);

private:
    void OnMessage(Message* message) override;

    // Under the factory's lock. The handler changes under the engine lock too, so either is enough to read it.
    ISensorHandler* handler_ = nullptr;
    int skipped_ = 0;
};

class CSensorFactory {
public:
    CSensorFactory() = delete;

    /// The source, made now if need be, and given to `sensor` as its own. Under the engine lock.
    static CSensor* GetSensor(ddActionSensor& sensor);
    /// Null when there is none.
    static CSensor* GetSensorInstance();
    /// Deletes the source, once no thread of the host's is inside it.
    static void resetSensor();
    /// A source can always be had.
    static int GetSensor() { return 1; }
    /// The one source serves every channel, so there is nothing to prepare.
    static void GetAccelerometer(ddActionSensor&) {}

private:
    static CSensor* MakeSensor();
};
