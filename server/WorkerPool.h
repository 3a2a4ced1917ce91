#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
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
    // An idle worker sleeps on its own condition, so a task wakes exactly the one worker handed it. The
    // one that went idle last is handed the next task: its stack and cache are still warm, and under a
    // light load the same few threads do all the work while the rest stay asleep.
    struct Idle {
        std::condition_variable wake;
        std::function<void()> task;
    };

    void work();

    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
    std::vector<Idle*> idle_;
    bool finishing_ = false;
    std::vector<std::thread> threads_;
};
