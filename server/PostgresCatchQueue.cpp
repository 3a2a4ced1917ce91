#include "server/PostgresCatchQueue.h"

#include <algorithm>
#include <utility>

PostgresCatchQueue::PostgresCatchQueue(Writer write, size_t maxBatch, int writers)
    : write_(std::move(write)), maxBatch_(std::max<size_t>(maxBatch, 1)), writers_(std::max(writers, 1)) {}

std::optional<int> PostgresCatchQueue::submit(Upload& upload) {
    Waiter mine;
    mine.upload = &upload;
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.push_back(&mine);
    while (!mine.done) {
        if (writing_ >= writers_)
            mine.answered.wait(lock);
        else
            writeFront(lock);
    }
    return upload.failCount;
}

void PostgresCatchQueue::writeFront(std::unique_lock<std::mutex>& lock) {
    ++writing_;
    const auto end = queue_.begin() + static_cast<std::ptrdiff_t>(std::min(queue_.size(), maxBatch_));
    std::vector<Waiter*> batch(queue_.begin(), end);
    queue_.erase(queue_.begin(), end);
    lock.unlock();
    std::vector<Upload*> uploads;
    uploads.reserve(batch.size());
    for (Waiter* w : batch) uploads.push_back(w->upload);
    write_(uploads);
    lock.lock();
    --writing_;
    // Each waiter is woken alone, and the first one left in the queue writes the next batch.
    for (Waiter* w : batch) {
        w->done = true;
        w->answered.notify_one();
    }
    if (!queue_.empty()) queue_.front()->answered.notify_one();
}

int PostgresCatchQueue::queued() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(queue_.size());
}
