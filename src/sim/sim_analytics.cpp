/*
 * Plays the analytics, crash reporting and messaging services by journaling calls and events and
 * answering through the world's main-thread queue. Events from the game and from the engine port
 * meet in SimAnalytics::record, which writes the journal first and then the optional events file.
 * Queued callbacks hold weak pointers to their service, so SimAnalytics and SimMessaging must be
 * owned by a shared_ptr.
 */
#include "sim/sim_analytics.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/world/world.hpp"
#include "engine/sdk/sdk_services.hpp"

namespace parkour::sim {

using engine::ojson;
using engine::sdk::ConsentStatus;
using engine::sdk::ConsentType;
using engine::sdk::DependencyStatus;

namespace {

const char* consentName(ConsentType t) {
    switch (t) {
        case ConsentType::AdStorage: return "ad_storage";
        case ConsentType::AnalyticsStorage: return "analytics_storage";
        case ConsentType::AdUserData: return "ad_user_data";
        case ConsentType::AdPersonalization: return "ad_personalization";
    }
    return "ad_storage";
}

}  // namespace

EventFile::~EventFile() {
    if (file_) std::fclose(file_);
}

// Opens the file on the first call, so a run without events creates none. After a failure the
// object stays failed: later lines are dropped and true comes back, which keeps the caller from
// warning again.
bool EventFile::append(const ojson& line, std::string& problem) {
    if (failed_) return true;  // reported once already
    bool startLine = false;
    if (!file_) {
        std::error_code ec;
        if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
        // Read as well as append: the last byte says whether an earlier run
        // was cut off inside a line (writes still go to the end).
        file_ = std::fopen(path_.c_str(), "a+b");
        if (!file_) {
            failed_ = true;
            problem = path_.string() + ": " + std::strerror(errno);
            return false;
        }
        // A file ending in {"a":1 has the last byte 1, not a newline, so this event gets a leading
        // "\n". On an empty file the seek to -1 fails and nothing is added.
        startLine = tornLine_ = std::fseek(file_, -1, SEEK_END) == 0 && std::fgetc(file_) != '\n';
        std::fseek(file_, 0, SEEK_END);  // a read must be followed by a seek before a write
    }
    // Whatever came before, this event is a whole line of its own.
    const std::string text = (startLine ? "\n" : "") + line.dump() + "\n";
    // Flushing each line hands it to the system at once, so a later crash of the process does not
    // lose events already appended.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        failed_ = true;
        problem = path_.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Values keep their own JSON types and the order given; a repeated name keeps its first place but
// takes the last value.
ojson parametersJson(const std::vector<engine::sdk::Parameter>& params) {
    ojson out = ojson::object();
    for (const auto& p : params)
        std::visit([&](const auto& v) { out[p.name] = v; }, p.value);
    return out;
}

SimAnalytics::SimAnalytics(engine::World& world, std::function<AnalyticsProfile()> profile,
                           std::filesystem::path eventsFile)
    : world_(world), profile_(std::move(profile)) {
    if (!eventsFile.empty()) file_ = std::make_unique<EventFile>(std::move(eventsFile));
}

void SimAnalytics::setConsent(const std::vector<std::pair<ConsentType, ConsentStatus>>& consent) {
    ojson c = ojson::object();
    for (auto& [type, status] : consent) c[consentName(type)] = status == ConsentStatus::Granted ? "granted" : "denied";
    world_.journal().record("analytics", {{"service", "analytics"}, {"op", "consent"}, {"consent", c}});
}

// The profile is read once per call, so outcome and delay are fixed here even if it changes before
// the answer. A simulated throw leaves this call directly, after the journal entry, and no task is
// made.
engine::sdk::Task<DependencyStatus> SimAnalytics::checkAndFixDependenciesAsync() {
    const AnalyticsProfile p = profile_();
    world_.journal().record("analytics", {{"service", "analytics"}, {"op", "check_dependencies"}});
    if (p.dependencies == AnalyticsProfile::Dependencies::Throw)
        throw std::runtime_error("analytics: the dependency check could not be started (simulated)");
    auto queue = world_.sdk().mainThread;
    engine::sdk::TaskSource<DependencyStatus> src(queue);
    const DependencyStatus status = p.dependencies == AnalyticsProfile::Dependencies::Available
                                        ? DependencyStatus::Available
                                        : DependencyStatus::UnavailableMissing;
    // Only the journal entry needs the service to still exist; the callback completes the task
    // either way. At time 12.0 with a latency of 0.1, the answer is queued for 12.1.
    std::weak_ptr<SimAnalytics> self = weak_from_this();
    queue->post(
        [self, src, status]() mutable {
            if (auto s = self.lock())
                s->world_.journal().record("analytics", {{"service", "analytics"},
                                                         {"event", "dependencies"},
                                                         {"status", engine::sdk::dependencyStatusName(status)}});
            src.complete(status);
        },
        world_.time().realtimeSinceStartup() + p.latency);
    return src.task();
}

void SimAnalytics::getDefaultApp() {
    world_.journal().record("analytics", {{"service", "analytics"}, {"op", "default_app"}});
}

void SimAnalytics::logEvent(std::string_view name, const std::vector<engine::sdk::Parameter>& parameters) {
    record("analytics", name, parameters);
}

void SimAnalytics::record(std::string_view service, std::string_view name,
                          const std::vector<engine::sdk::Parameter>& params) {
    ojson fields = {{"service", service}, {"name", name}, {"params", parametersJson(params)}};
    world_.journal().record("analytics", fields);
    if (!file_) return;
    // The ordered JSON keeps "rt" first on the line; the journal entry goes without it.
    ojson line = {{"rt", world_.time().realtimeSinceStartup()}};
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    std::string problem;
    const bool written = file_->append(line, problem);
    // Asked after append, which sets the flag on opening the file, and before the failure check,
    // since one call can report both.
    if (file_->takeTornLine())
        world_.logger().warning("Analytics events file " + file_->path().string() +
                                " ended in a torn line (a write was cut short); it is left as it is and the new "
                                "events start on the next line");
    if (!written)
        world_.logger().warning("Analytics events file cannot be written (" + problem +
                                "); events go to the journal only");
}

void SimCrashReporter::setCrashCollectionEnabled(bool on) {
    collecting_ = on;
    world_.journal().record("analytics", {{"service", "crash_reporter"}, {"op", "crash_collection"}, {"enabled", on}});
}

int SimMessaging::subscribeTokenReceived(TokenListener l) {
    const int id = nextId_++;
    tokenListeners_.emplace_back(id, std::move(l));
    world_.journal().record("analytics", {{"service", "messaging"}, {"op", "subscribe"}, {"what", "token"}});
    // A fresh install gets its token once it has registered: shortly after.
    std::weak_ptr<SimMessaging> self = weak_from_this();
    // The id is looked up when the callback runs, so a listener unsubscribed in the meantime gets
    // nothing, and each post serves only its own subscriber.
    world_.sdk().mainThread->post([self, id] {
        auto s = self.lock();
        if (!s) return;
        // Walks a copy, because a callback that subscribes or unsubscribes changes the live list.
        for (auto& [lid, fn] : std::vector(s->tokenListeners_))
            if (lid == id) {
                s->world_.journal().record("analytics", {{"service", "messaging"}, {"event", "token"}});
                fn(s->token_);
            }
    });
    return id;
}

int SimMessaging::subscribeMessageReceived(MessageListener l) {
    const int id = nextId_++;
    messageListeners_.emplace_back(id, std::move(l));
    world_.journal().record("analytics", {{"service", "messaging"}, {"op", "subscribe"}, {"what", "message"}});
    return id;
}

// Both kinds draw ids from one counter, so an id is in one list at most; an unknown id removes
// nothing.
void SimMessaging::unsubscribe(int id) {
    std::erase_if(tokenListeners_, [id](auto& p) { return p.first == id; });
    std::erase_if(messageListeners_, [id](auto& p) { return p.first == id; });
}

void SimMessaging::deliver(engine::sdk::MessagingMessage m) {
    std::weak_ptr<SimMessaging> self = weak_from_this();
    // Listeners are picked when the callback runs, so one added after deliver() but before then
    // still gets the message.
    world_.sdk().mainThread->post([self, m = std::move(m)] {
        auto s = self.lock();
        if (!s) return;
        s->world_.journal().record("analytics", {{"service", "messaging"}, {"event", "message"}});
        for (auto& [id, fn] : std::vector(s->messageListeners_)) fn(m);
    });
}

}  // namespace parkour::sim
