#include "engine/web/socket_bytes.hpp"

// The kernel's own struct: glibc's <netinet/tcp.h> stops before the byte
// counters. This file includes no other network header, so the two never meet.
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>

namespace engine::web {

std::optional<std::uint64_t> socketBytesReceived(int fd) {
    tcp_info info{};
    socklen_t len = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &len) != 0) return std::nullopt;
    if (len < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received) return std::nullopt;
    return info.tcpi_bytes_received;
}

}  // namespace engine::web
