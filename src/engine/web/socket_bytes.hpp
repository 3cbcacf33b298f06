#pragma once
// How many bytes a TCP socket has taken in so far, as the kernel counts them
// (TCP_INFO), whatever reads them. The web client's watch uses it to cap an
// answer httplib would otherwise keep reading: its headers have no limit.

#include <cstdint>
#include <optional>

namespace engine::web {

// Empty when the kernel does not say (not a TCP socket, an old kernel).
std::optional<std::uint64_t> socketBytesReceived(int fd);

}  // namespace engine::web
