#pragma once
// A loopback web server that answers as badly as a test needs: the whole
// answer at once, the body or the headers a byte at a time, nothing at all
// once it has taken the connection, or header lines without end, as fast as
// the client takes them. One connection at a time, on a thread of
// its own; an answer is "200 OK" with "Connection: close". It stops trickling
// as soon as the client hangs up, so a test can tell how much of the answer
// was sent before the client gave up.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace test_support {

class SlowServer {
public:
    enum class Mode { Answer, TrickleBody, TrickleHeaders, Silent, FloodHeaders };

    // `onAccept` runs on the server's thread as each connection is taken.
    explicit SlowServer(Mode mode, std::string body = R"({"Rate_us_popup": 90})",
                        std::chrono::milliseconds gap = std::chrono::milliseconds(50),
                        std::function<void()> onAccept = {})
        : mode_(mode), body_(std::move(body)), gap_(gap), onAccept_(std::move(onAccept)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 8) != 0 || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("the slow server cannot listen on 127.0.0.1");
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { loop(); });
    }
    ~SlowServer() {
        stopping_ = true;
        thread_.join();
        ::close(listen_);
    }
    SlowServer(const SlowServer&) = delete;
    SlowServer& operator=(const SlowServer&) = delete;

    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int accepted() const { return accepted_; }
    // Bytes of the last answer (headers and body) that went out, and its whole length.
    std::size_t sent() const { return sent_; }
    std::size_t answerSize() const { return answer().size(); }

private:
    std::string answer() const {
        return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body_.size()) +
               "\r\nConnection: close\r\n\r\n" + body_;
    }

    void loop() {
        while (!stopping_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            ++accepted_;
            if (onAccept_) onAccept_();
            serve(c);
            ::close(c);
        }
    }

    // False once the client has hung up or the server stops.
    bool pause(std::chrono::milliseconds total, int c) {
        const auto until = std::chrono::steady_clock::now() + total;
        while (!stopping_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return true;
            pollfd p{c, POLLRDHUP, 0};
            if (::poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 20))) > 0) return false;
        }
        return false;
    }

    bool readRequest(int c) {
        std::string got;
        char buf[512];
        while (got.find("\r\n\r\n") == std::string::npos) {
            pollfd p{c, POLLIN, 0};
            if (stopping_) return false;
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return false;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return true;
    }

    bool send(int c, const std::string& bytes) {
        if (::send(c, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) return false;
        sent_ += bytes.size();
        return true;
    }

    void serve(int c) {
        sent_ = 0;
        if (!readRequest(c)) return;
        const std::string all = answer();
        const std::size_t head = all.size() - body_.size();
        switch (mode_) {
            case Mode::Answer: send(c, all); return;
            case Mode::Silent: pause(std::chrono::hours(1), c); return;
            case Mode::FloodHeaders: {
                if (!send(c, "HTTP/1.1 200 OK\r\n")) return;
                std::string lines;
                for (int i = 0; i < 100; ++i) lines += "X-Filler: " + std::string(100, 'a') + "\r\n";
                while (!stopping_) {
                    pollfd p{c, POLLOUT, 0};
                    if (::poll(&p, 1, 20) <= 0) continue;
                    if ((p.revents & (POLLERR | POLLHUP)) || !send(c, lines)) return;
                }
                return;
            }
            case Mode::TrickleBody:
            case Mode::TrickleHeaders: {
                std::size_t i = 0;
                if (mode_ == Mode::TrickleBody) {
                    if (!send(c, all.substr(0, head))) return;
                    i = head;
                }
                for (; i < all.size(); ++i)
                    if (!pause(gap_, c) || !send(c, all.substr(i, 1))) return;
                return;
            }
        }
    }

    Mode mode_;
    std::string body_;
    std::chrono::milliseconds gap_;
    std::function<void()> onAccept_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::atomic<std::size_t> sent_{0};
    std::thread thread_;
};

}  // namespace test_support
