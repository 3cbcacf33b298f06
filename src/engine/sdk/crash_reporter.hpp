#pragma once
// Port of the crash reporter: the game only switches collection on.

namespace engine::sdk {

class CrashReporter {
public:
    virtual ~CrashReporter() = default;
    virtual void setCrashCollectionEnabled(bool on) = 0;
};

}  // namespace engine::sdk
