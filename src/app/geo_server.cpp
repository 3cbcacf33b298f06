/*
 * Runs a small HTTP server on the loopback address whose answers can be changed while it runs.
 * start() binds two ports, one that serves and one that refuses connections, and then listens on a
 * thread of its own. The current behaviour is shared between that server and the run, so
 * setBehaviour, host and the request handler all take the mutex. The handler produces texts and
 * error statuses, while host() simulates an unreachable service by handing out the other port.
 */
#include "app/geo_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>

namespace parkour::app {

// Starts from the defaults and changes only what the section names, so an empty object gives the
// answer "US".
engine::Result<GeoBehaviour> GeoBehaviour::fromJson(const nlohmann::json& j, const std::string& where) {
    const std::string known = "(known: \"answer\", \"status\", \"unreachable\")";
    if (!j.is_object()) return engine::Error{where + ": \"geo\" must be an object " + known};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "answer" && it.key() != "status" && it.key() != "unreachable")
            return engine::Error{where + ": \"geo\": unknown key \"" + it.key() + "\" " + known};
    GeoBehaviour b;
    if (auto it = j.find("answer"); it != j.end()) {
        if (!it->is_string()) return engine::Error{where + ": \"geo\": \"answer\" must be a string"};
        b.answer = it->get<std::string>();
    }
    // A "set" step merges into the section, so several keys may meet:
    // unreachable wins over a status, a status over an answer.
    if (auto it = j.find("status"); it != j.end()) {
        // The integer test comes first, so 200.5 is refused rather than cut to 200. The range is
        // checked as long long, before the value is narrowed to int.
        if (!it->is_number_integer() || it->get<long long>() < 100 || it->get<long long>() > 599)
            return engine::Error{where + ": \"geo\": \"status\" must be an HTTP status from 100 to 599"};
        b.kind = Kind::Status;
        b.status = it->get<int>();
    }
    if (auto it = j.find("unreachable"); it != j.end()) {
        if (!it->is_boolean()) return engine::Error{where + ": \"geo\": \"unreachable\" must be true or false"};
        // false leaves the kind chosen above: status 503 with unreachable false still answers 503.
        if (it->get<bool>()) b.kind = Kind::Unreachable;
    }
    return b;
}

engine::Result<std::unique_ptr<GeoServer>> GeoServer::start() {
    std::unique_ptr<GeoServer> s(new GeoServer());
    s->server_ = std::make_unique<httplib::Server>();
    // The handler and the thread keep this raw pointer. It stays valid when the unique_ptr is
    // moved to the caller, because the object itself does not move.
    GeoServer* self = s.get();
    s->server_->Get("/country", [self](const httplib::Request&, httplib::Response& res) {
        // Requests are handled on the server's threads, so the lock is held until the answer has
        // been copied into the response.
        std::lock_guard lock(self->mutex_);
        const GeoBehaviour& b = self->behaviour_;
        if (b.kind == GeoBehaviour::Kind::Status) {
            res.status = b.status;
            res.set_content("error " + std::to_string(b.status), "text/plain");
        } else {
            res.set_content(b.answer, "text/plain");
        }
    });
    s->port_ = s->server_->bind_to_any_port("127.0.0.1");
    if (s->port_ <= 0) return engine::Error{"the loopback geolocation server could not bind to 127.0.0.1"};

    // The socket stays open for the server's lifetime, which keeps the system from giving its port
    // to a program that would accept connections.
    s->deadSocket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // sin_port is still 0, so bind picks a free port and getsockname reads back which one.
    if (s->deadSocket_ < 0 || ::bind(s->deadSocket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(s->deadSocket_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return engine::Error{"the loopback geolocation server could not reserve a closed port"};
    s->deadPort_ = ntohs(addr.sin_port);

    s->thread_ = std::thread([self] { self->server_->listen_after_bind(); });
    // stop() only reaches a server that is already running: wait for it, so
    // a run that ends at once still shuts the server down.
    for (int i = 0; i < 5000 && !s->server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!s->server_->is_running()) return engine::Error{"the loopback geolocation server did not start"};
    return s;
}

// stop() must come before join(), as the thread returns only when listening ends. The guards cover
// an object that start() gave up on halfway.
GeoServer::~GeoServer() {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    if (deadSocket_ >= 0) ::close(deadSocket_);
}

// Requests handled from now on see the new behaviour, with no restart.
void GeoServer::setBehaviour(const GeoBehaviour& b) {
    std::lock_guard lock(mutex_);
    behaviour_ = b;
}

// The address depends on the current behaviour, so one kept from before a change to or from
// Unreachable points at the wrong port; ask again after setBehaviour.
std::string GeoServer::host() const {
    std::lock_guard lock(mutex_);
    const int port = behaviour_.kind == GeoBehaviour::Kind::Unreachable ? deadPort_ : port_;
    return "http://127.0.0.1:" + std::to_string(port);
}

}  // namespace parkour::app
