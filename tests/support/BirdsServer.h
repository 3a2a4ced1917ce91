#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The real birds-server binary as a child process on a free loopback port. Its standard output is
// collected line by line so tests can read the log; the first line names the address. One test thread
// starts and stops it; logLines may be read from any thread.
class BirdsServer {
public:
    BirdsServer() = default;
    ~BirdsServer();
    BirdsServer(const BirdsServer&) = delete;
    BirdsServer& operator=(const BirdsServer&) = delete;

    // Runs `birds-server --listen 127.0.0.1:0 ARGUMENTS...` (after stopping a previous run) and waits
    // a bounded time for it to report its address; false when it did not.
    bool start(const std::vector<std::string>& arguments);
    // SIGTERM, then the exit code; -1 when it was not running or had to be killed after a few seconds.
    int stop();
    // SIGKILL at once, as a crash would end it.
    void crash();

    bool started() const { return port_ > 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:PORT/".
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // A field of /proc/<pid>/status in KiB ("VmHWM", "VmRSS"), or -1.
    long memoryKiB(const std::string& field) const;
    std::vector<std::string> logLines() const;

private:
    void readOutput();

    pid_t pid_ = -1;
    int port_ = 0;
    int outFd_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    bool outputEnded_ = false;
};
