#pragma once
// Asks the IP-geolocation service once, when the object is created, for the
// two-letter country of the device's public address (GET <host>/country,
// a plain-text answer) and sets russiaCountry when it is "RU". An answer
// that is not a two-letter code is logged as an error (country_answer.hpp).
// Nothing is retried; nothing reads the flag yet.
//
// The service's address is a setting: the scene field `host`
// ("https://host[:port]", no path); `deadlineSeconds` bounds the request. The QA runner points every checker at its
// loopback server through `hostOverride`.

#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/static_state.hpp"

namespace parkour::CountryCheck {

class CountryChecker : public engine::Component {
public:
    static bool russiaCountry;
    static std::optional<std::string> hostOverride;

    std::string host = "https://ipinfo.io";
    // Larger answers are an error: a country code is two letters.
    static constexpr std::size_t kMaxAnswerBytes = 1024;
    // The whole request, connecting to the last byte of the answer: a slow
    // service ends as "Error fetching country: Request timed out: ...".
    static constexpr double kDefaultDeadlineSeconds = 10.0;
    double deadlineSeconds = kDefaultDeadlineSeconds;

    void awake() override;

private:
    engine::Routine GetCountryFromIP();
    PARKOUR_STATICS(CountryChecker, russiaCountry, hostOverride);
};

}  // namespace parkour::CountryCheck
