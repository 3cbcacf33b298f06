#pragma once
// The simulated analytics service, crash reporter, messaging service and
// engine analytics. Every event goes to the journal (kind "analytics",
// "service": "analytics" | "engine", "name", "params") and, as one JSON line,
// to the events file in the data folder; the service calls the game makes
// (consent, dependency check, crash collection, subscriptions) are journaled
// with an "op". The messaging token is never written anywhere.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/journal.hpp"
#include "engine/sdk/analytics_service.hpp"
#include "engine/sdk/crash_reporter.hpp"
#include "engine/sdk/engine_analytics.hpp"
#include "engine/sdk/messaging_service.hpp"
#include "sim/service_profiles.hpp"

namespace engine {
class World;
}

namespace parkour::sim {

// Appends event lines to a file; a file that cannot be written is reported
// once and the events go on to the journal only.
class EventFile {
public:
    explicit EventFile(std::filesystem::path path) : path_(std::move(path)) {}
    ~EventFile();
    EventFile(const EventFile&) = delete;
    EventFile& operator=(const EventFile&) = delete;
    // False (with `problem` set) the first time writing fails.
    bool append(const engine::ojson& line, std::string& problem);
    const std::filesystem::path& path() const { return path_; }
    // True once after the first append found the file ending in a torn line
    // (a write cut short, e.g. on a full disk): that line is left as it is and
    // the new ones start on a line of their own.
    bool takeTornLine() { return std::exchange(tornLine_, false); }

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    bool tornLine_ = false;
};

engine::ojson parametersJson(const std::vector<engine::sdk::Parameter>& params);

class SimAnalytics final : public engine::sdk::AnalyticsService,
                           public std::enable_shared_from_this<SimAnalytics> {
public:
    // `eventsFile` empty: events go to the journal only.
    SimAnalytics(engine::World& world, std::function<AnalyticsProfile()> profile, std::filesystem::path eventsFile);

    void setConsent(const std::vector<std::pair<engine::sdk::ConsentType, engine::sdk::ConsentStatus>>& c) override;
    engine::sdk::Task<engine::sdk::DependencyStatus> checkAndFixDependenciesAsync() override;
    void getDefaultApp() override;
    void logEvent(std::string_view name) override { logEvent(name, {}); }
    void logEvent(std::string_view name, const std::vector<engine::sdk::Parameter>& parameters) override;

    // The engine-analytics port writes through the same journal and file.
    void record(std::string_view service, std::string_view name, const std::vector<engine::sdk::Parameter>& params);

private:
    engine::World& world_;
    std::function<AnalyticsProfile()> profile_;
    std::unique_ptr<EventFile> file_;
};

class SimEngineAnalytics final : public engine::sdk::EngineAnalytics {
public:
    explicit SimEngineAnalytics(std::shared_ptr<SimAnalytics> sink) : sink_(std::move(sink)) {}
    void customEvent(std::string_view name, const std::vector<engine::sdk::Parameter>& values) override {
        sink_->record("engine", name, values);
    }

private:
    std::shared_ptr<SimAnalytics> sink_;
};

class SimCrashReporter final : public engine::sdk::CrashReporter {
public:
    explicit SimCrashReporter(engine::World& world) : world_(world) {}
    void setCrashCollectionEnabled(bool on) override;
    bool collecting() const { return collecting_; }

private:
    engine::World& world_;
    bool collecting_ = false;
};

// Hands the device's registration token to the first token listener on the
// next frame; messages come from tests (deliver).
class SimMessaging final : public engine::sdk::MessagingService,
                           public std::enable_shared_from_this<SimMessaging> {
public:
    SimMessaging(engine::World& world, std::string token) : world_(world), token_(std::move(token)) {}
    int subscribeTokenReceived(TokenListener l) override;
    int subscribeMessageReceived(MessageListener l) override;
    void unsubscribe(int id) override;
    // Delivers a message to every message listener on the next frame.
    void deliver(engine::sdk::MessagingMessage m);

private:
    engine::World& world_;
    std::string token_;
    int nextId_ = 1;
    std::vector<std::pair<int, TokenListener>> tokenListeners_;
    std::vector<std::pair<int, MessageListener>> messageListeners_;
};

}  // namespace parkour::sim
