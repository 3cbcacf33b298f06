#pragma once
// Scene-file readers for the device-settings records, so AdsSettings can
// carry them as fields. Include before registering those fields.

#include "ads/policy/device_settings.hpp"
#include "engine/scene/field_codec.hpp"

namespace engine {

template <class Record, auto Read>
struct RecordCodec : PlainCodec<Record> {
    static Status parse(const nlohmann::json& j, Record& out, ParseContext&) {
        auto r = Read(j);
        if (!r) return r.error();
        out = std::move(r.value());
        return Status::success();
    }
    static ojson dump(const Record& v, const TypeRegistry&) { return parkour::toJson(v); }
};

template <>
struct FieldCodec<parkour::DeviceSettings> : RecordCodec<parkour::DeviceSettings, &parkour::readDeviceSettings> {};
template <>
struct FieldCodec<parkour::LowEndDevicesRoot>
    : RecordCodec<parkour::LowEndDevicesRoot, &parkour::readLowEndDevicesRoot> {};

}  // namespace engine
