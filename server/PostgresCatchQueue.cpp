#include "server/PostgresCatchQueue.h"

#include <algorithm>
#include <utility>

PostgresCatchQueue::PostgresCatchQueue(Writer write, size_t maxBatch, size_t startsAnother, int maxWriters)
    : write_(std::move(write)),
      maxBatch_(std::max<size_t>(maxBatch, 1)),
      startsAnother_(std::max<size_t>(startsAnother, 1)),
      maxWriters_(std::max(maxWriters, 1)) {}

PostgresCatchQueue::~PostgresCatchQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    called_.notify_all();
    for (auto& t : threads_) t.join();
}

bool PostgresCatchQueue::submit(Upload upload, Done& done) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return false;
    queue_.push_back(Pending{std::move(upload), std::move(done)});
    // Writers at work take the queue again after each batch; another is called only when enough
    // uploads wait for it to be worth a commit of its own.
    const int coming = writing_ + calls_;
    if (coming == 0 ||
        (coming < maxWriters_ && queue_.size() >= startsAnother_ * static_cast<size_t>(calls_ + 1)))
        callWriter();
    return true;
}

void PostgresCatchQueue::callWriter() {
    ++calls_;
    // Threads not at work are asleep or already called; a new one starts only when none is free.
    if (static_cast<int>(threads_.size()) - writing_ < calls_)
        threads_.emplace_back([this] { writerLoop(); });
    else
        called_.notify_one();
}

void PostgresCatchQueue::writerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        called_.wait(lock, [&] { return calls_ > 0 || stopping_; });
        if (calls_ > 0)
            --calls_;
        else if (queue_.empty())
            return;
        // Uploads still queued at shutdown are written before the thread ends.
        ++writing_;
        while (!queue_.empty()) writeBatch(lock);
        --writing_;
    }
}

void PostgresCatchQueue::writeBatch(std::unique_lock<std::mutex>& lock) {
    const auto end = queue_.begin() + static_cast<std::ptrdiff_t>(std::min(queue_.size(), maxBatch_));
    std::vector<Pending> batch(std::make_move_iterator(queue_.begin()), std::make_move_iterator(end));
    queue_.erase(queue_.begin(), end);
    lock.unlock();
    std::vector<const Upload*> uploads;
    uploads.reserve(batch.size());
    for (const auto& p : batch) uploads.push_back(&p.upload);
    auto answers = write_(uploads);
    answers.resize(batch.size());
    for (size_t i = 0; i < batch.size(); ++i) batch[i].done(answers[i]);
    lock.lock();
}

int PostgresCatchQueue::queued() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(queue_.size());
}
