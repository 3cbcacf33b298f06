#include "platform/country_checker.hpp"

#include "engine/world/world.hpp"
#include "engine/sdk/web_request.hpp"
#include "platform/country_answer.hpp"

namespace parkour::CountryCheck {

bool CountryChecker::russiaCountry = false;
std::optional<std::string> CountryChecker::hostOverride;

namespace {

// The request goes whichever way the routine ends (finished, stopped, its
// object destroyed).
struct Disposer {
    std::shared_ptr<engine::sdk::WebRequest> request;
    ~Disposer() {
        if (request) request->dispose();
    }
};

}  // namespace

void CountryChecker::awake() { startRoutine(GetCountryFromIP()); }

engine::Routine CountryChecker::GetCountryFromIP() {
    engine::sdk::WebRequestOptions options;
    options.maxBodyBytes = kMaxAnswerBytes;
    options.deadlineSeconds = deadlineSeconds;
    std::string base = hostOverride ? *hostOverride : host;
    while (!base.empty() && base.back() == '/') base.pop_back();
    Disposer guard{engine::sdk::WebClient::current().get(base + "/country", options)};
    // A named awaiter: g++ 12 may destroy a temporary in a co_await
    // expression twice, and this one owns a reference to the request.
    engine::WaitUntil answered([r = guard.request] { return r->isDone(); });
    co_await answered;

    engine::Logger& log = world().logger();
    if (guard.request->result() != engine::sdk::WebResult::Success) {
        log.error("Error fetching country: " + guard.request->error());
        co_return;
    }
    auto code = readCountryAnswer(guard.request->text());
    if (!code) {
        log.error("Error fetching country: " + code.error().message);
        co_return;
    }
    log.log("Current country: " + code.value());
    if (code.value() == "RU")
        russiaCountry = true;
    else
        log.log("My country is not Russia");
}

}  // namespace parkour::CountryCheck
