#pragma once
// Port of the messaging service: the registration token and incoming messages,
// delivered on the main thread to whoever subscribed. The token is a secret of
// the device: nothing may log it.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::sdk {

struct MessagingNotification {
    std::string title;
    std::string body;
};

struct MessagingMessage {
    std::optional<MessagingNotification> notification;
    std::vector<std::pair<std::string, std::string>> data;
};

class MessagingService {
public:
    using TokenListener = std::function<void(const std::string& token)>;
    using MessageListener = std::function<void(const MessagingMessage& message)>;

    virtual ~MessagingService() = default;
    // Each returns an id for unsubscribe.
    virtual int subscribeTokenReceived(TokenListener l) = 0;
    virtual int subscribeMessageReceived(MessageListener l) = 0;
    virtual void unsubscribe(int id) = 0;
};

}  // namespace engine::sdk
