#pragma once

#include <string>
#include <string_view>
#include <vector>

// One TCP connection to the server on loopback, written and read byte for byte, for what an HTTP
// library will not send: broken framing, pipelining, half-close, slow or endless requests.
class RawClient {
public:
    struct Answer {
        int status = 0;
        std::string head;
        std::string body;
    };

    explicit RawClient(int port);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return fd_ >= 0; }
    // All of it; false when the connection broke.
    bool send(std::string_view data);
    void shutdownWrite();
    // What arrives until the server closes or `seconds` pass.
    std::string readUntilClosed(double seconds = 5);
    // What arrives within `seconds` (nothing when the server is silent).
    std::string readSome(double seconds);
    // True when the server closes (or resets) the connection within `seconds`; bytes before are dropped.
    bool closedWithin(double seconds);
    // Sends `head`, then `piece` again and again up to `total` bytes, and stops as soon as the server
    // closes. Returns what the server sent until then.
    std::string sendFlood(std::string_view head, std::string_view piece, size_t total, double seconds = 30);

    // Splits a byte stream into answers framed by Content-Length.
    static std::vector<Answer> answersIn(const std::string& stream);

private:
    int fd_ = -1;
};
