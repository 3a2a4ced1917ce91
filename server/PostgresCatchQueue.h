#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Uploads that find every writer busy wait and go into the next batch together, so a busy process
// pays one commit (one WAL flush) per batch rather than one per upload, and an upload never waits
// while a writer is free. There is no thread of its own: a caller that finds a writer free writes
// the queue itself, then hands over to a caller still waiting.
class PostgresCatchQueue {
public:
    struct Upload {
        int ownerNo = 0;
        long week = 0;
        std::vector<std::string> params;
        std::optional<int> failCount;  // the answer, set by the writer
    };
    // Stores a batch and sets each upload's answer.
    using Writer = std::function<void(const std::vector<Upload*>&)>;

    // At most `writers` batches are written at once, each of at most `maxBatch` uploads.
    PostgresCatchQueue(Writer write, size_t maxBatch, int writers);
    // Blocks until the upload's batch is committed (or has failed); returns its answer.
    std::optional<int> submit(Upload& upload);
    // Uploads waiting for a batch, not counting the one being written.
    int queued();

private:
    struct Waiter {
        Upload* upload = nullptr;
        bool done = false;
        std::condition_variable answered;
    };
    void writeFront(std::unique_lock<std::mutex>& lock);

    Writer write_;
    size_t maxBatch_;
    int writers_;
    std::mutex mutex_;
    std::vector<Waiter*> queue_;
    int writing_ = 0;
};
