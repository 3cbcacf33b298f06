/*
 * Gives a test an engine world whose services are simulated and whose output is recorded. The
 * constructor first hooks the journal and the logger, then installs the services with callbacks
 * that read the two JSON sections. A test edits those sections, calls a service, advances the
 * clock with run() or runUntil(), and looks at the result through kind() and logged(). The
 * callbacks capture this, so the object has to stay at one address for its whole life.
 */
#pragma once
// A world with the simulated SDK back ends installed, its journal and log
// lines kept for the test to read, and a way to run it on the virtual clock.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/world/world.hpp"
#include "sim/install_sims.hpp"
#include "support/frame.hpp"

namespace test_support {

struct ServiceWorld {
    engine::World w;
    std::vector<engine::ojson> journal;
    std::vector<std::string> logs;      // every line, filtered ones too
    std::vector<std::string> shown;     // only the lines the filter let through
    nlohmann::json remoteConfig = nlohmann::json::object();
    nlohmann::json analytics = nlohmann::json::object();
    parkour::sim::InstalledSims sims;

    explicit ServiceWorld(std::filesystem::path eventsFile = {},
                          std::optional<parkour::sim::RemoteValuesSource> source = std::nullopt) {
        w.makeCurrent();
        w.logger().setStderr(false);
        w.journal().setSink([this](const engine::ojson& l) { journal.push_back(l); });
        w.logger().addListener([this](engine::LogLevel, std::string_view text, bool filtered) {
            logs.emplace_back(text);
            if (!filtered) shown.emplace_back(text);
        });
        parkour::sim::SimSetup setup;
        // The section is parsed when the callback is called, so a test can change it between
        // service calls. A section that is refused yields the default profile, without an error.
        setup.remoteConfig = [this] {
            auto p = parkour::sim::readRemoteConfigProfile(remoteConfig, "remote_config");
            return p ? p.value() : parkour::sim::RemoteConfigProfile{};
        };
        setup.analytics = [this] {
            auto p = parkour::sim::readAnalyticsProfile(analytics, "analytics");
            return p ? p.value() : parkour::sim::AnalyticsProfile{};
        };
        setup.remoteValues = std::move(source);
        setup.eventsFile = std::move(eventsFile);
        sims = parkour::sim::installSimulatedServices(w, std::move(setup));
    }

    void run(double seconds) {
        // The small margin absorbs rounding in the summed frame times: at 60 frames a second, 0.5
        // s stays 30 frames and does not become 31.
        const double until = w.time().realtimeSinceStartup() + seconds - 1e-9;
        while (w.time().realtimeSinceStartup() < until) w.frame(kFrame);
    }
    template <class Done>
    bool runUntil(Done done, double seconds = 30) {
        const double until = w.time().realtimeSinceStartup() + seconds;
        // The condition is tested before the time limit, so one that already holds costs no frame
        // and one met on the last frame still counts.
        while (!done()) {
            if (w.time().realtimeSinceStartup() >= until) return false;
            w.frame(kFrame);
        }
        return true;
    }
    std::vector<engine::ojson> kind(std::string_view k) const {
        std::vector<engine::ojson> out;
        for (const auto& l : journal)
            if (l["kind"] == k) out.push_back(l);
        return out;
    }
    bool logged(std::string_view text) const {
        for (const auto& l : logs)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace test_support
