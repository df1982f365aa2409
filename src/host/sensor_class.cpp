#include "host/sensor_class.h"

#include <memory>

#include "action/context.h"
#include "action/native_args.h"
#include "foundation/immortal.h"
#include "foundation/numeric.h"
#include "host/flash_tls_engine.h"
#include "host/sensor.h"
#include "player/player.h"

_ddActionClass* ddActionSensorClass = nullptr;

namespace {

using Values = std::vector<_ddActionValue>;

_ddActionValue wholePart(float value) { return dd_newActionValue_int(saturate<int32_t>(value)); }

Values AccelerometerXYZAxisData(const TSensorData& sample) {
    return {wholePart(-sample.values[0]), wholePart(sample.values[1]), wholePart(sample.values[2])};
}

Values AmbientLightData(const TSensorData& sample) {
    auto reading = dd_newActionObject();
    ddActionObject_setProperty2(reading.get(), "light", wholePart(sample.values[0]));
    return {dd_newActionValue_object(std::move(reading))};
}

using ValueHandler = Values (*)(const TSensorData&);

struct Channel {
    std::string_view name;
    uint32_t id = 0;
    /// What the listening function is given. A channel without this delivers nothing.
    ValueHandler arguments = nullptr;
};

constexpr Channel kChannels[] = {
    {"AccelerometerXYZAxisData", 0x1020507E, AccelerometerXYZAxisData},
    {"AmbientLightData", 0x2000BF16, AmbientLightData},
    {"MagneticNorthData", 0x2000BEDF},
    {"MagnetometerXYZAxisData", 0x2000BEE0},
    {"RotationData", 0x10205089},
    {"OrientationData", 0x10205088},
    {"ProximityMonitor", 0x2000E585},
    {"AccelerometerDoubleTappingData", 0x10205081},
};

}  // namespace

/// Takes samples to one object, for the movie that had it listen.
class CSensorHandler final : public ISensorHandler {
public:
    /// With the value handler of the sensor's channel, for the movie whose script asks.
    static std::unique_ptr<CSensorHandler> New(ddActionSensor& sensor, _ddPlayer* player);

    bool serves(const _ddPlayer* player) const { return player_ == player; }
    void DataReceived(const TSensorData& sample) override;

private:
    CSensorHandler(ddActionSensor& sensor, ValueHandler arguments, _ddPlayer* player)
        : sensor_(sensor), arguments_(arguments), player_(player), generation_(player ? player->generation : 0) {}

    ddActionSensor& sensor_;
    const ValueHandler arguments_;
    Weak<_ddPlayer> player_;
    decltype(_ddPlayer::generation) generation_;
};

struct ddActionSensor final : _ddActionObject {
    static constexpr ObjectKind kKind = ObjectKind::Sensor;
    explicit ddActionSensor(uint32_t channel) : _ddActionObject(kKind, ddActionSensorClass), channel(channel) {}

    void listHeldObjects(std::vector<_ddActionObject*>& held) const override {
        if (_ddActionObject* object = heldObject(function)) held.push_back(object);
    }

    /// 0 for a name that is no channel's.
    const uint32_t channel;
    Weak<CSensor> source;
    std::unique_ptr<CSensorHandler> handler;
    _ddActionValue function;
};

CSensor* CSensorFactory::GetSensor(ddActionSensor& sensor) {
    sensor.source = MakeSensor();
    return sensor.source.get();
}

namespace {

/// The object whose handler the source has.
Ref<ddActionSensor>& listener() {
    static Immortal<Ref<ddActionSensor>> sensor;
    return *sensor;
}

void stopListening() {
    if (CSensor* source = CSensorFactory::GetSensorInstance()) source->StopListenL();
    listener() = nullptr;
}

}  // namespace

std::unique_ptr<CSensorHandler> CSensorHandler::New(ddActionSensor& sensor, _ddPlayer* player) {
    const Channel* known = std::ranges::find(kChannels, sensor.channel, &Channel::id);
    const ValueHandler arguments = known != std::end(kChannels) ? known->arguments : nullptr;
    return std::unique_ptr<CSensorHandler>(new CSensorHandler(sensor, arguments, player));
}

void CSensorHandler::DataReceived(const TSensorData& sample) {
    if (!player_ || player_->generation != generation_) return stopListening();
    // A movie that is set aside hears again when it is resumed.
    if (player_ != FlashTlsEngine::Player() || !arguments_) return;

    // The function may close the object, and so delete this handler.
    const Ref<ddActionSensor> self(&sensor_);
    const _ddActionValue function = self->function;
    ddActionObject_callFunction2(player_.get(), self.get(), ddActionValue_getFunctionValue(function),
                                 arguments_(sample));
}

namespace {

void dd_destroyActionSensor(_ddActionObject* object) {
    if (auto* sensor = instanceOf<ddActionSensor>(object)) sensor->function = ddNullValue;
}

_ddActionValue Sensor_constructor(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    const Channel* known = std::ranges::find(kChannels, args.textAt(0).view(), &Channel::name);
    return dd_newActionValue_object(makeRef<ddActionSensor>(known != std::end(kChannels) ? known->id : 0));
}

_ddActionValue Sensor_startListen(ddActionSensor& sensor, const NativeArgs& args) {
    auto handler = CSensorHandler::New(sensor, args.context()->player);
    CSensorFactory::GetSensor(sensor)->StartListenL(*handler, sensor.channel);
    sensor.handler = std::move(handler);
    sensor.function = args[0];
    listener() = &sensor;
    return dd_newActionValue_int(0);
}

// These two work on the source, so they also silence another object that has started listening since.

_ddActionValue Sensor_stopListen(ddActionSensor& sensor, const NativeArgs&) {
    if (sensor.source) stopListening();
    return ddNullValue;
}

_ddActionValue Sensor_close(ddActionSensor& sensor, const NativeArgs&) {
    closeSensorSource();
    sensor.handler.reset();
    sensor.function = ddNullValue;
    return ddNullValue;
}

constexpr NativeMethod kMethods[] = {
    instanceMember<Sensor_startListen, 1>("startListen"),
    instanceMember<Sensor_stopListen, 0>("stopListen"),
    instanceMember<Sensor_close, 0>("close"),
};

}  // namespace

Ref<_ddActionFunction> dd_initSensorClass() {
    return declareClass(ddActionSensorClass, {.constructor = Sensor_constructor,
                                              .declaredCount = 1,
                                              .hooks = {.destroy = dd_destroyActionSensor},
                                              .methods = kMethods});
}

void stopSensorOf(const _ddPlayer* player) {
    if (listener() && listener()->handler->serves(player)) stopListening();
}

void closeSensorSource() {
    CSensorFactory::resetSensor();
    listener() = nullptr;
}
