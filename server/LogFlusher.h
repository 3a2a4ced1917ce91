#pragma once

#include <atomic>
#include <thread>

// Flushes standard output a few times a second while it lives, so that the log can be written in
// blocks instead of once per line and still shows each request soon after it.
class LogFlusher {
public:
    LogFlusher();
    ~LogFlusher();
    LogFlusher(const LogFlusher&) = delete;
    LogFlusher& operator=(const LogFlusher&) = delete;

private:
    std::atomic<bool> running_{true};
    std::thread thread_;
};
