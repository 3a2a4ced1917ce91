#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The real birds-server binary on a free loopback port, with the generated content and a database
// that outlives restarts of the server (start() again after stop() with other settings).
class RealServer {
public:
    explicit RealServer(const std::string& folder);
    ~RealServer();

    // Starts with these settings ("key = value" lines); false when it did not report its address.
    bool start(const std::string& configText = "");
    void stop();
    // "http://127.0.0.1:PORT/".
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::vector<std::string> logLines() const;

private:
    std::string folder_;
    pid_t pid_ = -1;
    int port_ = 0;
    int outFd_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};
