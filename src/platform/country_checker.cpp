#include "platform/country_checker.hpp"

#include "platform/country_answer.hpp"

#include "engine/world/world.hpp"
#include "engine/sdk/web_request.hpp"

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
    options.timeoutSeconds = kTimeoutSeconds;
    std::string base = hostOverride ? *hostOverride : host;
    while (!base.empty() && base.back() == '/') base.pop_back();
    Disposer guard{engine::sdk::WebClient::current().get(base + "/country", options)};
    // A named awaiter: g++ 12 may destroy a temporary in a co_await
    // expression twice, and this one owns a reference to the request.
    engine::WaitUntil answered([r = guard.request] { return r->isDone(); });
    co_await answered;

    engine::Logger& log = world().logger();
    if (guard.request->result() == engine::sdk::WebResult::Success) {
        const std::string code = countryFromAnswer(guard.request->text());
        log.log("Current country: " + code);
        if (code == "RU")
            russiaCountry = true;
        else
            log.log("My country is not Russia");
    } else {
        log.error("Error fetching country: " + guard.request->error());
    }
}

}  // namespace parkour::CountryCheck
