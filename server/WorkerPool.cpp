/*
 * Runs posted tasks on a fixed set of threads. post() hands a task straight to a sleeping worker
 * and queues it only when none is idle; a worker drains the queue before it sleeps again. mutex_
 * guards the queue, the idle list and each worker's task slot, while the tasks themselves run
 * unlocked.
 */
#include "server/WorkerPool.h"

WorkerPool::WorkerPool(int threads) {
    idle_.reserve(static_cast<size_t>(threads));
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    finish();
}

void WorkerPool::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (idle_.empty()) {
        tasks_.push_back(std::move(task));
        return;
    }
    Idle* worker = idle_.back();
    idle_.pop_back();
    worker->task = std::move(task);
    worker->wake.notify_one();
}

void WorkerPool::finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finishing_ = true;
        for (Idle* worker : idle_) worker->wake.notify_one();
    }
    // The joinable() test lets the destructor call finish() again after an explicit call.
    for (auto& t : threads_)
        if (t.joinable()) t.join();
}

void WorkerPool::work() {
    Idle self;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        std::function<void()> task;
        if (!tasks_.empty()) {
            task = std::move(tasks_.front());
            tasks_.pop_front();
        } else if (finishing_) {
            return;
        } else {
            idle_.push_back(&self);
            self.wake.wait(lock, [&] { return self.task || finishing_; });
            // A filled slot wins over finishing_: post() has already taken this worker off the
            // idle list, and the task must still run.
            if (!self.task) {
                // Woken to finish: out of the idle list, then whatever is still queued.
                std::erase(idle_, &self);
                continue;
            }
            task = std::move(self.task);
            // A moved-from std::function may still hold something, which would end the next wait
            // at once with a stale task.
            self.task = nullptr;
        }
        lock.unlock();
        task();
        lock.lock();
    }
}
