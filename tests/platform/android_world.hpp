/*
 * Lets a test drive the engine and the simulated phone together and then look at what came out.
 * What the Android side reports crosses over only in sync(): errors become log lines, the rest is
 * recorded in the world's journal, whose sink copies it into this object. The world's own log
 * arrives through a listener, so failures from both sides end up in one list. A test advances with
 * frame() and then reads linesOf() or logged().
 */
#pragma once
// A world with the simulated Android runtime installed, frames run the way
// the QA runner runs them (the runtime is synced before and after each), and
// the Android side's journal lines and failures collected.

#include <string>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/android/java_runtime.hpp"
#include "engine/world/world.hpp"
#include "sim/android/sim_android.hpp"
#include "support/frame.hpp"

namespace platform_test {

inline engine::DeviceProfile androidPhone(int sdk = 34, const char* notifications = "denied") {
    engine::DeviceProfile p = engine::DeviceProfile::defaults();
    p.sdk_int = sdk;
    p.notification_permission = notifications;
    p.density = 480.0f;
    p.installed_packages = {"com.android.vending", "com.example.maps"};
    return p;
}

struct AndroidWorld {
    explicit AndroidWorld(engine::DeviceProfile profile = androidPhone()) : android(std::move(profile)) {
        w.makeCurrent();
        w.logger().setStderr(false);
        // This sink and the listener below capture this, so the object has to stay at one address
        // for as long as the world calls them.
        w.journal().setSink([this](const engine::ojson& l) { journal.push_back(l); });
        w.logger().addListener([this](engine::LogLevel level, std::string_view text, bool) {
            logs.push_back(std::string(engine::logLevelName(level)) + ": " + std::string(text));
        });
    }

    void sync() {
        for (auto& e : android.takeEvents()) {
            // An error bypasses the world's logger and goes straight into the list that logged()
            // searches.
            if (e.kind == sim::android::SimEvent::Kind::Error)
                logs.push_back("error: " + e.message);
            else
                w.journal().record(e.journalKind, e.fields);
        }
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // The first sync records what the test caused between frames ahead of the frame's own
            // lines; the second makes what the frame caused visible as soon as frame() returns.
            sync();
            w.frame(test_support::kFrame);
            sync();
        }
    }
    std::vector<engine::ojson> linesOf(const std::string& kind) const {
        std::vector<engine::ojson> out;
        for (const auto& l : journal)
            if (l["kind"] == kind) out.push_back(l);
        return out;
    }
    // Searches everything since construction, so a match from an earlier frame still counts.
    bool logged(const std::string& text) const {
        for (const auto& l : logs)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    engine::World w;
    sim::android::SimAndroid android;
    // Has to be declared after android, whose address it takes; members are destroyed in reverse
    // order, so it also goes before the runtime it points to.
    engine::android::ScopedJavaRuntime installed{&android};
    std::vector<engine::ojson> journal;
    std::vector<std::string> logs;
};

}  // namespace platform_test
