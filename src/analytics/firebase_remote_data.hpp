#pragma once
// The descriptor of one structured remote value (the device-tier settings and
// the low-end model list) and the event raised when its value has arrived.

#include <string>

#include "engine/core/event_list.hpp"

namespace parkour {

struct FirebaseRemoteData;
// Listeners receive the descriptor itself.
using RemoteEvent = std::function<void(const FirebaseRemoteData&)>;

struct FirebaseRemoteData {
    enum class DataType { NUMBER = 0, STRING = 1, BOOLEAN = 2, JSON = 3 };
    std::string name;
    DataType type = DataType::JSON;
    int DefaultValue_Number = 0;
    std::string DefaultValue_String;
    bool DefaultValue_Boolean = false;
    std::string DefaultValue_Json;
    std::vector<RemoteEvent> onFetched;

    void RaiseFetched() const {
        auto listeners = onFetched;
        for (auto& l : listeners) l(*this);
    }
};

}  // namespace parkour
