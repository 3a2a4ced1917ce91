#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of threads for work that may block (the database). The queue needs no bound of its own:
// a connection has at most one request here at a time and connections are capped.
class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void post(std::function<void()> task);
    // Runs what is queued, then ends the threads.
    void finish();

private:
    // Under steady load the next task comes within microseconds: a worker waits for it awake (giving
    // its core to anyone who wants it) before it sleeps, which spares a sleep and a wake-up per request.
    static constexpr int kSpinRounds = 200;

    void work();
    void waitBriefly() const;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool finishing_ = false;
    std::atomic<int> queued_{0};
    std::vector<std::thread> threads_;
};
