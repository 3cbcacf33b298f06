#pragma once
// The QA runner's stand-in for the IP-geolocation service: a loopback HTTP
// server (cpp-httplib) answering GET /country with the scenario's "geo"
// section: {"answer": TEXT} (200 and the text), {"status": CODE} (that
// status), or {"unreachable": true} (the address handed out refuses
// connections). Headless runs never reach the real service.

#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/result.hpp"

namespace httplib {
class Server;
}

namespace parkour::app {

struct GeoBehaviour {
    enum class Kind { Answer, Status, Unreachable };
    Kind kind = Kind::Answer;
    std::string answer = "US";  // a healthy service by default
    int status = 200;

    // From the "geo" section; an Error names `where` and the field.
    static engine::Result<GeoBehaviour> fromJson(const nlohmann::json& j, const std::string& where);
};

class GeoServer {
public:
    // Starts listening on 127.0.0.1 (a free port); an Error when it cannot.
    static engine::Result<std::unique_ptr<GeoServer>> start();
    ~GeoServer();

    void setBehaviour(const GeoBehaviour& b);
    // Where the country checker should look now ("http://127.0.0.1:PORT").
    std::string host() const;

private:
    GeoServer() = default;
    mutable std::mutex mutex_;
    GeoBehaviour behaviour_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    int deadSocket_ = -1;  // bound, never listening: connecting to it is refused
    int deadPort_ = 0;
    std::thread thread_;
};

}  // namespace parkour::app
